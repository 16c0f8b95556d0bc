#pragma once

#include <QString>
#include <QtGlobal>
#include <QVector>

// A row's identity for the length of the run, never 0: the references that
// name the row's item follow it by this through moves, inserts and deletes.
quint64 freshRowId();

// One row of the edited list.
struct Row
{
    QString text;
    int marker = -1;  // position in MarkerList; -1 = nothing chosen (reads as "")
    bool numbered = false;  // automatic numbering: takes the next number
    bool splitMark = false;  // last row of the first note when the list is split
    // Fresh for every new row and carried by its moves; what the row holds is
    // the rest, so no comparison of rows, writer or profile looks at it.
    quint64 id = freshRowId();
};

// The rows being edited, 1 to MaxRows of them, with every table rule that needs
// no window: exchange, insert, delete, renumbering and automatic numbering.
// The commands return the row that should get the focus afterwards.
class RowTable
{
public:
    RowTable();  // one empty row

    int count() const { return int(rows_.size()); }
    const Row &row(int i) const { return rows_[i]; }
    const QVector<Row> &rows() const { return rows_; }

    // A row is one line of the note: every run of CR and LF characters that
    // reaches a row (a paste, above all) is kept as one blank.
    void setText(int i, const QString &text);
    static QString singleLine(const QString &text);
    void setMarker(int i, int position);
    void setNumbered(int i, bool numbered);  // a user's tick: renumbers under automatic numbering
    void setSplitMark(int i);  // exclusive: clears it on every other row
    void clearSplitMark();
    int splitMarkRow() const;  // -1 when no row carries it

    // All rows at once (1 to MaxRows), as they come; the numbering is left to
    // the next SetAutoNumbering.
    void assign(const QVector<Row> &rows);

    bool autoNumbering() const { return autoNumbering_; }
    // Every row's check box and marker list are enabled alike: the check
    // boxes under automatic numbering of more than one row, the marker lists
    // without it.
    bool checkEnabled() const;
    bool markerEnabled() const;

    // The grid's end operations.
    void AppendRow();
    void RemoveLastRow();  // count >= 2; hands the split mark up
    void ResetRows();  // back to row 0 alone, its text emptied

    void exchange(int upper);  // upper and upper + 1; renumbers when automatic
    int MoveRowUp(int current);
    int MoveRowDown(int current);
    int InsertRow(int current);
    int DeleteRow(int current);

    void Renumber();
    void SetAutoNumbering(bool on);

private:
    QVector<Row> rows_;
    bool autoNumbering_ = false;
};
