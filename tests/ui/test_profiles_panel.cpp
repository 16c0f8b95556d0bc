/*
 * Drives the profile box of the main window with mouse, wheel and keyboard events and checks the
 * rows, the list entries and the saved file. Before each test the profile file is written afresh
 * and a window opens on a note of eight rows; afterwards the window is closed and no message may
 * be left unread. A choice from the open list starts TimerProf, whose timeout brings in the
 * profile's rows, so a test that needs the result waits for the rows or for the timer to stop. A
 * name typed into the line edit must not start that timer.
 */
#include "window_controls.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "store/text_codec.h"
#include "store/text_file.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Eight rows "a" to "h" in the note "Zarn".
const QByteArray Drawing = drawingJson({{"Zarn", "a\rb\rc\rd\re\rf\rg\rh"}});

// A "$$$" line opens a profile and the lines up to the next one are its rows. In the list "Нет"
// takes entry 0, so "Три" is entry 1 with three rows, the middle one empty, "Пустой" is entry 2
// with none, and "Два" is entry 3 with D and E.
const QStringList Profiles = {"$$$Три", "A", "", "C", "$$$Пустой", "$$$Два", "D", "E"};

}  // namespace

// The profile list: choosing fills the rows a moment later, numbered; storing
// and deleting change the list and the store, never the file.
class TestProfilesPanel : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    QComboBox *profileList() const { return find<QComboBox>("CboProfile"); }

    // "marker|text" per row and "*" after the split mark, as the rows show them.
    QString rows() const
    {
        QStringList described;
        for (int i = 0; i < rowCount(); ++i)
            described << marker(i)->currentText() + '|' + rowText(i) + (split(i)->isChecked() ? "*" : "");
        return described.join(" / ");
    }

    QStringList listEntries() const
    {
        QStringList entries;
        for (int i = 0; i < profileList()->count(); ++i)
            entries << profileList()->itemText(i);
        return entries;
    }

    // The rows the fixture's note fills the window with, as a profile of them shows.
    static QString eightRows()
    {
        // Gives "1. |a / 2. |b" and so on up to "8. |h*": the split mark is expected on the last
        // row alone.
        QStringList described;
        for (int i = 0; i < 8; ++i)
            described << QStringLiteral("%1. |%2").arg(i + 1).arg(QChar('a' + i));
        return described.join(" / ") + "*";
    }

    // A choice from the open list, as the keyboard makes it.
    void choose(int entry)
    {
        QComboBox *list = profileList();
        list->setFocus();
        list->showPopup();
        QAbstractItemView *view = list->view();
        // The key press below needs a list that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // Setting the view's index only moves the highlight; Return then makes it the box's
        // choice.
        view->setCurrentIndex(list->model()->index(entry, 0));
        QTest::keyClick(view, Qt::Key_Return);
        // Waits for the list to close, not for the rows: on return the timer may still be running,
        // and several tests rely on acting before it fires.
        QTRY_VERIFY(!view->isVisible());
    }

    void typeName(const QString &name)
    {
        QLineEdit *edit = profileList()->lineEdit();
        edit->setFocus();
        // With the old text selected, the first typed character replaces it. No Enter follows, so
        // the name stays mere text in the field.
        edit->selectAll();
        typeKeys(edit, name);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
        writeFile("Zarn.ini", {"0", "0", "15", "6", "1", "0"});
        // Two categories, so that choosing() can move the category away from the first and see it
        // come back.
        writeFile("Zarn.txt", {"$$$Первая", "Фраза", "$$$Вторая", "Другая"});
    }

    void init()
    {
        // Rewritten for each test, since some tests leave other profiles in the file.
        writeFile("Zarn_Prof.txt", Profiles);
        startWindow(Drawing);
        QCOMPARE(rowCount(), 8);
    }

    void cleanup()
    {
        window_.reset();
        // A message the test did not take itself fails it here, so a test that expects one must
        // call takeRecorded() before it ends. The window goes first, which lets messages from its
        // closing count too.
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
    }

    void theListMirrorsTheFileAndAppliesNothingAtStart()
    {
        QCOMPARE(listEntries(), (QStringList {"Нет", "Три", "Пустой", "Два"}));
        QCOMPARE(profileList()->currentIndex(), 0);
        QVERIFY(!find<QTimer>("TimerProf")->isActive());
    }

    void choosing_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("rows");
        // The empty line inside "Три" stays a numbered row of its own. A profile without rows,
        // like "Нет", leaves one empty row without a number.
        QTest::newRow("three rows over eight") << 1 << "1. |A / 2. | / 3. |C*";
        QTest::newRow("a profile without rows") << 2 << "|*";
        QTest::newRow("Нет") << 0 << "|*";
    }

    void choosing()
    {
        QFETCH(int, entry);
        QFETCH(QString, rows);
        auto *category = find<QComboBox>("CboZarnType");
        // Moved off the first category, so that the check for 0 at the end proves a reset.
        category->setCurrentIndex(1);
        if (entry == 0)
            choose(3);  // away from "Нет" first, so that choosing it is a change
        choose(entry);
        // Nothing happens at once; the timer applies the choice.
        QVERIFY(find<QTimer>("TimerProf")->isActive());
        // Still the note's eight rows: the choice has been made but not yet applied.
        QCOMPARE(rowCount(), 8);
        // The fetched column hides the method of the same name, hence "this".
        QTRY_COMPARE(this->rows(), rows);
        QVERIFY(!find<QTimer>("TimerProf")->isActive());
        QVERIFY(find<QCheckBox>("ChkAutoN")->isChecked());
        QCOMPARE(category->currentIndex(), 0);
    }

    void twoQuickChoicesApplyTheLast()
    {
        // No wait between the two: the second choice arrives while the first may still be pending,
        // and the rows must settle on entry 3.
        choose(1);
        choose(3);
        QTRY_COMPARE(rows(), QStringLiteral("1. |D / 2. |E*"));
    }

    void storingANewNameAddsItLast()
    {
        typeName("Новый");
        QTest::mouseClick(find("CmdAddProfile"), Qt::LeftButton);
        // "Нет", the three profiles of the file and the new one.
        QCOMPARE(profileList()->count(), 5);
        QCOMPARE(profileList()->itemText(4), QStringLiteral("Новый"));
        QCOMPARE(profileList()->currentText(), QStringLiteral("Новый"));
        QCOMPARE(rowCount(), 8);
        QVERIFY(!find<QTimer>("TimerProf")->isActive());
        // The file still has its three headers, because the new profile is so far kept in memory.
        QCOMPARE(TextFile::readAll(dir_.filePath("Zarn_Prof.txt")).count("$$$"), 3);
        // The new profile holds the rows: choosing another and then it brings them back.
        choose(1);
        // The rows must have changed to "Три" first; otherwise the eight rows checked next could
        // be those left from the start.
        QTRY_COMPARE(rows(), QStringLiteral("1. |A / 2. | / 3. |C*"));
        choose(4);
        QTRY_COMPARE(rows(), eightRows());
    }

    void storingAnExistingNameReplacesItsRows()
    {
        typeName("Два");
        QTest::mouseClick(find("CmdAddProfile"), Qt::LeftButton);
        // The count is unchanged, so the name was not added a second time; entry 3, which held D
        // and E, now holds the eight rows.
        QCOMPARE(profileList()->count(), 4);
        choose(3);
        QTRY_COMPARE(rows(), eightRows());
    }

    void storingUnderTheNoneEntryDoesNothing()
    {
        typeName("Нет");
        QTest::mouseClick(find("CmdAddProfile"), Qt::LeftButton);
        QCOMPARE(profileList()->count(), 4);
        choose(1);
        // Lets the first choice be applied, so that the empty row seen afterwards comes from
        // choosing "Нет".
        QTRY_VERIFY(!find<QTimer>("TimerProf")->isActive());
        choose(0);
        QTRY_COMPARE(rows(), QStringLiteral("|*"));
    }

    void aRefusedStoreSaysWhyAndKeepsTheStore()
    {
        // Row text beginning with "$$$" would read as a profile header in the file, so storing it
        // is refused. The control's index counts from 0 and the message from 1: "CboZarn(2)" is
        // reported as row 3.
        auto *text = find<QComboBox>("CboZarn(2)");
        QTest::mouseClick(text->lineEdit(), Qt::LeftButton);
        text->lineEdit()->selectAll();
        typeKeys(text->lineEdit(), QStringLiteral("$$$x"));
        typeName("Плохой");
        QTest::mouseClick(find("CmdAddProfile"), Qt::LeftButton);
        const QStringList said = MessageBox::takeRecorded();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.at(0).contains("3"), qPrintable(said.at(0)));
        QCOMPARE(listEntries(), (QStringList {"Нет", "Три", "Пустой", "Два"}));
    }

    // Typing a name, even one the list holds, chooses nothing: the rows and
    // the store stay as they are, whatever ends the typing.
    void typingIsNoChoice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");
        // Profiles expected afterwards, without the "Нет" entry. "Тр" is stored as a new name,
        // giving 4, and must not be completed to "Три".
        QTest::addColumn<int>("profiles");
        QTest::newRow("an existing name, Tab") << "Три"
                                               << "tab" << 3;
        QTest::newRow("an existing name, Enter") << "Три"
                                                 << "enter" << 3;
        QTest::newRow("an existing name, Удалить") << "Два"
                                                   << "CmdDelProfile" << 3;
        QTest::newRow("an existing name, Добавить") << "Два"
                                                    << "CmdAddProfile" << 3;
        QTest::newRow("the start of a name, Добавить") << "Тр"
                                                       << "CmdAddProfile" << 4;
    }

    void typingIsNoChoice()
    {
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QFETCH(int, profiles);
        const QString before = rows();
        // Watches from before the typing, so that the count at the end also covers an apply that
        // came and went between the checks.
        QSignalSpy applied(find<QTimer>("TimerProf"), &QTimer::timeout);
        typeName(typed);
        QCOMPARE(profileList()->currentText(), typed);
        if (ending == "tab")
            QTest::keyClick(profileList()->lineEdit(), Qt::Key_Tab);
        else if (ending == "enter")
            QTest::keyClick(profileList()->lineEdit(), Qt::Key_Return);
        else
            QTest::mouseClick(find(ending), Qt::LeftButton);
        // Lets events posted by the typing or its ending run, since one of them could start the
        // timer late.
        QVERIFY(eventLoopTurned());
        QVERIFY(!find<QTimer>("TimerProf")->isActive());
        QCOMPARE(rows(), before);
        QCOMPARE(profileList()->count(), profiles + 1);
        if (profiles == 4)
            QCOMPARE(profileList()->itemText(4), typed);
        choose(1);
        QTRY_COMPARE(rows(), QStringLiteral("1. |A / 2. | / 3. |C*"));
        // The choice's apply alone: the typed name applied nothing meanwhile.
        QCOMPARE(applied.count(), 1);
    }

    void aProfileAppliedUnderTheCaretLeavesNoButtonForAVanishedRow()
    {
        choose(1);
        auto *text = find<QComboBox>("CboZarn(7)");
        // The caret enters the last of the eight rows while the choice is still pending. The
        // profile then leaves three rows, so the row the buttons acted on no longer exists.
        QTest::mouseClick(text->lineEdit(), Qt::LeftButton);
        QVERIFY(find("CmdUp")->isEnabled());
        QTRY_COMPARE(rowCount(), 3);
        for (const char *name : {"CmdUp", "CmdDown", "CmdAdd", "CmdDel", "CmdDiam", "CmdDeg", "CmdPM"})
            QVERIFY2(!find(name)->isEnabled(), name);
    }

    // Only a pick from the open list is a choice: nothing on the closed box
    // replaces the rows.
    void theClosedBoxTakesNoWheelNorArrow_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("wheel down") << "wheel-down";
        QTest::newRow("wheel up after a choice") << "wheel-up";
        QTest::newRow("Down") << "down";
        QTest::newRow("Up after a choice") << "up";
        QTest::newRow("Page Down") << "pagedown";
    }

    void theClosedBoxTakesNoWheelNorArrow()
    {
        QFETCH(QString, gesture);
        QComboBox *list = profileList();
        // An upward gesture needs an entry above the current one, so "wheel-up" and "up" start
        // from entry 2. The downward ones, "pagedown" included, start from "Нет" with entries
        // below it.
        if (gesture.endsWith(QLatin1String("up"))) {
            choose(2);
            QTRY_COMPARE(rows(), QStringLiteral("|*"));
        }
        const QString before = rows();
        const int chosen = list->currentIndex();
        // Created after the preparing choice has been applied, so that its timeout is not counted.
        QSignalSpy applied(find<QTimer>("TimerProf"), &QTimer::timeout);
        list->setFocus();
        if (gesture.startsWith(QLatin1String("wheel"))) {
            QWidget *under = list;
            const QPoint at = under->rect().center();
            // Qt measures wheel turns in eighths of a degree: 120 is one usual notch, positive for
            // up.
            const int delta = gesture.endsWith(QLatin1String("up")) ? 120 : -120;
            QWheelEvent wheel(at, under->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(under, &wheel);
        } else {
            const Qt::Key key = gesture == QLatin1String("down") ? Qt::Key_Down
                : gesture == QLatin1String("up")                 ? Qt::Key_Up
                                                                 : Qt::Key_PageDown;
            QTest::keyClick(list, key);
        }
        QCOMPARE(list->currentIndex(), chosen);
        QVERIFY(!find<QTimer>("TimerProf")->isActive());
        // Nothing the gesture posted starts the apply later either.
        QVERIFY(eventLoopTurned());
        QVERIFY(!find<QTimer>("TimerProf")->isActive());
        QCOMPARE(applied.count(), 0);
        QCOMPARE(rows(), before);
    }

    void deletingAProfileNamedNoneDoesNothing()
    {
        // A stored profile may bear the name of the fixed first entry. The window opened by init()
        // has already read the other file, so a new one is started.
        writeFile("Zarn_Prof.txt", {"$$$Три", "A", "$$$Нет", "B", "C"});
        startWindow(Drawing);
        choose(2);
        QTRY_COMPARE(rows(), QStringLiteral("1. |B / 2. |C*"));
        QTest::mouseClick(find("CmdDelProfile"), Qt::LeftButton);
        // Both "Нет" entries remain, although the chosen one was a real profile with rows B and C.
        QCOMPARE(listEntries(), (QStringList {"Нет", "Три", "Нет"}));
        QCOMPARE(rows(), QStringLiteral("1. |B / 2. |C*"));
    }

    void deletingResetsTheRows()
    {
        choose(1);
        // The profile is applied before it is deleted, so the single empty row checked below is
        // the result of the deletion.
        QTRY_COMPARE(rowCount(), 3);
        QTest::mouseClick(find("CmdDelProfile"), Qt::LeftButton);
        QCOMPARE(listEntries(), (QStringList {"Нет", "Пустой", "Два"}));
        QCOMPARE(profileList()->currentIndex(), 0);
        QTRY_COMPARE(rows(), QStringLiteral("|*"));
        // The later profiles moved up with their rows.
        choose(2);
        // "Два" was entry 3 and is now entry 2. Getting D and E shows that names and rows are
        // still paired after the removal.
        QTRY_COMPARE(rows(), QStringLiteral("1. |D / 2. |E*"));
    }

    void deletingATypedNameOrTheNoneEntryDoesNothing()
    {
        choose(3);
        // With the timer stopped, no pending choice can interfere with the typing that follows.
        QTRY_VERIFY(!find<QTimer>("TimerProf")->isActive());
        typeName("Другое");  // typed over the chosen entry: no entry is chosen now
        QTest::mouseClick(find("CmdDelProfile"), Qt::LeftButton);
        QCOMPARE(profileList()->count(), 4);

        choose(0);
        QTRY_VERIFY(!find<QTimer>("TimerProf")->isActive());
        QTest::mouseClick(find("CmdDelProfile"), Qt::LeftButton);
        QCOMPARE(listEntries(), (QStringList {"Нет", "Три", "Пустой", "Два"}));
    }

    void theApplyWritesTheStore()
    {
        typeName("Новый");
        QTest::mouseClick(find("CmdAddProfile"), Qt::LeftButton);
        QTest::mouseClick(find("CmdOk"), Qt::LeftButton);
        QVERIFY(!window_->isVisible());
        // The file is in Windows-1251, so it is decoded before the Cyrillic names are compared.
        const QString saved = TextCodec::decode1251(TextFile::readAll(dir_.filePath("Zarn_Prof.txt")));
        // The old profiles come first and unchanged, the empty row of "Три" kept as an empty line;
        // the new one follows with its eight rows. Lines end in CR LF, the last one too.
        QCOMPARE(saved, Profiles.join("\r\n") + "\r\n$$$Новый\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n");
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestProfilesPanel)
#include "test_profiles_panel.moc"
