/*
 * Checks a table of note rows and the list of marker labels that belongs to it, by comparing short
 * text descriptions instead of single fields. A case of the command table starts as strings, is
 * turned into a table by build, changed by run and turned back into strings by describe, with
 * enabledState reporting which controls are open. Row markers are positions in the marker list:
 * the empty entry, then the arrow, then the numbers, so number k sits at position k + 1. The
 * remaining cases call the table or the marker list directly.
 */
#include "note/marker_list.h"
#include "note/row_table.h"
#include "core/zarn_error.h"

#include <QTest>

namespace {

// One row as "text|marker|numbered", with "|*" added when it carries the split mark.
// The marker reads as the user sees it: "" (none), "->" or "#k" for number k.
QString markerField(int position)
{
    // A new row holds -1 and a row cleared on purpose holds NoMarker; both read as empty here, so
    // a description can't tell them apart.
    if (position <= MarkerList::NoMarker)
        return QString();
    if (position == MarkerList::Continuation)
        return QStringLiteral("->");
    // The first number stands at position 2, after the empty entry and the arrow: position 2 reads
    // "#1" and position 6 reads "#5".
    return QStringLiteral("#%1").arg(position - 1);
}

QStringList describe(const RowTable &table)
{
    QStringList out;
    for (const Row &r : table.rows()) {
        // The three values go in through one arg call, so a "%2" inside a row's text would stay as
        // text instead of being replaced.
        QString s = QStringLiteral("%1|%2|%3").arg(r.text, markerField(r.marker), r.numbered ? "1" : "0");
        if (r.splitMark)
            s += QStringLiteral("|*");
        out << s;
    }
    return out;
}

QString enabledState(const RowTable &table)
{
    QStringList parts;
    for (int i = 0; i < table.count(); ++i) {
        // Both answers come from the table and not from row i, so the entries are alike and
        // removeDuplicates leaves one pair, such as "c-" for check box open and marker list
        // closed.
        parts << QStringLiteral("%1%2").arg(table.checkEnabled() ? "c" : "-", table.markerEnabled() ? "m" : "-");
    }
    parts.removeDuplicates();
    return parts.join(QLatin1Char(','));
}

// Initial rows as "text", "text|marker" or "text|marker|*"; built with automatic
// numbering off, so the markers are what a reader or the user would have set.
RowTable build(const QStringList &described)
{
    RowTable table;
    for (int i = 0; i < described.size(); ++i) {
        // A fresh table already has row 0, so appending starts with the second description; an
        // empty list still gives one empty row.
        if (i > 0)
            table.AppendRow();
        const QStringList f = described[i].split(QLatin1Char('|'));
        // value() gives an empty string for a field that is absent, so "A", "A|#3" and "A||*" are
        // all accepted. The last splits into "A", "" and "*": its marker is left untouched and the
        // split mark is set.
        table.setText(i, f.value(0));
        const QString m = f.value(1);
        if (m == QLatin1String("->"))
            table.setMarker(i, MarkerList::Continuation);
        else if (m.startsWith(QLatin1Char('#')))
            table.setMarker(i, MarkerList::positionOfNumber(m.mid(1).toInt()));
        if (f.value(2) == QLatin1String("*"))
            table.setSplitMark(i);
    }
    return table;
}

// Runs "auto on", "auto off", "up i", "down i", "insert i", "delete i",
// "check i 0|1", "append", "removeLast", "reset"; returns the last focus row.
int run(RowTable &table, const QStringList &ops)
{
    // Moves, inserts and deletes set the focus; the other operations leave it alone. A result of
    // -1 therefore means that none of those four ran, and after several of them the last one
    // counts, as in "delete 2", "delete 1", which ends with 0.
    int focus = -1;
    for (const QString &op : ops) {
        const QStringList w = op.split(QLatin1Char(' '));
        const QString &verb = w[0];
        // An operation without a row number gives 0 here, which is harmless because those branches
        // don't read i.
        const int i = w.value(1).toInt();
        if (op == QLatin1String("auto on"))
            table.SetAutoNumbering(true);
        else if (op == QLatin1String("auto off"))
            table.SetAutoNumbering(false);
        else if (verb == QLatin1String("up"))
            focus = table.MoveRowUp(i);
        else if (verb == QLatin1String("down"))
            focus = table.MoveRowDown(i);
        else if (verb == QLatin1String("insert"))
            focus = table.InsertRow(i);
        else if (verb == QLatin1String("delete"))
            focus = table.DeleteRow(i);
        else if (verb == QLatin1String("check"))
            table.setNumbered(i, w.value(2) == QLatin1String("1"));
        else if (verb == QLatin1String("append"))
            table.AppendRow();
        else if (verb == QLatin1String("removeLast"))
            table.RemoveLastRow();
        else if (verb == QLatin1String("reset"))
            table.ResetRows();
        else
            qFatal("unknown operation %s", qPrintable(op));
    }
    return focus;
}

}  // namespace

