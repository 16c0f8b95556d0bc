/*
 * Builds the tagged lines of a note and takes such lines apart again. computeIndents turns the
 * settings into the indents that tags carry, and unreadableIndent tests them against the reader's
 * own parsing. On the way back splitLines cuts the text, and ParseParagraphTag must get the lines
 * in their order, because a ReadState carries numbering and continuation from one to the next.
 * Continuation lines are recognised only if the paragraph indent has the same sign in reading as
 * it had in writing.
 */
#include "note/note_markup.h"

#include "store/number_text.h"
#include "core/zarn_error.h"

#include <cmath>

namespace NoteMarkup {

namespace {

const QString TagStart = QStringLiteral("<PARA");
// The tag must open with indent=, ahead of findent=: the reader takes the first "indent=" it
// meets, and "findent=" contains those letters too.
const QString TagPrefix = QStringLiteral("<PARA  indent=");
const QString HangingTail = QStringLiteral(" findent=-");
const QString FlatTail = QStringLiteral(" findent=0");
const QString NumberOn = QStringLiteral("number=on");
const QString NumberOff = QStringLiteral("number=off");
const QString NumberRestart = QStringLiteral("number=restart");

struct SymbolCode
{
    QChar symbol;
    QString code;
};

// The order in which both directions replace.
const SymbolCode Symbols[] = {
    {QChar(0x00B1), QStringLiteral("<MOD-PM>")},
    {QChar(0x00B0), QStringLiteral("<MOD-DEG>")},
    {QChar(0x00A4), QStringLiteral("<MOD-DIAM>")},
};

// The characters after the first `key` up to the first blank or ">". Empty
// optional when the key does not occur; `terminated` tells whether a blank or
// ">" ended the value before the end of the line.
std::optional<QString> attributeValue(const QString &line, const QString &key, bool &terminated)
{
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + key.size();
    qsizetype end = start;
    while (end < line.size() && line[end] != u' ' && line[end] != u'>')
        ++end;
    terminated = end < line.size();
    return line.mid(start, end - start);
}

}  // namespace

QString EncodeSymbols(const QString &rowText)
{
    // No code contains any of the three symbols, so one replacement cannot disturb the result of
    // another.
    QString text = rowText;
    for (const SymbolCode &s : Symbols)
        text.replace(s.symbol, s.code);
    return text;
}

QString DecodeSymbols(const QString &noteText)
{
    QString text = noteText;
    for (const SymbolCode &s : Symbols)
        text.replace(s.code, QString(s.symbol));
    return text;
}

Indents computeIndents(const Settings &settings)
{
    const float paragraph = settings.paragraphIndent;
    const float indent = settings.textIndent;
    Indents result;
    // A paragraph indent of 7 with a text indent of 14 gives numbered 21, gap 14, base 7 and
    // continuation 0. With -7 and 14 the numbered indent is 14, the base 0 and the continuation 7.
    result.numberedIndent = paragraph >= 0.0f ? paragraph + indent : indent;
    result.hangingGap = indent;
    result.baseIndent = result.numberedIndent - indent;
    result.continuationIndent = paragraph >= 0.0f ? 0.0f : std::fabs(paragraph);
    return result;
}

std::optional<QString> unreadableIndent(const Settings &settings, const QLocale &locale)
{
    // The hanging gap is left out because the reader treats an unreadable findent as absent, while
    // an unreadable indent makes it throw.
    const Indents in = computeIndents(settings);
    for (const float value : {in.numberedIndent, in.baseIndent, in.continuationIndent}) {
        const QString written = FormatMarkupNumber(value, locale);
        // The value is parsed back from its written form, as a reading would do, so 40000 is
        // caught as too large for 16 bits.
        if (!std::isfinite(value) || !NumberText::parseInt16Rounded(written, locale))
            return std::isfinite(value) ? written : QString::number(double(value));
    }
    return std::nullopt;
}

QString FormatMarkupNumber(float value, const QLocale &locale)
{
    return NumberText::formatSingle(value, locale);
}

QString FormatMarkupNumber(qint16 value)
{
    return QString::number(value);
}

QString ParagraphTag(TagForm form, bool numberPoint, float indent, float hangingGap, qint16 k, const QLocale &locale)
{
    QString tag = TagPrefix + FormatMarkupNumber(indent, locale);
    const QString format = numberPoint ? QStringLiteral("$$.") : QStringLiteral("$$");
    switch (form) {
    case TagForm::Numbered:
        tag += HangingTail + FormatMarkupNumber(hangingGap, locale) + QStringLiteral(" number=on ntype=1 nformat=")
            + format + u'>';
        break;
    case TagForm::Restart:
        // Differs from the numbered form only by nstartNum. It says number=on as well, so
        // ParseParagraphTag reads it back as Numbered.
        tag += HangingTail + FormatMarkupNumber(hangingGap, locale) + QStringLiteral(" number=on ntype=1 nformat=")
            + format + QStringLiteral(" nstartNum=") + FormatMarkupNumber(k) + u'>';
        break;
    case TagForm::Unnumbered:
        tag += FlatTail + QStringLiteral(" number=off>");
        break;
    case TagForm::Plain:
        tag += FlatTail + u'>';
        break;
    }
    return tag;
}

QString HeadingLine(const NoteMode &mode, float baseIndent, const QLocale &locale)
{
    // The unnumbered form ignores the point, the gap and k, so the values passed for them have no
    // effect.
    return ParagraphTag(TagForm::Unnumbered, false, baseIndent, 0.0f, 0, locale) + mode.heading() + LineBreak;
}

QString manualNumberPrefix(qint16 k, bool numberPoint)
{
    QString prefix = FormatMarkupNumber(k);
    if (numberPoint)
        prefix += u'.';
    prefix += k < 10 ? QStringLiteral("   ") : QStringLiteral(" ");
    return prefix;
}

QStringList splitLines(const QString &noteText)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < noteText.size(); ++i) {
        const QChar c = noteText[i];
        if (c != u'\r' && c != u'\n') {
            current += c;
            continue;
        }
        // The other break character right after this one belongs to the same break.
        const QChar partner = c == u'\r' ? u'\n' : u'\r';
        // Two equal break characters are two breaks: "a", CR, CR, LF, "b" gives "a", an empty line
        // and "b".
        if (i + 1 < noteText.size() && noteText[i + 1] == partner)
            ++i;
        lines.append(current);
        current.clear();
    }
    lines.append(current);
    return lines;
}

