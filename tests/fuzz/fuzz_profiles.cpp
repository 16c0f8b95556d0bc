// The profiles file: whatever the reader accepts, the writer writes back, and
// reading that again gives the same profiles.

#include "fuzz_support.h"
#include "store/profile_store.h"
#include "core/zarn_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path
        = fuzz::writeScratch("Zarn_Prof.txt", QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    ProfileStore store;
    try {
        store = ProfileStore::load(path);
    } catch (const ZarnError &error) {
        FUZZ_CHECK(error.message().contains(QLatin1String("Zarn_Prof.txt")));
        return 0;
    }
    FUZZ_CHECK(store.listEntries().size() == store.count() + 1);
    const QString again = fuzz::scratchFile("Zarn_Prof.again.txt");
    store.SaveProfiles(again);
    const ProfileStore reread = ProfileStore::load(again);
    FUZZ_CHECK(reread.names() == store.names());
    for (int p = 0; p <= store.count(); ++p)
        FUZZ_CHECK(reread.rows(p) == store.rows(p));
    return 0;
}
