// Runs a program to its first frame, with the hook of first_frame_hook.cpp
// preloaded; the start and library sections time their programs so.

#include "first_frame_run.h"

#include <QFile>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Bench {

namespace {

constexpr int FrameTimeoutMs = 10000;

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program started with the hook preloaded, its output to /dev/null; the
// hook's report comes on `reportFd`, and `startedNs` is the clock just before
// the start. 0 when it could not be started.
pid_t spawnWithHook(const QString &program, const QMap<QString, QString> &environmentAdded,
                    const QStringList &arguments, int &reportFd, long long &startedNs)
{
    int report[2];
    if (pipe(report) != 0)
        return 0;
    fcntl(report[0], F_SETFD, FD_CLOEXEC);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FIRST_FRAME_HOOK_PATH));
    environment.insert(QStringLiteral("ZARN_FIRST_FRAME_FD"), QString::number(report[1]));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto it = environmentAdded.begin(); it != environmentAdded.end(); ++it)
        environment.insert(it.key(), it.value());
    std::vector<QByteArray> envBytes;
    for (const QString &entry : environment.toStringList())
        envBytes.push_back(entry.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &entry : envBytes)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> argBytes;
    for (const QString &argument : arguments)
        argBytes.push_back(argument.toLocal8Bit());
    std::vector<char *> argv {path.data()};
    for (QByteArray &argument : argBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The programs' own messages are no figures.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t pid = 0;
    startedNs = nowNs();
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (spawned != 0) {
        close(report[0]);
        return 0;
    }
    reportFd = report[0];
    return pid;
}

// The hook's report of `size` bytes within the timeout; the program is
// waited for, killed first when it sent none.
bool receiveReport(pid_t pid, int reportFd, void *report, size_t size)
{
    pollfd readable {reportFd, POLLIN, 0};
    const bool reported = poll(&readable, 1, FrameTimeoutMs) == 1 && read(reportFd, report, size) == ssize_t(size);
    close(reportFd);
    if (!reported)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return reported;
}

}  // namespace

bool runToFirstFrame(const QString &program, ProcessRun &run, const QMap<QString, QString> &environmentAdded,
                     const QStringList &arguments)
{
    int reportFd = -1;
    long long started = 0;
    const pid_t pid = spawnWithHook(program, environmentAdded, arguments, reportFd, started);
    if (pid == 0)
        return false;
    long long framed[2] = {0, 0};  // the clock at the frame, the peak in kilobytes
    const bool reported = receiveReport(pid, reportFd, framed, sizeof framed);
    run.ms = double(framed[0] - started) / 1e6;
    run.peakMb = double(framed[1]) / 1024.0;
    return reported;
}

bool runToUnderline(const QString &program, QRgb colour, UnderlineReport &report)
{
    int reportFd = -1;
    long long started = 0;
    const QMap<QString, QString> watched {
        {QStringLiteral("ZARN_FIRST_FRAME_UNDERLINE"), QString::number(colour & 0xffffff, 16)}};
    const pid_t pid = spawnWithHook(program, watched, {}, reportFd, started);
    return pid != 0 && receiveReport(pid, reportFd, &report, sizeof report);
}

}  // namespace Bench
