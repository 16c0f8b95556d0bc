#include "drawing_fixture.h"
#include "zarn_process_test.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The drafting rules' marks in the built zarn, run as a user runs it: its own
// process, the stand-in host on the bus, the window on an X display of the
// test's own, driven with the mouse and the keyboard.
namespace {

using namespace ZarnScreen;

}  // namespace

class TestRowCheckProcess : public QObject, public ZarnProcessTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startDisplay(); }
    void init() { install(); }
    void cleanup() { endAll(); }

    // A slip in a row of the drawing's note is put right from the row's
    // context menu: below the message, which cannot be chosen, the fix comes
    // first, and the apply writes it. (The slip comes with the drawing: typed
    // through the X server, Cyrillic letters may come out of order.)
    void aSlipFixedFromTheContextMenu()
    {
        const QString slip = QStringLiteral("2.5 мм на сторону.");
        startOnSampleEndingWith(slip);
        const qulonglong window = window_;
        QVERIFY(window);  // also when the start failed before the window was looked for
        const QString before = firstNoteText(host_->readDrawing());
        QVERIFY(before.endsWith(slip));

        QVERIFY2(contextMenuOpened(2), "no context menu appeared");
        QVERIFY2(chosenFromMenu({QStringLiteral("Down"), QStringLiteral("Return")}), "the menu stayed");
        display_->click(window, MainOk);

        QVERIFY2(endedByItself(), "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        QCOMPARE(firstNoteText(host_->readDrawing()),
                 before.chopped(slip.size()) + QStringLiteral("2,5 мм на сторону."));
    }
};

QTEST_MAIN(TestRowCheckProcess)
#include "test_row_check_process.moc"
