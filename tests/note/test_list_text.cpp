/*
 * Checks the two directions of list text: pastedRows turns clipboard text into numbered rows, and
 * copiedList turns a RowTable back into text. Each slot runs once per entry that its "_data"
 * partner adds, and reads the columns by name. Pasted rows are flattened to one string, so a
 * single comparison covers their count, order, numbers and text. The last test joins both
 * directions by pasting what was just copied.
 */
#include "note/list_text.h"

#include <QTest>

namespace {

// "number|text" per row, " / " between rows.
QString describe(const QVector<PastedRow> &rows)
{
    QStringList out;
    // Rows {1, "а"} and {2, "б"} give "1|а / 2|б"; an empty list gives an empty string.
    for (const PastedRow &row : rows)
        out << QString::number(row.number) + QLatin1Char('|') + row.text;
    return out.join(QStringLiteral(" / "));
}

}  // namespace

class TestListText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data()
    {
        // Values streamed into a row must follow this column order and these types. In the
        // expected rows, 0 means that the line got no number of its own.
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("intoEmptyRow");
        QTest::addColumn<QString>("rows");

        QTest::newRow("plain lines, any line end, empty ones skipped")
            << "Сталь 45\r\n\r\nРазмеры для справок.\nОстрые кромки\r  \rпритупить" << true << true
            << "0|Сталь 45 / 0|Размеры для справок. / 0|Острые кромки / 0|притупить";
        QTest::newRow("numbers with a period or a parenthesis go under automatic numbering")
            << "1. Первое\n2) Второе\n10.  Десятое" << true << true << "0|Первое / 0|Второе / 0|Десятое";
        QTest::newRow("bullets go under automatic numbering")
            << "- дефис\n– тире\n• точка\nа) буква" << true << true << "0|дефис / 0|тире / 0|точка / 0|буква";
        QTest::newRow("bare numbers that run 1, 2, 3 go")
            << "1 Первое\n2 Второе\n3 Третье" << true << true << "0|Первое / 0|Второе / 0|Третье";
        // The run has to start at 1, so this 2 stays. The diameter sign comes back as U+00A4, the
        // form the rows hold.
        QTest::newRow("a bare number that does not run is text")
            << "2 отв. ⌀8 сверлить\nЗенковать" << true << true
            << QStringLiteral("0|2 отв. \u00A48 сверлить / 0|Зенковать");
        // The 3 breaks the run and the 1 before it stays too, so bare numbers are judged over the
        // whole list, not line by line.
        QTest::newRow("bare numbers out of order are text") << "1 а\n3 б" << true << true << "0|1 а / 0|3 б";
        // With intoEmptyRow false only the first line keeps its "1."; the second still loses its
        // number.
        QTest::newRow("the first line into a row with text keeps its number")
            << "1. Первое\n2. Второе" << true << false << "0|1. Первое / 0|Второе";
        QTest::newRow("manual numbering: numbers become markers")
            << "1. Первое\n2) Второе\n12. Двенадцатое" << false << true << "1|Первое / 2|Второе / 12|Двенадцатое";
        QTest::newRow("manual numbering: bare numbers that run become markers")
            << "1 а\n2 б" << false << true << "1|а / 2|б";
        QTest::newRow("manual numbering: bullets stay the text's")
            << "- дефис\n• точка" << false << true << "0|- дефис / 0|• точка";
        // Numbers with a period are judged singly: 101 stays in the text with number 0, yet the 3
        // after it becomes a marker.
        QTest::newRow("manual numbering: a number beyond the markers stays in the text")
            << "101. Строка\n3. Другая" << false << true << "0|101. Строка / 3|Другая";
        QTest::newRow("manual numbering: a number below 1 stays in the text")
            << "0. А\n1. Б\n0) В" << false << true << "0|0. А / 1|Б / 0|0) В";
        // A period counts as an item's end only when a space follows the first one, which "2.5."
        // and "1.Слитно" lack.
        QTest::newRow("a decimal or a size is no item number")
            << "0,5 мм\n2.5. пункт\n1.Слитно" << true << true << "0|0,5 мм / 0|2.5. пункт / 0|1.Слитно";
        QTest::newRow("the signs arrive as the rows hold them")
            << QStringLiteral("⌀20 ±0,1 90°") << true << true << QStringLiteral("0|\u00A420 ±0,1 90°");
        QTest::newRow("nothing but empty lines") << "\r\n \n" << true << true << "";
    }

    void lines()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, automatic);
        QFETCH(bool, intoEmptyRow);
        QTEST(describe(pastedRows(clipboard, automatic, intoEmptyRow)), "rows");
    }

    void copiedAsShown_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("period");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("copied");

        // The continuation row gets no number and does not advance the count, so the row after it
        // is 2.
        QTest::newRow("automatic, with a period, a continuation row, the heading")
            << true << true << QStringLiteral("Технические требования")
            << QStringLiteral("Технические требования\n1. Сталь 45\nпродолжение ⌀20\n2. Размеры ±0,1");
        QTest::newRow("automatic, no period, no heading")
            << true << false << QString() << QStringLiteral("1 Сталь 45\nпродолжение ⌀20\n2 Размеры ±0,1");
    }

    void copiedAsShown()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, period);
        QFETCH(QString, heading);
        const MarkerList markers(period);
        RowTable rows;
        rows.assign({{QStringLiteral("Сталь 45"), 0, true, false},
                     {QStringLiteral("продолжение \u00A420"), MarkerList::Continuation, false, false},
                     {QStringLiteral("Размеры ±0,1"), 0, true, true}});
        rows.SetAutoNumbering(automatic);
        QTEST(copiedList(rows, markers, heading), "copied");
    }

    // Numbered rows copied and pasted into an empty list come back as they were.
    void aCopyPastesBackAsTheSameRows_data()
    {
        QTest::addColumn<bool>("period");
        QTest::newRow("numbers with a period") << true;
        QTest::newRow("numbers without one") << false;
    }

    void aCopyPastesBackAsTheSameRows()
    {
        QFETCH(bool, period);
        const MarkerList markers(period);
        RowTable rows;
        QVector<Row> list;
        // Both %1 take the same number, and twelve rows reach two digits. The sign is stored as
        // U+00A4 because pasting returns that form.
        for (int i = 0; i < 12; ++i)
            list.append({QStringLiteral("Пункт %1, ⌀%1 мм").arg(i + 1).replace(QChar(0x2300), QChar(0x00A4)), 0, true,
                         i == 11});
        rows.assign(list);
        rows.SetAutoNumbering(true);
        // Without periods the numbers are removed only because they run from 1 to 12.
        const QVector<PastedRow> pasted = pastedRows(copiedList(rows, markers, QString()), true, true);
        // A mismatch ends the test here, before the loop can index past the end of the shorter
        // list.
        QCOMPARE(pasted.size(), list.size());
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(pasted.at(i).text, list.at(i).text);
    }
};

// No window is used, so the tests run without a display.
QTEST_GUILESS_MAIN(TestListText)
#include "test_list_text.moc"
