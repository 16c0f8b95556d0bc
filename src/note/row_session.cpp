/*
 * Applies edits to a list of rows while keeping the view, the undo history, the references between
 * rows and the listener in step. Row commands, option changes, phrases, pastes and profiles pass
 * through edit(), which runs the change, lets the references follow, shows the result, records the
 * step and then tells the listener. Typing keeps the same order by its own route, because it is
 * recorded as typing. Undo and redo put back a saved state and record nothing. The current row and
 * last caret are kept here, so commands work without asking the view for them.
 */
#include "note/row_session.h"

#include "note/list_check.h"
#include "note/list_text.h"
#include "note/marker_list.h"
#include "store/text_codec.h"

#include <algorithm>

void RowSession::setView(CaretOf caretOf, Show show)
{
    caretOf_ = std::move(caretOf);
    show_ = std::move(show);
}

QStringList RowSession::texts() const
{
    QStringList list;
    for (const Row &row : table_.rows())
        list << row.text;
    return list;
}

void RowSession::leaveRow(int row)
{
    currentRow_ = row;
    history_.endTyping();
}

RowPlace RowSession::place() const
{
    // The clamp relies on the table holding at least one row. The last caret stands in when there
    // is no view or the view gives no caret for the row.
    const int row = std::clamp(currentRow_, 0, table_.count() - 1);
    const std::optional<int> caret = caretOf_ ? caretOf_(row) : std::nullopt;
    return {row, caret.value_or(lastCaret_)};
}

template<typename Change>
void RowSession::edit(RowPlace before, RowChange told, Change change, std::function<RowPlace()> after)
{
    // The change must run first: the references compare against the rows as they now stand, and
    // their rewriting has to be finished before the view and the history see the state.
    RowShown shown = change();
    references_.retext(table_);
    // Numbers rewritten in other rows are shown and told with the change.
    if (references_.follow(table_)) {
        shown.rows = true;
        told = RowChange::anyRows();
    }
    showChange(shown);
    // The end place is worked out only after showing, since place() asks the view for its caret
    // and showChange() may have moved the current row.
    history_.record(state(), before, after ? after() : place());
    tell(told);
}

void RowSession::tell(const RowChange &change) const
{
    if (listener_)
        listener_(change);
}

CheckInput RowSession::checkInput(const MarkerList &markers, bool requirementsMode, bool characteristicsOnSheet) const
{
    return checkInputOf(table_, markers, requirementsMode, heading_, characteristicsOnSheet, &references_);
}

void RowSession::showChange(const RowShown &shown)
{
    // Set before the view is called, so that anything asking for the current row during the
    // showing gets the new one.
    if (shown.focus >= 0)
        currentRow_ = shown.focus;
    if (show_ && (shown.rows || shown.focus >= 0 || shown.caretRow >= 0))
        show_(shown);
    // Showing the rows reports the texts it set, which moves the insertion
    // point; a change that puts the caret puts it there after them.
    if (shown.caretRow >= 0)
        lastCaret_ = shown.caret;
}

void RowSession::empty()
{
    // Neither the view nor the listener hears of this, and the heading and automatic numbering
    // keep their settings.
    table_.ResetRows();
    references_.clear();
}

void RowSession::read(const QVector<Row> &rows, bool headingFound, bool autoNumbering)
{
    table_.assign(rows);
    heading_ = heading_ || headingFound;
    // Called even when the setting stays the same, because assign() leaves the ticks and numbers
    // as they came and this call derives them from the markers. The references are bound after it,
    // to the final numbers.
    table_.SetAutoNumbering(table_.autoNumbering() || autoNumbering);
    references_.bindAll(table_);
    RowShown shown;
    shown.cause = RowShown::Cause::Reading;
    shown.focus = table_.count() - 1;
    showChange(shown);
    // Reset after the showing, so the history starts from the finished rows and no step recorded
    // earlier survives the reading.
    history_.reset(state());
    unchanged_ = state();
    tell(RowChange::anyRows());
}

