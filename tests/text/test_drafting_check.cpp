/*
 * Puts short lists of Russian drafting requirements through checkList() and compares the findings
 * with tables of expected places, messages and fixes. Qt Test calls a test once for each row its
 * data function adds; the test builds a CheckInput and reads back the findings. Rules that mark a
 * span inside one row share addSpanColumns() and checkSpan(), which look at a single rule and
 * ignore the others. The tests for order, for texts to be left alone and for the shipped phrases
 * look at the findings of every rule. The test class holds no state, so its tests may run in any
 * order.
 */
#include "text/drafting_check.h"
#include "store/phrase_library.h"
#include "check_rows.h"

#include <QTest>

namespace {

// rowOf() turns each description into a row and takes its marker off the text: "# А." is a
// numbered item, "-> а." a continuation, "2. А." an item with a typed number. Expected positions
// therefore count from the text after the marker.
CheckInput listOf(const QStringList &described, bool automatic = false)
{
    CheckInput input;
    // Only the rows and the numbering mode are set here; the heading fields keep the defaults of
    // CheckInput unless a test changes them afterwards.
    input.automaticNumbering = automatic;
    for (const QString &line : described)
        input.rows.append(rowOf(line));
    return input;
}

// "row start+length message" of each finding of one rule, in the order found.
QStringList placesOf(const QVector<Finding> &findings, Finding::Rule rule)
{
    // One string per finding lets a whole list be compared at once: "2 10+1 ..." is row 2 counted
    // from 0, start 10, length 1, then the message.
    QStringList places;
    for (const Finding &f : findings)
        if (f.rule == rule)
            places << QStringLiteral("%1 %2+%3 %4").arg(f.row).arg(f.start).arg(f.length).arg(f.message);
    return places;
}

// The row as the user would have it after accepting the fix: the span of the finding is cut out
// and the replacement put in its place. A finding without a replacement gives the text back
// unchanged.
QString applied(const QString &text, const Finding &f)
{
    // QString::replace() changes the string it is called on, so it works on a copy.
    QString mended = text;
    // What counts is whether a replacement is present, not whether it has letters: a present but
    // empty one deletes the span, as the fix for a blank before a comma does.
    return f.replacement ? mended.replace(f.start, f.length, *f.replacement) : mended;
}

}  // namespace

// Qt Test runs the private slots as tests and pairs each with the slot of the same name ending in
// _data. The two helpers above the slots are ordinary methods, so they are not run on their own.
class TestDraftingCheck : public QObject
{
    Q_OBJECT

    // One row; the single finding of `rule` it must give: its span, its
    // message and the row as its fix leaves it (the row itself: no fix).
    void addSpanColumns()
    {
        // The column names and types have to agree with the QFETCH lines of checkSpan(), and each
        // table row must give its values in this order.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<bool>("hasFix");
    }

    // A failed comparison returns from this helper only, not from the test that called it. The
    // callers do nothing after the call, so nothing runs on after a failure.
    void checkSpan(Finding::Rule rule)
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, message);
        QFETCH(QString, fixed);
        QFETCH(bool, hasFix);

        // A list of one row, so the finding must be in row 0. A text may break other rules too;
        // those findings are dropped by the filter below.
        const QVector<Finding> findings = checkList(listOf({text}));
        QVector<Finding> ofRule;
        for (const Finding &f : findings)
            if (f.rule == rule)
                ofRule.append(f);
        // Must come before first(), which needs a list that is not empty. It also catches a rule
        // that reports the same slip twice.
        QCOMPARE(ofRule.size(), 1);
        const Finding &f = ofRule.first();
        QCOMPARE(f.row, 0);
        QCOMPARE(f.start, start);
        QCOMPARE(f.length, length);
        QCOMPARE(f.message, message);
        // Checked apart from the mended text, since a replacement equal to the original would
        // leave the same row as no replacement at all.
        QCOMPARE(f.replacement.has_value(), hasFix);
        QCOMPARE(applied(text, f), fixed);
        // Tests that the optional is empty, not that its value is false: a finding inside a row
        // must say nothing about the heading, not even "untick it".
        QVERIFY(!f.heading);
    }

