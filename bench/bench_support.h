#pragma once

// What every section of the benchmark program shares: the timing, the printed
// lines, the program's files and the notes that the sections read and write.

#include "note/row_table.h"

#include <QList>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class CadsimProcess;
class QByteArray;

namespace Bench {

constexpr int Repeats = 21;

// Milliseconds of each run of one step, summed up as median and maximum.
struct Timing
{
    QList<double> runs;

    double median() const;
    double max() const;
};

// One run of a step, with the events it left behind handled, in milliseconds.
double timed(const std::function<void()> &step);

void print(const QString &section, const QString &what, const Timing &timing);
// The line that opens a section: what its figures measure.
void printHeader(const QString &section, const QString &what);
// A line that is no figure: a count, or why a figure is missing.
void printNote(const QString &section, const QString &what);
// A figure over its floor, both measured in the same run.
void printRatio(const QString &section, const QString &what, double value, double floor);

// Megabytes, as median and maximum over the runs.
void printMemory(const QString &section, const QString &what, const Timing &memory);

// The drawing written to `path` and cadsim started on it; none, with the
// reason printed, where either cannot be done.
std::unique_ptr<CadsimProcess> cadsimOn(const QString &section, const QString &path, const QByteArray &drawing);

// The median and the spread (lowest, highest) of value/floor taken run by run
// over runs made in pairs, so that a machine busy for a moment weighs on both.
void printPairedRatio(const QString &section, const QString &what, const Timing &value, const Timing &floor);

// A copy of the built zarn in `dir`, with the default files beside it as a
// user has them (zarn reads its files beside itself).
bool copyZarnWithDefaultFiles(const QString &dir);

// The files beside the program: the settings (paragraph 15 mm, indent 6 mm,
// a period after each number), no profiles, and for both modes a library of
// `categories` categories of MaxPhrases phrases each.
bool writeProgramFiles(const QString &dir, int categories);

// The text of an automatically numbered requirements note of `rows` rows below
// its heading line, as the apply command writes it under the settings of
// writeProgramFiles: runs of numbered rows with continuation rows between them,
// symbol codes in some rows. With splitRow > 0 the list is split after that row
// (1-based) and `second` receives the text of the second note.
QString requirementsNote(int rows, int splitRow = 0, QString *second = nullptr);
// The row texts of that note, as a reading shows them.
QStringList requirementsRowTexts(int rows);
// Its rows, as a reading gives them.
QVector<Row> requirementsRows(int rows, int splitRow = 0);

// The sections, one function each.
void windowSection();
void readSection();
void applySection();
void startSection();
void legacySection();
void librarySection();
void findSection();
void spellSection();
void checkSection();
void underlineSection();

}  // namespace Bench
