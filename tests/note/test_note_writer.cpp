/*
 * Checks that rows of a list become note markup, that the markup reaches the right notes of a
 * drawing, and that a write cut short leaves what was there. One group of tests compares the
 * strings from composeNotes; another compares coordinates from computePlacement and PlaceNote. The
 * rest drive readNoteFromDrawing and writeNotesToDrawing on a simulated host. There the order is
 * fixed: build a drawing, read it, perhaps change the sheet behind the writer's back, then write
 * with what the reading found and inspect the notes. Tests share no host or drawing, just the
 * small builders and constants at the top.
 */
#include "auto_rows.h"
#include "cadsim_process.h"
#include "host/dbus_cad_host.h"
#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "note/marker_list.h"
#include "note/note_placement.h"
#include "note/note_reader.h"
#include "note/note_writer.h"
#include "note/row_table.h"
#include "core/zarn_error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// The reader and the writer get the same locale. It also shapes messages: an indent of 32767.5 is
// reported with a decimal comma, as 32767,5.
const QLocale russian(QLocale::Russian, QLocale::Russia);
const QString Heading = QStringLiteral("Технические требования");
// The two spaces after PARA belong to the markup. Expected texts are compared letter for letter,
// so changing this constant changes nearly every expected string below.
const QString Tag = QStringLiteral("<PARA  indent=");

// The paragraph indent is negative here: -7, with a text indent of 7 and the period after numbers
// on. Numbered rows then hang, as indent=7 findent=-7, and the heading stands at indent 0.
Settings oldStyle()
{
    return Settings {0, 0, -7, 7, 1};
}
// The paragraph indent is 15 and the text indent 6, without a period. A numbered row under
// automatic numbering gets their sum, indent=21, with findent=-6, so its number starts at 15. A
// row without any marker gets a plain indent=15.
Settings newStyle()
{
    return Settings {0, 0, 15, 6, 0};
}

// What the reader left for the writer when it found no note, or one note under baseName.
NoteFound foundOnSheet(NoteState noteState, const QString &baseName = QString())
{
    // Built by hand for tests that skip the reading. The sheet name has to match the one in the
    // fixture drawing, the same Лист1 used in the SelectByName calls.
    NoteFound found;
    found.noteState = noteState;
    found.sheetName = QStringLiteral("Лист1");
    found.noteBaseName = baseName;
    return found;
}

// The result keeps a pointer to markers, so the caller's list must stay alive for as long as the
// input is used; the tests hold it in a local variable for that reason.
ComposeInput input(const QVector<Row> &rows, bool autoNumbering, bool heading, const Settings &settings,
                   const MarkerList &markers, const NoteMode &mode = NoteMode::requirements())
{
    return ComposeInput {rows, autoNumbering, heading, mode, settings, &markers, russian};
}

// "name=text@x,y" of every note on the sheet, in the file's order.
QStringList notesOf(const QString &drawingPath)
{
    QFile file(drawingPath);
    // The failure comes back as the only entry of the list, so the comparison in the caller prints
    // the path that could not be read instead of just an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + drawingPath};
    // Only the first sheet is looked at. Missing keys give empty JSON values rather than errors,
    // so a file that does not parse yields an empty list.
    const QJsonObject sheet
        = QJsonDocument::fromJson(file.readAll()).object().value("sheets").toArray().at(0).toObject();
    QStringList notes;
    for (const QJsonValue &v : sheet.value("notes").toArray()) {
        const QJsonObject n = v.toObject();
        // Four decimals are a tenth of a millimetre for coordinates in metres, enough to tell the
        // expected places apart while hiding rounding noise.
        notes.append(QStringLiteral("%1=%2@%3,%4")
                         .arg(n.value("name").toString(), n.value("text").toString())
                         .arg(n.value("x").toDouble(), 0, 'f', 4)
                         .arg(n.value("y").toDouble(), 0, 'f', 4));
    }
    return notes;
}

}  // namespace

// Qt Test runs the private slots, and before a slot it calls the one of the same name ending in
// _data to fill the table that QFETCH reads. The write helper is kept out of the slots section so
// that it does not run as a test. A failed check in it returns from the helper alone, which is why
// its callers do nothing after calling it.
class TestNoteWriter : public QObject
{
    Q_OBJECT

    // Reads the drawing, writes three manual rows a, b, c (split after
    // splitMark unless it is the last) and compares the notes afterwards.
    void writeThreeRows(bool overBus, const Notes &before, int modeFlag, int splitMark, bool align,
                        const QStringList &after, bool alignAfter)
    {
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("drawing.json"));
        {
            // The inner block closes the file, and so flushes it, before a host opens the same
            // path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(drawingJson(before));
        }
        // Declared before the host so that it is destroyed after it: the connection to the
        // simulated program goes first, the process last.
        std::unique_ptr<CadsimProcess> cadsim;
        std::unique_ptr<cad::Application> host;
        if (overBus) {
            cadsim = std::make_unique<CadsimProcess>(path);
            QVERIFY2(cadsim->ready(), qPrintable(cadsim->failure()));
            // The process may work on a path other than the one passed in, so the final comparison
            // has to read the file it names.
            path = cadsim->drawingPath();
            host = DBusCadHost::attach();
        } else {
            host = InProcessHost::fromFile(path);
        }
        auto document = host->CurrentDocument();
        const NoteMode mode = modeFlag == 0 ? NoteMode::requirements() : NoteMode::characteristics();
        const MarkerList markers(false);
        // The writer is not told which notes exist; it gets this result. The reading therefore has
        // to come before the write and on the same document.
        const NoteReading reading = readNoteFromDrawing(*document, {mode, 15, &markers, false, russian});

        QVector<Row> rows(3);
        for (int i = 0; i < 3; ++i)
            rows[i].text = QString(QChar('a' + i));
        // The mark closes the first note after its row. With three rows, 1 gives a and b in the
        // first note and c in the second, while 2 marks the last row and leaves one note. The
        // index must be between 0 and 2.
        rows[splitMark].splitMark = true;
        const WriteOutcome outcome = writeNotesToDrawing(
            *document, input(rows, false, false, newStyle(), markers, mode), reading.found, align);
        // The file is compared rather than the host's memory, so the same check serves both hosts,
        // and it also proves that the changes were saved.
        QCOMPARE(notesOf(path), after);
        QCOMPARE(outcome.alignTicked, alignAfter);
    }

