#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"
#include "ui/message_box.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "window_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The commands of the window's top row that reach beyond the rows:
// "Назначить" and "Настройки".
class TestWindowCommands : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
        writeFile("Zarn.ini", {"0", "0", "15", "6", "0", "0"});
        writeFile("Zarn.txt", {"$$$Общие", "Фраза"});
        writeFile("Zarn_Prof.txt", {});
    }

    void cleanup() { closeWindow(); }

    void designating_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("another note") << QStringList {"Другая@Лист1"} << QStringList {} << QStringList {"b1", "b2"};
        QTest::newRow("nothing selected")
            << QStringList {} << QStringList {"Выделите одну заметку..."} << QStringList {"a"};
        QTest::newRow("two notes") << QStringList {"Другая@Лист1", "Zarn@Лист1"}
                                   << QStringList {"Выделите одну заметку..."} << QStringList {"a"};
        QTest::newRow("an object that is no note")
            << QStringList {"Линия1@Лист1"} << QStringList {"Необходимо выделить заметку"} << QStringList {"a"};
    }

    void designating()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, said);
        QFETCH(QStringList, rows);
        window_ = makeWindow(drawingJson({{"Zarn", "a"}, {"Другая", "b1\rb2"}}));
        InProcessHost *host = host_.get();
        const DrawingModel &drawing = host->model();
        QVERIFY(window_->Load());
        // The reading leaves its note selected; then the user selects in the drawing.
        QCOMPARE(host->model().selection, QStringList {"Zarn@Лист1"});
        host->model().selection = selected;

        QTest::mouseClick(findControl<QPushButton>(window_.get(), "CmdSet"), Qt::LeftButton);
        QCOMPARE(MessageBox::takeRecorded(), said);
        QStringList texts;
        for (int i = 0; i < shownRowCount(window_.get()); ++i)
            texts << findControl<QComboBox>(window_.get(), rowControl("CboZarn", i))->lineEdit()->text();
        QCOMPARE(texts, rows);

        QStringList names;
        for (const DrawingNote &note : host->model().sheets.at(0).notes)
            names << note.name;
        if (said.isEmpty()) {
            QCOMPARE(names.at(1), QStringLiteral("Zarn"));
            QVERIFY2(names.at(0).startsWith("NN"), qPrintable(names.at(0)));
            // The designated note is the one read: the apply writes into it and adds none.
            QTest::mouseClick(findControl<QPushButton>(window_.get(), "CmdOk"), Qt::LeftButton);
            const QVector<DrawingNote> &written = drawing.sheets.at(0).notes;
            QCOMPARE(written.size(), 2);
            QCOMPARE(written.at(1).name, QStringLiteral("Zarn"));
            QCOMPARE(written.at(1).text,
                     QStringLiteral("<PARA  indent=15 findent=0>b1\r<PARA  indent=15 findent=0>b2"));
        } else {
            QCOMPARE(names, (QStringList {"Zarn", "Другая"}));
        }
    }

    static QList<FrmPref *> settingsDialogs()
    {
        QList<FrmPref *> found;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<FrmPref *>(top))
                found << dialog;
        }
        return found;
    }

    void settingsDialogOpensOnceAndReloadsOnOk()
    {
        writeFile("Zarn.ini", {"0", "0", "15", "6", "0", "2"});
        const QString numbered = QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>");
        window_ = makeWindow(drawingJson({{"Zarn", numbered + "a\rb"}}));
        const DrawingModel &drawing = host_->model();
        QVERIFY(window_->Load());
        auto *pref = findControl<QPushButton>(window_.get(), "CmdPref");
        QTest::mouseClick(pref, Qt::LeftButton);
        QTest::mouseClick(pref, Qt::LeftButton);
        // A window of its own, not the main window's child.
        const QList<FrmPref *> dialogs = settingsDialogs();
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(window_->findChildren<FrmPref *>().isEmpty());
        FrmPref *dialog = dialogs.first();
        QVERIFY(dialog->isVisible());
        // The main window goes on working while the dialog is open.
        QVERIFY(findControl<QCheckBox>(window_.get(), "ChkHead")->isEnabled());

        auto *paragraph = findControl<QLineEdit>(dialog, "TxtRed");
        paragraph->setText("-7");
        findControl<QCheckBox>(dialog, "ChkPoint")->setChecked(true);
        QTest::mouseClick(findControl<QPushButton>(dialog, "CmdOk"), Qt::LeftButton);
        // The marker labels keep the form of the start.
        QCOMPARE(findControl<QComboBox>(window_.get(), "CboN(0)")->itemText(2), QStringLiteral("1 "));
        QTRY_VERIFY(settingsDialogs().isEmpty());
        // The apply composes with the settings read again: paragraph -7 puts the
        // numbers at the indent alone, and a period follows each number.
        QTest::mouseClick(findControl<QPushButton>(window_.get(), "CmdOk"), Qt::LeftButton);
        QCOMPARE(drawing.sheets.at(0).notes.at(0).text,
                 QStringLiteral("<PARA  indent=6 findent=-6 number=on ntype=1 nformat=$$.>a\rb"));
        writeFile("Zarn.ini", {"0", "0", "15", "6", "0", "0"});
    }

    void cancelRightAfterStartLeavesEverythingUntouched()
    {
        QTemporaryDir drawingDir;
        const QString drawing = drawingDir.filePath("drawing.json");
        {
            QFile file(drawing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(drawingJson({{"Zarn", "a\rb"}}, {{"RowQuantity", "2"}}));
        }
        writeFile("Zarn_Prof.txt", {"$$$П", "x"});
        const QByteArray drawingBefore = TextFile::readAll(drawing);
        const QByteArray profilesBefore = TextFile::readAll(dir_.filePath("Zarn_Prof.txt"));
        window_ = makeWindow([drawing] { return InProcessHost::fromFile(drawing); });
        QVERIFY(window_->Load());
        QTest::mouseClick(findControl<QPushButton>(window_.get(), "CmdCancel"), Qt::LeftButton);
        QVERIFY(!window_->isVisible());
        closeWindow();
        QCOMPARE(TextFile::readAll(drawing), drawingBefore);
        QCOMPARE(TextFile::readAll(dir_.filePath("Zarn_Prof.txt")), profilesBefore);
        writeFile("Zarn_Prof.txt", {});
    }

    // Choosing a category puts every row's text back: a change made by the
    // program, which records the insertion point as any such change does.
    void categoryChangeRecordsTheInsertionPoint()
    {
        writeFile("Zarn.txt", {"$$$Общие", "Фраза", "$$$Другие", "Иная"});
        startWindowOnNote(QStringLiteral("первая\rвторая строка"));
        QLineEdit *first = findControl<QComboBox>(window_.get(), "CboZarn(0)")->lineEdit();
        QLineEdit *second = findControl<QComboBox>(window_.get(), "CboZarn(1)")->lineEdit();
        // Typing at the end of the first row records position 7.
        first->setFocus();
        first->end(false);
        QTest::keyClick(first, Qt::Key_X);
        auto *categories = findControl<QComboBox>(window_.get(), "CboZarnType");
        categories->setCurrentIndex(1);
        // The second row was set last, so the sign goes at its end, not at 7.
        QTest::mouseClick(second, Qt::LeftButton);
        QTest::mouseClick(findControl<QPushButton>(window_.get(), "CmdPM"), Qt::LeftButton);
        QCOMPARE(second->text(), QStringLiteral("вторая строка") + QChar(0x00B1));
        QCOMPARE(first->text(), QStringLiteral("перваяx"));
        writeFile("Zarn.txt", {"$$$Общие", "Фраза"});
    }
};

QTEST_MAIN(TestWindowCommands)
#include "test_window_commands.moc"
