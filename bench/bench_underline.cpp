// The spelling as a person sees it come: from zarn's first frame to the first
// frame that shows a red underline, zarn started whole on a note with an
// unknown word served by cadsim, with its default files. Its floor is the
// dictionary's own reading, by a process that does nothing else, run in the
// same round. The hook that times zarn's first frame watches the frames after
// it (first_frame_hook.cpp) and times Hunspell's reading inside zarn too, so
// that the figure comes apart into the wait before the reading, the reading
// and what follows it.

#include "bench_support.h"
#include "cadsim_process.h"
#include "drawing_fixture.h"
#include "first_frame_run.h"

#include "ui/row_spelling.h"
#include "text/spell_checker.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace Bench {

namespace {

constexpr int Rounds = 21;

// Where the first row's known word is misspelt, so that the row in sight
// holds one unknown word.
const QString KnownWord = QStringLiteral("справок");
const QString UnknownWord = QStringLiteral("справак");

void printSpread(const QString &section, const QString &what, const Timing &timing)
{
    QList<double> sorted = timing.runs;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%-8s %-52s median %7.1f ms   spread %.1f-%.1f ms\n", qPrintable(section), qPrintable(what),
                timing.median(), sorted.first(), sorted.last());
}

double msBetween(long long fromNs, long long toNs)
{
    return double(toNs - fromNs) / 1e6;
}

// The dictionary read by a process of its own; a negative figure when it
// could not be.
double dictionaryReadingMs()
{
    QProcess reading;
    reading.start(QStringLiteral(DICTIONARY_READING_PATH), QStringList());
    if (!reading.waitForFinished(10000) || reading.exitStatus() != QProcess::NormalExit || reading.exitCode() != 0)
        return -1;
    bool read = false;
    const double ms = reading.readAllStandardOutput().trimmed().toDouble(&read);
    return read ? ms : -1;
}

}  // namespace

void underlineSection()
{
    const QString section = QStringLiteral("underline");
    printHeader(section,
                QStringLiteral("zarn's first frame to its first frame with a red underline, offscreen, %1 rounds, "
                               "its default files and cadsim; the floor: the dictionary read by a process alone")
                    .arg(Rounds));
    if (!HunspellDictionary::locate()) {
        printNote(section, QStringLiteral("no ru_RU dictionary (hunspell-ru); no figure"));
        return;
    }
    QTemporaryDir dir;
    const QString zarn = dir.filePath(QStringLiteral("zarn"));
    if (!copyZarnWithDefaultFiles(dir.path())) {
        printNote(section, QStringLiteral("cannot put zarn and its files into %1").arg(dir.path()));
        return;
    }
    QString note = requirementsNote(3);
    if (!note.contains(KnownWord)) {
        printNote(section, QStringLiteral("the note holds no «%1» to misspell; no figure").arg(KnownWord));
        return;
    }
    note.replace(KnownWord, UnknownWord);
    const auto cadsim = cadsimOn(section, dir.filePath(QStringLiteral("drawing.json")),
                                 drawingJson({{QStringLiteral("Zarn"), note}}));
    if (!cadsim)
        return;

    Timing underline, floor, readingStart, readingInZarn, afterReading, looking, looks;
    for (int i = 0; i < Rounds; ++i) {
        const double floorMs = dictionaryReadingMs();
        if (floorMs < 0) {
            printNote(section, QStringLiteral("the dictionary did not load alone; no figure"));
            return;
        }
        UnderlineReport report;
        if (!runToUnderline(zarn, RowSpelling::colour().rgb(), report) || report.firstFrameNs == 0) {
            printNote(section, QStringLiteral("zarn showed no red underline in 10 s; no figure"));
            return;
        }
        floor.runs << floorMs;
        underline.runs << msBetween(report.firstFrameNs, report.underlineNs);
        looking.runs << double(report.lookingNs) / 1e6;
        looks.runs << double(report.looks);
        if (report.readingStartedNs != 0 && report.readingEndedNs != 0) {
            readingStart.runs << msBetween(report.firstFrameNs, report.readingStartedNs);
            readingInZarn.runs << msBetween(report.readingStartedNs, report.readingEndedNs);
            afterReading.runs << msBetween(report.readingEndedNs, report.underlineNs);
        }
    }
    printSpread(section, QStringLiteral("red underlines after the first frame"), underline);
    printSpread(section, QStringLiteral("  floor: the dictionary's own reading"), floor);
    printPairedRatio(section, QStringLiteral("  underlines / reading (aim <= 1.1)"), underline, floor);
    if (readingStart.runs.size() == Rounds) {
        printSpread(section, QStringLiteral("  Hunspell in zarn began after the first frame"), readingStart);
        printSpread(section, QStringLiteral("  Hunspell in zarn read for"), readingInZarn);
        printSpread(section, QStringLiteral("  the underline's frame after the reading's end"), afterReading);
    } else {
        printNote(section, QStringLiteral("  Hunspell's reading in zarn was not seen: no parts of the figure"));
    }
    printNote(section,
              QStringLiteral("%1 median %2 ms a run over %3 looks (in the figure)")
                  .arg(QStringLiteral("  the hook's looks at the painted line edits"), -52)
                  .arg(looking.median(), 7, 'f', 3)
                  .arg(looks.median(), 0, 'f', 0));
}

}  // namespace Bench
