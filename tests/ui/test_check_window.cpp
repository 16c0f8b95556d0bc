#include "ui/check_window.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/row_check.h"
#include "window_controls.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

// «Проверка» (F7) beside the main window: the findings of the list one a
// line, following the edits, and a line's finding gone to with Enter.
namespace {

const QString Unit = QStringLiteral("Между числом и обозначением единицы нужен пробел: «20 мм»");
const QString Decimal = QStringLiteral("Десятичный знак — запятая: «R2,5»");
const QString NoHeading = QStringLiteral(
    "Список: Заголовок «Технические требования» пишут, только когда на листе есть и техническая характеристика");

}  // namespace

class TestCheckWindow : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    FrmCheck *checkWindow() const { return window_->findChild<FrmCheck *>(); }
    QListWidget *list() const { return checkWindow()->findChild<QListWidget *>(QStringLiteral("LstCheck")); }

    // F7 in the main window, and the check window active with its list.
    void openCheck()
    {
        key(Qt::Key_F7);
        QVERIFY(checkWindow());
        QVERIFY(QTest::qWaitForWindowActive(checkWindow()));
        QTRY_COMPARE(QApplication::focusWidget(), list());
    }

    // Enter on the line of the list that says `line`.
    void enterOn(const QString &line)
    {
        const QList<QListWidgetItem *> items = list()->findItems(line, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        list()->setCurrentItem(items.first());
        QTest::keyClick(list(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::activeWindow(), window_.get());
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareFolder();
        writeRowFiles("$$$Размеры\r\nДлина\r\n");
    }

    void cleanup() { endAll(); }

    // Opened on a list without slips, it says so; every edit in the main
    // window, typed or made with a button or a box, shows in it at once, and
    // the main window goes on taking input the while.
    void theListFollowsTheEdits()
    {
        startWindow();
        openCheck();
        QCOMPARE(checkWindow()->windowTitle(), QStringLiteral("Проверка"));
        QVERIFY(!checkWindow()->isModal());
        QCOMPARE(checkWindow()->lines(), QStringList {FrmCheck::noFindings()});

        activate();
        typeAtEnd(0, QStringLiteral("Длина 20мм"));
        QCOMPARE(checkWindow()->lines(), QStringList {QStringLiteral("Строка 1: ") + Unit});
        click(QStringLiteral("CmdAdd"));
        QTRY_COMPARE(rowCount(), 2);
        QCOMPARE(checkWindow()->lines(),
                 QStringList({QStringLiteral("Строка 1: ") + Unit, QStringLiteral("Строка 2: Пустой пункт")}));
        click(QStringLiteral("ChkHead"));
        QCOMPARE(
            checkWindow()->lines(),
            QStringList({NoHeading, QStringLiteral("Строка 1: ") + Unit, QStringLiteral("Строка 2: Пустой пункт")}));
        click(QStringLiteral("ChkHead"));
        clickText(1);
        click(QStringLiteral("CmdDel"));
        QTRY_COMPARE(rowCount(), 1);
        // Mended by typing: the blank before the unit.
        QTest::keyClick(edit(0), Qt::Key_End);
        QTest::keyClick(edit(0), Qt::Key_Left);
        QTest::keyClick(edit(0), Qt::Key_Left);
        QTest::keyClick(edit(0), Qt::Key_Space);
        QCOMPARE(rowText(0), QStringLiteral("Длина 20 мм"));
        QCOMPARE(checkWindow()->lines(), QStringList {FrmCheck::noFindings()});
        QVERIFY(checkWindow()->isVisible());
    }

    // Enter on a row's line selects the finding's span in that row, the row
    // brought into sight first; what is typed then replaces it.
    void enterSelectsTheSpanInItsRow()
    {
        QStringList rows;
        for (int i = 0; i < 15; ++i)
            rows << QStringLiteral("Пункт %1").arg(i + 1);
        rows[13] = QStringLiteral("Радиус R2.5, длина 20мм");
        startWindow(drawingJson({{"Zarn", rows.join(QLatin1Char('\r'))}}));
        openCheck();
        QCOMPARE(checkWindow()->lines(),
                 QStringList({QStringLiteral("Строка 14: ") + Decimal, QStringLiteral("Строка 14: ") + Unit}));
        enterOn(QStringLiteral("Строка 14: ") + Unit);
        QCOMPARE(focusedRow(), 13);
        QVERIFY(text(13)->isVisible());
        QCOMPARE(edit(13)->selectedText(), QStringLiteral("мм"));

        // Back to the list, which stayed open beside, as a click on it goes.
        checkWindow()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), checkWindow());
        enterOn(QStringLiteral("Строка 14: ") + Decimal);
        QCOMPARE(edit(13)->selectedText(), QStringLiteral("2.5"));
        typeKeys(edit(13), QStringLiteral("3"));
        QCOMPARE(rowText(13), QStringLiteral("Радиус R3, длина 20мм"));
        QCOMPARE(checkWindow()->lines(), QStringList {QStringLiteral("Строка 14: ") + Unit});
    }

    // The heading's line puts the focus on the heading option; Space there
    // unticks it, and its finding is gone.
    void theHeadingsLineGoesToTheOption()
    {
        startWindow();
        click(QStringLiteral("ChkHead"));
        openCheck();
        QCOMPARE(checkWindow()->lines(), QStringList {NoHeading});
        enterOn(NoHeading);
        QCOMPARE(QApplication::focusWidget(), find("ChkHead"));
        QTest::keyClick(find("ChkHead"), Qt::Key_Space);
        QVERIFY(!find<QCheckBox>("ChkHead")->isChecked());
        QCOMPARE(checkWindow()->lines(), QStringList {FrmCheck::noFindings()});
    }

    // F7 again hides it, from either window, and so does Escape; a finding
    // skipped in the row's menu is left out.
    void f7AgainOrEscapeHidesIt()
    {
        startWindow();
        typeAtEnd(0, QStringLiteral("Длина 20мм"));
        openCheck();
        // Hidden, it gives the keys back to the main window.
        QTest::keyClick(list(), Qt::Key_F7);
        QVERIFY(!checkWindow()->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), window_.get());
        openCheck();
        QTest::keyClick(list(), Qt::Key_Escape);
        QVERIFY(!checkWindow()->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), window_.get());
        openCheck();
        activate();
        QTest::keyClick(edit(0), Qt::Key_F7);
        QVERIFY(!checkWindow()->isVisible());

        // The skip, from the row's menu over the unit.
        QVERIFY(contextMenu(0, middleOf(0, QStringLiteral("мм")), RowCheck::skipText()).contains(RowCheck::skipText()));
        activate();
        openCheck();
        QCOMPARE(checkWindow()->lines(), QStringList {FrmCheck::noFindings()});
    }

    // Beside the main window on the side the settings dialog leaves, level
    // with its top; against the screen's edge on that side without room.
    void itsPlaceBesideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QPoint>("place");

        const QRect screen(0, 0, 1600, 1000);
        // The window's frame is 300 x 200, the dialog's 260 x 300.
        QTest::newRow("room on both sides: the dialog right, the window left")
            << screen << QRect(500, 100, 560, 400) << QPoint(200, 100);
        QTest::newRow("the main window at the left edge: against it, over the main window")
            << screen << QRect(0, 100, 560, 400) << QPoint(0, 100);
        QTest::newRow("a little room on the left: against the left edge")
            << screen << QRect(120, 100, 560, 400) << QPoint(0, 100);
        QTest::newRow("no room for the dialog on the right: the window right, against the edge")
            << screen << QRect(1100, 100, 400, 400) << QPoint(1300, 100);
        QTest::newRow("the main window at the right edge") << screen << QRect(1040, 50, 560, 400) << QPoint(1300, 50);
        QTest::newRow("no room for the dialog either side: it goes right over the main window, the window left")
            << QRect(0, 0, 800, 600) << QRect(100, 0, 600, 400) << QPoint(0, 0);
        QTest::newRow("a second screen to the right")
            << QRect(1600, 0, 1280, 1024) << QRect(2000, 300, 560, 400) << QPoint(1700, 300);
        QTest::newRow("the main window low on the screen: the window's bottom on it")
            << screen << QRect(500, 900, 560, 400) << QPoint(200, 800);
        QTest::newRow("the main window above the screen's top: its top on it")
            << QRect(0, 40, 1600, 960) << QRect(500, 0, 560, 400) << QPoint(200, 40);
        QTest::newRow("a screen smaller than the window: its top left corner on it")
            << QRect(0, 0, 250, 150) << QRect(0, 0, 200, 100) << QPoint(0, 0);
    }

    void itsPlaceBesideTheMainWindow()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, mainFrame);
        QFETCH(QPoint, place);
        QCOMPARE(FrmCheck::framePlace(screen, mainFrame, QSize(300, 200), QSize(260, 300)), place);
    }

    // In the main window's band above other windows, and wholly on its screen.
    void itStandsInTheMainWindowsBand()
    {
        startWindow();
        QTRY_VERIFY(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        openCheck();
        QVERIFY(checkWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QRect screen = window_->screen()->availableGeometry();
        QVERIFY2(screen.contains(checkWindow()->geometry()), "the window is not wholly on its screen");
    }

    // Where the numbering starts is the whole list's, though found at the
    // first number's row; the other numbering slips are their rows'.
    void theNumberingsStartIsTheLists()
    {
        CheckInput input;
        for (int number : {2, 3, 5})
            input.rows.append({QStringLiteral("Текст"), number});
        QStringList lines;
        for (const Finding &finding : checkList(input))
            lines << FrmCheck::lineOf(finding);
        QCOMPARE(lines,
                 (QStringList {QStringLiteral("Список: Нумерация начинается с п. 2"),
                               QStringLiteral("Строка 3: После п. 3 идёт п. 5: нумерация должна быть сквозной")}));
    }
};

QTEST_MAIN(TestCheckWindow)
#include "test_check_window.moc"
