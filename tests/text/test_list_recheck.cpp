#include "text/list_recheck.h"
#include "check_rows.h"

#include <QTest>

// The check kept from one edit to the next gives, after every edit, what
// checking the whole list afresh gives, and a keystroke finds the own part
// of its row only.
namespace {

QString describe(const QVector<Finding> &findings)
{
    QStringList lines;
    for (const Finding &f : findings)
        lines << QStringLiteral("%1 %2+%3 %4").arg(f.row).arg(f.start).arg(f.length).arg(f.message);
    return lines.join(QLatin1Char('\n'));
}

// One edit of the list, applied to `input` and to the kept check the way the
// window tells it: "type r TEXT" typed at the end of row r a key at a time,
// "erase r n" n keys of Backspace at its end, "set r TEXT" the row's text
// replaced (a phrase, a fix), "insert r TEXT" a row put at r, "delete r",
// "swap r" rows r and r+1 exchanged, "marker r k" a manual marker (-1 "->"),
// "tick r 0|1", "auto 0|1", "head 0|1", "sheet 0|1" a characteristics note on
// the sheet, "mode tx|req". After each step the kept check is compared.
using Step = std::function<void(CheckInput &, ListRecheck &)>;

bool sameAsAfresh(const CheckInput &input, ListRecheck &kept, const QString &edit)
{
    const QString incremental = describe(kept.findings());
    const QString afresh = describe(checkList(input));
    if (incremental == afresh)
        return true;
    qWarning("after «%s»\nkept:\n%s\nafresh:\n%s", qPrintable(edit), qPrintable(incremental), qPrintable(afresh));
    return false;
}

bool runEdit(CheckInput &input, ListRecheck &kept, const QString &edit)
{
    const QString verb = edit.section(QLatin1Char(' '), 0, 0);
    const int r = edit.section(QLatin1Char(' '), 1, 1).toInt();
    const QString rest = edit.section(QLatin1Char(' '), 2);
    if (verb == QLatin1String("type")) {
        for (QChar ch : rest) {
            input.rows[r].text += ch;
            kept.recheckRow(input, r);
            if (!sameAsAfresh(input, kept, edit))
                return false;
        }
        return true;
    }
    if (verb == QLatin1String("erase")) {
        for (int k = 0; k < rest.toInt(); ++k) {
            input.rows[r].text.chop(1);
            kept.recheckRow(input, r);
            if (!sameAsAfresh(input, kept, edit))
                return false;
        }
        return true;
    }
    if (verb == QLatin1String("set")) {
        input.rows[r].text = rest;
        kept.recheckRow(input, r);
        return sameAsAfresh(input, kept, edit);
    }
    if (verb == QLatin1String("insert"))
        input.rows.insert(r, rowOf(rest));
    else if (verb == QLatin1String("delete"))
        input.rows.removeAt(r);
    else if (verb == QLatin1String("swap"))
        input.rows.swapItemsAt(r, r + 1);
    else if (verb == QLatin1String("marker"))
        input.rows[r].marker = rest.toInt();
    else if (verb == QLatin1String("tick"))
        input.rows[r].numbered = rest == QLatin1String("1");
    else if (verb == QLatin1String("auto"))
        input.automaticNumbering = r == 1;
    else if (verb == QLatin1String("head"))
        input.heading = r == 1;
    else if (verb == QLatin1String("sheet"))
        input.characteristicsOnSheet = r == 1;
    else if (verb == QLatin1String("mode"))
        input.requirementsMode = edit.endsWith(QLatin1String("req"));
    else
        qFatal("unknown edit %s", qPrintable(edit));
    kept.check(input);
    return sameAsAfresh(input, kept, edit);
}

}  // namespace

class TestListRecheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theKeptCheckIsTheCheckAfresh_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("edits");

        const QStringList manual {"1. Сталь 45 ГОСТ 1050-2013.", "2. Покрытие по п. 1.", "3. Маркировать по п. 2."};
        QTest::newRow("a unit typed, its blank, a decimal period")
            << manual << QStringList {"type 1  слоем 20мм", "erase 1 2", "type 1  мм", "type 0  R0.5"};
        QTest::newRow("a reference typed digit by digit, then made a range")
            << manual << QStringList {"type 2  и п. 1", "type 2 2", "erase 2 1", "type 2 –3", "type 2 0"};
        QTest::newRow("a reference to its own item and the item moved away")
            << manual << QStringList {"set 1 Как в п. 2.", "swap 0", "marker 0 2", "marker 1 1"};
        QTest::newRow("manual numbering broken and mended")
            << manual << QStringList {"marker 1 4", "marker 2 3", "marker 1 3", "marker 1 2", "insert 0 5. Новый"};
        QTest::newRow("an empty item typed into and out of")
            << manual << QStringList {"insert 1 ", "type 1 Текст", "erase 1 5", "type 1    ", "delete 1"};
        QTest::newRow("rows deleted and inserted with the same texts")
            << QStringList {"1. А 20мм", "2. А 20мм", "3. См. п. 3", "4. См. п. 3"}
            << QStringList {"delete 3", "delete 0", "insert 0 1. См. п. 3", "swap 1", "type 0 ."};
        QTest::newRow("automatic numbering: ticks and continuations move the items")
            << QStringList {"# Первый", "# По п. 2", "-> продолжение по п. 3", "# Третий"}
            << QStringList {"auto 1", "tick 0 0", "tick 0 1", "marker 2 0", "type 2  и п. 4", "auto 0"};
        QTest::newRow("the heading with and without the other list")
            << manual << QStringList {"head 1", "sheet 1", "head 0", "mode tx", "head 1", "mode req"};
        QTest::newRow("mixed letters typed into a word")
            << QStringList {"1. Твердость HRC 40...45", "2. Ra 3,2"}
            << QStringList {"type 0 э", "erase 0 1", "type 1  Ra", "type 1 а", "set 1 JT14"};
        QTest::newRow("one row left, then more")
            << QStringList {"Единственный"} << QStringList {"set 0 ", "insert 1 ", "delete 0", "type 0 5%"};
    }

    void theKeptCheckIsTheCheckAfresh()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, edits);
        CheckInput input;
        for (const QString &line : rows)
            input.rows.append(rowOf(line));
        input.automaticNumbering = std::any_of(
            rows.cbegin(), rows.cend(), [](const QString &line) { return line.startsWith(QLatin1String("# ")); });
        ListRecheck kept;
        kept.check(input);
        QVERIFY(sameAsAfresh(input, kept, QStringLiteral("the first check")));
        for (const QString &edit : edits)
            QVERIFY2(runEdit(input, kept, edit), qPrintable(edit));
    }

    // A keystroke finds the own part of its row only, and a row command only
    // those of texts no row held before.
    void aKeystrokeChecksItsRowOnly()
    {
        CheckInput input;
        for (int i = 0; i < 30; ++i)
            input.rows.append({QStringLiteral("Пункт %1 по п. %2").arg(i + 1).arg(30 - i), i + 1, false});
        ListRecheck kept;
        kept.check(input);
        QCOMPARE(kept.rowTextsChecked(), 30);
        input.rows[7].text += QStringLiteral(" мм");
        kept.recheckRow(input, 7);
        QCOMPARE(kept.rowTextsChecked(), 31);
        // Moved and deleted rows keep their parts; an inserted text is new.
        input.rows.swapItemsAt(3, 4);
        input.rows.removeAt(10);
        input.rows.insert(0, {QStringLiteral("Новый"), 0, false});
        kept.check(input);
        QCOMPARE(kept.rowTextsChecked(), 32);
        QCOMPARE(describe(kept.findings()), describe(checkList(input)));
        // An option changes no text: nothing is checked but the whole list's part.
        input.rows[0].marker = 7;
        kept.check(input);
        QCOMPARE(kept.rowTextsChecked(), 32);
        QCOMPARE(describe(kept.findings()), describe(checkList(input)));
    }

    // The reference scanner the row's part keeps: each number, its place and
    // whether it ends a range.
    void theReferencesOfARow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("references");

        QTest::newRow("one") << QStringLiteral("См. п. 3.") << QStringLiteral("3@7+1");
        QTest::newRow("a list") << QStringLiteral("пп. 2, 4 и 12") << QStringLiteral("2@4+1 4@7+1 12@11+2");
        QTest::newRow("a range") << QStringLiteral("пп. 2–14") << QStringLiteral("2@4+1~ 14@6+2~");
        QTest::newRow("another document's clause") << QStringLiteral("ГОСТ 2.316-2008, п. 4") << QString();
        QTest::newRow("a table's item") << QStringLiteral("по п. 2 табл. 1") << QString();
        QTest::newRow("a count after the item") << QStringLiteral("по п. 2 и 2 отв.") << QStringLiteral("2@6+1");
    }

    void theReferencesOfARow()
    {
        QFETCH(QString, text);
        QFETCH(QString, references);
        QStringList found;
        for (const ItemReference &reference : itemReferencesOf(text))
            found << QStringLiteral("%1@%2+%3%4")
                         .arg(reference.number)
                         .arg(reference.start)
                         .arg(reference.length)
                         .arg(reference.rangeEnd != ItemReference::End::None ? "~" : "");
        QCOMPARE(found.join(QLatin1Char(' ')), references);
        QCOMPARE(checkRowText(text).references, itemReferencesOf(text));
    }
};

QTEST_GUILESS_MAIN(TestListRecheck)
#include "test_list_recheck.moc"
