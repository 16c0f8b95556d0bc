// The settings file: the main window's reading and the dialog's reading take
// any file or refuse it with a ZarnError; what the dialog read it writes back
// as it read it.

#include "fuzz_support.h"
#include "settings_file.h"
#include "zarn_error.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QLocale locale = fuzz::locale(input);
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const QString path = fuzz::writeScratch("Zarn.ini", QByteArray(bytes.data(), qsizetype(bytes.size())));

    try {
        const Settings settings = SettingsFile::read(path, locale);
        for (float value : {settings.insertOffsetX, settings.insertOffsetY, settings.paragraphIndent,
                            settings.textIndent, settings.numberPoint})
            FUZZ_CHECK(std::isfinite(value));
    } catch (const ZarnError &error) {
        FUZZ_CHECK(error.message().contains(QLatin1String("Zarn.ini")));
    }

    SettingsTexts texts;
    try {
        texts = SettingsFile::readTexts(path);
    } catch (const ZarnError &error) {
        FUZZ_CHECK(error.message().contains(QLatin1String("Zarn.ini")));
        return 0;
    }
    const QString again = fuzz::scratchFile("Zarn.again.ini");
    SettingsFile::SaveIni(again, texts);
    const SettingsTexts reread = SettingsFile::readTexts(again);
    FUZZ_CHECK(reread.x == texts.x && reread.y == texts.y);
    FUZZ_CHECK(reread.paragraph == texts.paragraph && reread.indent == texts.indent);
    FUZZ_CHECK(reread.numberPoint == texts.numberPoint && reread.preset == texts.preset);
    return 0;
}
