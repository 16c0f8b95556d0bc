#include "drawing_fixture.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "phrase_pick.h"
#include "ui/row_hints.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "window_controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

// Moving among the rows with the keys, and what the rows show, as a person
// meets them in the window: only the rows in sight stand as controls, so
// every move is checked to end on a control in sight.
namespace {

const QChar Currency(0x00A4);
const QChar Diameter(0x2300);

QString lines(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("строка %1").arg(i);
    return texts.join(QLatin1Char('\r'));
}

// The rows of a note numbered by the program, so that the reading turns the
// automatic numbering on.
QString numberedLines(int count)
{
    return QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>") + lines(count);
}

const QString LongRow = QStringLiteral("Начало длинной строки, которая много шире поля строки и не помещается в "
                                       "нём целиком, даже если окно открыто на всю ширину экрана, конец");

}  // namespace

class TestRowKeys : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    QScrollBar *scrollBar() const { return find<QScrollBar>("VScroll1"); }

    QWidget *focus() const { return QApplication::focusWidget(); }
    QString focusName() const { return focus() ? focus()->objectName() : QString(); }

    // A control stands wholly inside the rows' frame, where it is seen.
    bool inSight(const QWidget *control) const
    {
        const QWidget *frame = find("FrmZarn");
        return control && control->isVisible() && control->y() >= 0
            && control->y() + control->height() <= frame->height();
    }

    // The row whose text has the focus; -1 for none.
    QString noteText() const
    {
        const QVector<DrawingNote> notes = host_->model().sheets.at(0).notes;
        return notes.isEmpty() ? QString() : notes.at(0).text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
        writeFile("Zarn.ini", {"0", "0", "15", "6", "0", "0"});
        TextFile::writeLines1251(dir_.filePath("Zarn.txt"),
                                 {"$$$Общие", "Сталь 45", QStringLiteral("Отверстие ") + Currency + "10", LongRow});
        writeFile("TX.txt", {"$$$Параметры", "Масса, кг"});
        writeFile("Zarn_Prof.txt", {"$$$Профиль", "первая", "вторая"});
    }

    void cleanup()
    {
        window_.reset();
        host_.reset();
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
    }

    void arrowsMoveToTheRowAboveOrBelow_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("first");  // the row scrolled to the top before
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("focusedCaret");
        QTest::addColumn<int>("scroll");

        QTest::newRow("down") << lines(3) << 0 << 0 << 3 << "down" << 1 << 3 << 0;
        QTest::newRow("up") << lines(3) << 0 << 2 << 5 << "up" << 1 << 5 << 0;
        QTest::newRow("up in the first row does nothing") << lines(3) << 0 << 0 << 2 << "up" << 0 << 2 << 0;
        QTest::newRow("down in the last row does nothing") << lines(3) << 0 << 2 << 2 << "down" << 2 << 2 << 0;
        QTest::newRow("the caret clamped to a shorter text")
            << QStringLiteral("длинная строка\rab\rc") << 0 << 0 << 10 << "down down" << 2 << 1 << 0;
        QTest::newRow("down past the sight") << lines(15) << 0 << 9 << 0 << "down" << 10 << 0 << 1;
        QTest::newRow("up above the sight") << lines(15) << 5 << 6 << 8 << "up up" << 4 << 8 << 4;
        QTest::newRow("page down") << lines(25) << 0 << 0 << 1 << "pagedown" << 10 << 1 << 1;
        QTest::newRow("page up to the first") << lines(25) << 15 << 24 << 1 << "pageup pageup pageup" << 0 << 1 << 0;
        QTest::newRow("keypad arrows") << lines(3) << 0 << 0 << 1 << "keypad-down" << 1 << 1 << 0;
    }

    // Up and Down move as in a table; the closed phrase list never steps, so
    // no row's text changes.
    void arrowsMoveToTheRowAboveOrBelow()
    {
        QFETCH(QString, note);
        QFETCH(int, first);
        QFETCH(int, row);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(int, focused);
        QFETCH(int, focusedCaret);
        QFETCH(int, scroll);
        startWindowOnNote(note);
        const QStringList before = rowTexts();
        scrollBar()->setValue(first);
        QTest::mouseClick(text(row)->lineEdit(), Qt::LeftButton);
        QCOMPARE(scrollBar()->value(), first);
        text(row)->lineEdit()->setCursorPosition(caret);
        for (const QString &k : keys.split(' ')) {
            if (k == QLatin1String("keypad-down"))
                key(Qt::Key_Down, Qt::KeypadModifier);
            else
                key(k == QLatin1String("down")           ? Qt::Key_Down
                        : k == QLatin1String("up")       ? Qt::Key_Up
                        : k == QLatin1String("pagedown") ? Qt::Key_PageDown
                                                         : Qt::Key_PageUp);
        }
        QCOMPARE(focusedRow(), focused);
        QVERIFY(inSight(focus()));
        QCOMPARE(scrollBar()->value(), scroll);
        QCOMPARE(text(focused)->lineEdit()->cursorPosition(), focusedCaret);
        QVERIFY(!text(focused)->lineEdit()->hasSelectedText());
        QCOMPARE(rowTexts(), before);
        QVERIFY(!find<QPushButton>("CmdUp")->isEnabled() == (focused == 0));
    }

    // Once open (F4), the list steps as a list does, from the row's own
    // phrase, whatever another row picked through the same controls.
    void theOpenListStepsFromTheRowsOwnPhrase()
    {
        startWindowOnNote(lines(3));
        QTest::mouseClick(text(0)->lineEdit(), Qt::LeftButton);
        pickWithKeys(text(0), 1);
        QCOMPARE(rowText(0), QStringLiteral("Сталь 45"));
        QTest::mouseClick(text(1)->lineEdit(), Qt::LeftButton);
        pickWithKeys(text(1), 2);
        QCOMPARE(rowText(1), QStringLiteral("Отверстие ") + Diameter + "10");
        // Row 0 holds the first phrase: one step down from it is the second.
        QTest::mouseClick(text(0)->lineEdit(), Qt::LeftButton);
        pickWithKeys(text(0), 1);
        QCOMPARE(rowTexts(),
                 (QStringList {QStringLiteral("Отверстие ") + Diameter + "10",
                               QStringLiteral("Отверстие ") + Diameter + "10", "строка 2"}));
    }

    void tabWalksTheRowsInRowOrder_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QStringList>("expected");

        // Automatic numbering off: the check boxes are disabled; the split
        // mark stands on the last row.
        QTest::newRow("into the rows, markers and texts")
            << lines(3) << "CboProfile" << false << QStringList {"CboN(0)",   "CboZarn(0)", "CboN(1)",    "CboZarn(1)",
                                                                 "OptSep(2)", "CboN(2)",    "CboZarn(2)", "CmdOk"};
        QTest::newRow("past the last row to the first of the window")
            << lines(2) << "CboZarn(1)" << false << QStringList {"CmdOk", "CmdCancel"};
        // Automatic numbering on: every check box is a stop, also after one had the focus.
        QTest::newRow("every check box") << numberedLines(3) << "ChkN(0)" << false
                                         << QStringList {"CboZarn(0)", "ChkN(1)",    "CboZarn(1)", "OptSep(2)",
                                                         "ChkN(2)",    "CboZarn(2)", "CmdOk"};
        QTest::newRow("the scroll bar, then row 0 out of sight")
            << numberedLines(12) << "CboProfile" << false
            << QStringList {"VScroll1", "ChkN(0)", "CboZarn(0)", "ChkN(1)"};
        QTest::newRow("past the tenth row")
            << numberedLines(12) << "CboZarn(9)" << false
            << QStringList {"ChkN(10)", "CboZarn(10)", "OptSep(11)", "ChkN(11)", "CboZarn(11)", "CmdOk"};
        QTest::newRow("back from the window's first into the last row")
            << numberedLines(14) << "CmdCancel" << true
            << QStringList {"CmdOk", "CboZarn(13)", "ChkN(13)", "OptSep(13)", "CboZarn(12)"};
        QTest::newRow("back from the first row to the scroll bar and out")
            << numberedLines(12) << "CboZarn(1)" << true
            << QStringList {"ChkN(1)", "CboZarn(0)", "ChkN(0)", "VScroll1", "CboProfile"};
        QTest::newRow("back out of a short table")
            << lines(2) << "CboZarn(0)" << true << QStringList {"CboN(0)", "CboProfile"};
    }

    // Tab and Shift+Tab never land on a control out of sight: each row comes
    // into sight as the walk reaches it.
    void tabWalksTheRowsInRowOrder()
    {
        QFETCH(QString, note);
        QFETCH(QString, from);
        QFETCH(bool, backward);
        QFETCH(QStringList, expected);
        startWindowOnNote(note);
        // The walk starts where the user put the focus: a row's control with
        // the row scrolled into sight, or a control of the window.
        const int open = int(from.indexOf('('));
        QWidget *start = open < 0
            ? find(from)
            : (from.startsWith("CboZarn") ? static_cast<QWidget *>(text(from.mid(open + 1).chopped(1).toInt()))
                                          : static_cast<QWidget *>(check(from.mid(open + 1).chopped(1).toInt())));
        start->setFocus(Qt::MouseFocusReason);
        QCOMPARE(focus(), start);
        QStringList walked;
        for (int i = 0; i < expected.size(); ++i) {
            key(backward ? Qt::Key_Backtab : Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);
            walked << focusName();
            if (find("FrmZarn")->isAncestorOf(focus()) && focus() != scrollBar())
                QVERIFY2(inSight(focus()), qPrintable(focusName() + " out of sight"));
        }
        QCOMPARE(walked, expected);
    }

    // A row scrolled out of sight by the wheel keeps the focus; a key that
    // changes its text brings it back first, one that does not leaves the sight.
    void typingInARowOutOfSightBringsItBack()
    {
        startWindowOnNote(lines(15));
        QCOMPARE(focusedRow(), 14);
        QCOMPARE(scrollBar()->value(), 5);
        QWidget *field = focus();
        // Over another row's text: the wheel scrolls and takes the focus nowhere.
        QComboBox *over = text(12);
        const QPoint at = over->rect().center();
        QWheelEvent wheel(at, over->mapToGlobal(at), {}, QPoint(0, 120 * 5), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
        QCOMPARE(scrollBar()->value(), 0);
        QCOMPARE(focus(), field);
        QVERIFY(!inSight(field));

        key(Qt::Key_Home);
        QCOMPARE(scrollBar()->value(), 0);
        QTest::keyClicks(focus(), "x");
        QCOMPARE(scrollBar()->value(), 5);
        QCOMPARE(focusedRow(), 14);
        QVERIFY(inSight(focus()));
        QCOMPARE(rowText(14), QStringLiteral("xстрока 14"));
    }

    // A profile applied from the box is taken back with Ctrl+Z there, and its
    // rows are shown from the top; a name typed in the box is the box's to undo.
    void ctrlZInTheProfileBoxTakesTheProfileBack()
    {
        startWindowOnNote(lines(15));
        const QStringList before = rowTexts();
        auto *profiles = find<QComboBox>("CboProfile");
        profiles->setFocus(Qt::MouseFocusReason);
        chooseFromList(profiles, 1);
        QTRY_COMPARE(rowTexts(), (QStringList {"первая", "вторая"}));
        QCOMPARE(scrollBar()->value(), 0);
        QCOMPARE(focus(), profiles);
        QTest::keyClick(profiles, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(), before);
        QTest::keyClick(profiles, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rowTexts(), (QStringList {"первая", "вторая"}));

        profiles->setFocus(Qt::MouseFocusReason);
        profiles->lineEdit()->selectAll();
        QTest::keyClicks(profiles->lineEdit(), "new");
        QTest::keyClick(profiles->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(), (QStringList {"первая", "вторая"}));
        QCOMPARE(profiles->currentText(), QStringLiteral("Профиль"));
        // The typing taken back, the next Ctrl+Z is the rows' again.
        QTest::keyClick(profiles->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(), before);

        // A profile of fifteen rows leaves the table scrolled: the next starts from the top.
        startWindowOnNote(lines(15));
        QCOMPARE(scrollBar()->value(), 5);
        find<QComboBox>("CboProfile")->setFocus(Qt::MouseFocusReason);
        find<QComboBox>("CboProfile")->setEditText("пятнадцать");
        QTest::mouseClick(find("CmdAddProfile"), Qt::LeftButton);
        QCOMPARE(find<QComboBox>("CboProfile")->count(), 3);
        scrollBar()->setValue(3);
        chooseFromList(find<QComboBox>("CboProfile"), 2);
        QTRY_VERIFY(!window_->findChild<QTimer *>("TimerProf")->isActive());
        QCOMPARE(rowCount(), 15);
        QCOMPARE(scrollBar()->value(), 0);
    }

    // The row holds the currency sign; every view shows the diameter sign;
    // what is typed or pasted as either goes back to the currency sign.
    void theDiameterIsShownAsTheDiameterSign()
    {
        startWindowOnNote(QStringLiteral("Отверстие <MOD-DIAM>5\rB"));
        QCOMPARE(rowText(0), QStringLiteral("Отверстие ") + Diameter + "5");

        QTest::mouseClick(text(1)->lineEdit(), Qt::LeftButton);
        QTest::keyClick(text(1)->lineEdit(), Qt::Key_End);
        typeKeys(text(1)->lineEdit(), QString(Diameter));
        typeKeys(text(1)->lineEdit(), QString(Currency));
        QGuiApplication::clipboard()->setText(QString(Diameter) + "7");
        QTest::keyClick(text(1)->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rowText(1), QString("B") + Diameter + Diameter + Diameter + "7");
        QCOMPARE(text(1)->lineEdit()->cursorPosition(), 5);

        // The phrase list and the search show it so.
        const QModelIndex phrase = text(1)->model()->index(1, 0, text(1)->rootModelIndex());
        QCOMPARE(phrase.data().toString(), QStringLiteral("Отверстие ") + Diameter + "10");
        key(Qt::Key_F3);
        auto *matches = window_->findChild<QListWidget *>("LstFind");
        QVERIFY(matches);
        QTRY_VERIFY(matches->isVisible());
        typeKeys(window_->findChild<QLineEdit *>("TxtFind"), QStringLiteral("отв"));
        QTRY_COMPARE(matches->count(), 1);
        QCOMPARE(matches->item(0)->text(), QStringLiteral("Отверстие ") + Diameter + "10");
        QCOMPARE(matches->item(0)->toolTip(), QStringLiteral("Отверстие ") + Diameter + "10");
        QTest::keyClick(window_->findChild<QLineEdit *>("TxtFind"), Qt::Key_Return);
        QTRY_VERIFY(!matches->isVisible());
        QCOMPARE(rowText(1), QStringLiteral("Отверстие ") + Diameter + "10");

        // The drawing gets the diameter's code wherever the row shows the sign.
        QTest::mouseClick(find("CmdOk"), Qt::LeftButton);
        QTRY_VERIFY(!window_->isVisible());
        const QString note = noteText();
        QVERIFY2(note.contains(QStringLiteral(">Отверстие <MOD-DIAM>5\r")), qPrintable(note));
        QVERIFY2(note.endsWith(QStringLiteral(">Отверстие <MOD-DIAM>10")), qPrintable(note));
        QVERIFY(!note.contains(Diameter) && !note.contains(Currency));
    }

    void typedSignsReachTheDrawingAsTheDiameterCode()
    {
        startWindowOnNote(QStringLiteral("B"));
        QTest::mouseClick(text(0)->lineEdit(), Qt::LeftButton);
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_End);
        typeKeys(text(0)->lineEdit(), QString(Diameter));
        QGuiApplication::clipboard()->setText(QString(Currency) + "7");
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rowText(0), QString("B") + Diameter + Diameter + "7");
        QTest::mouseClick(find("CmdOk"), Qt::LeftButton);
        QTRY_VERIFY(!window_->isVisible());
        QVERIFY2(noteText().endsWith(QStringLiteral("B<MOD-DIAM><MOD-DIAM>7")), qPrintable(noteText()));
    }

    // Left, a long row shows its beginning; a command's undo still puts the
    // caret back where it stood in the row.
    void aLeftRowShowsItsBeginning()
    {
        startWindowOnNote(LongRow + "\r" + LongRow + "\rB");
        const QPoint leftEdge(4, text(1)->lineEdit()->height() / 2);
        // A row the program filled and nobody entered shows its beginning too.
        text(1)->lineEdit()->grab();
        QVERIFY(text(1)->lineEdit()->cursorPositionAt(leftEdge) <= 1);
        QLineEdit *edit = text(0)->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, "z");
        // The edit scrolls its text when it paints: its left edge shows the tail.
        edit->grab();
        QVERIFY(edit->cursorPositionAt(leftEdge) > 10);
        QTest::mouseClick(find("CmdAdd"), Qt::LeftButton);
        edit->grab();
        QVERIFY2(edit->cursorPositionAt(leftEdge) <= 1, qPrintable(QString::number(edit->cursorPositionAt(leftEdge))));
        QTest::keyClick(focus(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowCount(), 3);
        QCOMPARE(focusedRow(), 0);
        QCOMPARE(text(0)->lineEdit()->cursorPosition(), int(LongRow.size()) + 1);
    }

    void theRowTooltip_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("said");
        QTest::newRow("a text that fits: the keys alone") << "Сталь 45"
                                                          << "";
        QTest::newRow("a long text: the whole text") << LongRow << LongRow;
        QTest::newRow("a diameter, as it is shown")
            << QString(LongRow + " <MOD-DIAM>5") << QString(LongRow + " " + Diameter + "5");
    }

    void theRowTooltip()
    {
        QFETCH(QString, row);
        QFETCH(QString, said);
        startWindowOnNote(row + "\rB");
        QLineEdit *edit = text(0)->lineEdit();
        const QPoint at(edit->width() / 2, edit->height() / 2);
        QHelpEvent tip(QEvent::ToolTip, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &tip);
        QTRY_VERIFY(QToolTip::isVisible());
        const QString shown = QToolTip::text();
        QVERIFY2(shown.contains(RowHints::keysTip().toHtmlEscaped()), qPrintable(shown));
        if (said.isEmpty())
            QVERIFY2(!shown.contains(row.toHtmlEscaped()), qPrintable(shown));
        else
            QVERIFY2(shown.contains(said.toHtmlEscaped()), qPrintable(shown));
        for (const char *keys :
             {"F3", "F4", "Ctrl+Insert", "Ctrl+Delete", "Alt+Вверх", "Alt+Вниз", "Ctrl+Z", "Ctrl+Y", "F7"})
            QVERIFY2(RowHints::keysTip().contains(QLatin1String(keys))
                         || RowHints::keysTip().contains(QString::fromUtf8(keys)),
                     keys);
        QToolTip::hideText();
    }

    // A marked span of the text speaks for itself, the keys below it; beside
    // it the text that fits says nothing of itself.
    void aMarkedSpanTellsItsMessage()
    {
        startWindowOnNote(QStringLiteral("тверость стали\rB"));
        QLineEdit *edit = text(0)->lineEdit();
        const auto tipAt = [edit](int x) {
            const QPoint at(x, edit->height() / 2);
            QHelpEvent tip(QEvent::ToolTip, at, edit->mapToGlobal(at));
            QApplication::sendEvent(edit, &tip);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // The dictionary is read in the background: the word is marked once it is there.
        QTRY_VERIFY2_WITH_TIMEOUT(tipAt(12).contains(QStringLiteral("«тверость»")), qPrintable(tipAt(12)), 10000);
        QVERIFY(tipAt(12).contains(RowHints::keysTip().toHtmlEscaped()));
        const int beyond = edit->fontMetrics().horizontalAdvance(QStringLiteral("тверость стали")) + 20;
        QTRY_VERIFY(!tipAt(beyond).contains(QStringLiteral("тверость")));
        QVERIFY(tipAt(beyond).contains(RowHints::keysTip().toHtmlEscaped()));
        QToolTip::hideText();
    }

    // The row's context menu offers the phrase search with its key, and opens it.
    void theContextMenuOffersThePhraseSearch()
    {
        startWindowOnNote(lines(3));
        QTest::mouseClick(text(1)->lineEdit(), Qt::LeftButton);
        QString offered;
        QTimer::singleShot(0, this, [&offered] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                if (action->text().startsWith(QStringLiteral("Найти фразу…"))) {
                    offered = action->text();
                    menu->setActiveAction(action);
                }
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QLineEdit *edit = text(1)->lineEdit();
        QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(),
                                edit->mapToGlobal(edit->rect().center()));
        QApplication::sendEvent(text(1), &event);
        QCOMPARE(offered, QStringLiteral("Найти фразу…\tF3"));
        auto *search = window_->findChild<QWidget *>("FrmFind");
        QVERIFY(search);
        QTRY_VERIFY(search->isVisible());
        typeKeys(window_->findChild<QLineEdit *>("TxtFind"), QStringLiteral("сталь"));
        QTest::keyClick(window_->findChild<QLineEdit *>("TxtFind"), Qt::Key_Return);
        QTRY_VERIFY(!search->isVisible());
        QCOMPARE(rowTexts(), (QStringList {"строка 0", "Сталь 45", "строка 2"}));
    }

    void commandsTellWhatTheyDo()
    {
        startWindowOnNote(lines(1));
        for (const char *name : {"CmdSet", "CmdEdit", "CboZarnType"})
            QVERIFY2(find(name)->toolTip().size() > 20, name);
    }

    // A marker list opens twenty lines high, not as high as the screen.
    void aMarkerListOpensTwentyLinesHigh()
    {
        startWindowOnNote(lines(3));
        QComboBox *list = marker(1);
        list->showPopup();
        QAbstractItemView *view = list->view();
        QTRY_VERIFY(view->isVisible());
        const int line = view->sizeHintForRow(0);
        QVERIFY(line > 0);
        QVERIFY2(view->height() <= 20 * line + 10,
                 qPrintable(QStringLiteral("%1 px for lines of %2").arg(view->height()).arg(line)));
        QVERIFY2(view->height() >= 15 * line, qPrintable(QString::number(view->height())));
        list->hidePopup();
    }
};

QTEST_MAIN(TestRowKeys)
#include "test_row_keys.moc"
