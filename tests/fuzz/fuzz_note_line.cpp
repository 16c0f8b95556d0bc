// One note line through the paragraph tag parser: any line either gives its
// parts or a ZarnError, never a crash; and the parts agree with the line.

#include "fuzz_support.h"
#include "note/note_markup.h"
#include "core/zarn_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QLocale locale = fuzz::locale(input);
    const float paragraphIndent = input.ConsumeBool() ? 15.0f : -7.0f;
    NoteMarkup::ReadState state;
    state.numberingState = NoteMarkup::NumberingState(input.ConsumeIntegralInRange(0, 2));
    state.continuation = input.ConsumeBool();
    const NoteMarkup::ReadState before = state;
    const QString line = QString::fromUtf8(input.ConsumeRemainingBytesAsString());

    try {
        const NoteMarkup::ParsedLine parsed = NoteMarkup::ParseParagraphTag(line, paragraphIndent, state, locale);
        const QString decoded = NoteMarkup::DecodeSymbols(line);
        FUZZ_CHECK(parsed.numberingState == state.numberingState);
        FUZZ_CHECK(parsed.continuation == state.continuation);
        if (!decoded.startsWith(QLatin1String("<PARA"))) {
            // Untagged: the line is all text and the state goes on unchanged.
            FUZZ_CHECK(parsed.text == decoded);
            FUZZ_CHECK(state.numberingState == before.numberingState && state.continuation == before.continuation);
            FUZZ_CHECK(!parsed.indent && !parsed.findent);
        } else {
            FUZZ_CHECK(decoded.endsWith(parsed.text));
            FUZZ_CHECK(parsed.indent.has_value() == decoded.contains(QLatin1String("indent=")));
        }
    } catch (const ZarnError &error) {
        FUZZ_CHECK(!error.message().isEmpty());
    }
    return 0;
}
