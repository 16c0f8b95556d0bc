#include "cadsim_process.h"
#include "host/dbus_cad_host.h"
#include "core/zarn_error.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <memory>

// The session bus itself going away under Zarn, with the host still on its
// way out: the test runs on a bus daemon of its own, which it kills. A call
// made once the link is known to be gone never leaves Zarn, so the user is
// told it was not made, a change included: nothing of it can be in the
// drawing.
class TestHostBusGone : public QObject
{
    Q_OBJECT

    QProcess daemon_;

    // Zarn's message for a call into the lost link, or what went wrong instead.
    template<typename Call>
    static QString failureOf(Call call)
    {
        try {
            call();
        } catch (const ZarnError &error) {
            return error.message();
        }
        return QStringLiteral("(the call returned)");
    }

private Q_SLOTS:
    void initTestCase()
    {
        daemon_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        QVERIFY2(daemon_.waitForStarted(), qPrintable(daemon_.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(daemon_.canReadLine(), 10000);
        const QByteArray address = daemon_.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        // Before anything in this process or in cadsim asks for the bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }

    void callsAfterTheBusWentAreNotMade()
    {
        CadsimProcess host(QStringLiteral(ZARN_TEST_DATA "/contract_drawing.json"));
        QVERIFY2(host.ready(), qPrintable(host.failure()));
        const std::unique_ptr<DBusCadHost> app = DBusCadHost::attach();
        const std::shared_ptr<cad::Document> doc = app->CurrentDocument();
        QVERIFY(doc);
        QCOMPARE(doc->DocumentKind(), cad::DrawingKind);

        daemon_.kill();
        QVERIFY(daemon_.waitForFinished());

        // The first call finds the link gone; it only reads.
        QCOMPARE(failureOf([&] { doc->DocumentKind(); }),
                 QStringLiteral("Связь с SOLIDWORKS потеряна: вызов «DocumentKind» не выполнен."));
        // A change asked for after that is not sent at all.
        QCOMPARE(failureOf([&] { doc->EditSheet(); }),
                 QStringLiteral("Связь с SOLIDWORKS потеряна: вызов «EditSheet» не выполнен."));
        QCOMPARE(failureOf([&] { doc->AddNote(QStringLiteral("Текст")); }),
                 QStringLiteral("Связь с SOLIDWORKS потеряна: вызов «AddNote» не выполнен."));
    }
};

QTEST_GUILESS_MAIN(TestHostBusGone)
#include "test_host_bus_gone.moc"
