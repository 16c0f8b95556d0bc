#include "cadsim_process.h"
#include "drawing_fixture.h"
#include "file_fixture.h"
#include "store/text_file.h"
#include "zarn_folder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// zarn --check run as a checker or a script runs it: its own process, no
// display at all, against cadsim on the bus. What it prints, in what order,
// its exit code, and that it changed nothing.
namespace {

struct CheckRun
{
    // Stays -1 when the run timed out or crashed, which matches none of the expected codes.
    int exitCode = -1;
    QString out;
    QString err;
};

CheckRun runCheck(const ZarnFolder &folder)
{
    QProcess zarn;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display to show anything on: the check needs none.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A platform set for the test run itself, such as offscreen, would be inherited and hide that
    // the check needs a display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    zarn.setProcessEnvironment(env);
    zarn.start(folder.path("zarn"), {QStringLiteral("--check")});
    // A child still running after 60 seconds counts as failed; the QProcess destructor then kills
    // it.
    if (!zarn.waitForFinished(60000) || zarn.exitStatus() != QProcess::NormalExit)
        return {};
    return {zarn.exitCode(), QString::fromUtf8(zarn.readAllStandardOutput()),
            QString::fromUtf8(zarn.readAllStandardError())};
}

const QString HeadingTag = QStringLiteral("<PARA  indent=15 findent=0 number=off>");

}  // namespace

class TestCheckCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir fixtures_;

private Q_SLOTS:
    // Each row holds the drawing, the exit code and the complete standard output, so a missing,
    // extra or reordered line fails the case.
    void findingsAreListedInOrder_data()
    {
        QTest::addColumn<QByteArray>("drawing");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");

        // The sample drawing keeps its heading with no characteristic on the
        // sheet: the worked example of the heading rule.
        QFile sample(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QTest::newRow("the sample drawing") << sample.readAll() << 1
                                            << "Zarn: Заголовок «Технические требования» пишут, только когда на листе "
                                               "есть и техническая характеристика\n";
        QTest::newRow("a clean list and a characteristic with its heading")
            << drawingJson({{"Zarn", HeadingTag + "Технические требования\rРазмеры для справок.\rСталь 45"},
                            {"TX", HeadingTag + "Техническая характеристика\rМасса 5 кг"}})
            << 0 << "";
        // The third row of Zarn is the empty text between two \r, so the reference stands in row
        // 4, and with four rows there is no item 9. Row 1 has two findings, listed as they stand
        // in the text: 20мм before 0.5. Findings on a list as a whole carry no row number and come
        // ahead of its rows.
        QTest::newRow("rows of both lists, the list's own findings first, then by row and place")
            << drawingJson(
                   {{"Zarn", "Длина 20мм, ширина 0.5 мм\rШероховатость Ra 3.2\r\rСм. п. 9"}, {"TX", "Масса 5кг"}})
            << 1
            << "Zarn: На листе есть техническая характеристика: над требованиями нужен заголовок «Технические "
               "требования»\n"
               "Zarn:1: Между числом и обозначением единицы нужен пробел: «20 мм»\n"
               "Zarn:1: Десятичный знак — запятая: «0,5 мм»\n"
               "Zarn:2: Десятичный знак — запятая: «Ra 3,2»\n"
               "Zarn:3: Пустой пункт\n"
               "Zarn:4: Ссылка на п. 9: такого пункта нет\n"
               "TX: Над технической характеристикой нужен заголовок «Техническая характеристика»\n"
               "TX:1: Между числом и обозначением единицы нужен пробел: «5 кг»\n";
    }

    void findingsAreListedInOrder()
    {
        QFETCH(QByteArray, drawing);
        ZarnFolder folder;
        QVERIFY(folder.ok());
        CadsimProcess host(writeFixture(fixtures_, QStringLiteral("drawing.json"), drawing));
        QVERIFY2(host.ready(), qPrintable(host.failure()));
        // Taken once the host is ready, so that only changes made from here on count against the
        // check.
        const QByteArray before = TextFile::readAll(host.drawingPath());
        const QByteArray profiles = TextFile::readAll(folder.path("Zarn_Prof.txt"));

        const CheckRun run = runCheck(folder);
        QTEST(run.exitCode, "exitCode");
        QFETCH(QString, out);
        // Compared this way so that a mismatch prints the output as it came.
        QVERIFY2(run.out == out, qPrintable(run.out));
        QCOMPARE(run.err, QString());
        QCOMPARE(TextFile::readAll(host.drawingPath()), before);
        QCOMPARE(TextFile::readAll(folder.path("Zarn_Prof.txt")), profiles);
    }

    // What it cannot check is told on the error stream, with exit code 2.
    void refusals()
    {
        ZarnFolder folder;
        QVERIFY(folder.ok());
        // Ended that quickly, the check once raced the bus's own thread at
        // the program's teardown, which then added English lines of Qt's
        // after the reason now and then: the reason is all it says, every time.
        CheckRun run;
        for (int attempt = 0; attempt < 10; ++attempt) {
            run = runCheck(folder);
            QCOMPARE(run.exitCode, 2);
            QCOMPARE(run.out, QString());
            QVERIFY2(run.err == QStringLiteral("Не удалось подключиться к SOLIDWORKS: программа не запущена.\n"),
                     qPrintable(QStringLiteral("run %1 said: %2").arg(attempt + 1).arg(run.err)));
        }

        {
            CadsimProcess host(
                writeFixture(fixtures_, QStringLiteral("part.json"), R"({"documentKind": 1, "sheets": []})"));
            QVERIFY2(host.ready(), qPrintable(host.failure()));
            run = runCheck(folder);
            QCOMPARE(run.exitCode, 2);
            QCOMPARE(run.err, QStringLiteral("Откройте чертеж\n"));
        }
        {
            CadsimProcess host(writeFixture(fixtures_, QStringLiteral("broken.json"),
                                            drawingJson({{"Zarn", "a\r<PARA  indent=x findent=0>b"}})));
            QVERIFY2(host.ready(), qPrintable(host.failure()));
            run = runCheck(folder);
            QCOMPARE(run.exitCode, 2);
            QVERIFY2(run.err.startsWith(QStringLiteral("Заметка «Zarn», строка 2:")), qPrintable(run.err));
        }
    }
};

// Creates a QCoreApplication rather than a GUI one, so the test itself runs without a display too.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "test_check_command.moc"
