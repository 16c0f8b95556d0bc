#include "drawing_fixture.h"
#include "store/text_file.h"
#include "zarn_process_test.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// Lists in and out of the built zarn, run as a user runs it: a list copied
// in another program pasted as rows and applied to the drawing, and a row's
// text added to the phrase library, through the window on an X display of
// the test's own.
namespace {

using namespace ZarnScreen;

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

class TestListProcess : public QObject, public ZarnProcessTest
{
    Q_OBJECT

    std::unique_ptr<QProcess> clipboard_;

    // The text copied in another program, which holds it while the test runs.
    void copy(const QString &text)
    {
        clipboard_ = std::make_unique<QProcess>();
        clipboard_->setProcessEnvironment(display_->environment());
        clipboard_->setProcessChannelMode(QProcess::SeparateChannels);
        clipboard_->start(QStringLiteral(CLIPBOARD_OWNER_PATH), {text});
        QVERIFY2(clipboard_->waitForStarted(TimeoutMs), qPrintable(clipboard_->errorString()));
        QByteArray answer;
        while (!answer.contains('\n') && clipboard_->waitForReadyRead(TimeoutMs))
            answer += clipboard_->readAllStandardOutput();
        QVERIFY2(answer == "ready\n", clipboard_->readAllStandardError().constData());
    }

private Q_SLOTS:
    void initTestCase() { startDisplay(); }
    void init() { install(); }

    void cleanup()
    {
        endAll();
        if (clipboard_) {
            // Its input closed, the owner lets the clipboard go and ends.
            clipboard_->closeWriteChannel();
            if (!clipboard_->waitForFinished(EndTimeoutMs))
                clipboard_->kill();
            clipboard_->waitForFinished();
        }
        clipboard_.reset();
    }

    // Three lines pasted with Ctrl+Shift+V into the empty row become three
    // rows, their numbers dropped; the apply writes them and zarn ends.
    void threeLinesPastedAsRowsAndApplied()
    {
        copy(QStringLiteral("1. Сталь 45 ГОСТ 1050-2013.\r\n2. Неуказанные радиусы 2 мм.\r\n\r\n"
                            "3. Покрытие Хим.Окс.прм.\r\n"));
        startOnDrawing(EmptyDrawing);
        const qulonglong window = window_;
        QVERIFY(window);  // also when the start failed before the window was looked for
        QVERIFY(notes(host_->readDrawing()).isEmpty());

        display_->click(window, rowText(0));
        display_->key(QStringLiteral("ctrl+shift+v"));
        display_->click(window, MainOk);

        QVERIFY2(endedWithSuccess(), qPrintable(said()));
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
        QFile::remove(path("Zarn.txt"));
        QVERIFY(QFile::copy(QStringLiteral(ZARN_TEST_DATA "/list_library.txt"), path("Zarn.txt")));
        const QString phrase = QStringLiteral("Неуказанные радиусы 2 мм ±0,5.");
        copy(phrase);
        startOnDrawing(EmptyDrawing);
        const qulonglong window = window_;
        QVERIFY(window);  // also when the start failed before the window was looked for

        display_->click(window, rowText(0));
        display_->key(QStringLiteral("ctrl+shift+v"));
        // Up in the menu just opened goes to its last entry, which adds the phrase.
        QVERIFY2(contextMenuOpened(0), "no context menu appeared");
        QVERIFY2(chosenFromMenu({QStringLiteral("Up"), QStringLiteral("Return")}), "the menu stayed");

        const QByteArray expected = TextFile::readAll(QStringLiteral(ZARN_TEST_DATA "/list_library_added.txt"));
        QTRY_COMPARE_WITH_TIMEOUT(TextFile::readAll(path("Zarn.txt")), expected, TimeoutMs);
        QVERIFY(display_->windows(MessageTitle).isEmpty());

        display_->click(window, MainOk);
        QVERIFY2(endedWithSuccess(), qPrintable(said()));
        QCOMPARE(noteLines(notes(host_->readDrawing()).at(0).toObject().value("text").toString()),
                 QStringList {QStringLiteral("Неуказанные радиусы 2 мм <MOD-PM>0,5.")});
        QCOMPARE(TextFile::readAll(path("Zarn.txt")), expected);
    }
};

QTEST_MAIN(TestListProcess)
#include "test_list_process.moc"
