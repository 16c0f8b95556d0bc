#include "borrowed_host.h"
#include "drawing_fixture.h"
#include "ui/check_window.h"
#include "ui/main_window.h"
#include "ui/mark_underline.h"
#include "ui/message_box.h"
#include "ui/row_check.h"
#include "window_controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// «Проверка» (F7) beside the main window: the findings of the list one a
// line, following the edits, and a line's finding gone to with Enter.
namespace {

const QString Unit = QStringLiteral("Между числом и обозначением единицы нужен пробел: «20 мм»");
const QString Decimal = QStringLiteral("Десятичный знак — запятая: «R2,5»");
const QString NoHeading = QStringLiteral(
    "Список: Заголовок «Технические требования» пишут, только когда на листе есть и техническая характеристика");

}  // namespace

class TestCheckWindow : public QObject, protected WindowControls
{
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<InProcessHost> host_;
    std::unique_ptr<FrmMain> window_;

    QWidget *windowUnderTest() const override { return window_.get(); }

    void start(const QByteArray &drawing = EmptyDrawing)
    {
        host_ = InProcessHost::fromJson(drawing);
        window_ = std::make_unique<FrmMain>([this] { return std::make_unique<BorrowedHost>(host_.get()); }, dir_.path(),
                                            QLocale::c());
        QVERIFY(window_->Load());
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    FrmCheck *checkWindow() const { return window_->findChild<FrmCheck *>(); }
    QListWidget *list() const { return checkWindow()->findChild<QListWidget *>(QStringLiteral("LstCheck")); }

    // F7 in the main window, and the check window active with its list.
    void openCheck()
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(), Qt::Key_F7);
        QVERIFY(checkWindow());
        QVERIFY(QTest::qWaitForWindowActive(checkWindow()));
        QTRY_COMPARE(QApplication::focusWidget(), list());
    }

    // The check window is the main window's transient: the main window's
    // handle counts as active while either is. The one active is asked here.
    void activateMain()
    {
        window_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window_.get());
    }

    void type(int row, const QString &typed)
    {
        QTest::mouseClick(text(row)->lineEdit(), Qt::LeftButton);
        QTest::keyClick(text(row)->lineEdit(), Qt::Key_End);
        typeKeys(text(row)->lineEdit(), typed);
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
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
        const QList<QPair<QString, QByteArray>> files = {{"Zarn.txt", "$$$Размеры\r\nДлина\r\n"},
                                                         {"TX.txt", "$$$Размеры\r\nДлина\r\n"},
                                                         {"Zarn_Prof.txt", QByteArray()},
                                                         {"Zarn.ini", "0\r\n0\r\n15\r\n6\r\n0\r\n0\r\n"}};
        for (const auto &[name, bytes] : files) {
            QFile file(dir_.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }

    void cleanup()
    {
        window_.reset();
        host_.reset();
    }

    // Opened on a list without slips, it says so; every edit in the main
    // window, typed or made with a button or a box, shows in it at once, and
    // the main window goes on taking input the while.
    void theListFollowsTheEdits()
    {
        start();
        openCheck();
        QCOMPARE(checkWindow()->windowTitle(), QStringLiteral("Проверка"));
        QVERIFY(!checkWindow()->isModal());
        QCOMPARE(checkWindow()->lines(), QStringList {FrmCheck::noFindings()});

        activateMain();
        type(0, QStringLiteral("Длина 20мм"));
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
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_End);
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_Left);
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_Left);
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_Space);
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
        start(drawingJson({{"Zarn", rows.join(QLatin1Char('\r'))}}));
        openCheck();
        QCOMPARE(checkWindow()->lines(),
                 QStringList({QStringLiteral("Строка 14: ") + Decimal, QStringLiteral("Строка 14: ") + Unit}));
        enterOn(QStringLiteral("Строка 14: ") + Unit);
        QCOMPARE(focusedRow(), 13);
        QVERIFY(text(13)->isVisible());
        QCOMPARE(text(13)->lineEdit()->selectedText(), QStringLiteral("мм"));

        // Back to the list, which stayed open beside, as a click on it goes.
        checkWindow()->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), checkWindow());
        enterOn(QStringLiteral("Строка 14: ") + Decimal);
        QCOMPARE(text(13)->lineEdit()->selectedText(), QStringLiteral("2.5"));
        typeKeys(text(13)->lineEdit(), QStringLiteral("3"));
        QCOMPARE(rowText(13), QStringLiteral("Радиус R3, длина 20мм"));
        QCOMPARE(checkWindow()->lines(), QStringList {QStringLiteral("Строка 14: ") + Unit});
    }

    // The heading's line puts the focus on the heading option; Space there
    // unticks it, and its finding is gone.
    void theHeadingsLineGoesToTheOption()
    {
        start();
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
        start();
        type(0, QStringLiteral("Длина 20мм"));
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
        activateMain();
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_F7);
        QVERIFY(!checkWindow()->isVisible());

        // The skip, from the row's menu over the unit.
        QLineEdit *edit = text(0)->lineEdit();
        const int unit = int(rowText(0).indexOf(QStringLiteral("мм")));
        const UnderlineSpan line = underlineSpans(*edit, {TextSpan {unit, 2}}).at(0);
        const QPoint over((line.left + line.right) / 2, edit->height() / 2);
        QTimer poll;
        poll.setInterval(10);
        bool chosen = false;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            for (QAction *action : menu->actions()) {
                if (action->text() == RowCheck::skipText()) {
                    menu->close();
                    action->trigger();
                    chosen = true;
                    return;
                }
            }
            menu->close();
        });
        poll.start();
        QContextMenuEvent event(QContextMenuEvent::Mouse, over, edit->mapToGlobal(over));
        QApplication::sendEvent(edit, &event);
        QVERIFY(chosen);
        // The offscreen platform gives the activation back to no window when a menu closes.
        activateMain();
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
        start();
        QTRY_VERIFY(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        openCheck();
        QVERIFY(checkWindow()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QRect screen = window_->screen()->availableGeometry();
        QVERIFY2(screen.contains(checkWindow()->geometry()), "the window is not wholly on its screen");
    }
};

QTEST_MAIN(TestCheckWindow)
#include "test_check_window.moc"