void RowSession::applyProfile(RowPlace before, const QStringList &texts)
{
    edit(
        before, RowChange::anyRows(),
        [&] {
            for (int k = 0; k < texts.size(); ++k) {
                // The first text goes into the row that is already there: three texts append two
                // rows.
                if (k > 0)
                    table_.AppendRow();
                table_.setText(k, texts.at(k));
            }
            table_.setSplitMark(table_.count() - 1);
            // Numbering is switched on once the rows are all in place, so one pass ticks and
            // numbers them together.
            table_.SetAutoNumbering(true);
            RowShown shown;
            shown.cause = RowShown::Cause::Profile;
            return shown;
        },
        [this] {
            // The row the commands acted on may be gone.
            currentRow_ = std::min(currentRow_, table_.count() - 1);
            return RowPlace {currentRow_, 0};
        });
    // The profile holds these rows: nothing typed is at stake until they change.
    unchanged_ = state();
}

void RowSession::runRowCommand(int (RowTable::*command)(int))
{
    // place() is evaluated before the command runs, so undo returns to the row as it stood before
    // the move. The row the command returns becomes the current row through the focus.
    edit(place(), RowChange::anyRows(), [&] {
        RowShown shown;
        shown.focus = (table_.*command)(currentRow_);
        return shown;
    });
}

void RowSession::MoveRowUp()
{
    runRowCommand(&RowTable::MoveRowUp);
}

void RowSession::MoveRowDown()
{
    runRowCommand(&RowTable::MoveRowDown);
}

void RowSession::InsertRow()
{
    runRowCommand(&RowTable::InsertRow);
}

void RowSession::DeleteRow()
{
    runRowCommand(&RowTable::DeleteRow);
}

void RowSession::InsertSymbol(QChar symbol)
{
    const int row = currentRow_;
    // With the caret at 2 in "abcd" the sign goes between b and c and the caret ends at 3; with a
    // caret of 9 it goes to the end, and the caret ends at 5.
    const QString text = table_.row(row).text;
    // A position recorded in a longer row puts the sign at the end of this one.
    const int at = int(std::min<qsizetype>(lastCaret_, text.size()));
    // The next sign goes where the caret now stands, just after this one.
    const RowPlace after {row, at + 1};
    edit(
        {row, at}, RowChange::text(row),
        [&] {
            table_.setText(row, text.left(at) + symbol + text.mid(at));
            return RowShown {RowShown::Cause::Edit, true, row, row, at + 1};
        },
        [after] { return after; });
}

void RowSession::SetAutoNumbering(bool on)
{
    edit(place(), RowChange::options(-1), [&] {
        table_.SetAutoNumbering(on);
        // The default asks the view to show the rows again, as the numbers may have changed; the
        // focus and the carets stay.
        return RowShown {};
    });
}

void RowSession::setHeading(bool on)
{
    const RowPlace where = place();
    edit(
        where, RowChange::options(-1),
        [&] {
            heading_ = on;
            return RowShown {RowShown::Cause::Edit, false};
        },
        [where] { return where; });
}

void RowSession::type(int row, const QString &text, int caret)
{
    table_.setText(row, text);
    // Typing changes no number: what it typed is bound, nothing follows.
    references_.retext(table_, row);
    // With no rows, focus or caret to show, showChange() leaves the view alone, so ordinary typing
    // does not redraw the field being typed in.
    RowShown shown {RowShown::Cause::Edit, false};
    if (table_.row(row).text != text) {
        // A pasted line break became a blank: the field shows what the row
        // holds, the caret where it stood in the text.
        caret = int(RowTable::singleLine(text.left(caret)).size());
        shown = {RowShown::Cause::Edit, true, -1, row, caret};
    }
    showChange(shown);
    // Needed for plain typing too, where showChange() was given no caret row and so left the last
    // caret as it was.
    lastCaret_ = caret;
    history_.recordTyping(state(), row, caret);
    tell(RowChange::text(row));
}

// A phrase taken from the list replaces the text but leaves the insertion
// point where typing left it.
void RowSession::pickPhrase(int row, const QString &text)
{
    const int insertionPoint = lastCaret_;
    edit(
        {row, insertionPoint}, RowChange::text(row),
        [&] {
            table_.setText(row, text);
            // The list showed the phrase as it was; the row holds it as one line.
            return RowShown {RowShown::Cause::Edit, table_.row(row).text != text};
        },
        [&] {
            return RowPlace {row, int(table_.row(row).text.size())};
        });
    // Put back last, because showing the row may have moved it. The undo step still records the
    // end of the phrase.
    lastCaret_ = insertionPoint;
}

void RowSession::pickMarker(int row, int position)
{
    edit(
        rowPlace(row), RowChange::options(row),
        [&] {
            // Under manual numbering the position stays as set; with automatic numbering on, the
            // next renumbering would overwrite it.
            table_.setMarker(row, position);
            return RowShown {};
        },
        [&] { return rowPlace(row); });
}

