// Zarn's start as a person waits for it: from starting the process to its
// first painted frame, and the memory it has taken by then. Its floor is the
// same window in plain Qt: zarn's first frame and widget tree are dumped once
// by the preloaded hook, and zarn_bench_floor builds them again of Qt's own
// widgets (floor_window.cpp), so that the floor follows the window wherever
// it goes. A one-label window stands beside them for the record. The three
// programs run whole, offscreen, one after the other in each round, with the
// same hook (first_frame_hook.cpp) that reports the frame and ends the
// process; zarn reads its default files and a note served by cadsim.

#include "bench_support.h"
#include "first_frame_run.h"
#include "cadsim_process.h"
#include "drawing_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace Bench {

namespace {

constexpr int Pairs = 31;

struct Rounds
{
    Timing zarn, floor, label, zarnMemory, floorMemory, labelMemory;
};

// Pixels in which the two frames differ; -1 when they are not of one size.
qint64 differingPixels(const QString &one, const QString &other)
{
    const QImage a = QImage(one).convertToFormat(QImage::Format_ARGB32);
    const QImage b = QImage(other).convertToFormat(QImage::Format_ARGB32);
    if (a.isNull() || a.size() != b.size())
        return -1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            differing += lineA[x] != lineB[x];
    }
    return differing;
}

// zarn's first frame dumped, the floor built from it and its own frame
// dumped in turn: the floor's arguments, and how far apart the frames are.
bool makeFloor(const QString &section, const QString &zarn, const QString &dir, QStringList &floorArguments)
{
    const QString zarnDump = dir + QStringLiteral("/zarn-frame");
    const QString floorDump = dir + QStringLiteral("/floor-frame");
    ProcessRun run;
    if (!runToFirstFrame(zarn, run, {{QStringLiteral("ZARN_FIRST_FRAME_DUMP"), zarnDump}})
        || !QFile::exists(zarnDump + QStringLiteral("/tree.json"))) {
        printNote(section, QStringLiteral("zarn's first frame was not dumped; no floor"));
        return false;
    }
    floorArguments = {zarnDump};
    if (!runToFirstFrame(QStringLiteral(FLOOR_WINDOW_PATH), run, {{QStringLiteral("ZARN_FIRST_FRAME_DUMP"), floorDump}},
                         floorArguments)) {
        printNote(section, QStringLiteral("the floor showed no frame; no figure"));
        return false;
    }
    const qint64 differing
        = differingPixels(zarnDump + QStringLiteral("/frame.png"), floorDump + QStringLiteral("/frame.png"));
    const QImage frame(zarnDump + QStringLiteral("/frame.png"));
    printNote(section,
              differing < 0 ? QStringLiteral("  the first frames of zarn and the floor differ in size")
                            : QStringLiteral("%1 %2 of %3 (aim 0)")
                                  .arg(QStringLiteral("  pixels in which the floor's first frame differs"), -52)
                                  .arg(differing)
                                  .arg(qint64(frame.width()) * frame.height()));
    return true;
}

bool startRounds(const QString &section, const QString &zarn, const QStringList &floorArguments, Rounds &rounds)
{
    for (int i = 0; i < Pairs; ++i) {
        ProcessRun label, floor, zarnRun;
        if (!runToFirstFrame(QStringLiteral(LABEL_WINDOW_PATH), label)) {
            printNote(section, QStringLiteral("the label window showed no frame; no figure"));
            return false;
        }
        if (!runToFirstFrame(QStringLiteral(FLOOR_WINDOW_PATH), floor, {}, floorArguments)) {
            printNote(section, QStringLiteral("the floor showed no frame; no figure"));
            return false;
        }
        if (!runToFirstFrame(zarn, zarnRun)) {
            printNote(section, QStringLiteral("zarn showed no frame; no figure"));
            return false;
        }
        rounds.label.runs << label.ms;
        rounds.floor.runs << floor.ms;
        rounds.zarn.runs << zarnRun.ms;
        rounds.labelMemory.runs << label.peakMb;
        rounds.floorMemory.runs << floor.peakMb;
        rounds.zarnMemory.runs << zarnRun.peakMb;
    }
    return true;
}

