/*
 * Runs the window against a real cadsim process over D-Bus and checks both ends: the rows the
 * controls show and the notes in the drawing file after the apply. Each case starts in startOn,
 * which writes the settings, drops the previous window and host, then launches cadsim on a fresh
 * copy of the drawing and opens the window on it. The cases share one settings and library
 * directory, so cleanup puts back the profile file and demands that no recorded message is left
 * unclaimed. Expected rows are compared as one string built by shownRows.
 */
#include "phrase_pick.h"
#include "file_fixture.h"
#include "window_controls.h"
#include "cadsim_process.h"
#include "host/dbus_cad_host.h"
#include "drawing_fixture.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Heading = QStringLiteral("Технические требования");
// number=off keeps the heading out of the automatic numbering, so the first row after it still
// gets number 1.
const QString HeadingTag = QStringLiteral("<PARA  indent=15 findent=0 number=off>");
// The three rows of the sample drawing's note, as the window shows them.
const QString SampleRow1 = QStringLiteral("* Размеры для справок.");
// Holds a plus-minus sign, which the drawing stores as a tag; the apply test relies on this row to
// check that conversion.
const QString SampleRow2 = QStringLiteral("Неуказанные предельные отклонения размеров: H14, h14, ±IT14/2.");
const QString SampleRow3 = QStringLiteral("Острые кромки притупить R0,3...0,5.");
// A phrase of the first category of the library shipped in data/.
const QString PickedPhrase = QStringLiteral("Общие допуски по ГОСТ 30893.1-2002-m.");

// True only when the file opened and took all the bytes, so a short write fails the calling
// QVERIFY instead of leaving a half-written fixture.
bool saveBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray sourceData(const char *name)
{
    // The macro has to expand to a string literal: it is joined with "/" at compile time.
    return readBytes(QStringLiteral(ZARN_SOURCE_DATA "/") + QLatin1String(name));
}

// The shipped settings (paragraph 15, indent 6, no period) with the period
// setting of the case.
QByteArray settingsWithPeriod(bool numberPoint)
{
    QByteArray ini = sourceData("Zarn.ini");
    // Splitting at the line feed alone leaves the carriage return at the end of each line, which
    // is why the replacement below carries its own and the join restores CRLF.
    QList<QByteArray> lines = ini.split('\n');
    // Index 4 is the fifth line of the shipped file; the settings are positional here, so a line
    // inserted above it in data/Zarn.ini would make this overwrite another one.
    lines[4] = numberPoint ? "1\r" : "0\r";
    return lines.join('\n');
}

}  // namespace

