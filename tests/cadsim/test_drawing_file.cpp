// The drawing file and the cadsim program around it: what a malformed file
// tells its author, and how cadsim refuses to run.

#include "cadsim_process.h"
#include "cadsim/drawing_file.h"
#include "cadsim/inprocess_host.h"
#include "core/zarn_error.h"

#include <QtTest>

#include <sys/stat.h>

// Runs the reader and the writer in this process and, for start-up and shutdown, the built cadsim
// program as a child. Qt Test pairs a slot with the slot of the same name plus _data and calls it
// once per row, so those tables decide what malformed() and integerBeyondRange() check.
class TestDrawingFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void malformed_data()
    {
        // QFETCH finds the columns by these names and types at run time, so a rename here has to
        // be made in malformed() too; the compiler will not notice.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("place");
        // The second comma is the twentieth byte counted from one: a brace, fourteen bytes of
        // quoted key, a colon, a space, the 3 and the first comma come before it.
        QTest::newRow("not JSON") << QByteArray(R"({"documentKind": 3,, })") << QStringLiteral("байт 20");
        // Valid JSON with the wrong root has no key to point at, so the place is the start of the
        // file.
        QTest::newRow("not an object") << QByteArray("[3]") << QStringLiteral("начало файла");
        QTest::newRow("kind not a number") << QByteArray(R"({"documentKind": "3"})") << QStringLiteral("documentKind");
        // Indexes in a place count from zero: the first note passes and the second, notes[1],
        // holds text where a number belongs.
        QTest::newRow("note position text") << QByteArray(
            R"({"documentKind": 3, "sheets": [{"name": "Л", "notes": [{"name": "a"}, {"name": "b", "x": "0,1"}]}]})")
                                            << QStringLiteral("sheets[0].notes[1].x");
        QTest::newRow("note without name")
            << QByteArray(R"({"documentKind": 3, "sheets": [{"name": "Л", "notes": [{"text": "t"}]}]})")
            << QStringLiteral("sheets[0].notes[0].name");
        // The repeat is blamed, not the first use, so the place is notes[1].
        QTest::newRow("two notes of one name") << QByteArray(
            R"({"documentKind": 3, "sheets": [{"name": "Л", "notes": [{"name": "Zarn"}, {"name": "Zarn"}]}]})")
                                               << QStringLiteral("sheets[0].notes[1].name");
        QTest::newRow("object kind fraction")
            << QByteArray(R"({"documentKind": 3, "sheets": [{"name": "Л", "objects": [{"name": "o", "kind": 1.5}]}]})")
            << QStringLiteral("sheets[0].objects[0].kind");
        QTest::newRow("object position text") << QByteArray(
            R"({"documentKind": 3, "sheets": [{"name": "Л", "objects": [{"name": "o", "kind": 1, "y": "0,1"}]}]})")
                                              << QStringLiteral("sheets[0].objects[0].y");
        QTest::newRow("property not text") << QByteArray(R"({"documentKind": 3, "properties": {"RowQuantity": 2}})")
                                           << QStringLiteral("properties.RowQuantity");
        // currentSheet has to name a sheet in the same file, and the error points to the
        // reference, not to the sheet list.
        QTest::newRow("current sheet unknown")
            << QByteArray(R"({"documentKind": 3, "currentSheet": "Лист2", "sheets": [{"name": "Лист1"}]})")
            << QStringLiteral("currentSheet");
        QTest::newRow("selection entry not text")
            << QByteArray(R"({"documentKind": 3, "selection": ["a@b", 1]})") << QStringLiteral("selection[1]");
    }
    // A whole number beyond int is refused by its range, never converted.
    void integerBeyondRange_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("place");
        // 1e300 is a whole number as a double, so a check for fractions alone lets it through;
        // converting it to int would be undefined behaviour.
        QTest::newRow("document kind 1e300")
            << QByteArray(R"({"documentKind": 1e300})") << QStringLiteral("documentKind");
        // One below the least 32-bit int, -2147483648; the next row is one above the greatest,
        // 2147483647.
        QTest::newRow("document kind below int")
            << QByteArray(R"({"documentKind": -2147483649})") << QStringLiteral("documentKind");
        QTest::newRow("object kind just beyond int") << QByteArray(
            R"({"documentKind": 3, "sheets": [{"name": "Л", "objects": [{"name": "o", "kind": 2147483648}]}]})")
                                                     << QStringLiteral("sheets[0].objects[0].kind");
    }
    void integerBeyondRange()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, place);
        try {
            readDrawing(json, QStringLiteral("Чертеж.json"));
            QFAIL("a number beyond int was read");
        } catch (const ZarnError &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Файл чертежа «Чертеж.json» испорчен: %1 — целое число вне "
                                    "допустимого диапазона.")
                         .arg(place));
        }
    }

    void malformed()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, place);
        try {
            readDrawing(json, QStringLiteral("/tmp/Чертеж.json"));
            QFAIL("a malformed drawing was read");
        } catch (const ZarnError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("«/tmp/Чертеж.json»")), qPrintable(error.message()));
            // The colon before and the dash after make the match cover the whole place:
            // sheets[0].notes[1] alone would not pass for sheets[0].notes[1].x.
            QVERIFY2(error.message().contains(QStringLiteral(": ") + place + QStringLiteral(" — ")),
                     qPrintable(error.message()));
        }
        // The in-process host has to refuse the same bytes, with no file name involved.
        QVERIFY_THROWS_EXCEPTION(ZarnError, InProcessHost::fromJson(json));
    }

    void sampleDrawing()
    {
        const DrawingModel model = loadDrawing(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"));
        QVERIFY(model.hasDocument);
        QCOMPARE(model.documentKind, 3);
        QCOMPARE(model.currentSheet, QStringLiteral("Лист1"));
        QCOMPARE(model.sheets.size(), 1);
        const DrawingSheet &sheet = model.sheets.first();
        QCOMPARE(sheet.width, 0.42);
        QCOMPARE(sheet.height, 0.297);
        QCOMPARE(sheet.notes.size(), 1);
        QCOMPARE(sheet.notes.first().name, QStringLiteral("Zarn"));
        QCOMPARE(sheet.notes.first().text,
                 QStringLiteral("<PARA  indent=15 findent=0 number=off>Технические требования\r"
                                "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>* Размеры для справок.\r"
                                "Неуказанные предельные отклонения размеров: H14, h14, <MOD-PM>IT14/2.\r"
                                "Острые кромки притупить R0,3...0,5."));
        QCOMPARE(sheet.objects.size(), 1);
        QCOMPARE(sheet.objects.first().kind, 1);
        QVERIFY(model.selection.isEmpty());
    }

    // The file is replaced whole: it reads back as the model, keeps the
    // permissions it had, and leaves no temporary file beside it; a drawing
    // written where none was gets the permissions of any new file.
    void savingReplacesTheFileWhole()
    {
        const DrawingModel model = loadDrawing(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"));
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("kept.json"));
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Valid but different content, so that a save that did nothing would fail the read-back.
        old.write("{}");
        old.close();
        // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so a lost
        // mode shows. permissions() also reports the User flags, the rights of whoever runs the
        // test, so the expected set has to hold them.
        const QFile::Permissions ownerAndGroupRead
            = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(kept, ownerAndGroupRead));
        saveDrawing(model, kept);
        QCOMPARE(drawingJson(loadDrawing(kept)), drawingJson(model));
        QCOMPARE(QFileInfo(kept).permissions(), ownerAndGroupRead);

        const QString made = dir.filePath(QStringLiteral("made.json"));
        saveDrawing(model, made);
        QCOMPARE(drawingJson(loadDrawing(made)), drawingJson(model));
        // umask can only be read by setting it, so it is set to 0 and put back at once; it belongs
        // to the whole process.
        const mode_t mask = umask(0);
        umask(mask);
        struct stat status
        {
        };
        QCOMPARE(stat(QFile::encodeName(made).constData(), &status), 0);
        // 0777 drops the file type bits. With umask 022 the expected mode is 0666 & ~022 = 0644.
        QCOMPARE(status.st_mode & 0777u, 0666u & ~mask);

        // Hidden is asked for so that a leftover whose name starts with a dot would be listed too;
        // entries come sorted by name, which fixes the order here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList {QStringLiteral("kept.json"), QStringLiteral("made.json")}));
    }

    void cadsimRefusesMalformedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"documentKind": 3, "sheets": {}})");
        file.close();
        QProcess cadsim;
        cadsim.start(QStringLiteral(CADSIM_PATH),
                     {QStringLiteral("--no-window"), path, QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QVERIFY(cadsim.waitForFinished());
        // 2 stands for a malformed drawing and 3, in the next test, for a taken name, so a caller
        // can tell them apart.
        QCOMPARE(cadsim.exitCode(), 2);
        const QString message = QString::fromUtf8(cadsim.readAllStandardError());
        QVERIFY2(message.contains(path) && message.contains(QStringLiteral("sheets")), qPrintable(message));
    }

    void cadsimRefusesTakenName()
    {
        CadsimProcess first(QStringLiteral(ZARN_TEST_DATA "/contract_drawing.json"));
        // The first process has to be up before the second starts, or the second could take the
        // name itself.
        QVERIFY2(first.ready(), qPrintable(first.failure()));
        QProcess second;
        second.start(QStringLiteral(CADSIM_PATH),
                     {QStringLiteral("--no-window"), first.drawingPath(), QStringLiteral("-platform"),
                      QStringLiteral("offscreen")});
        QVERIFY(second.waitForFinished());
        QCOMPARE(second.exitCode(), 3);
        QVERIFY(!second.readAllStandardError().isEmpty());
    }

    void cadsimQuitsOnTerm()
    {
        CadsimProcess sim(QStringLiteral(ZARN_TEST_DATA "/contract_drawing.json"));
        QVERIFY2(sim.ready(), qPrintable(sim.failure()));
        sim.stop();
        // A process killed by a signal would give CrashExit; NormalExit with code 0 means that it
        // left by its own exit path. Nothing waits here, so the checks count on stop() returning
        // after the process has ended.
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);
        // The bus frees a name when its owner disconnects, so this has to come after the process
        // has ended.
        QVERIFY(
            !QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("SldWorks.Application")));
    }
};

QTEST_MAIN(TestDrawingFile)
#include "test_drawing_file.moc"
