#pragma once

#include <QString>
#include <QStringList>

// A run that is killed while it replaces one of its files leaves the atomic
// write's temporary file beside it: the file's name, a dot and six random
// letters or digits ("Zarn.ini.AbC123"). The next start removes exactly
// those, in dir and for the names given, and nothing else.
namespace StaleSaveFiles {

// The names of dir's entries that are such leftovers of one of names.
QStringList find(const QString &dir, const QStringList &names);

// Removes them; returns the names removed. One that cannot be removed stays,
// unnoticed: it harms nothing but the folder's tidiness.
QStringList remove(const QString &dir, const QStringList &names);

} // namespace StaleSaveFiles