void RowSession::setNumbered(int row, bool numbered)
{
    edit(
        rowPlace(row), RowChange::options(row),
        [&] {
            table_.setNumbered(row, numbered);
            table_.Renumber();
            return RowShown {};
        },
        [&] { return rowPlace(row); });
}

void RowSession::setSplitMark(int row)
{
    edit(
        rowPlace(row), RowChange::options(row),
        [&] {
            table_.setSplitMark(row);
            return RowShown {};
        },
        [&] { return rowPlace(row); });
}

void RowSession::replaceText(int row, const QString &text, int caret)
{
    edit(
        {row, caret}, RowChange::text(row),
        [&] {
            table_.setText(row, text);
            // Naming the row as both focus and caret row makes it the current row and moves the
            // insertion point to the given caret.
            return RowShown {RowShown::Cause::Edit, true, row, row, caret};
        },
        [&] {
            return RowPlace {row, caret};
        });
}

std::optional<QString> RowSession::pasteRows(int row, int from, int to, const QString &clipboard)
{
    const QString text = table_.row(row).text;
    from = std::clamp(from, 0, int(text.size()));
    // The lower bound is the clamped start, so a reversed range becomes empty: 5 to 2 in a text of
    // 8 characters gives 5 to 5, a plain insertion.
    to = std::clamp(to, from, int(text.size()));
    const QVector<PastedRow> pasted = pastedRows(clipboard, table_.autoNumbering(), text.isEmpty());
    // Both refusals come before edit(), so a refused paste leaves no half-filled rows and no undo
    // step.
    for (const PastedRow &line : pasted) {
        if (const auto bad = TextCodec::firstUnmappable1251(line.text))
            // The line as the user sees it in the text copied: every line counts, empty ones too.
            return QStringLiteral("Список не вставлен: символ «%1» в строке %2 вставляемого текста нельзя записать "
                                  "в кодировке Windows-1251.")
                .arg(*bad)
                .arg(line.line);
    }
    if (pasted.isEmpty())
        return std::nullopt;
    // The first line goes into the existing row: 3 rows and 4 pasted lines make 6 rows.
    if (const int count = table_.count() + int(pasted.size()) - 1; count > MaxRows)
        return QStringLiteral("В списке может быть не больше %1 строк, а после вставки их было бы %2.")
            .arg(MaxRows)
            .arg(count);

    int last = row;
    int caret = 0;
    edit(
        {row, from}, RowChange::anyRows(),
        [&] {
            const bool manual = !table_.autoNumbering();
            for (qsizetype k = 0; k < pasted.size(); ++k) {
                const PastedRow &line = pasted.at(k);
                if (k == 0) {
                    // Pasting "X" over 2 to 4 of "abcdef" gives "abXef" with the caret at 3. The
                    // tail stays in this row even when more lines follow below.
                    table_.setText(row, text.left(from) + line.text + text.mid(to));
                    caret = from + int(RowTable::singleLine(line.text).size());
                } else {
                    // Each insertion goes below the row inserted before it, which keeps the lines
                    // in clipboard order.
                    last = table_.InsertRow(last);
                    table_.setText(last, line.text);
                    caret = int(table_.row(last).text.size());
                }
                if (manual && line.number > 0)
                    table_.setMarker(last, MarkerList::positionOfNumber(line.number));
            }
            return RowShown {RowShown::Cause::Edit, true, last, last, caret};
        },
        [&] {
            return RowPlace {last, caret};
        });
    return std::nullopt;
}

void RowSession::undo()
{
    if (const auto step = history_.undo())
        restore(*step);
}

void RowSession::redo()
{
    if (const auto step = history_.redo())
        restore(*step);
}

void RowSession::restore(const RowRestore &step)
{
    // Assigned directly and not through edit(), which would record the undo as a new step. The
    // table and references go back together because the references are bound to the ids of these
    // rows.
    table_ = step.state.table;
    heading_ = step.state.heading;
    references_ = step.state.references;
    // The saved place is fitted to the restored rows, so a row or caret beyond their end falls
    // back to the last valid one.
    const int row = std::clamp(step.place.row, 0, table_.count() - 1);
    const int caret = std::min<int>(step.place.caret, int(table_.row(row).text.size()));
    showChange({RowShown::Cause::Restore, true, row, row, caret});
    tell(RowChange::anyRows());
}
