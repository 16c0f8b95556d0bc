/*
 * Backs the benchmark sections with timing figures, uniform printed lines and test data. Run times
 * or megabytes collect in a Timing, whose median and maximum feed the printing functions; the
 * paired ratio builds a further Timing out of quotients. The test data rests on one set of
 * constants: requirementsRows makes the rows, requirementsRowTexts and requirementsNote both
 * derive from it, and the note is composed under the same ProgramSettings that writeProgramFiles
 * puts on disk. A change to those constants therefore moves the files, the rows and the notes
 * together.
 */
#include "bench_support.h"

#include "note/marker_list.h"
#include "note/note_mode.h"
#include "note/note_writer.h"
#include "store/phrase_library.h"
#include "note/row_table.h"
#include "store/settings_file.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"

#include "cadsim_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace Bench {

// Sorts a copy, so that runs keeps the order in which printPairedRatio matches them. With 21 runs
// it takes index 10, the middle one; with an even count it takes the upper of the two middle
// values, and with no runs it gives 0.
double Timing::median() const
{
    QList<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    return sorted.isEmpty() ? 0 : sorted.at(sorted.size() / 2);
}

double Timing::max() const
{
    return runs.isEmpty() ? 0 : *std::max_element(runs.begin(), runs.end());
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    // Handled before the clock is read, so that work the step only queued, such as repaints,
    // counts as part of it.
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

void print(const QString &section, const QString &what, const Timing &timing)
{
    std::printf("%-8s %-52s median %7.3f ms   max %7.3f ms\n", qPrintable(section), qPrintable(what), timing.median(),
                timing.max());
}

void printHeader(const QString &section, const QString &what)
{
    std::printf("%-8s == %s\n", qPrintable(section), qPrintable(what));
}

void printNote(const QString &section, const QString &what)
{
    std::printf("%-8s %s\n", qPrintable(section), qPrintable(what));
}

void printMemory(const QString &section, const QString &what, const Timing &memory)
{
    // The label is padded on the right to 52 columns to line up with the printf lines. It is
    // filled in first, so it must hold no place marker such as %2: the later arg calls would
    // replace that too.
    printNote(section,
              QStringLiteral("%1 median %2 MB   max %3 MB")
                  .arg(what, -52)
                  .arg(memory.median(), 7, 'f', 1)
                  .arg(memory.max(), 0, 'f', 1));
}

std::unique_ptr<CadsimProcess> cadsimOn(const QString &section, const QString &path, const QByteArray &drawing)
{
    QFile file(path);
    // Opening for writing empties the file, so a drawing left at this path by an earlier call is
    // replaced.
    if (!file.open(QIODevice::WriteOnly) || file.write(drawing) < 0) {
        printNote(section, QStringLiteral("cannot write %1").arg(path));
        return nullptr;
    }
    // Closed before the process starts, so that buffered bytes are on disk when cadsim is given
    // the path.
    file.close();
    auto cadsim = std::make_unique<CadsimProcess>(path);
    if (!cadsim->ready()) {
        printNote(section, QStringLiteral("no cadsim: %1").arg(cadsim->failure()));
        return nullptr;
    }
    return cadsim;
}

void printRatio(const QString &section, const QString &what, double value, double floor)
{
    // A floor of zero or less has no meaningful quotient and prints as 0.00.
    std::printf("%-8s %-52s ratio  %6.2f\n", qPrintable(section), qPrintable(what), floor > 0 ? value / floor : 0.0);
}

// Divides run i by run i and takes the median of the quotients, not the quotient of the medians.
// Values 10, 30, 12 over floors 10, 20, 12 give 1, 1.5 and 1, so the ratio is 1.00 and the spread
// 1.00-1.50. Runs without a partner and pairs whose floor is not above zero are left out.
void printPairedRatio(const QString &section, const QString &what, const Timing &value, const Timing &floor)
{
    Timing ratios;
    for (qsizetype i = 0; i < std::min(value.runs.size(), floor.runs.size()); ++i)
        if (floor.runs.at(i) > 0)
            ratios.runs << value.runs.at(i) / floor.runs.at(i);
    const double lowest = ratios.runs.isEmpty() ? 0 : *std::min_element(ratios.runs.begin(), ratios.runs.end());
    std::printf("%-8s %-52s ratio  %6.2f   spread %.2f-%.2f\n", qPrintable(section), qPrintable(what), ratios.median(),
                lowest, ratios.max());
}

namespace {

// The positions matter: requirementsNote reads the paragraph indent from index 2, the text indent
// from 3 and the number point from 4.
const QStringList ProgramSettings = {"0", "0", "15", "6", "1", "0"};

// Requirements as engineers write them, with the three symbols of the row editor.
const QStringList NumberedTexts = {
    QStringLiteral("Размеры для справок."),
    QStringLiteral("Неуказанные предельные отклонения размеров: отверстий H14, валов h14, остальных ±IT14/2."),
    QStringLiteral("Острые кромки притупить, фаски 0,5 x 45°."),
    QStringLiteral("Отверстия ¤%1H7 развернуть совместно с деталью поз. %2."),
    QStringLiteral("Температура отпуска 550±10 °C, твердость 28...32 HRC."),
    QStringLiteral("Покрытие: Хим. Окс. прм. Маркировать номер детали шрифтом 5 по ГОСТ 2.304."),
};
const QString ContinuationText
    = QStringLiteral("в местах, указанных на чертеже знаком ¤, допуск соосности ±0,05 мм (строка %1).");

}  // namespace

// QFile::copy does not overwrite, so the directory must not hold these files yet. After the first
// failure the remaining copies are skipped, and what was already copied stays.
bool copyZarnWithDefaultFiles(const QString &dir)
{
    bool copied = QFile::copy(QStringLiteral(ZARN_PATH), dir + QStringLiteral("/zarn"));
    for (const char *name : {"Zarn.ini", "Zarn.txt", "TX.txt", "Zarn_Prof.txt"})
        copied = copied
            && QFile::copy(QStringLiteral(ZARN_SOURCE_DATA "/") + QLatin1String(name),
                           dir + QLatin1Char('/') + QLatin1String(name));
    return copied;
}

// Each category is a "$$$" title line followed by MaxPhrases phrase lines, and both library files
// get the same lines. A ZarnError ends the writing and gives false; files written before it
// remain.
bool writeProgramFiles(const QString &dir, int categories)
{
    QStringList library;
    for (int c = 1; c <= categories; ++c) {
        library << QStringLiteral("$$$Категория %1").arg(c);
        for (int k = 1; k <= MaxPhrases; ++k)
            library << QStringLiteral("Требование %1 категории %2: размеры для справок, ±0,1 мм").arg(k).arg(c);
    }
    try {
        TextFile::writeLines1251(dir + QStringLiteral("/Zarn.ini"), ProgramSettings);
        TextFile::writeLines1251(dir + QStringLiteral("/Zarn_Prof.txt"), {});
        TextFile::writeLines1251(dir + QStringLiteral("/Zarn.txt"), library);
        TextFile::writeLines1251(dir + QStringLiteral("/TX.txt"), library);
    } catch (const ZarnError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return false;
    }
    return true;
}

// The rows that the window would hold after reading the note: every fifth
// row goes on with the requirement above it.
QVector<Row> requirementsRows(int rows, int splitRow)
{
    QVector<Row> table;
    int number = 0;
    for (int i = 0; i < rows; ++i) {
        Row row;
        // Indexes 4, 9, 14 and so on are continuations. They take no number, so index 3 is
        // requirement 4 and index 5 is requirement 5.
        row.numbered = i % 5 != 4;
        row.marker = row.numbered ? MarkerList::positionOfNumber(++number) : MarkerList::Continuation;
        row.text = row.numbered ? NumberedTexts.at(i % NumberedTexts.size()) : ContinuationText.arg(i + 1);
        // Only the template with a hole and an item number still has markers here, as the
        // continuation text is already filled. At index 3 the values are 7 and 4, giving "¤7H7"
        // and "поз. 4".
        if (row.text.contains(QLatin1String("%1")))
            row.text = row.text.arg(4 + i % 12).arg(1 + i % 9);
        // Without a split the mark falls on the last row. A splitRow beyond the row count marks no
        // row.
        row.splitMark = i + 1 == (splitRow > 0 ? splitRow : rows);
        table << row;
    }
    return table;
}

QStringList requirementsRowTexts(int rows)
{
    QStringList texts;
    // The split only moves a mark and leaves the texts alone, so 0 serves for split notes as well.
    for (const Row &row : requirementsRows(rows, 0))
        texts << row.text;
    return texts;
}

QString requirementsNote(int rows, int splitRow, QString *second)
{
    const QVector<Row> table = requirementsRows(rows, splitRow);
    Settings settings;
    settings.paragraphIndent = ProgramSettings.at(2).toFloat();
    settings.textIndent = ProgramSettings.at(3).toFloat();
    settings.numberPoint = ProgramSettings.at(4).toFloat();
    // Made after the settings are filled, because it takes the period from them, and kept in a
    // local because the input holds only a pointer to it.
    const MarkerList markers(settings.periodAfterNumber());
    const ComposeInput input {table, true, true, NoteMode::requirements(), settings, &markers, QLocale::c()};
    const ComposedNotes notes = composeNotes(input);
    if (second)
        *second = notes.second;
    return notes.first;
}

}  // namespace Bench
