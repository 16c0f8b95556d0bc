#include "borrowed_host.h"
#include "cadsim/drawing_file.h"
#include "drawing_fixture.h"
#include "file_fixture.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "note/marker_list.h"
#include "ui/message_box.h"
#include "note/note_reader.h"
#include "store/profile_store.h"
#include "store/settings_file.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "window_controls.h"
#include "app/zarn_application.h"
#include "core/zarn_error.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

const QStringList Profiles = {"$$$Корпус", "Сталь 45", "$$$Крышка", "Покрытие Хим.Окс.прм"};

// A list as the reader gives it back: each row's text, marker and split mark.
using ListRows = QStringList;

qsizetype splitMarkRow(const ListRows &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).endsWith(QLatin1Char('*')))
            return i;
    }
    return -1;
}

}  // namespace

// Every host call of an apply fails in turn. Whichever it is, the program ends
// through its failure path with that one message, the profiles file (written
// before the drawing is touched) is whole and keeps the rows typed, and the
// drawing holds a whole list: the reader finds the old rows or the new ones,
// never a mixture or nothing.
class TestApplySweep : public QObject, protected WindowOnDrawing
{
    Q_OBJECT
    QString profilesPath_;

    // What the reader finds in the drawing; none when it cannot read it.
    std::optional<ListRows> readList(const QByteArray &drawing) const
    {
        try {
            auto host = InProcessHost::fromJson(drawing);
            const Settings settings = SettingsFile::read(dir_.filePath("Zarn.ini"), QLocale::c());
            const MarkerList markers(settings.periodAfterNumber());
            const NoteReading reading = readNoteFromDrawing(*host->CurrentDocument(),
                                                            {NoteMode::requirements(), settings.paragraphIndent,
                                                             &markers, settings.periodAfterNumber(), QLocale::c()});
            ListRows rows;
            for (const Row &row : reading.rows)
                rows << QStringLiteral("%1|%2%3").arg(row.text).arg(row.marker).arg(row.splitMark ? "*" : "");
            return rows;
        } catch (const ZarnError &) {
            return std::nullopt;
        }
    }

    // One apply on the fixture: the window edits the list (the rows in
    // changed, -1 for the last one; the split mark moved when splitAt is a row), stores a profile, and
    // applies with the given host call failing (0: none). Returns the number
    // of host calls the apply made and the exit code of the event loop; the
    // drawing as the host left it goes to drawn.
    std::pair<int, int> apply(const QByteArray &drawing, const QList<int> &changed, int splitAt, int failing,
                              QByteArray &drawn)
    {
        writeFixture(dir_, "Zarn_Prof.txt", cp1251Lines(Profiles));
        // The drawing stays in memory: a file would be written and synced at
        // every change, thousands of times over the sweep.
        const std::unique_ptr<FrmMain> made = makeWindow(drawing);
        FrmMain &window = *made;
        InProcessHost *host = host_.get();
        if (!window.Load())
            return {-1, -1};

        for (const int changedRow : changed) {
            const int row = changedRow < 0 ? shownRowCount(&window) - 1 : changedRow;
            QLineEdit *edit = findControl<QComboBox>(&window, rowControl("CboZarn", row))->lineEdit();
            edit->end(false);
            typeKeys(edit, QStringLiteral(" (изменено)"));
        }
        if (splitAt >= 0)
            QTest::mouseClick(findControl<QRadioButton>(&window, rowControl("OptSep", splitAt)), Qt::LeftButton);
        QLineEdit *profileName = findControl<QComboBox>(&window, "CboProfile")->lineEdit();
        profileName->selectAll();
        typeKeys(profileName, QStringLiteral("Новый"));
        QTest::mouseClick(findControl<QPushButton>(&window, "CmdAddProfile"), Qt::LeftButton);

        const int before = host->callCount();
        int code = 0;
        if (failing > 0) {
            host->failCall(failing);
            QTimer::singleShot(0, &window, [&window] {
                QTest::mouseClick(findControl<QPushButton>(&window, "CmdOk"), Qt::LeftButton);
            });
            // Only against a hang: a run that ends neither way fails the test.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
            watchdog.start(10000);
            code = QCoreApplication::exec();
        } else {
            QTest::mouseClick(findControl<QPushButton>(&window, "CmdOk"), Qt::LeftButton);
        }
        if (window.isVisible())
            return {-1, -1};
        drawn = drawingJson(host->model());
        return {host->callCount() - before, code};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
        profilesPath_ = dir_.filePath("Zarn_Prof.txt");
        writeFile("Zarn.ini", {"0", "0", "15", "6", "0", "0"});
        writeFile("Zarn.txt", {"$$$Общие", "Сталь 45"});
    }

