// The search of every phrase of the library: the index built from a library of
// MaxCategories categories of MaxPhrases phrases, the queries against it, and
// one keystroke in the search popup of the shown window.

#include "bench_support.h"
#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "store/phrase_library.h"
#include "text/phrase_matcher.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace Bench {

namespace {

// Requirements as designers write them, each slot filled from its own list,
// so that words recur across the library as they do in a real one.
const QStringList Templates = {
    QStringLiteral("Неуказанные предельные отклонения размеров: отверстий H%1, валов h%1, остальных ±IT%1/2."),
    QStringLiteral("Покрытие: %2. Толщина покрытия %3 мкм."),
    QStringLiteral("Сварные швы по ГОСТ %4, катет сварных швов %5 мм."),
    QStringLiteral("Острые кромки притупить R%6, фаски %5x45°."),
    QStringLiteral("Твердость %7 HRC, %8 по ГОСТ %4."),
    QStringLiteral("Допуск %9 поверхностей А и Б 0,0%5 мм."),
    QStringLiteral("Маркировать %10 шрифтом %5-Пр3 ГОСТ 2.304-81."),
    QStringLiteral("Испытать на герметичность давлением %11 МПа в течение %3 мин. Течь не допускается."),
    QStringLiteral("Материал-заменитель: %12 ГОСТ %4."),
    QStringLiteral("Детали перед сборкой %13 и обезжирить, отверстия ¤%5H7 развернуть совместно."),
    QStringLiteral("Размеры для справок, %8 после механической обработки."),
    QStringLiteral("Неуказанные литейные радиусы %6 мм, формовочные уклоны по ГОСТ %4."),
};
// The lists from here to Cleanings are in slot order: Qualities fills %1 and Cleanings fills %13,
// as `fills` in generatedLibrary() pairs them. A slot that stands more than once in a template
// gets the same text each time, so quality 12 gives H12, h12 and ±IT12/2 in one phrase.
const QStringList Qualities = {"12", "14", "11", "9", "7"};
const QStringList Coatings = {"Хим. Окс. прм",    "Ц9.хр",  "Н12.Х1",       "Ан. Окс. нхр", "эмаль ПФ-115 серая",
                              "грунтовка ГФ-021", "Кд6.хр", "Хим. Фос. прм"};
const QStringList Thicknesses = {"6", "9", "12", "15", "20", "24", "30"};
const QStringList Standards = {"30893.1-2002", "5264-80", "14771-76", "9.014-78",  "1050-2013",
                               "4543-2016",    "8732-78", "9467-75",  "2590-2006", "19281-2014"};
// These values also stand right after "0,0" in the tolerance template, where "8" reads 0,08 and
// "10" reads 0,010, so an entry has to be a plain whole number.
const QStringList Sizes = {"1", "2", "3", "4", "5", "6", "8", "10"};
const QStringList Radii = {"0,3...0,5", "0,5", "1", "2...3", "3...5"};
const QStringList Hardness = {"40...45", "28...32", "58...62", "45...50", "HB 180...220"};
const QStringList Treatments
    = {"закалка", "отпуск при 550±10 °С", "цементация", "нормализация", "азотирование", "старение"};
const QStringList Tolerances
    = {"параллельности", "перпендикулярности", "соосности", "плоскостности", "радиального биения", "цилиндричности"};
const QStringList Markings = {"обозначение детали", "номер плавки", "клеймо ОТК", "дату изготовления"};
const QStringList Pressures = {"0,6", "1,0", "1,6", "2,5", "6,3"};
const QStringList Materials = {"сталь 45", "сталь 40Х", "сталь 12Х18Н10Т", "Д16Т", "латунь ЛС59-1", "бронза БрАЖ9-4"};
const QStringList Cleanings = {"промыть", "продуть сжатым воздухом", "очистить от стружки", "зачистить от заусенцев"};
const QStringList Topics
    = {"Размеры и допуски", "Покрытия", "Сварка", "Термообработка", "Маркировка", "Испытания", "Материалы", "Сборка"};

// The seed is fixed, so each run of the benchmark searches the same phrases and its hit counts can
// be compared with those of an earlier run. A change to a template, to a list or to the order of
// the draws changes the library and with it the figures.
PhraseLibrary generatedLibrary()
{
    QRandomGenerator random(2014);
    // bounded() gives 0 to size - 1, so the index is in range as long as the list is not empty.
    const auto any = [&random](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    PhraseLibrary library;
    for (int c = 1; c <= MaxCategories; ++c) {
        // The topics repeat after eight categories; the number keeps the names apart. Category 9
        // takes index 8 % 8 = 0 and becomes "Размеры и допуски 9".
        library.categoryNames << QStringLiteral("%1 %2").arg(Topics.at((c - 1) % Topics.size())).arg(c);
        QStringList phrases;
        for (int k = 1; k <= MaxPhrases; ++k) {
            // All thirteen slots are drawn for each phrase, also those its template lacks, and a
            // braced list is evaluated from left to right. The sequence of draws therefore does
            // not depend on which template came up.
            QString phrase = any(Templates);
            // Filled slot by slot: a slot's text may itself hold a "%".
            const QStringList fills = {any(Qualities), any(Coatings),  any(Thicknesses), any(Standards),  any(Sizes),
                                       any(Radii),     any(Hardness),  any(Treatments),  any(Tolerances), any(Markings),
                                       any(Pressures), any(Materials), any(Cleanings)};
            // The highest slot goes first because "%1" is also the beginning of "%10" to "%13":
            // with quality 12 filled in first, "%13" would turn into "123" and the cleaning would
            // be lost.
            for (int slot = int(fills.size()); slot >= 1; --slot)
                phrase.replace(QStringLiteral("%%1").arg(slot), fills.at(slot - 1));
            // Equal phrases are kept. The template "Размеры для справок" has a single slot with
            // six possible texts, so it can give only six different phrases.
            phrases << phrase;
        }
        library.phrases << phrases;
    }
    return library;
}

// The queries are in lower case and many are cut short, as a person types them: "покрыт" for
// "Покрытие", "h12" for both H12 and h12.
const QStringList OneWord = {"покрыт", "h12", "герметичность", "гост", "сварных", "соосности", "40х"};
const QStringList TwoWords
    = {"сварн гост", "допуск парал", "h14 отв", "твердость hrc", "марк шрифт", "покрытие ц9", "сталь 45"};
// Some of these need particular fills to meet in one phrase: "материал сталь 2590" calls for the
// substitute material template with a steel and the standard 2590-2006.
const QStringList ThreeWords = {"неуказ откл h12", "испыт давл мпа",         "сварн швы катет",    "покрыт толщ мкм",
                                "допуск соосн мм", "детали сборкой промыть", "материал сталь 2590"};

// Adds one run for each query in each round, so seven queries give 7 * Repeats runs and the median
// is that of a typical query, not of the whole list. `hits` must point to an int; its old value is
// overwritten.
Timing queries(const PhraseMatcher &matcher, const QStringList &list, int *hits)
{
    Timing timing;
    *hits = 0;
    // Counted in a pass of its own, before the clock is used, so that adding up the results costs
    // the figures nothing. A phrase found by two queries counts twice.
    for (const QString &query : list)
        *hits += int(matcher.find(query).size());
    for (int i = 0; i < Repeats; ++i) {
        for (const QString &query : list)
            timing.runs << timed([&] { matcher.find(query); });
    }
    return timing;
}

}  // namespace

void findSection()
{
    const QString section = QStringLiteral("find");
    printHeader(section,
                QStringLiteral("search of the whole library, %1 categories of %2 generated phrases")
                    .arg(MaxCategories)
                    .arg(MaxPhrases));
    const PhraseLibrary library = generatedLibrary();

    Timing build;
    // The matcher is made and destroyed inside the lambda, so each run starts without an index,
    // and freeing it is part of the figure.
    for (int i = 0; i < Repeats; ++i)
        build.runs << timed([&] { PhraseMatcher built(library); });
    print(section, QStringLiteral("index built from the library"), build);

    const PhraseMatcher matcher(library);
    // The lists are held by reference, which is sound because they live at namespace scope for the
    // whole program.
    const struct
    {
        const char *what;
        const QStringList &list;
    } kinds[] = {{"one-word queries", OneWord}, {"two-word queries", TwoWords}, {"three-word queries", ThreeWords}};
    for (const auto &kind : kinds) {
        int hits = 0;
        const Timing timing = queries(matcher, kind.list, &hits);
        print(section,
              QStringLiteral("%1 (%2 queries, %3 shown in all)")
                  .arg(QLatin1String(kind.what))
                  .arg(kind.list.size())
                  .arg(hits),
              timing);
    }
    // Only there to receive the count that queries() has to write; this line of figures does not
    // show it.
    int hits = 0;
    print(section, QStringLiteral("one letter, \"п\" (the most phrases to rank)"),
          queries(matcher, {QStringLiteral("п")}, &hits));

    // The window: a keystroke in the query line, answered by the list of matches.
    QTemporaryDir dir;
    // The library in its file form: a line of "$$$" and the category's name, then its phrases one
    // to a line, up to the next "$$$".
    QStringList lines;
    for (int c = 0; c < library.categoryCount(); ++c) {
        lines << QStringLiteral("$$$") + library.categoryNames.at(c);
        lines << library.phrases.at(c);
    }
    // The figures above need no files, so a failed write costs only those of the window. All four
    // files have to be in place before Load().
    try {
        TextFile::writeLines1251(dir.filePath(QStringLiteral("Zarn.ini")), {"0", "0", "15", "6", "1", "0"});
        TextFile::writeLines1251(dir.filePath(QStringLiteral("Zarn_Prof.txt")), {});
        TextFile::writeLines1251(dir.filePath(QStringLiteral("Zarn.txt")), lines);
        TextFile::writeLines1251(dir.filePath(QStringLiteral("TX.txt")), lines);
    } catch (const ZarnError &error) {
        printNote(section, QStringLiteral("no window figures: %1").arg(error.message()));
        return;
    }
    const QByteArray drawing = drawingJson({});
    // The window is declared after `dir` and so is destroyed before it, while its directory still
    // exists.
    FrmMain window([drawing] { return InProcessHost::fromJson(drawing); }, dir.path(), QLocale::c());
    window.Load();
    window.activateWindow();
    // Activation and focus are settled through events; they are handled here and after setFocus(),
    // so that F3 is not charged for them.
    QCoreApplication::processEvents();
    auto *row = window.findChild<QComboBox *>(QStringLiteral("CboZarn(0)"));
    row->setFocus();
    QCoreApplication::processEvents();
    // A single run, since only the first search of a window includes building the index.
    const double first = timed([&] { QTest::keyClick(row->lineEdit(), Qt::Key_F3); });
    auto *query = window.findChild<QLineEdit *>(QStringLiteral("TxtFind"));
    auto *matches = window.findChild<QListWidget *>(QStringLiteral("LstFind"));
    // Looked up and checked after F3, because keystrokes sent to a popup that did not open would
    // give figures for no search at all.
    if (!query || !matches || !query->isVisible()) {
        printNote(section, QStringLiteral("no window figures: the search did not open"));
        return;
    }
    print(section, QStringLiteral("F3, the first search: index built, popup shown"), Timing {{first}});
    // The letter travels as the event's text with an unknown key code, since QTest::keyClick()
    // takes a plain char, which cannot hold a Cyrillic letter. Click sends both the press and the
    // release.
    const auto key = [&query](const QString &typed) {
        QTest::sendKeyEvent(QTest::Click, query, Qt::Key_unknown, typed, Qt::NoModifier);
    };
    Timing keystroke;
    for (int i = 0; i < Repeats; ++i) {
        // Each run has to start from an empty line, or the second would search for "пп". Emptying
        // it, and the events that follow, stay outside the clock.
        query->clear();
        QCoreApplication::processEvents();
        keystroke.runs << timed([&] { key(QStringLiteral("п")); });
    }
    // The count is read after the loop and belongs to the last run, whose query is again the
    // single letter.
    print(section, QStringLiteral("keystroke \"п\" in the search, %1 matches listed").arg(matches->count()), keystroke);
    Timing narrowing;
    for (int i = 0; i < Repeats; ++i) {
        // setText() leaves the cursor at the end, so the timed "т" completes "сварн гост". Without
        // setting the text anew the next run would type "сварн гостт".
        query->setText(QStringLiteral("сварн гос"));
        QCoreApplication::processEvents();
        narrowing.runs << timed([&] { key(QStringLiteral("т")); });
    }
    print(section, QStringLiteral("keystroke completing \"сварн гост\", %1 listed").arg(matches->count()), narrowing);
}

}  // namespace Bench
