#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// Files of Zarn are Windows-1251. Conversion happens at the file boundary only,
// and a character the code page cannot hold is reported, never turned into "?".
// Reading and writing the files themselves is text_file's.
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

// The encoding decodeUtf8Or1251 reads a file's bytes in, so that a change of
// the file can be written in the file's own.
enum class FileEncoding { Windows1251, Utf8, MarkedUtf8, Utf16LittleEndian, Utf16BigEndian };
FileEncoding encodingOf(const QByteArray &bytes);
// The text in that encoding, without a mark; empty when Windows-1251 cannot
// hold a character (*unmappable then holds the first).
std::optional<QByteArray> encodeAs(FileEncoding encoding, const QString &text, QString *unmappable = nullptr);

// Lines of a text file: CR LF, LF or CR end a line; a final line end gives no
// extra empty line.
QStringList splitFileLines(const QString &text);

// The lines of a text file's bytes, one at a time, each decoded as it is
// taken: the same lines as splitFileLines(decodeUtf8Or1251(bytes, path)),
// and the same error for a line that does not decode, thrown when that line
// is taken. A reader that stops early has decoded nothing past its stop.
class FileLines
{
public:
    FileLines(QByteArray bytes, QString path);

    // The next line; empty past the last one.
    std::optional<QString> next();
    // The number of the line next() gave last, from 1.
    int lineNumber() const { return line_; }

private:
    QByteArray bytes_;
    QString path_;
    FileEncoding encoding_;
    qsizetype at_ = 0;  // the byte the next line starts at
    int line_ = 0;
    bool lastEnded_ = true;  // the line given last had its line end
};

// The lines, each ended by CR LF, in Windows-1251; empty when a character
// cannot be written, and then where, when asked.
struct LineUnmappable
{
    qsizetype line = -1;  // from 0
    QString character;
};
std::optional<QByteArray> encodeLines1251(const QStringList &lines, LineUnmappable *unmappable = nullptr);
// The lines, each ended by CR LF, in UTF-8 after its byte-order mark.
QByteArray encodeLinesMarkedUtf8(const QStringList &lines);

}  // namespace TextCodec