    void cleanup() { MessageBox::takeRecorded(); }

    void everyFailingCallLeavesAWholeList_data()
    {
        QTest::addColumn<Notes>("notes");
        QTest::addColumn<Properties>("properties");
        QTest::addColumn<int>("splitAt");  // the row given the split mark, -1 for none
        // Two parts that stay two are updated in place, one after the other,
        // behind a whole copy of the new list in one note: while that copy
        // stands, a reading finds the new rows without their split. Those
        // states are counted apart; the new first part beside the old second
        // one is a fault like any other mixture.
        QTest::addColumn<bool>("partsInPlace");
        // The rows edited, -1 for the last; the first and the last row change
        // each part of a split list.
        QTest::addColumn<QList<int>>("changed");
        const QList<int> bothEnds {0, -1};
        // The drawing as an apply without an edit left it: notes in Zarn's own
        // markup, which a part that stays as it was matches to the letter.
        QTest::addColumn<bool>("rewritten");

        const Properties legacy
            = {{"RowQuantity", "2"}, {"N1", "1. "}, {"Zarn1", "Первый"}, {"N2", "2. "}, {"Zarn2", "Второй"}};
        QTest::newRow("one note") << Notes {{"Zarn", "Первый\rВторой"}} << Properties() << -1 << false << bothEnds
                                  << false;
        QTest::newRow("one note split in two")
            << Notes {{"Zarn", "Первый\rВторой\rТретий"}} << Properties() << 0 << false << bothEnds << false;
        QTest::newRow("two notes merged into one") << Notes {{"Zarn1", "Первый"}, {"Zarn2", "Второй\rТретий"}}
                                                   << Properties() << 2 << false << bothEnds << false;
        QTest::newRow("rows from document properties to a note")
            << Notes() << legacy << -1 << false << bothEnds << false;
        QTest::newRow("rows from document properties to two notes")
            << Notes() << legacy << 0 << false << bothEnds << false;
        QTest::newRow("a first part alone split in two")
            << Notes {{"Zarn1", "Первый\rВторой\rТретий"}} << Properties() << 0 << false << bothEnds << false;
        QTest::newRow("one note beside document properties, split in two")
            << Notes {{"Zarn", "Первый\rВторой\rТретий"}} << legacy << 1 << false << bothEnds << false;
        const Notes twoParts {{"Zarn1", "Первый"}, {"Zarn2", "Второй\rТретий"}};
        QTest::newRow("two notes stay two") << twoParts << Properties() << -1 << true << bothEnds << false;
        QTest::newRow("two notes of Zarn stay two") << twoParts << Properties() << -1 << true << bothEnds << true;
        // One part as it was: the other is updated alone.
        QTest::newRow("two notes of Zarn stay two, the first part edited")
            << twoParts << Properties() << -1 << true << QList<int> {0} << true;
        QTest::newRow("two notes of Zarn stay two, the second part edited")
            << twoParts << Properties() << -1 << true << QList<int> {-1} << true;
    }

