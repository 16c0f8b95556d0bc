#include "atomic_file.h"

#include "file_problem.h"
#include "text_codec.h"
#include "zarn_error.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace AtomicFile {

namespace {

// Qt reports ENOSPC as a resource error; a short write without an error is
// judged by the room the file system has left.
bool outOfRoom(const QString &path, const QFileDevice &file, qint64 size)
{
    if (file.error() == QFileDevice::ResourceError)
        return true;
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    return volume.isValid() && volume.bytesAvailable() < size;
}

QString failure(const QString &path, const QFileDevice &file, qint64 size)
{
    const bool kept = QFileInfo(path).isFile();
    const QString name = TextCodec::quotedPath(path);
    if (outOfRoom(path, file, size))
        return kept ? QStringLiteral("На диске не хватает места: файл %1 не записан, прежний сохранён.").arg(name)
                    : QStringLiteral("На диске не хватает места: файл %1 не записан.").arg(name);
    const QString told = QStringLiteral("Не удалось записать файл %1: %2.").arg(name, fileProblem(path, file, true));
    return kept ? told + QStringLiteral(" Прежний сохранён.") : told;
}

} // namespace

void write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // size() is asked of the file system once the buffer is out: it is what
    // commit() would put in the old file's place.
    const bool whole = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
        && file.size() == bytes.size();
    if (whole && file.commit())
        return;
    throw ZarnError(failure(path, file, bytes.size()));
}

} // namespace AtomicFile
