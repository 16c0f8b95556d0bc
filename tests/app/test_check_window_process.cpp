#include "cadsim_process.h"
#include "store/text_file.h"
#include "x_display.h"
#include "zarn_folder.h"
#include "zarn_screen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// «Проверка» (F7) in the built zarn, run as a user runs it: its own process,
// the stand-in host on the bus, the windows on an X display of the test's
// own, driven with the keyboard. Each key is sent once the key before it has
// shown its effect: the window it was to show, or the focus it was to move.
namespace {

using namespace ZarnScreen;

const QRect Screen(0, 0, 1280, 1024);  // the display XDisplay starts
const QString CheckTitle = QStringLiteral("^Проверка$");
const QString Slip = QStringLiteral("Радиус R2.5.");

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString firstNoteText(const QJsonObject &drawing)
{
    return drawing.value("sheets")
        .toArray()
        .at(0)
        .toObject()
        .value("notes")
        .toArray()
        .at(0)
        .toObject()
        .value("text")
        .toString();
}

}  // namespace

class TestCheckWindowProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<XDisplay> display_;
    std::unique_ptr<ZarnFolder> folder_;
    std::unique_ptr<QProcess> zarn_;
    std::unique_ptr<CadsimProcess> host_;
    QTemporaryDir fixtures_;

    QString said() { return QString::fromUtf8(zarn_->readAllStandardError()); }

    // The check window shown, with the keyboard focus; 0 when it did not come.
    qulonglong checkWindowShown() const
    {
        const qulonglong window = display_->waitForWindow(CheckTitle);
        if (!window)
            return 0;
        const QDeadlineTimer deadline(XDisplay::StartTimeoutMs);
        while (display_->focusedWindow() != window) {
            if (deadline.hasExpired())
                return 0;
            QThread::msleep(20);
        }
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        display_ = std::make_unique<XDisplay>();
        QVERIFY2(display_->ready(), qPrintable(display_->failure()));
        QVERIFY(fixtures_.isValid());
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

    // The sample drawing with a slip in its last row, and its heading, which
    // the drafting rules find needless on a sheet without a characteristic.
    // F7 opens the check beside the main window; its heading line leads to
    // the heading option, unticked with Space; its row's line selects the
    // slip, which typing replaces. The apply with the check open ends zarn
    // by itself, and the drawing holds both edits.
    void theCheckLeadsToEachFinding()
    {
        const QString row = QStringLiteral("Острые кромки притупить R0,3...0,5.");
        QByteArray drawing = TextFile::readAll(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"));
        QVERIFY(drawing.contains(row.toUtf8()));
        drawing.replace(row.toUtf8(), Slip.toUtf8());
        const QString fixture = fixtures_.filePath(QStringLiteral("drawing.json"));
        {
            QFile file(fixture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(drawing), drawing.size());
        }
        folder_ = std::make_unique<ZarnFolder>();
        QVERIFY(folder_->ok());
        host_ = std::make_unique<CadsimProcess>(fixture);
        QVERIFY2(host_->ready(), qPrintable(host_->failure()));
        zarn_ = std::make_unique<QProcess>();
        zarn_->setProcessEnvironment(display_->environment());
        zarn_->start(folder_->path("zarn"), {});
        QVERIFY2(zarn_->waitForStarted(XDisplay::StartTimeoutMs), qPrintable(zarn_->errorString()));
        const qulonglong window = display_->waitForWindow(MainWindowTitle);
        QVERIFY2(window, qPrintable(said()));
        // Without a window manager no window takes the focus by itself.
        display_->focus(window);
        QTRY_COMPARE_WITH_TIMEOUT(display_->focusedWindow(), window, XDisplay::StartTimeoutMs);
        const QString before = firstNoteText(host_->readDrawing());
        QVERIFY(before.contains(QStringLiteral("Технические требования")));

        // Its size first, where it opens at the start; Escape gives the keys back.
        display_->key(QStringLiteral("F7"));
        qulonglong check = checkWindowShown();
        QVERIFY2(check, "F7 opened no check window");
        const QSize checkSize = display_->geometry(check).size();
        display_->key(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(display_->windows(CheckTitle).isEmpty(), XDisplay::StartTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(display_->focusedWindow(), window, XDisplay::StartTimeoutMs);

        // The main window near the bottom edge, with just room for the check
        // on its left; on its right the settings dialog (256 pixels wide) fits.
        const QSize mainSize = display_->geometry(window).size();
        const QPoint moved(checkSize.width() + 2, Screen.bottom() - mainSize.height() - 10);
        QVERIFY(Screen.right() - (moved.x() + mainSize.width()) >= 256);
        display_->moveWindow(window, moved);
        QTRY_COMPARE_WITH_TIMEOUT(display_->geometry(window).topLeft(), moved, XDisplay::StartTimeoutMs);
        display_->key(QStringLiteral("F7"));
        check = checkWindowShown();
        QVERIFY2(check, "F7 opened no check window");
        const QRect main = display_->geometry(window);
        const QRect place = display_->geometry(check);
        QVERIFY2(Screen.contains(place), qPrintable(rectText(place)));
        QVERIFY2(place.right() + 1 == main.left() && place.top() == main.top(),
                 qPrintable(rectText(place) + " beside " + rectText(main)));

        // The first line is the heading's: Enter goes to the option, Space unticks it.
        display_->key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(display_->focusedWindow(), window, XDisplay::StartTimeoutMs);
        display_->key(QStringLiteral("space"));
        // F7 in the main window hides the check, and again shows it, where
        // the row's line is the first now.
        display_->key(QStringLiteral("F7"));
        QTRY_VERIFY_WITH_TIMEOUT(display_->windows(CheckTitle).isEmpty(), XDisplay::StartTimeoutMs);
        display_->key(QStringLiteral("F7"));
        QVERIFY2(checkWindowShown(), "F7 did not show the check again");
        display_->key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(display_->focusedWindow(), window, XDisplay::StartTimeoutMs);
        display_->type(QStringLiteral("3"));

        // The check stays open beside the main window through the apply.
        QVERIFY(!display_->windows(CheckTitle).isEmpty());
        display_->click(window, MainOk);
        QVERIFY2(zarn_->waitForFinished(EndTimeoutMs) && zarn_->exitStatus() == QProcess::NormalExit,
                 "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        const QString after = firstNoteText(host_->readDrawing());
        QVERIFY2(!after.contains(QStringLiteral("Технические требования")), qPrintable(after));
        QVERIFY2(after.endsWith(QStringLiteral("Радиус R3.")), qPrintable(after));
        QVERIFY2(after.contains(QStringLiteral("Размеры для справок.")), qPrintable(after));
    }
};

QTEST_MAIN(TestCheckWindowProcess)
#include "test_check_window_process.moc"
