#include "bench_support.h"
#include "note/marker_list.h"
#include "note/row_session.h"
#include "ui/row_check.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Bench {

namespace {

// A figure's spread besides its median: the fastest and the slowest run.
void printSpread(const QString &section, const QString &what, const Timing &timing)
{
    print(section, what, timing);
    const double fastest = *std::min_element(timing.runs.cbegin(), timing.runs.cend());
    printNote(section,
              QStringLiteral("  spread %1 ... %2 ms over %3 runs")
                  .arg(fastest, 0, 'f', 3)
                  .arg(timing.max(), 0, 'f', 3)
                  .arg(timing.runs.size()));
}

// The rows of the requirements the other sections read, with a few slips of
// the drafting rules among them: a unit without its blank, a reference to an
// item there is and one to an item there is not.
QVector<Row> rowsWithSlips(int count)
{
    QVector<Row> rows = requirementsRows(count);
    for (int i = 0; i < rows.size(); i += 10)
        rows[i].text += QStringLiteral(" См. п. 3 и п. %1, слой 20мм.").arg(200 + i);
    return rows;
}

}  // namespace

// The drafting rules on the rows the window's way: the rows in a session, the
// session telling the check of each change, the check keeping each row
// text's own part.
void checkSection()
{
    const QString section = QStringLiteral("check");
    printHeader(section, QStringLiteral("the drafting rules on the rows of a session, as the window checks them"));
    const MarkerList markers(true);
    const QVector<Row> rows = rowsWithSlips(MaxRows);

    // From nothing: a check that has seen no row yet, after a reading.
    Timing fresh;
    qsizetype findings = 0;
    for (int i = 0; i < Repeats; ++i) {
        RowSession session;
        session.read(rows, false, true);
        auto check = std::make_unique<RowCheck>(
            RowCheck::Hooks {[&] { return session.checkInput(markers, true, false); },
                             [](const QLineEdit *) { return -1; }, [](int, const QString &, int) {}});
        fresh.runs << timed([&] { check->follow(RowChange::anyRows()); });
        findings = check->findings().size();
    }
    printSpread(section, QStringLiteral("%1 rows checked from nothing").arg(rows.size()), fresh);
    printNote(section, QStringLiteral("  %1 findings").arg(findings));

    // A keystroke: the check told by the session after the typing is recorded.
    RowSession session;
    session.read(rows, false, true);
    RowCheck check({[&] { return session.checkInput(markers, true, false); }, [](const QLineEdit *) { return -1; },
                    [](int, const QString &, int) {}});
    Timing recheck;
    session.setListener([&](const RowChange &change) { recheck.runs << timed([&] { check.follow(change); }); });
    check.recheck();
    Timing keystroke;
    const int row = MaxRows / 2;
    constexpr int Keys = 201;
    for (int i = 0; i < Keys; ++i) {
        // Typing at the end of a row and taking it back, as a word is typed and mended.
        const QString before = session.rows().row(row).text;
        const QString text = i % 2 == 0 ? before + QChar(u'а' + i % 20) : before.chopped(1);
        keystroke.runs << timed([&] { session.type(row, text, int(text.size())); });
    }
    printSpread(section, QStringLiteral("one keystroke's recheck (row %1 of %2)").arg(row + 1).arg(MaxRows), recheck);
    printSpread(section, QStringLiteral("one keystroke through the session, check included"), keystroke);
}

}  // namespace Bench
