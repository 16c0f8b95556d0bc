/*
 * Runs itemReferencesOf over short Russian phrases and compares the item numbers it finds with
 * tables, then hands chosen deleted and reordered places to checkList and compares the findings it
 * reports about references. Each test is a pair of slots: the one ending in _data fills a table,
 * and QTest calls its partner once for each row, which fetches the columns by name. Results are
 * flattened to strings before they are compared, so a failure prints readable text. Nothing is
 * carried from one row to the next.
 */
#include "text/drafting_check.h"

#include <QTest>

namespace {

// "start+length number" of each number, "[" and "]" after a range's first
// and last end.
QStringList describe(const QVector<ItemReference> &references)
{
    QStringList out;
    for (const ItemReference &r : references) {
        QString end;
        // A number outside a range leaves the suffix empty, so a lone 12 gives "15+2 12" while
        // "пп. 2–14" gives "4+1 2 [" and "6+2 14 ]".
        if (r.rangeEnd == ItemReference::End::First)
            end = QStringLiteral(" [");
        else if (r.rangeEnd == ItemReference::End::Last)
            end = QStringLiteral(" ]");
        out << QStringLiteral("%1+%2 %3%4").arg(r.start).arg(r.length).arg(r.number).arg(end);
    }
    return out;
}

}  // namespace

class TestItemReferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbersAndTheirPlaces_data()
    {
        // A place counts characters from 0 and covers the digits only: in "по п. 2" the 2 stands
        // at 6. An empty list means that no number may be reported.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("one") << "Покрытие по п. 12" << QStringList {"15+2 12"};
        QTest::newRow("no blank") << "см. п.3" << QStringList {"6+1 3"};
        QTest::newRow("a list") << "по пп. 1, 3 и 10" << QStringList {"7+1 1", "10+1 3", "14+2 10"};
        QTest::newRow("a range") << "пп. 2–14" << QStringList {"4+1 2 [", "6+2 14 ]"};
        QTest::newRow("a range in three points") << "пп. 2...4" << QStringList {"4+1 2 [", "8+1 4 ]"};
        QTest::newRow("two references") << "по п. 2, затем по пп. 3-4" << QStringList {"6+1 2", "22+1 3 [", "24+1 4 ]"};
        // The second 2, at 10, counts holes, so "и" followed by a number is not enough to carry
        // the list on.
        QTest::newRow("holes after и") << "по п. 2 и 2 отв." << QStringList {"6+1 2"};
        QTest::newRow("a sentence's start") << "Окрасить. П. 5 не применять" << QStringList {"13+1 5"};
        // A comma with no blank after it is a decimal mark; in "1, 3" above the blank makes it a
        // separator.
        QTest::newRow("a decimal") << "пп. 3,5" << QStringList {};
        QTest::newRow("a document's clause after it") << "ГОСТ 2.316-2008, п. 4" << QStringList {};
        QTest::newRow("a document's clause before it") << "по п. 8 ОСТ 92-1527-89" << QStringList {};
        QTest::newRow("a table") << "по п. 2 табл. 1" << QStringList {};
        QTest::newRow("a range's dash between blanks")
            << "Контроль по пп. 2 – 4" << QStringList {"16+1 2 [", "20+1 4 ]"};
        QTest::newRow("a range's hyphen between blanks") << "пп. 2 - 4" << QStringList {"4+1 2 [", "8+1 4 ]"};
        QTest::newRow("a range's three points between blanks") << "пп. 2 ... 4" << QStringList {"4+1 2 [", "10+1 4 ]"};
        // The ellipsis is one character, which puts the 4 at 8; the three separate points of the
        // row above put it at 10.
        QTest::newRow("a range's ellipsis between blanks") << "пп. 2 … 4" << QStringList {"4+1 2 [", "8+1 4 ]"};
        QTest::newRow("a range's dash between blanks, then a word")
            << "Контроль по пп. 2 – 4 выборочно" << QStringList {"16+1 2 [", "20+1 4 ]"};
        QTest::newRow("a range, then a list") << "пп. 1–3, 5" << QStringList {"4+1 1 [", "6+1 3 ]", "9+1 5"};
        QTest::newRow("a list, then a range") << "пп. 1, 3–5" << QStringList {"4+1 1", "7+1 3 [", "9+1 5 ]"};
        QTest::newRow("a document's clauses one after another") << "ГОСТ 9.306-85 (п. 3; п. 5)" << QStringList {};
        QTest::newRow("a document's clause after its decimal one")
            << "ГОСТ 2.316-2008, п. 4.14, п. 5" << QStringList {};
        // The dash looks like the one in "2 – 4", but the unit after the 5 makes that number a
        // duration. The 3 remains a reference and must not be marked as a range's start.
        // "выборочно" in an earlier row is a word too, yet it leaves its range whole.
        QTest::newRow("a dash between blanks, then a duration") << "по п. 3 – 5 мин" << QStringList {"6+1 3"};
        QTest::newRow("a document's clause in parentheses after it")
            << "Покрытие по ГОСТ 9.306-85 (п. 3)" << QStringList {};
        QTest::newRow("a document's clauses in parentheses after it")
            << "Покрытие по ГОСТ 9.306-85 (пп. 3, 4)" << QStringList {};
        QTest::newRow("a document's clause before it, in parentheses") << "(п. 8 ОСТ 92-1527-89)" << QStringList {};
        QTest::newRow("a document in parentheses after its clause") << "по п. 3 (ОСТ 92-1527-89)" << QStringList {};
        QTest::newRow("a document and its clause in parentheses, a semicolon between")
            << "(по ГОСТ 9.306-85; п. 3)" << QStringList {};
        QTest::newRow("a clause and its document in parentheses, a semicolon between")
            << "(п. 3; ГОСТ 9.306-85)" << QStringList {};
        QTest::newRow("a reference in parentheses") << "Покрытие (см. п. 3)" << QStringList {"17+1 3"};
        // Outside parentheses a semicolon parts the standard from the reference. Inside them, as
        // in the rows above, the clause still belongs to the standard.
        QTest::newRow("a reference after a document's sentence")
            << "По ГОСТ 9.306-85; п. 3 не применять" << QStringList {"21+1 3"};
        QTest::newRow("a reference after a document in parentheses")
            << "Покрытие (ГОСТ 9.306-85) по п. 3" << QStringList {"31+1 3"};
        // "т.п." ends like the abbreviation of an item and a number follows it, yet it refers to
        // nothing.
        QTest::newRow("and so on") << "и т.п. 2 раза" << QStringList {};
        QTest::newRow("and so on, spaced") << "и т. п. 2 раза" << QStringList {};
        QTest::newRow("a table written out") << "по п. 2 таблицы 1" << QStringList {};
    }

    void numbersAndTheirPlaces()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        // The whole list is compared, so an extra number or a wrong order fails as surely as a
        // missing one.
        QCOMPARE(describe(itemReferencesOf(text)), numbers);
    }

    // What the rows' session tells the check stands in place of what the
    // text alone would give.
    void theToldFindings_data()
    {
        QTest::addColumn<QString>("text");
        // Both columns of numbers hold places in the text, not item numbers: 6 is where the 1 of
        // "по п. 1" begins.
        QTest::addColumn<QVector<int>>("deleted");
        QTest::addColumn<QVector<int>>("reordered");
        QTest::addColumn<QStringList>("findings");
        QTest::newRow("a deleted item that exists again") << "по п. 1" << QVector<int> {6} << QVector<int> {}
                                                          << QStringList {"6+1 Ссылка на удалённый пункт (был п. 1)"};
        QTest::newRow("a deleted item that no longer exists")
            << "по п. 7" << QVector<int> {6} << QVector<int> {}
            << QStringList {"6+1 Ссылка на удалённый пункт (был п. 7)"};
        QTest::newRow("one of a list") << "по пп. 1, 7" << QVector<int> {10} << QVector<int> {}
                                       << QStringList {"10+1 Ссылка на удалённый пункт (был п. 7)"};
        // Only the end at 6 is deleted, yet the finding covers the whole range, 4+3. The message
        // joins the ends with a dash although the text has a hyphen.
        QTest::newRow("a range's end") << "пп. 1-2" << QVector<int> {6} << QVector<int> {}
                                       << QStringList {"4+3 Диапазон пп. 1–2: пункт 2 удалён"};
        QTest::newRow("both ends") << "пп. 1-2" << QVector<int> {4, 6} << QVector<int> {}
                                   << QStringList {"4+3 Диапазон пп. 1–2: пункт 1 удалён",
                                                   "4+3 Диапазон пп. 1–2: пункт 2 удалён"};
        // A reordered range is named by the place of its first number, here 4.
        QTest::newRow("ends out of order") << "пп. 1–2" << QVector<int> {} << QVector<int> {4}
                                           << QStringList {"4+3 Диапазон пп. 1–2 нарушен: пункты переставлены"};
    }

    void theToldFindings()
    {
        QFETCH(QString, text);
        QFETCH(QVector<int>, deleted);
        QFETCH(QVector<int>, reordered);
        QFETCH(QStringList, findings);
        CheckInput input;
        // The text under test is the third row, after items 1 and 2. So "п. 1" points to an item
        // that exists and "п. 7" to none, and both must still be reported as deleted when the row
        // says so.
        input.rows = {{"А", 1, false}, {"Б", 2, false}, {text, 3, false}};
        input.rows[2].deletedItems = deleted;
        input.rows[2].reorderedRanges = reordered;
        QStringList found;
        for (const Finding &f : checkList(input)) {
            // Findings of other rules are dropped, so these short texts need not satisfy the rest
            // of the check.
            if (f.rule == Finding::Rule::Reference)
                found << QStringLiteral("%1+%2 %3").arg(f.start).arg(f.length).arg(f.message);
        }
        QCOMPARE(found, findings);
    }
};

QTEST_GUILESS_MAIN(TestItemReferences)
#include "test_item_references.moc"
