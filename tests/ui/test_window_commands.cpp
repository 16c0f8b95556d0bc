#include "drawing_fixture.h"
#include "inprocess_host.h"
#include "main_window.h"
#include "settings_dialog.h"
#include "message_box.h"
#include "text_codec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The commands of the window's top row that reach beyond the rows:
// "Назначить" and "Настройки".
class TestWindowCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
        TextCodec::writeLines1251(dir_.filePath("Zarn.ini"), {"0", "0", "15", "6", "0", "0"});
        TextCodec::writeLines1251(dir_.filePath("Zarn.txt"), {"$$$Общие", "Фраза"});
        TextCodec::writeLines1251(dir_.filePath("Zarn_Prof.txt"), {});
    }

    void designating_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("another note") << QStringList{"Другая@Лист1"} << QStringList{} << QStringList{"b1", "b2"};
        QTest::newRow("nothing selected") << QStringList{} << QStringList{"Выделите одну заметку..."} << QStringList{"a"};
        QTest::newRow("two notes") << QStringList{"Другая@Лист1", "Zarn@Лист1"} << QStringList{"Выделите одну заметку..."}
                                   << QStringList{"a"};
        QTest::newRow("an object that is no note")
            << QStringList{"Линия1@Лист1"} << QStringList{"Необходимо выделить заметку"} << QStringList{"a"};
    }

    void designating()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, said);
        QFETCH(QStringList, rows);
        auto *host = InProcessHost::fromJson(drawingJson({{"Zarn", "a"}, {"Другая", "b1\rb2"}})).release();
        std::unique_ptr<cad::Application> owned(host);
        FrmMain window([&owned] { return std::move(owned); }, dir_.path(), QLocale::c());
        QVERIFY(window.Load());
        // The reading leaves its note selected; then the user selects in the drawing.
        QCOMPARE(host->model().selection, QStringList{"Zarn@Лист1"});
        host->model().selection = selected;

        QTest::mouseClick(window.findChild<QPushButton *>("CmdSet"), Qt::LeftButton);
        QCOMPARE(MessageBox::takeRecorded(), said);
        QStringList texts;
        for (const Row &row : window.rows().rows())
            texts << row.text;
        QCOMPARE(texts, rows);

        QStringList names;
        for (const DrawingNote &note : host->model().sheets.at(0).notes)
            names << note.name;
        if (said.isEmpty()) {
            QCOMPARE(names.at(1), QStringLiteral("Zarn"));
            QVERIFY2(names.at(0).startsWith("NN"), qPrintable(names.at(0)));
            // The designated note is the one read: the apply writes into it and adds none.
            QTest::mouseClick(window.findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
            const QVector<DrawingNote> &written = host->model().sheets.at(0).notes;
            QCOMPARE(written.size(), 2);
            QCOMPARE(written.at(1).name, QStringLiteral("Zarn"));
            QCOMPARE(written.at(1).text, QStringLiteral("<PARA  indent=15 findent=0>b1\r<PARA  indent=15 findent=0>b2"));
        } else {
            QCOMPARE(names, (QStringList{"Zarn", "Другая"}));
        }
    }

    void settingsDialogOpensOnceAndReloadsOnOk()
    {
        TextCodec::writeLines1251(dir_.filePath("Zarn.ini"), {"0", "0", "15", "6", "0", "2"});
        FrmMain window([] { return InProcessHost::fromJson(drawingJson({})); }, dir_.path(), QLocale::c());
        QVERIFY(window.Load());
        auto *pref = window.findChild<QPushButton *>("CmdPref");
        QTest::mouseClick(pref, Qt::LeftButton);
        QTest::mouseClick(pref, Qt::LeftButton);
        const QList<FrmPref *> dialogs = window.findChildren<FrmPref *>();
        QCOMPARE(dialogs.size(), 1);
        FrmPref *dialog = dialogs.first();
        QVERIFY(dialog->isVisible());
        // The main window goes on working while the dialog is open.
        QVERIFY(window.findChild<QCheckBox *>("ChkHead")->isEnabled());

        auto *paragraph = dialog->findChild<QLineEdit *>("TxtRed");
        paragraph->setText("-7");
        dialog->findChild<QCheckBox *>("ChkPoint")->setChecked(true);
        QCOMPARE(window.settings().paragraphIndent, 15.f);
        QTest::mouseClick(dialog->findChild<QPushButton *>("CmdOk"), Qt::LeftButton);
        QCOMPARE(window.settings().paragraphIndent, -7.f);
        QVERIFY(window.settings().periodAfterNumber());
        // The marker labels keep the form of the start.
        QCOMPARE(window.markerList().text(2), QStringLiteral("1 "));
        QTRY_VERIFY(window.findChildren<FrmPref *>().isEmpty());
        TextCodec::writeLines1251(dir_.filePath("Zarn.ini"), {"0", "0", "15", "6", "0", "0"});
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
        TextCodec::writeLines1251(dir_.filePath("Zarn_Prof.txt"), {"$$$П", "x"});
        const QByteArray drawingBefore = TextCodec::readFileBytes(drawing);
        const QByteArray profilesBefore = TextCodec::readFileBytes(dir_.filePath("Zarn_Prof.txt"));
        {
            FrmMain window([drawing] { return InProcessHost::fromFile(drawing); }, dir_.path(), QLocale::c());
            QVERIFY(window.Load());
            QTest::mouseClick(window.findChild<QPushButton *>("CmdCancel"), Qt::LeftButton);
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(TextCodec::readFileBytes(drawing), drawingBefore);
        QCOMPARE(TextCodec::readFileBytes(dir_.filePath("Zarn_Prof.txt")), profilesBefore);
        TextCodec::writeLines1251(dir_.filePath("Zarn_Prof.txt"), {});
    }

    // Choosing a category puts every row's text back: a change made by the
    // program, which records the insertion point as any such change does.
    void categoryChangeRecordsTheInsertionPoint()
    {
        TextCodec::writeLines1251(dir_.filePath("Zarn.txt"), {"$$$Общие", "Фраза", "$$$Другие", "Иная"});
        FrmMain window([] { return InProcessHost::fromJson(drawingJson({{"Zarn", "первая\rвторая строка"}})); },
                       dir_.path(), QLocale::c());
        QVERIFY(window.Load());
        auto *categories = window.findChild<QComboBox *>("CboZarnType");
        categories->setCurrentIndex(1);
        QCOMPARE(window.lastCaretPos(), int(QStringLiteral("вторая строка").size()));
        QCOMPARE(window.rows().row(0).text, QStringLiteral("первая"));
        TextCodec::writeLines1251(dir_.filePath("Zarn.txt"), {"$$$Общие", "Фраза"});
    }
};

QTEST_MAIN(TestWindowCommands)
#include "test_window_commands.moc"
