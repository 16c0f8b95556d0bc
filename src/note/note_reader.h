#pragma once

#include "cad_host.h"
#include "marker_list.h"
#include "note_found.h"
#include "note_mode.h"
#include "row_table.h"

#include <QLocale>
#include <QVector>
#include <memory>

// What reading the current sheet found: the rows to show and what the writer
// and the designate command need to know about the note they came from.
struct NoteReading
{
    NoteFound found;
    QString noteText;
    qint16 splitRow = 1;                 // last row (1-based) of the first part; 1 when there is no second part
    bool noteAutoNum = false;            // "number=on" somewhere in the text
    bool headingFound = false;           // a heading line was dropped: the heading option is to be ticked
    QVector<Row> rows;                   // text and marker of each row, the split mark set; at least one row
};

struct NoteReaderInput
{
    NoteMode mode;
    float paragraphIndent = 0;
    const MarkerList *markers = nullptr;
    bool numberPoint = false;            // the current setting, for the label form of typed numbers
    QLocale locale;
};

// Looks the mode's note up on the current sheet (one part, two parts, or the
// rows an older version kept in document properties) and takes it apart into
// rows. Throws ZarnError on a failing host call, a malformed tag, a "RowQuantity"
// that is not a number, or more lines than the table can hold.
NoteReading readNoteFromDrawing(cad::Document &document, const NoteReaderInput &input);
