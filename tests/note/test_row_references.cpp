/*
 * Drives a RowSession through short text commands and checks that item numbers written inside row
 * texts follow the rows they refer to. readList turns strings into rows and hands them to the
 * session, run translates a command into session calls, and textsOf and referenceFindings read the
 * result back. The state lives in the session, which each test creates for itself, so a reading
 * has to come before the first command. The table-driven test compares texts and findings after
 * the commands, after undoing to the reading and after redoing. The remaining tests look at single
 * steps, profiles and repeated readings.
 */
#include "note/list_check.h"
#include "note/marker_list.h"
#include "note/row_session.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// A list as a reading gives it, a row a line. Under automatic numbering
// "-> text" continues the item above and every other row is numbered; under
// manual numbering "3 text" carries the number 3, "-> text" continues the
// item above, and a row without a number has no marker.
void readList(RowSession &session, const QStringList &lines, bool automatic)
{
    // Exactly one blank is taken between number and text, so "3 D по п. 2" gives 3 and "D по п.
    // 2"; a number further on in the text is left alone.
    static const QRegularExpression numbered(QStringLiteral("^(\\d+) (.*)$"));
    QVector<Row> rows;
    for (const QString &line : lines) {
        Row row;
        // Stays as it is for a row without a number, and for rows under automatic numbering, where
        // the session works out the numbers itself.
        row.marker = MarkerList::NoMarker;
        row.text = line;
        // Tested before the number, so a continuation is recognised under both kinds of numbering.
        // The prefix is three characters long, which is what mid(3) drops.
        if (line.startsWith(QStringLiteral("-> "))) {
            row.marker = MarkerList::Continuation;
            row.text = line.mid(3);
        } else if (const auto m = numbered.match(line); !automatic && m.hasMatch()) {
            // Reached under manual numbering only; under automatic numbering leading digits would
            // remain part of the text. Markers hold positions, not numbers, hence the conversion.
            row.marker = MarkerList::positionOfNumber(m.captured(1).toInt());
            row.text = m.captured(2);
        }
        rows.append(row);
    }
    // Needs at least one row: last() must not be called on an empty vector, so lines may not be
    // empty.
    rows.last().splitMark = true;
    session.read(rows, false, automatic);
}

