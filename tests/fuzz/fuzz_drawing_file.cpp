// The drawing file: any bytes give a drawing or a ZarnError; a drawing read
// is written back in a form that reads again to the same drawing.

#include "cadsim/drawing_file.h"
#include "fuzz_support.h"
#include "core/zarn_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    DrawingModel model;
    try {
        model = readDrawing(json, QStringLiteral("fuzz.json"));
    } catch (const ZarnError &error) {
        FUZZ_CHECK(error.message().contains(QLatin1String("fuzz.json")));
        return 0;
    }
    const QByteArray written = drawingJson(model);
    DrawingModel reread;
    try {
        reread = readDrawing(written, QStringLiteral("fuzz.json"));
    } catch (const ZarnError &) {
        // The host must open every drawing it writes.
        FUZZ_CHECK(false);
    }
    FUZZ_CHECK(drawingJson(reread) == written);
    return 0;
}
