// The host's reading of note markup for drawing, as a table from note text to
// the lines the sheet view draws: "number@numberIndent textIndent: text" for a
// numbered line, "textIndent: text" for an unnumbered one, indents in mm.

#include "drawn_lines.h"
#include "cadsim/note_layout.h"

#include <QtTest>

namespace {

const QString Heading15 = QStringLiteral("<PARA  indent=15 findent=0 number=off>Технические требования");
const QString NumberedPoint = QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$.>");
const QString NumberedBare = QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>");

}  // namespace

// A table test: lines() turns each markup string of lines_data() into lines with drawnLines() and
// compares the whole list. A number stands at indent plus findent and its text at indent, so
// indent=21 with findent=-6 gives 1.@15 21. $$ in nformat is where the number goes, and the rest
// of nformat is kept around it.
class TestNoteLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("heading and numbered rows, number with period")
            << Heading15 + "\r" + NumberedPoint + "Первый\rВторой\rТретий"
            << QStringList {"15: Технические требования", "1.@15 21: Первый", "2.@15 21: Второй", "3.@15 21: Третий"};
        QTest::newRow("numberPoint off: the number alone")
            << NumberedBare + "a\rb" << QStringList {"1@15 21: a", "2@15 21: b"};
        QTest::newRow("unnumbered rows at the top, then numbered")
            << QStringLiteral("<PARA  indent=15 findent=0 number=off>вступление\r") + NumberedPoint + "a"
            << QStringList {"15: вступление", "1.@15 21: a"};
        QTest::newRow("an unnumbered paragraph between neither counts nor ends the count")
            << NumberedPoint + "a\r<PARA  indent=0 findent=0 number=off>продолжение\r" + NumberedPoint + "b"
            << QStringList {"1.@15 21: a", "0: продолжение", "2.@15 21: b"};
        // 7 - 7 puts the number at 0. The unnumbered continuation does not touch the count, so b
        // gets 2.
        QTest::newRow("old preset: number at the margin, hanging text at 7")
            << QStringLiteral("<PARA  indent=0 findent=0 number=off>Технические требования\r"
                              "<PARA  indent=7 findent=-7 number=on ntype=1 nformat=$$.>a\r"
                              "<PARA  indent=7 findent=0 number=off>-> дальше\r"
                              "<PARA  indent=7 findent=-7 number=on ntype=1 nformat=$$.>b")
            << QStringList {"0: Технические требования", "1.@0 7: a", "7: -> дальше", "2.@0 7: b"};
        // nstartNum sets the number of its own line; the untagged line after it counts on, 4 then
        // 5.
        QTest::newRow("restart: the second note goes on from k")
            << QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$. nstartNum=4>d\re")
            << QStringList {"4.@15 21: d", "5.@15 21: e"};
        QTest::newRow("restart, numberPoint off")
            << QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$ nstartNum=12>x\ry")
            << QStringList {"12@15 21: x", "13@15 21: y"};
        QTest::newRow("restart in the middle of a list")
            << NumberedPoint + "a\rb\r<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$. nstartNum=1>c"
            << QStringList {"1.@15 21: a", "2.@15 21: b", "1.@15 21: c"};
        // Stepping back by one from the start, in order to count up to it, would overflow a 32-bit
        // int here.
        QTest::newRow("restart at the least int: no overflow, the number as it is")
            << QStringLiteral("<PARA  indent=21 findent=-6 number=on nformat=$$. nstartNum=-2147483648>a\rb")
            << QStringList {"-2147483648.@15 21: a", "-2147483647.@15 21: b"};
        // The start fits a 32-bit int but the next number, 2147483648, does not, so the count
        // needs a wider type.
        QTest::newRow("restart at the greatest int, counted on past it")
            << QStringLiteral("<PARA  indent=21 findent=-6 number=on nformat=$$. nstartNum=2147483647>a\rb")
            << QStringList {"2147483647.@15 21: a", "2147483648.@15 21: b"};
        // Here the start itself is one past int, so it is ignored and the count goes from 1 to 2.
        // With the row above, this shows that the limit holds for the value read, not for the
        // count.
        QTest::newRow("a restart beyond int changes nothing")
            << NumberedPoint + "a\r<PARA  indent=21 findent=-6 number=on nformat=$$. nstartNum=2147483648>b"
            << QStringList {"1.@15 21: a", "2.@15 21: b"};
        QTest::newRow("untagged lines carry the paragraph above")
            << Heading15 + "\rпросто строка\r" + NumberedPoint + "a\rb\rc"
            << QStringList {"15: Технические требования", "15: просто строка", "1.@15 21: a", "2.@15 21: b",
                            "3.@15 21: c"};
        // number and nformat are left out, so both stay in force: the count goes on to 2 and the
        // number moves to 30 - 6 = 24.
        QTest::newRow("a tag keeps what it does not name")
            << NumberedPoint + "a\r<PARA  indent=30 findent=-6>b" << QStringList {"1.@15 21: a", "2.@24 30: b"};
        // With no number= seen yet, a paragraph is unnumbered; the digits are plain text.
        QTest::newRow("manual numbering: plain tags, the number in the text")
            << QStringLiteral("<PARA  indent=15 findent=0>1.   Первый\r<PARA  indent=15 findent=0>10. Десятый")
            << QStringList {"15: 1.   Первый", "15: 10. Десятый"};
        QTest::newRow("symbol codes") << QStringLiteral(
            "<PARA  indent=15 findent=0 number=off><MOD-PM>0,1 45<MOD-DEG> <MOD-DIAM>20\r"
            "<MOD-DIAM>8<MOD-PM><MOD-PM>")
                                      << QStringList {"15: ±0,1 45° ⌀20", "15: ⌀8±±"};
        // Lower case and a missing closing bracket both leave a code as plain text. No tag sets an
        // indent, so it is 0.
        QTest::newRow("symbol codes are exact")
            << QStringLiteral("<mod-pm>0,1 <MOD-PM 2") << QStringList {"0: <mod-pm>0,1 <MOD-PM 2"};
        // A tag counts only at the start of a line, so the later PARA stays in the text and does
        // not set the indent to 3.
        QTest::newRow("only the first > ends the tag")
            << QStringLiteral("<PARA  indent=15 findent=0 number=off>a > b, <PARA  indent=3>")
            << QStringList {"15: a > b, <PARA  indent=3>"};
        // The indent=15 inside is not applied either, hence 0.
        QTest::newRow("a tag never closed is text")
            << QStringLiteral("<PARA  indent=15 нет конца") << QStringList {"0: <PARA  indent=15 нет конца"};
        // A comma is read as the decimal sign; the expected text shows the value with a point.
        QTest::newRow("a fractional indent, regional comma")
            << QStringLiteral("<PARA  indent=2,5 findent=0 number=off>x") << QStringList {"2.5: x"};
        // Only the bad value is skipped: indent stays 15 and findent 0, so number and text share
        // 15, while number=on from the same tag applies.
        QTest::newRow("an indent that is no number changes nothing")
            << QStringLiteral("<PARA  indent=15 findent=0>a\r<PARA  indent=abc number=on nformat=$$.>b")
            << QStringList {"15: a", "1.@15 15: b"};
        // CR LF and LF CR each count as one break; CR CR is two, which gives the empty line before
        // e.
        QTest::newRow("every kind of line break; empty lines stay")
            << QStringLiteral("a\nb\r\nc\n\rd\r\re") << QStringList {"0: a", "0: b", "0: c", "0: d", "0: ", "0: e"};
        QTest::newRow("a format around the number")
            << QStringLiteral("<PARA  indent=10 findent=-4 number=on nformat=($$)>a") << QStringList {"(1)@6 10: a"};
        QTest::newRow("no markup at all") << QStringLiteral("Одна строка") << QStringList {"0: Одна строка"};
        // An empty note gives no lines at all, not one empty line.
        QTest::newRow("empty note") << QString() << QStringList {};
    }
    void lines()
    {
        QFETCH(QString, markup);
        QFETCH(QStringList, expected);
        QCOMPARE(drawnLines(markup), expected);
    }
};

QTEST_MAIN(TestNoteLayout)
#include "test_note_layout.moc"
