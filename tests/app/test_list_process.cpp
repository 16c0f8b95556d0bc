#include "cadsim_process.h"
#include "file_fixture.h"
#include "store/text_file.h"
#include "x_display.h"
#include "zarn_folder.h"
#include "zarn_screen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Lists in and out of the built zarn, run as a user runs it: a list copied
// in another program pasted as rows and applied to the drawing, and a row's
// text added to the phrase library, through the window on an X display of
// the test's own.
namespace {

using namespace ZarnScreen;

// A sheet with nothing on it: zarn starts with one empty row.
const QByteArray EmptyDrawing = R"({
    "documentKind": 3, "currentSheet": "Лист1",
    "sheets": [ { "name": "Лист1", "width": 0.42, "height": 0.297, "notes": [], "objects": [] } ],
    "selection": [] })";

QJsonArray notes(const QJsonObject &drawing)
{
    return drawing.value("sheets").toArray().at(0).toObject().value("notes").toArray();
}

// The note's lines without their paragraph tags.
QStringList noteLines(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("^<PARA[^>]*>"));
    QStringList lines = text.split(QLatin1Char('\r'));
    for (QString &line : lines)
        line.remove(tag);
    return lines;
}

}  // namespace

class TestListProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<XDisplay> display_;
    std::unique_ptr<ZarnFolder> folder_;
    std::unique_ptr<QProcess> zarn_;
    std::unique_ptr<QProcess> clipboard_;
    std::unique_ptr<CadsimProcess> host_;
    QTemporaryDir fixtures_;

    // The text copied in another program, which holds it while the test runs.
    void copy(const QString &text)
    {
        clipboard_ = std::make_unique<QProcess>();
        clipboard_->setProcessEnvironment(display_->environment());
        clipboard_->setProcessChannelMode(QProcess::SeparateChannels);
        clipboard_->start(QStringLiteral(CLIPBOARD_OWNER_PATH), {text});
        QVERIFY2(clipboard_->waitForStarted(XDisplay::StartTimeoutMs), qPrintable(clipboard_->errorString()));
        QByteArray said;
        while (!said.contains('\n') && clipboard_->waitForReadyRead(XDisplay::StartTimeoutMs))
            said += clipboard_->readAllStandardOutput();
        QVERIFY2(said == "ready\n", clipboard_->readAllStandardError().constData());
    }

    qulonglong startOn(const QByteArray &drawing)
    {
        host_ = std::make_unique<CadsimProcess>(writeFixture(fixtures_, QStringLiteral("drawing.json"), drawing));
        if (!host_->ready()) {
            qWarning("%s", qPrintable(host_->failure()));
            return 0;
        }
        zarn_ = std::make_unique<QProcess>();
        zarn_->setProcessEnvironment(display_->environment());
        zarn_->start(folder_->path("zarn"), {});
        if (!zarn_->waitForStarted(XDisplay::StartTimeoutMs))
            return 0;
        const qulonglong window = display_->waitForWindow(MainWindowTitle);
        if (!window)
            qWarning("no main window; zarn said: %s", zarn_->readAllStandardError().constData());
        return window;
    }

    bool endedByItself() { return zarn_->waitForFinished(EndTimeoutMs) && zarn_->exitStatus() == QProcess::NormalExit; }

private Q_SLOTS:
    void initTestCase()
    {
        display_ = std::make_unique<XDisplay>();
        QVERIFY2(display_->ready(), qPrintable(display_->failure()));
        QVERIFY(fixtures_.isValid());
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
        if (clipboard_) {
            // Its input closed, the owner lets the clipboard go and ends.
            clipboard_->closeWriteChannel();
            if (!clipboard_->waitForFinished(EndTimeoutMs))
                clipboard_->kill();
            clipboard_->waitForFinished();
        }
        zarn_.reset();
        clipboard_.reset();
        host_.reset();
        folder_.reset();
    }

    // Three lines pasted with Ctrl+Shift+V into the empty row become three
    // rows, their numbers dropped; the apply writes them and zarn ends.
    void threeLinesPastedAsRowsAndApplied()
    {
        copy(QStringLiteral("1. Сталь 45 ГОСТ 1050-2013.\r\n2. Неуказанные радиусы 2 мм.\r\n\r\n"
                            "3. Покрытие Хим.Окс.прм.\r\n"));
        const qulonglong window = startOn(EmptyDrawing);
        QVERIFY(window);
        QVERIFY(notes(host_->readDrawing()).isEmpty());

        display_->click(window, rowText(0));
        display_->key(QStringLiteral("ctrl+shift+v"));
        display_->click(window, MainOk);

        QVERIFY2(endedByItself(), "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        const QJsonArray written = notes(host_->readDrawing());
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.at(0).toObject().value("name").toString(), QStringLiteral("Zarn"));
        const QString text = written.at(0).toObject().value("text").toString();
        QCOMPARE(noteLines(text),
                 QStringList({QStringLiteral("Сталь 45 ГОСТ 1050-2013."), QStringLiteral("Неуказанные радиусы 2 мм."),
                              QStringLiteral("Покрытие Хим.Окс.прм.")}));
        // Numbered by the note, as rows numbered automatically are.
        QVERIFY2(text.startsWith(QStringLiteral("<PARA")) && text.contains(QStringLiteral("number=on")),
                 qPrintable(text));
    }

    // The row's text, pasted in, added to the first category from the row's
    // context menu: the Windows-1251 library then holds it where it belongs,
    // every other byte as it was.
    void aPhraseAddedToAWindows1251Library()
    {
        QFile::remove(folder_->path("Zarn.txt"));
        QVERIFY(QFile::copy(QStringLiteral(ZARN_TEST_DATA "/list_library.txt"), folder_->path("Zarn.txt")));
        const QString phrase = QStringLiteral("Неуказанные радиусы 2 мм ±0,5.");
        copy(phrase);
        const qulonglong window = startOn(EmptyDrawing);
        QVERIFY(window);

        display_->click(window, rowText(0));
        display_->key(QStringLiteral("ctrl+shift+v"));
        // The menu is a window of zarn's own, without a title; its last entry adds the phrase.
        const QStringList before = display_->windowsOfClass(ZarnClass);
        display_->click(window, rowText(0), RightButton);
        qulonglong menu = 0;
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                for (const QString &id : display_->windowsOfClass(ZarnClass)) {
                    if (!before.contains(id))
                        menu = id.toULongLong();
                }
                return menu != 0;
            }(),
            "no context menu appeared", XDisplay::StartTimeoutMs);
        const QRect shown = display_->geometry(menu);
        display_->click(menu, QPoint(shown.width() / 2, shown.height() - 12));

        const QByteArray expected = TextFile::readAll(QStringLiteral(ZARN_TEST_DATA "/list_library_added.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(TextFile::readAll(folder_->path("Zarn.txt")), expected, XDisplay::StartTimeoutMs);
        QVERIFY(display_->windows(MessageTitle).isEmpty());

        display_->click(window, MainOk);
        QVERIFY2(endedByItself(), "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        QCOMPARE(noteLines(notes(host_->readDrawing()).at(0).toObject().value("text").toString()),
                 QStringList {QStringLiteral("Неуказанные радиусы 2 мм <MOD-PM>0,5.")});
        QCOMPARE(TextFile::readAll(folder_->path("Zarn.txt")), expected);
    }
};

QTEST_MAIN(TestListProcess)
#include "test_list_process.moc"
