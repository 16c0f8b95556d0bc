#include "phrase_pick.h"
#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/row_hints.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "window_controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

// The row rule: which of the seven buttons a row's text field enables.
QStringList ruleFor(int row, int count)
{
    QStringList enabled = RowButtonNames;
    if (row == 0)
        enabled.removeOne("CmdUp");
    if (row == count - 1)
        enabled.removeOne("CmdDown");
    if (count == 1)
        enabled.removeOne("CmdDel");
    if (count == 100)
        enabled.removeOne("CmdAdd");
    return enabled;
}

// "ctrl+insert", "alt+down", "ctrl+shift+z", "escape" as a key and its modifiers.
QPair<Qt::Key, Qt::KeyboardModifiers> parseKey(const QString &chord)
{
    Qt::KeyboardModifiers modifiers;
    const QStringList parts = chord.split(QLatin1Char('+'));
    for (const QString &part : parts.mid(0, parts.size() - 1)) {
        if (part == QLatin1String("ctrl"))
            modifiers |= Qt::ControlModifier;
        else if (part == QLatin1String("alt"))
            modifiers |= Qt::AltModifier;
        else if (part == QLatin1String("shift"))
            modifiers |= Qt::ShiftModifier;
    }
    const QMap<QString, Qt::Key> keys = {{"insert", Qt::Key_Insert}, {"delete", Qt::Key_Delete}, {"up", Qt::Key_Up},
                                         {"down", Qt::Key_Down},     {"z", Qt::Key_Z},           {"y", Qt::Key_Y},
                                         {"escape", Qt::Key_Escape}, {"return", Qt::Key_Return}, {"tab", Qt::Key_Tab}};
    return {keys.value(parts.last(), Qt::Key_unknown), modifiers};
}

QString lines(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("строка %1").arg(i);
    return texts.join(QLatin1Char('\r'));
}

const QString LongPhrase = QStringLiteral("Неуказанные предельные отклонения размеров отверстий по H14, валов по "
                                          "h14, остальных по ±IT14/2, кроме особо оговорённых");
// Wider than any screen the tests run on.
const QString HugePhrase = QStringList(4, LongPhrase).join(QStringLiteral("; "));

}  // namespace

