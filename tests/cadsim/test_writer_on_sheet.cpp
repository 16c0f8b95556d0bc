// Zarn's writer against the host's own reading of the markup: the rows the
// designer numbered are the numbers the host draws, at the indents the
// settings ask for, in one note or across the two of a split list. The two
// sides are written apart, so a fault in either shows here.

#include "auto_rows.h"
#include "drawn_lines.h"
#include "note/marker_list.h"
#include "cadsim/note_layout.h"
#include "note/note_writer.h"
#include "note/row_table.h"

#include <QtTest>

// Composes notes from rows with composeNotes and compares what drawnLines reads out of the
// resulting text with expected lines. Each data row gives the texts, the rows without a tick and
// an optional split; the test builds Settings, MarkerList and ComposeInput from them. An expected
// line reads "number@position indent: text", or "indent: text" where no number is drawn.
class TestWriterOnSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawnAsWritten_data()
    {
        QTest::addColumn<bool>("oldPreset");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("unticked");
        // Row indices here and in unticked count from 0, and -1 means no split: 1 ends the first
        // note after R2.
        QTest::addColumn<int>("splitAfter");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");

        // With paragraph 15 and indent 6 the number stands at 15 and the text at 15 + 6 = 21.
        QTest::newRow("new preset, no period")
            << false << QStringList {"R1", "R2", "R3"} << QList<int> {} << -1
            << QStringList {"15: Технические требования", "1@15 21: R1", "2@15 21: R2", "3@15 21: R3"}
            << QStringList {};
        // Row 1, R2, takes no number and does not use one up, so R3 is "2." and not "3.".
        QTest::newRow("old preset, period, an unticked row in between")
            << true << QStringList {"R1", "R2", "R3"} << QList<int> {1} << -1
            << QStringList {"0: Технические требования", "1.@0 7: R1", "7: R2", "2.@0 7: R3"} << QStringList {};
        QTest::newRow("unnumbered row at the top")
            << false << QStringList {"Общее", "R1", "R2"} << QList<int> {0} << -1
            << QStringList {"15: Технические требования", "15: Общее", "1@15 21: R1", "2@15 21: R2"} << QStringList {};
        QTest::newRow("split list: the second note goes on counting")
            << false << QStringList {"R1", "R2", "R3", "R4"} << QList<int> {} << 1
            << QStringList {"15: Технические требования", "1@15 21: R1", "2@15 21: R2"}
            << QStringList {"3@15 21: R3", "4@15 21: R4"};
        QTest::newRow("symbols") << false << QStringList {QStringLiteral("±0,1 45° ¤20"), "R2"} << QList<int> {} << -1
                                 << QStringList {"15: Технические требования", "1@15 21: ±0,1 45° ⌀20", "2@15 21: R2"}
                                 << QStringList {};
        QTest::newRow("a single requirement stands without a number")
            << false << QStringList {"R1"} << QList<int> {} << -1
            << QStringList {"15: Технические требования", "15: R1"} << QStringList {};
    }
    void drawnAsWritten()
    {
        QFETCH(bool, oldPreset);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, unticked);
        QFETCH(int, splitAfter);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);

        // Filled by position, so the order must match the fields of Settings. The last value
        // decides periodAfterNumber(): 1 gives "1.", 0 gives "1".
        const Settings settings = oldPreset ? Settings {0, 0, -7, 7, 1} : Settings {0, 0, 15, 6, 0};
        // ComposeInput keeps only a pointer to this list, so it has to live until composeNotes
        // returns.
        const MarkerList markers(settings.periodAfterNumber());
        const ComposeInput input {autoRows(texts, unticked, splitAfter < 0 ? NoSplitMark : splitAfter),
                                  true,
                                  true,
                                  NoteMode::requirements(),
                                  settings,
                                  &markers,
                                  QLocale(QLocale::Russian, QLocale::Russia)};
        const ComposedNotes notes = composeNotes(input);
        QCOMPARE(drawnLines(notes.first), first);
        // Without a split, this expects the second note to draw no lines at all.
        QCOMPARE(drawnLines(notes.second), second);
    }
};

QTEST_MAIN(TestWriterOnSheet)
#include "test_writer_on_sheet.moc"
