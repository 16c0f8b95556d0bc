#pragma once

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>
#include <QString>

// Why a file could not be read or written, in Russian alone: Qt's own words
// ("Unknown error") tell a designer nothing. What the file system shows is
// asked first, since Qt's error codes are coarse (QSaveFile reports a
// read-only target as a write error). A file is replaced through a new one
// beside it, so a write needs the folder, not only the file, to be writable.
inline QString fileProblem(const QString &path, const QFileDevice &file, bool writing)
{
    const QFileInfo info(path);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    QString reason;
    if (!QFileInfo(info.absolutePath()).isDir())
        reason = QStringLiteral("нет папки «%1»").arg(folder);
    else if (info.isDir())
        reason = QStringLiteral("это папка, а не файл");
    else if (info.isSymLink() && !info.exists())
        reason = QStringLiteral("это ссылка, которая никуда не ведёт или ведёт по кругу");
    else if (writing && QStorageInfo(info.absolutePath()).isReadOnly())
        reason = QStringLiteral("папка «%1» лежит на диске, доступном только для чтения").arg(folder);
    else if (writing && !QFileInfo(info.absolutePath()).isWritable())
        reason = QStringLiteral("нет права на запись в папку «%1»").arg(folder);
    else if (writing && info.exists() && !info.isWritable())
        reason = QStringLiteral("файл защищен от записи");
    else if (!writing && !info.exists())
        reason = QStringLiteral("файл не найден");
    else if (!writing && !info.isReadable())
        reason = QStringLiteral("нет права на чтение файла");
    else {
        switch (file.error()) {
        case QFileDevice::ResourceError:
            reason = QStringLiteral("не хватает места на диске или других ресурсов системы");
            break;
        case QFileDevice::RenameError:
            reason = QStringLiteral("не удалось заменить прежний файл новым");
            break;
        case QFileDevice::PermissionsError:
            reason = QStringLiteral("нет прав доступа");
            break;
        case QFileDevice::ReadError:
            reason = QStringLiteral("ошибка чтения");
            break;
        case QFileDevice::WriteError:
            reason = QStringLiteral("ошибка записи");
            break;
        default:
            reason = QStringLiteral("ошибка файловой системы");
            break;
        }
    }
    return reason;
}