// Undo and redo of the rows in the window, the keyboard commands of the row
// buttons, and the grid's comforts, as a person meets them.
class TestRowSteps : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    QScrollBar *scrollBar() const { return find<QScrollBar>("VScroll1"); }

    void key(const QString &chord)
    {
        const auto [k, modifiers] = parseKey(chord);
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.get();
        QTest::keyClick(target, k, modifiers);
    }

    // Everything a step puts back, one line a row, "text|marker|check|split",
    // then the automatic numbering and the heading.
    QStringList shownState() const
    {
        const int first = scrollBar()->value();
        QStringList out;
        for (int i = 0; i < rowCount(); ++i)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(rowText(i))
                       .arg(marker(i)->currentIndex())
                       .arg(check(i)->isChecked() ? "v" : "-", split(i)->isChecked() ? "*" : "");
        out << QStringLiteral("auto %1 head %2")
                   .arg(find<QCheckBox>("ChkAutoN")->isChecked())
                   .arg(find<QCheckBox>("ChkHead")->isChecked());
        scrollBar()->setValue(first);
        return out;
    }

    // One command as a person gives it; see the table of undoRetracesEveryCommand.
    void perform(const QString &command)
    {
        const QStringList w = command.split(QLatin1Char(' '));
        const QString &verb = w.at(0);
        const int row = w.value(1).toInt();
        if (verb == QLatin1String("type")) {
            typeAtEnd(row, w.value(2));
        } else if (verb == QLatin1String("click")) {
            clickText(row);
            click(w.value(2));
        } else if (verb == QLatin1String("key")) {
            clickText(row);
            key(w.value(2));
        } else if (verb == QLatin1String("marker")) {
            chooseFromList(marker(row), w.value(2).toInt());
        } else if (verb == QLatin1String("pick")) {
            clickText(row);
            chooseFromList(text(row), w.value(2).toInt());
        } else if (verb == QLatin1String("check")) {
            QTest::mouseClick(check(row), Qt::LeftButton);
        } else if (verb == QLatin1String("split")) {
            QTest::mouseClick(split(row), Qt::LeftButton);
        } else if (verb == QLatin1String("auto")) {
            click("ChkAutoN");
        } else if (verb == QLatin1String("head")) {
            click("ChkHead");
        } else if (verb == QLatin1String("profile")) {
            chooseFromList(find<QComboBox>("CboProfile"), row);
            QTRY_VERIFY(!window_->findChild<QTimer *>("TimerProf")->isActive());
        } else {
            QFAIL(qPrintable("unknown command " + command));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
        writeFile("Zarn.ini", {"0", "0", "15", "6", "0", "0"});
        writeFile("Zarn.txt", {"$$$Общие", "Сталь 45", LongPhrase, HugePhrase});
        writeFile("TX.txt", {"$$$Параметры", "Масса, кг"});
        writeFile("Zarn_Prof.txt", {"$$$Профиль", "первая", "вторая"});
    }

    void cleanup()
    {
        window_.reset();
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
    }

    void undoRetracesEveryCommand_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("insert, type in the new row, delete")
            << QStringList {"click 0 CmdAdd", "type 1 новая", "click 2 CmdDel"};
        QTest::newRow("moves") << QStringList {"click 0 CmdDown", "click 2 CmdUp", "key 1 alt+down"};
        QTest::newRow("automatic numbering, a check") << QStringList {"auto", "check 1", "check 2", "auto"};
        QTest::newRow("markers and the split mark") << QStringList {"marker 0 3", "marker 2 1", "split 0", "split 1"};
        QTest::newRow("heading") << QStringList {"head", "type 0 x", "head"};
        QTest::newRow("symbols and a phrase")
            << QStringList {"type 1 ab", "click 1 CmdPM", "pick 2 0", "click 2 CmdDeg", "click 0 CmdDiam"};
        QTest::newRow("a profile") << QStringList {"type 0 z", "profile 1", "type 1 y", "profile 0"};
        QTest::newRow("keyboard commands")
            << QStringList {"key 0 ctrl+insert", "type 1 н", "key 1 ctrl+delete", "key 2 alt+up"};
    }

    // After each Ctrl+Z the window shows the rows as they were before the
    // step, after each redo as they were after it; the focus is in a row's
    // text and the buttons follow the row rule for the rows put back.
    void undoRetracesEveryCommand()
    {
        QFETCH(QStringList, commands);
        startWindowOnNote("A\rB\rC");
        QList<QStringList> seen {shownState()};
        for (const QString &command : commands) {
            perform(command);
            seen << shownState();
            QVERIFY2(seen.last() != seen.at(seen.size() - 2), qPrintable(command + " changed nothing"));
        }
        for (int k = int(commands.size()) - 1; k >= 0; --k) {
            key("ctrl+z");
            QCOMPARE(shownState(), seen.at(k));
            const int row = focusedRow();
            QVERIFY(row >= 0);
            QCOMPARE(enabledRowButtons(), ruleFor(row, rowCount()));
        }
        key("ctrl+z");
        QCOMPARE(shownState(), seen.first());
        for (int k = 1; k <= commands.size(); ++k) {
            key(k % 2 ? "ctrl+y" : "ctrl+shift+z");
            QCOMPARE(shownState(), seen.at(k));
            QCOMPARE(enabledRowButtons(), ruleFor(focusedRow(), rowCount()));
        }
        // A new change drops what could be redone.
        key("ctrl+z");
        typeAtEnd(0, "q");
        const QStringList changed = shownState();
        key("ctrl+y");
        QCOMPARE(shownState(), changed);
    }

    void typingInOneRowIsOneStep()
    {
        startWindowOnNote("A\rB\rC");
        typeAtEnd(0, "ab");
        typeAtEnd(0, "cd");  // clicking into the row it is in does not leave it
        typeAtEnd(1, "x");
        clickText(2);
        clickText(1);
        typeAtEnd(1, "y");
        QCOMPARE(rowTexts(), (QStringList {"Aabcd", "Bxy", "C"}));
        key("ctrl+z");
        QCOMPARE(rowTexts(), (QStringList {"Aabcd", "Bx", "C"}));
        key("ctrl+z");
        QCOMPARE(rowTexts(), (QStringList {"Aabcd", "B", "C"}));
        key("ctrl+z");
        QCOMPARE(rowTexts(), (QStringList {"A", "B", "C"}));
    }

    // Ctrl+Z in a row's text is the rows' undo, not the field's own: the field
    // would take back the typing, the rows take back the insert after it.
    void ctrlZInARowsTextIsTheRowsUndo()
    {
        startWindowOnNote("A\rB\rC");
        typeAtEnd(0, "bc");
        click("CmdAdd");
        clickText(0);
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(), (QStringList {"Abc", "B", "C"}));
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(), (QStringList {"A", "B", "C"}));
    }

    void undoPutsTheCaretWhereTheChangeWas()
    {
        startWindowOnNote("Сталь\rB\rC");
        clickText(0);
        QLineEdit *edit = text(0)->lineEdit();
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClicks(edit, "xy");
        clickText(2);
        key("ctrl+z");
        QCOMPARE(rowText(0), QStringLiteral("Сталь"));
        QCOMPARE(focusedRow(), 0);
        QCOMPARE(text(0)->lineEdit()->cursorPosition(), 2);
        key("ctrl+y");
        QCOMPARE(rowText(0), QStringLiteral("Стxyаль"));
        QCOMPARE(text(0)->lineEdit()->cursorPosition(), 4);
        // A sign goes where the caret was put back.
        click("CmdPM");
        QCOMPARE(rowText(0), QStringLiteral("Стxy") + QChar(0x00B1) + QStringLiteral("аль"));
    }

    // The field's own edit menu takes back and redoes the rows' steps.
    void theEditMenuUndoIsTheRowsUndo()
    {
        startWindowOnNote("A\rB\rC");
        typeAtEnd(0, "q");
        click("CmdAdd");
        QCOMPARE(rowCount(), 4);
        QStringList said;
        QTimer::singleShot(0, this, [&said] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) {
                said << "no menu";
                return;
            }
            for (QAction *action : menu->actions()) {
                if (action->text().startsWith(QLineEdit::tr("&Undo"))
                    || action->text().startsWith(QLineEdit::tr("&Redo")))
                    said << QStringLiteral("%1 %2").arg(action->text().section('\t', 0, 0)).arg(action->isEnabled());
            }
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QLineEdit *edit = text(0)->lineEdit();
        QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(),
                                edit->mapToGlobal(edit->rect().center()));
        QApplication::sendEvent(text(0), &event);
        QCOMPARE(said, (QStringList {QLineEdit::tr("&Undo") + " 1", QLineEdit::tr("&Redo") + " 0"}));
        QCOMPARE(rowTexts(), (QStringList {"Aq", "B", "C"}));
    }

    void aReadingStartsANewHistory()
    {
        startWindowOnNote("A\rB\rC");
        typeAtEnd(0, "x");
        click("CmdAdd");
        // Another mode reads another note; back again, the rows are read anew.
        MessageBox::setNextAnswers({true});
        QTest::mouseClick(find("OptTX"), Qt::LeftButton);
        QCOMPARE(MessageBox::takeRecorded().size(), 1);
        QTest::mouseClick(find("OptZarn"), Qt::LeftButton);
        const QStringList read = shownState();
        key("ctrl+z");
        QCOMPARE(shownState(), read);
        QCOMPARE(rowTexts(), (QStringList {"A", "B", "C"}));
    }

    void keysObeyTheRowRule_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("first");

        QTest::newRow("one row: delete withheld")
            << 1 << "text 0" << QStringList {"ctrl+delete"} << 1 << QStringList {"строка 0"};
        QTest::newRow("one row: no move")
            << 1 << "text 0" << QStringList {"alt+up", "alt+down"} << 1 << QStringList {"строка 0"};
        QTest::newRow("one row: insert") << 1 << "text 0" << QStringList {"ctrl+insert"} << 2
                                         << QStringList {"строка 0", ""};
        QTest::newRow("first row: up withheld")
            << 3 << "text 0" << QStringList {"alt+up"} << 3 << QStringList {"строка 0", "строка 1"};
        QTest::newRow("first row: down") << 3 << "text 0" << QStringList {"alt+down"} << 3
                                         << QStringList {"строка 1", "строка 0"};
        QTest::newRow("last row: down withheld")
            << 3 << "text 2" << QStringList {"alt+down"} << 3 << QStringList {"строка 0", "строка 1"};
        QTest::newRow("last row: up") << 3 << "text 2" << QStringList {"alt+up", "alt+up"} << 3
                                      << QStringList {"строка 2", "строка 0"};
        QTest::newRow("deleting down to one row, then no more")
            << 3 << "text 0" << QStringList {"ctrl+delete", "ctrl+delete", "ctrl+delete"} << 1
            << QStringList {"строка 2"};
        QTest::newRow("an undone insert withholds delete again")
            << 1 << "text 0" << QStringList {"ctrl+insert", "ctrl+z", "ctrl+delete"} << 1 << QStringList {"строка 0"};
        QTest::newRow("an undone insert below the last withholds down")
            << 3 << "text 2" << QStringList {"ctrl+insert", "ctrl+z", "alt+down"} << 3
            << QStringList {"строка 0", "строка 1"};
        QTest::newRow("100 rows: insert withheld")
            << 100 << "text 99" << QStringList {"ctrl+insert"} << 100 << QStringList {"строка 0", "строка 1"};
        QTest::newRow("a marker list has the focus") << 3 << "marker 1" << QStringList {"ctrl+insert", "ctrl+delete"}
                                                     << 3 << QStringList {"строка 0", "строка 1"};
        QTest::newRow("a top check box has the focus")
            << 3 << "ChkAlign" << QStringList {"ctrl+delete", "alt+down"} << 3 << QStringList {"строка 0", "строка 1"};
        // The settings button leaves the buttons as the row left them, and the
        // command acts on that row.
        QTest::newRow("settings button after row 1")
            << 3 << "CmdPref" << QStringList {"alt+up"} << 3 << QStringList {"строка 1", "строка 0"};
        QTest::newRow("enter and escape mean nothing")
            << 3 << "text 1" << QStringList {"return", "escape"} << 3 << QStringList {"строка 0", "строка 1"};
    }

    void keysObeyTheRowRule()
    {
        QFETCH(int, rows);
        QFETCH(QString, focus);
        QFETCH(QStringList, keys);
        QFETCH(int, count);
        QFETCH(QStringList, first);
        startWindowOnNote(lines(rows));
        const QStringList where = focus.split(' ');
        if (where.at(0) == QLatin1String("text")) {
            clickText(where.at(1).toInt());
        } else if (where.at(0) == QLatin1String("marker")) {
            clickText(0);
            marker(where.at(1).toInt())->setFocus();
        } else {
            clickText(1);
            find(where.at(0))->setFocus();
        }
        for (const QString &k : keys)
            key(k);
        QVERIFY(window_->isVisible());
        QCOMPARE(rowCount(), count);
        QCOMPARE(rowTexts().mid(0, 2), first);
        // Whatever the keys did, the buttons still follow the rule.
        if (const int row = focusedRow(); row >= 0)
            QCOMPARE(enabledRowButtons(), ruleFor(row, rowCount()));
    }

    void buttonsTellTheirKeys()
    {
        startWindowOnNote("A");
        const QMap<QString, QString> keys
            = {{"CmdAdd", "Ctrl+Insert"}, {"CmdDel", "Ctrl+Delete"}, {"CmdUp", "Alt+Вверх"}, {"CmdDown", "Alt+Вниз"}};
        for (const QString &name : RowButtonNames) {
            const QString tip = find(name)->toolTip();
            QVERIFY2(!tip.isEmpty(), qPrintable(name));
            if (keys.contains(name))
                QVERIFY2(tip.contains(keys.value(name)), qPrintable(tip));
        }
        // Every row's controls, also those that came into sight by scrolling.
        startWindowOnNote(lines(15));
        for (int row : {0, 5, 14}) {
            QCOMPARE(check(row)->toolTip(), RowHints::checkTip());
            QCOMPARE(marker(row)->toolTip(), RowHints::markerTip());
            QCOMPARE(split(row)->toolTip(), RowHints::splitTip());
        }
    }

    // A row whose text takes the focus is scrolled fully into sight.
    void theFocusedRowIsScrolledIntoSight()
    {
        // After a reading of more than ten rows the last row has the focus.
        startWindowOnNote(lines(14));
        QCOMPARE(focusedRow(), 13);
        QCOMPARE(scrollBar()->value(), 4);
        auto fullyShown = [this](int row) {
            const QWidget *field = window_->findChild<QWidget *>(rowControl("CboZarn", row));
            const QWidget *frame = find("FrmZarn");
            return field && field->y() >= 0 && field->y() + field->height() <= frame->height();
        };
        QVERIFY(fullyShown(13));

        // Tab from the last row in sight into the next row's text.
        scrollBar()->setValue(0);
        clickText(9);
        for (int i = 0; i < 4 && focusedRow() != 10; ++i)
            key("tab");
        QCOMPARE(focusedRow(), 10);
        QCOMPARE(scrollBar()->value(), 1);
        QVERIFY(fullyShown(10));

        // A new row from CmdAdd below the last row in sight.
        scrollBar()->setValue(0);
        clickText(9);
        click("CmdAdd");
        QCOMPARE(focusedRow(), 10);
        QCOMPARE(rowText(10), QString());
        QCOMPARE(scrollBar()->value(), 1);
        QVERIFY(fullyShown(10));
        // Typing goes into the row in sight.
        QTest::keyClicks(QApplication::focusWidget(), "new");
        QCOMPARE(rowText(10), QStringLiteral("new"));
    }

    // Only the rows in sight have controls: what was typed or picked in a row
    // stays when it goes out of sight and comes back.
    void typedAndPickedTextsOutliveScrolling()
    {
        startWindowOnNote(lines(12));
        scrollBar()->setValue(0);
        typeAtEnd(2, "abc");
        clickText(3);
        chooseFromList(text(3), 0);
        clickText(4);
        scrollBar()->setValue(2);
        scrollBar()->setValue(0);
        QCOMPARE(rowText(2), QStringLiteral("строка 2abc"));
        QCOMPARE(rowText(3), QStringLiteral("Сталь 45"));
    }

    // The phrase list opens wide enough for its phrases; one wider than the
    // list still shows whole in a tooltip.
    void phraseListsShowWholePhrases()
    {
        startWindowOnNote("A");
        QComboBox *field = text(0);
        field->showPopup();
        QAbstractItemView *view = field->view();
        QTRY_VERIFY(view->isVisible());
        const int screenWidth = field->screen()->availableGeometry().width();
        const int phraseWidth = view->fontMetrics().horizontalAdvance(LongPhrase);
        QVERIFY2(view->width() > std::min(phraseWidth, screenWidth - 40), qPrintable(QString::number(view->width())));
        QVERIFY(view->width() > field->width());
        QVERIFY(view->width() <= screenWidth);

        // A phrase wider than the screen is cut in the list: its tooltip shows it whole.
        const QModelIndex index = view->model()->index(2, 0, field->rootModelIndex());
        QCOMPARE(index.data().toString(), HugePhrase);
        QVERIFY(view->fontMetrics().horizontalAdvance(HugePhrase) > screenWidth);
        const QPoint at = view->visualRect(index).center();
        QHelpEvent tip(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &tip);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains(HugePhrase.toHtmlEscaped()), qPrintable(QToolTip::text()));
        // A short phrase shows whole in the list and needs none.
        const QModelIndex shortIndex = view->model()->index(0, 0, field->rootModelIndex());
        const QPoint shortAt = view->visualRect(shortIndex).center();
        QHelpEvent none(QEvent::ToolTip, shortAt, view->viewport()->mapToGlobal(shortAt));
        QApplication::sendEvent(view->viewport(), &none);
        QTRY_VERIFY(!QToolTip::isVisible());
        field->hidePopup();
    }
};

QTEST_MAIN(TestRowSteps)
#include "test_row_steps.moc"
