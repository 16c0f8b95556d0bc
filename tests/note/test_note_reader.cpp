/*
 * Qt Test cases that build a small drawing as JSON, load it into an in-process host, run
 * readNoteFromDrawing on it and compare the result with a table row. A Notes list gives the
 * drawing its notes and a Properties list its document properties, so a case can offer the reader
 * either storage, both or none. Rows are flattened to one string, which lets a case state markers,
 * texts and the split position together. Later tests look at what surrounds the rows: error
 * messages, the notes passed over, the selection left in the host and the order of the
 * SelectByName calls.
 */
#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "note/marker_list.h"
#include "note/note_reader.h"
#include "core/zarn_error.h"

#include <QTest>

namespace {

// Used in the inputs and in the expected rows, because the same words are dropped as a heading in
// one position and kept as a row in another.
const QString Heading = QStringLiteral("Технические требования");

// "marker|text" per row, " / " between rows, "*" after the row with the split mark.
QString describe(const NoteReading &reading, const MarkerList &markers)
{
    // A reading without rows would give an empty string, while the "|*" expected in several cases
    // is one row with no marker and no text that carries the split mark.
    QStringList rows;
    for (const Row &row : reading.rows)
        rows.append(markers.text(row.marker) + QLatin1Char('|') + row.text
                    + (row.splitMark ? QStringLiteral("*") : QString()));
    return rows.join(QStringLiteral(" / "));
}

// Row markers have meaning only together with the list they were read against, so both travel in
// one object. Members are destroyed in reverse order: the reading and the document pointer are
// released before the host.
struct Run
{
    std::unique_ptr<InProcessHost> host;
    std::shared_ptr<cad::Document> document;
    MarkerList markers;
    NoteReading reading;
};

// A modeFlag of 0 selects the requirements and any other value the characteristics.
// markersWithPoint shapes the marker list and numberPoint is the setting given to the reader; they
// are separate so that a case can make them disagree.
Run readDrawing(const QByteArray &json, qint16 modeFlag, bool markersWithPoint, bool numberPoint, float paragraphIndent)
{
    Run run;
    run.host = InProcessHost::fromJson(json);
    run.document = run.host->CurrentDocument();
    run.markers = MarkerList(markersWithPoint);
    // The input points at run.markers, so the list has to be built before this line. The locale is
    // passed in explicitly, which keeps the Russian plural forms expected by the refusal cases
    // independent of the machine's settings.
    NoteReaderInput input {modeFlag == 0 ? NoteMode::requirements() : NoteMode::characteristics(), paragraphIndent,
                           &run.markers, numberPoint, QLocale(QLocale::Russian, QLocale::Russia)};
    run.reading = readNoteFromDrawing(*run.document, input);
    return run;
}

// The host's document, its SelectByName calls written down by base name.
class SelectionLog : public cad::Document
{
public:
    explicit SelectionLog(std::shared_ptr<cad::Document> document)
        : document_(std::move(document))
    { }

    // Kept in call order with repeats, since a repeated name at the end is how the tests see a
    // selection being restored.
    QStringList selected;

    int DocumentKind() override { return document_->DocumentKind(); }
    std::shared_ptr<cad::Selection> Selection() override { return document_->Selection(); }
    std::shared_ptr<cad::Sheet> GetCurrentSheet() override { return document_->GetCurrentSheet(); }
    bool SelectByName(const QString &fullName, const QString &kind) override
    {
        // Written down before forwarding, so names that are not in the drawing are logged too.
        // "Zarn@Лист1" is logged as "Zarn".
        selected << fullName.section(cad::SheetSeparator, 0, 0);
        return document_->SelectByName(fullName, kind);
    }
    QString DocProperty(const QString &name) override { return document_->DocProperty(name); }
    void RemoveDocProperty(const QString &configuration, const QString &name) override
    {
        document_->RemoveDocProperty(configuration, name);
    }
    void DeleteSelected() override { document_->DeleteSelected(); }
    void ResetSelection(bool all) override
    {
        // Goes into the same list as the names, so a test can prove that no reset took place by
        // searching for this word.
        selected << QStringLiteral("ResetSelection");
        document_->ResetSelection(all);
    }
    bool EditSheet() override { return document_->EditSheet(); }
    std::shared_ptr<cad::Note> AddNote(const QString &text) override { return document_->AddNote(text); }
    std::pair<double, double> NoteLinePitch() override { return document_->NoteLinePitch(); }
    void FinishEdit() override { document_->FinishEdit(); }

private:
    std::shared_ptr<cad::Document> document_;
};

}  // namespace

