/*
 * Explains a failed file operation as a short Russian phrase. fileReason probes the path with
 * QFileInfo and statvfs, going from the folder to the file and then to free space, and falls back
 * on the error the file device holds. The probing happens when the function is called, so it
 * describes the disk as it is at that moment. errnoReason supplies the wording that several of
 * these cases share. The phrases have no capital and no full stop, so a caller can set them inside
 * its own sentence.
 */
#include "cadsim/file_reason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/statvfs.h>

namespace {

QString nativeFolder(const QFileInfo &info)
{
    return QDir::toNativeSeparators(info.absolutePath());
}

// A statvfs that fails counts as "not read-only", so the checks after this one still get their
// turn.
bool onReadOnlyFileSystem(const QString &folder)
{
    struct statvfs status = {};
    return ::statvfs(QFile::encodeName(folder).constData(), &status) == 0 && (status.f_flag & ST_RDONLY) != 0;
}

// Qt reports a write that ran out of room as a plain write error; the file
// system tells whether room is left.
bool onFullFileSystem(const QString &folder)
{
    struct statvfs status = {};
    // f_bavail counts the blocks open to ordinary users, so a disk with only root's reserve left
    // counts as full.
    return ::statvfs(QFile::encodeName(folder).constData(), &status) == 0 && status.f_bavail == 0;
}

}  // namespace

QString errnoReason(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("файл или папка не найдены");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав доступа");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диске не хватает места");
    case EROFS:
        return QStringLiteral("файловая система доступна только для чтения");
    default:
        return QStringLiteral("файловая система не выполнила операцию (ошибка %1)").arg(error);
    }
}

QString fileReason(const QString &path, const QFileDevice &file, bool writing)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    // The folder comes first, since a missing folder would otherwise be reported on reading as a
    // missing file.
    if (!folder.exists())
        return QStringLiteral("нет папки «%1»").arg(nativeFolder(info));
    if (!folder.isDir())
        return QStringLiteral("«%1» — не папка").arg(nativeFolder(info));
    if (info.isDir())
        return errnoReason(EISDIR);
    if (!writing && !info.exists())
        return QStringLiteral("файл не найден");
    if (!writing && !info.isReadable())
        return QStringLiteral("нет права на чтение файла");
    // This comes before the permission checks: on a read-only mount they fail as well and would
    // blame the rights.
    if (writing && onReadOnlyFileSystem(info.absolutePath()))
        return errnoReason(EROFS);
    // Asked only of an existing file; a new one depends on the folder's rights, checked next.
    if (writing && info.exists() && !info.isWritable())
        return QStringLiteral("файл защищен от записи");
    if (writing && !folder.isWritable())
        return QStringLiteral("нет права на запись в папку «%1»").arg(nativeFolder(info));
    if (writing && onFullFileSystem(info.absolutePath()))
        return errnoReason(ENOSPC);
    // Nothing on the disk explained the failure, so the device's own error decides.
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return errnoReason(ENOSPC);
    case QFileDevice::PermissionsError:
        return errnoReason(EACCES);
    case QFileDevice::RenameError:
        return QStringLiteral("не удалось заменить прежний файл новым");
    case QFileDevice::ReadError:
        return QStringLiteral("ошибка чтения с диска");
    case QFileDevice::WriteError:
        return QStringLiteral("ошибка записи на диск");
    default:
        return QStringLiteral("файловая система не выполнила операцию");
    }
}
