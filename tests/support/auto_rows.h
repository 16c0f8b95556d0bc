#pragma once

#include "note/row_table.h"

#include <QList>
#include <QStringList>
#include <QVector>

// A split mark on no row at all, as autoRows' splitMark.
constexpr int NoSplitMark = -2;

// Rows under automatic numbering, as the window leaves them: ticked rows
// carry their running numbers, the unticked ones "->". splitMark is the row
// that ends the first note; -1 puts the mark on the last row (one note).
inline QVector<Row> autoRows(const QStringList &texts, const QList<int> &unticked = {}, int splitMark = -1)
{
    RowTable table;
    table.SetAutoNumbering(true);
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            table.AppendRow();
        table.setText(i, texts.at(i));
    }
    table.Renumber();
    for (int i : unticked)
        table.setNumbered(i, false);
    if (splitMark == NoSplitMark)
        table.clearSplitMark();
    else
        table.setSplitMark(splitMark < 0 ? table.count() - 1 : splitMark);
    return table.rows();
}
