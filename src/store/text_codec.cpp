#include "store/text_codec.h"

#include "store/text_file.h"
#include "core/zarn_error.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <iterator>

namespace TextCodec {

namespace {

// The upper half of Windows-1251, bytes 0x80 to 0xBF; 0xC0 to 0xFF are А to я
// in order, and the lower half is ASCII. 0x98, which the code page leaves
// unassigned, stands for U+0098 both ways.
constexpr char16_t Upper1251[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};
constexpr char16_t CyrillicA = 0x0410;  // А at 0xC0, я at 0xFF

// Every byte's character, for reading: one look-up a byte.
struct ByteTable
{
    char16_t of[256];
};
constexpr ByteTable byteTable()
{
    ByteTable table {};
    for (int b = 0; b < 256; ++b)
        table.of[b] = b < 0x80 ? char16_t(b) : b < 0xC0 ? Upper1251[b - 0x80] : char16_t(CyrillicA + (b - 0xC0));
    return table;
}
constexpr ByteTable Read1251 = byteTable();

// Characters nobody sees (joiners, direction marks, variation selectors, a
// byte order mark inside the text, tags) that Windows-1251 has no byte for:
// writing leaves them out instead of refusing a text in which the user can
// see nothing wrong.
struct CodePoints
{
    char32_t first, last;
};
constexpr CodePoints Invisible[] = {
    {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F}, {0x200B, 0x200F},
    {0x202A, 0x202E}, {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool invisible(char32_t c)
{
    return std::any_of(std::begin(Invisible), std::end(Invisible),
                       [c](const CodePoints &range) { return c >= range.first && c <= range.last; });
}

// The byte of one character: -1 when the code page has none, -2 when the
// character is one that writing leaves out.
int byte1251(char32_t c)
{
    if (c < 0x80)
        return int(c);
    if (c >= CyrillicA && c < CyrillicA + 64)
        return int(0xC0 + (c - CyrillicA));
    if (c < 0x10000) {
        const auto *found = std::find(std::begin(Upper1251), std::end(Upper1251), char16_t(c));
        if (found != std::end(Upper1251))
            return int(0x80 + (found - std::begin(Upper1251)));
    }
    return invisible(c) ? -2 : -1;
}

// Walks the text a character at a time (a surrogate pair is one); a lone
// surrogate has no byte. Stops at the first character without one and gives
// its place and length.
struct Unmappable
{
    qsizetype at = -1, length = 0;
};
Unmappable encodes(const QString &text, QByteArray *out)
{
    if (out) {
        out->clear();
        out->reserve(text.size());
    }
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        char32_t c = unit;
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            c = QChar::surrogateToUcs4(unit, text.at(i + 1).unicode());
            length = 2;
        } else if (QChar::isSurrogate(unit)) {
            return {i, 1};
        }
        const int byte = byte1251(c);
        if (byte == -1)
            return {i, length};
        if (byte >= 0 && out)
            out->append(char(byte));
        i += length - 1;
    }
    return {};
}

}  // namespace

QString decode1251(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes)
        *out++ = Read1251.of[static_cast<unsigned char>(byte)];
    return text;
}

std::optional<QString> firstUnmappable1251(const QString &text)
{
    const Unmappable bad = encodes(text, nullptr);
    if (bad.at < 0)
        return std::nullopt;
    return text.mid(bad.at, bad.length);
}

std::optional<QByteArray> encode1251(const QString &text, QString *unmappable)
{
    QByteArray bytes;
    const Unmappable bad = encodes(text, &bytes);
    if (bad.at < 0)
        return bytes;
    if (unmappable)
        *unmappable = text.mid(bad.at, bad.length);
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
                         .arg(TextFile::quotedPath(path), QString::number(line), QLatin1String(encoding)));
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

// Text without a mark that is valid UTF-8 and not plain ASCII is UTF-8.
bool readsAsUtf8(const QByteArray &bytes)
{
    const bool ascii
        = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && bytes.isValidUtf8();
}

}  // namespace

FileEncoding encodingOf(const QByteArray &bytes)
{
    switch (byteOrderMark(bytes)) {
    case ByteOrderMark::Utf8:
        return FileEncoding::MarkedUtf8;
    case ByteOrderMark::Utf16LittleEndian:
        return FileEncoding::Utf16LittleEndian;
    case ByteOrderMark::Utf16BigEndian:
        return FileEncoding::Utf16BigEndian;
    case ByteOrderMark::None:
        break;
    }
    return readsAsUtf8(bytes) ? FileEncoding::Utf8 : FileEncoding::Windows1251;
}