private Q_SLOTS:
    void workedExamples_data()
    {
        QTest::addColumn<int>("example");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");

        // One tag opens the numbered paragraphs and the following rows inherit it, so R2 and R3
        // stand behind a bare \r. The plus-minus sign in the second row turns into the symbol code
        // <MOD-PM>. The heading has numbering off, otherwise it would take number 1.
        QTest::newRow("automatic numbering, one note") << 1
                                                       << Tag + "0 findent=0 number=off>" + Heading + "\r" + Tag
                + "7 findent=-7 number=on ntype=1 nformat=$$.>R1\rR<MOD-PM>2\rR3"
                                                       << QString();
        // The split mark is on row index 2, so three rows stay in the first note. A new note would
        // start counting at 1 again; nstartNum=4 carries the count on to R4. The heading is not
        // repeated.
        QTest::newRow("automatic numbering, split list")
            << 2
            << Tag + "0 findent=0 number=off>" + Heading + "\r" + Tag
                + "7 findent=-7 number=on ntype=1 nformat=$$.>R1\rR2\rR3"
            << Tag + "7 findent=-7 number=on ntype=1 nformat=$$. nstartNum=4>R4\rR5";
        // In manual numbering the number is part of the text and each row has a tag of its own. A
        // one-digit number is followed by three spaces and a two-digit one by a single space,
        // which brings the texts roughly into line. The continuation row goes to indent 0, the row
        // without a marker to 15.
        QTest::newRow("manual numbering") << 3
                                          << Tag + "15 findent=0>1   R1\r" + Tag + "0 findent=0>R2\r" + Tag
                + "15 findent=0>12 R3\r" + Tag + "15 findent=0>R4"
                                          << QString();
    }

    void workedExamples()
    {
        QFETCH(int, example);
        QFETCH(QString, first);
        QFETCH(QString, second);
        ComposedNotes notes;
        if (example == 1) {
            const MarkerList markers(true);
            notes = composeNotes(input(autoRows({"R1", QStringLiteral("R±2"), "R3"}), true, true, oldStyle(), markers));
        } else if (example == 2) {
            const MarkerList markers(true);
            notes
                = composeNotes(input(autoRows({"R1", "R2", "R3", "R4", "R5"}, {}, 2), true, true, oldStyle(), markers));
        } else {
            const MarkerList markers(false);
            QVector<Row> rows(4);
            // Continuation and NoMarker both print no number but differ in indent, so the example
            // holds one of each beside the two numbers.
            const int markerPositions[] = {MarkerList::positionOfNumber(1), MarkerList::Continuation,
                                           MarkerList::positionOfNumber(12), MarkerList::NoMarker};
            for (int i = 0; i < 4; ++i) {
                rows[i].text = QStringLiteral("R%1").arg(i + 1);
                rows[i].marker = markerPositions[i];
            }
            // A mark on the last row has nothing after it to split off, so this stays one note.
            rows[3].splitMark = true;
            notes = composeNotes(input(rows, false, false, newStyle(), markers));
        }
        QCOMPARE(notes.first, first);
        QCOMPARE(notes.second, second);
        // The flag has to agree with the texts, since a caller may rely on either to know whether
        // there is a second note.
        QCOMPARE(notes.split, !second.isEmpty());
    }

    void edgeCases_data()
    {
        QTest::addColumn<QStringList>("texts");
        // Indexes, from 0, of the rows that get no automatic number. splitMark counts from 0 as
        // well.
        QTest::addColumn<QList<int>>("unticked");
        QTest::addColumn<int>("splitMark");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");

        // The tag that opens a numbered run in the new style: 15 + 6 = 21, and findent=-6 takes
        // the first line back to 15.
        const QString numbered = Tag + "21 findent=-6 number=on ntype=1 nformat=$$>";
        // A list of one row is not numbered even though automatic numbering is on: the row gets
        // number=off and the plain indent.
        QTest::newRow("one row under automatic numbering")
            << QStringList {"A"} << QList<int> {} << 0 << true
            << Tag + "15 findent=0 number=off>" + Heading + "\r" + Tag + "15 findent=0 number=off>A" << QString();
        QTest::newRow("no split mark at all is one note")
            << QStringList {"A", "B"} << QList<int> {} << NoSplitMark << false << numbered + "A\rB" << QString();
        QTest::newRow("split mark on the last row is one note")
            << QStringList {"A", "B"} << QList<int> {} << 1 << false << numbered + "A\rB" << QString();
        // A tag is written when the state changes, not at the start of a note. B has already
        // switched numbering off, so C, also unticked, opens the second note bare. D is the second
        // ticked row after A, hence nstartNum=2.
        QTest::newRow("second note opens untagged when neither side is ticked")
            << QStringList {"A", "B", "C", "D"} << QList<int> {1, 2} << 1 << false
            << numbered + "A\r" + Tag + "0 findent=0 number=off>B"
            << "C\r" + Tag + "21 findent=-6 number=on ntype=1 nformat=$$ nstartNum=2>D";
        // Here the last row of the first note is ticked and C is not, so the state changes exactly
        // at the split and C needs its own tag.
        QTest::newRow("second note opens with a continuation tag after a ticked row")
            << QStringList {"A", "B", "C"} << QList<int> {2} << 1 << false << numbered + "A\rB"
            << Tag + "0 findent=0 number=off>C";
        // The restart belongs to the first ticked row of the second note, not to its first row. C
        // and D are not counted: A and B took 1 and 2, so E gets 3. D needs no tag because C has
        // set the state.
        QTest::newRow("restart for the first ticked row of note 2, below unticked ones")
            << QStringList {"A", "B", "C", "D", "E"} << QList<int> {2, 3} << 1 << false << numbered + "A\rB"
            << Tag + "0 findent=0 number=off>C\rD\r" + Tag + "21 findent=-6 number=on ntype=1 nformat=$$ nstartNum=3>E";
        // Without a numbered row to continue, the rows count as plain paragraphs: indent 15
        // instead of the 0 of a continuation, and one tag for the three of them.
        QTest::newRow("no ticked row at all holds no number=on")
            << QStringList {"A", "B", "C"} << QList<int> {0, 1, 2} << 2 << false
            << Tag + "15 findent=0 number=off>A\rB\rC" << QString();
        // Three empty rows leave two separators. Dropping one would shift the numbers of the rows
        // after it.
        QTest::newRow("empty rows are never skipped")
            << QStringList {"", "", ""} << QList<int> {} << 2 << false << numbered + "\r\r" << QString();
    }

    void edgeCases()
    {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, unticked);
        QFETCH(int, splitMark);
        QFETCH(bool, heading);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const MarkerList markers(false);
        const ComposedNotes notes
            = composeNotes(input(autoRows(texts, unticked, splitMark), true, heading, newStyle(), markers));
        QCOMPARE(notes.first, first);
        QCOMPARE(notes.second, second);
    }

    void manualNumbers_data()
    {
        QTest::addColumn<bool>("numberPoint");
        QTest::addColumn<QString>("text");
        // The period adds a character to the number but leaves the padding alone: three spaces
        // after 9. and one after 10., as without it. In this style the numbers stand at indent 0
        // and the continuation row at 7, the reverse of the new style.
        QTest::newRow("period on") << true
                                   << Tag + "0 findent=0>9.   A\r" + Tag + "0 findent=0>10. B\r" + Tag
                + "7 findent=0>C";
        QTest::newRow("period off") << false
                                    << Tag + "0 findent=0>9   A\r" + Tag + "0 findent=0>10 B\r" + Tag + "7 findent=0>C";
    }

    void manualNumbers()
    {
        QFETCH(bool, numberPoint);
        QFETCH(QString, text);
        const MarkerList markers(numberPoint);
        Settings settings = oldStyle();
        // The setting and the marker list both carry the period, so the test sets them together to
        // keep the input consistent.
        settings.numberPoint = numberPoint ? 1 : 0;
        QVector<Row> rows(3);
        // The fields are the text, the marker position, the tick for automatic numbering and the
        // split mark.
        rows[0] = {"A", MarkerList::positionOfNumber(9), false, false};
        rows[1] = {"B", MarkerList::positionOfNumber(10), false, false};
        rows[2] = {"C", MarkerList::Continuation, false, true};
        QCOMPARE(composeNotes(input(rows, false, false, settings, markers)).first, text);
    }

    void characteristicsHeading()
    {
        const MarkerList markers(false);
        const ComposedNotes notes
            = composeNotes(input(autoRows({"A"}), true, true, newStyle(), markers, NoteMode::characteristics()));
        // The mode picks the heading's words. Only the start is compared, because the row below it
        // is covered by the edge cases.
        QVERIFY(notes.first.startsWith(Tag + "15 findent=0 number=off>Техническая характеристика\r"));
    }

    void placement_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<float>("offsetX");
        QTest::addColumn<float>("offsetY");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");

        // The sheet is 0.42 wide and a line takes 0.005. x is 0.42 - 0.185 = 0.235. y grows from
        // 0.082 by one line for each row and one for the heading: 0.082 + 6 * 0.005 = 0.112.
        // Without the heading the next row gives 0.107.
        QTest::newRow("one note with the heading") << 0 << true << 0.f << 0.f << 0.235f << 0.112f;
        QTest::newRow("one note") << 0 << false << 0.f << 0.f << 0.235f << 0.107f;
        // The first note counts just its own rows: two of them and the heading make 0.082 + 3 *
        // 0.005 = 0.097.
        QTest::newRow("first of two, split at 2") << 1 << true << 0.f << 0.f << 0.235f << 0.097f;
        // The second note starts from 0.01 and counts all five rows, not the three it holds: 0.01
        // + 5 * 0.005 = 0.035. The heading adds nothing here.
        QTest::newRow("second of two counts all rows") << 2 << true << 0.f << 0.f << 0.05f << 0.035f;
        // The corrections are added to the computed place: 0.235 - 0.01 = 0.225 and 0.107 - 0.005
        // = 0.102.
        QTest::newRow("negative corrections") << 0 << false << -0.01f << -0.005f << 0.225f << 0.102f;
        // The place is right of the sheet edge, at 0.42 + 0.01. y counts the five rows without the
        // heading, 0.082 + 5 * 0.005, although a heading is asked for. Code 4 differs from it in x
        // only, 0.42 + 0.2.
        QTest::newRow("characteristics ignore corrections and heading")
            << 3 << true << -0.01f << 0.005f << 0.43f << 0.107f;
        QTest::newRow("characteristics second") << 4 << true << 0.f << 0.f << 0.62f << 0.107f;
    }

    void placement()
    {
        QFETCH(int, code);
        QFETCH(bool, heading);
        QFETCH(float, offsetX);
        QFETCH(float, offsetY);
        QFETCH(float, x);
        QFETCH(float, y);
        PlacementInput in;
        // Codes 3 and 4 are the two characteristics places, so the mode has to follow the code for
        // the input to make sense.
        in.modeFlag = code >= 3 ? 1 : 0;
        in.align = true;
        in.heading = heading;
        in.rowCount = 5;
        // The number of rows in the first note, not the index of its last row.
        in.splitRow = 2;
        in.settings.insertOffsetX = offsetX;
        in.settings.insertOffsetY = offsetY;
        const Placement p = computePlacement(PlacementCode(code), 0.42, 0.005, in);
        // The values are floats, so they are compared with a tolerance. Nine significant digits in
        // the message are enough to tell any two floats apart.
        QVERIFY2(qAbs(p.x - x) < 1e-6f, qPrintable(QString::number(p.x, 'g', 9)));
        QVERIFY2(qAbs(p.y - y) < 1e-6f, qPrintable(QString::number(p.y, 'g', 9)));
    }

    void placeNoteMovesThroughTheHost()
    {
        auto host = InProcessHost::fromJson(drawingJson({{"Zarn", "a"}}));
        auto document = host->CurrentDocument();
        QVERIFY(document->SelectByName(QStringLiteral("Zarn@Лист1"), QStringLiteral("NOTE")));
        auto note = document->Selection()->SelectedItem(1);
        PlacementInput in {0, true, true, 5, 5, Settings {}};

        // Unticked align in the requirements mode: not a single host call.
        in.align = false;
        // Taken after the note has been selected, so that nothing but PlaceNote can change the
        // count.
        const int before = host->callCount();
        PlaceNote(*document, *note, PlacementCode::Single, in);
        QCOMPARE(host->callCount(), before);

        in.align = true;
        // The unticked call comes first and this one second, so the new place can only come from
        // here. The sheet width and the line pitch are now asked from the host instead of being
        // passed in.
        PlaceNote(*document, *note, PlacementCode::Single, in);
        const DrawingNote &moved = host->model().sheets.at(0).notes.at(0);
        QVERIFY(qAbs(moved.x - 0.235) < 1e-6);
        QVERIFY(qAbs(moved.y - 0.112) < 1e-6);  // 5 rows of 0.0035 + 0.0015, plus the heading
    }

    // A sheet or a note format whose numbers give no place sends nothing to
    // the host; the note stays where it was and the user is told why.
    void placeNoteRefusesAPlaceThatIsNoNumber_data()
    {
        QTest::addColumn<double>("sheetWidth");
        QTest::addColumn<double>("charHeight");
        // Infinity and NaN both have to be tried: NaN makes every ordering comparison false, so a
        // plain range check could let it through.
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("sheet width infinite") << inf << 0.0035;
        QTest::newRow("sheet width NaN") << std::numeric_limits<double>::quiet_NaN() << 0.0035;
        // Height and spacing are both set to this value, and 1e308 + 1e308 is beyond the largest
        // double, so the sum becomes infinite although each part is finite.
        QTest::newRow("line pitch beyond any number") << 0.42 << 1e308;
    }
    void placeNoteRefusesAPlaceThatIsNoNumber()
    {
        QFETCH(double, sheetWidth);
        QFETCH(double, charHeight);
        auto host = InProcessHost::fromJson(drawingJson({{"Zarn", "a"}}));
        host->model().sheets[0].width = sheetWidth;
        host->model().charHeight = charHeight;
        host->model().lineSpacing = charHeight;
        auto document = host->CurrentDocument();
        QVERIFY(document->SelectByName(QStringLiteral("Zarn@Лист1"), QStringLiteral("NOTE")));
        auto note = document->Selection()->SelectedItem(1);
        const PlacementInput in {0, true, true, 5, 5, Settings {}};
        // A move that is sent after all fails here with another message, so the check of the
        // message's first words also proves that the refusal came before the move.
        host->failOn(QStringLiteral("MoveAnnotation"));
        try {
            PlaceNote(*document, *note, PlacementCode::Single, in);
            QFAIL("a place that is no number was sent");
        } catch (const ZarnError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("Заметку не разместить")), qPrintable(error.message()));
        }
        // 0.05 is where the fixture puts its first note.
        QCOMPARE(host->model().sheets.at(0).notes.at(0).x, 0.05);
    }

    // Every cell of the write table, against the in-process host and against
    // cadsim over the bus: which notes exist afterwards, named how, holding
    // what, placed where.
    void writeTable_data()
    {
        QTest::addColumn<bool>("overBus");
        QTest::addColumn<Notes>("before");
        QTest::addColumn<int>("modeFlag");
        QTest::addColumn<int>("splitMark");
        QTest::addColumn<QStringList>("after");

        // Manual rows without a marker: each has the same tag written out again, unlike the
        // inherited tags of automatic numbering.
        const QString a = Tag + "15 findent=0>a";
        const QString b = Tag + "15 findent=0>b";
        const QString c = Tag + "15 findent=0>c";
        const QString one = a + "\r" + b + "\r" + c;
        const QString first = a + "\r" + b;
        // A note that has nothing to do with the list. It must come out with its text and place
        // unchanged.
        const Notes other {{"Other", "x"}};

        // Both hosts run through the same rows with the same expected notes, so a difference
        // between them shows up as one failing variant. The host's name goes into the row title to
        // tell the two apart.
        for (const bool overBus : {false, true}) {
            const char *host = overBus ? "cadsim" : "in-process";
            // Three rows without a heading give y = 0.082 + 3 * 0.005 = 0.097.
            QTest::addRow("%s: nothing, one note: created and placed", host)
                << overBus << other << 0 << 2
                << QStringList {"Other=x@0.0500,0.2000", "Zarn=" + one + "@0.2350,0.0970"};
            // The first part has two rows, so y is 0.092. The second counts the whole list, 0.01 +
            // 3 * 0.005 = 0.025.
            QTest::addRow("%s: nothing, split: two created, both placed", host)
                << overBus << other << 0 << 1
                << QStringList {"Other=x@0.0500,0.2000", "Zarn1=" + first + "@0.2350,0.0920",
                                "Zarn2=" + c + "@0.0500,0.0250"};
            QTest::addRow("%s: one note, one note: updated and placed", host)
                << overBus << Notes {{"Zarn", "old"}} << 0 << 2 << QStringList {"Zarn=" + one + "@0.2350,0.0970"};
            // The note under the plain name cannot stay beside the two parts, so it goes and both
            // parts are created, which also gives them computed places.
            QTest::addRow("%s: one note, split: deleted, two created", host)
                << overBus << Notes {{"Zarn", "old"}} << 0 << 1
                << QStringList {"Zarn1=" + first + "@0.2350,0.0920", "Zarn2=" + c + "@0.0500,0.0250"};
            QTest::addRow("%s: two notes, one note: both deleted, one created", host)
                << overBus << Notes {{"Zarn1", "old 1"}, {"Zarn2", "old 2"}} << 0 << 2
                << QStringList {"Zarn=" + one + "@0.2350,0.0970"};
            // Both notes are kept and get new text. The first is placed again, while the second
            // stays at 0.05, 0.15, the fixture's place for a second note, where a user may have
            // put it.
            QTest::addRow("%s: two notes, split: both updated, the second not moved", host)
                << overBus << Notes {{"Zarn1", "old 1"}, {"Zarn2", "old 2"}} << 0 << 1
                << QStringList {"Zarn1=" + first + "@0.2350,0.0920", "Zarn2=" + c + "@0.0500,0.1500"};
            // The note keeps the name it was found under. It is updated in place and not renamed
            // to Zarn.
            QTest::addRow("%s: first part alone, one note: that note gets the edit", host)
                << overBus << Notes {{"Zarn1", "old"}} << 0 << 2 << QStringList {"Zarn1=" + one + "@0.2350,0.0970"};
            QTest::addRow("%s: first part alone, split: it is replaced by two", host)
                << overBus << Notes {{"Zarn1", "old"}} << 0 << 1
                << QStringList {"Zarn1=" + first + "@0.2350,0.0920", "Zarn2=" + c + "@0.0500,0.0250"};
            // In this mode the two parts share one height, computed from all three rows, and stand
            // side by side at 0.43 and 0.62.
            QTest::addRow("%s: characteristics, nothing, split: codes 3 and 4", host)
                << overBus << other << 1 << 1
                << QStringList {"Other=x@0.0500,0.2000", "TX1=" + first + "@0.4300,0.0970",
                                "TX2=" + c + "@0.6200,0.0970"};
            // In this mode a note gets its place when it is created. An update leaves it alone
            // even with align ticked.
            QTest::addRow("%s: characteristics, one note updated: not moved", host)
                << overBus << Notes {{"TX", "old"}} << 1 << 2 << QStringList {"TX=" + one + "@0.0500,0.2000"};
        }
    }

    void writeTable()
    {
        QFETCH(bool, overBus);
        QFETCH(Notes, before);
        QFETCH(int, modeFlag);
        QFETCH(int, splitMark);
        QFETCH(QStringList, after);
        writeThreeRows(overBus, before, modeFlag, splitMark, true, after, true);
    }

    // With "Выровнять" unticked a requirements note stays where it is, unless
    // a split list is created (which ticks it); characteristics notes are
    // always placed.
    void alignUnticked_data()
    {
        QTest::addColumn<Notes>("before");
        QTest::addColumn<int>("modeFlag");
        QTest::addColumn<int>("splitMark");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("alignAfter");

        const QString a = Tag + "15 findent=0>a";
        const QString b = Tag + "15 findent=0>b";
        const QString c = Tag + "15 findent=0>c";
        const QString one = a + "\r" + b + "\r" + c;
        const QString first = a + "\r" + b;

        // 0.01, 0.01 is where a new note lands when nothing moves it, so this value shows that no
        // placement took place.
        QTest::newRow("nothing, one note: left at the default point")
            << Notes {} << 0 << 2 << QStringList {"Zarn=" + one + "@0.0100,0.0100"} << false;
        // The two parts would lie on top of each other at the default point, so creating them
        // ticks align, and the outcome reports it back to the caller.
        QTest::newRow("nothing, split: ticked and both placed")
            << Notes {} << 0 << 1 << QStringList {"Zarn1=" + first + "@0.2350,0.0920", "Zarn2=" + c + "@0.0500,0.0250"}
            << true;
        QTest::newRow("one note, one note: not moved")
            << Notes {{"Zarn", "old"}} << 0 << 2 << QStringList {"Zarn=" + one + "@0.0500,0.2000"} << false;
        QTest::newRow("one note, split: ticked and both placed")
            << Notes {{"Zarn", "old"}} << 0 << 1
            << QStringList {"Zarn1=" + first + "@0.2350,0.0920", "Zarn2=" + c + "@0.0500,0.0250"} << true;
        // Nothing is created here, so align stays off and both parts keep the fixture's places.
        QTest::newRow("two notes, split: not moved")
            << Notes {{"Zarn1", "old 1"}, {"Zarn2", "old 2"}} << 0 << 1
            << QStringList {"Zarn1=" + first + "@0.0500,0.2000", "Zarn2=" + c + "@0.0500,0.1500"} << false;
        // The note is placed without align being ticked, and the outcome still says unticked. Only
        // a created pair turns it on.
        QTest::newRow("characteristics, one note created: placed")
            << Notes {} << 1 << 2 << QStringList {"TX=" + one + "@0.4300,0.0970"} << false;
        QTest::newRow("characteristics, split created: placed")
            << Notes {} << 1 << 1 << QStringList {"TX1=" + first + "@0.4300,0.0970", "TX2=" + c + "@0.6200,0.0970"}
            << true;
    }

    void alignUnticked()
    {
        QFETCH(Notes, before);
        QFETCH(int, modeFlag);
        QFETCH(int, splitMark);
        QFETCH(QStringList, after);
        QFETCH(bool, alignAfter);
        writeThreeRows(false, before, modeFlag, splitMark, false, after, alignAfter);
    }

    void theLegacyPropertiesAreRemovedInBothModes()
    {
        for (const NoteMode &mode : {NoteMode::requirements(), NoteMode::characteristics()}) {
            // RowQuantity says 1, yet Zarn100 has to go too: the clean-up must not stop at the
            // stored number of rows. Keep shows that properties with other names are left alone.
            auto host = InProcessHost::fromJson(drawingJson(
                {}, {{"RowQuantity", "1"}, {"Zarn1", "a"}, {"N1", "1. "}, {"Zarn100", "z"}, {"Keep", "k"}}));
            auto document = host->CurrentDocument();
            const MarkerList markers(true);
            const QVector<Row> rows(1);
            writeNotesToDrawing(*document, input(rows, false, false, newStyle(), markers, mode),
                                foundOnSheet(NoteState::Nothing), false);
            // A removed property reads back as an empty string, and the four had values before the
            // write. The names are the same in both modes, though the notes are called
            // differently.
            for (const char *name : {"RowQuantity", "Zarn1", "N1", "Zarn100"})
                QCOMPARE(document->DocProperty(QString::fromLatin1(name)), QString());
            QCOMPARE(document->DocProperty(QStringLiteral("Keep")), QStringLiteral("k"));
        }
    }

    // An indent the reader could not take back is never written: the drawing
    // is left untouched, not even a legacy property removed. Within the
    // range the note is written and reads back.
    void indentsStayReadable_data()
    {
        QTest::addColumn<float>("paragraph");
        QTest::addColumn<float>("indent");
        QTest::addColumn<QString>("refused");  // the indent named, empty when written
        // The last paragraph indent that can be read, and the next row goes one past it: 32767 + 0
        // passes, 32767 + 1 = 32768 is refused.
        QTest::newRow("paragraph and indent at the top") << 32767.f << 0.f << QString();
        QTest::newRow("one beyond the top") << 32767.f << 1.f << "32768";
        // The sum 32767.5 would round to 32768, so the limit has to be tested on the rounded
        // value. The message still gives the value before rounding.
        QTest::newRow("a half that rounds beyond") << 2.5f << 32765.f << "32767,5";
        // With a negative paragraph the numbered tag takes that indent with its sign turned:
        // -32767 becomes 32767 and fits, while -32768 in the next row becomes 32768 and does not.
        QTest::newRow("a negative paragraph at the bottom") << -32767.f << 7.f << QString();
        QTest::newRow("a negative paragraph beyond") << -32768.f << 7.f << "32768";
        // The lower limit lies one further out than the upper one, as in a signed 16-bit number:
        // -32768 is taken, -32769 is not.
        QTest::newRow("a negative indent at the bottom") << 0.f << -32768.f << QString();
        // The message names the text indent by itself. It is not added to the paragraph of -7,
        // which would give -32776.
        QTest::newRow("a negative indent beyond") << -7.f << -32769.f << "-32769";
    }
    void indentsStayReadable()
    {
        QFETCH(float, paragraph);
        QFETCH(float, indent);
        QFETCH(QString, refused);
        auto host = InProcessHost::fromJson(drawingJson({}, {{"RowQuantity", "1"}, {"Zarn1", "a"}}));
        auto document = host->CurrentDocument();
        const MarkerList markers(true);
        Settings settings = newStyle();
        settings.paragraphIndent = paragraph;
        settings.textIndent = indent;
        QVector<Row> rows(2);
        // A numbered row followed by a continuation, with the heading on, so that the different
        // kinds of tag, each with its own indent, are all composed.
        rows[0] = {"первый", MarkerList::positionOfNumber(1), true, false};
        rows[1] = {"второй", MarkerList::Continuation, false, true};
        // Compared after a refusal. An equal revision shows that neither a note was added nor a
        // property removed, so the whole text is checked before the first change.
        const int revision = host->model().revision();
        try {
            writeNotesToDrawing(*document, input(rows, true, true, settings, markers), foundOnSheet(NoteState::Nothing),
                                false);
            QVERIFY2(refused.isEmpty(), "an unreadable indent was written");
        } catch (const ZarnError &error) {
            QVERIFY2(!refused.isEmpty(), qPrintable(error.message()));
            QVERIFY2(error.message().startsWith(QStringLiteral("Заметка не записана:")), qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("получается %1 мм").arg(refused)),
                     qPrintable(error.message()));
            QCOMPARE(host->model().revision(), revision);
            return;
        }
        // Read with the same paragraph indent and numbering mode as were used for writing, because
        // the reader interprets the tags by them.
        const NoteReading reading
            = readNoteFromDrawing(*document, {NoteMode::requirements(), paragraph, &markers, true, russian});
        QCOMPARE(reading.rows.size(), 2);
        QCOMPARE(reading.rows.at(1).text, QStringLiteral("второй"));
    }

    // A row text that the reader would take for a broken tag is refused before
    // the drawing is touched; where the row has a tag of its own it is written.
    void aRowTextThatReadsAsABrokenTagIsRefused_data()
    {
        QTest::addColumn<bool>("autoNumbering");
        QTest::addColumn<bool>("refused");
        // The second numbered row inherits the tag of the first, so its own text would stand right
        // after the \r, where the reader expects a tag.
        QTest::newRow("automatic: the second numbered row has no tag") << true << true;
        // Here the row's own tag and its number come before the text, so the text can no longer be
        // mistaken for the start of a paragraph tag.
        QTest::newRow("manual: every row has its tag") << false << false;
    }
    void aRowTextThatReadsAsABrokenTagIsRefused()
    {
        QFETCH(bool, autoNumbering);
        QFETCH(bool, refused);
        auto host = InProcessHost::fromJson(drawingJson({}));
        auto document = host->CurrentDocument();
        const MarkerList markers(true);
        QVector<Row> rows(2);
        rows[0] = {"первый", MarkerList::positionOfNumber(1), true, false};
        rows[1] = {"<PARA  indent=", MarkerList::positionOfNumber(2), true, true};
        const int revision = host->model().revision();
        try {
            writeNotesToDrawing(*document, input(rows, autoNumbering, true, newStyle(), markers),
                                foundOnSheet(NoteState::Nothing), false);
            QVERIFY2(!refused, "a note that cannot be read back was written");
        } catch (const ZarnError &error) {
            QVERIFY2(refused, qPrintable(error.message()));
            // The message counts rows from 1, so row index 1 is named as 2.
            QVERIFY2(error.message().startsWith(QStringLiteral("Заметка не записана: строку 2 нельзя будет прочитать")),
                     qPrintable(error.message()));
            QCOMPARE(host->model().revision(), revision);
            return;
        }
        const NoteReading reading
            = readNoteFromDrawing(*document, {NoteMode::requirements(), 15, &markers, true, russian});
        QCOMPARE(reading.rows.at(1).text, QStringLiteral("<PARA  indent="));
    }

    void aNoteGoneSinceReadingIsCreatedAgain()
    {
        auto host = InProcessHost::fromJson(drawingJson({{"Zarn", "old"}}));
        auto document = host->CurrentDocument();
        const MarkerList markers(false);
        // The reading still sees the note; it is deleted afterwards. The writer gets a result that
        // promises a note under this name and has to notice that it is gone.
        const NoteReading reading
            = readNoteFromDrawing(*document, {NoteMode::requirements(), 15, &markers, false, russian});
        QVERIFY(document->SelectByName(QStringLiteral("Zarn@Лист1"), QStringLiteral("NOTE")));
        document->DeleteSelected();

        QVector<Row> rows(1);
        rows[0] = {"new", MarkerList::NoMarker, false, true};
        writeNotesToDrawing(*document, input(rows, false, false, newStyle(), markers), reading.found, true);
        QVERIFY(document->SelectByName(QStringLiteral("Zarn@Лист1"), QStringLiteral("NOTE")));
        QCOMPARE(document->Selection()->SelectedItem(1)->NoteText(), Tag + "15 findent=0>new");
        // A created note is appended to the sheet, so it is the last one. Its x shows that it was
        // also placed and not left at the default point.
        const DrawingNote &note = host->model().sheets.at(0).notes.last();
        QVERIFY(qAbs(note.x - 0.235) < 1e-6);
    }

    void aVanishedFirstPartIsCreatedAndPlaced()
    {
        auto host = InProcessHost::fromJson(drawingJson({{"Zarn1", "old 1"}, {"Zarn2", "old 2"}}));
        auto document = host->CurrentDocument();
        const MarkerList markers(false);
        const NoteReading reading
            = readNoteFromDrawing(*document, {NoteMode::requirements(), 15, &markers, false, russian});
        QVERIFY(document->SelectByName(QStringLiteral("Zarn1@Лист1"), QStringLiteral("NOTE")));
        document->DeleteSelected();

        QVector<Row> rows(3);
        for (int i = 0; i < 3; ++i)
            rows[i].text = QString(QChar('a' + i));
        rows[1].splitMark = true;
        // Align is passed as false. With both parts present it would stay so, but creating the
        // missing one turns it on, as creating a pair does.
        const WriteOutcome outcome
            = writeNotesToDrawing(*document, input(rows, false, false, newStyle(), markers), reading.found, false);
        QVERIFY(outcome.alignTicked);
        const QVector<DrawingNote> &notes = host->model().sheets.at(0).notes;
        QCOMPARE(notes.size(), 2);
        // The surviving second part now comes first on the sheet, because the new first part was
        // appended after it. It was updated in place.
        QCOMPARE(notes.at(0).name, QStringLiteral("Zarn2"));
        QCOMPARE(notes.at(0).text, Tag + "15 findent=0>c");
        QCOMPARE(notes.at(1).name, QStringLiteral("Zarn1"));
        QVERIFY(qAbs(notes.at(1).x - 0.235) < 1e-6);
        // The first part holds rows a and b: 0.082 + 2 * 0.005 = 0.092.
        QVERIFY(qAbs(notes.at(1).y - 0.092) < 1e-6);
    }

    // Two parts that stay two get a whole copy of the new list in front of
    // them only when both change; a part the host holds as the new list has
    // it already keeps a whole list on the sheet by itself. The drawing is one
    // Zarn wrote, so that its texts are Zarn's markup to the letter. A part
    // gone from the sheet since the reading is written anew.
    void aWholeCopyOnlyWhenBothPartsChange_data()
    {
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("lastRow");
        QTest::addColumn<QString>("gone");  // the part deleted since the reading, if any
        QTest::addColumn<int>("notesAdded");  // the copy, and a part written anew
        // The first part still holds what the new list wants, so it guards the list by itself
        // while the second is rewritten. No note has to be added.
        QTest::newRow("the second part edited") << "a"
                                                << "d" << QString() << 0;
        QTest::newRow("the first part edited") << "x"
                                               << "c" << QString() << 0;
        QTest::newRow("nothing edited") << "a"
                                        << "c" << QString() << 0;
        // With both texts about to be replaced, neither part would hold a piece of the new list if
        // the write broke off, so one whole copy is allowed.
        QTest::newRow("both parts edited") << "x"
                                           << "d" << QString() << 1;
        // The one note added is the missing second part itself. The first is unchanged, so there
        // is no copy. With the first edited as well, the next row allows both: 1 + 1 = 2.
        QTest::newRow("the second part edited and gone") << "a"
                                                         << "d"
                                                         << "Zarn2" << 1;
        QTest::newRow("both parts edited, the second gone") << "x"
                                                            << "d"
                                                            << "Zarn2" << 2;
    }

    void aWholeCopyOnlyWhenBothPartsChange()
    {
        QFETCH(QString, firstRow);
        QFETCH(QString, lastRow);
        QFETCH(QString, gone);
        QFETCH(int, notesAdded);

        auto host = InProcessHost::fromJson(drawingJson({}));
        auto document = host->CurrentDocument();
        const MarkerList markers(false);
        QVector<Row> rows(3);
        for (int i = 0; i < 3; ++i)
            rows[i].text = QString(QChar('a' + i));
        // The split comes after the first row, so the first part holds firstRow alone and the
        // second holds b and lastRow. Each edit then touches exactly one part.
        rows[0].splitMark = true;
        // The drawing is produced by the writer itself, which lets unchanged rows give exactly the
        // text already on the sheet. Text typed by hand could differ in markup and count as a
        // change.
        writeNotesToDrawing(*document, input(rows, false, false, newStyle(), markers), foundOnSheet(NoteState::Nothing),
                            true);
        const NoteReading reading
            = readNoteFromDrawing(*document, {NoteMode::requirements(), 15, &markers, false, russian});
        QCOMPARE(reading.found.noteState, NoteState::TwoNotes);
        if (!gone.isEmpty()) {
            QVERIFY(document->SelectByName(gone + QStringLiteral("@Лист1"), QStringLiteral("NOTE")));
            document->DeleteSelected();
        }

        rows[0].text = firstRow;
        rows[2].text = lastRow;
        // A note added beyond those is a copy that was not needed.
        host->failOn(QStringLiteral("AddNote"), notesAdded + 1);
        QVERIFY_THROWS_NO_EXCEPTION(
            writeNotesToDrawing(*document, input(rows, false, false, newStyle(), markers), reading.found, false));
        QStringList names;
        for (const DrawingNote &note : host->model().sheets.at(0).notes)
            names << note.name + "=" + note.text;
        // Exactly two notes remain in every case, so a copy made on the way must have been removed
        // again by the end.
        QCOMPARE(names,
                 (QStringList {"Zarn1=" + Tag + "15 findent=0>" + firstRow,
                               "Zarn2=" + Tag + "15 findent=0>b\r" + Tag + "15 findent=0>" + lastRow}));
    }

    void aFailingHostCallStopsTheWrite_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QString>("noteText");
        QTest::addColumn<QStringList>("propertiesLeft");

        // The same properties are written out again where the drawing is built. The two lists have
        // to stay equal, since the first row expects the full set of keys to survive.
        const Properties legacy {{"RowQuantity", "1"}, {"N1", "1. "}, {"Zarn1", "old"}};
        // The properties go only once the note holds the new text.
        QTest::newRow("writing the note") << "ReplaceNoteText" << 1 << "old" << legacy.keys();
        // The note already holds the new markup, a tag with an empty row behind it, when the
        // clean-up breaks off. The user's text is complete and only a legacy property is left
        // over.
        QTest::newRow("in the middle of the legacy clean-up")
            << "RemoveDocProperty" << 2 << Tag + "15 findent=0>" << QStringList {"N1"};
    }

    void aFailingHostCallStopsTheWrite()
    {
        QFETCH(QString, operation);
        QFETCH(int, occurrence);
        QFETCH(QString, noteText);
        QFETCH(QStringList, propertiesLeft);

        auto host = InProcessHost::fromJson(
            drawingJson({{"Zarn", "old"}}, {{"RowQuantity", "1"}, {"N1", "1. "}, {"Zarn1", "old"}}));
        auto document = host->CurrentDocument();
        const MarkerList markers(false);
        const QVector<Row> rows(1);
        host->failOn(operation, occurrence);
        // The reader's result is made up here instead of read, so that the failing call is met by
        // the write and not by a reading before it.
        QVERIFY_THROWS_EXCEPTION(ZarnError,
                                 writeNotesToDrawing(*document, input(rows, false, false, newStyle(), markers),
                                                     foundOnSheet(NoteState::OneNote, QStringLiteral("Zarn")), true));
        QVERIFY(document->SelectByName(QStringLiteral("Zarn@Лист1"), QStringLiteral("NOTE")));
        QCOMPARE(document->Selection()->SelectedItem(1)->NoteText(), noteText);
        QCOMPARE(host->model().properties.keys(), propertiesLeft);
    }

    // A first part alone takes the mode word while its list is split anew; a
    // note that took that name since the reading stops the write before
    // anything is written.
    void aFirstPartThatCannotGiveWayStopsTheWrite()
    {
        auto host = InProcessHost::fromJson(drawingJson({{"Zarn1", "old"}}));
        auto document = host->CurrentDocument();
        const MarkerList markers(false);
        const NoteReading reading
            = readNoteFromDrawing(*document, {NoteMode::requirements(), 15, &markers, false, russian});
        // The first part without a second is reported under its own numbered name, which is what
        // makes the writer rename it before it splits the list.
        QCOMPARE(reading.found.noteBaseName, QStringLiteral("Zarn1"));
        // Done after the reading, so the writer cannot know from the result that the name Zarn is
        // already taken.
        QVERIFY(document->AddNote(QStringLiteral("чужая"))->RenameNote(QStringLiteral("Zarn")));

        QVector<Row> rows(2);
        rows[0] = {"a", MarkerList::NoMarker, false, true};
        rows[1] = {"b", MarkerList::NoMarker, false, false};
        try {
            writeNotesToDrawing(*document, input(rows, false, false, newStyle(), markers), reading.found, true);
            QFAIL("the write went on");
        } catch (const ZarnError &e) {
            // Both names have to be in the message: the note that should move and the one in its
            // way, so the user can find them on the sheet.
            QVERIFY2(e.message().contains(QStringLiteral("«Zarn1»")) && e.message().contains(QStringLiteral("«Zarn»")),
                     qPrintable(e.message()));
        }
        QStringList names;
        for (const DrawingNote &note : host->model().sheets.at(0).notes)
            names << note.name + QLatin1Char('=') + note.text;
        // The old note still has its own name and text, and no new note was added. The attempt to
        // rename comes before anything else is changed.
        QCOMPARE(names, (QStringList {"Zarn1=old", "Zarn=чужая"}));
    }

    // A note that took one of the list's names after the reading: the write
    // stops with a message naming it, before any note of the list is deleted,
    // and the list that was there still reads. Only the host's own name for
    // the note added last may stand beside it. When the note came under the
    // mode word in front of two parts updated in place, the check of the
    // list as written finds it.
    void aNoteThatCameAfterTheReadingStopsTheWrite_data()
    {
        QTest::addColumn<Notes>("before");
        QTest::addColumn<int>("splitAfter");  // the row that ends the first part, -1: one note
        QTest::addColumn<QString>("came");  // the name the other note took
        QTest::addColumn<QString>("said");
        QTest::addColumn<QStringList>("after");

        const QString p = Tag + "15 findent=0>";
        // The new note is filled with its text before it is renamed, so it remains under the
        // host's name Note1 with the list complete in it.
        QTest::newRow("no list yet, one note written")
            << Notes {} << -1 << "Zarn"
            << "заметка «Zarn», которой не было" << QStringList {"Zarn=чужая", "Note1=" + p + "a\r" + p + "b"};
        // Both new parts are written under host names first, and the old note is deleted only
        // after they have taken theirs. Zarn2 is occupied, so the old list survives untouched.
        QTest::newRow("one note split in two")
            << Notes {{"Zarn", "old"}} << 0 << "Zarn2"
            << "заметка «Zarn2», которой не было"
            << QStringList {"Zarn=old", "Zarn2=чужая", "Note1=" + p + "a", "Note2=" + p + "b"};
        QTest::newRow("two parts joined in one")
            << Notes {{"Zarn1", "x"}, {"Zarn2", "y"}} << -1 << "Zarn"
            << "заметка «Zarn», которой не было"
            << QStringList {"Zarn1=x", "Zarn2=y", "Zarn=чужая", "Note1=" + p + "a\r" + p + "b"};
        // Note1 is the whole copy that goes in front when both parts change. It cannot take the
        // name Zarn, so the write stops while both parts still hold their old texts.
        QTest::newRow("two parts that both change")
            << Notes {{"Zarn1", "x"}, {"Zarn2", "y"}} << 0 << "Zarn"
            << "заметка «Zarn», которой не было"
            << QStringList {"Zarn1=x", "Zarn2=y", "Zarn=чужая", "Note1=" + p + "a\r" + p + "b"};
        // The first part already equals the new text, so no copy is made and the name Zarn is not
        // needed during the write. Both parts end up right, but a note named Zarn is read in
        // preference to the parts, and the final check reports that.
        QTest::newRow("two parts, one as it was: the check finds the note in front")
            << Notes {{"Zarn1", p + "a"}, {"Zarn2", "y"}} << 0 << "Zarn"
            << "Список записан в чертеж не так, как задумано: на листе «Лист1» читается заметка «Zarn»"
            << QStringList {"Zarn1=" + p + "a", "Zarn2=" + p + "b", "Zarn=чужая"};
    }

    void aNoteThatCameAfterTheReadingStopsTheWrite()
    {
        QFETCH(Notes, before);
        QFETCH(int, splitAfter);
        QFETCH(QString, came);
        QFETCH(QString, said);
        QFETCH(QStringList, after);
        auto host = InProcessHost::fromJson(drawingJson(before));
        auto document = host->CurrentDocument();
        const MarkerList markers(false);
        const NoteReading reading
            = readNoteFromDrawing(*document, {NoteMode::requirements(), 15, &markers, false, russian});
        // The other note is added between the reading and the write. Earlier, it would have been
        // part of what was found.
        QVERIFY(document->AddNote(QStringLiteral("чужая"))->RenameNote(came));

        QVector<Row> rows(2);
        rows[0].text = QStringLiteral("a");
        rows[1].text = QStringLiteral("b");
        // -1 becomes a mark on the last row, which means one note. Used directly as an index it
        // would be out of range.
        rows[splitAfter < 0 ? 1 : splitAfter].splitMark = true;
        try {
            writeNotesToDrawing(*document, input(rows, false, false, newStyle(), markers), reading.found, true);
            QFAIL("the write went on");
        } catch (const HostError &e) {
            QVERIFY2(e.message().contains(said), qPrintable(e.message()));
        }
        QStringList names;
        for (const DrawingNote &note : host->model().sheets.at(0).notes)
            names << note.name + QLatin1Char('=') + note.text;
        // The order matters too: notes of the list come first, then the other note, then anything
        // the stopped write had added.
        QCOMPARE(names, after);
    }

    // What a write cut short left under the list's names goes before the
    // new notes take them: a second part beside a note under the mode word
    // no longer pairs with the new first part.
    void leftoversGiveWayToTheNewList_data()
    {
        QTest::addColumn<Notes>("before");
        QTest::addColumn<int>("splitAfter");
        QTest::addColumn<QStringList>("leftovers");
        QTest::addColumn<QStringList>("after");

        const QString p = Tag + "15 findent=0>";
        // Zarn is the note that was found and Zarn2 is the leftover. If the stale part stayed, the
        // new Zarn1 would be read together with its old text.
        QTest::newRow("a second part beside one note, split anew")
            << Notes {{"Zarn", "old"}, {"Zarn2", "stale"}} << 0 << QStringList {"Zarn2"}
            << QStringList {"Zarn1=" + p + "a", "Zarn2=" + p + "b"};
        // The note under the mode word wins over the two numbered parts, even though it lies
        // between them on the sheet. Both parts are reported as leftovers and removed.
        QTest::newRow("both parts beside one note, one note written")
            << Notes {{"Zarn1", "s1"}, {"Zarn", "old"}, {"Zarn2", "s2"}} << -1 << QStringList {"Zarn1", "Zarn2"}
            << QStringList {"Zarn=" + p + "a\r" + p + "b"};
        // A second part without a first is no list at all, so it is reported as a leftover, and
        // the new list is created under the plain name.
        QTest::newRow("a second part alone, one note written")
            << Notes {{"Zarn2", "stale"}} << -1 << QStringList {"Zarn2"} << QStringList {"Zarn=" + p + "a\r" + p + "b"};
    }

    void leftoversGiveWayToTheNewList()
    {
        QFETCH(Notes, before);
        QFETCH(int, splitAfter);
        QFETCH(QStringList, after);
        auto host = InProcessHost::fromJson(drawingJson(before));
        auto document = host->CurrentDocument();
        const MarkerList markers(false);
        const NoteReading reading
            = readNoteFromDrawing(*document, {NoteMode::requirements(), 15, &markers, false, russian});
        // Checked before the write, because the writer removes the notes listed here. QTEST
        // compares the value with the column of that name in the current table row.
        QTEST(reading.found.leftovers, "leftovers");

        QVector<Row> rows(2);
        rows[0].text = QStringLiteral("a");
        rows[1].text = QStringLiteral("b");
        rows[splitAfter < 0 ? 1 : splitAfter].splitMark = true;
        writeNotesToDrawing(*document, input(rows, false, false, newStyle(), markers), reading.found, true);
        QStringList names;
        for (const DrawingNote &note : host->model().sheets.at(0).notes)
            names << note.name + QLatin1Char('=') + note.text;
        QCOMPARE(names, after);
    }
};

// Gives the tests a core application without a window system. The class with Q_OBJECT is defined
// in this source file, so its generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestNoteWriter)
#include "test_note_writer.moc"
