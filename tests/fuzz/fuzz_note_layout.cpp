// Zarn's writer against the host's drawing of what it wrote. The rows come
// through the row table's own operations; the writer writes them into an
// in-process drawing; the host's layout of the note (or of its two parts, one
// after the other) must then show the heading where it is ticked, and each
// row on a line of its own, in order, with its text and numbered as the rows
// say: under automatic numbering a ticked row carries its marker's number (the
// second part going on from it), any other none; under manual numbering no
// line is numbered by the host and a number marker stands before the text,
// its period where the settings want one and three blanks below 10, else one.
// A table the writer refuses is no finding.
//
// The host draws no line at all for an empty note, where Zarn's reader takes
// one empty line (a list whose part holds a single empty row, say); nothing
// is seen either way, so the target counts an empty note as one empty line.
//
// Left out, as the markup cannot carry them: a row that begins with "<PARA"
// (the writer refuses it or, on a line without a tag of its own, the host
// takes it for one; nothing in the markup is escaped), and the text of a row
// holding a symbol code itself ("<MOD-PM>" draws as ±).
//
// The input is UTF-8 text. Its first line holds options: "a" automatic
// numbering, "h" the heading, "t" the characteristics list, "p" a period after
// numbers, "r" the Russian number format, "1" or "2" another indent preset.
// Each line after it is a row: MARKS, a tab, then its text (a line without a
// tab is text alone). MARKS: digits the number marker k, "-" the "->" marker,
// "_" no marker, "*" a tick changed under automatic numbering, "/" the split
// mark; without any the row has no marker chosen.
//
// A first line of "=" instead makes the rest of the input a note's text for
// the host alone, whatever its markup (the host reads any file): it is laid
// out without undefined behaviour, one drawn line for each line Zarn's reader
// splits the text into.

#include "fuzz_support.h"
#include "cadsim/inprocess_host.h"
#include "note/marker_list.h"
#include "cadsim/note_layout.h"
#include "note/note_markup.h"
#include "note/note_mode.h"
#include "note/note_reader.h"
#include "note/note_writer.h"
#include "note/row_table.h"
#include "core/zarn_error.h"

#include <QStringList>

