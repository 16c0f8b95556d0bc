/*
 * Reads files as bytes and replaces them whole, turning a failure into a ZarnError whose message
 * quotes the path. readAll is readStart without a limit. writeLines1251 encodes its lines in
 * memory before writeAtomically starts, so a character the code page lacks is reported while the
 * disk is still untouched.
 */
#include "store/text_file.h"

#include "core/file_problem.h"
#include "store/text_codec.h"
#include "core/zarn_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace TextFile {

namespace {

// Qt reports ENOSPC as a resource error; a short write without an error is
// judged by the room the file system has left.
bool outOfRoom(const QString &path, const QFileDevice &file, qint64 size)
{
    if (file.error() == QFileDevice::ResourceError)
        return true;
    // The folder is asked, not the file, since path may not exist yet.
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    return volume.isValid() && volume.bytesAvailable() < size;
}

QString failure(const QString &path, const QFileDevice &file, qint64 size)
{
    // QSaveFile writes to a temporary file, so after a failure a file found at path is the old
    // one.
    const bool kept = QFileInfo(path).isFile();
    const QString name = quotedPath(path);
    if (outOfRoom(path, file, size))
        return kept ? QStringLiteral("На диске не хватает места: файл %1 не записан, прежний сохранён.").arg(name)
                    : QStringLiteral("На диске не хватает места: файл %1 не записан.").arg(name);
    const QString told = QStringLiteral("Не удалось записать файл %1: %2.").arg(name, fileProblem(path, file, true));
    return kept ? told + QStringLiteral(" Прежний сохранён.") : told;
}

}  // namespace

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // size() is asked of the file system once the buffer is out: it is what
    // commit() would put in the old file's place.
    const bool whole = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
        && file.size() == bytes.size();
    // Without a successful commit() the QSaveFile destructor discards the temporary file.
    if (whole && file.commit())
        return;
    throw ZarnError(failure(path, file, bytes.size()));
}

QByteArray readAll(const QString &path)
{
    return readStart(path, -1);
}

QByteArray readStart(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ZarnError(
            QStringLiteral("Не удалось открыть файл %1: %2.").arg(quotedPath(path), fileProblem(path, file, false)));
    // A negative maxBytes means no limit. A failed read also returns bytes, perhaps none, so
    // error() has to tell it from a short or empty file.
    const QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw ZarnError(
            QStringLiteral("Не удалось прочитать файл %1: %2.").arg(quotedPath(path), fileProblem(path, file, false)));
    return bytes;
}

void writeLines1251(const QString &path, const QStringList &lines)
{
    TextCodec::LineUnmappable bad;
    const auto bytes = TextCodec::encodeLines1251(lines, &bad);
    if (!bytes)
        throw ZarnError(
            QStringLiteral("Файл %1 не записан: символ «%2» в строке %3 нельзя записать в кодировке Windows-1251.")
                .arg(quotedPath(path), bad.character, QString::number(bad.line + 1)));
    writeAtomically(path, *bytes);
}

QString quotedPath(const QString &path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

}  // namespace TextFile
