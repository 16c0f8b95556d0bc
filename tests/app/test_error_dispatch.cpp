#include "ui/guarded_widget.h"
#include "ui/message_box.h"
#include "app/zarn_application.h"
#include "core/zarn_error.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

// A window as Zarn's are made: its connections go through GuardedWidget.
class SlotWindow : public GuardedWidget
{
public:
    explicit SlotWindow(std::function<void()> failing)
    {
        connect(&button, &QPushButton::clicked, this, std::move(failing));
        connect(&check, &QCheckBox::toggled, this, &SlotWindow::toggled);
        connect(&check, &QCheckBox::toggled, this, [this] { ++bare; });
        connect(&check, &QCheckBox::stateChanged, [this](int state) { states << state; });
    }

    void toggled(bool on) { seen << on; }

    QPushButton button {this};
    QCheckBox check {this};
    QList<bool> seen;
    QList<int> states;
    int bare = 0;
};

}  // namespace

// A failure anywhere in an event handler must become one message and the end of
// the program, never an exception through the event loop, never a limping window.
class TestErrorDispatch : public QObject
{
    Q_OBJECT

    // Every kind of failure, and what the user is told of it wherever it happens.
    static void failures()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ZarnError") << 0 << QStringLiteral("Файл «Zarn.txt» не найден.");
        QTest::newRow("other exception") << 1 << QStringLiteral("Внутренняя ошибка Zarn: boom");
        QTest::newRow("out of memory") << 2 << QStringLiteral("Внутренняя ошибка Zarn: std::bad_alloc");
        QTest::newRow("not an exception class") << 3 << QStringLiteral("Внутренняя ошибка Zarn.");
    }

    [[noreturn]] static void fail(int kind)
    {
        switch (kind) {
        case 0:
            throw ZarnError(QStringLiteral("Файл «Zarn.txt» не найден."));
        case 1:
            throw std::runtime_error("boom");
        case 2:
            throw std::bad_alloc();
        default:
            throw 42;
        }
    }

private Q_SLOTS:
    void failureInAHandlerEndsTheProgramWithItsMessage_data() { failures(); }

    void failureInAHandlerEndsTheProgramWithItsMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        MessageBox::setRecording(true);

        QWidget window;
        window.show();
        bool ranAfterFailure = false;
        QTimer::singleShot(0, &window, [kind] { fail(kind); });
        QTimer::singleShot(200, &window, [&ranAfterFailure] { ranAfterFailure = true; });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);

        const int code = QCoreApplication::exec();
        QCOMPARE(code, ZarnApplication::FailureExitCode);
        QCOMPARE(MessageBox::takeRecorded(), QStringList {expected});
        QVERIFY(!window.isVisible());
        QVERIFY(!ranAfterFailure);
    }

    // The same message and exit code when the failure comes before the event
    // loop runs, while the main window is being loaded.
    void failureAtTheStartEndsTheProgramWithItsMessage_data() { failures(); }

    void failureAtTheStartEndsTheProgramWithItsMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        MessageBox::setRecording(true);
        QWidget window;
        const int code = ZarnApplication::run([&window, kind]() -> int {
            window.show();
            fail(kind);
        });
        QCOMPARE(code, ZarnApplication::FailureExitCode);
        QCOMPARE(MessageBox::takeRecorded(), QStringList {expected});
        QVERIFY(!window.isVisible());
    }

    // In a window's own slot the failure is handled where it happens: it does
    // not unwind through Qt's dispatch (built without exception cleanups),
    // which would leave what Qt holds on its stack behind.
    void failureInAWindowsSlotStaysInThatSlot_data() { failures(); }

    void failureInAWindowsSlotStaysInThatSlot()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        MessageBox::setRecording(true);
        SlotWindow window([kind] { fail(kind); });
        window.show();
        bool escaped = false;
        try {
            window.button.click();
        } catch (...) {
            escaped = true;
        }
        QVERIFY(!escaped);
        QCOMPARE(MessageBox::takeRecorded(), QStringList {expected});
        QVERIFY(!window.isVisible());
    }

    // A guarded slot gets the signal's arguments it takes, as with Qt's own
    // connections: all, the first ones, or none.
    void aGuardedSlotGetsTheArgumentsItTakes()
    {
        SlotWindow window([] {});
        window.check.click();
        window.check.click();
        QCOMPARE(window.seen, (QList<bool> {true, false}));
        QCOMPARE(window.bare, 2);
        QCOMPARE(window.states, (QList<int> {Qt::Checked, Qt::Unchecked}));
    }

    void aStartThatSucceedsGivesItsCode()
    {
        MessageBox::setRecording(true);
        QCOMPARE(ZarnApplication::run([] { return 0; }), 0);
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
    }

    // While the first failure's box is open, its own event loop runs what was
    // queued behind: a second failure there brings no second box.
    void aFailureBehindAnOpenMessageBringsNoSecondBox()
    {
        MessageBox::setRecording(false);
        QWidget window;
        window.show();
        QStringList boxesSeen;
        QTimer::singleShot(0, &window, [] { throw ZarnError(QStringLiteral("первая")); });
        QTimer::singleShot(50, &window, [] { throw ZarnError(QStringLiteral("вторая")); });
        QTimer::singleShot(300, [&boxesSeen] {
            QMessageBox *open = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible()) {
                    boxesSeen << box->text();
                    open = box;
                }
            }
            if (open)
                QTest::mouseClick(open->button(QMessageBox::Ok), Qt::LeftButton);
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);

        QCOMPARE(QCoreApplication::exec(), ZarnApplication::FailureExitCode);
        QCOMPARE(boxesSeen, QStringList {QStringLiteral("первая")});
        QVERIFY(!window.isVisible());
    }
};

int main(int argc, char **argv)
{
    ZarnApplication app(argc, argv);
    TestErrorDispatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_error_dispatch.moc"
