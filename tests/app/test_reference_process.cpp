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

// A reference between the rows follows its item in the built zarn, run as a
// user runs it: its own process, the stand-in host on the bus, the window on
// an X display of the test's own, and the rewritten number read back from
// the drawing file after the apply.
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

class TestReferenceProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<XDisplay> display_;
    std::unique_ptr<ZarnFolder> folder_;
    std::unique_ptr<QProcess> zarn_;
    std::unique_ptr<CadsimProcess> host_;
    QTemporaryDir fixtures_;

    // zarn takes the mouse: a right click in a row opens the row's menu (a
    // window of zarn's own, without a title), and Escape closes it. A click
    // that came before the window took input is made again.
    bool takesInput(qulonglong window)
    {
        const qsizetype windows = display_->windowsOfClass(ZarnClass).size();
        for (int attempt = 0; attempt < 5; ++attempt) {
            display_->click(window, rowTextStart(0), RightButton);
            if (QTest::qWaitFor([&] { return display_->windowsOfClass(ZarnClass).size() > windows; }, 3000)) {
                display_->key(QStringLiteral("Escape"));
                return QTest::qWaitFor([&] { return display_->windowsOfClass(ZarnClass).size() == windows; },
                                       XDisplay::StartTimeoutMs);
            }
        }
        return false;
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

    // The sample drawing's third item refers to its second; a row inserted
    // below the first (Ctrl+Insert) makes that item the third, and the
    // drawing gets the reference rewritten. (The reference comes with the
    // drawing: typed through the X server, Cyrillic letters may come out of
    // order.)
    void aReferenceFollowsItsItemIntoTheDrawing()
    {
        const QString row = QStringLiteral("Острые кромки притупить R0,3...0,5.");
        QByteArray drawing = TextFile::readAll(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"));
        QVERIFY(drawing.contains(row.toUtf8()));
        drawing.replace(row.toUtf8(), QStringLiteral("Покрытие по п. 2").toUtf8());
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
        QVERIFY2(takesInput(window), "zarn's window took no click");
        const QStringList before = firstNoteText(host_->readDrawing()).split(QLatin1Char('\r'));
        QCOMPARE(before.last(), QStringLiteral("Покрытие по п. 2"));

        display_->click(window, rowText(0));
        display_->key(QStringLiteral("ctrl+Insert"));
        // The new row has the focus; Latin letters type safely.
        display_->type(QStringLiteral("X1"));
        display_->click(window, MainOk);

        QVERIFY2(zarn_->waitForFinished(EndTimeoutMs) && zarn_->exitStatus() == QProcess::NormalExit,
                 "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        QStringList after = before;
        after.insert(2, QStringLiteral("X1"));
        after.last() = QStringLiteral("Покрытие по п. 3");
        QCOMPARE(firstNoteText(host_->readDrawing()).split(QLatin1Char('\r')), after);
    }
};

QTEST_MAIN(TestReferenceProcess)
#include "test_reference_process.moc"
