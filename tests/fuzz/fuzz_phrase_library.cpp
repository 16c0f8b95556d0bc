// The phrase library reader on any file: a library within its limits, or a
// ZarnError that names the file.

#include "fuzz_support.h"
#include "store/phrase_library.h"
#include "core/zarn_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path
        = fuzz::writeScratch("Zarn.txt", QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    try {
        const PhraseLibrary library = readPhraseLibrary(path);
        FUZZ_CHECK(library.categoryCount() >= 1);
        FUZZ_CHECK(library.phrases.size() == library.categoryCount());
        for (int c = 1; c <= library.categoryCount(); ++c) {
            FUZZ_CHECK(library.phrasesOf(c).size() <= MaxPhrases);
            FUZZ_CHECK(c <= MaxCategories || library.phrasesOf(c).isEmpty());
        }
    } catch (const ZarnError &error) {
        FUZZ_CHECK(error.message().contains(QLatin1String("Zarn.txt")));
    }
    return 0;
}
