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
    ZarnFolder() { ok_ = dir_.isValid() && installInto(dir_.path()); }

    // zarn and its default files copied into the folder given; false when one could not be.
    static bool installInto(const QString &folder)
    {
        bool ok = QFile::copy(QStringLiteral(ZARN_PATH), folder + QStringLiteral("/zarn"));
        for (const char *name : {"Zarn.ini", "Zarn.txt", "TX.txt", "Zarn_Prof.txt"})
            ok = ok
                && QFile::copy(QStringLiteral(ZARN_SOURCE_DATA "/") + QLatin1String(name),
                               folder + QLatin1Char('/') + QLatin1String(name));
        return ok;
    }
    bool ok() const { return ok_; }
    QString path(const char *name) const { return dir_.filePath(QLatin1String(name)); }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
};
