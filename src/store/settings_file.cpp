#include "settings_file.h"

#include "number_text.h"
#include "text_codec.h"
#include "zarn_error.h"


namespace SettingsFile {

namespace {

constexpr int ValueLines = 5;
constexpr int AllLines = 6;

using TextCodec::quotedPath;

QStringList readLines(const QString &path, int count)
{
    const QStringList lines = TextCodec::splitFileLines(TextCodec::decode1251(TextCodec::readFileBytes(path)));
    if (lines.size() < count)
        throw ZarnError(QStringLiteral("Файл настроек %1 неполон: нет строки %2.")
                            .arg(quotedPath(path), QString::number(lines.size() + 1)));
    return lines;
}

} // namespace

QString fileName()
{
    return QStringLiteral("Zarn.ini");
}

Settings read(const QString &path, const QLocale &locale)
{
    const QStringList lines = readLines(path, ValueLines);
    float values[ValueLines];
    for (int i = 0; i < ValueLines; ++i) {
        const auto value = NumberText::parseSingle(lines.at(i), locale);
        if (!value)
            throw ZarnError(QStringLiteral("Файл настроек %1, строка %2: «%3» — не число.")
                                .arg(quotedPath(path), QString::number(i + 1), lines.at(i)));
        values[i] = *value;
    }
    Settings settings;
    settings.insertOffsetX = values[0] / 1000;
    settings.insertOffsetY = values[1] / 1000;
    settings.paragraphIndent = values[2];
    settings.textIndent = values[3];
    settings.numberPoint = values[4];
    return settings;
}

SettingsTexts readTexts(const QString &path)
{
    const QStringList lines = readLines(path, AllLines);
    SettingsTexts texts{lines.at(0), lines.at(1), lines.at(2), lines.at(3), lines.at(4) == QLatin1String("1"), 2};
    const QString &preset = lines.at(5);
    if (preset == QLatin1String("0"))
        texts.preset = 0;
    else if (preset == QLatin1String("1"))
        texts.preset = 1;
    return texts;
}

void SaveIni(const QString &path, const SettingsTexts &texts)
{
    TextCodec::writeLines1251(path, {texts.x, texts.y, texts.paragraph, texts.indent,
                                     texts.numberPoint ? QStringLiteral("1") : QStringLiteral("0"),
                                     QString::number(texts.preset == 0 || texts.preset == 1 ? texts.preset : 2)});
}

} // namespace SettingsFile
