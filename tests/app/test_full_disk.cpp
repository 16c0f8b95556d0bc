#include "small_disk.h"
#include "file_fixture.h"
#include "store/profile_store.h"
#include "text/spell_checker.h"
#include "drawing_fixture.h"
#include "zarn_process_test.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The built zarn, run as its user runs it, meets the files beside it: a disk
// that fills up before the apply, backups the user made, a dictionary saved
// in another encoding. What is checked is what the user sees: the message
// box, the window, the drawing file, the files beside zarn, and that the
// program ended by itself.
namespace {

using namespace ZarnScreen;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class TestFullDisk : public QObject, public ZarnProcessTest
{
    Q_OBJECT

    std::unique_ptr<SmallDisk> disk_;

    // On a disk of its own, with room for zarn and its files and not much
    // more, and started there; the main window, 0 when it failed.
    qulonglong startOnASmallDisk()
    {
        disk_ = std::make_unique<SmallDisk>(QFileInfo(QStringLiteral(ZARN_PATH)).size() + (2 << 20));
        if (!disk_->ready()) {
            qWarning("%s", qPrintable(disk_->failure()));
            return 0;
        }
        installIn(disk_->path());
        return QTest::currentTestFailed() ? 0 : start();
    }

    // cadsim on a copy of the drawing, zarn on it; the main window once it is
    // shown and ready for the mouse.
    qulonglong start(const QString &drawing = QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"))
    {
        startOn(drawing);
        return window_;
    }

private Q_SLOTS:
    void initTestCase() { startDisplay(); }

    // The cases on a full disk need a disk of their own: without the rights
    // to make one they are skipped, but as root (CI) they must have it.
    void init()
    {
        if (!QByteArray(QTest::currentTestFunction()).contains("OnAFullDisk") || SmallDisk::mountFailure.isEmpty())
            return;
        QVERIFY2(
            !SmallDisk::asRoot(),
            qPrintable(QStringLiteral("no mount namespace of the test's own as root: ") + SmallDisk::mountFailure));
        QSKIP(qPrintable(QStringLiteral("a full file system needs root: ") + SmallDisk::mountFailure));
    }

    void cleanup()
    {
        endAll();
        disk_.reset();
    }

    // The settings dialog's OK on a full disk: the user is told, the dialog
    // stays with what was typed, the file keeps its old values. Room made,
    // the same OK goes through.
    void settingsOnAFullDiskWaitForRoom()
    {
        const qulonglong window = startOnASmallDisk();
        QVERIFY(window);
        const QByteArray settings = readBytes(path("Zarn.ini"));

        const qulonglong dialog = windowAfter([&] { display_->click(window, MainPref); }, SettingsTitle);
        QVERIFY2(dialog, "the settings dialog did not open");
        display_->click(dialog, PrefX);
        display_->key(QStringLiteral("ctrl+a"));
        display_->type(QStringLiteral("3"));
        QVERIFY(disk_->fill());
        QVERIFY2(messageAnsweredAfter([&] { display_->click(dialog, PrefOk); }), "the OK on a full disk said nothing");
        QVERIFY2(!display_->windows(SettingsTitle).isEmpty(), "the dialog closed after the failed save");
        QCOMPARE(readBytes(path("Zarn.ini")), settings);

        QVERIFY(disk_->makeRoom());
        display_->click(dialog, PrefOk);
        QTRY_VERIFY_WITH_TIMEOUT(display_->windows(SettingsTitle).isEmpty(), XDisplay::StartTimeoutMs);
        QVERIFY(readBytes(path("Zarn.ini")).startsWith("3\r\n0\r\n15\r\n"));
        display_->click(window, MainCancel);
        QVERIFY2(endedWithSuccess(), "zarn did not end by itself after Отмена");
    }

    // A new profile and an edited row, applied on a disk filled to the last
    // byte: the user is told, the window stays with its rows, the drawing and
    // the profiles file are as they were. Room made, the same apply goes
    // through and the program ends.
    void applyOnAFullDiskWaitsForRoom()
    {
        const qulonglong window = startOnASmallDisk();
        QVERIFY(window);
        const QByteArray profiles = readBytes(path("Zarn_Prof.txt"));
        QVERIFY(!profiles.isEmpty());
        const QString before = firstNoteText(host_->readDrawing());

        typeAtEndOfRow(2, QStringLiteral(" X1"));
        display_->click(window, ProfileName);
        display_->key(QStringLiteral("ctrl+a"));
        display_->type(QStringLiteral("Full disk"));
        display_->click(window, AddProfile);
        QVERIFY(disk_->fill());
        const QByteArray drawing = readBytes(host_->drawingPath());

        QVERIFY2(messageAnsweredAfter([&] { display_->click(window, MainOk); }),
                 "the apply on a full disk said nothing");
        QVERIFY2(stillAnswers(), "zarn ended after the failed save");
        QVERIFY(!display_->windows(MainWindowTitle).isEmpty());
        QCOMPARE(readBytes(host_->drawingPath()), drawing);
        QCOMPARE(readBytes(path("Zarn_Prof.txt")), profiles);

        QVERIFY(disk_->makeRoom());
        display_->click(window, MainOk);
        QVERIFY2(endedWithSuccess(), "zarn did not end by itself after the second apply");
        QCOMPARE(firstNoteText(host_->readDrawing()), before + QStringLiteral(" X1"));
        const ProfileStore saved = ProfileStore::load(path("Zarn_Prof.txt"));
        QCOMPARE(saved.name(saved.count()), QStringLiteral("Full disk"));
    }

    // Files beside zarn that only look like a save's leftovers are the user's.
    void filesOfTheUserSurviveAStart()
    {
        install();
        const QStringList names
            = {"Zarn_Prof.txt.backup", "Zarn.ini.backup", "Zarn_Prof.txt.241224", "Zarn.ini.AbC123"};
        for (const QString &name : names)
            QVERIFY(writeBytes(path(name), name.toUtf8()));
        const qulonglong window = start();
        QVERIFY(window);
        display_->click(window, MainCancel);
        QVERIFY2(endedWithSuccess(), "zarn did not end by itself after Отмена");
        for (const QString &name : names)
            QCOMPARE(readBytes(path(name)), name.toUtf8());
    }

    // "Добавить в словарь" on a dictionary in UTF-16 without its mark: the
    // user is told, the file is as it was.
    void dictionaryNotInUtf8IsNotRewritten()
    {
        install();
        const QString word = QStringLiteral("тверость");
        QByteArray unmarked;
        for (const QChar c : QStringLiteral("Окс\r\n"))
            unmarked.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        QVERIFY(writeBytes(path(SpellChecker::userDictionaryName()), unmarked));

        QTemporaryDir dir;
        const QString fixture = dir.filePath("misspelt.json");
        const QByteArray row = QStringLiteral("Острые кромки притупить").toUtf8();
        QByteArray sample = readBytes(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"));
        QVERIFY(sample.contains(row));
        QVERIFY(writeBytes(fixture, sample.replace(row, (word + QLatin1Char(' ')).toUtf8() + row)));
        // The menu's suggestions come first, as many as the dictionary gives.
        SpellChecker checker;
        const std::optional<DictionaryFiles> files = HunspellDictionary::locate();
        QVERIFY(files);
        checker.setDictionary(HunspellDictionary::load(*files));
        const qsizetype suggestions = checker.suggestions(word).size();

        const qulonglong window = start(fixture);
        QVERIFY(window);
        QVERIFY2(contextMenuOpened(2), "no context menu appeared");
        const qsizetype since = mark();
        for (qsizetype i = 0; i <= suggestions; ++i)
            display_->key(QStringLiteral("Down"));
        display_->key(QStringLiteral("Return"));
        QVERIFY2(messageAnswered(since), "the refused word was added without a word");
        QCOMPARE(readBytes(path(SpellChecker::userDictionaryName())), unmarked);
        display_->click(window, MainCancel);
        QVERIFY2(endedWithSuccess(), "zarn did not end by itself after Отмена");
        QCOMPARE(readBytes(path(SpellChecker::userDictionaryName())), unmarked);
    }
};

SMALL_DISK_TEST_MAIN(TestFullDisk)

#include "test_full_disk.moc"
