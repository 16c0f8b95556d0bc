/*
 * Holds the list of rows and keeps its numbering, split mark and row count consistent as rows are
 * edited. Inserting and deleting are built from neighbour exchanges: a new row is appended and
 * walked up to its place, a doomed one is walked down and cut off the end. Renumber() then derives
 * the markers from the ticks, and does nothing under manual numbering. Row indexes are not checked
 * here, so callers must pass valid ones.
 */
#include "note/row_table.h"

#include <algorithm>
#include <atomic>

#include "note/marker_list.h"

#include <utility>

quint64 freshRowId()
{
    // Rows are made on the reading's thread too.
    static std::atomic<quint64> last {0};
    return ++last;
}

RowTable::RowTable()
    : rows_(1)
{ }

void RowTable::setText(int i, const QString &text)
{
    rows_[i].text = singleLine(text);
}

QString RowTable::singleLine(const QString &text)
{
    const auto isBreak = [](QChar ch) { return ch == QLatin1Char('\r') || ch == QLatin1Char('\n'); };
    if (std::none_of(text.cbegin(), text.cend(), isBreak))
        return text;
    QString line;
    line.reserve(text.size());
    // Remembers whether the previous character was a break, so "a\r\n\r\nb" becomes "a b" with a
    // single blank.
    bool inBreak = false;
    for (QChar ch : text) {
        if (!isBreak(ch))
            line += ch;
        else if (!inBreak)
            line += QLatin1Char(' ');
        inBreak = isBreak(ch);
    }
    return line;
}

void RowTable::setMarker(int i, int position)
{
    rows_[i].marker = position;
}

void RowTable::setNumbered(int i, bool numbered)
{
    rows_[i].numbered = numbered;
    Renumber();
}

void RowTable::setSplitMark(int i)
{
    clearSplitMark();
    rows_[i].splitMark = true;
}

void RowTable::clearSplitMark()
{
    for (Row &r : rows_)
        r.splitMark = false;
}

int RowTable::splitMarkRow() const
{
    for (int i = 0; i < count(); ++i) {
        if (rows_[i].splitMark)
            return i;
    }
    return -1;
}

void RowTable::assign(const QVector<Row> &rows)
{
    rows_ = rows;
}

bool RowTable::checkEnabled() const
{
    return autoNumbering_ && count() > 1;
}

bool RowTable::markerEnabled() const
{
    return !autoNumbering_;
}

void RowTable::AppendRow()
{
    // The new row's marker stays unset until Renumber() runs.
    Row added;
    if (autoNumbering_) {
        added.numbered = true;
        // A single row carries no number; with a second one it becomes a numbered row again.
        if (count() == 1)
            rows_[0].numbered = true;
    }
    rows_.append(added);
}

void RowTable::RemoveLastRow()
{
    const int n = count();
    if (n < 2)
        return;  // row 0 is never removed
    if (rows_[n - 1].splitMark)
        rows_[n - 2].splitMark = true;
    rows_.removeLast();
}

void RowTable::ResetRows()
{
    // Removing rows one at a time hands a split mark up to row 0. That row also keeps its id and
    // its tick.
    while (count() >= 2)
        RemoveLastRow();
    rows_[0].text.clear();
    rows_[0].marker = -1;
}

void RowTable::exchange(int upper)
{
    // Needs a row below the upper one. The ids travel with the texts, so references still find
    // their rows.
    Row &a = rows_[upper];
    Row &b = rows_[upper + 1];
    // The split mark belongs to the position, not to the content.
    std::swap(a.text, b.text);
    std::swap(a.marker, b.marker);
    std::swap(a.numbered, b.numbered);
    std::swap(a.id, b.id);
    Renumber();
}

int RowTable::MoveRowUp(int current)
{
    exchange(current - 1);
    return current - 1;
}

int RowTable::MoveRowDown(int current)
{
    exchange(current);
    return current + 1;
}

int RowTable::InsertRow(int current)
{
    const int n = count();
    AppendRow();
    // A mark on the last row keeps the list in one note, so it stays on the last row.
    if (rows_[n - 1].splitMark)
        setSplitMark(n);
    // With 3 rows and the current row 0, the new row starts at 3 and is exchanged up to 2, then 1.
    for (int k = 1; k <= n - current - 1; ++k)
        MoveRowDown(n - k);
    Renumber();
    return current + 1;
}

int RowTable::DeleteRow(int current)
{
    const int n = count();
    const int below = n - current - 1;
    // Deleting row 1 of 4 exchanges it down to 2, then 3, where it is removed; the row that
    // followed it is now row 1.
    for (int k = 1; k <= below; ++k)
        MoveRowUp(current + k);
    RemoveLastRow();
    Renumber();
    return below != 0 ? current : current - 1;
}

void RowTable::Renumber()
{
    if (!autoNumbering_)
        return;
    if (count() == 1) {
        rows_[0].marker = MarkerList::NoMarker;
        rows_[0].numbered = false;
        return;
    }
    // Ticked, unticked, ticked gives 1, a continuation, 2: unticked rows use up no number.
    int number = 0;
    for (Row &r : rows_)
        r.marker = r.numbered ? MarkerList::positionOfNumber(++number) : MarkerList::Continuation;
}

void RowTable::SetAutoNumbering(bool on)
{
    autoNumbering_ = on;
    // The ticks are read from the markers before Renumber() overwrites them. Switching off clears
    // the ticks but leaves the markers, so the numbers stay as manual ones.
    for (Row &r : rows_)
        r.numbered = on && r.marker != MarkerList::Continuation;
    Renumber();
}
