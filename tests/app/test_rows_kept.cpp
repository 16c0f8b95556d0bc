/*
 * Runs the main window inside the test process against a simulated host whose drawing is built
 * here, and checks what becomes of typed rows when a command refuses, asks or fails. A case starts
 * the window, edits a row, queues the answers to coming questions, and only then gives the
 * command. Afterwards it compares the recorded messages with the rows on screen, the host's model
 * and the profile file on disk. The window, the host and the folder are shared fixture state,
 * renewed or tidied around each case, so the cases do not lean on one another.
 */
#include "phrase_pick.h"
#include "borrowed_host.h"
#include "cadsim/drawing_file.h"
#include "file_fixture.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "store/profile_store.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "window_controls.h"
#include "app/zarn_application.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The messages are compared as whole texts, so a change of wording in the program has to be
// repeated here.
const QString Question = QStringLiteral("Изменения списка не внесены в чертеж. Продолжить без них?");
const QString TurnedOnApply = QStringLiteral("Список прочитан с листа «Лист1», а сейчас открыт лист «Лист2». "
                                             "Вернитесь на лист «Лист1» и нажмите «Внести изменения» снова.");
const QString TurnedOnDesignate = QStringLiteral("Список прочитан с листа «Лист1», а сейчас открыт лист «Лист2». "
                                                 "Вернитесь на лист «Лист1».");
// One profile in the file's own form: the line with $$$ carries the name, read back as «Корпус»,
// and the line after it is its single row.
const QStringList Profiles = {"$$$Корпус", "Сталь 45"};

// Two sheets; the list and another note on the first, a note of the same
// name on the second, which an apply there would hit.
QByteArray twoSheets()
{
    auto sheet = [](const char *name, double width, const QJsonArray &notes) {
        return QJsonObject {{"name", QString::fromUtf8(name)},
                            {"width", width},
                            {"height", 0.297},
                            {"notes", notes},
                            {"objects", QJsonArray {}}};
    };
    // Both notes of the first sheet get the same place; the cases tell notes apart by sheet,
    // position in the array and name.
    auto note = [](const char *name, const char *text) {
        return QJsonObject {
            {"name", QString::fromUtf8(name)}, {"text", QString::fromUtf8(text)}, {"x", 0.05}, {"y", 0.2}};
    };
    // The current sheet is «Лист1», so that is where the window reads its list. The \r parts the
    // rows: "первая\rвторая" arrives as two.
    const QJsonObject drawing {
        {"documentKind", 3},
        {"currentSheet", QStringLiteral("Лист1")},
        {"noteFormat", QJsonObject {{"charHeight", 0.0035}, {"lineSpacing", 0.0015}}},
        {"properties", QJsonObject {}},
        {"sheets",
         QJsonArray {sheet("Лист1", 0.42, {note("Zarn", "первая\rвторая"), note("Другая", "иная")}),
                     sheet("Лист2", 0.297, {note("Zarn", "на втором листе")})}},
        {"selection", QJsonArray {}}};
    return QJsonDocument(drawing).toJson();
}

}  // namespace

