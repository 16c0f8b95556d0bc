#include "text_codec.h"

#include "file_problem.h"
#include "zarn_error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <memory>

namespace TextCodec {

namespace {

struct ConverterCloser
{
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// One converter kept for the program's life; Zarn converts on one thread only.
// Writing stops at the first character the code page cannot hold instead of
// substituting "?"; reading substitutes, since every byte must give some text.
UConverter *converter1251()
{
    static Converter converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        Converter c(ucnv_open("windows-1251", &status));
        if (U_FAILURE(status))
            throw ZarnError(QStringLiteral("Не найдена кодовая страница Windows-1251 (ICU)."));
        ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        return c;
    }();
    return converter.get();
}

bool encodes(UConverter *conv, const QString &text, QByteArray *out)
{
    ucnv_resetFromUnicode(conv);
    UErrorCode status = U_ZERO_ERROR;
    QByteArray buffer(text.size() * 2 + 4, Qt::Uninitialized);
    const int32_t length = ucnv_fromUChars(conv, buffer.data(), int32_t(buffer.size()),
                                           reinterpret_cast<const UChar *>(text.utf16()),
                                           int32_t(text.size()), &status);
    if (U_FAILURE(status))
        return false;
    if (out) {
        buffer.truncate(length);
        *out = buffer;
    }
    return true;
}

} // namespace

QString quotedPath(const QString &path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

QString decode1251(const QByteArray &bytes)
{
    UConverter *conv = converter1251();
    ucnv_resetToUnicode(conv);
    UErrorCode status = U_ZERO_ERROR;
    QString text(bytes.size() + 1, Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(conv, reinterpret_cast<UChar *>(text.data()),
                                         int32_t(text.size()), bytes.constData(),
                                         int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        throw ZarnError(QStringLiteral("Не удалось прочитать текст в кодировке Windows-1251."));
    text.truncate(length);
    return text;
}

std::optional<QString> firstUnmappable1251(const QString &text)
{
    UConverter *conv = converter1251();
    if (encodes(conv, text, nullptr))
        return std::nullopt;
    // Look for the culprit one code point at a time; this runs only on failure.
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString piece = text.mid(i, len);
        if (!encodes(conv, piece, nullptr))
            return piece;
        i += len - 1;
    }
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text.left(1));
}

std::optional<QByteArray> encode1251(const QString &text, QString *unmappable)
{
    QByteArray bytes;
    if (encodes(converter1251(), text, &bytes))
        return bytes;
    if (unmappable)
        *unmappable = firstUnmappable1251(text).value_or(QString());
    return std::nullopt;
}

ByteOrderMark byteOrderMark(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return ByteOrderMark::Utf8;
    if (bytes.startsWith("\xFF\xFE"))
        return ByteOrderMark::Utf16LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return ByteOrderMark::Utf16BigEndian;
    return ByteOrderMark::None;
}

namespace {

// CR LF, LF and CR each end a line, as splitFileLines counts them.
bool endsLine(char16_t c, char16_t next)
{
    return c == u'\n' || (c == u'\r' && next != u'\n');
}

ZarnError badSequence(const QString &path, int line, const char *encoding)
{
    return ZarnError(QStringLiteral("Файл %1, строка %2: байты, недопустимые в кодировке %3. "
                                    "Сохраните файл в этой кодировке заново или в кодировке Windows-1251.")
                         .arg(quotedPath(path), QString::number(line), QLatin1String(encoding)));
}

// A file that says it is UTF-8 is UTF-8 throughout: a bad byte would otherwise
// send the whole file to the code page and garble every line of it.
QString decodeStrictUtf8(QByteArrayView bytes, const QString &path)
{
    int line = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        const bool end = i == bytes.size();
        const char16_t c = end ? u'\n' : char16_t(static_cast<unsigned char>(bytes[i]));
        const char16_t next = i + 1 < bytes.size() ? char16_t(static_cast<unsigned char>(bytes[i + 1])) : u'\0';
        if (!end && !endsLine(c, next))
            continue;
        if (!bytes.sliced(start, i - start).isValidUtf8())
            throw badSequence(path, line, "UTF-8");
        ++line;
        start = i + 1;
    }
    return QString::fromUtf8(bytes);
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian, const QString &path)
{
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const auto high = static_cast<unsigned char>(bytes[bigEndian ? i : i + 1]);
        const auto low = static_cast<unsigned char>(bytes[bigEndian ? i + 1 : i]);
        text.append(QChar(char16_t(high << 8 | low)));
    }
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool paired = i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (c.isLowSurrogate() || (c.isHighSurrogate() && !paired))
            throw badSequence(path, line, "UTF-16");
        if (c.isHighSurrogate())
            ++i;
        else if (endsLine(c.unicode(), i + 1 < text.size() ? text.at(i + 1).unicode() : u'\0'))
            ++line;
    }
    // Half a character at the end: the file was cut.
    if (bytes.size() % 2 != 0)
        throw badSequence(path, line, "UTF-16");
    return text;
}

} // namespace

QString decodeUtf8Or1251(const QByteArray &bytes, const QString &path)
{
    const QByteArrayView view(bytes);
    switch (byteOrderMark(view)) {
    case ByteOrderMark::Utf8:
        return decodeStrictUtf8(view.sliced(3), path);
    case ByteOrderMark::Utf16LittleEndian:
        return decodeUtf16(view.sliced(2), false, path);
    case ByteOrderMark::Utf16BigEndian:
        return decodeUtf16(view.sliced(2), true, path);
    case ByteOrderMark::None:
        break;
    }
    // Windows-1251 text that happens to form valid multi-byte UTF-8 sequences
    // is all but impossible in Russian prose, so validity decides.
    if (readsAsUtf8(bytes))
        return QString::fromUtf8(bytes);
    return decode1251(bytes);
}

bool readsAsUtf8(const QByteArray &bytes)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && byteOrderMark(bytes) == ByteOrderMark::None && bytes.isValidUtf8();
}

QStringList splitFileLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ZarnError(QStringLiteral("Не удалось открыть файл %1: %2.").arg(quotedPath(path), fileProblem(path, file, false)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ZarnError(QStringLiteral("Не удалось прочитать файл %1: %2.").arg(quotedPath(path), fileProblem(path, file, false)));
    return bytes;
}

void writeLines1251(const QString &path, const QStringList &lines)
{
    writeFileAtomically(path, encodeLines1251(path, lines));
}

QByteArray encodeLines1251(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString bad;
        const auto encoded = encode1251(lines.at(i), &bad);
        if (!encoded)
            throw ZarnError(QStringLiteral("Файл %1 не записан: символ «%2» в строке %3 нельзя записать в кодировке Windows-1251.")
                                .arg(quotedPath(path), bad, QString::number(i + 1)));
        bytes += *encoded;
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray encodeLinesMarkedUtf8(const QStringList &lines)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ZarnError(QStringLiteral("Не удалось записать файл %1: %2.").arg(quotedPath(path), fileProblem(path, file, true)));
}

} // namespace TextCodec