// Private slots are run by Qt Test; a slot ending in _data fills the table for the slot of the
// same name, which then runs once per row.
class TestNoteReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The noteState values seen here are 0 for no note, 1 for a single note, 2 for rows taken from
    // document properties and 3 for a note in two parts. With state 3 splitRow is the number of
    // rows from the first part; in the other states it is 1, although the asterisk then stands on
    // the last row.
    void reading_data()
    {
        QTest::addColumn<Notes>("notes");
        QTest::addColumn<Properties>("properties");
        QTest::addColumn<int>("modeFlag");
        QTest::addColumn<bool>("numberPoint");
        QTest::addColumn<float>("paragraphIndent");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("noteState");
        QTest::addColumn<int>("splitRow");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<bool>("autoNum");

        // The heading line sets the flag and gives no row. Of the three blanks after "1." one
        // belongs to the marker "1. " and the others are dropped from the text.
        QTest::newRow("heading and two manual numbers")
            << Notes {{"Zarn", Heading + "\r1.   Слово\r2.   Другое"}} << Properties {} << 0 << true << 15.f
            << "1. |Слово / 2. |Другое*" << 1 << 1 << true << false;
        // Three rows come from the first part, so the mark is on "c" and splitRow is 3; the rows
        // of the second part follow in the same list.
        QTest::newRow("split note of three and two lines")
            << Notes {{"Zarn1", "a\rb\rc"}, {"Zarn2", "d\re"}} << Properties {} << 0 << true << 15.f
            << "|a / |b / |c* / |d / |e" << 3 << 3 << false << false;
        QTest::newRow("split note whose first part is one line keeps its split")
            << Notes {{"Zarn1", "a"}, {"Zarn2", "b\rc"}} << Properties {} << 0 << true << 15.f << "|a* / |b / |c" << 3
            << 1 << false << false;
        // A second part counts only behind a first one. The result is not an empty list but one
        // blank row, the same as for a drawing without notes.
        QTest::newRow("second part alone is no note")
            << Notes {{"Zarn2", "d\re"}} << Properties {} << 0 << true << 15.f << "|*" << 0 << 1 << false << false;
        QTest::newRow("first part alone is one note") << Notes {{"Zarn1", "x\ry"}} << Properties {} << 0 << true << 15.f
                                                      << "|x / |y*" << 1 << 1 << false << false;
        // Zarn1 stands first in the drawing, which shows that the choice goes by name and not by
        // the order of the notes.
        QTest::newRow("the base name wins over the parts")
            << Notes {{"Zarn1", "part"}, {"Zarn", "whole"}, {"Zarn2", "second"}} << Properties {} << 0 << true << 15.f
            << "|whole*" << 1 << 1 << false << false;
        // B has no tag of its own and stays under the number=on of A. Automatic numbers are not
        // turned into markers, so both markers are empty and noteAutoNum is set; C and D, where
        // numbering is off again, read as continuations.
        QTest::newRow("number=on in one line")
            << Notes {{"Zarn",
                       "<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>A\rB\r"
                       "<PARA  indent=0 findent=0 number=off>C\rD"}}
            << Properties {} << 0 << false << 15.f << "|A / |B / ->|C / ->|D*" << 1 << 1 << false << true;
        // Pairs are taken from the left: CR LF, CR LF is two breaks and one empty row. Pairing the
        // LF CR in the middle would give three breaks and two empty rows.
        QTest::newRow("CR LF CR LF gives an empty row") << Notes {{"Zarn", "a\r\n\r\nb"}} << Properties {} << 0 << true
                                                        << 15.f << "|a / | / |b*" << 1 << 1 << false << false;
        QTest::newRow("CR, LF, CR LF and LF CR count once each")
            << Notes {{"Zarn", "a\rb\nc\r\nd\n\re"}} << Properties {} << 0 << true << 15.f << "|a / |b / |c / |d / |e*"
            << 1 << 1 << false << false;
        QTest::newRow("a final line break ends with an empty row")
            << Notes {{"Zarn", "a\r"}} << Properties {} << 0 << true << 15.f << "|a / |*" << 1 << 1 << false << false;
        // The typed period is dropped because the marker list was built without periods, so "7. "
        // in the note becomes the marker "7 ".
        QTest::newRow("number 7 under numberPoint 0") << Notes {{"Zarn", "7. Текст"}} << Properties {} << 0 << false
                                                      << 15.f << "7 |Текст*" << 1 << 1 << false << false;
        // The reverse of the case above: a number typed without a period still gets the list's
        // form, "3. ".
        QTest::newRow("number with a blank under numberPoint 1")
            << Notes {{"Zarn", "3 Текст"}} << Properties {} << 0 << true << 15.f << "3. |Текст*" << 1 << 1 << false
            << false;
        QTest::newRow("100. is not recognised") << Notes {{"Zarn", "100. Текст"}} << Properties {} << 0 << true << 15.f
                                                << "|100. Текст*" << 1 << 1 << false << false;
        // Two letters before a blank are ordinary text, not a label, so nothing is cut off.
        QTest::newRow("two letters and a blank") << Notes {{"Zarn", "ab текст"}} << Properties {} << 0 << true << 15.f
                                                 << "|ab текст*" << 1 << 1 << false << false;
        // One leading blank is skipped before the number is looked for; three of them, as in the
        // next case, mean a continuation.
        QTest::newRow("one leading blank before 12.") << Notes {{"Zarn", " 12. Текст"}} << Properties {} << 0 << true
                                                      << 15.f << "12. |Текст*" << 1 << 1 << false << false;
        QTest::newRow("three leading blanks")
            << Notes {{"Zarn", "1.   Первый\r   продолжение"}} << Properties {} << 0 << true << 15.f
            << "1. |Первый / ->|продолжение*" << 1 << 1 << false << false;
        // Both later lines have indent 0 against a paragraph indent of 15, which makes "окрасить"
        // a continuation. The line starting with the single letter "в" gets no marker at all, and
        // the letter stays in its text.
        QTest::newRow("continuation line with a one-letter word")
            << Notes {{"Zarn",
                       "<PARA  indent=15 findent=0>1.   Узел\r<PARA  indent=0 findent=0>в сборе\r"
                       "<PARA  indent=0 findent=0>окрасить"}}
            << Properties {} << 0 << true << 15.f << "1. |Узел / |в сборе / ->|окрасить*" << 1 << 1 << false << false;
        // With a negative paragraph indent the test turns round: indent 0 belongs to the numbered
        // line, and the non-zero 7 marks the continuation.
        QTest::newRow("continuation by a non-zero indent under a negative paragraph")
            << Notes {{"Zarn", "<PARA  indent=0 findent=0>1.   Узел\r<PARA  indent=7 findent=0>окрасить"}}
            << Properties {} << 0 << true << -7.f << "1. |Узел / ->|окрасить*" << 1 << 1 << false << false;
        // Here the list holds "7. " while the setting asks for no period. The number gets no
        // marker and remains in the text, so nothing typed is lost.
        QTest::newRow("a changed period setting leaves numbers in the text")
            << Notes {{"Zarn", "7. Текст"}} << Properties {} << 0 << false << 15.f << "|7. Текст*" << 1 << 1 << false
            << false;
        QTest::newRow("either heading in either mode; the last line is never one")
            << Notes {{"Zarn", "Техническая характеристика\ra\r" + Heading}} << Properties {} << 0 << true << 15.f
            << "|a / |" + Heading + "*" << 1 << 1 << true << false;
        // A heading must be the first line and the whole of it. The second line has a number
        // before the words and more text after them, and the third ends in a colon, so both stay
        // rows while the flag comes from the first line.
        QTest::newRow("a requirement that names the heading is a row")
            << Notes {{"Zarn",
                       "<PARA  indent=0 findent=0 number=off>" + Heading
                           + "\r"
                             "<PARA  indent=15 findent=0>1.   "
                           + Heading
                           + " по ГОСТ 2.316-2008.\r"
                             "<PARA  indent=15 findent=0>"
                           + Heading + ":\rb"}}
            << Properties {} << 0 << true << 15.f << "1. |" + Heading + " по ГОСТ 2.316-2008. / |" + Heading + ": / |b*"
            << 1 << 1 << true << false;
        // The first line is also the last here, and the rule for the last line wins: the words
        // stay as text and headingFound is false.
        QTest::newRow("a note that is only the heading is one row")
            << Notes {{"Zarn", Heading}} << Properties {} << 0 << true << 15.f << "|" + Heading + "*" << 1 << 1 << false
            << false;
        QTest::newRow("a first line that only mentions the heading is a row")
            << Notes {{"Zarn", "См. " + Heading + "\ra"}} << Properties {} << 0 << true << 15.f
            << "|См. " + Heading + " / |a*" << 1 << 1 << false << false;
        // The tags decode to single characters; the diameter tag gives ¤, and a test that expects
        // another diameter sign would fail.
        QTest::newRow("symbols decoded")
            << Notes {{"Zarn", "<PARA  indent=15 findent=0>Допуск <MOD-PM>0,1 <MOD-DIAM>20 45<MOD-DEG>"}}
            << Properties {} << 0 << true << 15.f << QStringLiteral("|Допуск ±0,1 ¤20 45°*") << 1 << 1 << false
            << false;
        // Without RowQuantity the rows are counted by their texts: N3 has a label but there is no
        // Zarn3, so two rows result. Three blanks as a label mean a continuation.
        QTest::newRow("older storage: rows 1 and 2, three blanks give ->")
            << Notes {}
            << Properties {{"Zarn1", "Первая"}, {"N1", "1. "}, {"Zarn2", "Вторая"}, {"N2", "   "}, {"N3", "3. "}} << 0
            << true << 15.f << "1. |Первая / ->|Вторая*" << 2 << 1 << false << false;
        // A stated count is taken as it is, so the missing Zarn2 becomes an empty row in the
        // middle and "c" keeps its place as row 3.
        QTest::newRow("older storage: RowQuantity counts")
            << Notes {} << Properties {{"RowQuantity", "3"}, {"Zarn1", "a"}, {"N1", "2. "}, {"Zarn3", "c"}} << 0 << true
            << 15.f << "2. |a / | / |c*" << 2 << 1 << false << false;
        // In a note "1 " would become "1. "; a stored label has to match the list exactly.
        // Otherwise the marker is empty, and the label is not put back into the text either.
        QTest::newRow("older storage: labels are not normalised")
            << Notes {} << Properties {{"Zarn1", "a"}, {"N1", "1 "}} << 0 << true << 15.f << "|a*" << 2 << 1 << false
            << false;
        // Breaking the text would shift the later rows against their numbered properties, so the
        // CR LF pair becomes one blank.
        QTest::newRow("older storage: a line break in a row text stays one row")
            << Notes {} << Properties {{"RowQuantity", "2"}, {"Zarn1", "a\r\nb"}, {"Zarn2", "c"}} << 0 << true << 15.f
            << "|a b / |c*" << 2 << 1 << false << false;
        // The properties still count as found, so noteState is 2 even though the result is the
        // single blank row.
        QTest::newRow("older storage: a negative RowQuantity gives no rows")
            << Notes {} << Properties {{"RowQuantity", "-1"}, {"Zarn1", "a"}} << 0 << true << 15.f << "|*" << 2 << 1
            << false << false;
        // Zarn8 exists but is left out when the count has to be worked out from the texts; a
        // stated RowQuantity may go up to 100.
        QTest::newRow("older storage: at most seven rows are counted")
            << Notes {} << Properties {{"Zarn1", "1"}, {"Zarn2", "2"}, {"Zarn3", "3"}, {"Zarn4", "4"},
                                       {"Zarn5", "5"}, {"Zarn6", "6"}, {"Zarn7", "7"}, {"Zarn8", "8"}}
            << 0 << true << 15.f << "|1 / |2 / |3 / |4 / |5 / |6 / |7*" << 2 << 1 << false << false;
        QTest::newRow("older storage: texts are markup")
            << Notes {} << Properties {{"Zarn1", "<PARA  indent=15 findent=0><MOD-DEG>x"}, {"N1", "1. "}} << 0 << true
            << 15.f << QStringLiteral("1. |°x*") << 2 << 1 << false << false;
        // splitRow is counted after the heading is taken away: three lines in the first part leave
        // two rows. The heading words that end the first part stay a row although another part
        // follows.
        QTest::newRow("split note: the heading of the first part is no row, its last line is never a heading")
            << Notes {{"Zarn1", Heading + "\ra\r" + Heading}, {"Zarn2", "c"}} << Properties {} << 0 << true << 15.f
            << "|a / |" + Heading + "* / |c" << 3 << 2 << true << false;
        // Headings are looked for in the first part alone, so the same words opening the second
        // part are a row and headingFound stays false.
        QTest::newRow("split note: the second part has no heading line")
            << Notes {{"Zarn1", "a\rb"}, {"Zarn2", Heading + "\rc"}} << Properties {} << 0 << true << 15.f
            << "|a / |b* / |" + Heading + " / |c" << 3 << 2 << false << false;
        // Neither the requirements note nor the stored properties may leak into this mode, so the
        // outcome equals that of an empty drawing.
        QTest::newRow("characteristics mode consults no properties")
            << Notes {{"Zarn", "требование"}} << Properties {{"Zarn1", "Первая"}, {"N1", "1. "}} << 1 << true << 15.f
            << "|*" << 0 << 1 << false << false;
        QTest::newRow("characteristics mode reads its own note")
            << Notes {{"TX", "Масса 5 кг"}} << Properties {} << 1 << true << 15.f << "|Масса 5 кг*" << 1 << 1 << false
            << false;
    }

    void reading()
    {
        QFETCH(Notes, notes);
        QFETCH(Properties, properties);
        QFETCH(int, modeFlag);
        QFETCH(bool, numberPoint);
        QFETCH(float, paragraphIndent);
        QFETCH(QString, rows);
        QFETCH(int, noteState);
        QFETCH(int, splitRow);
        QFETCH(bool, heading);
        QFETCH(bool, autoNum);

        // "a changed period setting": the marker list was built with the period,
        // the setting now has none.
        const bool markersWithPoint = QByteArray(QTest::currentDataTag()).startsWith("a changed") ? true : numberPoint;
        const Run run = readDrawing(drawingJson(notes, properties), qint16(modeFlag), markersWithPoint, numberPoint,
                                    paragraphIndent);
        QCOMPARE(describe(run.reading, run.markers), rows);
        QCOMPARE(int(run.reading.found.noteState), noteState);
        QCOMPARE(int(run.reading.splitRow), splitRow);
        QCOMPARE(run.reading.headingFound, heading);
        QCOMPARE(run.reading.noteAutoNum, autoNum);
        // Checked for every case, including those without a note: the sheet name is filled in
        // whatever was found.
        QCOMPARE(run.reading.found.sheetName, QStringLiteral("Лист1"));
        // Only states 1 and 3 rest on a note in the drawing; rows read from properties leave
        // noteObj empty.
        QCOMPARE(bool(run.reading.found.noteObj), noteState == 1 || noteState == 3);
    }

    void theNoteFoundIsKept()
    {
        const Run run = readDrawing(drawingJson({{"Zarn1", "x"}}), 0, true, true, 15.f);
        QCOMPARE(run.reading.found.noteBaseName, QStringLiteral("Zarn1"));
        QCOMPARE(run.reading.found.noteObj->NoteText(), QStringLiteral("x"));

        // With two parts, the base name and the text kept are those of the second part, the last
        // one looked up.
        const Run split = readDrawing(drawingJson({{"Zarn1", "a"}, {"Zarn2", "b"}}), 0, true, true, 15.f);
        QCOMPARE(split.reading.found.noteBaseName, QStringLiteral("Zarn2"));
        QCOMPARE(split.reading.noteText, QStringLiteral("b"));
    }

    // The column mentioned holds a fragment of the error text, enough to prove that the message
    // names the right count, line, part or property.
    void refusals_data()
    {
        QTest::addColumn<Notes>("notes");
        QTest::addColumn<Properties>("properties");
        QTest::addColumn<QString>("mentioned");

        // One line more than the 100 rows that oneHundredLinesAreRead accepts.
        QStringList many;
        for (int i = 1; i <= 101; ++i)
            many.append(QString::number(i));
        QTest::newRow("more lines than rows") << Notes {{"Zarn", many.join('\r')}} << Properties {} << "101 строка,";
        QTest::newRow("malformed indent names the line")
            << Notes {{"Zarn", "a\r<PARA  indent=x findent=0>b"}} << Properties {} << "строка 2";
        QTest::newRow("RowQuantity not a number") << Notes {} << Properties {{"RowQuantity", "два"}} << "RowQuantity";
        QTest::newRow("RowQuantity beyond the table")
            << Notes {} << Properties {{"RowQuantity", "101"}} << "101 строка,";
        // Russian plurals depend on the last digits: 101 takes the singular "строка" and 102 the
        // form "строки", so two values are needed to check the wording.
        QTest::newRow("RowQuantity beyond the table, a count of few")
            << Notes {} << Properties {{"RowQuantity", "102"}} << "записано 102 строки,";
        // A value this large gets its own message, which quotes the property as written instead of
        // a row count.
        QTest::newRow("RowQuantity beyond any row count")
            << Notes {} << Properties {{"RowQuantity", "1e9"}} << "«1e9» — число вне допустимого диапазона";
        // A small negative count such as -1 is accepted and gives no rows; this one is refused for
        // its size.
        QTest::newRow("RowQuantity far below")
            << Notes {} << Properties {{"RowQuantity", "-1e300"}} << "«-1e300» — число вне допустимого диапазона";
        QTest::newRow("a malformed tag in the first part names that part and its line")
            << Notes {{"Zarn1", Heading + "\ra\r<PARA  indent=x>b"}, {"Zarn2", "c"}} << Properties {}
            << "«Zarn1», строка 3";
        QTest::newRow("a malformed tag in the second part names that part and its line")
            << Notes {{"Zarn1", "a\rb"}, {"Zarn2", "<PARA  indent=1x>c"}} << Properties {} << "«Zarn2», строка 1";
    }

    void refusals()
    {
        QFETCH(Notes, notes);
        QFETCH(Properties, properties);
        QFETCH(QString, mentioned);
        try {
            // The result is dropped, since what matters is the exception. If none comes, QFAIL
            // records the failure and leaves the slot.
            readDrawing(drawingJson(notes, properties), 0, true, true, 15.f);
            QFAIL("the drawing was read");
        } catch (const ZarnError &e) {
            QVERIFY2(e.message().contains(mentioned), qPrintable(e.message()));
        }
    }

    // Notes under the mode's names that the lookup passes over are named;
    // the reading still leaves its own note selected.
    void leftoversAreNamed_data()
    {
        QTest::addColumn<Notes>("notes");
        QTest::addColumn<int>("modeFlag");
        QTest::addColumn<QStringList>("leftovers");
        QTest::addColumn<QStringList>("selected");

        QTest::newRow("two parts") << Notes {{"Zarn1", "a"}, {"Zarn2", "b"}} << 0 << QStringList {}
                                   << QStringList {"Zarn2@Лист1"};
        QTest::newRow("a first part alone") << Notes {{"Zarn1", "a"}} << 0 << QStringList {} << QStringList {};
        QTest::newRow("a first part beside the mode word")
            << Notes {{"Zarn1", "a"}, {"Zarn", "b"}} << 0 << QStringList {"Zarn1"} << QStringList {"Zarn@Лист1"};
        // The drawing lists Zarn2 before Zarn1, but the leftovers are expected in the order of the
        // parts.
        QTest::newRow("both parts beside the mode word")
            << Notes {{"Zarn2", "c"}, {"Zarn1", "a"}, {"Zarn", "b"}} << 0 << QStringList {"Zarn1", "Zarn2"}
            << QStringList {"Zarn@Лист1"};
        // The part is useless for the reading but is still reported, so a note that gives no rows
        // does not go unnoticed.
        QTest::newRow("a second part alone") << Notes {{"Zarn2", "b"}} << 0 << QStringList {"Zarn2"} << QStringList {};
        QTest::newRow("nothing") << Notes {} << 0 << QStringList {} << QStringList {};
        QTest::newRow("the other mode's parts are no leftovers")
            << Notes {{"Zarn", "a"}, {"TX2", "b"}} << 0 << QStringList {} << QStringList {"Zarn@Лист1"};
        QTest::newRow("characteristics") << Notes {{"TX", "a"}, {"TX2", "b"}} << 1 << QStringList {"TX2"}
                                         << QStringList {"TX@Лист1"};
    }

    void leftoversAreNamed()
    {
        QFETCH(Notes, notes);
        QFETCH(int, modeFlag);
        const Run run = readDrawing(drawingJson(notes), qint16(modeFlag), true, true, 15.f);
        QTEST(run.reading.found.leftovers, "leftovers");
        // Taken from the host's own model, not from the reading, so it shows what a following
        // command would find selected. The names carry the sheet here.
        QTEST(run.host->model().selection, "selected");
    }

    // The other list is looked for once after the reading, and the host's
    // selection is given back as the reading left it.
    void theOtherModesNote_data()
    {
        QTest::addColumn<Notes>("notes");
        QTest::addColumn<int>("modeFlag");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("calls");  // the reading's last ones, then the look for the other list
        QTest::addColumn<QStringList>("selected");

        // Read the calls as three steps: Zarn is the reading's hit, TX is the look for the other
        // list, and the second Zarn gives the selection back.
        QTest::newRow("beside the note") << Notes {{"Zarn", "a"}, {"TX", "b"}} << 0 << true
                                         << QStringList {"Zarn", "TX", "Zarn"} << QStringList {"Zarn@Лист1"};
        // TX fails, TX1 succeeds, and that is enough: TX2 is not asked for.
        QTest::newRow("its first part") << Notes {{"Zarn", "a"}, {"TX1", "b"}, {"TX2", "c"}} << 0 << true
                                        << QStringList {"Zarn", "TX", "TX1", "Zarn"} << QStringList {"Zarn@Лист1"};
        // The failed looks for TX and TX1 leave nothing selected, so the note has to be selected
        // again even though the other list was not found.
        QTest::newRow("its second part alone is none")
            << Notes {{"Zarn", "a"}, {"TX2", "b"}} << 0 << false << QStringList {"Zarn", "TX", "TX1", "Zarn"}
            << QStringList {"Zarn@Лист1"};
        QTest::newRow("beside two parts")
            << Notes {{"Zarn1", "a"}, {"Zarn2", "b"}, {"TX", "c"}} << 0 << true
            << QStringList {"Zarn1", "Zarn2", "TX", "Zarn2"} << QStringList {"Zarn2@Лист1"};
        // The reading's look for a second part left nothing selected.
        QTest::newRow("beside a first part alone") << Notes {{"Zarn1", "a"}, {"TX", "c"}} << 0 << true
                                                   << QStringList {"Zarn1", "Zarn2", "TX", "Zarn2"} << QStringList {};
        // The last call asks for a name that is not on the sheet. It fails and thereby clears TX,
        // which brings back the empty selection the reading had left.
        QTest::newRow("alone on the sheet")
            << Notes {{"TX", "c"}} << 0 << true << QStringList {"Zarn", "Zarn1", "TX", "Zarn"} << QStringList {};
        // All four looks fail and nothing is selected, so there is no closing call to restore
        // anything.
        QTest::newRow("neither list") << Notes {} << 0 << false << QStringList {"Zarn", "Zarn1", "TX", "TX1"}
                                      << QStringList {};
        QTest::newRow("the requirements beside the characteristics")
            << Notes {{"TX", "a"}, {"Zarn1", "b"}} << 1 << true << QStringList {"TX", "Zarn", "Zarn1", "TX"}
            << QStringList {"TX@Лист1"};
    }

    void theOtherModesNote()
    {
        QFETCH(Notes, notes);
        QFETCH(int, modeFlag);
        QFETCH(QStringList, calls);
        // readDrawing is not used because the document must be wrapped in the log before the
        // reader gets it.
        const std::unique_ptr<InProcessHost> host = InProcessHost::fromJson(drawingJson(notes));
        SelectionLog document(host->CurrentDocument());
        const MarkerList markers(true);
        const NoteReading reading
            = readNoteFromDrawing(document,
                                  {modeFlag == 0 ? NoteMode::requirements() : NoteMode::characteristics(), 15.f,
                                   &markers, true, QLocale(QLocale::Russian, QLocale::Russia)});
        QTEST(reading.otherModesNote, "found");
        // Compares the tail alone, so a case need not list the calls made before the ones that
        // matter to it.
        QCOMPARE(document.selected.mid(document.selected.size() - calls.size()), calls);
        // The selection has to come back by selecting the note again, not by a general reset.
        QVERIFY(!document.selected.contains(QStringLiteral("ResetSelection")));
        QTEST(host->model().selection, "selected");
    }

    void oneHundredLinesAreRead()
    {
        QStringList lines;
        for (int i = 1; i <= 100; ++i)
            lines.append(QStringLiteral("%1. строка").arg(i));
        // No break after the last line: it would add an empty row, the 101st, and the reading
        // would be refused.
        const Run run = readDrawing(drawingJson({{"Zarn", lines.join('\r')}}), 0, true, true, 15.f);
        QCOMPARE(run.reading.rows.size(), 100);
        QCOMPARE(run.markers.text(run.reading.rows.at(98).marker), QStringLiteral("99. "));
        QCOMPARE(run.reading.rows.at(98).text, QStringLiteral("строка"));
        // Three digits are not a typed number: the text keeps it.
        QCOMPARE(run.reading.rows.last().marker, int(MarkerList::NoMarker));
        QCOMPARE(run.reading.rows.last().text, QStringLiteral("100. строка"));
    }
};

// The reader needs no window, so the test runs with a QCoreApplication. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestNoteReader)
#include "test_note_reader.moc"
