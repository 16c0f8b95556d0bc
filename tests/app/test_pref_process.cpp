#include "zarn_process_test.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The settings dialog's place and a settings file from other regional
// settings, seen through the built zarn on an X display of the test's own,
// against cadsim on the bus, as a user sees them.
namespace {

using namespace ZarnScreen;

const QRect Screen(0, 0, 1280, 1024);  // the display XDisplay starts

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

}  // namespace

class TestPrefProcess : public QObject, public ZarnProcessTest
{
    Q_OBJECT

    // cadsim on the sample drawing, zarn in the environment given, its main window.
    qulonglong startIn(const QProcessEnvironment &env)
    {
        startHost();
        if (QTest::currentTestFailed())
            return 0;
        startZarn(env);
        return QTest::currentTestFailed() ? 0 : mainWindow();
    }

private Q_SLOTS:
    void initTestCase() { startDisplay(); }
    void init() { install(); }
    void cleanup() { endAll(); }

    // The main window near the screen's right edge: the dialog opens wholly on
    // the screen, on the main window's left. Covered by the main window later,
    // a second "Настройки" brings it forward with the keyboard focus.
    void settingsDialogOnScreenAndBroughtForward()
    {
        const qulonglong window = startIn(display_->environment());
        QVERIFY2(window, qPrintable(said()));
        const QSize mainSize = display_->geometry(window).size();
        const QPoint nearTheEdge(Screen.right() - mainSize.width() - 20, 100);
        display_->moveWindow(window, nearTheEdge);
        QTRY_COMPARE_WITH_TIMEOUT(display_->geometry(window).topLeft(), nearTheEdge, XDisplay::StartTimeoutMs);

        const qulonglong dialog = windowAfter([&] { display_->click(window, MainPref); }, SettingsTitle);
        QVERIFY2(dialog, "the settings dialog did not open");
        const QRect main = display_->geometry(window);
        QRect place = display_->geometry(dialog);
        QVERIFY2(Screen.contains(place), qPrintable(rectText(place)));
        QVERIFY2(place.right() < main.left(), qPrintable(rectText(place) + " beside " + rectText(main)));
        QCOMPARE(place.top(), main.top());

        // The main window moved over the dialog and brought to the front with
        // the focus, as a click on it does under a window manager.
        display_->moveWindow(window, place.topLeft());
        QTRY_COMPARE_WITH_TIMEOUT(display_->geometry(window).topLeft(), place.topLeft(), XDisplay::StartTimeoutMs);
        display_->raiseAndFocus(window);
        const QPoint inBoth = place.center();
        QTRY_COMPARE_WITH_TIMEOUT(display_->windowAt(inBoth), window, XDisplay::StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(display_->focusedWindow(), window, XDisplay::StartTimeoutMs);

        display_->click(window, MainPref);
        QTRY_COMPARE_WITH_TIMEOUT(display_->windowAt(inBoth), dialog, XDisplay::StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(display_->focusedWindow(), dialog, XDisplay::StartTimeoutMs);
        QCOMPARE(display_->windows(SettingsTitle).size(), 1);
        // Brought forward where it stood, not placed anew.
        QCOMPARE(display_->geometry(dialog), place);

        display_->click(window, MainCancel);
        QTRY_VERIFY_WITH_TIMEOUT(display_->windows(MainWindowTitle).isEmpty(), XDisplay::StartTimeoutMs);
        display_->click(dialog, PrefCancel);
        QVERIFY2(endedWithSuccess(), qPrintable(said()));
    }

    // "2.5" in the settings file, zarn under Russian settings: it starts, and
    // the value counts as two and a half millimetres in the note it writes.
    void settingsWithAPointUnderRussianSettings()
    {
        QTemporaryDir locales;
        QVERIFY(locales.isValid());
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("ru_RU"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                         locales.filePath(QStringLiteral("ru_RU.UTF-8"))});
        QVERIFY2(localedef.waitForFinished(60000), "localedef did not end");
        QVERIFY2(QFile::exists(locales.filePath(QStringLiteral("ru_RU.UTF-8/LC_NUMERIC"))),
                 qPrintable(QString::fromLocal8Bit(localedef.readAllStandardError())));
        {
            QFile ini(path("Zarn.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write("0\r\n0\r\n2.5\r\n6\r\n0\r\n2\r\n");
        }

        QProcessEnvironment env = display_->environment();
        env.insert(QStringLiteral("LOCPATH"), locales.path());
        env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
        const qulonglong window = startIn(env);
        QVERIFY2(window, qPrintable(QStringLiteral("no main window: ") + said()));
        QVERIFY(display_->windows(MessageTitle).isEmpty());

        display_->click(window, MainOk);
        QVERIFY2(endedWithSuccess(), qPrintable(said()));
        const QString text = host_->readDrawing()
                                 .value("sheets")
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value("notes")
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value("text")
                                 .toString();
        // The numbered rows stand at paragraph plus indent, in the regional format.
        QVERIFY2(text.contains(QStringLiteral("<PARA  indent=8,5 findent=-6 number=on")), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestPrefProcess)

#include "test_pref_process.moc"