// The start as main() makes it, each in a process of its own: the reading's
// thread from the first moment, beside Qt's start and the building of the
// window's controls, and then the time the window still waits for it.
void printReadingWait(const QString &section, const QString &dir)
{
    Timing waited;
    for (int i = 0; i < Pairs; ++i) {
        QProcess start;
        start.start(QStringLiteral(START_WAIT_PATH), {dir});
        bool read = false;
        const double ms = start.waitForFinished(30000) && start.exitCode() == 0
            ? QString::fromLatin1(start.readAllStandardOutput()).trimmed().toDouble(&read)
            : 0;
        if (!read) {
            printNote(section,
                      QStringLiteral("  the start read no drawing; no figure: %1")
                          .arg(QString::fromLocal8Bit(start.readAllStandardError()).trimmed()));
            return;
        }
        waited.runs << ms;
    }
    QList<double> sorted = waited.runs;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%-8s %-52s median %7.3f ms   spread %.3f-%.3f ms (aim <= 0.5)\n", qPrintable(section),
                "  the window's wait for the reading", waited.median(), sorted.first(), sorted.last());
}

// The memory of a running zarn once its dictionary is in, beside the floor's
// at the same moment after its first frame.
void printRunningMemory(const QString &section, const QString &zarn, const QStringList &floorArguments)
{
    constexpr int Runs = 7;
    const QMap<QString, QString> later {{QStringLiteral("ZARN_FIRST_FRAME_LATER_MS"), QStringLiteral("1500")}};
    Timing zarnMemory, floorMemory;
    for (int i = 0; i < Runs; ++i) {
        ProcessRun floor, zarnRun;
        if (!runToFirstFrame(QStringLiteral(FLOOR_WINDOW_PATH), floor, later, floorArguments)
            || !runToFirstFrame(zarn, zarnRun, later)) {
            printNote(section, QStringLiteral("  no frame 1.5 s on; no figure"));
            return;
        }
        floorMemory.runs << floor.peakMb;
        zarnMemory.runs << zarnRun.peakMb;
    }
    printNote(section,
              QStringLiteral("%1 median %2 MB   floor %3 MB (%4 runs, for the record)")
                  .arg(QStringLiteral("  resident 1.5 s after the first frame, zarn"), -52)
                  .arg(zarnMemory.median(), 7, 'f', 1)
                  .arg(floorMemory.median(), 0, 'f', 1)
                  .arg(Runs));
}

}  // namespace

void startSection()
{
    const QString section = QStringLiteral("start");
    printHeader(section,
                QStringLiteral("process start to the first frame, offscreen, %1 rounds: a one-label window, the "
                               "floor (zarn's window in plain Qt), zarn with its default files and cadsim")
                    .arg(Pairs));
    // zarn reads its files beside itself: a copy of it stands with the default ones.
    QTemporaryDir dir;
    const QString zarn = dir.filePath(QStringLiteral("zarn"));
    if (!copyZarnWithDefaultFiles(dir.path())) {
        printNote(section, QStringLiteral("cannot put zarn and its files into %1").arg(dir.path()));
        return;
    }

    for (const int rows : {3, 100}) {
        const QString drawingPath = dir.filePath(QStringLiteral("drawing%1.json").arg(rows));
        const auto cadsim
            = cadsimOn(section, drawingPath, drawingJson({{QStringLiteral("Zarn"), requirementsNote(rows)}}));
        if (!cadsim)
            return;
        printNote(section, QStringLiteral("%1-row note:").arg(rows));
        QStringList floorArguments;
        const QString floorDir = dir.filePath(QStringLiteral("floor%1").arg(rows));
        if (!QDir().mkpath(floorDir) || !makeFloor(section, zarn, floorDir, floorArguments))
            return;
        Rounds rounds;
        if (!startRounds(section, zarn, floorArguments, rounds))
            return;
        printReadingWait(section, dir.path());
        print(section, QStringLiteral("zarn, %1-row note, to the first frame").arg(rows), rounds.zarn);
        print(section, QStringLiteral("  floor: the same window in plain Qt"), rounds.floor);
        print(section, QStringLiteral("  for the record: the label window"), rounds.label);
        printPairedRatio(section, QStringLiteral("  start, zarn / floor (aim <= 1.03)"), rounds.zarn, rounds.floor);
        printPairedRatio(section, QStringLiteral("  start, floor / label window"), rounds.floor, rounds.label);
        printPairedRatio(section, QStringLiteral("  start, zarn / label window"), rounds.zarn, rounds.label);
        printMemory(section, QStringLiteral("  peak memory at the first frame, zarn"), rounds.zarnMemory);
        printMemory(section, QStringLiteral("  peak memory at the first frame, floor"), rounds.floorMemory);
        printMemory(section, QStringLiteral("  peak memory at the first frame, label window"), rounds.labelMemory);
        printPairedRatio(section, QStringLiteral("  peak memory, zarn / floor (aim <= 1.03)"), rounds.zarnMemory,
                         rounds.floorMemory);
        if (rows == 3)
            printRunningMemory(section, zarn, floorArguments);
    }
}

}  // namespace Bench
