#pragma once

#include "note/row_references.h"
#include "note/row_table.h"

#include <QVector>

#include <optional>

// Where the user's caret stood: a row and a position in its text.
struct RowPlace
{
    int row = 0;
    int caret = 0;
};

// Everything a step of the history takes back: the rows (texts, markers,
// checks, split mark and whether automatic numbering is on), the heading and
// the rows the references' numbers are bound to, so that an undone step
// brings texts, numbers and bindings back together.
struct RowState
{
    RowTable table;
    bool heading = false;
    RowReferences references;
};

// The rows and the heading: the bindings follow the texts, and a step that
// changed nothing the user sees is none.
bool operator==(const RowState &a, const RowState &b);

// A state to put back, and where the caret goes in it.
struct RowRestore
{
    RowState state;
    RowPlace place;
};

// The undo and redo history of the rows. Every change of the rows is one step
// holding the state before and after it; the rows are small (100 at most), so
// whole states are kept rather than the commands that led to them.
//
// The history knows the present state: a step's "before" is the present when
// the step is recorded, so a caller only reports the state after its change
// and where the change was.
class RowHistory
{
public:
    // Most steps kept; the oldest go first.
    static constexpr int MaxSteps = 500;

    // A new history that starts from this state (a reading of the note).
    void reset(const RowState &present);
    const RowState &present() const { return present_; }

    // A finished change: `now` is the state after it, `before` where the change
    // was made and `after` where the caret stood when it was done. A change that
    // left the state as it was is no step. Ends any typing; drops the redo steps.
    bool record(const RowState &now, RowPlace before, RowPlace after);

    // Typing in one row: consecutive typing in the same row is one step, until
    // endTyping() or any other step. The undo puts the caret where the typing
    // began to change the text.
    void recordTyping(const RowState &now, int row, int caretAfter);
    void endTyping() { typingRow_ = -1; }

    bool canUndo() const { return !undo_.isEmpty(); }
    bool canRedo() const { return !redo_.isEmpty(); }
    int undoCount() const { return int(undo_.size()); }
    int redoCount() const { return int(redo_.size()); }

    // The state to put back, nothing when there is no step; the history's
    // present becomes that state.
    std::optional<RowRestore> undo();
    std::optional<RowRestore> redo();

private:
    struct Step
    {
        RowState before;
        RowState after;
        RowPlace undoPlace;
        RowPlace redoPlace;
    };

    void push(Step step);

    RowState present_;
    QVector<Step> undo_;
    QVector<Step> redo_;
    int typingRow_ = -1;
};
