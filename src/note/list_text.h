#pragma once

#include "note/marker_list.h"
#include "note/row_table.h"

#include <QString>
#include <QVector>

// The list as plain text, both ways: copied out as the rows show it, and a
// list pasted as rows. A list pasted as rows: the lines of a text copied from an earlier drawing,
// a standard or a mail, each a row. The items' own numbers and bullets are
// the list's numbering, not its text: under automatic numbering they are
// dropped, since the rows are numbered anyway; under manual numbering a
// number becomes the row's marker.
struct PastedRow
{
    QString text;
    int number = 0;  // under manual numbering the row's marker number; 0 for none
    int line = 0;  // the line of the text it came from, from 1, empty lines counted
};

// The text's lines (CR LF, LF or CR end one; empty lines are skipped), with
// their numbers or bullets taken off: "1.", "2)", "а)", "-", "–", "•" with the
// blanks after them, and a bare number with its blank ("3 ") only when every
// line starts with one and they run 1, 2, 3, … (so that "2 отв. ⌀8 сверлить"
// keeps its 2). The first line goes into the row where the caret is: its
// number or bullet is taken only when that row was empty. The diameter sign
// "⌀" becomes the rows' own sign (U+00A4).
QVector<PastedRow> pastedRows(const QString &clipboard, bool automaticNumbering, bool intoEmptyRow);

// More than one line of the text is not empty: pasted as rows it makes more
// than one row, which a plain paste would run together.
bool pastesAsRows(const QString &clipboard);

// The whole list as the rows show it, one line a row (LF between), for the
// clipboard: the heading line first when it is ticked, each numbered row
// with its number as its marker shows it ("1. "), "->" rows without one, the
// signs as signs (the diameter as "⌀"). A list of numbered rows copied so and
// pasted as rows into an empty list gives the same rows back.
QString copiedList(const RowTable &rows, const MarkerList &markers, const QString &heading);