// Qt Test runs the private slots by itself. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once for each row of it. QFETCH finds a column by name
// and type, so a renamed or retyped column has to be changed in both places.
class TestRowTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A run of CR and LF characters of any mix becomes one blank, also at the start or the end of
    // the text, where nothing is trimmed.
    void aRowTextHoldsNoLineBreak_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("no break") << "Сталь 45"
                                  << "Сталь 45";
        QTest::newRow("CR LF") << "Ax\r\ny"
                               << "Ax y";
        QTest::newRow("lone LF and lone CR") << "a\nb\rc"
                                             << "a b c";
        QTest::newRow("a run of breaks is one blank") << "a\r\n\r\n\n\rb"
                                                      << "a b";
        // Blanks that were already there are not merged with the new one: the blank before, the
        // one for CR LF and the blank after make three.
        QTest::newRow("blanks beside a break stay") << "a \r\n b"
                                                    << "a   b";
        QTest::newRow("a break at the end") << "ends\r\n"
                                            << "ends ";
        QTest::newRow("a break at the start") << "\nstarts"
                                              << " starts";
        QTest::newRow("only breaks") << "\r\n\r"
                                     << " ";
    }

    // The rule is checked twice, through setText on an appended row and through singleLine alone,
    // so the two can't drift apart.
    void aRowTextHoldsNoLineBreak()
    {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        RowTable table;
        table.AppendRow();
        table.setText(1, given);
        QCOMPARE(table.row(1).text, kept);
        QCOMPARE(RowTable::singleLine(given), kept);
    }

    void newTable();
    void assignTakesTheRowsWhole();
    void commands_data();
    void commands();
    void markerEntries_data();
    void markerEntries();
    void findMarker_data();
    void findMarker();
    void markerNumber_data();
    void markerNumber();
};

void TestRowTable::newTable()
{
    RowTable table;
    QCOMPARE(describe(table), QStringList {"||0"});
    // The raw value is compared as well, because describe shows -1 and NoMarker alike.
    QCOMPARE(table.row(0).marker, -1);
    QVERIFY(!table.autoNumbering());
    QCOMPARE(table.splitMarkRow(), -1);
    QCOMPARE(enabledState(table), QStringLiteral("-m"));
}

// The reader's rows go in at once, the earlier rows and their split mark
// gone; the numbering is the next SetAutoNumbering's business.
void TestRowTable::assignTakesTheRowsWhole()
{
    // Automatic numbering and a split mark on row 2 are set up beforehand. The two rows assigned
    // later have no row 2, so a mark left over from the old rows would point past the end.
    RowTable table;
    table.SetAutoNumbering(true);
    table.AppendRow();
    table.AppendRow();
    table.setSplitMark(2);
    QVector<Row> read(2);
    read[0].text = QStringLiteral("a");
    read[0].marker = MarkerList::NoMarker;
    read[1].text = QStringLiteral("b");
    read[1].marker = MarkerList::Continuation;
    read[1].splitMark = true;
    table.assign(read);
    // After assign the flag is still on, yet "a" has neither number nor check: taking the rows
    // computes nothing. The extra parentheses keep the macro from splitting the braced list at its
    // comma.
    QCOMPARE(describe(table), (QStringList {"a||0", "b|->|0|*"}));
    QVERIFY(table.autoNumbering());
    // Switching on what is already on must still recompute, otherwise rows just read would stay
    // without numbers.
    table.SetAutoNumbering(true);
    QCOMPARE(describe(table), (QStringList {"a|#1|1", "b|->|0|*"}));
}

