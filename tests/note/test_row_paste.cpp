/*
 * Pastes texts into a RowSession and compares the whole list before and after, flattened to
 * strings so that text, marker, numbering and split mark are checked together. A test loads the
 * rows through read(), calls pasteRows() with a row and a selection range, then looks at the rows,
 * the focus place and the undo count. pasteRows() gives back an empty optional when the paste went
 * in and the message when it was refused, so a bare "not" in a check means success. Loading rows
 * is no undo step, which is why the counts start from zero. The last tests cover the round trip
 * with copiedList() and the choice pastesAsRows() makes from the clipboard text.
 */
#include "note/list_text.h"
#include "note/marker_list.h"
#include "note/row_session.h"

#include <QTest>

// A text of several lines pasted as rows into the session: where the lines
// go, what becomes of the numbers, the refusals, and the one undo step.
namespace {

// The rows as one line a row, "text|marker|n|*" (n: numbered, *: split mark;
// the marker as its position in the list: 0 none, 1 a continuation, 2 "1.", 3 "2."),
// then "auto" when set: what a failure prints.
QStringList describe(const RowSession &session)
{
    QStringList out;
    // A row "A" at marker position 2, numbered and with the split mark, gives "A|2|1|*". A row
    // read without a marker shows -1.
    for (const Row &r : session.rows().rows())
        out << QStringLiteral("%1|%2|%3%4")
                   .arg(r.text)
                   .arg(r.marker)
                   .arg(r.numbered ? "1" : "0", r.splitMark ? "|*" : "");
    // This is one entry more than there are rows, so code that counts rows from this list has to
    // take it off again.
    if (session.rows().autoNumbering())
        out << QStringLiteral("auto");
    return out;
}

// The rows as a reading gives them, the split mark on row `split`.
void read(RowSession &session, const QStringList &texts, bool autoNumbering, int split)
{
    // Only the text and the split mark are filled in; the other fields keep the defaults of Row. A
    // negative split marks no row, and any other value must be an index into texts.
    QVector<Row> rows(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        rows[i].text = texts.at(i);
    if (split >= 0)
        rows[split].splitMark = true;
    session.read(rows, false, autoNumbering);
}

// The row and the caret the next command acts at.
QPair<int, int> placeOf(const RowSession &session)
{
    return {session.place().row, session.place().caret};
}

}  // namespace

class TestRowPaste : public QObject
{
    Q_OBJECT

private slots:
    // from and to bound the selection in the row; equal values are a plain caret. The expected
    // strings are in the form describe() gives.
    void pastesTheLinesAsRows_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("autoNumbering");
        QTest::addColumn<int>("split");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("caret");  // in the last row put in, which has the focus