    void everyFailingCallLeavesAWholeList()
    {
        QFETCH(Notes, notes);
        QFETCH(Properties, properties);
        QFETCH(int, splitAt);
        QFETCH(bool, partsInPlace);
        QFETCH(QList<int>, changed);
        QFETCH(bool, rewritten);

        QByteArray drawing = drawingJson(notes, properties);
        if (rewritten) {
            QByteArray written;
            QCOMPARE(apply(drawing, {}, -1, 0, written).second, 0);
            drawing = written;
        }
        const std::optional<ListRows> oldList = readList(drawing);
        QVERIFY(oldList);
        QByteArray drawn;
        const auto [calls, cleanCode] = apply(drawing, changed, splitAt, 0, drawn);
        QVERIFY(calls > 0);
        QCOMPARE(cleanCode, 0);
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
        const std::optional<ListRows> newList = readList(drawn);
        QVERIFY(newList);
        QVERIFY2(*newList != *oldList, "the apply left the list as it was: the sweep could not tell them apart");
        QVERIFY(TextFile::readAll(profilesPath_) != cp1251Lines(Profiles));
        const ProfileStore saved = ProfileStore::load(profilesPath_);
        // The rows typed, as a profile keeps them.
        QStringList typed;
        for (const QString &row : *newList)
            typed << row.left(row.lastIndexOf(QLatin1Char('|')));

        // The new rows in one piece: the split mark on the last row, as a
        // single note reads.
        ListRows onePiece;
        if (partsInPlace) {
            const qsizetype secondPart = splitMarkRow(*newList) + 1;
            QVERIFY(secondPart > 0);
            QCOMPARE(splitMarkRow(*oldList) + 1, secondPart);
            for (QString row : *newList) {
                if (row.endsWith(QLatin1Char('*')))
                    row.chop(1);
                onePiece << row;
            }
            onePiece.last() += QLatin1Char('*');
        }

        int withoutList = 0;
        int inOnePiece = 0;
        for (int n = 1; n <= calls; ++n) {
            const auto [made, code] = apply(drawing, changed, splitAt, n, drawn);
            QVERIFY2(made >= 0, qPrintable(QStringLiteral("call %1: the window was left open").arg(n)));
            QCOMPARE(code, ZarnApplication::FailureExitCode);
            const QStringList messages = MessageBox::takeRecorded();
            QCOMPARE(messages.size(), 1);
            QVERIFY2(messages.first().startsWith(QStringLiteral("SOLIDWORKS не выполнил операцию")),
                     qPrintable(messages.first()));
            // The profiles as the apply saves them, and the rows it could not
            // write kept after them, whatever call failed.
            const ProfileStore kept = ProfileStore::load(profilesPath_);
            QCOMPARE(kept.count(), saved.count() + 1);
            for (int p = 1; p <= saved.count(); ++p) {
                QCOMPARE(kept.name(p), saved.name(p));
                QCOMPARE(kept.rows(p), saved.rows(p));
            }
            const QString keptName = kept.name(kept.count());
            QVERIFY2(keptName.startsWith(QStringLiteral("Несохранённый список ")), qPrintable(keptName));
            QCOMPARE(kept.rows(kept.count()), typed);
            QVERIFY2(messages.first().endsWith(QStringLiteral(" Строки сохранены в профиль «%1».").arg(keptName)),
                     qPrintable(messages.first()));
            const std::optional<ListRows> left = readList(drawn);
            if (left && partsInPlace && *left == onePiece) {
                ++inOnePiece;
            } else if (!left || (*left != *oldList && *left != *newList)) {
                ++withoutList;
                qWarning("call %d of %d (%s): the drawing holds neither list: %s", n, calls,
                         qPrintable(messages.first()), left ? qPrintable(left->join(" / ")) : "unreadable");
            }
        }
        qInfo("%s: %d fault points, %d left no whole list", QTest::currentDataTag(), calls, withoutList);
        if (partsInPlace)
            qInfo("%s: %d of them left the new rows in one piece", QTest::currentDataTag(), inOnePiece);
        QCOMPARE(withoutList, 0);
    }
};

int main(int argc, char **argv)
{
    ZarnApplication app(argc, argv);
    TestApplySweep test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_apply_sweep.moc"
