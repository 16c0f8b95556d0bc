#pragma once

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QString>

// Why a file could not be read or written, in Russian, with Qt's own English
// words after it as the technical detail: ". Подробности: Existing file … is
// not writable". What the file system shows is asked first, since Qt's error
// codes are coarse (QSaveFile reports a read-only target as a write error).
inline QString fileProblem(const QString &path, const QFileDevice &file, bool writing)
{
    const QFileInfo info(path);
    QString reason;
    if (!QFileInfo(info.absolutePath()).isDir())
        reason = QStringLiteral("нет папки «%1»").arg(QDir::toNativeSeparators(info.absolutePath()));
    else if (info.isDir())
        reason = QStringLiteral("это папка, а не файл");
    else if (info.isSymLink() && !info.exists())
        reason = QStringLiteral("это ссылка, которая никуда не ведёт или ведёт по кругу");
    else if (writing && info.exists() && !info.isWritable())
        reason = QStringLiteral("файл защищен от записи");
    else if (writing && !info.exists() && !QFileInfo(info.absolutePath()).isWritable())
        reason = QStringLiteral("нет права на запись в папку «%1»").arg(QDir::toNativeSeparators(info.absolutePath()));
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
    const QString detail = file.errorString();
    return detail.isEmpty() ? reason : reason + QStringLiteral(". Подробности: ") + detail;
}
