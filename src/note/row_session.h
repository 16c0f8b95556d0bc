#pragma once

#include "note/row_history.h"
#include "note/row_table.h"
#include "text/drafting_check.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

// What a view of the rows does to show a change the session made.
struct RowShown
{
    enum class Cause {
        Edit,  // a command or typing
        Reading,  // a new list read from the drawing: the view appears with it
        Profile,  // a profile's rows, read from the top
        Restore,  // a state put back by undo or redo: the options show it too
    };
    Cause cause = Cause::Edit;
    bool rows = true;  // false: the view shows the rows as they are already
    int focus = -1;  // the row whose text takes the focus; -1: the focus stays
    int caretRow = -1;  // the row whose caret goes to `caret`; -1: the carets stay
    int caret = 0;
};

// What a change the session made changed, as its listener is told it.
struct RowChange
{
    enum class Kind {
        Text,  // one row's text, and nothing else: typing, a phrase, a sign, a fix
        Options,  // no text: a row's marker, tick or split mark, or the list's heading or numbering
        Rows,  // anything of any rows: a reading, a profile, a row command, undo and redo
    };
    Kind kind = Kind::Rows;
    // Text: the row. Options: the row whose option was set (its neighbours
    // may be renumbered with it), -1 for the list's own options.
    int row = -1;

    static RowChange text(int row) { return {Kind::Text, row}; }
    static RowChange options(int row) { return {Kind::Options, row}; }
    static RowChange anyRows() { return {Kind::Rows, -1}; }
    friend bool operator==(const RowChange &, const RowChange &) = default;
};

class MarkerList;

// The rows being edited and everything that changes them, without a widget:
// the table, its undo history, the place of the user's caret and the rows as
// the last reading or profile gave them. Every change goes through one entry
// that shows it in the view and then records it as one undo step, so that no
// command can change the rows and forget its step.
class RowSession
{
public:
    // Where the view's caret stands in a row's text; none while the row is
    // not shown.
    using CaretOf = std::function<std::optional<int>(int row)>;
    using Show = std::function<void(const RowShown &)>;
    using Listener = std::function<void(const RowChange &)>;

    // Without a view the carets are the session's own and nothing is shown.
    void setView(CaretOf caretOf, Show show);
    // Told of every change once the view has shown it and its step is
    // recorded, typing that the view needs not show included, so that what
    // follows the rows (the check of the drafting rules) needs no view's signals.
    // Rows emptied for a reading or a profile are told with what fills them.
    void setListener(Listener listener) { listener_ = std::move(listener); }

    const RowTable &rows() const { return table_; }
    QStringList texts() const;
    bool heading() const { return heading_; }
    RowState state() const { return {table_, heading_, references_}; }
    // The numbers of the references between the rows, bound to their rows.
    const RowReferences &references() const { return references_; }

    // The row the commands act on and the insertion point in its text: the
    // row last typed in or left, and where its caret stood.
    int currentRow() const { return currentRow_; }
    int lastCaret() const { return lastCaret_; }
    void setCurrentRow(int row) { currentRow_ = row; }
    void setLastCaret(int caret) { lastCaret_ = caret; }
    // The row's text was left: its typing is a finished step.
    void leaveRow(int row);
    // Where the caret stands now: the current row, the view's caret in it.
    RowPlace place() const;

    // Back to one empty row; no step of its own: a reading or a profile that
    // follows fills the rows.
    void empty();
    // A list read from the drawing: the heading and the automatic numbering
    // are only ever ticked by a reading. Starts a new history, and the rows
    // count as unchanged.
    void read(const QVector<Row> &rows, bool headingFound, bool autoNumbering);
    // A profile's rows in place of the list (the rows as `empty()` left them),
    // numbered automatically, the split mark on the last. One undo step from
    // `before`; the rows then count as unchanged.
    void applyProfile(RowPlace before, const QStringList &texts);

    // The commands of the row buttons on the current row.
    void MoveRowUp();
    void MoveRowDown();
    void InsertRow();
    void DeleteRow();
    // A sign put at the insertion point of the current row.
    void InsertSymbol(QChar symbol);
    void SetAutoNumbering(bool on);
    void setHeading(bool on);

    // What the user did to one row in the view.
    void type(int row, const QString &text, int caret);
    void pickPhrase(int row, const QString &text);
    void pickMarker(int row, int position);
    void setNumbered(int row, bool numbered);
    void setSplitMark(int row);
    // A row's text replaced as a whole by a command (a spelling suggestion), as
    // typing it would change it: the caret and the insertion point at `caret`.
    void replaceText(int row, const QString &text, int caret);

    // The clipboard's lines as rows (pastedRows): the first replaces the
    // characters from `from` to `to` of the row's text, every further one is
    // a new row below it as InsertRow makes one; under manual numbering a
    // line's number sets its row's marker. One step, the focus and the caret
    // at the end of the last line put in. Refused, with the message for the
    // user and nothing changed, when a line holds a character the drawing's
    // files cannot hold (Windows-1251) or the rows would be more than MaxRows.
    [[nodiscard]] std::optional<QString> pasteRows(int row, int from, int to, const QString &clipboard);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    int undoCount() const { return history_.undoCount(); }
    int redoCount() const { return history_.redoCount(); }
    void undo();
    void redo();

    // The rows differ from what the last reading or profile gave them.
    bool changed() const { return !(state() == unchanged_); }

    // The rows and the heading as the drafting rules look at them; the rest
    // is the window's: the markers' texts, the mode and what else the sheet
    // holds. The window, its tests and the benchmark all check this one.
    CheckInput checkInput(const MarkerList &markers, bool requirementsMode, bool characteristicsOnSheet) const;

private:
    // The one entry of a change: `change` changes the rows and returns what the
    // view is to show; the references then follow the rows' new numbers, and
    // once shown, the change is recorded as one step from `before` to
    // `after()` (to where the caret then stands without one), and the
    // listener is told `told` (every row, where other rows' numbers moved).
    template<typename Change>
    void edit(RowPlace before, RowChange told, Change change, std::function<RowPlace()> after = {});
    void tell(const RowChange &change) const;
    void runRowCommand(int (RowTable::*command)(int));
    void showChange(const RowShown &shown);
    void restore(const RowRestore &step);
    // A row with the caret at the insertion point.
    RowPlace rowPlace(int row) const { return {row, lastCaret_}; }

    RowTable table_;
    bool heading_ = false;
    RowReferences references_;
    RowHistory history_;
    RowState unchanged_;
    int currentRow_ = 0;
    int lastCaret_ = 0;
    CaretOf caretOf_;
    Show show_;
    Listener listener_;
};
