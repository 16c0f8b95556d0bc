#pragma once

#include "note/note_mode.h"
#include "store/settings.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// The host's note-text markup as Zarn writes and reads it: CR-separated lines,
// each optionally opened by a paragraph tag, and three symbol codes. The reader
// and the writer build and take apart markup only through these functions, so
// that both sides agree on every literal.
namespace NoteMarkup {

// The only line break the writer emits.
inline constexpr QChar LineBreak = u'\r';

// ± ° ¤ in a row text, "<MOD-PM>" "<MOD-DEG>" "<MOD-DIAM>" in the note text.
QString EncodeSymbols(const QString &rowText);
QString DecodeSymbols(const QString &noteText);

// The paragraph indents derived from the settings, in millimetres. They are
// computed in single precision, as the host's own files are, so that a written
// indent matches what the settings hold digit for digit.
struct Indents
{
    float numberedIndent = 0;  // numbered and restart tags
    float hangingGap = 0;  // after " findent=-" of numbered and restart tags
    float baseIndent = 0;  // heading, first unnumbered row, plain tags of numbered or blank rows
    float continuationIndent = 0;  // unnumbered tag after a numbered row, plain tags of "->" rows
};
Indents computeIndents(const Settings &settings);

// The reader takes an indent as a 16-bit whole number after rounding, so a
// larger one written would make the note unreadable at the next start. The
// first derived indent (as it is written) that a reading would refuse, or
// empty when all are readable.
std::optional<QString> unreadableIndent(const Settings &settings, const QLocale &locale);

// An indent value: shortest plain decimal of at most seven significant digits
// with the locale's decimal separator (21, -7, 2,5).
QString FormatMarkupNumber(float value, const QLocale &locale);
// A restart number or manual row number: plain digits, a minus when negative.
QString FormatMarkupNumber(qint16 value);

enum class TagForm {
    Numbered,  // automatic numbering starts or goes on
    Restart,  // automatic numbering starts again at k
    Unnumbered,  // automatic numbering is switched off
    Plain,  // manual numbering: indents only
};

// The whole tag, "<PARA  indent=" to ">". numberPoint is on when the settings
// value is exactly 1 (Settings::periodAfterNumber). hangingGap is used by the
// numbered and restart forms, k by the restart form only.
QString ParagraphTag(TagForm form, bool numberPoint, float indent, float hangingGap, qint16 k, const QLocale &locale);

// The heading line of the first note, with its closing CR.
QString HeadingLine(const NoteMode &mode, float baseIndent, const QLocale &locale);

// What stands before a manually numbered row's text after its plain tag:
// k, its period when numberPoint is on, then three blanks below 10 or one blank.
QString manualNumberPrefix(qint16 k, bool numberPoint);

// The reader's side.

// A note text split into its lines. CR, LF, CR LF and LF CR each end one line;
// the text after the last break is the last line, so a text ending in a break
// ends with an empty line and "" gives one empty line.
QStringList splitLines(const QString &noteText);

// A line whose text after its paragraph tag is either heading text, blanks
// around it and one final period or colon aside.
bool isHeadingLine(const QString &line);

// A note text with "number=on" anywhere is automatically numbered.
bool hasAutomaticNumbering(const QString &noteText);

enum class NumberingState { Numbered, Unnumbered, Restart };

// What one line leaves for the next: an untagged line carries it on. A reading
// starts from the default.
struct ReadState
{
    NumberingState numberingState = NumberingState::Unnumbered;
    bool continuation = false;
};

struct ParsedLine
{
    NumberingState numberingState = NumberingState::Unnumbered;
    std::optional<qint16> indent;  // empty when the line has no "indent="
    std::optional<qint16> findent;  // empty when absent or not a number
    bool continuation = false;
    QString text;  // after the tag's first ">" (all of a line without one), decoded
};

// Takes one line of a note apart and updates state. paragraphIndent is the
// settings value, whose sign tells which indent marks a continuation line.
// Throws ZarnError, quoting the line, when the indent value is not a whole
// number in the locale's format or runs to the end of the line.
ParsedLine ParseParagraphTag(const QString &line, float paragraphIndent, ReadState &state, const QLocale &locale);

}  // namespace NoteMarkup