private Q_SLOTS:
    void mixedAlphabets_data()
    {
        // The fix depends on the letters: when one alphabet can hold the whole word, the
        // look-alikes are changed to it; when both or neither can, the word is reported without a
        // fix.
        addSpanColumns();
        // \u041D Cyrillic Н, \u0430 Cyrillic а, \u0422 Cyrillic Т, \u0421 Cyrillic С.
        QTest::newRow("Cyrillic Н in HRC")
            << "Твердость 40...45 \u041DRC." << 18 << 3 << "В слове «\u041DRC» смешаны русские и латинские буквы"
            << "Твердость 40...45 HRC." << true;
        // Lower case letters have look-alikes as well. R exists only in Latin, which settles the
        // alphabet for the whole word.
        QTest::newRow("Cyrillic а in Ra")
            << "Шероховатость R\u0430 3,2" << 14 << 2 << "В слове «R\u0430» смешаны русские и латинские буквы"
            << "Шероховатость Ra 3,2" << true;
        // The sign before the word and the digits after it are left out of the span: ± is at 0,
        // the word covers 1 and 2, and 14 follows.
        QTest::newRow("Cyrillic Т in IT")
            << "±I\u042214/2" << 1 << 2 << "В слове «I\u0422» смешаны русские и латинские буквы"
            << "±IT14/2" << true;
        // The other direction: the remaining letters are Cyrillic, so the first one is changed to
        // Cyrillic. The span is the whole word, five letters, not the one wrong letter.
        QTest::newRow("Latin C in Сталь") << "Cталь 45" << 0 << 5 << "В слове «Cталь» смешаны русские и латинские буквы"
                                          << "Сталь 45" << true;
        // Both letters have a twin in the other alphabet, so the word could be meant in either,
        // and no fix can be chosen.
        QTest::newRow("look-alikes only")
            << "\u041DC" << 0 << 2 << "В слове «\u041DC» смешаны русские и латинские буквы"
            << "\u041DC" << false;
        // R has no Cyrillic twin and д no Latin one, so no single alphabet can hold the word.
        QTest::newRow("own letters of both") << "Rд" << 0 << 2 << "В слове «Rд» смешаны русские и латинские буквы"
                                             << "Rд" << false;
        // R belongs to Latin and э to Cyrillic, so changing the letter between them would still
        // leave a mixed word.
        QTest::newRow("hardness form with a Cyrillic С")
            << "HR\u0421э" << 0 << 4 << "В слове «HR\u0421э» смешаны русские и латинские буквы"
            << "HR\u0421э" << false;
    }
    void mixedAlphabets() { checkSpan(Finding::Rule::MixedAlphabets); }

    void qualityGrade_data()
    {
        addSpanColumns();
        // Only the two letters are marked and replaced; the grade number appears in the message
        // but stays outside the span. Here ± stands at 10, so the letters start at 11.
        QTest::newRow("after ±") << "Остальные ±JT14/2." << 11 << 2 << "Квалитет обозначают IT: «IT14»"
                                 << "Остальные ±IT14/2." << true;
        QTest::newRow("alone") << "Допуск по JT7" << 10 << 2 << "Квалитет обозначают IT: «IT7»"
                               << "Допуск по IT7" << true;
    }
    void qualityGrade() { checkSpan(Finding::Rule::QualityGrade); }

    void numberAndUnit_data()
    {
        addSpanColumns();
        // The span is the unit, not the number: "20" takes 6 and 7, the unit 8 and 9. The
        // replacement therefore has to bring the blank along with the unit.
        QTest::newRow("мм") << "Катет 20мм." << 8 << 2 << "Между числом и обозначением единицы нужен пробел: «20 мм»"
                            << "Катет 20 мм." << true;
        // Several units begin with the same letter, and the longest one must win: a match on "м"
        // alone would give length 1 instead of 3.
        QTest::newRow("мкм, not м") << "Слой 15мкм" << 7 << 3
                                    << "Между числом и обозначением единицы нужен пробел: «15 мкм»"
                                    << "Слой 15 мкм" << true;
        // The same for a compound unit: stopping at "кгс" would give length 3, while the whole
        // unit with its slash and ² has 7.
        QTest::newRow("кгс/см², not кгс")
            << "Давление 6кгс/см²" << 10 << 7 << "Между числом и обозначением единицы нужен пробел: «6 кгс/см²»"
            << "Давление 6 кгс/см²" << true;
        // The degree sign and its letter form one unit of length 2. The letter is kept as typed,
        // Cyrillic here and Latin in the next row, in both message and fix.
        QTest::newRow("°С Cyrillic") << "При 20°\u0421." << 6 << 2
                                     << "Между числом и обозначением единицы нужен пробел: «20 °\u0421»"
                                     << "При 20 °\u0421." << true;
        QTest::newRow("°C Latin") << "При 20°C." << 6 << 2
                                  << "Между числом и обозначением единицы нужен пробел: «20 °C»"
                                  << "При 20 °C." << true;
        // A percent sign needs the blank after a plain number, while "10%-ном" in
        // neverFlagged_data() must give no finding.
        QTest::newRow("per cent") << "±5%." << 2 << 1 << "Между числом и обозначением единицы нужен пробел: «5 %»"
                                  << "±5 %." << true;
        // The message must quote the whole number, "0,5" and not the "5" that stands right before
        // the unit.
        QTest::newRow("whole decimal number")
            << "Слой 0,5мм" << 8 << 2 << "Между числом и обозначением единицы нужен пробел: «0,5 мм»"
            << "Слой 0,5 мм" << true;
        QTest::newRow("мин, not м") << "В течение 5мин." << 11 << 3
                                    << "Между числом и обозначением единицы нужен пробел: «5 мин»"
                                    << "В течение 5 мин." << true;
        // A lone Н after a digit is not enough: "Резьба 6Н." in neverFlagged_data() must stay
        // unreported, while "Н·м" is a unit.
        QTest::newRow("Н·м") << "Момент 20Н·м" << 9 << 3 << "Между числом и обозначением единицы нужен пробел: «20 Н·м»"
                             << "Момент 20 Н·м" << true;
    }
    void numberAndUnit() { checkSpan(Finding::Rule::NumberAndUnit); }

    void decimalSign_data()
    {
        // A point between digits is reported only where the surroundings show a measure, such as a
        // unit after it or R, Ra, ± or a diameter sign before it. Standard and drawing numbers
        // like "2.316-2008" are expected to pass in neverFlagged_data().
        addSpanColumns();
        // The span is the number alone, 5 to 7; the unit is quoted in the message only.
        QTest::newRow("before a unit") << "Слой 0.5 мм" << 5 << 3 << "Десятичный знак — запятая: «0,5 мм»"
                                       << "Слой 0,5 мм" << true;
        // This text breaks two rules. The fix for the decimal sign leaves the missing blank alone,
        // since each finding mends only its own slip.
        QTest::newRow("unit right after") << "Слой 0.5мм" << 5 << 3 << "Десятичный знак — запятая: «0,5 мм»"
                                          << "Слой 0,5мм" << true;
        QTest::newRow("radius") << "Притупить R0.5" << 11 << 3 << "Десятичный знак — запятая: «R0,5»"
                                << "Притупить R0,5" << true;
        // The blank between the sign and the number is kept in the quotation and lies outside the
        // span.
        QTest::newRow("roughness after a blank") << "Ra 3.2" << 3 << 3 << "Десятичный знак — запятая: «Ra 3,2»"
                                                 << "Ra 3,2" << true;
        QTest::newRow("Rz") << "Rz12.5" << 2 << 4 << "Десятичный знак — запятая: «Rz12,5»"
                            << "Rz12,5" << true;
        // The diameter sign can reach the check as either of two characters, U+00A4 or U+2300;
        // this row and the next demand the same result for both.
        QTest::newRow("row's diameter") << "\u00A40.02" << 1 << 4 << "Десятичный знак — запятая: «\u00A40,02»"
                                        << "\u00A40,02" << true;
        QTest::newRow("shown diameter") << "\u23000.02" << 1 << 4 << "Десятичный знак — запятая: «\u23000,02»"
                                        << "\u23000,02" << true;
        QTest::newRow("plus-minus") << "±0.1 мм" << 1 << 3 << "Десятичный знак — запятая: «±0,1 мм»"
                                    << "±0,1 мм" << true;
    }
    void decimalSign() { checkSpan(Finding::Rule::DecimalSign); }

    void spaceBeforeSign_data()
    {
        addSpanColumns();
        // The span is the blank itself, and the fix takes it out. The sign after it is only quoted
        // in the message.
        QTest::newRow("comma") << "H14 , h14" << 3 << 1 << "Лишний пробел перед «,»"
                               << "H14, h14" << true;
        // A run of blanks is one finding: the text before it ends at 18, and the two blanks from
        // 19 go together.
        QTest::newRow("period, two blanks") << "Размеры для справок  ." << 19 << 2 << "Лишний пробел перед «.»"
                                            << "Размеры для справок." << true;
        QTest::newRow("semicolon") << "0,8 мм ; 58" << 6 << 1 << "Лишний пробел перед «;»"
                                   << "0,8 мм; 58" << true;
        QTest::newRow("bracket") << "(см. п. 3 )" << 9 << 1 << "Лишний пробел перед «)»"
                                 << "(см. п. 3)" << true;
        QTest::newRow("colon before a word") << "Покрытие : Ц9.хр" << 8 << 1 << "Лишний пробел перед «:»"
                                             << "Покрытие: Ц9.хр" << true;
        // A blank on one side only is a slip. With blanks on both sides, as in "1 : 10" of
        // neverFlagged_data(), the colon is a ratio and must not be reported.
        QTest::newRow("colon, no blank after") << "1 :10" << 1 << 1 << "Лишний пробел перед «:»"
                                               << "1:10" << true;
    }
    void spaceBeforeSign() { checkSpan(Finding::Rule::SpaceBeforeSign); }

    // Rules over several rows: the list as rows, the findings of one rule.
    void listRules_data()
    {
        // The rule goes through the table as its number and is cast back in listRules().
        QTest::addColumn<int>("rule");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QStringList>("found");

        const int empty = int(Finding::Rule::EmptyItem);
        // A row of blanks counts as empty. The finding is about the row as a whole, so its span is
        // 0+0.
        QTest::newRow("empty row among others")
            << empty << QStringList {"# Первый.", "  ", "# Третий."} << true << QStringList {"1 0+0 Пустой пункт"};
        QTest::newRow("truly empty row") << empty << QStringList {"", "Второй."} << false
                                         << QStringList {"0 0+0 Пустой пункт"};
        // A list with nothing but one empty row has nothing in it yet, and that is no mistake.
        QTest::newRow("the only row empty") << empty << QStringList {""} << false << QStringList {};

        const int numbering = int(Finding::Rule::Numbering);
        // Only the first number is reported: 3 follows 2 correctly, so one wrong start does not
        // mark every later row.
        QTest::newRow("starts with 2") << numbering << QStringList {"2. А.", "3. Б."} << false
                                       << QStringList {"0 0+0 Нумерация начинается с п. 2"};
        // Each number is compared with the one before it, not with its place in the list: 4 after
        // 2 is reported, 5 after 4 is not.
        QTest::newRow("gap") << numbering << QStringList {"1. А.", "2. Б.", "4. В.", "5. Г."} << false
                             << QStringList {"2 0+0 После п. 2 идёт п. 4: нумерация должна быть сквозной"};
        QTest::newRow("repeat") << numbering << QStringList {"1. А.", "2. Б.", "3. В.", "3. Г.", "4. Д."} << false
                                << QStringList {"3 0+0 Номер 3 повторяется"};
        // Rows without a number of their own neither break the sequence nor advance it: 2 still
        // follows 1 across the two rows between.
        QTest::newRow("unnumbered and continued rows between")
            << numbering << QStringList {"1. А.", "-> а.", "Б.", "2. В."} << false << QStringList {};
        QTest::newRow("automatic numbering has no markers to check")
            << numbering << QStringList {"5. А.", "# Б."} << true << QStringList {};

        // Positions point at the referenced number, not at "п." before it: in "См. п. 9." the 9
        // stands at 7.
        const int reference = int(Finding::Rule::Reference);
        QTest::newRow("no such item") << reference << QStringList {"1. См. п. 9.", "2. Б."} << false
                                      << QStringList {"0 7+1 Ссылка на п. 9: такого пункта нет"};
        QTest::newRow("its own item") << reference << QStringList {"1. А.", "2. Согласно п. 2."} << false
                                      << QStringList {"1 12+1 Пункт ссылается сам на себя"};
        // A continued row belongs to the item above it, so its reference to item 1 is a reference
        // to itself although it is another row.
        QTest::newRow("continued row is its item") << reference << QStringList {"# А.", "-> Как в п. 1."} << true
                                                   << QStringList {"1 9+1 Пункт ссылается сам на себя"};
        // The row without a marker gets no number, so the items are 1, 2 and 3 in rows 0, 2 and 3.
        // Of the numbers listed, 2 exists, 3 is the row itself and 4 is missing.
        QTest::newRow("automatic counts numbered rows")
            << reference << QStringList {"# А.", "Б.", "# В.", "# По пп. 2, 3 и 4."} << true
            << QStringList {"3 10+1 Пункт ссылается сам на себя", "3 14+1 Ссылка на п. 4: такого пункта нет"};
        // Only the ends of a range are looked up. Items 4 and 5 are both missing but 5 alone is
        // reported, and item 3 lying inside its own range is no reference to itself.
        QTest::newRow("range ends") << reference << QStringList {"1. А.", "2. Б.", "3. См. пп. 1–5."} << false
                                    << QStringList {"2 10+1 Ссылка на п. 5: такого пункта нет"};
        // After a range the list goes on: 1 and 2 exist, and the 5 after the comma is still looked
        // up.
        QTest::newRow("a range and a list") << reference << QStringList {"1. А.", "2. Б.", "3. См. пп. 1–2, 5."}
                                            << false << QStringList {"2 13+1 Ссылка на п. 5: такого пункта нет"};
        QTest::newRow("range ends between blanks") << reference << QStringList {"1. А.", "2. Б.", "3. См. пп. 1 – 5."}
                                                   << false << QStringList {"2 12+1 Ссылка на п. 5: такого пункта нет"};
        QTest::newRow("range with dots and hyphen")
            << reference << QStringList {"1. пп. 7...8", "2. пп. 1-9"} << false
            << QStringList {"0 4+1 Ссылка на п. 7: такого пункта нет", "0 8+1 Ссылка на п. 8: такого пункта нет",
                            "1 6+1 Ссылка на п. 9: такого пункта нет"};
        // The 7 counts holes, as the word after it shows, so it does not continue the list of
        // items begun by 1.
        QTest::newRow("a number a word follows is no item")
            << reference << QStringList {"1. А.", "2. По п. 1 и 7 отв."} << false << QStringList {};
        // A capital "П." is a reference only where a sentence starts; the next row has no period
        // before it and must give nothing.
        QTest::newRow("capital at a sentence start") << reference << QStringList {"1. А. П. 5 не выполнять."} << false
                                                     << QStringList {"0 6+1 Ссылка на п. 5: такого пункта нет"};
        QTest::newRow("capital inside a sentence") << reference << QStringList {"1. А П. 5"} << false << QStringList {};
        // With no numbered rows there are no items at all, so even item 1 is missing.
        QTest::newRow("unnumbered list") << reference << QStringList {"см. п. 1"} << false
                                         << QStringList {"0 7+1 Ссылка на п. 1: такого пункта нет"};
        // Clauses of documents and items of tables, each against a list of one item.
        for (const char *clause :
             {"ГОСТ 2.316-2008, п. 4.14.", "пп. 3,5", "по п. 8 ОСТ 92-1527-89", "черт. АБВГ.301234.005, п. 9",
              "по п. 7 табл. 2", "по п. 7 технической характеристики", "по п. 7 ТХ", "п. 9 ГОСТ 2.316-2008"})
            QTest::addRow("not a reference: %s", clause)
                << reference << QStringList {QStringLiteral("1. ") + QString::fromUtf8(clause)} << false
                << QStringList {};
    }
    void listRules()
    {
        QFETCH(int, rule);
        QFETCH(QStringList, rows);
        QFETCH(bool, automatic);
        QFETCH(QStringList, found);

        // Findings of other rules are left out, so a row here may break them; the number and order
        // of those of the chosen rule must match exactly.
        QCOMPARE(placesOf(checkList(listOf(rows, automatic)), Finding::Rule(rule)), found);
    }

    void heading_data()
    {
        // The columns are whether the list holds requirements, whether its heading is ticked, and
        // whether characteristics are on the sheet. Requirements want a heading only beside
        // characteristics; a list of characteristics wants one in every case here. The last column
        // is read only when a message is expected.
        QTest::addColumn<bool>("requirements");
        QTest::addColumn<bool>("heading");
        QTest::addColumn<bool>("characteristics");
        QTest::addColumn<QString>("message");  // empty: nothing to say
        QTest::addColumn<bool>("wanted");

        QTest::newRow("requirements alone, ticked")
            << true << true << false
            << "Заголовок «Технические требования» пишут, только когда на листе есть и техническая характеристика"
            << false;
        QTest::newRow("requirements with characteristics, unticked")
            << true << false << true
            << "На листе есть техническая характеристика: над требованиями нужен заголовок «Технические требования»"
            << true;
        QTest::newRow("characteristics unticked") << false << false << false
                                                  << "Над технической характеристикой нужен заголовок "
                                                     "«Техническая характеристика»"
                                                  << true;
        QTest::newRow("requirements alone, unticked") << true << false << false << QString() << false;
        QTest::newRow("requirements with characteristics, ticked") << true << true << true << QString() << false;
        QTest::newRow("characteristics ticked") << false << true << true << QString() << false;
    }
    void heading()
    {
        QFETCH(bool, requirements);
        QFETCH(bool, heading);
        QFETCH(bool, characteristics);
        QFETCH(QString, message);
        QFETCH(bool, wanted);

        // The row itself must give no finding, because the checks below count the findings of all
        // rules.
        CheckInput input = listOf({"Размеры для справок."});
        input.requirementsMode = requirements;
        input.heading = heading;
        input.characteristicsOnSheet = characteristics;
        const QVector<Finding> findings = checkList(input);
        if (message.isEmpty()) {
            QVERIFY(findings.isEmpty());
            return;
        }
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings[0].rule, Finding::Rule::Heading);
        // Row -1 stands for the list as a whole, which also puts this finding ahead of those in
        // rows.
        QCOMPARE(findings[0].row, -1);
        QCOMPARE(findings[0].message, message);
        // The finding carries the state the tick should have. Comparing with a filled optional
        // tells "untick it" (false) from no advice at all.
        QCOMPARE(findings[0].heading, std::optional<bool>(wanted));
        QVERIFY(!findings[0].replacement);
    }

    // The list's own finding first, then by row, then by place in the row.
    void order()
    {
        // Both rows are numbered 2 to get two numbering findings: the list starts wrongly, then
        // repeats the number. The first row breaks four more rules at 5, 8, 10 and 13, so sorting
        // by rule instead of by place would show.
        CheckInput input = listOf({"2. Слой 0.5мм , R\u0430 3", "2. Катет 4мм"});
        // With the other heading fields left at their defaults, a ticked heading is what brings
        // the finding for the list itself.
        input.heading = true;
        QStringList rules;
        for (const Finding &f : checkList(input))
            rules << QStringLiteral("%1:%2:%3").arg(f.row).arg(f.start).arg(int(f.rule));
        const auto r = [](Finding::Rule rule) { return int(rule); };
        // The parentheses around the list are needed: the preprocessor would otherwise take the
        // commas inside the braces as separators of macro arguments.
        QCOMPARE(rules,
                 (QStringList {
                     QStringLiteral("-1:0:%1").arg(r(Finding::Rule::Heading)),
                     QStringLiteral("0:0:%1").arg(r(Finding::Rule::Numbering)),
                     QStringLiteral("0:5:%1").arg(r(Finding::Rule::DecimalSign)),
                     QStringLiteral("0:8:%1").arg(r(Finding::Rule::NumberAndUnit)),
                     QStringLiteral("0:10:%1").arg(r(Finding::Rule::SpaceBeforeSign)),
                     QStringLiteral("0:13:%1").arg(r(Finding::Rule::MixedAlphabets)),
                     QStringLiteral("1:0:%1").arg(r(Finding::Rule::Numbering)),
                     QStringLiteral("1:7:%1").arg(r(Finding::Rule::NumberAndUnit)),
                 }));
    }

    // Each as the fourth item of a list of four, so that "п. 3" names an item.
    void neverFlagged_data()
    {
        QTest::addColumn<QString>("text");

        // Near misses of the rules: thread and steel designations that mix letters and digits,
        // dotted document numbers, ratios, ellipses. In "ГОСТ 9.306-85 (п. 5)" the item belongs to
        // the standard; the list has only four items, so taking it as a reference would be
        // reported.
        const QStringList texts {"Твердость HRCэ40...45.",
                                 "Резьба М12х1,5-6Н/6g.",
                                 "Резьба М16х1,5-6Н.",
                                 "Покрытие: Ц9.хр.",
                                 "Покрытие: Хим.Окс.прм.",
                                 "Покрытие: Н12.Х1.",
                                 "Сталь 12Х18Н10Т.",
                                 "Материал Ст3сп.",
                                 "Сплав АК7ч, Д16ч, сталь 40Х.",
                                 "Технические требования по ГОСТ 2.316-2008.",
                                 "Общие допуски по ГОСТ 30893.1-2002-m.",
                                 "По ТУ 14-1-1234-90.",
                                 "По черт. АБВГ.301234.005.",
                                 "Маркировать по ГОСТ 2.314 с указанием…",
                                 "Острые кромки притупить R0,3...0,5.",
                                 "Остальные ±IT14/2.",
                                 "H14, h14, js12.",
                                 "Шероховатость Ra 3,2.",
                                 "Шероховатость Rz 20.",
                                 "Угол 90°.",
                                 "Фаски 2х45°.",
                                 "При 20 °С.",
                                 "От +20…+40 °С.",
                                 "Резьба 6Н.",
                                 "Конусность 1 : 10.",
                                 "Травить в 10%-ном растворе.",
                                 "2 отв. \u00A48",
                                 "2 отв. \u23008",
                                 "см. п. 3",
                                 "Номинальное давление, МПа ...",
                                 "Рабочая среда — ...",
                                 "Допуск ±0,1 мм; угол 30±2°.",
                                 "Твердость 40...45 HRC.",
                                 "Кромки (R2) притупить.",
                                 "Хим. Окс. прм.",
                                 "Цементировать h 0,8...1,2 мм; 58...62 HRC.",
                                 "Покрытие по ГОСТ 9.306-85 (п. 5).",
                                 "Покрытие по ГОСТ 9.306-85 (пп. 4, 5).",
                                 "Сварка по п. 8 (ОСТ 92-1527-89).",
                                 "Сварка (по ОСТ 92-1527-89; п. 8).",
                                 "Промыть, обезжирить и т.п. 5 раз.",
                                 "Промыть, обезжирить и т. п. 5 раз.",
                                 "Размеры по п. 6 таблицы 1.",
                                 "Покрытие по ГОСТ 9.306-85 (п. 3; п. 5)."};
        // The text serves as the name of its row too, so a failure shows it. Qt Test copies the
        // name during the call, so the temporary bytes need not outlive it.
        for (const QString &text : texts)
            QTest::newRow(text.toUtf8().constData()) << text;
    }
    void neverFlagged()
    {
        QFETCH(QString, text);

        // Automatic numbering makes the text item 4 after three harmless ones, so its typed number
        // and the order of the list cannot cause findings.
        const CheckInput input = listOf({"# Первый.", "# Второй.", "# Третий.", "# " + text}, true);
        const QVector<Finding> findings = checkList(input);
        QStringList found;
        for (const Finding &f : findings)
            found << QStringLiteral("%1 %2+%3 %4").arg(f.row).arg(f.start).arg(f.length).arg(f.message);
        QCOMPARE(found, QStringList());
    }

    // The shipped libraries must show what the check asks for.
    void shippedPhrases_data()
    {
        QTest::addColumn<QString>("phrase");

        for (const char *file : {"Zarn.txt", "TX.txt"}) {
            const PhraseLibrary library = readPhraseLibrary(QStringLiteral(ZARN_SOURCE_DATA "/") + QLatin1String(file));
            // Categories are counted from 1 and phrases from 0; the row name shows both from 1, so
            // "TX.txt 2/3" is the third phrase of the second category.
            for (int c = 1; c <= library.categoryCount(); ++c) {
                const QStringList phrases = library.phrasesOf(c);
                for (int p = 0; p < phrases.size(); ++p)
                    QTest::addRow("%s %d/%d", file, c, p + 1) << phrases[p];
            }
        }
    }
    void shippedPhrases()
    {
        QFETCH(QString, phrase);

        QStringList found;
        CheckInput input;
        // The row is built directly, not through rowOf(), so a phrase that begins like a marker
        // stays whole and is checked as it stands in the file.
        input.rows.append(CheckRow {phrase});
        for (const Finding &f : checkList(input))
            found << QStringLiteral("%1+%2 %3").arg(f.start).arg(f.length).arg(f.message);
        QCOMPARE(found, QStringList());
    }
};

// The tests need no window, so this main creates a QCoreApplication and runs without a display.
// The include after it brings in the code moc generates, needed because the Q_OBJECT class is
// declared in a source file.
QTEST_GUILESS_MAIN(TestDraftingCheck)
#include "test_drafting_check.moc"
