#pragma once

// The session bus watched for a method call by its name, with dbus-monitor
// as a process of its own: the bus shows a monitor a call as it routes it,
// so once the watch has seen the call, the call waits in its receiver's
// queue. For a test that must act (stop, kill the receiver) while a call of
// the code under test is on its way, whatever the thread that makes it.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

class BusCallWatch
{
public:
    // A deadline only against a hang.
    static constexpr int StartTimeoutMs = 10000;

    // Watches for calls of the member; ready() once the monitor listens.
    explicit BusCallWatch(const QString &member)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        const QByteArray rule = "type='method_call',member='" + member.toLatin1() + "'";
        const char *arguments[] = {"dbus-monitor", "--session", rule.constData(), nullptr};
        const int spawned
            = posix_spawnp(&pid_, "dbus-monitor", &actions, nullptr, const_cast<char **>(arguments), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        fd_ = ends[0];
        if (spawned != 0) {
            pid_ = -1;
            return;
        }
        // The bus takes the monitor's own name away once it listens.
        ready_ = readUntil("member=NameLost", StartTimeoutMs);
    }

    ~BusCallWatch()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) { }
        }
        if (fd_ >= 0)
            close(fd_);
    }

    BusCallWatch(const BusCallWatch &) = delete;
    BusCallWatch &operator=(const BusCallWatch &) = delete;

    bool ready() const { return ready_; }

    // Waits until the bus has routed a call of the member; false when none
    // came in time. Callable from any one thread.
    bool waitForCall(int timeoutMs) { return ready_ && readUntil("method call ", timeoutMs); }

private:
    // Reads the monitor's lines until one holds the text.
    bool readUntil(const char *text, int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            if (const qsizetype at = said_.indexOf(text); at >= 0) {
                said_.remove(0, at + qsizetype(qstrlen(text)));
                return true;
            }
            pollfd watched {fd_, POLLIN, 0};
            const int ready = poll(&watched, 1, int(deadline.remainingTime()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            char bytes[4096];
            const ssize_t got = read(fd_, bytes, sizeof bytes);
            if (got <= 0)
                return false;
            said_.append(bytes, got);
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    bool ready_ = false;
    QByteArray said_;
};
