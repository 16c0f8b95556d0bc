#pragma once

#include "host/cad_host.h"
#include "note/marker_list.h"
#include "note/note_found.h"
#include "note/note_mode.h"
#include "note/row_table.h"
#include "store/settings.h"

#include <QLocale>
#include <QVector>
#include <memory>

// The note text (or the two texts of a split list) composed from the rows.
struct ComposeInput
{
    QVector<Row> rows;
    bool autoNumbering = false;  // "Автонумерация"
    bool heading = false;  // "Заголовок"
    NoteMode mode;
    Settings settings;
    const MarkerList *markers = nullptr;
    QLocale locale;
};

struct ComposedNotes
{
    QString first;  // the single note, or the first of two (with the heading line when ticked)
    QString second;  // the second note of a split list; never a heading
    qint16 splitRow = 0;  // last row of the first note; the row count when not split
    bool split = false;
};

// One row's paragraph: its tag where one is due, then the row text with the
// symbols encoded. restartDone carries from row to row.
QString ComposeRowParagraph(const ComposeInput &input, int q, qint16 splitRow, bool &restartDone);

ComposedNotes composeNotes(const ComposeInput &input);

struct WriteOutcome
{
    bool alignTicked = false;  // the align option after writing (a created split list ticks it)
};

// Everything the apply command asks of the drawing after the profiles are
// saved: the notes written by name where the reader found them and placed, the
// notes they replace deleted, the legacy properties removed, the selection
// reset and the edit finished. Host failures propagate; whichever call fails,
// the drawing keeps the old list or the new one whole, except between the
// updates of the two parts of a list that stays split.
WriteOutcome writeNotesToDrawing(cad::Document &document, const ComposeInput &input, const NoteFound &found,
                                 bool align);
