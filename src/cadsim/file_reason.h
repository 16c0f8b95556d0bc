#pragma once

#include <QFileDevice>
#include <QString>

// Why cadsim could not read or write a file, in Russian alone: the host
// speaks to its user in one language, so no system text in English follows.

// The reason an errno value gives.
QString errnoReason(int error);

// The reason a failed open, read or write of `path` through `file` has: what
// the file system shows is asked first (a missing folder, a folder in the
// file's place, a read-only file system, missing rights), since Qt's error
// codes are coarse; then the error `file` reports.
QString fileReason(const QString &path, const QFileDevice &file, bool writing);
