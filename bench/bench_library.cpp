// The phrase library at and beyond its limits: a start of zarn with a library
// of MaxCategories x MaxPhrases phrases beside the same start with the default
// library, and a library four times over the limits refused by the reading.

#include "bench_support.h"
#include "cadsim_process.h"
#include "drawing_fixture.h"
#include "first_frame_run.h"
#include "store/phrase_library.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace Bench {

namespace {

constexpr int StartPairs = 21;
constexpr int OverLimitPhrases = 2000;  // a category: 100 000 phrases in all

// Returns the number after a field of /proc/self/status, in kilobytes. The field is passed with
// its colon and matched at the start of a line: "VmRSS:   5120 kB" gives 5120, as atoll skips the
// blanks and stops at the unit. A missing field or an unreadable file gives 0.
long long statusKilobytes(const char *field)
{
    long long kilobytes = 0;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(field);
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, field, length) == 0)
                kilobytes = std::atoll(line + length);
        std::fclose(status);
    }
    return kilobytes;
}

// The peak of resident memory is set back to what is resident now, so that
// the next peak is the step's own.
bool resetPeak()
{
    // Memory freed but kept by the allocator would be taken again without
    // ever showing in the peak.
    malloc_trim(0);
    // Writing 5 here has the kernel lower VmHWM to the current resident size; it can be refused,
    // so callers have to look at the result.
    FILE *refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    // fputs may only fill the stdio buffer, and the kernel's refusal then appears at fclose. The
    // close comes first in the condition so that the file is closed even after a failed write.
    return std::fclose(refs) == 0 && written;
}

// Makes the lines of a library file: a heading marked with $$$ for each category, followed by its
// phrases. Two categories of three phrases give 2 * (1 + 3) = 8 lines.
QStringList library(int categories, int phrases)
{
    QStringList lines;
    for (int c = 1; c <= categories; ++c) {
        lines << QStringLiteral("$$$Категория %1").arg(c);
        for (int k = 1; k <= phrases; ++k)
            lines << QStringLiteral("Требование %1 категории %2: размеры для справок, ±0,1 мм").arg(k).arg(c);
    }
    return lines;
}

// Times how long readPhraseLibrary() takes to throw on a file over the limits, next to reading the
// same file's bytes and to decoding and splitting all of it. Nothing is printed until every repeat
// has been refused.
void refusedSection(const QString &section, const QString &dir)
{
    const QString path = dir + QStringLiteral("/over.txt");
    TextFile::writeLines1251(path, library(MaxCategories, OverLimitPhrases));
    const double megabytes = double(QFile(path).size()) / (1024 * 1024);
    Timing refused, bytes, whole;
    QList<double> peaks;
    for (int i = 0; i < Repeats; ++i) {
        // Both comparison readings come before the peak is reset, so their memory does not count
        // towards the refusal.
        bytes.runs << timed([&] { TextFile::readAll(path); });
        whole.runs << timed(
            [&] { TextCodec::splitFileLines(TextCodec::decodeUtf8Or1251(TextFile::readAll(path), path)); });
        // The reset also trims the heap, which can shrink the resident size, so the starting value
        // is read only afterwards.
        const bool reset = resetPeak();
        const long long before = statusKilobytes("VmRSS:");
        bool wasRefused = false;
        refused.runs << timed([&] {
            // The exception is caught inside the timed call so that the duration still comes back;
            // throwing and unwinding are part of the figure.
            try {
                readPhraseLibrary(path);
            } catch (const ZarnError &) {
                wasRefused = true;
            }
        });
        if (!wasRefused) {
            printNote(section, QStringLiteral("the library over the limits was read; no figure"));
            return;
        }
        // Without a reset VmHWM could still hold the peak of the whole-file decoding, so such a
        // run adds no value. Kilobytes become megabytes: 40960 before and a peak of 51200 give 10.
        if (reset)
            peaks << double(statusKilobytes("VmHWM:") - before) / 1024;
    }
    print(section,
          QStringLiteral("%1 phrases (%2 MB) refused").arg(MaxCategories * OverLimitPhrases).arg(megabytes, 0, 'f', 1),
          refused);
    print(section, QStringLiteral("  for the record: the file's bytes read"), bytes);
    print(section, QStringLiteral("  for the record: the whole file decoded, split"), whole);
    if (!peaks.isEmpty()) {
        Timing peak;
        peak.runs = peaks;
        printMemory(section, QStringLiteral("  peak memory of the refusal, over what was resident"), peak);
    }
}

}  // namespace

// Compares starts of two copies of zarn that differ in their library, then measures the refusal. A
// failure in the starts returns early, and the refusal is then not measured either.
void librarySection()
{
    const QString section = QStringLiteral("library");
    printHeader(section,
                QStringLiteral("zarn started to its first frame with a %1 x %2-phrase library and with the default "
                               "one, %3 pairs of runs; a library over the limits refused")
                    .arg(MaxCategories)
                    .arg(MaxPhrases)
                    .arg(StartPairs));
    QTemporaryDir defaults, largest;
    if (!copyZarnWithDefaultFiles(defaults.path()) || !copyZarnWithDefaultFiles(largest.path())) {
        printNote(section, QStringLiteral("cannot put zarn and its files beside each other"));
        return;
    }
    try {
        // Overwrites the default library in one directory only, with a library exactly at both
        // limits, which must still be accepted.
        TextFile::writeLines1251(largest.filePath(QStringLiteral("Zarn.txt")), library(MaxCategories, MaxPhrases));
    } catch (const ZarnError &error) {
        printNote(section, error.message());
        return;
    }
    const QString drawingPath = defaults.filePath(QStringLiteral("drawing.json"));
    {
        // Held by this block alone, so it is released before the refusal is measured. Both copies
        // of zarn start against this one cadsim and its three-row note.
        const auto cadsim
            = cadsimOn(section, drawingPath, drawingJson({{QStringLiteral("Zarn"), requirementsNote(3)}}));
        if (!cadsim)
            return;
        Timing usual, full;
        for (int i = 0; i < StartPairs; ++i) {
            ProcessRun one, other;
            // The default start runs first in each pair, and the second is skipped if it fails.
            // One failed start drops all the figures, which keeps the two lists equally long for
            // the paired ratio.
            if (!runToFirstFrame(defaults.filePath(QStringLiteral("zarn")), one)
                || !runToFirstFrame(largest.filePath(QStringLiteral("zarn")), other)) {
                printNote(section, QStringLiteral("zarn showed no frame; no figure"));
                return;
            }
            usual.runs << one.ms;
            full.runs << other.ms;
        }
        print(section, QStringLiteral("start with %1 phrases, to the first frame").arg(MaxCategories * MaxPhrases),
              full);
        print(section, QStringLiteral("  floor: start with the default library"), usual);
        printPairedRatio(section,
                         QStringLiteral("  %1 phrases / default (aim <= 1.15)").arg(MaxCategories * MaxPhrases), full,
                         usual);
    }
    // The oversized library goes into a file of its own, over.txt, and is read directly, without
    // starting zarn.
    refusedSection(section, largest.path());
}

}  // namespace Bench
