// Zarn's start as a person waits for it: from starting the process to its
// first painted frame, and the memory it has taken by then, each against a
// one-label Qt window started the same way just before it. Both programs run
// whole, offscreen, with the same preloaded hook (first_frame_hook.cpp) that
// reports the frame and ends the process; zarn reads its default files and a
// note served by cadsim.

#include "bench_support.h"
#include "cadsim_process.h"
#include "drawing_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Bench {

namespace {

constexpr int Pairs = 31;
constexpr int FrameTimeoutMs = 10000;

struct ProcessRun
{
    double ms = 0;  // start to the first frame
    double peakMb = 0;  // largest resident size up to then
};

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts the program with the hook preloaded and waits for its report. False
// when it ended or hung without a frame.
bool runToFirstFrame(const QString &program, ProcessRun &run)
{
    int report[2];
    if (pipe(report) != 0)
        return false;
    fcntl(report[0], F_SETFD, FD_CLOEXEC);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FIRST_FRAME_HOOK_PATH));
    environment.insert(QStringLiteral("ZARN_FIRST_FRAME_FD"), QString::number(report[1]));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<QByteArray> envBytes;
    for (const QString &entry : environment.toStringList())
        envBytes.push_back(entry.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &entry : envBytes)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray path = QFile::encodeName(program);
    char *argv[] = {path.data(), nullptr};

    // The programs' own messages are no figures.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t pid = 0;
    const long long started = nowNs();
    const int spawned = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (spawned != 0) {
        close(report[0]);
        return false;
    }

    long long framed[2] = {0, 0};  // the clock at the frame, the peak in kilobytes
    pollfd readable {report[0], POLLIN, 0};
    const bool reported
        = poll(&readable, 1, FrameTimeoutMs) == 1 && read(report[0], framed, sizeof framed) == ssize_t(sizeof framed);
    close(report[0]);
    if (!reported)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ms = double(framed[0] - started) / 1e6;
    run.peakMb = double(framed[1]) / 1024.0;
    return reported;
}

struct Pairing
{
    Timing zarn, label, zarnMemory, labelMemory;
};

bool startPairs(const QString &section, const QString &zarn, const QString &drawingPath, Pairing &pairing)
{
    CadsimProcess cadsim(drawingPath);
    if (!cadsim.ready()) {
        printNote(section, QStringLiteral("no cadsim: %1").arg(cadsim.failure()));
        return false;
    }
    for (int i = 0; i < Pairs; ++i) {
        ProcessRun label, zarnRun;
        if (!runToFirstFrame(QStringLiteral(LABEL_WINDOW_PATH), label)) {
            printNote(section, QStringLiteral("the label window showed no frame; no figure"));
            return false;
        }
        if (!runToFirstFrame(zarn, zarnRun)) {
            printNote(section, QStringLiteral("zarn showed no frame; no figure"));
            return false;
        }
        pairing.label.runs << label.ms;
        pairing.zarn.runs << zarnRun.ms;
        pairing.labelMemory.runs << label.peakMb;
        pairing.zarnMemory.runs << zarnRun.peakMb;
    }
    return true;
}

}  // namespace

void startSection()
{
    const QString section = QStringLiteral("start");
    printHeader(section,
                QStringLiteral("process start to the first frame, offscreen, %1 pairs of runs: zarn with its "
                               "default files and cadsim, and a one-label window just before it")
                    .arg(Pairs));
    // zarn reads its files beside itself: a copy of it stands with the default ones.
    QTemporaryDir dir;
    const QString zarn = dir.filePath(QStringLiteral("zarn"));
    bool copied = QFile::copy(QStringLiteral(ZARN_PATH), zarn);
    for (const char *name : {"Zarn.ini", "Zarn.txt", "TX.txt", "Zarn_Prof.txt"})
        copied = copied
            && QFile::copy(QStringLiteral(ZARN_SOURCE_DATA "/") + QLatin1String(name),
                           dir.filePath(QLatin1String(name)));
    if (!copied) {
        printNote(section, QStringLiteral("cannot put zarn and its files into %1").arg(dir.path()));
        return;
    }

    for (const int rows : {3, 100}) {
        const QString drawingPath = dir.filePath(QStringLiteral("drawing%1.json").arg(rows));
        QFile file(drawingPath);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(drawingJson({{QStringLiteral("Zarn"), requirementsNote(rows)}})) < 0) {
            printNote(section, QStringLiteral("cannot write %1").arg(drawingPath));
            return;
        }
        file.close();
        Pairing pairing;
        if (!startPairs(section, zarn, drawingPath, pairing))
            return;
        print(section, QStringLiteral("zarn, %1-row note, to the first frame").arg(rows), pairing.zarn);
        print(section, QStringLiteral("  floor: the label window"), pairing.label);
        printRatio(section, QStringLiteral("  start, zarn / label window"), pairing.zarn.median(),
                   pairing.label.median());
        printNote(section,
                  QStringLiteral("%1 median %2 MB   label window %3 MB")
                      .arg(QStringLiteral("  peak memory, zarn"), -52)
                      .arg(pairing.zarnMemory.median(), 7, 'f', 1)
                      .arg(pairing.labelMemory.median(), 0, 'f', 1));
        printRatio(section, QStringLiteral("  peak memory, zarn / label window"), pairing.zarnMemory.median(),
                   pairing.labelMemory.median());
    }
}

}  // namespace Bench
