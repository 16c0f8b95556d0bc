#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Files of Zarn are Windows-1251. Conversion happens at the file boundary only,
// and a character the code page cannot hold is reported, never turned into "?".
namespace TextCodec {

QString decode1251(const QByteArray &bytes);

// Empty when some character cannot be written; *unmappable then holds the first one.
std::optional<QByteArray> encode1251(const QString &text, QString *unmappable = nullptr);

// The first character of text that Windows-1251 cannot hold, or empty.
std::optional<QString> firstUnmappable1251(const QString &text);

// How a text file names its own encoding in its first bytes.
enum class ByteOrderMark { None, Utf8, Utf16LittleEndian, Utf16BigEndian };
ByteOrderMark byteOrderMark(QByteArrayView bytes);

// A text file that an editor may have saved in another encoding than Zarn
// writes: a byte order mark names it (UTF-8, UTF-16 LE or BE), and a byte
// sequence that encoding does not allow throws ZarnError naming the file and
// the line. Without a mark, text that is valid UTF-8 and not plain ASCII is
// UTF-8; anything else is Windows-1251.
QString decodeUtf8Or1251(const QByteArray &bytes, const QString &path);

// Lines of a text file: CR LF, LF or CR end a line; a final line end gives no
// extra empty line.
QStringList splitFileLines(const QString &text);

// Writes the whole file atomically (AtomicFile::write): the lines, each
// ended by CR LF, in Windows-1251. Throws ZarnError naming the file (and the unmappable character).
void writeLines1251(const QString &path, const QStringList &lines);
// The lines, each ended by CR LF, in UTF-8 after its byte-order mark.
QByteArray encodeLinesMarkedUtf8(const QStringList &lines);

// Reads a whole file as text; throws ZarnError naming the file when it cannot.
QByteArray readFileBytes(const QString &path);
// The first maxBytes of a file (all of it when shorter), read without the rest.
QByteArray readFileStart(const QString &path, qint64 maxBytes);

// A file as the messages name it: «path», with the system's separators.
QString quotedPath(const QString &path);

} // namespace TextCodec
