// The start's reading begun aside, on a thread of its own while the window is
// built, against the same start read on the spot: the window, the message,
// the host's calls and its selection are the same in each case; a failing
// file or host call leaves undone exactly what the start on the spot leaves
// undone.

#include "borrowed_host.h"
#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/start_reading.h"
#include "window_controls.h"
#include "core/zarn_error.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// The row "a settings line no number" repeats these bytes with only the first line changed to "x",
// so a change here belongs there as well.
const QByteArray GoodIni("0\r\n0\r\n15\r\n6\r\n0\r\n0\r\n");
// One heading marked with "$$$" and one text under it. From this file the profile list is expected
// to hold two entries, one more than the headings.
const QByteArray GoodProfiles = QStringLiteral("$$$Вал\r\nСталь 45\r\n").toUtf8();
const QByteArray GoodLibrary = QStringLiteral("$$$Общие\r\nСталь 45\r\nРазмеры для справок\r\n").toUtf8();

struct Outcome
{
    QString result;  // "shown", "refused" or the failure's message
    QStringList rows;  // the rows the window shows
    QStringList profiles;  // the profile list's entries
    QStringList categories;  // the library's categories as the window lists them
    int hostCalls = 0;
    QStringList selection;  // the host's selection afterwards
    bool attachedHere = false;  // the host was attached on the test's own thread

    bool operator==(const Outcome &other) const
    {
        return result == other.result && rows == other.rows && profiles == other.profiles
            && categories == other.categories && hostCalls == other.hostCalls && selection == other.selection;
    }
};

char *describe(const Outcome &o)
{
    return qstrdup(qPrintable(QStringLiteral("%1 | rows %2 | profiles %3 | %6 categories | %4 host calls | "
                                             "selection %5")
                                  .arg(o.result, o.rows.join(QLatin1Char('/')), o.profiles.join(QLatin1Char('/')))
                                  .arg(o.hostCalls)
                                  .arg(o.selection.join(QLatin1Char('/')))
                                  .arg(o.categories.size())));
}

}  // namespace

namespace QTest {
// QCOMPARE finds this specialization by type, so a mismatch prints both outcomes in full.
template<>
char *toString(const Outcome &outcome)
{
    return describe(outcome);
}
}  // namespace QTest

class TestStartReading : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    // The window started as zarn starts it, the reading where told, in the
    // fixture's one folder, so that the messages name the same files.
    Outcome start(StartReading::Where where)
    {
        QFETCH(QByteArray, drawing);
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, profiles);
        QFETCH(QByteArray, library);
        QFETCH(int, failingCall);
        QFETCH(bool, noHost);

        writeBytes("Zarn.ini", ini);
        writeBytes("Zarn_Prof.txt", profiles);
        writeBytes("Zarn.txt", library);
        writeBytes("TX.txt", GoodLibrary);
        host_ = InProcessHost::fromJson(drawing);
        if (failingCall > 0)
            host_->failCall(failingCall);
        InProcessHost *borrowed = host_.get();
        QThread *const testThread = QThread::currentThread();
        Outcome outcome;
        const cad::Attach attach = [&]() -> std::unique_ptr<cad::Application> {
            outcome.attachedHere = QThread::currentThread() == testThread;
            if (noHost)
                throw ZarnError(QStringLiteral("Нет SOLIDWORKS"));
            return std::make_unique<BorrowedHost>(borrowed);
        };

        MessageBox::setRecording(true);
        {
            // As zarn starts: the reading first, then the window.
            StartReading reading(attach, dir_.path(), QLocale::c(), where);
            window_ = makeWindow(attach);
            try {
                if (window_->Load(reading)) {
                    outcome.result = QStringLiteral("shown");
                    outcome.rows = rowTexts();
                    const auto *box = find<QComboBox>("CboProfile");
                    for (int i = 0; i < box->count(); ++i)
                        outcome.profiles << box->itemText(i);
                    const auto *types = find<QComboBox>("CboZarnType");
                    for (int i = 0; i < types->count(); ++i)
                        outcome.categories << types->itemText(i);
                } else {
                    outcome.result = QStringLiteral("refused: ") + MessageBox::takeRecorded().join(QLatin1Char('/'));
                }
            } catch (const ZarnError &error) {
                outcome.result = error.message();
            }
            closeWindow();
        }
        MessageBox::setRecording(false);
        outcome.hostCalls = host_->callCount();
        outcome.selection = host_->model().selection;
        return outcome;
    }

