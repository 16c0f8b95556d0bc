#include "note/marker_list.h"
#include "note/row_history.h"
#include "row_state_lines.h"

#include <QTest>

namespace {

// The rows "A", "B", "C" with the split mark on the last row, as a reading leaves them.
RowState threeRows()
{
    RowState state;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            state.table.AppendRow();
        state.table.setText(i, QString(QChar(u'A' + i)));
    }
    state.table.setSplitMark(2);
    return state;
}

// One command of the window on the rows, and how the history hears of it:
// "insert i", "delete i", "up i", "down i", "auto 0|1", "head 0|1",
// "split i", "marker i p", "check i 0|1", "pick i TEXT" (a phrase from the
// list), "symbol i p" (a plus-minus at p), "type i TEXT" (typed at the end of
// row i, a key at a time), "leave" (the text field is left).
// True when the command is a step of its own, false when it goes on the typing
// step before it.
bool apply(RowHistory &history, RowState &state, const QString &op, int &typingRow)
{
    const QStringList w = op.split(QLatin1Char(' '));
    const QString &verb = w.at(0);
    const int i = w.value(1).toInt();
    RowTable &t = state.table;
    if (verb == QLatin1String("leave")) {
        history.endTyping();
        typingRow = -1;
        return false;
    }
    if (verb == QLatin1String("type")) {
        const bool goesOn = typingRow == i;
        for (QChar ch : w.value(2)) {
            t.setText(i, t.row(i).text + ch);
            history.recordTyping(state, i, int(t.row(i).text.size()));
        }
        typingRow = i;
        return !goesOn;
    }
    typingRow = -1;
    if (verb == QLatin1String("insert"))
        t.InsertRow(i);
    else if (verb == QLatin1String("delete"))
        t.DeleteRow(i);
    else if (verb == QLatin1String("up"))
        t.MoveRowUp(i);
    else if (verb == QLatin1String("down"))
        t.MoveRowDown(i);
    else if (verb == QLatin1String("auto"))
        t.SetAutoNumbering(i == 1);
    else if (verb == QLatin1String("head"))
        state.heading = i == 1;
    else if (verb == QLatin1String("split"))
        t.setSplitMark(i);
    else if (verb == QLatin1String("marker"))
        t.setMarker(i, w.value(2).toInt());
    else if (verb == QLatin1String("check"))
        t.setNumbered(i, w.value(2) == QLatin1String("1"));
    else if (verb == QLatin1String("pick"))
        t.setText(i, w.mid(2).join(QLatin1Char(' ')));
    else if (verb == QLatin1String("symbol"))
        t.setText(i, QString(t.row(i).text).insert(w.value(2).toInt(), QChar(0x00B1)));
    else
        qFatal("unknown command %s", qPrintable(op));
    history.record(state, {i, 0}, {i, 0});
    return true;
}

}  // namespace

class TestRowHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void undoAndRedoRetraceEverySequence_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("steps");

        QTest::newRow("insert, then type in the new row") << QStringList {"insert 0", "type 1 новая"} << 2;
        QTest::newRow("delete, move up, move down") << QStringList {"delete 1", "up 1", "down 0"} << 3;
        QTest::newRow("numbering on, a check, off again") << QStringList {"auto 1", "check 1 0", "auto 0"} << 3;
        QTest::newRow("markers and the split mark")
            << QStringList {"marker 0 5", "marker 2 1", "split 0", "split 1"} << 4;
        QTest::newRow("heading on and off") << QStringList {"head 1", "head 0"} << 2;
        QTest::newRow("typing in one row is one step") << QStringList {"type 0 один", "type 0 два"} << 1;
        QTest::newRow("typing ended by leaving the row") << QStringList {"type 0 один", "leave", "type 0 два"} << 2;
        QTest::newRow("typing in another row is another step")
            << QStringList {"type 0 один", "type 1 два", "type 0 три"} << 3;
        QTest::newRow("typing ended by a command")
            << QStringList {"type 2 x", "symbol 2 0", "type 2 y", "pick 2 Сталь 45", "type 2 z"} << 5;
        QTest::newRow("a profile's rows for the rows, numbered")
            << QStringList {"delete 2", "delete 1", "pick 0 П1", "insert 0", "pick 1 П2", "auto 1"} << 6;
        QTest::newRow("rows inserted up to a scrolled table")
            << QStringList {"insert 2", "insert 3", "insert 4", "insert 5",  "insert 6",
                            "insert 7", "insert 8", "insert 9", "insert 10", "type 11 последняя"}
            << 10;
    }

    // After each undo the rows are those before the step, after each redo those
    // after it, all the way back to the reading and forth again.
    void undoAndRedoRetraceEverySequence()
    {
        QFETCH(QStringList, commands);
        QFETCH(int, steps);
        RowState state = threeRows();
        RowHistory history;
        history.reset(state);
        QVector<RowState> seen {state};
        int typingRow = -1;
        for (const QString &command : commands) {
            if (apply(history, state, command, typingRow))
                seen.append(state);
            else if (command.startsWith(QLatin1String("type")))
                seen.last() = state;
        }
        QCOMPARE(history.undoCount(), steps);
        QCOMPARE(seen.size(), steps + 1);

        for (int k = steps - 1; k >= 0; --k) {
            const auto restored = history.undo();
            QVERIFY(restored);
            QCOMPARE(rowStateLines(restored->state), rowStateLines(seen.at(k)));
            QCOMPARE(rowStateLines(history.present()), rowStateLines(seen.at(k)));
        }
        QVERIFY(!history.canUndo());
        QVERIFY(!history.undo());
        for (int k = 1; k <= steps; ++k) {
            const auto restored = history.redo();
            QVERIFY(restored);
            QCOMPARE(rowStateLines(restored->state), rowStateLines(seen.at(k)));
        }
        QVERIFY(!history.redo());
        QCOMPARE(history.undoCount(), steps);
    }

    void aNewChangeAfterUndoDropsTheRedoSteps_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a command") << QStringLiteral("insert 0");
        QTest::newRow("typing") << QStringLiteral("type 1 x");
    }

    void aNewChangeAfterUndoDropsTheRedoSteps()
    {
        QFETCH(QString, change);
        RowState state = threeRows();
        RowHistory history;
        history.reset(state);
        int typingRow = -1;
        for (const char *command : {"type 0 a", "delete 2", "up 1"})
            apply(history, state, QLatin1String(command), typingRow);
        state = history.undo()->state;
        state = history.undo()->state;
        QCOMPARE(history.redoCount(), 2);
        typingRow = -1;
        apply(history, state, change, typingRow);
        QVERIFY(!history.canRedo());
        QCOMPARE(history.undoCount(), 2);
        QCOMPARE(rowStateLines(history.undo()->state), QStringList({"Aa|-1|0", "B|-1|0", "C|-1|0|*"}));
    }

    // Typing right after an undo is a new step, not more of the step undone.
    void typingAfterUndoStartsANewStep()
    {
        RowState state = threeRows();
        RowHistory history;
        history.reset(state);
        int typingRow = -1;
        apply(history, state, QStringLiteral("type 0 ab"), typingRow);
        state = history.undo()->state;
        apply(history, state, QStringLiteral("type 0 c"), typingRow);
        QCOMPARE(history.undoCount(), 1);
        QCOMPARE(history.present().table.row(0).text, QStringLiteral("Ac"));
        QCOMPARE(history.undo()->state.table.row(0).text, QStringLiteral("A"));
    }

    void aReadingStartsANewHistory()
    {
        RowState state = threeRows();
        RowHistory history;
        history.reset(state);
        int typingRow = -1;
        for (const char *command : {"type 0 a", "insert 1", "delete 0"})
            apply(history, state, QLatin1String(command), typingRow);
        history.undo();
        QVERIFY(history.canUndo() && history.canRedo());

        RowState read;
        read.table.setText(0, QStringLiteral("прочитано"));
        history.reset(read);
        QVERIFY(!history.canUndo());
        QVERIFY(!history.canRedo());
        QVERIFY(!history.undo());
        QCOMPARE(rowStateLines(history.present()), rowStateLines(read));
        // Typing in the same row as before the reading is a step of the new history.
        history.recordTyping(read, 0, 0);
        QVERIFY(!history.canUndo());
        read.table.setText(0, QStringLiteral("прочитаноx"));
        history.recordTyping(read, 0, 10);
        QCOMPARE(history.undoCount(), 1);
        QCOMPARE(history.undo()->state.table.row(0).text, QStringLiteral("прочитано"));
    }

    // A command that leaves the rows as they were (the same phrase picked
    // again, a check box's click undone by a renumbering) is no step, and
    // keeps the redo steps.
    void aChangeThatChangesNothingIsNoStep()
    {
        RowState state = threeRows();
        RowHistory history;
        history.reset(state);
        int typingRow = -1;
        apply(history, state, QStringLiteral("pick 1 X"), typingRow);
        history.undo();
        state = history.present();
        QVERIFY(!history.record(state, {1, 0}, {1, 0}));
        QCOMPARE(history.undoCount(), 0);
        QCOMPARE(history.redoCount(), 1);
    }

    void aStepPutsTheCaretWhereTheChangeWas()
    {
        RowState state = threeRows();
        state.table.setText(1, QStringLiteral("xyz"));
        RowHistory history;
        history.reset(state);
        // Typed after the "x", a key at a time, the caret following.
        state.table.setText(1, QStringLiteral("xayz"));
        history.recordTyping(state, 1, 2);
        state.table.setText(1, QStringLiteral("xabyz"));
        history.recordTyping(state, 1, 3);
        state.table.InsertRow(1);
        history.record(state, {1, 3}, {2, 0});

        auto restored = history.undo();
        QCOMPARE(restored->place.row, 1);
        QCOMPARE(restored->place.caret, 3);
        restored = history.undo();
        QCOMPARE(restored->place.row, 1);
        QCOMPARE(restored->place.caret, 1);
        QCOMPARE(restored->state.table.row(1).text, QStringLiteral("xyz"));
        restored = history.redo();
        QCOMPARE(restored->place.caret, 3);
        QCOMPARE(restored->state.table.row(1).text, QStringLiteral("xabyz"));
        restored = history.redo();
        QCOMPARE(restored->place.row, 2);
        QCOMPARE(restored->state.table.count(), 4);
    }

    void theOldestStepsGoBeyondTheLimit()
    {
        RowState state;
        RowHistory history;
        history.reset(state);
        for (int k = 1; k <= RowHistory::MaxSteps + 7; ++k) {
            state.table.setText(0, QString::number(k));
            history.record(state, {0, 0}, {0, 0});
        }
        QCOMPARE(history.undoCount(), RowHistory::MaxSteps);
        RowState oldest;
        while (const auto restored = history.undo())
            oldest = restored->state;
        QCOMPARE(oldest.table.row(0).text, QString::number(7));
    }
};

QTEST_GUILESS_MAIN(TestRowHistory)
#include "test_row_history.moc"
