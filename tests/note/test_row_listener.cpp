#include "note/marker_list.h"
#include "note/row_session.h"
#include "session_commands.h"

#include <QTest>

// The one listener of the session: what it is told of each change, and that
// it is told only once the view has shown the change and its step is recorded.
namespace {

QString describe(const RowChange &change)
{
    switch (change.kind) {
    case RowChange::Kind::Text:
        return QStringLiteral("text %1").arg(change.row);
    case RowChange::Kind::Options:
        return QStringLiteral("options %1").arg(change.row);
    case RowChange::Kind::Rows:
        return QStringLiteral("rows");
    }
    return {};
}

// What the listener saw at each telling: the change, and how far the view
// and the history had got by then.
struct Told
{
    RowChange change;
    qsizetype shown;  // the view's showings so far
    int undoCount;
    QStringList texts;
};

}  // namespace

class TestRowListener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyChangeIsToldOnce_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("told");

        QTest::newRow("typing a key at a time, which the view needs not show")
            << QStringList {"type 1 xy"} << QStringList {"text 1", "text 1"};
        QTest::newRow("a sign, a phrase, a fix") << QStringList {"row 2", "symbol", "pick 0 Сталь 45", "replace 1 Б 1"}
                                                 << QStringList {"text 2", "text 0", "text 1"};
        QTest::newRow("a row's options") << QStringList {"marker 0 2", "check 1 1", "split 0"}
                                         << QStringList {"options 0", "options 1", "options 0"};
        QTest::newRow("the list's options")
            << QStringList {"auto 1", "head 1"} << QStringList {"options -1", "options -1"};
        QTest::newRow("row commands") << QStringList {"row 0", "insert", "down", "up", "delete"}
                                      << QStringList {"rows", "rows", "rows", "rows"};
        QTest::newRow("undo and redo") << QStringList {"type 0 x", "undo", "redo"}
                                       << QStringList {"text 0", "rows", "rows"};
        QTest::newRow("nothing to undo tells nothing") << QStringList {"undo", "redo"} << QStringList {};
    }

    void everyChangeIsToldOnce()
    {
        QFETCH(QStringList, commands);
        QFETCH(QStringList, told);
        RowSession session;
        qsizetype shown = 0;
        session.setView([](int) { return std::nullopt; }, [&shown](const RowShown &) { ++shown; });
        QList<Told> heard;
        session.setListener([&](const RowChange &change) {
            heard.append({change, shown, session.undoCount(), session.texts()});
        });
        readThreeRows(session);
        QCOMPARE(heard.size(), 1);
        QCOMPARE(describe(heard.first().change), QStringLiteral("rows"));
        QCOMPARE(heard.first().shown, shown);
        heard.clear();

        QStringList describedTold;
        for (const QString &command : commands) {
            const qsizetype before = heard.size();
            run(session, command);
            // Told after the view and the history: by the telling nothing of
            // the change is left to come.
            for (qsizetype k = before; k < heard.size(); ++k) {
                describedTold << describe(heard.at(k).change);
                if (k == heard.size() - 1) {
                    QCOMPARE(heard.at(k).shown, shown);
                    QCOMPARE(heard.at(k).undoCount, session.undoCount());
                    QCOMPARE(heard.at(k).texts, session.texts());
                }
            }
        }
        QCOMPARE(describedTold, told);
    }

    // A profile in place of the rows is told once, after the rows are emptied for it.
    void aProfileIsToldAsAnyRows()
    {
        RowSession session;
        readThreeRows(session);
        QStringList heard;
        session.setListener(
            [&](const RowChange &change) { heard << describe(change) + ' ' + session.texts().join(','); });
        session.empty();
        session.applyProfile({0, 0}, {QStringLiteral("П1"), QStringLiteral("П2")});
        QCOMPARE(heard, QStringList({QStringLiteral("rows П1,П2")}));
    }

    // The check's input: each row's marker as the number it stands for, the
    // heading, the numbering and what the window says of the sheet.
    void theCheckTakesTheRowsAsTheSessionHasThem()
    {
        const MarkerList markers(true);
        RowSession session;
        readThreeRows(session);
        run(session, QStringLiteral("marker 0 %1").arg(MarkerList::positionOfNumber(4)));
        run(session, QStringLiteral("marker 1 %1").arg(MarkerList::Continuation));
        run(session, QStringLiteral("head 1"));
        CheckInput input = session.checkInput(markers, true, true);
        QCOMPARE(input.rows.size(), 3);
        QCOMPARE(input.rows.at(0).text, QStringLiteral("A"));
        QCOMPARE(input.rows.at(0).marker, 4);
        QCOMPARE(input.rows.at(1).marker, -1);
        QCOMPARE(input.rows.at(2).marker, 0);
        QVERIFY(input.heading);
        QVERIFY(input.requirementsMode);
        QVERIFY(input.characteristicsOnSheet);
        QVERIFY(!input.automaticNumbering);

        run(session, QStringLiteral("auto 1"));
        input = session.checkInput(markers, false, false);
        QVERIFY(input.automaticNumbering);
        QVERIFY(!input.requirementsMode);
        QVERIFY(!input.characteristicsOnSheet);
        QCOMPARE(input.rows.at(0).numbered, session.rows().row(0).numbered);
    }
};

QTEST_GUILESS_MAIN(TestRowListener)
#include "test_row_listener.moc"
