#include "message_box.h"
#include "zarn_application.h"
#include "zarn_error.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <stdexcept>

// A failure anywhere in an event handler must become one message and the end of
// the program, never an exception through the event loop, never a limping window.
class TestErrorDispatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureInAHandlerEndsTheProgramWithItsMessage_data()
    {
        QTest::addColumn<bool>("zarnError");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ZarnError") << true << QStringLiteral("Файл «Zarn.txt» не найден.");
        QTest::newRow("other exception") << false << QStringLiteral("Внутренняя ошибка Zarn: boom");
    }

    void failureInAHandlerEndsTheProgramWithItsMessage()
    {
        QFETCH(bool, zarnError);
        QFETCH(QString, expected);
        MessageBox::setRecording(true);

        QWidget window;
        window.show();
        bool ranAfterFailure = false;
        QTimer::singleShot(0, &window, [zarnError] {
            if (zarnError)
                throw ZarnError(QStringLiteral("Файл «Zarn.txt» не найден."));
            throw std::runtime_error("boom");
        });
        QTimer::singleShot(200, &window, [&ranAfterFailure] { ranAfterFailure = true; });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(5000);

        const int code = QCoreApplication::exec();
        QCOMPARE(code, ZarnApplication::FailureExitCode);
        QCOMPARE(MessageBox::takeRecorded(), QStringList{expected});
        QVERIFY(!window.isVisible());
        QVERIFY(!ranAfterFailure);
    }
};

int main(int argc, char **argv)
{
    ZarnApplication app(argc, argv);
    TestErrorDispatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_error_dispatch.moc"
