#include "drawing_fixture.h"
#include "zarn_process_test.h"

#include <QTest>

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

}  // namespace

class TestCheckWindowProcess : public QObject, public ZarnProcessTest
{
    Q_OBJECT

    // F7, and the check window once it is shown and holds the keyboard
    // focus; 0 when it did not come.
    qulonglong checkAfterF7()
    {
        const qulonglong check = windowAfter([this] { display_->key(QStringLiteral("F7")); }, CheckTitle);
        return check && QTest::qWaitFor([&] { return display_->focusedWindow() == check; }, TimeoutMs) ? check : 0;
    }

    bool checkHiddenAfter(const QString &key)
    {
        return windowHiddenAfter([&] { display_->key(key); }, CheckTitle);
    }

private Q_SLOTS:
    void initTestCase() { startDisplay(); }
    void init() { install(); }
    void cleanup() { endAll(); }

    // The sample drawing with a slip in its last row, and its heading, which
    // the drafting rules find needless on a sheet without a characteristic.
    // F7 opens the check beside the main window; its heading line leads to
    // the heading option, unticked with Space; its row's line selects the
    // slip, which typing replaces. The apply with the check open ends zarn
    // by itself, and the drawing holds both edits.
    void theCheckLeadsToEachFinding()
    {
        startOnSampleEndingWith(Slip);
        const qulonglong window = window_;
        QVERIFY(window);  // also when the start failed before the window was looked for
        // Without a window manager no window takes the focus by itself.
        display_->focus(window);
        QTRY_COMPARE_WITH_TIMEOUT(display_->focusedWindow(), window, TimeoutMs);
        const QString before = firstNoteText(host_->readDrawing());
        QVERIFY(before.contains(QStringLiteral("Технические требования")));

        // Its size first, where it opens at the start; Escape gives the keys back.
        qulonglong check = checkAfterF7();
        QVERIFY2(check, "F7 opened no check window");
        const QSize checkSize = display_->geometry(check).size();
        QVERIFY2(checkHiddenAfter(QStringLiteral("Escape")), "Escape left the check window open");
        QTRY_COMPARE_WITH_TIMEOUT(display_->focusedWindow(), window, TimeoutMs);

        // The main window near the bottom edge, with just room for the check
        // on its left; on its right the settings dialog (256 pixels wide) fits.
        const QSize mainSize = display_->geometry(window).size();
        const QPoint moved(checkSize.width() + 2, Screen.bottom() - mainSize.height() - 10);
        QVERIFY(Screen.right() - (moved.x() + mainSize.width()) >= 256);
        display_->moveWindow(window, moved);
        QTRY_COMPARE_WITH_TIMEOUT(display_->geometry(window).topLeft(), moved, TimeoutMs);
        check = checkAfterF7();
        QVERIFY2(check, "F7 opened no check window");
        const QRect main = display_->geometry(window);
        const QRect place = display_->geometry(check);
        QVERIFY2(Screen.contains(place), qPrintable(rectText(place)));
        QVERIFY2(place.right() + 1 == main.left() && place.top() == main.top(),
                 qPrintable(rectText(place) + " beside " + rectText(main)));

        // The first line is the heading's: Enter goes to the option, Space unticks it.
        display_->key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(display_->focusedWindow(), window, TimeoutMs);
        display_->key(QStringLiteral("space"));
        // F7 in the main window hides the check, and again shows it, where
        // the row's line is the first now.
        QVERIFY2(checkHiddenAfter(QStringLiteral("F7")), "F7 left the check window open");
        QVERIFY2(checkAfterF7(), "F7 did not show the check again");
        display_->key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(display_->focusedWindow(), window, TimeoutMs);
        display_->type(QStringLiteral("3"));

        // The check stays open beside the main window through the apply.
        QVERIFY(!display_->windows(CheckTitle).isEmpty());
        display_->click(window, MainOk);
        QVERIFY2(endedWithSuccess(), qPrintable(said()));
        const QString after = firstNoteText(host_->readDrawing());
        QVERIFY2(!after.contains(QStringLiteral("Технические требования")), qPrintable(after));
        QVERIFY2(after.endsWith(QStringLiteral("Радиус R3.")), qPrintable(after));
        QVERIFY2(after.contains(QStringLiteral("Размеры для справок.")), qPrintable(after));
    }
};

QTEST_MAIN(TestCheckWindowProcess)
#include "test_check_window_process.moc"
