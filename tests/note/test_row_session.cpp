#include "note/row_session.h"
#include "session_commands.h"
#include "row_state_lines.h"

#include <QTest>

namespace {

const QChar PlusMinus(0x00B1);

// A view that shows nothing and tells where it put the carets, as the grid does.
struct RecordingView
{
    QList<RowShown> shown;
    QHash<int, int> carets;

    void attach(RowSession &session)
    {
        session.setView(
            [this](int row) -> std::optional<int> {
                if (const auto caret = carets.constFind(row); caret != carets.constEnd())
                    return *caret;
                return std::nullopt;
            },
            [this](const RowShown &change) {
                shown.append(change);
                if (change.caretRow >= 0)
                    carets[change.caretRow] = change.caret;
            });
    }
};

}  // namespace

class TestRowSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyCommandIsOneStep_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("steps");

        QTest::newRow("insert under the current row")
            << QStringList {"row 1", "insert"} << QStringList {"A|-1|0", "B|-1|0", "|-1|0", "C|-1|0|*"} << 1;
        // The split mark stays with the last row's place, not with its text.
        QTest::newRow("delete, then move the row that took the focus up")
            << QStringList {"row 0", "delete", "row 1", "up"} << QStringList {"C|-1|0", "B|-1|0|*"} << 2;
        QTest::newRow("move down, then down again from the row it went to")
            << QStringList {"row 0", "down", "down"} << QStringList {"B|-1|0", "C|-1|0", "A|-1|0|*"} << 2;
        QTest::newRow("a sign at the insertion point")
            << QStringList {"row 1", "caret 0", "symbol", "symbol"}
            << QStringList {"A|-1|0", QStringLiteral("%1%1B|-1|0").arg(PlusMinus), "C|-1|0|*"} << 2;
        QTest::newRow("a sign past the row's end goes at its end")
            << QStringList {"row 2", "caret 40", "symbol"}
            << QStringList {"A|-1|0", "B|-1|0", QStringLiteral("C%1|-1|0|*").arg(PlusMinus)} << 1;
        QTest::newRow("numbering on, a check taken off, the heading")
            << QStringList {"auto 1", "check 1 0", "head 1"}
            << QStringList {"A|2|1", "B|1|0", "C|3|1|*", "auto", "head"} << 3;
        QTest::newRow("markers and the split mark")
            << QStringList {"marker 0 5", "split 0"} << QStringList {"A|5|0|*", "B|-1|0", "C|-1|0"} << 2;
        QTest::newRow("typing in one row is one step")
            << QStringList {"type 0 один", "type 0 два"} << QStringList {"Aодиндва|-1|0", "B|-1|0", "C|-1|0|*"} << 1;
        QTest::newRow("typing ends when the row is left")
            << QStringList {"type 0 x", "leave 0", "type 0 y"} << QStringList {"Axy|-1|0", "B|-1|0", "C|-1|0|*"} << 2;
        QTest::newRow("a phrase and a suggestion end typing")
            << QStringList {"type 1 x", "pick 1 Сталь 45", "type 1 y", "replace 1 Сталь 0", "type 1 z"}
            << QStringList {"A|-1|0", "Стальz|-1|0", "C|-1|0|*"} << 5;
        QTest::newRow("a change that changes nothing is no step")
            << QStringList {"split 2", "marker 0 -1", "head 0", "auto 0"}
            << QStringList {"A|-1|0", "B|-1|0", "C|-1|0|*"} << 0;
    }

    // Each command records its own step: after every undo the rows are those
    // before it, after every redo those after it, all the way back to the
    // reading and forth again.
    void everyCommandIsOneStep()
    {
        QFETCH(QStringList, commands);
        QFETCH(QStringList, rows);
        QFETCH(int, steps);
        RowSession session;
        readThreeRows(session);
        const QStringList read = rowStateLines(session.state());
        for (const QString &command : commands)
            run(session, command);
        QCOMPARE(rowStateLines(session.state()).join("; "), rows.join("; "));
        QCOMPARE(session.undoCount(), steps);
        QCOMPARE(session.changed(), steps > 0);

        for (int k = 0; k < steps; ++k)
            session.undo();
        QVERIFY(!session.canUndo());
        QCOMPARE(rowStateLines(session.state()), read);
        QVERIFY(!session.changed());
        for (int k = 0; k < steps; ++k)
            session.redo();
        QVERIFY(!session.canRedo());
        QCOMPARE(rowStateLines(session.state()).join("; "), rows.join("; "));
    }

    // The undo puts the caret back where the change was made, the redo where
    // it stood after it, and the insertion point follows the caret.
    void undoAndRedoPutTheCaretBack_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("undoRow");
        QTest::addColumn<int>("undoCaret");
        QTest::addColumn<int>("redoRow");
        QTest::addColumn<int>("redoCaret");

        QTest::newRow("a sign") << QStringList {"row 1", "caret 1", "symbol"} << 1 << 1 << 1 << 2;
        QTest::newRow("typing, from where it began") << QStringList {"row 2", "type 2 xyz"} << 2 << 1 << 2 << 4;
        QTest::newRow("a phrase: its end, the insertion point before")
            << QStringList {"caret 1", "pick 0 Длинная фраза"} << 0 << 1 << 0 << 13;
        // Row 0 has no caret in the view: the insertion point stands for it;
        // the row that takes the focus has its caret at its beginning.
        QTest::newRow("a row command, the view's caret after it")
            << QStringList {"row 0", "caret 1", "down"} << 0 << 1 << 1 << 0;
        QTest::newRow("a place beyond the row put back at its end")
            << QStringList {"row 0", "replace 0 Сталь 5"} << 0 << 1 << 0 << 5;
    }

    void undoAndRedoPutTheCaretBack()
    {
        QFETCH(QStringList, commands);
        QFETCH(int, undoRow);
        QFETCH(int, undoCaret);
        QFETCH(int, redoRow);
        QFETCH(int, redoCaret);
        RowSession session;
        RecordingView view;
        view.attach(session);
        readThreeRows(session);
        view.carets = {{1, 0}};
        for (const QString &command : commands)
            run(session, command);

        view.shown.clear();
        session.undo();
        QCOMPARE(view.shown.size(), 1);
        QCOMPARE(view.shown.first().cause, RowShown::Cause::Restore);
        QCOMPARE(view.shown.first().focus, undoRow);
        QCOMPARE(view.shown.first().caretRow, undoRow);
        QCOMPARE(view.shown.first().caret, undoCaret);
        QCOMPARE(session.currentRow(), undoRow);
        QCOMPARE(session.lastCaret(), undoCaret);
        session.redo();
        QCOMPARE(view.shown.last().focus, redoRow);
        QCOMPARE(view.shown.last().caret, redoCaret);
        QCOMPARE(session.lastCaret(), redoCaret);
    }

    // Only a command's own view work is shown: typing that the row holds as
    // typed leaves the view alone, a pasted line break is shown as the blank
    // the row holds, the caret after it.
    void typingShowsOnlyWhatTheRowChanged()
    {
        RowSession session;
        RecordingView view;
        view.attach(session);
        readThreeRows(session);
        view.shown.clear();
        session.type(0, QStringLiteral("Ax"), 2);
        QVERIFY(view.shown.isEmpty());
        session.type(0, QStringLiteral("Ax\r\nyz"), 5);
        QCOMPARE(session.rows().row(0).text, QStringLiteral("Ax yz"));
        QCOMPARE(view.shown.size(), 1);
        QVERIFY(view.shown.first().rows);
        QCOMPARE(view.shown.first().focus, -1);
        QCOMPARE(view.shown.first().caretRow, 0);
        QCOMPARE(view.shown.first().caret, 4);
        QCOMPARE(session.lastCaret(), 4);
        QCOMPARE(session.undoCount(), 1);
    }

    // The rows a profile gives are what is at stake from then on, and the
    // profile is one step that takes back what it replaced.
    void aProfileIsOneStepAndTheRowsToKeep()
    {
        RowSession session;
        readThreeRows(session);
        run(session, QStringLiteral("type 1 x"));
        QVERIFY(session.changed());
        session.setCurrentRow(2);
        session.empty();
        session.applyProfile({1, 2}, {QStringLiteral("П1"), QStringLiteral("П2")});
        QCOMPARE(rowStateLines(session.state()).join("; "), QStringList({"П1|2|1", "П2|3|1|*", "auto"}).join("; "));
        QVERIFY(!session.changed());
        QCOMPARE(session.currentRow(), 1);
        QCOMPARE(session.undoCount(), 2);
        session.undo();
        QCOMPARE(rowStateLines(session.state()).join("; "), QStringList({"A|-1|0", "Bx|-1|0", "C|-1|0|*"}).join("; "));
        QVERIFY(session.changed());
        session.redo();
        QVERIFY(!session.changed());
    }

    // A reading starts a new history; its heading and numbering only ever tick.
    void aReadingStartsAfresh()
    {
        RowSession session;
        readThreeRows(session);
        run(session, QStringLiteral("head 1"));
        run(session, QStringLiteral("auto 1"));
        session.empty();
        session.read({Row {QStringLiteral("Новая")}}, false, false);
        QCOMPARE(rowStateLines(session.state()).join("; "), QStringList({"Новая|0|0", "auto", "head"}).join("; "));
        QVERIFY(!session.canUndo());
        QVERIFY(!session.changed());
        QCOMPARE(session.currentRow(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRowSession)
#include "test_row_session.moc"
