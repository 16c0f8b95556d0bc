#include "store/settings_file.h"

#include "store/number_text.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"

namespace SettingsFile {

namespace {

constexpr int ValueLines = 5;
constexpr int AllLines = 6;

using TextFile::quotedPath;

// No value of the file is longer; a longer line is no settings line.
constexpr int MaxLineLength = 1000;
// Enough bytes for the lines read, each of the longest, in any encoding.
constexpr qint64 MaxBytesRead = AllLines * (MaxLineLength * 4 + 2) + 4;

ZarnError lineTooLong(const QString &path, qsizetype line)
{
    return ZarnError(QStringLiteral("Файл настроек %1, строка %2: строка длиннее %3 знаков — это не значение "
                                    "настройки. Проверьте, что это файл настроек Zarn.")
                         .arg(quotedPath(path), QString::number(line + 1), QString::number(MaxLineLength)));
}

struct LinesEnd
{
    qsizetype end = -1;  // the unit after the last wanted line end; -1 when the units hold fewer
    int breaks = 0;  // the line ends found
};

// Where the first count lines end, CR LF counting once.
template<typename UnitAt>
LinesEnd endOfLines(qsizetype units, UnitAt unitAt, int count)
{
    LinesEnd found;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t c = unitAt(i);
        if (c != u'\r' && c != u'\n')
            continue;
        if (c == u'\r' && i + 1 < units && unitAt(i + 1) == u'\n')
            ++i;
        if (++found.breaks == count) {
            found.end = i + 1;
            break;
        }
    }
    return found;
}

// The first count lines and nothing more: the file may go on with anything.
// An editor may have saved it in UTF-8 or UTF-16 with a mark, which is read
// as the other files of Zarn read it.
QStringList readLines(const QString &path, int count)
{
    const QByteArray head = TextFile::readStart(path, MaxBytesRead);
    const TextCodec::ByteOrderMark mark = TextCodec::byteOrderMark(head);
    const bool wide
        = mark == TextCodec::ByteOrderMark::Utf16LittleEndian || mark == TextCodec::ByteOrderMark::Utf16BigEndian;
    // Only the wanted lines are decoded: a long or broken tail is no concern.
    LinesEnd found;
    qsizetype end = -1;
    if (wide) {
        const bool big = mark == TextCodec::ByteOrderMark::Utf16BigEndian;
        found = endOfLines((head.size() - 2) / 2,
                           [&](qsizetype i) {
                               const auto first = static_cast<unsigned char>(head.at(2 + 2 * i));
                               const auto second = static_cast<unsigned char>(head.at(3 + 2 * i));
                               return char16_t(big ? first << 8 | second : second << 8 | first);
                           },
                           count);
        end = found.end < 0 ? -1 : 2 + 2 * found.end;
    } else {
        found = endOfLines(
            head.size(), [&](qsizetype i) { return char16_t(static_cast<unsigned char>(head.at(i))); }, count);
        end = found.end;
    }
    // The read stopped inside a wanted line: one longer than any value.
    if (end < 0 && head.size() == MaxBytesRead)
        throw lineTooLong(path, found.breaks);
    // Without a mark the file is Windows-1251, as the dialog writes it: its
    // bytes may well pass for UTF-8 and would read back as other text.
    const QByteArray wanted = end < 0 ? head : head.left(end);
    const QString text = mark == TextCodec::ByteOrderMark::None ? TextCodec::decode1251(wanted)
                                                                : TextCodec::decodeUtf8Or1251(wanted, path);
    const QStringList lines = TextCodec::splitFileLines(text).mid(0, count);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).size() > MaxLineLength)
            throw lineTooLong(path, i);
    }
    if (lines.size() < count)
        throw ZarnError(QStringLiteral("Файл настроек %1 неполон: нет строки %2.")
                            .arg(quotedPath(path), QString::number(lines.size() + 1)));
    return lines;
}

}  // namespace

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
    SettingsTexts texts {lines.at(0), lines.at(1), lines.at(2), lines.at(3), lines.at(4) == QLatin1String("1"), 2};
    const QString &preset = lines.at(5);
    if (preset == QLatin1String("0"))
        texts.preset = 0;
    else if (preset == QLatin1String("1"))
        texts.preset = 1;
    return texts;
}

void SaveIni(const QString &path, const SettingsTexts &texts)
{
    TextFile::writeLines1251(path,
                             {texts.x, texts.y, texts.paragraph, texts.indent,
                              texts.numberPoint ? QStringLiteral("1") : QStringLiteral("0"),
                              QString::number(texts.preset == 0 || texts.preset == 1 ? texts.preset : 2)});
}

}  // namespace SettingsFile