private Q_SLOTS:
    void asideAsOnTheSpot_data()
    {
        QTest::addColumn<QByteArray>("drawing");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("profiles");
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<int>("failingCall");
        QTest::addColumn<bool>("noHost");
        QTest::addColumn<QString>("expected");  // the start of the outcome
        QTest::addColumn<bool>("noteRead");  // the reading's calls reached the host

        const QByteArray note = drawingJson({{QStringLiteral("Zarn"), QStringLiteral("первая\rвторая строка")}});
        QTest::newRow("a note") << note << GoodIni << GoodProfiles << GoodLibrary << 0 << false
                                << QStringLiteral("shown") << true;
        QTest::newRow("no note") << drawingJson({}) << GoodIni << GoodProfiles << GoodLibrary << 0 << false
                                 << QStringLiteral("shown") << true;
        QTest::newRow("no host") << note << GoodIni << GoodProfiles << GoodLibrary << 0 << true
                                 << QStringLiteral("Нет SOLIDWORKS") << false;
        QTest::newRow("a part, not a drawing") << drawingJson({}, {}, 1) << GoodIni << GoodProfiles << GoodLibrary << 0
                                               << false << QStringLiteral("refused: Откройте чертеж") << false;
        QTest::newRow("the document's kind fails") << note << GoodIni << GoodProfiles << GoodLibrary << 2 << false
                                                   << QStringLiteral("SOLIDWORKS не выполнил") << false;
        QTest::newRow("a settings line no number")
            << note << QByteArray("x\r\n0\r\n15\r\n6\r\n0\r\n0\r\n") << GoodProfiles << GoodLibrary << 0 << false
            << QStringLiteral("Файл") << false;
        QTest::newRow("profiles without a profile") << note << GoodIni << QByteArray("text\r\n") << GoodLibrary << 0
                                                    << false << QStringLiteral("Файл профилей") << false;
        QTest::newRow("a bad byte under the library's mark")
            << note << GoodIni << GoodProfiles << QByteArray("\xEF\xBB\xBF$$$A\r\n\xFF\r\n") << 0 << false
            << QStringLiteral("Файл") << false;
        // The largest library is taken apart while the note is read.
        QByteArray largest;
        for (int c = 1; c <= MaxCategories; ++c) {
            largest += QStringLiteral("$$$Категория %1\r\n").arg(c).toUtf8();
            for (int k = 1; k <= MaxPhrases; ++k)
                largest += QStringLiteral("Фраза %1 категории %2\r\n").arg(k).arg(c).toUtf8();
        }
        QTest::newRow("a note and the largest library")
            << note << GoodIni << GoodProfiles << largest << 0 << false << QStringLiteral("shown") << true;
        QTest::newRow("the reading's first call fails") << note << GoodIni << GoodProfiles << GoodLibrary << 3 << false
                                                        << QStringLiteral("SOLIDWORKS не выполнил") << true;
    }

    void asideAsOnTheSpot()
    {
        QFETCH(QString, expected);
        QFETCH(bool, noteRead);
        const Outcome onTheSpot = start(StartReading::Where::OnTheSpot);
        const Outcome aside = start(StartReading::Where::Aside);
        QVERIFY2(onTheSpot.result.startsWith(expected), qPrintable(onTheSpot.result));
        // Before the reading the host is asked for its document and the document's kind.
        QCOMPARE(onTheSpot.hostCalls > 2, noteRead);
        if (QByteArray(QTest::currentDataTag()) == "a note") {
            QCOMPARE(onTheSpot.rows, QStringList({"первая", "вторая строка"}));
            QCOMPARE(onTheSpot.profiles.size(), 2);
        }
        if (QByteArray(QTest::currentDataTag()) == "a note and the largest library") {
            QCOMPARE(onTheSpot.categories.size(), MaxCategories);
            QCOMPARE(onTheSpot.categories.last(), QStringLiteral("Категория 50"));
        }
        QCOMPARE(aside, onTheSpot);
        QVERIFY(onTheSpot.attachedHere);
        QVERIFY(!aside.attachedHere);
    }
};

QTEST_MAIN(TestStartReading)
#include "test_start_reading.moc"