// One thing the user does, as the window hands it to the session: "row i"
// a click in row i, "insert", "delete", "up", "down" the row buttons,
// "check i 0|1" a row's check box, "marker i N|->|none" a marker picked,
// "auto 0|1" the option, "type i TEXT" typed at the end of row i a key at a
// time, "erase i n" the row's last n characters taken back with Backspace,
// "leave i" the row's text left, "pick i TEXT" a phrase from the list,
// "paste i A|B" lines pasted as rows at the end of row i.
void run(RowSession &session, const QString &command)
{
    // One blank separates the parts and the rest keeps any further ones: "type 0  по п. 4" gives
    // row 0 and " по п. 4" with its leading blank, so "A" becomes "A по п. 4".
    static const QRegularExpression words(QStringLiteral("^(\\S+)(?: (\\d+))?(?: (.*))?$"));
    const auto m = words.match(command);
    // qFatal ends the program, so a mistyped command in the table cannot pass for a step that
    // changed nothing.
    if (!m.hasMatch())
        qFatal("unreadable command %s", qPrintable(command));
    const QString verb = m.captured(1);
    // A missing number reads as 0. The row buttons ignore it and act on the session's current row,
    // so "insert", "delete", "up" and "down" depend on an earlier "row i" or on the row the
    // previous command left current.
    const int i = m.captured(2).toInt();
    const QString rest = m.captured(3);
    if (verb == QLatin1String("row")) {
        session.setCurrentRow(i);
    } else if (verb == QLatin1String("insert")) {
        session.InsertRow();
    } else if (verb == QLatin1String("delete")) {
        session.DeleteRow();
    } else if (verb == QLatin1String("up")) {
        session.MoveRowUp();
    } else if (verb == QLatin1String("down")) {
        session.MoveRowDown();
    } else if (verb == QLatin1String("check")) {
        session.setNumbered(i, rest == QLatin1String("1"));
    } else if (verb == QLatin1String("marker")) {
        // Any word other than "->" and "none" is read as a number: "marker 1 5" gives row 1 the
        // position of number 5.
        const int position = rest == QLatin1String("->") ? MarkerList::Continuation
            : rest == QLatin1String("none")              ? MarkerList::NoMarker
                                                         : MarkerList::positionOfNumber(rest.toInt());
        session.pickMarker(i, position);
    } else if (verb == QLatin1String("auto")) {
        // The option's value is the first number of the command, so it arrives in i while rest is
        // empty.
        session.SetAutoNumbering(i == 1);
    } else if (verb == QLatin1String("type")) {
        session.setCurrentRow(i);
        for (QChar ch : rest) {
            // The text is fetched anew for each key because the session owns it and may have
            // changed it after the previous one. The caret goes behind the added character, as it
            // would in the window.
            const QString text = session.rows().row(i).text + ch;
            session.type(i, text, int(text.size()));
        }
    } else if (verb == QLatin1String("erase")) {
        session.setCurrentRow(i);
        for (int k = 0; k < rest.toInt(); ++k) {
            // n must not exceed the row's length, since chopped(1) needs at least one character.
            // Erasing and then typing in the same row without leaving it counts as one undo step,
            // which anUndoBringsTheBindingBack relies on.
            const QString text = session.rows().row(i).text.chopped(1);
            session.type(i, text, int(text.size()));
        }
    } else if (verb == QLatin1String("leave")) {
        session.leaveRow(i);
    } else if (verb == QLatin1String("pick")) {
        session.pickPhrase(i, rest);
    } else if (verb == QLatin1String("paste")) {
        // Lines pasted as rows at the end of row i, "|" between the lines.
        const int end = int(session.rows().row(i).text.size());
        // A true result means the paste was refused. rest is const and replace works in place, so
        // a copy is changed.
        if (session.pasteRows(i, end, end, QString(rest).replace(QLatin1Char('|'), QLatin1Char('\n'))))
            qFatal("paste refused: %s", qPrintable(command));
    } else {
        qFatal("unknown command %s", qPrintable(command));
    }
}

QStringList textsOf(const RowSession &session)
{
    return session.texts();
}

// The reference rule's findings as the window's check gets them from the
// session: "row: message".
QStringList referenceFindings(const RowSession &session)
{
    // The bindings go in beside the rows because the texts alone cannot show a lost item: when B
    // of A, B, C is deleted, C carries number 2 and "п. 2" looks valid. The input holds a pointer
    // to the session's references, so the session has to outlive the check.
    const CheckInput input = checkInputOf(session.rows(), MarkerList(true), true, false, false, &session.references());
    QStringList out;
    for (const Finding &f : checkList(input)) {
        // Findings of other rules are dropped, so empty rows or unusual texts in the table do not
        // disturb the comparison. The row put before the message counts from 0, while the item
        // numbers in the message count from 1.
        if (f.rule == Finding::Rule::Reference)
            out << QStringLiteral("%1: %2").arg(f.row).arg(f.message);
    }
    return out;
}

}  // namespace

class TestRowReferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every case is also undone back to the reading and redone: texts,
    // numbers and bindings come back together, so the findings do too.
    void referencesFollowTheirRows_data()
    {
        // read is what readList receives; texts and findings describe the state after the last
        // command. The column names and types have to match the QFETCH lines of the test.
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("findings");

        // Automatic numbering gives A, B, C the numbers 1, 2, 3 and the last row 4, so the
        // reference is bound to B in row 1.
        const QStringList abc {"A", "B", "C", "Покрытие по п. 2"};
        // The empty row takes number 2 and B moves to 3, so the text is rewritten to "п. 3".
        QTest::newRow("a row inserted above the item")
            << true << abc << QStringList {"row 0", "insert"} << QStringList {"A", "", "B", "C", "Покрытие по п. 3"}
            << QStringList {};
        QTest::newRow("lines pasted as rows above the item")
            << true << abc << QStringList {"row 0", "paste 0 X|Y"}
            << QStringList {"AX", "Y", "B", "C", "Покрытие по п. 3"} << QStringList {};
        // The pasted row refers to "BX", the very row it was pasted onto. It is bound without the
        // row being left first, and the later insertion turns 2 into 3.
        QTest::newRow("a pasted reference is bound and follows")
            << true << QStringList {"A", "B"} << QStringList {"row 1", "paste 1 X|Покрытие по п. 2", "row 0", "insert"}
            << QStringList {"A", "", "BX", "Покрытие по п. 3"} << QStringList {};
        QTest::newRow("a row inserted below the item")
            << true << abc << QStringList {"row 1", "insert"} << QStringList {"A", "B", "", "C", "Покрытие по п. 2"}
            << QStringList {};
        // The ends are bound separately: B stays 2, while D goes from 4 to 5.
        QTest::newRow("a row inserted between a range's ends")
            << true << QStringList {"A", "B", "C", "D", "Контроль по пп. 2–4"} << QStringList {"row 1", "insert"}
            << QStringList {"A", "B", "", "C", "D", "Контроль по пп. 2–5"} << QStringList {};
        QTest::newRow("a row inserted above a reference to the first item")
            << true << QStringList {"A", "B", "C по п. 1"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C по п. 1"} << QStringList {};
        // C now carries number 2, but the reference still belongs to the deleted B. The number
        // stays as written and the finding reports it instead of letting it pass to C.
        QTest::newRow("the item deleted")
            << true << abc << QStringList {"row 1", "delete"} << QStringList {"A", "C", "Покрытие по п. 2"}
            << QStringList {"2: Ссылка на удалённый пункт (был п. 2)"};
        QTest::newRow("a row before the item deleted") << true << abc << QStringList {"row 0", "delete"}
                                                       << QStringList {"B", "C", "Покрытие по п. 1"} << QStringList {};
        // A key typed elsewhere in the row must not bind the number afresh. Had it been bound to
        // C, the insertion would have made it "п. 3".
        QTest::newRow("the item deleted, then typing elsewhere in the row")
            << true << abc << QStringList {"row 1", "delete", "type 2 .", "leave 2", "row 0", "insert"}
            << QStringList {"A", "", "C", "Покрытие по п. 2."}
            << QStringList {"3: Ссылка на удалённый пункт (был п. 2)"};
        // Erasing the digit drops the old binding and the retyped 2 is bound to C, which carries
        // that number now; the insertion then moves C to 3.
        QTest::newRow("the item deleted, then its number typed again")
            << true << abc << QStringList {"row 1", "delete", "erase 2 1", "type 2 2", "leave 2", "row 0", "insert"}
            << QStringList {"A", "", "C", "Покрытие по п. 3"} << QStringList {};
        QTest::newRow("the item moved down across another")
            << true << abc << QStringList {"row 1", "down"} << QStringList {"A", "C", "B", "Покрытие по п. 3"}
            << QStringList {};
        QTest::newRow("a row moved up across the item")
            << true << abc << QStringList {"row 2", "up"} << QStringList {"A", "C", "B", "Покрытие по п. 3"}
            << QStringList {};
        // Here the referring row itself moves: it takes number 2 and pushes B to 3, so its own
        // text has to change.
        QTest::newRow("the referring row moved up across the item")
            << true << QStringList {"A", "B", "Покрытие по п. 2"} << QStringList {"row 2", "up"}
            << QStringList {"A", "Покрытие по п. 3", "B"} << QStringList {};
        // A row with its box cleared keeps its place but is not counted, so B becomes item 1.
        QTest::newRow("a check box cleared above the item")
            << true << abc << QStringList {"check 0 0"} << QStringList {"A", "B", "C", "Покрытие по п. 1"}
            << QStringList {};
        // The row still exists but has no number to show, which is reported in the same words as a
        // deletion.
        QTest::newRow("the item's check box cleared")
            << true << QStringList {"A", "B", "C", "D по п. 3"} << QStringList {"check 2 0"}
            << QStringList {"A", "B", "C", "D по п. 3"} << QStringList {"3: Ссылка на удалённый пункт (был п. 3)"};
        // The binding outlasts the time without a number: C is unticked, pushed down to row 3 and
        // ticked again, and the reference shows its new number 4.
        QTest::newRow("the item's check box cleared and ticked again")
            << true << QStringList {"A", "B", "C", "D по п. 3"}
            << QStringList {"check 2 0", "row 0", "insert", "check 3 1"} << QStringList {"A", "", "B", "C", "D по п. 4"}
            << QStringList {};
        // The number names a clause of the other document, so it must stay 2 even though B moves
        // to 3.
        QTest::newRow("a clause of a document after its designation")
            << true << QStringList {"A", "B", "C", "По ГОСТ 2.316-2008, п. 2"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "По ГОСТ 2.316-2008, п. 2"} << QStringList {};
        QTest::newRow("a clause of a document before its designation")
            << true << QStringList {"A", "B", "C", "Сварка по п. 2 ОСТ 92-1527-89"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "Сварка по п. 2 ОСТ 92-1527-89"} << QStringList {};
        const QStringList abcd {"A", "B", "C", "D"};
        // Only the digits are rewritten; the dash and the blanks around it stay as typed.
        QTest::newRow("a range's dash between blanks: both ends follow")
            << true << abcd + QStringList {"Контроль по пп. 2 – 4"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "D", "Контроль по пп. 3 – 5"} << QStringList {};
        QTest::newRow("a range's three points between blanks: both ends follow")
            << true << abcd + QStringList {"Контроль по пп. 2 ... 4"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "D", "Контроль по пп. 3 ... 5"} << QStringList {};
        QTest::newRow("a clause of a document in parentheses after its designation")
            << true << abcd + QStringList {"Покрытие по ГОСТ 9.306-85 (п. 3)"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "D", "Покрытие по ГОСТ 9.306-85 (п. 3)"} << QStringList {};
        // If the 3 were taken for an item of this list, it would follow C and become 4; the
        // designation after it keeps it as written.
        QTest::newRow("a clause of a document in parentheses before its designation")
            << true << abcd + QStringList {"Сварка (п. 3 ОСТ 92-1527-89)"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "D", "Сварка (п. 3 ОСТ 92-1527-89)"} << QStringList {};
        QTest::newRow("a clause of a document whose designation is in parentheses")
            << true << abcd + QStringList {"Сварка по п. 3 (ОСТ 92-1527-89)"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "D", "Сварка по п. 3 (ОСТ 92-1527-89)"} << QStringList {};
        // A stays 1 while C and D go from 3 and 4 to 4 and 5, whether a number is an end of the
        // range or stands alone.
        QTest::newRow("a range, then a list: every number follows")
            << true << abcd + QStringList {"Контроль по пп. 1–3, 4"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "D", "Контроль по пп. 1–4, 5"} << QStringList {};
        QTest::newRow("a list, then a range: every number follows")
            << true << abcd + QStringList {"Контроль по пп. 1, 3–4"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "D", "Контроль по пп. 1, 4–5"} << QStringList {};
        // The designation covers both clauses: the second "п." after the semicolon must not be
        // taken for an item of this list either.
        QTest::newRow("a document's clauses one after another")
            << true << abcd + QStringList {"Покрытие по ГОСТ 9.306-85 (п. 3; п. 4)"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "D", "Покрытие по ГОСТ 9.306-85 (п. 3; п. 4)"} << QStringList {};
        // "т.п." ends in the same letters that introduce an item, and a number follows, yet the 2
        // has to stay when B becomes 3.
        QTest::newRow("and so on is no reference")
            << true << abcd + QStringList {"Промыть и т.п. 2 раза"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "D", "Промыть и т.п. 2 раза"} << QStringList {};
        QTest::newRow("and so on, spaced, is no reference")
            << true << abcd + QStringList {"Промыть и т. п. 2 раза"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "D", "Промыть и т. п. 2 раза"} << QStringList {};
        QTest::newRow("two items joined by и")
            << true << QStringList {"A", "B", "C", "Испытания по пп. 2 и 3"} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "Испытания по пп. 3 и 4"} << QStringList {};
        // Both numbers are 2, but only the first is an item. The second counts holes, as the word
        // after it shows, and must not become 3.
        QTest::newRow("a number of holes after и is no item")
            << true << QStringList {"A", "B", "C", "Сверлить по п. 2 и 2 отв."} << QStringList {"row 0", "insert"}
            << QStringList {"A", "", "B", "C", "Сверлить по п. 3 и 2 отв."} << QStringList {};
        QTest::newRow("a list of items") << true << QStringList {"A", "B", "C", "D", "Испытания по пп. 1, 3, 4"}
                                         << QStringList {"row 1", "insert"}
                                         << QStringList {"A", "B", "", "C", "D", "Испытания по пп. 1, 4, 5"}
                                         << QStringList {};
        // The middle number stays 2 because its item is gone, and the last goes from 3 to 2 with
        // C. Equal digits therefore have different bindings, and only one of them is reported.
        QTest::newRow("a list with one item deleted")
            << true << QStringList {"A", "B", "C", "Испытания по пп. 1, 2, 3"} << QStringList {"row 1", "delete"}
            << QStringList {"A", "C", "Испытания по пп. 1, 2, 2"}
            << QStringList {"2: Ссылка на удалённый пункт (был п. 2)"};
        // C and D move to 2 and 3, but rewriting the remaining end alone would give "2–3", which
        // reads like an intact range. The text is left whole and the finding names the lost end.
        QTest::newRow("a range's first end deleted: the range stays as written")
            << true << QStringList {"A", "B", "C", "D", "Контроль по пп. 2–4"} << QStringList {"row 1", "delete"}
            << QStringList {"A", "C", "D", "Контроль по пп. 2–4"}
            << QStringList {"3: Диапазон пп. 2–4: пункт 2 удалён"};
        // After the deletion the referring row itself carries number 4, so a look at the numbers
        // alone would find both ends present.
        QTest::newRow("a range's last end deleted")
            << true << QStringList {"A", "B", "C", "D", "Контроль по пп. 2–4"} << QStringList {"row 3", "delete"}
            << QStringList {"A", "B", "C", "Контроль по пп. 2–4"}
            << QStringList {"3: Диапазон пп. 2–4: пункт 4 удалён"};
        QTest::newRow("a range written with three points follows")
            << true << QStringList {"A", "B", "C", "D", "Контроль по пп. 2...4"} << QStringList {"row 0", "delete"}
            << QStringList {"B", "C", "D", "Контроль по пп. 1...3"} << QStringList {};
        // B becomes 3 and C becomes 2, so rewriting would give "3-2". The text keeps its old
        // numbers, and the finding writes the range with a dash even where the row has a hyphen.
        QTest::newRow("a range's ends out of order")
            << true << QStringList {"A", "B", "C", "D", "Контроль по пп. 2-3"} << QStringList {"row 1", "down"}
            << QStringList {"A", "C", "B", "D", "Контроль по пп. 2-3"}
            << QStringList {"4: Диапазон пп. 2–3 нарушен: пункты переставлены"};
        // The ends keep their bindings while they are out of order. Once B is above C again they
        // carry 3 and 4, and the numbers missed in between are caught up in one rewrite.
        QTest::newRow("a range's ends back in order")
            << true << QStringList {"A", "B", "C", "D", "Контроль по пп. 2-3"}
            << QStringList {"row 1", "down", "row 0", "insert", "row 3", "up"}
            << QStringList {"A", "", "B", "C", "D", "Контроль по пп. 3-4"} << QStringList {};
        // No item carries 4 when the row is left, so the number stays unbound. The row that gets
        // number 4 later does not claim it: the next insertion moves that row to 5 and the text
        // still says 4.
        QTest::newRow("a number typed before its row exists")
            << true << QStringList {"A", "B", "C"}
            << QStringList {"type 0  по п. 4", "leave 0", "row 2", "insert", "row 0", "insert"}
            << QStringList {"A по п. 4", "", "B", "C", ""} << QStringList {};
        QTest::newRow("a typed reference follows")
            << true << QStringList {"A", "B", "C"} << QStringList {"type 2  по п. 1", "leave 2", "row 0", "down"}
            << QStringList {"B", "A", "C по п. 2"} << QStringList {};
        // The phrase replaces the text of row 2 and its number is bound at once, without leaving
        // the row.
        QTest::newRow("a picked phrase's reference follows")
            << true << QStringList {"A", "B", "C"} << QStringList {"pick 2 Покрытие по п. 2", "row 0", "insert"}
            << QStringList {"A", "", "B", "Покрытие по п. 3"} << QStringList {};
        // A and a make up item 1, so B is 2. With A gone, the continuation row left at the top
        // takes no number and B becomes 1.
        QTest::newRow("a reference across the rows of one item")
            << true << QStringList {"A", "-> a", "B", "C по п. 2"} << QStringList {"row 0", "delete"}
            << QStringList {"a", "B", "C по п. 1"} << QStringList {};
        // Two rows carry 2 and the reference belongs to the first, so it follows B to 5. The next
        // case changes the other row and expects no rewrite.
        QTest::newRow("manual: the first row carrying a repeated number")
            << false << QStringList {"1 A", "2 B", "2 C", "3 D по п. 2"} << QStringList {"marker 1 5"}
            << QStringList {"A", "B", "C", "D по п. 5"} << QStringList {};
        QTest::newRow("manual: the second row carrying a repeated number")
            << false << QStringList {"1 A", "2 B", "2 C", "3 D по п. 2"} << QStringList {"marker 2 5"}
            << QStringList {"A", "B", "C", "D по п. 2"} << QStringList {};
        // C still carries 2, but the binding was to B, so a repeated number does not take over a
        // lost reference.
        QTest::newRow("manual: the first of a repeated number deleted")
            << false << QStringList {"1 A", "2 B", "2 C", "3 D по п. 2"} << QStringList {"row 1", "delete"}
            << QStringList {"A", "C", "D по п. 2"} << QStringList {"2: Ссылка на удалённый пункт (был п. 2)"};
        // Under manual numbering the marker travels with its row: B is still 2 above A, and
        // nothing needs rewriting.
        QTest::newRow("manual: a move keeps the numbers")
            << false << QStringList {"1 A", "2 B", "3 C по п. 2"} << QStringList {"row 1", "up"}
            << QStringList {"B", "A", "C по п. 2"} << QStringList {};
        QTest::newRow("manual: the item's marker cleared")
            << false << QStringList {"1 A", "2 B", "3 C по п. 2"} << QStringList {"marker 1 none"}
            << QStringList {"A", "B", "C по п. 2"} << QStringList {"2: Ссылка на удалённый пункт (был п. 2)"};
        // The numbers 1, 3, 4 close up to 1, 2, 3, so B goes from 3 to 2 and the reference goes
        // with it.
        QTest::newRow("automatic numbering turned on over a gap")
            << false << QStringList {"1 A", "3 B", "4 C по п. 3"} << QStringList {"auto 1"}
            << QStringList {"A", "B", "C по п. 2"} << QStringList {};
        // With the option off, deleting A no longer renumbers B. It keeps the 2 it had, where
        // automatic numbering would have made it 1.
        QTest::newRow("automatic numbering turned off keeps the numbers")
            << true << abc << QStringList {"auto 0", "row 0", "delete"} << QStringList {"B", "C", "Покрытие по п. 2"}
            << QStringList {};
    }

    void referencesFollowTheirRows()
    {
        QFETCH(bool, automatic);
        QFETCH(QStringList, read);
        QFETCH(QStringList, commands);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, findings);

        RowSession session;
        readList(session, read, automatic);
        // Taken before the first command, as the state that undoing has to reach again.
        const QStringList readTexts = textsOf(session);
        const QStringList readFindings = referenceFindings(session);
        for (const QString &command : commands)
            run(session, command);
        QCOMPARE(textsOf(session), texts);
        QCOMPARE(referenceFindings(session), findings);

        // The number of steps differs from case to case, so the loop runs until nothing is left.
        // The reading is not a step itself; otherwise undoing would go past it.
        while (session.canUndo())
            session.undo();
        QCOMPARE(textsOf(session), readTexts);
        QCOMPARE(referenceFindings(session), readFindings);
        QVERIFY(!session.changed());

        while (session.canRedo())
            session.redo();
        QCOMPARE(textsOf(session), texts);
        QCOMPARE(referenceFindings(session), findings);
    }

    // A rewrite is part of the command's own step: one undo takes both back.
    void theRewriteIsTheCommandsStep()
    {
        RowSession session;
        readList(session, {"A", "B", "Покрытие по п. 2"}, true);
        session.setCurrentRow(0);
        session.InsertRow();
        // A rewrite recorded separately would make this 2, and the undo below would take back only
        // half of the insertion.
        QCOMPARE(session.undoCount(), 1);
        QCOMPARE(textsOf(session), (QStringList {"A", "", "B", "Покрытие по п. 3"}));
        session.undo();
        QCOMPARE(textsOf(session), (QStringList {"A", "B", "Покрытие по п. 2"}));
        // Rows count from 0, so this is B: the undo restores its number as well as the text that
        // refers to it.
        QCOMPARE(session.rows().row(1).marker, MarkerList::positionOfNumber(2));
    }

    // Typing the number again binds it to the item that carries it now; the
    // undo of that typing binds it back to the deleted one, and a command
    // after it leaves it as it was.
    void anUndoBringsTheBindingBack()
    {
        RowSession session;
        readList(session, {"A", "B", "C", "Покрытие по п. 2"}, true);
        // Deleting B leaves the number without an item, and retyping it binds it to C. The digits
        // are the same before and after, so only the findings can show the difference.
        for (const QString &command : QStringList {"row 1", "delete", "erase 2 1", "type 2 2", "leave 2"})
            run(session, command);
        QCOMPARE(referenceFindings(session), QStringList {});
        // One step covers both the erased and the retyped digit, so the undo returns to the state
        // just after the deletion.
        session.undo();
        QCOMPARE(textsOf(session), (QStringList {"A", "C", "Покрытие по п. 2"}));
        QCOMPARE(referenceFindings(session), (QStringList {"2: Ссылка на удалённый пункт (был п. 2)"}));
        run(session, "row 0");
        run(session, "insert");
        // C has moved to 3 and the text still says 2, so the restored binding is the one to the
        // deleted row.
        QCOMPARE(textsOf(session), (QStringList {"A", "", "C", "Покрытие по п. 2"}));
        // Redoing the insertion has to bring back the bindings of that moment too; the referring
        // row now has index 3.
        session.undo();
        session.redo();
        QCOMPARE(referenceFindings(session), (QStringList {"3: Ссылка на удалённый пункт (был п. 2)"}));
    }

    // A profile's rows are bound as a reading's are, once they are numbered.
    void aProfilesReferencesAreBound()
    {
        RowSession session;
        readList(session, {"A", "B"}, true);
        // Clearing the rows adds no step of its own: the two undos at the end take back the
        // insertion and the profile and arrive at A and B.
        session.empty();
        // The three rows are numbered 1 to 3, so the reference is bound to "Калить", which the
        // insertion moves to 3.
        session.applyProfile({0, 0}, {"Сталь 45", "Калить", "Покрытие по п. 2"});
        session.setCurrentRow(0);
        session.InsertRow();
        QCOMPARE(textsOf(session), (QStringList {"Сталь 45", "", "Калить", "Покрытие по п. 3"}));
        session.undo();
        session.undo();
        QCOMPARE(textsOf(session), (QStringList {"A", "B"}));
    }

    // The drawing holds plain text: a new reading binds the number to
    // whatever item carries it then.
    void aReadingBindsAfresh()
    {
        RowSession session;
        readList(session, {"A", "B", "C", "Покрытие по п. 2"}, true);
        session.setCurrentRow(1);
        session.DeleteRow();
        QCOMPARE(referenceFindings(session), (QStringList {"2: Ссылка на удалённый пункт (был п. 2)"}));
        // Only the texts are passed on, not the bindings, so "п. 2" now belongs to C, the second
        // row, and the finding disappears.
        readList(session, textsOf(session), true);
        QCOMPARE(referenceFindings(session), QStringList {});
        session.setCurrentRow(0);
        session.InsertRow();
        // Proves that the new binding is live: C moves to 3 and takes the number with it.
        QCOMPARE(textsOf(session), (QStringList {"A", "", "C", "Покрытие по п. 3"}));
    }
};

QTEST_GUILESS_MAIN(TestRowReferences)
#include "test_row_references.moc"
