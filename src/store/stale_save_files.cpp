#include "stale_save_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace StaleSaveFiles {

namespace {

// QSaveFile's temporary file: the target's name and ".XXXXXX", each X an
// ASCII letter or digit. Matched by hand: a regular expression engine would
// be loaded at every start for this one check.
bool isSaveFileOf(const QString &fileName, const QStringList &names)
{
    constexpr qsizetype Suffix = 7;
    if (fileName.size() <= Suffix || fileName.at(fileName.size() - Suffix) != QLatin1Char('.'))
        return false;
    for (qsizetype i = fileName.size() - Suffix + 1; i < fileName.size(); ++i) {
        const char16_t c = fileName.at(i).unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return names.contains(fileName.first(fileName.size() - Suffix));
}

} // namespace

QStringList find(const QString &dir, const QStringList &names)
{
    QStringList found;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries)
        if (!entry.isSymLink() && isSaveFileOf(entry.fileName(), names))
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
