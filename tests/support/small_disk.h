#pragma once

// A small file system of the test's own, to be filled to the last byte: a
// tmpfs mounted in a mount namespace that only the test process and the
// programs it starts share. However the test ends, its mount ends with it;
// nothing outside ever sees it.
//
// The namespace can only be entered before the process has a second thread,
// so main() calls SmallDisk::enterPrivateMounts() before QCoreApplication:
// SMALL_DISK_TEST_MAIN does, and keeps why it could not in
// SmallDisk::mountFailure.
// Mounting needs root (CAP_SYS_ADMIN): elsewhere the tests are skipped, but as
// root (CI) a namespace that cannot be made fails them.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk
{
public:
    // Empty when the process now has mounts of its own, else why not.
    static QString enterPrivateMounts()
    {
        if (unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("unshare(CLONE_NEWNS): %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        // A copy of a shared mount tree would carry the test's mounts back out.
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("making / private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }

    static bool asRoot() { return geteuid() == 0; }

    // Why the test program has no mounts of its own; empty when it has.
    static inline QString mountFailure;

    explicit SmallDisk(qint64 bytes)
    {
        if (!dir_.isValid()) {
            failure_ = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                  options.constData())
            != 0) {
            failure_ = QStringLiteral("mount tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted_ = true;
    }

    ~SmallDisk()
    {
        if (mounted_)
            umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }

    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ready() const { return mounted_; }
    QString failure() const { return failure_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }

    qint64 bytesFree() const { return QStorageInfo(dir_.path()).bytesAvailable(); }

    // Writes a filler file until not one byte more fits; true when the file
    // system then says that no byte is free.
    bool fill()
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
            return false;
        // Ever smaller pieces, down to one byte: the last page is full too.
        for (qint64 piece = 1 << 20; piece >= 1; piece /= 16) {
            const QByteArray bytes(piece, 'f');
            while (filler.write(bytes) > 0) { }
        }
        filler.close();
        return bytesFree() == 0;
    }

    // The file system turned read-only, as a write-protected disk is.
    bool makeReadOnly()
    {
        return mount(nullptr, QFile::encodeName(dir_.path()).constData(), nullptr,
                     MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
            == 0;
    }

    // The filler goes: there is room again.
    bool makeRoom() { return QFile::remove(fillerPath()) && bytesFree() > 0; }

    // The folder's entries other than the filler.
    QStringList entries() const
    {
        QStringList names
            = QDir(dir_.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(QLatin1String(FillerName));
        return names;
    }

private:
    static constexpr const char *FillerName = ".filler";
    QString fillerPath() const { return dir_.filePath(QLatin1String(FillerName)); }

    QTemporaryDir dir_;
    QString failure_;
    bool mounted_ = false;
};

// The main() of a test program whose cases make disks of their own.
#define SMALL_DISK_TEST_MAIN(TestObject)                                                                               \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        SmallDisk::mountFailure = SmallDisk::enterPrivateMounts();                                                     \
        QCoreApplication app(argc, argv);                                                                              \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
