/*
 * Two stacks of whole-state steps stand around one present state. A new step goes on the undo
 * stack and empties the redo stack. Undo and redo move the top step to the other stack and make
 * its before or after state the present.
 */
#include "note/row_history.h"

#include <algorithm>
#include <utility>

namespace {

bool sameRow(const Row &a, const Row &b)
{
    return a.text == b.text && a.marker == b.marker && a.numbered == b.numbered && a.splitMark == b.splitMark;
}

// Where two texts of a row begin to differ: the place of the typing.
int firstDifference(const QString &a, const QString &b)
{
    // When one text begins with the other, the shorter length is the answer: "ab" and "abc" give
    // 2.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < common && a.at(i) == b.at(i))
        ++i;
    return int(i);
}

}  // namespace

bool operator==(const RowState &a, const RowState &b)
{
    const QVector<Row> &x = a.table.rows();
    const QVector<Row> &y = b.table.rows();
    // With both ends given, std::equal also finds tables of different row counts unequal.
    return a.heading == b.heading && a.table.autoNumbering() == b.table.autoNumbering()
        && std::equal(x.cbegin(), x.cend(), y.cbegin(), y.cend(), sameRow);
}

void RowHistory::reset(const RowState &present)
{
    present_ = present;
    undo_.clear();
    redo_.clear();
    typingRow_ = -1;
}

bool RowHistory::record(const RowState &now, RowPlace before, RowPlace after)
{
    // Cleared before the comparison, so even a change that altered nothing ends the typing run.
    typingRow_ = -1;
    if (now == present_)
        return false;
    push({present_, now, before, after});
    return true;
}

void RowHistory::recordTyping(const RowState &now, int row, int caretAfter)
{
    if (now == present_)
        return;
    if (typingRow_ == row && !undo_.isEmpty()) {
        // The step keeps its first `before` and `undoPlace`, so one undo takes back the whole run
        // of typing.
        Step &step = undo_.last();
        step.after = now;
        step.redoPlace = {row, caretAfter};
        present_ = now;
        redo_.clear();
        return;
    }
    // The row may be missing from either state; the undo caret then goes to 0.
    const bool rowThere = row < present_.table.count() && row < now.table.count();
    const int at = rowThere ? firstDifference(present_.table.row(row).text, now.table.row(row).text) : 0;
    push({present_, now, {row, at}, {row, caretAfter}});
    typingRow_ = row;
}

void RowHistory::push(Step step)
{
    present_ = step.after;
    undo_.append(std::move(step));
    if (undo_.size() > MaxSteps)
        undo_.removeFirst();
    redo_.clear();
}

std::optional<RowRestore> RowHistory::undo()
{
    typingRow_ = -1;
    if (undo_.isEmpty())
        return std::nullopt;
    Step step = undo_.takeLast();
    present_ = step.before;
    // Copied out before the step is moved to the other stack.
    RowRestore restore {step.before, step.undoPlace};
    redo_.append(std::move(step));
    return restore;
}

std::optional<RowRestore> RowHistory::redo()
{
    typingRow_ = -1;
    if (redo_.isEmpty())
        return std::nullopt;
    Step step = redo_.takeLast();
    present_ = step.after;
    RowRestore restore {step.after, step.redoPlace};
    undo_.append(std::move(step));
    return restore;
}
