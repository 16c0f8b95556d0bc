#pragma once

// The built zarn and its default files copied into a folder of their own, as
// a user installs it; the files it writes stay inside. For the test programs
// that run zarn itself (ZARN in tests/CMakeLists.txt).

#include <QFile>
#include <QString>
#include <QTemporaryDir>

class ZarnFolder
{
public:
    ZarnFolder()
    {
        ok_ = dir_.isValid() && QFile::copy(QStringLiteral(ZARN_PATH), path("zarn"));
        for (const char *name : {"Zarn.ini", "Zarn.txt", "TX.txt", "Zarn_Prof.txt"})
            ok_ = ok_ && QFile::copy(QStringLiteral(ZARN_SOURCE_DATA "/") + QLatin1String(name), path(name));
    }
    bool ok() const { return ok_; }
    QString path(const char *name) const { return dir_.filePath(QLatin1String(name)); }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};
