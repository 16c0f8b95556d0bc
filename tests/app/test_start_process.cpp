#include "zarn_process_test.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The start as a user makes it, again and again: the host's answers are read
// on a thread of their own from the program's first moment, beside Qt's own
// start. Whatever thread wins, the window comes, Отмена ends zarn, and zarn
// has nothing to say about it.
class TestStartProcess : public QObject, public ZarnProcessTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startDisplay(); }
    void init() { install(); }
    void cleanup() { endAll(); }

    void everyStartShowsTheWindowAndEndsSilently()
    {
        startHost();
        QVERIFY(!QTest::currentTestFailed());
        const QByteArray drawing = readBytes(host_->drawingPath());
        // Without a runtime folder of its own Qt says where it put one instead.
        const QTemporaryDir runtime;
        QProcessEnvironment environment = display_->environment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        constexpr int Starts = 12;
        for (int start = 1; start <= Starts; ++start) {
            startZarn(environment);
            QVERIFY(!QTest::currentTestFailed());
            QVERIFY2(mainWindow(), qPrintable(QStringLiteral("start %1: no window").arg(start)));
            display_->click(window_, ZarnScreen::MainCancel);
            QVERIFY2(endedWithSuccess(), qPrintable(QStringLiteral("start %1: zarn did not end by itself").arg(start)));
            QVERIFY2(said().isEmpty(), qPrintable(QStringLiteral("start %1: zarn said «%2»").arg(start).arg(said())));
        }
        QCOMPARE(readBytes(host_->drawingPath()), drawing);
    }
};

QTEST_GUILESS_MAIN(TestStartProcess)
#include "test_start_process.moc"