bool isHeadingLine(const QString &line)
{
    QString text = line;
    if (text.startsWith(TagStart)) {
        // An unclosed tag leaves no text, so such a line is never a heading.
        const qsizetype tagEnd = text.indexOf(QLatin1Char('>'));
        text = tagEnd < 0 ? QString() : text.mid(tagEnd + 1);
    }
    text = text.trimmed();
    // A heading typed by hand often ends as a title does, with a period or a colon.
    if (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text == NoteMode::headingText(0) || text == NoteMode::headingText(1);
}

bool hasAutomaticNumbering(const QString &noteText)
{
    return noteText.contains(NumberOn);
}

ParsedLine ParseParagraphTag(const QString &line, float paragraphIndent, ReadState &state, const QLocale &locale)
{
    // Decoding comes first so that the ">" of a symbol code is not taken for the end of an
    // attribute or of the tag.
    const QString decoded = DecodeSymbols(line);
    ParsedLine parsed;
    if (!decoded.startsWith(TagStart)) {
        parsed.numberingState = state.numberingState;
        parsed.continuation = state.continuation;
        parsed.text = decoded;
        return parsed;
    }

    // Later matches override earlier ones: restart beats off beats on.
    if (decoded.contains(NumberOn))
        state.numberingState = NumberingState::Numbered;
    // A tag with no number= at all, such as the plain form, passes these tests unchanged and keeps
    // the numbering state of the lines before it.
    if (decoded.contains(NumberOff))
        state.numberingState = NumberingState::Unnumbered;
    if (decoded.contains(NumberRestart))
        state.numberingState = NumberingState::Restart;

    bool terminated = false;
    if (const auto value = attributeValue(decoded, QStringLiteral("indent="), terminated)) {
        const auto number = terminated ? NumberText::parseInt16Rounded(*value, locale) : std::nullopt;
        // A missing indent= is accepted, a bad one is not. By the time this throws, state already
        // holds the line's new numbering but still the old continuation.
        if (!number)
            throw ZarnError(QStringLiteral("Неверное значение отступа (indent=) в строке заметки: «%1»").arg(line));
        parsed.indent = number;
    }
    // The findent value is never used, and a negative indent setting makes
    // Zarn itself write "findent=--7": such a value only counts as absent.
    if (const auto value = attributeValue(decoded, QStringLiteral("findent="), terminated); value && terminated)
        parsed.findent = NumberText::parseInt16Rounded(*value, locale);

    // Mirrors computeIndents: "->" rows are written with indent 0 when the setting is zero or
    // positive, and with its absolute value when it is negative. A tag without an indent clears
    // the flag.
    if (paragraphIndent >= 0.0f)
        state.continuation = parsed.indent && *parsed.indent == 0;
    else
        state.continuation = parsed.indent && *parsed.indent != 0;

    // A tag without ">" leaves the line whole as its text.
    const qsizetype close = decoded.indexOf(u'>');
    parsed.text = close < 0 ? decoded : decoded.mid(close + 1);
    parsed.numberingState = state.numberingState;
    parsed.continuation = state.continuation;
    return parsed;
}

}  // namespace NoteMarkup
