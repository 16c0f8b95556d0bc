// The whole reader over the in-process host, on a drawing built from the
// input: one note, two parts, a first part alone, or the legacy document
// properties. Whatever the drawing holds, the reading gives rows the table
// can take, or a ZarnError.

#include "cadsim/drawing_file.h"
#include "fuzz_support.h"
#include "cadsim/inprocess_host.h"
#include "note/marker_list.h"
#include "note/note_reader.h"
#include "core/zarn_error.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Builds the JSON of a one-sheet drawing, choosing one of four layouts from the input. Bytes are
// drawn in a fixed order, so adding or moving a draw changes what every saved input means.
QByteArray drawing(FuzzedDataProvider &input, const NoteMode &mode)
{
    QJsonArray notes;
    QJsonObject properties;
    const QString word = mode.modeWord;
    auto note = [&notes](const QString &name, const QString &text) {
        notes.append(QJsonObject {{"name", name}, {"text", text}, {"x", 0.1}, {"y", 0.1}});
    };
    switch (input.ConsumeIntegralInRange(0, 3)) {
    // Also the layout of an exhausted input: the provider then returns the range's minimum, 0, and
    // the note's text is empty.
    case 0:
        note(word, fuzz::text(input, 1 << 16));
        break;
    case 1:
        // Half the single note's limit each, 32768 bytes, so both parts together stay within the
        // same 65536.
        note(word + QLatin1Char('1'), fuzz::text(input, 1 << 15));
        note(word + QLatin1Char('2'), fuzz::text(input, 1 << 15));
        break;
    case 2:
        note(word + QLatin1Char('1'), fuzz::text(input, 1 << 16));
        break;
    default:
        if (input.ConsumeBool())
            properties.insert(QStringLiteral("RowQuantity"), fuzz::text(input, 16));
        // Stops once the bytes run out, as further draws would only give row 1 with empty text.
        for (int k = 1; k <= 8 && input.remaining_bytes() > 0; ++k) {
            const int row = input.ConsumeIntegralInRange(1, 120);
            // A row number drawn twice replaces the earlier pair: insert overwrites an existing
            // key.
            properties.insert(QStringLiteral("Zarn%1").arg(row), fuzz::text(input, 256));
            properties.insert(QStringLiteral("N%1").arg(row), fuzz::text(input, 8));
        }
        break;
    }
    return fuzz::oneSheetDrawing(notes, properties);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const NoteMode mode = input.ConsumeBool() ? NoteMode::requirements() : NoteMode::characteristics();
    const bool numberPoint = input.ConsumeBool();
    const float paragraphIndent = input.ConsumeBool() ? 15.0f : -7.0f;
    const QLocale locale = fuzz::locale(input);
    const MarkerList markers(numberPoint);
    // Drawn last, since its texts may use up the input and leave later choices at their minimum.
    const QByteArray json = drawing(input, mode);

    auto host = InProcessHost::fromJson(json);
    const auto document = host->CurrentDocument();
    try {
        const NoteReading reading
            = readNoteFromDrawing(*document, {mode, paragraphIndent, &markers, numberPoint, locale});
        // Even an empty note or a drawing without notes must give at least one row, unless the
        // reader refuses it.
        FUZZ_CHECK(!reading.rows.isEmpty() && reading.rows.size() <= MaxRows);
        int marks = 0;
        for (const Row &row : reading.rows) {
            marks += row.splitMark ? 1 : 0;
            // -1 is a row with nothing chosen, as the empty table starts.
            FUZZ_CHECK(row.marker >= -1 && row.marker < markers.size());
            FUZZ_CHECK(!row.text.contains(QLatin1Char('\r')) && !row.text.contains(QLatin1Char('\n')));
        }
        FUZZ_CHECK(marks == 1);
        // Counted from 1: with three rows, 1 to 3 pass and 0 fails.
        FUZZ_CHECK(reading.splitRow >= 1 && reading.splitRow <= reading.rows.size());
    } catch (const ZarnError &error) {
        // Only a ZarnError counts as a refusal; another exception escapes and ends the run.
        FUZZ_CHECK(!error.message().isEmpty());
    }
    return 0;
}