namespace {

struct Preset
{
    float paragraph;
    float indent;
};
// Both presets of the settings dialog and a fractional paragraph.
constexpr Preset Presets[] = {{15, 6}, {-7, 7}, {2.5f, 6}};

struct RowMarks
{
    int marker = -1;
    bool toggled = false;
    bool split = false;
};

RowMarks readMarks(const QString &marks)
{
    RowMarks row;
    QString digits;
    for (const QChar c : marks) {
        if (c.isDigit() && c.unicode() < 128)
            digits.append(c);
        else if (c == QLatin1Char('-'))
            row.marker = MarkerList::Continuation;
        else if (c == QLatin1Char('_'))
            row.marker = MarkerList::NoMarker;
        else if (c == QLatin1Char('*'))
            row.toggled = true;
        else if (c == QLatin1Char('/'))
            row.split = true;
    }
    bool ok = false;
    const int k = digits.toInt(&ok);
    if (ok && k >= 1 && k <= MaxRows)
        row.marker = MarkerList::positionOfNumber(k);
    return row;
}

// What the sheet shows for a row's text: the diameter as "⌀".
QString shownText(const QString &rowText)
{
    QString text = rowText;
    return text.replace(QChar(0x00A4), QChar(0x2300));
}

void checkRawMarkup(const QString &markup)
{
    const QVector<NoteLine> drawn = layOutNoteText(markup);
    FUZZ_CHECK(drawn.size() == (markup.isEmpty() ? 0 : NoteMarkup::splitLines(markup).size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines
        = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    const QString options = lines.first();
    if (options == QLatin1String("=")) {
        checkRawMarkup(lines.mid(1).join(QLatin1Char('\n')));
        return 0;
    }

    const NoteMode mode = options.contains(QLatin1Char('t')) ? NoteMode::characteristics() : NoteMode::requirements();
    const Preset preset = Presets[options.contains(QLatin1Char('2')) ? 2 : options.contains(QLatin1Char('1')) ? 1 : 0];
    Settings settings;
    settings.paragraphIndent = preset.paragraph;
    settings.textIndent = preset.indent;
    settings.numberPoint = options.contains(QLatin1Char('p')) ? 1.0f : 0.0f;
    const bool point = settings.periodAfterNumber();
    const QLocale locale
        = options.contains(QLatin1Char('r')) ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
    const MarkerList markers(point);
    const bool automatic = options.contains(QLatin1Char('a'));
    const bool heading = options.contains(QLatin1Char('h'));

    RowTable table;
    QVector<RowMarks> marks;
    for (qsizetype i = 1; i < lines.size() && marks.size() < MaxRows; ++i) {
        const qsizetype tab = lines.at(i).indexOf(QLatin1Char('\t'));
        if (!marks.isEmpty())
            table.AppendRow();
        const int row = int(marks.size());
        marks.append(tab < 0 ? RowMarks() : readMarks(lines.at(i).left(tab)));
        table.setText(row, tab < 0 ? lines.at(i) : lines.at(i).mid(tab + 1));
        table.setMarker(row, marks.last().marker);
    }
    if (marks.isEmpty())
        marks.append(RowMarks());
    table.SetAutoNumbering(automatic);
    for (int i = 0; i < marks.size(); ++i) {
        if (automatic && marks[i].toggled)
            table.setNumbered(i, !table.row(i).numbered);
        if (marks[i].split)
            table.setSplitMark(i);
    }
    const QVector<Row> rows = table.rows();
    for (const Row &row : rows)
        if (row.text.startsWith(QLatin1String("<PARA")))
            return 0;

    auto host = InProcessHost::fromJson(fuzz::oneSheetDrawing());
    const auto document = host->CurrentDocument();
    const NoteReaderInput readerInput {mode, settings.paragraphIndent, &markers, point, locale};
    const NoteReading before = readNoteFromDrawing(*document, readerInput);
    const ComposeInput compose {rows, automatic, heading, mode, settings, &markers, locale};
    try {
        writeNotesToDrawing(*document, compose, before.found, true);
    } catch (const ZarnError &error) {
        FUZZ_CHECK(error.message().startsWith(QStringLiteral("Заметка не записана")));
        return 0;
    }

    const DrawingSheet *sheet = host->model().findSheet(QStringLiteral("Лист1"));
    FUZZ_CHECK(sheet);
    const auto noteText = [sheet](const QString &name) -> std::optional<QString> {
        for (const DrawingNote &note : sheet->notes)
            if (note.name == name)
                return note.text;
        return std::nullopt;
    };
    const auto laidOut
        = [](const QString &text) { return text.isEmpty() ? QVector<NoteLine> {NoteLine()} : layOutNoteText(text); };
    QVector<NoteLine> drawn;
    if (const auto single = noteText(mode.modeWord)) {
        FUZZ_CHECK(sheet->notes.size() == 1);
        drawn = laidOut(*single);
    } else {
        const auto first = noteText(mode.modeWord + QLatin1Char('1'));
        const auto second = noteText(mode.modeWord + QLatin1Char('2'));
        FUZZ_CHECK(first && second && sheet->notes.size() == 2);
        drawn = laidOut(*first) + laidOut(*second);
    }

    const qsizetype offset = heading ? 1 : 0;
    FUZZ_CHECK(drawn.size() == rows.size() + offset);
    if (heading)
        FUZZ_CHECK(drawn.first().text == mode.heading() && drawn.first().number.isEmpty());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        const NoteLine &line = drawn.at(i + offset);
        const int k = row.marker - MarkerList::positionOfNumber(0);
        const QString numberText = QString::number(k) + (point ? QStringLiteral(".") : QString());
        if (automatic && row.numbered)
            FUZZ_CHECK(line.number == numberText);
        else
            FUZZ_CHECK(line.number.isEmpty());
        if (NoteMarkup::DecodeSymbols(NoteMarkup::EncodeSymbols(row.text)) != row.text)
            continue;
        QString expected = shownText(row.text);
        if (!automatic && row.marker > MarkerList::Continuation)
            expected.prepend(numberText + (k < 10 ? QStringLiteral("   ") : QStringLiteral(" ")));
        if (line.text != expected)
            std::fprintf(stderr, "row %lld drawn as «%s», not «%s»\n", qlonglong(i + 1), qPrintable(line.text),
                         qPrintable(expected));
        FUZZ_CHECK(line.text == expected);
    }
    return 0;
}