// Work a designer would lose without being told: rows written to another
// sheet than their own, rows thrown away by a command unasked, rows lost with
// the host.
class TestRowsKept : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    QString profilesPath() const { return dir_.filePath("Zarn_Prof.txt"); }

    // Keeps the order of the model, so a case can tell that a note was renamed where it stood:
    // position 1 changes from «Другая» to «Zarn» after a designation.
    QStringList noteNames(int sheet) const
    {
        QStringList names;
        for (const DrawingNote &note : host_->model().sheets.at(sheet).notes)
            names << note.name;
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The cases read the messages back with takeRecorded(), so recording has to be on before
        // the first of them.
        MessageBox::setRecording(true);
        writeUsualFiles();
    }

    // Written anew before every data row too: a host failure adds a profile to this file, and the
    // later count of 2 holds only from a fresh start with one.
    void init() { writeFixture(dir_, "Zarn_Prof.txt", cp1251Lines(Profiles)); }

    void cleanup()
    {
        // The window goes first, while the host it works on still exists. Messages left by a case
        // that stopped early are dropped, or the next case would find them among its own.
        window_.reset();
        host_.reset();
        MessageBox::takeRecorded();
    }

    // The host turned to another sheet: the apply and the designation write
    // nothing, no file and nothing in the drawing, and the rows stay; back on
    // the list's sheet the apply writes there.
    void anotherSheetIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("said");
        QTest::newRow("Внести изменения") << "CmdOk" << TurnedOnApply;
        QTest::newRow("Назначить") << "CmdSet" << TurnedOnDesignate;
    }

    void anotherSheetIsRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, said);
        startWindow(twoSheets());
        typeAtEnd(1, " X");
        // A selected note gives the designation something to work on, so the turned sheet is what
        // it has to refuse for.
        host_->model().selection = QStringList {"Другая@Лист1"};
        // Turned only after the window has read its rows from «Лист1». The snapshots below are
        // taken after the turn, so that the turn itself does not count as a change.
        host_->model().setCurrentSheet("Лист2");
        const QByteArray drawing = drawingJson(host_->model());
        const QByteArray profiles = TextFile::readAll(profilesPath());

        QTest::mouseClick(find(command), Qt::LeftButton);
        QCOMPARE(MessageBox::takeRecorded(), QStringList {said});
        QVERIFY(window_->isVisible());
        QCOMPARE(rowTexts(), (QStringList {"первая", "вторая X"}));
        QCOMPARE(drawingJson(host_->model()), drawing);
        QCOMPARE(TextFile::readAll(profilesPath()), profiles);

        host_->model().setCurrentSheet("Лист1");
        click("CmdOk");
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
        QVERIFY(!window_->isVisible());
        // The apply puts a <PARA> mark before each row, so the written text differs from the read
        // one even in the untouched first row.
        QCOMPARE(host_->model().sheets.at(0).notes.at(0).text,
                 QStringLiteral("<PARA  indent=15 findent=0>первая\r<PARA  indent=15 findent=0>вторая X"));
        QCOMPARE(host_->model().sheets.at(1).notes.at(0).text, QStringLiteral("на втором листе"));
    }

    // Every command that would throw the rows away asks first when they
    // were changed: "Нет" leaves everything as it was, "Да" goes on. Rows as
    // they were read are given up without a question.
    void commandsAskBeforeChangedRowsAreLost_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("answer");

        // Four commands with three cases each make twelve data rows. With rows as read no question
        // comes, and the answer column has no say.
        for (const char *command : {"CmdCancel", "close box", "OptTX", "CmdSet"}) {
            QTest::addRow("%s, rows edited, Нет", command) << command << true << false;
            QTest::addRow("%s, rows edited, Да", command) << command << true << true;
            QTest::addRow("%s, rows as read", command) << command << false << true;
        }
    }

    void commandsAskBeforeChangedRowsAreLost()
    {
        QFETCH(QString, command);
        QFETCH(bool, edited);
        QFETCH(bool, answer);
        startWindow(twoSheets());
        if (edited)
            typeAtEnd(0, " X");
        host_->model().selection = QStringList {"Другая@Лист1"};
        const QStringList before = rowTexts();
        // Queued before the command, because the question is asked and answered while the click or
        // the close is still being handled.
        MessageBox::setNextAnswers({answer});

        if (command == QLatin1String("close box"))
            window_->close();
        else
            QTest::mouseClick(find(command), Qt::LeftButton);

        QCOMPARE(MessageBox::takeRecorded(), edited ? QStringList {Question} : QStringList());
        // Unedited rows go on whatever the answer; edited ones only with "Да".
        const bool goesOn = !edited || answer;
        if (!goesOn) {
            QVERIFY(window_->isVisible());
            QCOMPARE(rowTexts(), before);
            // The click on OptTX has to be taken back along with the command: after "Нет" the
            // buttons must again show the mode the rows belong to.
            QVERIFY(find<QRadioButton>("OptZarn")->isChecked());
            QVERIFY(!find<QRadioButton>("OptTX")->isChecked());
            QCOMPARE(noteNames(0), (QStringList {"Zarn", "Другая"}));
            // The rows are still the window's: the apply writes them.
            click("CmdOk");
            QVERIFY(!window_->isVisible());
            QVERIFY(host_->model().sheets.at(0).notes.at(0).text.endsWith(
                QStringLiteral(">первая X\r"
                               "<PARA  indent=15 findent=0>вторая")));
        } else if (command == QLatin1String("OptTX")) {
            QVERIFY(find<QRadioButton>("OptTX")->isChecked());
            QCOMPARE(rowTexts(), QStringList {""});
        } else if (command == QLatin1String("CmdSet")) {
            // The designated note's text becomes the rows, and the note itself, second on the
            // sheet, now bears the list's name.
            QCOMPARE(rowTexts(), QStringList {"иная"});
            QCOMPARE(noteNames(0).at(1), QStringLiteral("Zarn"));
        } else {
            QVERIFY(!window_->isVisible());
            // The text without any <PARA> mark shows that no apply ran on the way out.
            QCOMPARE(host_->model().sheets.at(0).notes.at(0).text, QStringLiteral("первая\rвторая"));
        }
    }

    // Undone typing, or rows a profile filled, are nothing to lose.
    void rowsBackAsTheyWereAskNothing()
    {
        startWindow(twoSheets());
        typeAtEnd(0, " X");
        // One Ctrl+Z must take back the whole " X"; the rows then equal those read, and the change
        // of mode has nothing to ask about.
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(), (QStringList {"первая", "вторая"}));
        click("OptTX");
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
        QVERIFY(find<QRadioButton>("OptTX")->isChecked());

        // The profile's row differs from what the drawing holds, yet closing asks nothing, since
        // the user typed none of it. The comparison is retried because the rows may be filled only
        // after further events.
        chooseFromList(find<QComboBox>("CboProfile"), 1);
        QTRY_COMPARE(rowTexts(), QStringList {"Сталь 45"});
        window_->close();
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
        QVERIFY(!window_->isVisible());
    }

    // A failure of the host ends the program; rows the user changed are kept
    // as a profile first, and the message says where. Rows given up with "Да",
    // or never changed, are not kept.
    void aHostFailureKeepsChangedRows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("kept");

        // Rows are kept only when they were edited and not yet given up: the third case answers
        // "Да" before the host fails, the fourth has no edits.
        QTest::newRow("Внести изменения") << "CmdOk" << true << true;
        QTest::newRow("Назначить, before the question") << "CmdSet" << true << true;
        QTest::newRow("the other mode, after Да") << "OptTX" << true << false;
        QTest::newRow("Внести изменения, rows as read") << "CmdOk" << false << false;
    }

    void aHostFailureKeepsChangedRows()
    {
        QFETCH(QString, command);
        QFETCH(bool, edited);
        QFETCH(bool, kept);
        startWindow(twoSheets());
        if (edited)
            typeAtEnd(1, " X");
        // Only the change of mode uses this answer. The failure is set up after the start, so that
        // the window can still read its rows.
        MessageBox::setNextAnswers({true});
        const QByteArray profiles = TextFile::readAll(profilesPath());
        // The designation's first look at the host; the reading of the other
        // mode's note, after the question.
        host_->failOn(command == QLatin1String("OptTX") ? QStringLiteral("SelectByName")
                                                        : QStringLiteral("GetCurrentSheet"));

        QTest::mouseClick(find(command), Qt::LeftButton);
        QStringList said = MessageBox::takeRecorded();
        // The question is taken off first; what remains must be the failure alone. For CmdSet the
        // size of 1 also proves that the failure came before any question.
        if (command == QLatin1String("OptTX"))
            QCOMPARE(said.takeFirst(), Question);
        QCOMPARE(said.size(), 1);
        const QString failure = QStringLiteral("SOLIDWORKS не выполнил операцию %1.")
                                    .arg(command == QLatin1String("OptTX") ? "SelectByName" : "GetCurrentSheet");
        // Only the beginning is compared here, because a message about kept rows goes on with the
        // profile's name.
        QVERIFY2(said.first().startsWith(failure), qPrintable(said.first()));
        if (!kept) {
            QCOMPARE(said.first(), failure);
            QCOMPARE(TextFile::readAll(profilesPath()), profiles);
            return;
        }
        // Loaded again from disk, so the profile is known to be in the file and not just in the
        // window's memory. Profiles count from 1: the first is the one init() wrote, the second
        // holds the kept rows.
        const ProfileStore store = ProfileStore::load(profilesPath());
        QCOMPARE(store.count(), 2);
        QCOMPARE(store.name(1), QStringLiteral("Корпус"));
        QVERIFY2(store.name(2).startsWith(QStringLiteral("Несохранённый список ")), qPrintable(store.name(2)));
        QCOMPARE(store.rows(2), (QStringList {"первая", "вторая X"}));
        // The name's ending is not fixed in advance, so the name found in the file is used to
        // check that the message points to that very profile.
        QCOMPARE(said.first(), failure + QStringLiteral(" Строки сохранены в профиль «%1».").arg(store.name(2)));
    }
};

// Written out because QTEST_MAIN would make a plain QApplication, while these cases run in a
// ZarnApplication. It has to exist before any widget is created and outlives the test object.
int main(int argc, char **argv)
{
    ZarnApplication app(argc, argv);
    TestRowsKept test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_rows_kept.moc"