// Expected rows read "text|marker|numbered". With automatic numbering a row whose marker is the
// arrow takes no number and the count passes over it; a lone row gets none at all. The split mark
// belongs to a place and not to a text: it keeps its row index, except that a mark on the last row
// stays with the last row when rows are inserted or deleted.
void TestRowTable::commands_data()
{
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("focus");
    // Enabled states of check box (c) and marker list (m), one entry per distinct row state.
    QTest::addColumn<QString>("enabled");

    QTest::newRow("auto: checks A B C give 1, ->, 2") << QStringList {"A", "B|->", "C"} << QStringList {"auto on"}
                                                      << QStringList {"A|#1|1", "B|->|0", "C|#2|1"} << -1 << "c-";
    // With a single row both controls are closed, hence "--", and the number it came with is
    // dropped.
    QTest::newRow("auto: one row carries no number")
        << QStringList {"A|#3"} << QStringList {"auto on"} << QStringList {"A||0"} << -1 << "--";
    QTest::newRow("auto: inserting a second row numbers both")
        << QStringList {"A"} << QStringList {"auto on", "insert 0"} << QStringList {"A|#1|1", "|#2|1"} << 1 << "c-";
    // "insert 0" puts the new row below row 0, so the focus is 1. The new row takes 2, the arrow
    // row is passed over and C moves from 2 to 3.
    QTest::newRow("auto: insert in the middle renumbers below")
        << QStringList {"A", "B|->", "C"} << QStringList {"auto on", "insert 0"}
        << QStringList {"A|#1|1", "|#2|1", "B|->|0", "C|#3|1"} << 1 << "c-";
    QTest::newRow("auto: deleting down to one row drops its number")
        << QStringList {"A", "B", "C"} << QStringList {"auto on", "delete 2", "delete 1"} << QStringList {"A||0"} << 0
        << "--";
    QTest::newRow("auto: deleting the first row renumbers")
        << QStringList {"A", "B|->", "C"} << QStringList {"auto on", "delete 0"} << QStringList {"B|->|0", "C|#1|1"}
        << 0 << "c-";
    QTest::newRow("auto: markers none, ->, 5 give 1, ->, 2")
        << QStringList {"A", "B|->", "C|#5"} << QStringList {"auto on"} << QStringList {"A|#1|1", "B|->|0", "C|#2|1"}
        << -1 << "c-";
    // Switching off clears the checks but leaves the markers, so the user can go on editing from
    // the computed numbers.
    QTest::newRow("auto off again keeps the computed markers")
        << QStringList {"A", "B|->", "C|#5"} << QStringList {"auto on", "auto off"}
        << QStringList {"A|#1|0", "B|->|0", "C|#2|0"} << -1 << "-m";
    QTest::newRow("auto: clearing a check makes -> and renumbers below")
        << QStringList {"A", "B", "C", "D"} << QStringList {"auto on", "check 1 0"}
        << QStringList {"A|#1|1", "B|->|0", "C|#2|1", "D|#3|1"} << -1 << "c-";
    QTest::newRow("auto: setting the check again gives the number back")
        << QStringList {"A", "B", "C", "D"} << QStringList {"auto on", "check 1 0", "check 1 1"}
        << QStringList {"A|#1|1", "B|#2|1", "C|#3|1", "D|#4|1"} << -1 << "c-";
    QTest::newRow("manual: a check set by program does not renumber")
        << QStringList {"A|#4", "B|->"} << QStringList {"check 1 1"} << QStringList {"A|#4|0", "B|->|1"} << -1 << "-m";
    // A takes its check and number down to row 1, while the mark remains on row 0, where B now
    // stands.
    QTest::newRow("auto: moving down carries the check, the split mark stays")
        << QStringList {"A||*", "B|->", "C"} << QStringList {"auto on", "down 0"}
        << QStringList {"B|->|0|*", "A|#1|1", "C|#2|1"} << 1 << "c-";
    QTest::newRow("auto: moving up") << QStringList {"A", "B|->", "C"} << QStringList {"auto on", "up 2"}
                                     << QStringList {"A|#1|1", "C|#2|1", "B|->|0"} << 1 << "c-";
    QTest::newRow("manual: moving carries the markers")
        << QStringList {"A|#1", "B|#2"} << QStringList {"down 0"} << QStringList {"B|#2|0", "A|#1|0"} << 1 << "-m";
    QTest::newRow("manual: a missing marker is exchanged too")
        << QStringList {"A|#1", "B"} << QStringList {"up 1"} << QStringList {"B||0", "A|#1|0"} << 0 << "-m";
    // The mark was on row 2 of five, not on the last one, so it keeps index 2 and passes from C to
    // B, which has moved down.
    QTest::newRow("split on C: insert below A keeps the mark on row 2")
        << QStringList {"A", "B", "C||*", "D", "E"} << QStringList {"insert 0"}
        << QStringList {"A||0", "||0", "B||0|*", "C||0", "D||0", "E||0"} << 1 << "-m";
    QTest::newRow("split on C: delete A keeps the mark on row 2")
        << QStringList {"A", "B", "C||*", "D", "E"} << QStringList {"delete 0"}
        << QStringList {"B||0", "C||0", "D||0|*", "E||0"} << 0 << "-m";
    QTest::newRow("insert below the last row hands the mark on")
        << QStringList {"A", "B||*"} << QStringList {"insert 1"} << QStringList {"A||0", "B||0", "||0|*"} << 2 << "-m";
    QTest::newRow("insert below the last row, mark above stays")
        << QStringList {"A||*", "B"} << QStringList {"insert 1"} << QStringList {"A||0|*", "B||0", "||0"} << 2 << "-m";
    // Here the mark is on the last row, so it goes along with C from row 2 to row 3 instead of
    // keeping its index.
    QTest::newRow("insert in the middle with the mark on the last row")
        << QStringList {"A", "B", "C||*"} << QStringList {"insert 0"} << QStringList {"A||0", "||0", "B||0", "C||0|*"}
        << 1 << "-m";
    QTest::newRow("delete the last row: focus and mark go to the row above")
        << QStringList {"A", "B", "C||*"} << QStringList {"delete 2"} << QStringList {"A||0", "B||0|*"} << 1 << "-m";
    QTest::newRow("delete a middle row with the mark on the last row")
        << QStringList {"A", "B", "C||*"} << QStringList {"delete 1"} << QStringList {"A||0", "C||0|*"} << 1 << "-m";
    QTest::newRow("manual: a new row has no marker and no check")
        << QStringList {"A|#1"} << QStringList {"append"} << QStringList {"A|#1|0", "||0"} << -1 << "-m";
    // append doesn't renumber: both rows are checked but have no number until numbering is
    // computed again. Compare "insert 0", which numbers both at once.
    QTest::newRow("auto: appending computes no marker but ticks row 0")
        << QStringList {"A"} << QStringList {"auto on", "append"} << QStringList {"A||1", "||1"} << -1 << "c-";
    QTest::newRow("removing the marked last row hands the mark up")
        << QStringList {"A", "B||*"} << QStringList {"removeLast"} << QStringList {"A||0|*"} << -1 << "-m";
    QTest::newRow("reset keeps row 0 alone, empty, with the mark")
        << QStringList {"A|#1", "B|#2|*", "C|->"} << QStringList {"reset"} << QStringList {"||0|*"} << -1 << "-m";
    // The check survives although a lone row carries no number and its check box is closed.
    QTest::newRow("reset leaves row 0's check as it was")
        << QStringList {"A", "B"} << QStringList {"auto on", "reset"} << QStringList {"||1"} << -1 << "--";
}

