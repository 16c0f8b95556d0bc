#include "borrowed_host.h"
#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "window_controls.h"
#include "app/zarn_application.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Properties = QMap<QString, QString>;

namespace {

const QStringList Profiles = {"$$$Корпус", "Сталь 45", "Размеры для справок.", "$$$Крышка", "Покрытие Хим.Окс.прм"};

// Legacy rows stand beside the note; the apply removes them in the order
// RowQuantity, then N k and Zarn k for k = 1 … 100.
const Properties Legacy
    = {{"RowQuantity", "2"}, {"N1", "1. "}, {"Zarn1", "a"}, {"N50", "50. "}, {"Zarn50", "b"}, {"Zarn100", "c"}};

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace

// A host call that fails in the middle of the apply command ends the program
// with that one message; the profiles file, written first, is whole, and what
// the host did before the failure stays done.
class TestApplyFailure : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    QString drawingPath_;

    void start()
    {
        QFile::remove(drawingPath_);
        QFile drawing(drawingPath_);
        QVERIFY(drawing.open(QIODevice::WriteOnly));
        drawing.write(drawingJson({{"Zarn", "Первый\rВторой"}}, Legacy));
        drawing.close();
        window_ = makeWindowOn(InProcessHost::fromFile(drawingPath_));
        QVERIFY(window_->Load());
        QVERIFY(window_->isVisible());
    }

    QJsonObject drawnNote() const
    {
        return readJson(drawingPath_)["sheets"].toArray().at(0)["notes"].toArray().at(0).toObject();
    }

    QStringList drawnProperties() const { return readJson(drawingPath_)["properties"].toObject().keys(); }

    void clickApply() { click("CmdOk"); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
        drawingPath_ = dir_.filePath("drawing.json");
        writeFile("Zarn.ini", {"0", "0", "15", "6", "0", "0"});
        writeFile("Zarn.txt", {"$$$Общие", "Сталь 45"});
        writeFile("profiles.txt", Profiles);
    }

    void init()
    {
        // The line above the first profile is not part of the store: only a rewrite drops it.
        writeFile("Zarn_Prof.txt", QStringList {"вне профилей"} + Profiles);
    }

    void cleanup()
    {
        window_.reset();
        host_.reset();
        MessageBox::takeRecorded();
    }

    // The fixture as the failure cases start from it, applied without a failure.
    void applyWithoutAFailure()
    {
        start();
        if (QTest::currentTestFailed())
            return;
        clickApply();
        QVERIFY(!window_->isVisible());
        QCOMPARE(drawnProperties(), QStringList());
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
        QCOMPARE(drawnNote()["text"].toString(),
                 QStringLiteral("<PARA  indent=15 findent=0>Первый\r<PARA  indent=15 findent=0>Второй"));
    }

    void failureStopsTheApply_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QStringList>("propertiesLeft");
        QTest::addColumn<QString>("noteText");
        QTest::addColumn<bool>("moved");

        const QString composed = QStringLiteral("<PARA  indent=15 findent=0>Первый\r<PARA  indent=15 findent=0>Второй");
        // The legacy properties are removed last, once the note holds the new
        // text and stands in its place. The 101st removal is the one of "Zarn50"
        // (after "RowQuantity" come "N1", "Zarn1", "N2", ...). The removals are
        // not waited for, so the host goes on with the rest and the next call
        // reports the failure: only "Zarn50" is left.
        QTest::newRow("legacy removal") << "RemoveDocProperty" << 101 << QStringList {"Zarn50"} << composed << true;
        QTest::newRow("replacing the text") << "ReplaceNoteText" << 1 << Legacy.keys() << "Первый\rВторой" << false;
        QTest::newRow("placing the written note") << "MoveAnnotation" << 1 << Legacy.keys() << composed << false;
    }

    void failureStopsTheApply()
    {
        QFETCH(QString, operation);
        QFETCH(int, occurrence);
        QFETCH(QStringList, propertiesLeft);
        QFETCH(QString, noteText);
        QFETCH(bool, moved);

        start();
        if (QTest::currentTestFailed())
            return;
        host_->failOn(operation, occurrence);
        QTimer::singleShot(0, window_.get(), [this] { clickApply(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        const int code = QCoreApplication::exec();

        QCOMPARE(code, ZarnApplication::FailureExitCode);
        QCOMPARE(MessageBox::takeRecorded(),
                 QStringList {QStringLiteral("SOLIDWORKS не выполнил операцию %1.").arg(operation)});
        QVERIFY(!window_->isVisible());
        QCOMPARE(TextFile::readAll(dir_.filePath("Zarn_Prof.txt")), TextFile::readAll(dir_.filePath("profiles.txt")));
        QCOMPARE(drawnProperties(), propertiesLeft);
        const QJsonObject note = drawnNote();
        QCOMPARE(note["name"].toString(), "Zarn");
        QCOMPARE(note["text"].toString(), noteText);
        // Where the fixture put it unless the move ran.
        QCOMPARE(note["x"].toDouble() != 0.05, moved);
        QCOMPARE(note["y"].toDouble() != 0.2, moved);
    }
};

int main(int argc, char **argv)
{
    ZarnApplication app(argc, argv);
    TestApplyFailure test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_apply_failure.moc"
