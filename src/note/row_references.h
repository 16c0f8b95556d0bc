#pragma once

#include "note/row_table.h"
#include "text/drafting_check.h"

#include <QHash>
#include <QString>
#include <QVector>

// The numbers of the references between the rows ("Покрытие по п. 2"), each
// bound to the row whose item it named when it was read or typed, so that it
// can be rewritten to that row's number whenever the numbers change. Rows are
// known by their identity, which moves with them; the drawing holds plain
// text, so the bindings live only as long as the run.
class RowReferences
{
public:
    // Every number of every row bound anew to the rows as they stand: a
    // reading of the list.
    void bindAll(const RowTable &rows);
    // The rows' texts as they stand now. In a row whose text changed, only
    // the numbers the change touched (or made a reference) are bound anew,
    // so that typing elsewhere in a row keeps a number bound to a deleted
    // item; the other numbers keep their rows.
    void retext(const RowTable &rows);
    // The same for one row, the only one whose text changed.
    void retext(const RowTable &rows, int row);
    // Every bound number rewritten to its row's number: a range with both
    // its ends or not at all, and not when they would come out of order. A
    // number whose row is gone or has lost its number keeps what it had.
    // True when a text changed.
    bool follow(RowTable &rows);
    // What the check cannot see in the rows' texts: the numbers whose item
    // was deleted and the ranges left as written because their ends would
    // have come out of order. `told` stands row for row beside `rows`.
    void tell(const RowTable &rows, QVector<CheckRow> &told) const;
    void clear() { rows_.clear(); }

private:
    struct Bound
    {
        ItemReference reference;
        quint64 target = 0;  // 0: the number named no row when it was bound
    };
    struct RowBindings
    {
        QString text;  // the text the places below are in
        QVector<Bound> numbers;
    };

    const RowBindings *bindingsOf(const Row &row) const;
    void rebind(const RowTable &rows, const Row &row);

    QHash<quint64, RowBindings> rows_;  // by row identity
};