void TestRowTable::commands()
{
    QFETCH(QStringList, initial);
    QFETCH(QStringList, ops);
    QFETCH(QStringList, expected);
    QFETCH(int, focus);
    QFETCH(QString, enabled);

    RowTable table = build(initial);
    // run changes the table, so this comparison has to come before the two that look at the
    // result.
    QCOMPARE(run(table, ops), focus);
    QCOMPARE(describe(table), expected);
    QCOMPARE(enabledState(table), enabled);
}

void TestRowTable::markerEntries_data()
{
    QTest::addColumn<bool>("numberPoint");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    QTest::newRow("with point") << true << "1. "
                                << "100. ";
    QTest::newRow("without point") << false << "1 "
                                   << "100 ";
}

void TestRowTable::markerEntries()
{
    QFETCH(bool, numberPoint);
    QFETCH(QString, first);
    QFETCH(QString, last);

    const MarkerList list(numberPoint);
    // The empty entry, the arrow and the numbers 1 to 100 make 102, so the last valid position is
    // 101.
    QCOMPARE(list.size(), 102);
    QCOMPARE(list.entries().size(), 102);
    QCOMPARE(list.text(0), QString());
    QCOMPARE(list.text(1), QStringLiteral("->"));
    QCOMPARE(list.text(2), first);
    QCOMPARE(list.text(101), last);
    // A new row's marker is -1, so the list has to answer that position with an empty text too.
    QCOMPARE(list.text(-1), QString());
    const QString suffix = numberPoint ? ". " : " ";
    // Each row number up to MaxRows must have a label of its own; raising MaxRows beyond 100 would
    // need a longer list.
    for (int k = 1; k <= MaxRows; ++k)
        QCOMPARE(list.text(MarkerList::positionOfNumber(k)), QString::number(k) + suffix);
}