        const QStringList abc {"A", "B", "C"};
        // The "x" joins "B" in row 1, and "y" and "z" become rows 2 and 3. "C" moves from row 2 to
        // row 4 and takes its split mark along, and the markers run on from position 2 to 6, the
        // numbers 1 to 5.
        QTest::newRow("below the row, numbered as '+' numbers")
            << abc << true << 2 << 1 << 1 << 1 << "x\ny\nz"
            << QStringList {"A|2|1", "Bx|3|1", "y|4|1", "z|5|1", "C|6|1|*", "auto"} << 1;
        // The tail "cd" stays in the first row behind "X"; it does not move to the end of the last
        // pasted line.
        QTest::newRow("the first line at the caret, the rest of the row kept with it")
            << QStringList {"Abcd"} << false << -1 << 0 << 2 << 2 << "X\nY" << QStringList {"AbXcd|-1|0", "Y|-1|0"}
            << 1;
        QTest::newRow("a selection is replaced by the first line")
            << QStringList {"Abcd"} << false << -1 << 0 << 1 << 3 << "X\nY" << QStringList {"AXd|-1|0", "Y|-1|0"} << 1;
        QTest::newRow("a split mark above the place stays where it is")
            << abc << false << 0 << 0 << 1 << 1 << "x\ny" << QStringList {"Ax|-1|0|*", "y|-1|0", "B|-1|0", "C|-1|0"}
            << 1;
        // Here the mark is on the very row pasted into, so it has to pass from row 2 to the new
        // last row 3.
        QTest::newRow("a split mark on the last row stays on the last row")
            << abc << false << 2 << 2 << 1 << 1 << "x\ny" << QStringList {"A|-1|0", "B|-1|0", "Cx|-1|0", "y|-1|0|*"}
            << 1;
        QTest::newRow("automatic numbering drops the numbers of an empty row's lines")
            << QStringList {""} << true << -1 << 0 << 0 << 0 << "1. Сталь 45\n2) Покрытие\n- Маркировать"
            << QStringList {"Сталь 45|2|1", "Покрытие|3|1", "Маркировать|4|1", "auto"} << 11;
        // The caret is behind "См. ", so "1." is part of a sentence and stays, while the "2." of
        // the next line, which gets a row of its own, is dropped.
        QTest::newRow("a row with text keeps the first line's number")
            << QStringList {"См. "} << true << -1 << 0 << 4 << 4 << "1. Сталь\n2. Покрытие"
            << QStringList {"См. 1. Сталь|2|1", "Покрытие|3|1", "auto"} << 8;
        // Positions are one above the numbers, as "1." is position 2: the list starts at 3, so the
        // markers are 4 and 5 and are not renumbered from one.
        QTest::newRow("manual numbering: the numbers become markers")
            << QStringList {""} << false << -1 << 0 << 0 << 0 << "3. Сталь\n4. Покрытие"
            << QStringList {"Сталь|4|0", "Покрытие|5|0"} << 8;
        QTest::newRow("manual numbering: bare numbers running from one")
            << QStringList {""} << false << -1 << 0 << 0 << 0 << "1 Сталь\n2 Покрытие\n3 Масса"
            << QStringList {"Сталь|2|0", "Покрытие|3|0", "Масса|4|0"} << 5;
        QTest::newRow("manual numbering: a line without a number gets no marker")
            << QStringList {""} << false << -1 << 0 << 0 << 0 << "1. Сталь\nпродолжение"
            << QStringList {"Сталь|2|0", "продолжение|-1|0"} << 11;
        // Bare numbers count as numbering only when they run 1, 2, 3; here 2 and 4 stay in the
        // text and the rows get their own numbers 1 and 2.
        QTest::newRow("a bare number that does not run from one is text")
            << QStringList {""} << true << -1 << 0 << 0 << 0 << "2 отв. сверлить\n4 отв. зенковать"
            << QStringList {"2 отв. сверлить|2|1", "4 отв. зенковать|3|1", "auto"} << 16;
        // The text mixes "\r\n" with a lone "\r", and a line of spaces counts as empty.
        QTest::newRow("empty lines are skipped, every line end is one")
            << QStringList {""} << false << -1 << 0 << 0 << 0 << "a\r\n\r\n  \rb\r\n"
            << QStringList {"a|-1|0", "b|-1|0"} << 1;
        QTest::newRow("the diameter arrives as the rows' sign")
            << QStringList {""} << false << -1 << 0 << 0 << 0 << QStringLiteral("\u23008 ±0,1\nR5")
            << QStringList {QStringLiteral("\u00A48 ±0,1|-1|0"), "R5|-1|0"} << 2;
        // pasteRows() also takes a single line, though pastesAsRows() is false for one: no row is
        // added and the caret ends at 1 + 3 = 4.
        QTest::newRow("one line is put in at the caret")
            << QStringList {"XY"} << false << 0 << 0 << 1 << 1 << "abc" << QStringList {"XabcY|-1|0|*"} << 4;
    }