// The whole road: cadsim serves a drawing file on the bus, the window reads the
// note through it, the user's clicks change the rows, and the apply command's
// result is read back from the drawing file cadsim wrote.
class TestNoteE2E : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    QTemporaryDir fixtures_;
    std::unique_ptr<CadsimProcess> cadsim_;
    // Numbers the drawing files, so each start gets a name of its own and never meets a file an
    // earlier cadsim wrote to.
    int fixtureCount_ = 0;

    // cadsim on a copy of the drawing, and the window started against it.
    void startOn(const QByteArray &drawing, bool numberPoint = false)
    {
        // Written before the window is started, since the period setting has to be in place when
        // it reads its settings. A failed check here leaves only this helper, not the test that
        // called it.
        QVERIFY(saveBytes(dir_.filePath("Zarn.ini"), settingsWithPeriod(numberPoint)));
        // One host on the bus at a time: a second cadsim would find the name taken.
        closeWindow();
        // The window goes first and the host second, so no window is left attached to a process
        // that has ended.
        cadsim_.reset();
        const QString fixture = fixtures_.filePath(QStringLiteral("drawing%1.json").arg(++fixtureCount_));
        QVERIFY(saveBytes(fixture, drawing));
        cadsim_ = std::make_unique<CadsimProcess>(fixture);
        // Nothing may attach before the host reports ready; on failure the process's own
        // explanation becomes the test message.
        QVERIFY2(cadsim_->ready(), qPrintable(cadsim_->failure()));
        // The locale is given explicitly, so the Russian texts expected below do not depend on the
        // machine's settings.
        startWindow(&DBusCadHost::attach, QLocale(QLocale::Russian, QLocale::Russia));
    }

    void startOnSample() { startOn(sourceData("sample_drawing.json")); }

    QCheckBox *option(const char *name) const { return find<QCheckBox>(QLatin1String(name)); }

    // "marker|text|numbered|split" per row as the controls show them, " / " between rows.
    QString shownRows() const
    {
        // Example: a manual "1." row followed by an unnumbered last row that carries the split
        // mark gives "1. |Слово|0| / |Другое|0|*".
        QStringList rows;
        for (int i = 0; i < rowCount(); ++i)
            rows << marker(i)->currentText() + '|' + text(i)->lineEdit()->text() + '|'
                    + (check(i)->isChecked() ? "1" : "0") + '|' + (split(i)->isChecked() ? "*" : "");
        return rows.join(" / ");
    }

    // The phrase chosen from the row's drop-down list with the mouse.
    void pickPhrase(int row, const QString &phrase) { pickFromPhraseList(text(row), phrase); }

    // Reads the file cadsim saved, not the window's state, and looks at the first sheet only, in
    // the order the notes are stored there.
    QJsonArray drawnNotes() const { return cadsim_->readDrawing()["sheets"].toArray().at(0)["notes"].toArray(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(fixtures_.isValid());
        // Messages are collected instead of shown, so no dialog blocks the run and the tests can
        // compare the texts through takeRecorded.
        MessageBox::setRecording(true);
        for (const char *name : {"Zarn.txt", "TX.txt", "Zarn_Prof.txt"})
            QVERIFY(saveBytes(dir_.filePath(QLatin1String(name)), sourceData(name)));
    }

    void cleanup()
    {
        // Same order as in startOn: the window is released before the host it talks to.
        window_.reset();
        cadsim_.reset();
        // applyWritesTheNote puts an extra line into this file, and a failure midway could leave
        // it there for the next case.
        QVERIFY(saveBytes(dir_.filePath("Zarn_Prof.txt"), sourceData("Zarn_Prof.txt")));
        // Taking the messages also empties the record. A test that expects a message must take it
        // itself, otherwise the case fails here.
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("drawing");
        QTest::addColumn<bool>("numberPoint");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<bool>("autoNum");
        // Where the reading found the note shows in what the apply writes to.
        QTest::addColumn<QStringList>("notesAfterApply");
        QTest::addColumn<QStringList>("said");  // the messages of the reading

        const auto note
            = [](const Notes &notes, const Properties &properties = {}) { return drawingJson(notes, properties); };
        // The 21 is paragraph 15 plus indent 6 from the shipped settings, and findent=-6 brings
        // the number back to 15. The period after $$ matches numberPoint on.
        const QString numbered = QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$.>");

        // Numbers typed into the text move to the marker and the row stays unticked, so automatic
        // numbering is off. With no split, the mark "*" stands on the last row.
        QTest::newRow("heading and two manual numbers")
            << note({{"Zarn", HeadingTag + Heading + "\r1.   Слово\r2.   Другое"}}) << true << QStringList()
            << "1. |Слово|0| / 2. |Другое|0|*" << true << false << QStringList {"Zarn"} << QStringList();
        // The parts join into one list: nstartNum=4 carries on from the three rows of the first
        // part, and the split mark falls on row 3, where that part ends.
        QTest::newRow("split note of three and two lines")
            << note({{"Zarn1", numbered + "Первое\rВторое\rТретье"},
                     {"Zarn2",
                      "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$. nstartNum=4>Четвёртое\rПятое"}})
            << true << QStringList()
            << "1. |Первое|1| / 2. |Второе|1| / 3. |Третье|1|* / 4. |Четвёртое|1| / 5. |Пятое|1|" << false << true
            << QStringList {"Zarn1", "Zarn2"} << QStringList();
        // A part the reading passes over is named, and the apply removes it.
        QTest::newRow("only the second part")
            << note({{"Zarn2", "Четвёртое\rПятое"}}) << true << QStringList() << "||0|*" << false << true
            << QStringList {"Zarn"}
            << QStringList {"На листе «Лист1» осталась заметка «Zarn2» — вероятно, от прерванной записи. Она будет "
                            "заменена при внесении изменений."};
        // The note named Zarn wins over the two parts; they are reported in one message and are
        // gone after the apply.
        QTest::newRow("both parts beside a note under the mode word")
            << note({{"Zarn1", "старое"}, {"Zarn", "Первое\rВторое"}, {"Zarn2", "прежнее"}}) << true << QStringList()
            << "|Первое|0| / |Второе|0|*" << false << false << QStringList {"Zarn"}
            << QStringList {"На листе «Лист1» остались заметки «Zarn1» и «Zarn2» — вероятно, от прерванной записи. "
                            "Они будут заменены при внесении изменений."};
        // A lone first part is read as the whole note without a message, and the apply writes back
        // to Zarn1 rather than to a new Zarn.
        QTest::newRow("only the first part")
            << note({{"Zarn1", "Первое\rВторое"}}) << true << QStringList() << "|Первое|0| / |Второе|0|*" << false
            << false << QStringList {"Zarn1"} << QStringList();
        // Lines tagged numbered or restart are ticked and take the running numbers.
        QTest::newRow("number=on in one line")
            << note({{"Zarn",
                      numbered
                          + "Первое\rВторое\r<PARA  indent=15 findent=0 number=off>Пояснение\r"
                            "<PARA  indent=21 findent=-6 number=restart>Третье\rЧетвёртое"}})
            << true << QStringList()
            << "1. |Первое|1| / 2. |Второе|1| / ->|Пояснение|0| / 3. |Третье|1| / 4. |Четвёртое|1|*" << false << true
            << QStringList {"Zarn"} << QStringList();
        // Both two-character pairs, \r\n and \n\r, count as one break, as does a single \r or \n.
        // Only the doubled \r\n leaves an empty row, hence six rows.
        QTest::newRow("mixed line breaks") << note({{"Zarn", "а\r\n\r\nб\rв\nг\n\rд"}}) << true << QStringList()
                                           << "|а|0| / ||0| / |б|0| / |в|0| / |г|0| / |д|0|*" << false << false
                                           << QStringList {"Zarn"} << QStringList();
        // The marker takes its form from the settings, not from the note: "7." in the text is
        // shown as "7 " when the period is off.
        QTest::newRow("number 7 under numberPoint 0")
            << note({{"Zarn", "7. Текст"}}) << false << QStringList() << "7 |Текст|0|*" << false << false
            << QStringList {"Zarn"} << QStringList();
        // Three digits are left in the text, while the two digits of "12." further down are taken
        // as a number.
        QTest::newRow("100. not recognised")
            << note({{"Zarn", "100. Текст"}}) << true << QStringList() << "|100. Текст|0|*" << false << false
            << QStringList {"Zarn"} << QStringList();
        QTest::newRow("two letters and a blank")
            << note({{"Zarn", "На складе хранить"}}) << true << QStringList() << "|На складе хранить|0|*" << false
            << false << QStringList {"Zarn"} << QStringList();
        // A single blank before the number is dropped with it; three blanks, as in the next case,
        // mark a continuation and give "->".
        QTest::newRow("one leading blank before 12.")
            << note({{"Zarn", " 12. Текст"}}) << true << QStringList() << "12. |Текст|0|*" << false << false
            << QStringList {"Zarn"} << QStringList();
        QTest::newRow("three leading blanks")
            << note({{"Zarn", "1.   Первый\r   продолжение"}}) << true << QStringList()
            << "1. |Первый|0| / ->|продолжение|0|*" << false << false << QStringList {"Zarn"} << QStringList();
        // Both later lines carry the same tag, yet only "окрасить" becomes a continuation; the
        // line starting with a one-letter word keeps an empty marker and its full text.
        QTest::newRow("continuation line starting with a one-letter word")
            << note({{"Zarn",
                      "<PARA  indent=15 findent=0>1.   Узел\r<PARA  indent=0 findent=0>в сборе\r"
                      "<PARA  indent=0 findent=0>окрасить"}})
            << true << QStringList() << "1. |Узел|0| / |в сборе|0| / ->|окрасить|0|*" << false << false
            << QStringList {"Zarn"} << QStringList();
        // With no note on the sheet the rows come from the drawing's properties, text in ZarnN and
        // marker in NN. A marker of three blanks becomes "->", the empty third text gives no row,
        // and the apply creates the note Zarn.
        QTest::newRow("older storage") << note({},
                                               {{"RowQuantity", ""},
                                                {"Zarn1", "Первая"},
                                                {"N1", "1. "},
                                                {"Zarn2", "Вторая"},
                                                {"N2", "   "},
                                                {"Zarn3", ""},
                                                {"N3", "3. "}})
                                       << true << QStringList() << "1. |Первая|0| / ->|Вторая|0|*" << false << false
                                       << QStringList {"Zarn"} << QStringList();
        // The heading ticked by the first reading stays; the properties belong to the requirements.
        QTest::newRow("characteristics mode with no note")
            << note({{"Zarn", HeadingTag + Heading + "\rТекст"}}, {{"Zarn1", "Первая"}, {"N1", "1. "}}) << true
            << QStringList {"OptTX"} << "||0|*" << true << true << QStringList {"Zarn", "TX"} << QStringList();

        const QString sample = "1 |" + SampleRow1 + "|1| / 2 |" + SampleRow2 + "|1| / 3 |" + SampleRow3 + "|1|*";
        QTest::newRow("sample drawing") << sourceData("sample_drawing.json") << false << QStringList() << sample << true
                                        << true << QStringList {"Zarn"} << QStringList();
        // Switching modes and returning must bring back the same rows, and the apply writes only
        // the current mode, so no TX note appears.
        QTest::newRow("sample drawing, to ТХ and back")
            << sourceData("sample_drawing.json") << false << QStringList {"OptTX", "OptZarn"} << sample << true << true
            << QStringList {"Zarn"} << QStringList();
    }

    void reading()
    {
        QFETCH(QByteArray, drawing);
        QFETCH(bool, numberPoint);
        QFETCH(QStringList, clicks);
        QFETCH(QString, rows);
        QFETCH(bool, heading);
        QFETCH(bool, autoNum);
        QFETCH(QStringList, notesAfterApply);

        startOn(drawing, numberPoint);
        // A failed QVERIFY inside startOn returns from startOn alone; without this check the test
        // would go on with no window or host.
        if (QTest::currentTestFailed())
            return;
        // Taken before the clicks, so this covers the reading alone; a message caused by a click
        // or by the apply is left for cleanup to reject.
        QTEST(MessageBox::takeRecorded(), "said");
        for (const QString &name : clicks)
            click(name);
        QVERIFY(window_->isVisible());
        QCOMPARE(shownRows(), rows);
        QCOMPARE(option("ChkHead")->isChecked(), heading);
        QCOMPARE(option("ChkAutoN")->isChecked(), autoNum);

        click("CmdOk");
        QVERIFY(!window_->isVisible());
        QStringList names;
        for (const QJsonValue &note : drawnNotes())
            names << note["name"].toString();
        // The order counts too: the names are compared as they stand in the drawing.
        QCOMPARE(names, notesAfterApply);
    }

    void applyWritesTheNote_data()
    {
        QTest::addColumn<int>("splitAt");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<Notes>("notes");
        QTest::addColumn<QList<QPointF>>("places");

        // No period after $$ here, because startOnSample leaves numberPoint off.
        const QString numbered = QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>");
        // The window shows the sign itself, but the drawing must hold the tag, so the rows and the
        // notes expect different texts for this row.
        const QString encoded2 = QString(SampleRow2).replace(QChar(0x00B1), "<MOD-PM>");
        const QString headingLine = HeadingTag + Heading + "\r";
        // Sheet width 0.42, line pitch 0.0035 + 0.0015, no corrections.
        const auto shown = [](const char *mark2, const char *mark4) {
            return "1 |" + SampleRow1 + "|1| / 2 |" + SampleRow2 + "|1|" + mark2 + " / 3 |" + PickedPhrase + "|1| / 4 |"
                + SampleRow3 + "|1|" + mark4;
        };
        // splitAt -1 means no click on a split mark. The place works out to x 0.235 and y 0.107.
        QTest::newRow("one note") << -1 << shown("", "*")
                                  << Notes {{"Zarn",
                                             headingLine + numbered + SampleRow1 + "\r" + encoded2 + "\r" + PickedPhrase
                                                 + "\r" + SampleRow3}}
                                  << QList<QPointF> {{0.42 - 0.185, 4 * 0.005 + 0.082 + 0.005}};
        // splitAt counts from zero, so 1 is the second row. Two rows stay in Zarn1, which makes
        // the second part start at number 3; the heading goes to the first part only. The places
        // are 0.235, 0.097 and 0.05, 0.03.
        QTest::newRow("split after the second row")
            << 1 << shown("*", "")
            << Notes {{"Zarn1", headingLine + numbered + SampleRow1 + "\r" + encoded2},
                      {"Zarn2",
                       "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$ nstartNum=3>" + PickedPhrase + "\r"
                           + SampleRow3}}
            << QList<QPointF> {{0.42 - 0.185, 2 * 0.005 + 0.082 + 0.005}, {0.42 - 0.37, 4 * 0.005 + 0.01}};
    }

    void applyWritesTheNote()
    {
        QFETCH(int, splitAt);
        QFETCH(QString, rows);
        QFETCH(Notes, notes);
        QFETCH(QList<QPointF>, places);

        // A line above the first profile is dropped by the store: only a rewrite removes it.
        const QByteArray profiles = sourceData("Zarn_Prof.txt");
        QVERIFY(saveBytes(dir_.filePath("Zarn_Prof.txt"), "строка до профилей\r\n" + profiles));
        startOnSample();
        if (QTest::currentTestFailed())
            return;

        clickText(1);
        // The new row goes below the one clicked: from index 1 it lands at index 2, pushes the old
        // third row to index 3 and takes the focus.
        click("CmdAdd");
        QCOMPARE(rowCount(), 4);
        QCOMPARE(QApplication::focusWidget(), text(2));
        pickPhrase(2, PickedPhrase);
        // One click moves the mark: the last row loses its "*" when row splitAt gets it.
        if (splitAt >= 0)
            QTest::mouseClick(split(splitAt), Qt::LeftButton);
        QCOMPARE(shownRows(), rows);

        click("CmdOk");
        QVERIFY(!window_->isVisible());

        const QJsonArray drawn = drawnNotes();
        QCOMPARE(drawn.size(), notes.size());
        // Notes are looked up by name, so their order in the file does not matter; the size check
        // above rules out extra ones.
        for (int i = 0; i < notes.size(); ++i) {
            QJsonObject found;
            for (const QJsonValue &value : drawn) {
                if (value["name"].toString() == notes.at(i).first)
                    found = value.toObject();
            }
            // An object that matched no name stays empty, and the message then tells which note is
            // absent.
            QVERIFY2(!found.isEmpty(), qPrintable(notes.at(i).first));
            QCOMPARE(found["text"].toString(), notes.at(i).second);
            // The host keeps the position in single precision.
            QVERIFY2(qAbs(found["x"].toDouble() - places.at(i).x()) < 1e-6,
                     qPrintable(QString::number(found["x"].toDouble())));
            QVERIFY2(qAbs(found["y"].toDouble() - places.at(i).y()) < 1e-6,
                     qPrintable(QString::number(found["y"].toDouble())));
        }
        // Byte equality shows two things at once: the apply rewrote the file, dropping the added
        // line, and left the profiles themselves unchanged.
        QCOMPARE(readBytes(dir_.filePath("Zarn_Prof.txt")), profiles);

        // The next start reads back what was written, split mark included.
        window_ = makeWindow(&DBusCadHost::attach, QLocale(QLocale::Russian, QLocale::Russia));
        QVERIFY(window_->Load());
        QCOMPARE(shownRows(), rows);
    }

    void editOpensTheModesLibrary_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("editor started") << true;
        QTest::newRow("editor refused") << false;
    }

    void editOpensTheModesLibrary()
    {
        QFETCH(bool, opens);
        startOnSample();
        if (QTest::currentTestFailed())
            return;
        QStringList opened;
        // Stands in for the real editor: it records each path and answers with the case's outcome,
        // so no program is started.
        window_->setTextEditor([&opened, opens](const QString &path) {
            opened << path;
            return opens;
        });

        click("CmdEdit");
        // Taken after each click, so a message can be tied to the mode that caused it.
        const QStringList afterRequirements = MessageBox::takeRecorded();
        click("OptTX");
        click("CmdEdit");
        const QStringList afterCharacteristics = MessageBox::takeRecorded();

        // The library follows the current mode, and each click asks for the editor once, whether
        // or not it starts.
        QCOMPARE(opened, QStringList({dir_.filePath("Zarn.txt"), dir_.filePath("TX.txt")}));
        QVERIFY(window_->isVisible());
        if (opens) {
            QCOMPARE(afterRequirements, QStringList());
            QCOMPARE(afterCharacteristics, QStringList());
        } else {
            // A refusal gives exactly one message per click, with the path written in the
            // platform's own separators.
            QCOMPARE(afterRequirements.size(), 1);
            QVERIFY2(afterRequirements.at(0).contains(QDir::toNativeSeparators(opened.at(0))),
                     qPrintable(afterRequirements.at(0)));
            QCOMPARE(afterCharacteristics.size(), 1);
            QVERIFY2(afterCharacteristics.at(0).contains(QDir::toNativeSeparators(opened.at(1))),
                     qPrintable(afterCharacteristics.at(0)));
        }
    }
};

// The windows are widgets and need the QApplication this macro creates; the guiless variant would
// not provide one.
QTEST_MAIN(TestNoteE2E)
#include "test_note_e2e.moc"
