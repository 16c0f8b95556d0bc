#include "cadsim_process.h"
#include "store/text_file.h"
#include "x_display.h"
#include "zarn_folder.h"
#include "zarn_screen.h"

#include <QFile>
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

class TestRowCheckProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<XDisplay> display_;
    std::unique_ptr<ZarnFolder> folder_;
    std::unique_ptr<QProcess> zarn_;
    std::unique_ptr<CadsimProcess> host_;
    QTemporaryDir fixtures_;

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

    // A slip in a row of the drawing's note is put right from the row's
    // context menu: below the message, which cannot be chosen, the fix comes
    // first, and the apply writes it. (The slip comes with the drawing: typed
    // through the X server, Cyrillic letters may come out of order.)
    void aSlipFixedFromTheContextMenu()
    {
        const QString row = QStringLiteral("Острые кромки притупить R0,3...0,5.");
        const QString slip = QStringLiteral("2.5 мм на сторону.");
        QByteArray drawing = TextFile::readAll(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"));
        QVERIFY(drawing.contains(row.toUtf8()));
        drawing.replace(row.toUtf8(), slip.toUtf8());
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
        QVERIFY2(window, zarn_->readAllStandardError().constData());
        QTest::qWait(300);
        const QString before = firstNoteText(host_->readDrawing());
        QVERIFY(before.endsWith(slip));

        // The menu is a window of zarn's own, without a title.
        const qsizetype windows = display_->windowsOfClass(ZarnClass).size();
        display_->click(window, rowTextStart(2), RightButton);
        QTRY_VERIFY2_WITH_TIMEOUT(display_->windowsOfClass(ZarnClass).size() > windows, "no context menu appeared",
                                  XDisplay::StartTimeoutMs);
        QTest::qWait(200);
        display_->key(QStringLiteral("Down"));
        display_->key(QStringLiteral("Return"));
        QTRY_COMPARE(display_->windowsOfClass(ZarnClass).size(), windows);
        display_->click(window, MainOk);

        QVERIFY2(zarn_->waitForFinished(EndTimeoutMs) && zarn_->exitStatus() == QProcess::NormalExit,
                 "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        QCOMPARE(firstNoteText(host_->readDrawing()),
                 before.chopped(slip.size()) + QStringLiteral("2,5 мм на сторону."));
    }
};

QTEST_MAIN(TestRowCheckProcess)
#include "test_row_check_process.moc"