std::optional<QByteArray> encodeAs(FileEncoding encoding, const QString &text, QString *unmappable)
{
    switch (encoding) {
    case FileEncoding::Windows1251:
        return encode1251(text, unmappable);
    case FileEncoding::Utf8:
    case FileEncoding::MarkedUtf8:
        return text.toUtf8();
    case FileEncoding::Utf16LittleEndian:
    case FileEncoding::Utf16BigEndian: {
        QByteArray bytes;
        bytes.reserve(text.size() * 2);
        for (const QChar c : text) {
            const auto high = char(c.unicode() >> 8);
            const auto low = char(c.unicode() & 0xFF);
            bytes.append(encoding == FileEncoding::Utf16BigEndian ? high : low);
            bytes.append(encoding == FileEncoding::Utf16BigEndian ? low : high);
        }
        return bytes;
    }
    }
    return std::nullopt;
}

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

FileLines::FileLines(QByteArray bytes, QString path)
    : bytes_(std::move(bytes)),
      path_(std::move(path)),
      encoding_(encodingOf(bytes_))
{
    // The lines start after the byte order mark.
    if (encoding_ == FileEncoding::MarkedUtf8)
        at_ = 3;
    else if (encoding_ == FileEncoding::Utf16LittleEndian || encoding_ == FileEncoding::Utf16BigEndian)
        at_ = 2;
}

std::optional<QString> FileLines::next()
{
    const qsizetype size = bytes_.size();
    if (encoding_ == FileEncoding::Utf16LittleEndian || encoding_ == FileEncoding::Utf16BigEndian) {
        const bool big = encoding_ == FileEncoding::Utf16BigEndian;
        const auto unit = [&](qsizetype i) {
            const auto first = static_cast<unsigned char>(bytes_[i]);
            const auto second = static_cast<unsigned char>(bytes_[i + 1]);
            return char16_t(big ? first << 8 | second : second << 8 | first);
        };
        if (at_ + 1 >= size) {
            // Half a character at the end: the file was cut.
            if (size % 2 != 0)
                throw badSequence(path_, lastEnded_ ? line_ + 1 : line_, "UTF-16");
            return std::nullopt;
        }
        ++line_;
        QString text;
        qsizetype i = at_;
        for (; i + 1 < size; i += 2) {
            const char16_t c = unit(i);
            if (c == u'\r' || c == u'\n')
                break;
            text.append(QChar(c));
        }
        for (qsizetype k = 0; k < text.size(); ++k) {
            const QChar c = text.at(k);
            const bool paired = k + 1 < text.size() && text.at(k + 1).isLowSurrogate();
            if (c.isLowSurrogate() || (c.isHighSurrogate() && !paired))
                throw badSequence(path_, line_, "UTF-16");
            if (c.isHighSurrogate())
                ++k;
        }
        lastEnded_ = i + 1 < size;
        if (lastEnded_) {
            const bool pair = unit(i) == u'\r' && i + 3 < size && unit(i + 2) == u'\n';
            i += pair ? 4 : 2;
        }
        at_ = i;
        return text;
    }

    if (at_ >= size)
        return std::nullopt;
    ++line_;
    const char *data = bytes_.constData();
    qsizetype end = at_;
    while (end < size && data[end] != '\r' && data[end] != '\n')
        ++end;
    const QByteArrayView line(data + at_, end - at_);
    at_ = end < size ? end + (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? 2 : 1) : size;
    switch (encoding_) {
    case FileEncoding::Windows1251: {
        QString text(line.size(), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (const char byte : line)
            *out++ = Read1251.of[static_cast<unsigned char>(byte)];
        return text;
    }
    case FileEncoding::MarkedUtf8:
        if (!line.isValidUtf8())
            throw badSequence(path_, line_, "UTF-8");
        return QString::fromUtf8(line);
    default:
        return QString::fromUtf8(line);
    }
}

std::optional<QByteArray> encodeLines1251(const QStringList &lines, LineUnmappable *unmappable)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString bad;
        const auto encoded = encode1251(lines.at(i), &bad);
        if (!encoded) {
            if (unmappable)
                *unmappable = {i, bad};
            return std::nullopt;
        }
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

}  // namespace TextCodec
