#pragma once

#include "note/row_history.h"

#include <QString>
#include <QStringList>

// The rows of a state as one line a row, "text|marker|n|*" (n: numbered, *:
// split mark; the marker as its position in the list: 0 none, 1 a
// continuation, 2 "1.", 3 "2."), then "auto" and "head" when set: what a
// failure prints.
inline QStringList rowStateLines(const RowState &state)
{
    QStringList out;
    for (const Row &r : state.table.rows())
        out << QStringLiteral("%1|%2|%3%4")
                   .arg(r.text)
                   .arg(r.marker)
                   .arg(r.numbered ? "1" : "0", r.splitMark ? "|*" : "");
    if (state.table.autoNumbering())
        out << QStringLiteral("auto");
    if (state.heading)
        out << QStringLiteral("head");
    return out;
}
