#include "drawing_fixture.h"
#include "zarn_process_test.h"

#include <QTest>

// A reference between the rows follows its item in the built zarn, run as a
// user runs it: its own process, the stand-in host on the bus, the window on
// an X display of the test's own, and the rewritten number read back from
// the drawing file after the apply.
namespace {

using namespace ZarnScreen;

}  // namespace

class TestReferenceProcess : public QObject, public ZarnProcessTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startDisplay(); }
    void init() { install(); }
    void cleanup() { endAll(); }

    // The sample drawing's third item refers to its second; a row inserted
    // below the first (Ctrl+Insert) makes that item the third, and the
    // drawing gets the reference rewritten. (The reference comes with the
    // drawing: typed through the X server, Cyrillic letters may come out of
    // order.)
    void aReferenceFollowsItsItemIntoTheDrawing()
    {
        startOnSampleEndingWith(QStringLiteral("Покрытие по п. 2"));
        const qulonglong window = window_;
        QVERIFY(window);  // also when the start failed before the window was looked for
        QVERIFY2(stillAnswers(), "zarn's window took no click");
        const QStringList before = firstNoteText(host_->readDrawing()).split(QLatin1Char('\r'));
        QCOMPARE(before.last(), QStringLiteral("Покрытие по п. 2"));

        display_->click(window, rowText(0));
        display_->key(QStringLiteral("ctrl+Insert"));
        // The new row has the focus; Latin letters type safely.
        display_->type(QStringLiteral("X1"));
        display_->click(window, MainOk);

        QVERIFY2(endedWithSuccess(), qPrintable(said()));
        QStringList after = before;
        after.insert(2, QStringLiteral("X1"));
        after.last() = QStringLiteral("Покрытие по п. 3");
        QCOMPARE(firstNoteText(host_->readDrawing()).split(QLatin1Char('\r')), after);
    }
};

QTEST_MAIN(TestReferenceProcess)
#include "test_reference_process.moc"
