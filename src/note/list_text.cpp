#include "note/list_text.h"

#include "note/marker_list.h"
#include "note/note_markup.h"
#include "note/shown_text.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

qsizetype blanksFrom(const QString &line, qsizetype at)
{
    while (at < line.size() && isBlank(line.at(at)))
        ++at;
    return at;
}

// A number of one to three digits at the line's start (after blanks): its
// value and where it ends; none when the line starts otherwise.
struct LeadingNumber
{
    int value = 0;
    qsizetype end = 0;  // after the digits
    qsizetype start = 0;
};

std::optional<LeadingNumber> leadingNumber(const QString &line)
{
    LeadingNumber number;
    number.start = blanksFrom(line, 0);
    qsizetype at = number.start;
    while (at < line.size() && at - number.start < 3 && line.at(at).isDigit() && line.at(at).unicode() < 128)
        ++at;
    if (at == number.start || (at < line.size() && line.at(at).isDigit()))
        return std::nullopt;
    number.value = line.mid(number.start, at - number.start).toInt();
    number.end = at;
    return number;
}

// "1." or "2)" with at least one blank after: where the text begins, and the number.
std::optional<std::pair<qsizetype, int>> markedNumber(const QString &line)
{
    const auto number = leadingNumber(line);
    if (!number || number->end >= line.size())
        return std::nullopt;
    const QChar mark = line.at(number->end);
    if (mark != QLatin1Char('.') && mark != QLatin1Char(')'))
        return std::nullopt;
    const qsizetype text = blanksFrom(line, number->end + 1);
    if (text == number->end + 1)
        return std::nullopt;
    return std::pair {text, number->value};
}

// "-", "–", "•" or a letter and ")" ("а)") with at least one blank after:
// where the text begins.
std::optional<qsizetype> bullet(const QString &line)
{
    const qsizetype start = blanksFrom(line, 0);
    if (start >= line.size())
        return std::nullopt;
    qsizetype after = start + 1;
    const QChar c = line.at(start);
    const bool dash = c == QLatin1Char('-') || c == QChar(0x2013) || c == QChar(0x2022);
    const bool letter = c.isLetter() && after < line.size() && line.at(after) == QLatin1Char(')');
    if (letter)
        ++after;
    if (!dash && !letter)
        return std::nullopt;
    const qsizetype text = blanksFrom(line, after);
    return text > after ? std::optional<qsizetype>(text) : std::nullopt;
}

// A bare number and a blank at every line's start, running 1, 2, 3, …
bool numbersRun(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto number = leadingNumber(lines.at(i));
        if (!number || number->value != i + 1 || number->end >= lines.at(i).size()
            || !isBlank(lines.at(i).at(number->end)))
            return false;
    }
    return true;
}

}  // namespace

QVector<PastedRow> pastedRows(const QString &clipboard, bool automaticNumbering, bool intoEmptyRow)
{
    // "⌀" as it is copied from elsewhere becomes the rows' own sign.
    QStringList lines;
    QVector<int> sourceLines;
    const QStringList all = NoteMarkup::splitLines(clipboard);
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!all.at(i).trimmed().isEmpty()) {
            lines << storedText(all.at(i));
            sourceLines << int(i + 1);
        }
    }
    const bool bareNumbers = numbersRun(lines);
    QVector<PastedRow> rows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        PastedRow row {line, 0, sourceLines.at(i)};
        if (i > 0 || intoEmptyRow) {
            if (const auto marked = markedNumber(line)) {
                row.text = line.mid(marked->first);
                row.number = marked->second;
            } else if (bareNumbers) {
                const auto number = leadingNumber(line);
                row.text = line.mid(blanksFrom(line, number->end));
                row.number = number->value;
            } else if (const auto text = automaticNumbering ? bullet(line) : std::nullopt) {
                row.text = line.mid(*text);
            }
        }
        if (automaticNumbering)
            row.number = 0;
        // Under manual numbering only a number the markers hold is one; "0."
        // is none of them, so the line stays as written rather than lose it.
        if (!automaticNumbering && row.text != line && (row.number < 1 || row.number > MaxRows)) {
            row.text = line;
            row.number = 0;
        }
        rows << row;
    }
    return rows;
}

bool pastesAsRows(const QString &clipboard)
{
    int filled = 0;
    for (const QString &line : NoteMarkup::splitLines(clipboard)) {
        if (!line.trimmed().isEmpty() && ++filled > 1)
            return true;
    }
    return false;
}

QString copiedList(const RowTable &rows, const MarkerList &markers, const QString &heading)
{
    QStringList lines;
    if (!heading.isEmpty())
        lines << heading;
    for (const Row &row : rows.rows()) {
        const QString marker = row.marker == MarkerList::Continuation ? QString() : markers.text(row.marker);
        lines << shownText(marker + row.text);
    }
    return lines.join(QLatin1Char('\n'));
}
