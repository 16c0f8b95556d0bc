// Rows → composed markup → written into a drawing → read back. The rows come
// through the row table's own operations, as the window makes them.
//
// The property: the rows read back equal the rows written, text, marker and
// split mark, wherever the markup can carry them. It cannot carry, and the
// target therefore leaves out:
// - a text whose symbol codes do not survive encoding and decoding (one that
//   holds "<MOD-PM>" itself, say), that begins with "<PARA" (an untagged line
//   is then read as a tag), that holds "number=on", "number=off",
//   "number=restart" (they set the numbering) or either heading text (the line
//   is taken for the heading);
// - under automatic numbering, a list without a numbered row (nothing in the
//   note says it was numbered automatically); the numbers themselves are the
//   host's, so a numbered row reads back with no marker and any other with
//   "->", which is what the table's automatic numbering starts from;
// - under manual numbering, a text that begins with a blank (the number
//   prefix and its blanks are taken off together), the number 100 (only one
//   or two digits are read as a number), and a text that reads as a number of
//   its own: one or two characters and a blank or a point, for a "->" row any
//   such, for a row without a number one that names a marker.

#include "fuzz_support.h"
#include "cadsim/inprocess_host.h"
#include "note/marker_list.h"
#include "note/note_markup.h"
#include "note/note_mode.h"
#include "note/note_reader.h"
#include "note/note_writer.h"
#include "note/row_table.h"
#include "core/zarn_error.h"

namespace {

struct Preset
{
    float paragraph;
    float indent;
};
// Both presets of the settings dialog and a fractional paragraph.
constexpr Preset Presets[] = {{15, 6}, {-7, 7}, {2.5f, 6}};

bool textCarried(const QString &text)
{
    static const char *const Reserved[] = {"number=on", "number=off", "number=restart"};
    if (NoteMarkup::DecodeSymbols(NoteMarkup::EncodeSymbols(text)) != text || text.startsWith(QLatin1String("<PARA")))
        return false;
    for (const char *word : Reserved)
        if (text.contains(QLatin1String(word)))
            return false;
    return !NoteMarkup::isHeadingLine(text);
}

// The reader's view of a manual number at the start of a text.
bool looksNumbered(const QString &text)
{
    auto endsNumber = [&text](qsizetype i) {
        return i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('.'));
    };
    return endsNumber(1) || endsNumber(2);
}

bool manualRowCarried(const Row &row, const MarkerList &markers)
{
    if (row.text.startsWith(QLatin1Char(' ')))
        return false;
    if (row.marker > MarkerList::Continuation)
        return MarkerList::markerNumber(markers.text(row.marker)) < 100;
    if (!looksNumbered(row.text))
        return true;
    if (row.marker == MarkerList::Continuation)
        return false;
    const qsizetype prefix = row.text.at(1) == QLatin1Char(' ') || row.text.at(1) == QLatin1Char('.') ? 1 : 2;
    return markers.FindMarker(row.text.left(prefix) + markers.text(MarkerList::positionOfNumber(1)).mid(1))
        == MarkerList::NoMarker;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const NoteMode mode = input.ConsumeBool() ? NoteMode::requirements() : NoteMode::characteristics();
    const Preset preset = Presets[input.ConsumeIntegralInRange<size_t>(0, std::size(Presets) - 1)];
    Settings settings;
    settings.paragraphIndent = preset.paragraph;
    settings.textIndent = preset.indent;
    settings.numberPoint = input.ConsumeBool() ? 1.0f : 0.0f;
    const QLocale locale = fuzz::locale(input);
    const MarkerList markers(settings.periodAfterNumber());
    const bool automatic = input.ConsumeBool();
    const bool heading = input.ConsumeBool();

    RowTable table;
    const int count = input.ConsumeIntegralInRange(1, int(MaxRows));
    for (int i = 1; i < count; ++i)
        table.AppendRow();
    for (int i = 0; i < count; ++i) {
        table.setText(i, fuzz::text(input, 64));
        table.setMarker(i, input.ConsumeIntegralInRange(-1, markers.size() - 1));
    }
    table.SetAutoNumbering(automatic);
    if (automatic)
        for (int i = 0; i < count; ++i)
            if (input.ConsumeBool())
                table.setNumbered(i, !table.row(i).numbered);
    table.setSplitMark(input.ConsumeIntegralInRange(0, count - 1));
    const QVector<Row> written = table.rows();

    bool carried = true;
    bool anyNumbered = false;
    for (const Row &row : written) {
        carried = carried && textCarried(row.text) && (automatic || manualRowCarried(row, markers));
        anyNumbered = anyNumbered || row.numbered;
    }
    if (automatic && !anyNumbered)
        carried = false;

    auto host = InProcessHost::fromJson(fuzz::oneSheetDrawing());
    const auto document = host->CurrentDocument();
    const NoteReaderInput readerInput {mode, settings.paragraphIndent, &markers, settings.periodAfterNumber(), locale};
    const NoteReading before = readNoteFromDrawing(*document, readerInput);
    const ComposeInput compose {written, automatic, heading, mode, settings, &markers, locale};
    const int revision = host->model().revision();
    try {
        writeNotesToDrawing(*document, compose, before.found, true);
    } catch (const ZarnError &error) {
        // A note the reader could not take back is refused before the drawing changes.
        FUZZ_CHECK(error.message().startsWith(QStringLiteral("Заметка не записана")));
        FUZZ_CHECK(host->model().revision() == revision);
        FUZZ_CHECK(!carried);
        return 0;
    }

    NoteReading after;
    try {
        after = readNoteFromDrawing(*document, readerInput);
    } catch (const ZarnError &error) {
        // Zarn's own note must always read back.
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        FUZZ_CHECK(false);
    }
    if (!carried)
        return 0;

    FUZZ_CHECK(after.rows.size() == written.size());
    FUZZ_CHECK(after.headingFound == heading);
    for (qsizetype i = 0; i < written.size(); ++i) {
        const Row &w = written.at(i);
        const Row &r = after.rows.at(i);
        FUZZ_CHECK(r.text == w.text);
        FUZZ_CHECK(r.splitMark == w.splitMark);
        if (automatic)
            FUZZ_CHECK(r.marker == (w.numbered ? MarkerList::NoMarker : MarkerList::Continuation));
        else
            FUZZ_CHECK(r.marker == std::max(w.marker, int(MarkerList::NoMarker)));
    }
    return 0;
}
