#include "stale_save_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace StaleSaveFiles {

QStringList find(const QString &dir, const QStringList &names)
{
    QStringList escaped;
    for (const QString &name : names)
        escaped << QRegularExpression::escape(name);
    // QSaveFile's temporary file: the target's name and ".XXXXXX", each X a
    // letter or a digit.
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:%1)\\.[A-Za-z0-9]{6}").arg(escaped.join(u'|'))));
    QStringList found;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries)
        if (!entry.isSymLink() && pattern.match(entry.fileName()).hasMatch())
            found << entry.fileName();
    return found;
}

QStringList remove(const QString &dir, const QStringList &names)
{
    QStringList removed;
    for (const QString &name : find(dir, names))
        if (QFile::remove(dir + QLatin1Char('/') + name))
            removed << name;
    return removed;
}

} // namespace StaleSaveFiles
