// Spell checking of the rows: the words of a whole note's rows judged after a
// reading, and one keystroke in a row of the shown window with its underline
// drawn, against the same keystroke without spell checking.

#include "bench_support.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "text/spell_checker.h"
#include "ui/mark_underline.h"
#include "window_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <malloc.h>
#include <memory>

namespace Bench {

namespace {

constexpr int NoteRows = 100;
constexpr int ColdRepeats = 5;  // each needs the dictionary read anew

// A word no row holds and the dictionary does not know, one for each number.
QString strayWord(int i)
{
    return QStringLiteral("тверд") + QChar(0x0430 + i / 32 % 32) + QChar(0x0430 + i % 32);
}

const QByteArray EmptyDrawing = R"({"documentKind": 3, "currentSheet": "Лист1",
    "sheets": [ { "name": "Лист1", "width": 0.42, "height": 0.297, "notes": [], "objects": [] } ],
    "selection": [] })";

// The dictionary put aside leaves a million small blocks freed; the next
// larger allocation has the C library gather them, tens of milliseconds that
// belong to the bench's reloading and never come in a run of Zarn, which reads
// its dictionary once.
void settleHeap()
{
    malloc_trim(0);
}

void typeInto(QLineEdit *edit, QChar ch)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &release);
}

// Keystrokes at the end of row 0 of a shown window, a letter and then a blank
// by turns, so that every other one finishes a word; with spelling, once the
// dictionary is there.
Timing keystrokes(const QString &dir, bool spelling, bool *ready)
{
    if (!spelling)
        qputenv("ZARN_SPELL_DICTIONARY", QFile::encodeName(dir + QStringLiteral("/none/ru_RU")));
    FrmMain window([] { return InProcessHost::fromJson(EmptyDrawing); }, dir, QLocale::c());
    window.Load();
    qunsetenv("ZARN_SPELL_DICTIONARY");
    window.activateWindow();
    QCoreApplication::processEvents();
    auto *field = window.findChild<QComboBox *>(QStringLiteral("CboZarn(0)"));
    QLineEdit *edit = field->lineEdit();
    edit->setFocus();
    for (QChar ch : QStringLiteral("Неуказанные предельные отклонения размеров тверость "))
        typeInto(edit, ch);
    *ready = true;
    if (spelling) {
        const QDeadlineTimer deadline(10000);
        while (edit->findChild<MarkUnderline *>()->spans().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        *ready = !edit->findChild<MarkUnderline *>()->spans().isEmpty();
    }
    Timing timing;
    const QString letters = QStringLiteral("абвгдежзиклмнопрстуфхцчшщэюя");
    for (int run = 0; run < Repeats * 2; ++run) {
        const QChar ch = run % 2 == 0 ? letters.at(run / 2 % letters.size()) : QChar(u' ');
        timing.runs << timed([&] { typeInto(edit, ch); });
    }
    return timing;
}

}  // namespace

void spellSection()
{
    const QString section = QStringLiteral("spell");
    printHeader(section,
                QStringLiteral("row spelling: the words of 100 rows after a reading; one keystroke in the "
                               "shown window, underline drawn, against the same without spell checking"));
    const std::optional<DictionaryFiles> files = HunspellDictionary::locate();
    if (!files) {
        printNote(section, QStringLiteral("no ru_RU dictionary (hunspell-ru); no figure"));
        return;
    }
    QElapsedTimer loadTimer;
    loadTimer.start();
    std::unique_ptr<HunspellDictionary> first = HunspellDictionary::load(*files);
    const double loadMs = double(loadTimer.nsecsElapsed()) / 1e6;
    if (!first) {
        printNote(section, QStringLiteral("the dictionary %1 does not load; no figure").arg(files->dic));
        return;
    }
    printNote(section,
              QStringLiteral("reading the dictionary (off the window's thread): %1 ms").arg(loadMs, 0, 'f', 1));

    const QStringList rows = requirementsRowTexts(NoteRows);
    QStringList strayRows;
    for (int i = 0; i < rows.size(); ++i)
        strayRows << rows.at(i) + QLatin1Char(' ') + strayWord(i);

    Timing cold, coldStray, warm;
    SpellChecker checker;
    int flagged = 0;
    for (int run = 0; run < ColdRepeats; ++run) {
        checker.setDictionary(run == 0 ? std::move(first) : HunspellDictionary::load(*files));
        settleHeap();
        cold.runs << timed([&] {
            for (const QString &row : rows)
                checker.misspelt(row);
        });
        checker.setDictionary(HunspellDictionary::load(*files));
        settleHeap();
        coldStray.runs << timed([&] {
            flagged = 0;
            for (const QString &row : strayRows)
                flagged += int(checker.misspelt(row).size());
        });
    }
    for (int run = 0; run < Repeats; ++run) {
        warm.runs << timed([&] {
            for (const QString &row : strayRows)
                checker.misspelt(row);
        });
    }
    print(section, QStringLiteral("100 rows after a reading, first look"), cold);
    print(section, QStringLiteral("100 rows, each with an unknown word, first look"), coldStray);
    print(section, QStringLiteral("100 rows, each with an unknown word, looked at again"), warm);
    printNote(section,
              QStringLiteral("unknown words in those 100 rows: %1 (each row's added word and the library's "
                             "abbreviations, which a window knows from its library); the aim is under 20 ms")
                  .arg(flagged));

    QTemporaryDir dir;
    if (!writeProgramFiles(dir.path(), 3))
        return;
    bool ready = false;
    const Timing plain = keystrokes(dir.path(), false, &ready);
    const Timing spelt = keystrokes(dir.path(), true, &ready);
    if (!ready) {
        printNote(section, QStringLiteral("the window's dictionary did not come in 10 s; no keystroke figure"));
        return;
    }
    print(section, QStringLiteral("one keystroke in a row, without spell checking"), plain);
    print(section, QStringLiteral("one keystroke in a row, with spell checking"), spelt);
    printNote(section,
              QStringLiteral("spell checking adds %1 ms a keystroke (median); the aim is under 1 ms")
                  .arg(spelt.median() - plain.median(), 0, 'f', 3));
    printRatio(section, QStringLiteral("keystroke with spell checking / without"), spelt.median(), plain.median());
}

}  // namespace Bench
