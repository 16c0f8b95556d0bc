// Zarn's start as a person waits for it: from starting the process to its
// first painted frame, and the memory it has taken by then, each against a
// one-label Qt window started the same way just before it. Both programs run
// whole, offscreen, with the same preloaded hook (first_frame_hook.cpp) that
// reports the frame and ends the process; zarn reads its default files and a
// note served by cadsim.

#include "bench_support.h"
#include "first_frame_run.h"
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
