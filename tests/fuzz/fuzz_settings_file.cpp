// The settings file: the main window's reading and the dialog's reading take
// any file or refuse it with a ZarnError; a period and a comma are one
// decimal separator to the reading; what the dialog read it writes back as it
// read it, as far as Windows-1251 carries it.

#include "fuzz_support.h"
#include "store/settings_file.h"
#include "store/text_codec.h"
#include "core/zarn_error.h"

#include <QFileInfo>

#include <array>
#include <cmath>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QLocale locale = fuzz::locale(input);
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const QString path = fuzz::writeScratch("Zarn.ini", QByteArray(bytes.data(), qsizetype(bytes.size())));

    const auto values = [&locale](const QString &file) -> std::optional<std::array<float, 5>> {
        try {
            const Settings settings = SettingsFile::read(file, locale);
            return std::array<float, 5> {settings.insertOffsetX, settings.insertOffsetY, settings.paragraphIndent,
                                         settings.textIndent, settings.numberPoint};
        } catch (const ZarnError &error) {
            FUZZ_CHECK(error.message().contains(QFileInfo(file).fileName()));
            return std::nullopt;
        }
    };
    const auto read = values(path);
    if (read)
        for (float value : *read)
            FUZZ_CHECK(std::isfinite(value));
    QByteArray swapped(bytes.data(), qsizetype(bytes.size()));
    for (char &byte : swapped)
        byte = byte == '.' ? ',' : byte == ',' ? '.' : byte;
    FUZZ_CHECK(values(fuzz::writeScratch("Zarn.swapped.ini", swapped)) == read);

    SettingsTexts texts;
    try {
        texts = SettingsFile::readTexts(path);
    } catch (const ZarnError &error) {
        FUZZ_CHECK(error.message().contains(QLatin1String("Zarn.ini")));
        return 0;
    }
    // The dialog writes Windows-1251: a file an editor saved in UTF-8 may hold
    // a sign the code page lacks (the save is refused, naming the file) or one
    // nobody sees, which the code page's writing leaves out.
    const QString again = fuzz::scratchFile("Zarn.again.ini");
    try {
        SettingsFile::SaveIni(again, texts);
    } catch (const ZarnError &error) {
        FUZZ_CHECK(error.message().contains(QLatin1String("Zarn.again.ini")));
        return 0;
    }
    const auto asWritten = [](const QString &text) { return TextCodec::decode1251(*TextCodec::encode1251(text)); };
    const SettingsTexts reread = SettingsFile::readTexts(again);
    FUZZ_CHECK(reread.x == asWritten(texts.x) && reread.y == asWritten(texts.y));
    FUZZ_CHECK(reread.paragraph == asWritten(texts.paragraph) && reread.indent == asWritten(texts.indent));
    FUZZ_CHECK(reread.numberPoint == texts.numberPoint && reread.preset == texts.preset);
    return 0;
}
