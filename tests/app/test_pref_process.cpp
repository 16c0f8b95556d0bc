#include "cadsim_process.h"
#include "x_display.h"
#include "zarn_screen.h"
#include "zarn_folder.h"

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

class TestPrefProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<XDisplay> display_;
    std::unique_ptr<ZarnFolder> folder_;
    std::unique_ptr<CadsimProcess> host_;
    std::unique_ptr<QProcess> zarn_;

    // What XDisplay does not offer: moving, raising and focusing a window,
    // and asking which window holds the focus or shows at a point.
    QString xdotool(const QStringList &arguments) const
    {
        QProcess tool;
        QProcessEnvironment env = display_->environment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(XDisplay::StartTimeoutMs);
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }

    qulonglong focusedWindow() const { return xdotool({QStringLiteral("getwindowfocus")}).toULongLong(); }

    // The window a person sees at the point of the screen: the topmost there.
    qulonglong windowAt(QPoint at) const
    {
        const QStringList lines
            = xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                       QStringLiteral("getmouselocation"), QStringLiteral("--shell")})
                  .split(QLatin1Char('\n'));
        for (const QString &line : lines)
            if (line.startsWith(QLatin1String("WINDOW=")))
                return line.mid(7).toULongLong();
        return 0;
    }

    void moveWindow(qulonglong window, QPoint to) const
    {
        xdotool(
            {QStringLiteral("windowmove"), QString::number(window), QString::number(to.x()), QString::number(to.y())});
    }

    void startZarn(const QProcessEnvironment &env)
    {
        host_ = std::make_unique<CadsimProcess>(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"));
        QVERIFY2(host_->ready(), qPrintable(host_->failure()));
        zarn_ = std::make_unique<QProcess>();
        zarn_->setProcessEnvironment(env);
        zarn_->start(folder_->path("zarn"), {});
        QVERIFY2(zarn_->waitForStarted(XDisplay::StartTimeoutMs), qPrintable(zarn_->errorString()));
    }

    // The main window shown, or the message that stood in its place.
    qulonglong mainWindow()
    {
        const QDeadlineTimer deadline(XDisplay::StartTimeoutMs);
        do {
            if (const QStringList found = display_->windows(MainWindowTitle); !found.isEmpty()) {
                // Shown before its controls answer the mouse.
                QTest::qWait(300);
                return found.first().toULongLong();
            }
            if (!display_->windows(MessageTitle).isEmpty() || zarn_->state() == QProcess::NotRunning)
                return 0;
            QTest::qWait(50);
        } while (!deadline.hasExpired());
        return 0;
    }

    bool endedByItself()
    {
        return zarn_->waitForFinished(EndTimeoutMs) && zarn_->exitStatus() == QProcess::NormalExit
            && zarn_->exitCode() == 0;
    }

    QString said() { return QString::fromUtf8(zarn_->readAllStandardError()); }

private Q_SLOTS:
    void initTestCase()
    {
        display_ = std::make_unique<XDisplay>();
        QVERIFY2(display_->ready(), qPrintable(display_->failure()));
    }

    void init()
    {
        folder_ = std::make_unique<ZarnFolder>();
        QVERIFY(folder_->ok());
    }

    void cleanup()
    {
        if (zarn_ && zarn_->state() != QProcess::NotRunning) {
            zarn_->kill();
            zarn_->waitForFinished();
        }
        zarn_.reset();
        host_.reset();
        folder_.reset();
    }

    // The main window near the screen's right edge: the dialog opens wholly on
    // the screen, on the main window's left. Covered by the main window later,
    // a second "Настройки" brings it forward with the keyboard focus.
    void settingsDialogOnScreenAndBroughtForward()
    {
        startZarn(display_->environment());
        const qulonglong window = mainWindow();
        QVERIFY2(window, qPrintable(said()));
        const QSize mainSize = display_->geometry(window).size();
        const QPoint nearTheEdge(Screen.right() - mainSize.width() - 20, 100);
        moveWindow(window, nearTheEdge);
        QTRY_COMPARE_WITH_TIMEOUT(display_->geometry(window).topLeft(), nearTheEdge, XDisplay::StartTimeoutMs);

        display_->click(window, MainPref);
        const qulonglong dialog = display_->waitForWindow(SettingsTitle);
        QVERIFY2(dialog, "the settings dialog did not open");
        const QRect main = display_->geometry(window);
        QRect place = display_->geometry(dialog);
        QVERIFY2(Screen.contains(place), qPrintable(rectText(place)));
        QVERIFY2(place.right() < main.left(), qPrintable(rectText(place) + " beside " + rectText(main)));
        QCOMPARE(place.top(), main.top());

        // The main window moved over the dialog and brought to the front with
        // the focus, as a click on it does under a window manager.
        moveWindow(window, place.topLeft());
        QTRY_COMPARE_WITH_TIMEOUT(display_->geometry(window).topLeft(), place.topLeft(), XDisplay::StartTimeoutMs);
        xdotool({QStringLiteral("windowraise"), QString::number(window)});
        xdotool({QStringLiteral("windowfocus"), QString::number(window)});
        const QPoint inBoth = place.center();
        QTRY_COMPARE_WITH_TIMEOUT(windowAt(inBoth), window, XDisplay::StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), window, XDisplay::StartTimeoutMs);

        display_->click(window, MainPref);
        QTRY_COMPARE_WITH_TIMEOUT(windowAt(inBoth), dialog, XDisplay::StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), dialog, XDisplay::StartTimeoutMs);
        QCOMPARE(display_->windows(SettingsTitle).size(), 1);
        // Brought forward where it stood, not placed anew.
        QCOMPARE(display_->geometry(dialog), place);

        display_->click(window, MainCancel);
        QTRY_VERIFY_WITH_TIMEOUT(display_->windows(MainWindowTitle).isEmpty(), XDisplay::StartTimeoutMs);
        display_->click(dialog, PrefCancel);
        QVERIFY2(endedByItself(), qPrintable(said()));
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
            QFile ini(folder_->path("Zarn.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write("0\r\n0\r\n2.5\r\n6\r\n0\r\n2\r\n");
        }

        QProcessEnvironment env = display_->environment();
        env.insert(QStringLiteral("LOCPATH"), locales.path());
        env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
        startZarn(env);
        const qulonglong window = mainWindow();
        QVERIFY2(window, qPrintable(QStringLiteral("no main window: ") + said()));
        QVERIFY(display_->windows(MessageTitle).isEmpty());

        display_->click(window, MainOk);
        QVERIFY2(endedByItself(), qPrintable(said()));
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