    void pastesTheLinesAsRows()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, autoNumbering);
        QFETCH(int, split);
        QFETCH(int, row);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, expected);
        QFETCH(int, caret);

        RowSession session;
        read(session, texts, autoNumbering, split);
        session.setCurrentRow(row);
        const std::optional<QString> refusal = session.pasteRows(row, from, to, clipboard);
        // value_or keeps the message valid when there is no refusal to print.
        QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
        QCOMPARE(describe(session), expected);
        // The first line goes into the row itself, so the last pasted row lies as many rows
        // further down as were added. In the first case that is 1 + (6 - 3 - 1) = 3, the 1 taken
        // off being the "auto" entry.
        const int last = row + int(expected.size() - texts.size() - (autoNumbering ? 1 : 0));
        QCOMPARE(session.currentRow(), last);
        QCOMPARE(placeOf(session), qMakePair(last, caret));
        QCOMPARE(session.undoCount(), 1);
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("message");

        QTest::newRow("a character the files cannot hold, every line counted")
            << 1 << QStringLiteral("Сталь\n\nРазмер \u2264 5\n")
            << QStringLiteral(
                   "Список не вставлен: символ «\u2264» в строке 3 вставляемого текста нельзя записать в кодировке "
                   "Windows-1251.");
        QTest::newRow("in the line that goes into the row")
            << 1 << QStringLiteral("\u03b1 = 30°\nb")
            << QStringLiteral(
                   "Список не вставлен: символ «\u03b1» в строке 1 вставляемого текста нельзя записать в кодировке "
                   "Windows-1251.");
        // Seventeen lines add sixteen rows, as the first goes into row 0: 100 + 16 = 116. The line
        // end after the last one adds nothing.
        QString many;
        for (int i = 0; i < 17; ++i)
            many += QStringLiteral("строка %1\n").arg(i);
        QTest::newRow("more rows than the list takes")
            << 100 << many
            << QStringLiteral("В списке может быть не больше 100 строк, а после вставки их было бы 116.");
        QTest::newRow("one row too many")
            << 98 << "a\nb\nc\nd"
            << QStringLiteral("В списке может быть не больше 100 строк, а после вставки их было бы 101.");
    }

    void refusalsChangeNothing()
    {
        QFETCH(int, rows);
        QFETCH(QString, clipboard);
        QFETCH(QString, message);

        QStringList texts;
        for (int i = 0; i < rows; ++i)
            texts << QStringLiteral("r%1").arg(i);
        RowSession session;
        read(session, texts, true, rows - 1);
        session.setCurrentRow(0);
        session.setLastCaret(1);
        // With one step already in the history, a refusal that added or lost a step would show in
        // the undo count.
        session.InsertSymbol(QChar(0x00B1));  // a step of its own before the paste
        const QStringList before = describe(session);
        const QPair<int, int> place = placeOf(session);

        QCOMPARE(session.pasteRows(0, 1, 1, clipboard), std::optional<QString>(message));
        QCOMPARE(describe(session), before);
        QCOMPARE(placeOf(session), place);
        QCOMPARE(session.undoCount(), 1);
        // A refusal must not be a paste taken back by an undo, since that would leave a redo step
        // behind.
        QVERIFY(!session.canRedo());
    }

    void fillsTheListToExactlyItsLimit()
    {
        QStringList texts;
        for (int i = 0; i < 97; ++i)
            texts << QStringLiteral("r%1").arg(i);
        RowSession session;
        read(session, texts, true, 96);
        // "x" goes to the end of "r96", the other three lines fill rows 97 to 99, and the split
        // mark moves from row 96 to row 99.
        QVERIFY(!session.pasteRows(96, 3, 3, "x\ny\nz\nw"));
        QCOMPARE(session.rows().count(), int(MaxRows));
        QCOMPARE(session.rows().row(99).text, QStringLiteral("w"));
        QCOMPARE(session.rows().row(99).marker, MarkerList::positionOfNumber(100));
        QVERIFY(session.rows().row(99).splitMark);
        // Full now: one line more is refused.
        QVERIFY(session.pasteRows(99, 0, 0, "a\nb").has_value());
        QCOMPARE(session.rows().count(), int(MaxRows));
    }

    void aPasteIsOneStep()
    {
        RowSession session;
        read(session, {"A", "B", "C"}, true, 2);
        // From here on this name hides the helper read(), so the rows have to be loaded before it.
        const QStringList read = describe(session);
        session.setCurrentRow(0);
        // The selection covers the whole "A", so "x" takes its place; "B" and "C" move down by two
        // rows.
        QVERIFY(!session.pasteRows(0, 0, 1, "x\ny\nz"));
        const QStringList pasted = describe(session);
        QCOMPARE(pasted, QStringList({"x|2|1", "y|3|1", "z|4|1", "B|5|1", "C|6|1|*", "auto"}));
        QVERIFY(session.changed());
        QCOMPARE(session.undoCount(), 1);

        session.undo();
        QCOMPARE(describe(session), read);
        QCOMPARE(placeOf(session), qMakePair(0, 0));
        // Undoing back to the rows as read also clears the changed state, so it is not enough that
        // the texts match.
        QVERIFY(!session.changed());
        session.redo();
        QCOMPARE(describe(session), pasted);
        // Redo brings the focus back to the end of "z", the last line put in.
        QCOMPARE(placeOf(session), qMakePair(2, 1));
    }

    // Whatever copiedList() writes for the numbers and for the diameter sign, the paste has to
    // turn back into the same rows. The target starts with one empty row holding the split mark,
    // which must end on the last row as in the source.
    void theCopyOfAListPastesBackAsItsRows()
    {
        RowSession numbered;
        read(numbered, {"Сталь 45", QStringLiteral("\u00A48 ±0,1"), "Покрытие"}, true, 2);
        const MarkerList markers(true);
        const QString copy = copiedList(numbered.rows(), markers, QString());
        QVERIFY(pastesAsRows(copy));

        RowSession empty;
        read(empty, {""}, true, 0);
        QVERIFY(!empty.pasteRows(0, 0, 0, copy));
        QCOMPARE(describe(empty), describe(numbered));
    }

    // Only lines with something other than spaces and tabs count, and two of them are needed,
    // however many empty ones lie between.
    void pastesAsRowsOnlyWithTwoFilledLines_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("asRows");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one line") << "Сталь 45" << false;
        QTest::newRow("one line and its end") << "Сталь 45\r\n" << false;
        QTest::newRow("one line among empty ones") << "\n  \nСталь\n\t\n" << false;
        QTest::newRow("two lines") << "a\nb" << true;
        QTest::newRow("two lines apart") << "a\r\n\r\nb\r\n" << true;
        QTest::newRow("old Mac line ends") << "a\rb" << true;
    }

    void pastesAsRowsOnlyWithTwoFilledLines()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, asRows);
        QCOMPARE(pastesAsRows(clipboard), asRows);
    }
};

// No application object is created, so tests added here cannot rely on an event loop or on
// widgets.
QTEST_APPLESS_MAIN(TestRowPaste)
#include "test_row_paste.moc"