// A label must match a number entry exactly, including point and trailing blank, so "7. " is found
// at 8 while "7." and "07. " give 0. The arrow also gives 0 although it stands at position 1, so a
// caller can't recognise it by this search.
void TestRowTable::findMarker_data()
{
    QTest::addColumn<bool>("numberPoint");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("position");

    QTest::newRow("point: 7. ") << true << "7. " << 8;
    QTest::newRow("point: 7 blank") << true << "7 " << 0;
    QTest::newRow("point: 1. ") << true << "1. " << 2;
    QTest::newRow("point: 100. ") << true << "100. " << 101;
    QTest::newRow("point: 101. ") << true << "101. " << 0;
    QTest::newRow("point: 7. without blank") << true << "7." << 0;
    QTest::newRow("point: leading zero") << true << "07. " << 0;
    QTest::newRow("point: empty") << true << "" << 0;
    QTest::newRow("point: arrow") << true << "->" << 0;
    QTest::newRow("blank: 7 ") << false << "7 " << 8;
    QTest::newRow("blank: 7. ") << false << "7. " << 0;
    QTest::newRow("blank: 100 ") << false << "100 " << 101;
    QTest::newRow("blank: 101 ") << false << "101 " << 0;
    QTest::newRow("blank: empty") << false << "" << 0;
    QTest::newRow("blank: arrow") << false << "->" << 0;
}

void TestRowTable::findMarker()
{
    QFETCH(bool, numberPoint);
    QFETCH(QString, label);
    QFETCH(int, position);

    QCOMPARE(int(MarkerList(numberPoint).FindMarker(label)), position);
}

// The number is what stands before the first point, with blanks around it ignored: "  3 . " gives
// 3 and "4.5. " gives 4. 40000 is above 32767, the largest signed 16-bit value, and must be
// refused, not wrapped round.
void TestRowTable::markerNumber_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("number");

    QTest::newRow("with point") << "7. " << true << 7;
    QTest::newRow("without point") << "12 " << true << 12;
    QTest::newRow("blanks around") << "  3 . " << true << 3;
    QTest::newRow("up to the first point") << "4.5. " << true << 4;
    QTest::newRow("hundred") << "100. " << true << 100;
    QTest::newRow("arrow") << "->" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("letters") << "a. " << false << 0;
    QTest::newRow("beyond 16 bits") << "40000. " << false << 0;
}

void TestRowTable::markerNumber()
{
    QFETCH(QString, marker);
    QFETCH(bool, valid);
    QFETCH(int, number);

    if (valid) {
        QCOMPARE(int(MarkerList::markerNumber(marker)), number);
    } else {
        // Refusal means a ZarnError with a message for the user. If the call returns instead,
        // QFAIL ends the case; the number column isn't looked at for these rows.
        try {
            MarkerList::markerNumber(marker);
            QFAIL("a marker that is not a number was accepted");
        } catch (const ZarnError &e) {
            QVERIFY(!e.message().isEmpty());
        }
    }
}

// Runs without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestRowTable)
#include "test_row_table.moc"
