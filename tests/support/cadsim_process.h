#pragma once

// Runs cadsim on a copy of a fixture drawing for as long as the object lives,
// so that a test or the benchmark can reach it on the session bus and read
// back the drawing file it writes. Without its window unless told otherwise.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

class CadsimProcess
{
public:
    static constexpr int StartTimeoutMs = 10000;

    static inline const QStringList NoWindow {QStringLiteral("--no-window")};

    explicit CadsimProcess(const QString &fixturePath, const QStringList &options = NoWindow)
    {
        path_ = dir_.filePath(QFileInfo(fixturePath).fileName());
        if (!dir_.isValid() || !QFile::copy(fixturePath, path_)) {
            failure_ = QStringLiteral("cannot copy %1 to %2").arg(fixturePath, path_);
            return;
        }
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        // A host of an earlier case may still be on its way out with the name.
        waitForNameGone();
        if (nameRegistered()) {
            failure_ = QStringLiteral("an earlier cadsim still holds the bus name");
            return;
        }
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(QStringLiteral(CADSIM_PATH),
                       options + QStringList {path_, QStringLiteral("-platform"), QStringLiteral("offscreen")});
        if (!process_.waitForStarted(StartTimeoutMs)) {
            failure_ = QStringLiteral("cadsim did not start: %1").arg(process_.errorString());
            return;
        }
        const QDeadlineTimer deadline(StartTimeoutMs);
        while (!nameIsOurs()) {
            // Waiting for the end doubles as the pause between two looks.
            if (process_.waitForFinished(20)) {
                failure_
                    = QStringLiteral("cadsim ended with code %1 before it was on the bus").arg(process_.exitCode());
                return;
            }
            if (deadline.hasExpired()) {
                failure_ = QStringLiteral("cadsim was not on the bus in time");
                return;
            }
        }
        ready_ = true;
    }

    ~CadsimProcess() { stop(); }

    CadsimProcess(const CadsimProcess &) = delete;
    CadsimProcess &operator=(const CadsimProcess &) = delete;

    bool ready() const { return ready_; }
    QString failure() const { return failure_; }
    QString drawingPath() const { return path_; }
    qint64 processId() const { return process_.processId(); }
    // After stop(): a normal exit with code 0 means cadsim quit cleanly on SIGTERM.
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
    int exitCode() const { return process_.exitCode(); }

    QJsonObject readDrawing() const
    {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Ends cadsim at once, as a crash would.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(StartTimeoutMs);
        waitForNameGone();
    }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(StartTimeoutMs)) {
            process_.kill();
            process_.waitForFinished(StartTimeoutMs);
        }
        waitForNameGone();
    }

private:
    static bool nameRegistered()
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        return bus && bus->isServiceRegistered(QStringLiteral("SldWorks.Application")).value();
    }

    // The name is held by this very process: on a loaded machine a host that
    // is ending may still hold it, and a test attached to that one would
    // meet a host lost in the middle of its case.
    bool nameIsOurs() const
    {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        if (!bus)
            return false;
        const QDBusReply<uint> pid = bus->servicePid(QStringLiteral("SldWorks.Application"));
        return pid.isValid() && qint64(pid.value()) == process_.processId();
    }

    // The bus drops the name a moment after the process is gone; the next
    // cadsim would find it taken.
    static void waitForNameGone()
    {
        const QDeadlineTimer deadline(StartTimeoutMs);
        while (nameRegistered() && !deadline.hasExpired())
            QThread::msleep(10);
    }

    QTemporaryDir dir_;
    QString path_;
    QProcess process_;
    QString failure_;
    bool ready_ = false;
};
