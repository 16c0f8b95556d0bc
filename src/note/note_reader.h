#pragma once

#include "host/cad_host.h"
#include "note/marker_list.h"
#include "note/note_found.h"
#include "note/note_mode.h"
#include "note/row_table.h"

#include <QLocale>
#include <QVector>
#include <memory>
#include <optional>

// What reading the current sheet found: the rows to show and what the writer
// and the designate command need to know about the note they came from.
struct NoteReading
{
    NoteFound found;
    QString noteText;
    qint16 splitRow = 1;  // last row (1-based) of the first part; 1 when there is no second part
    bool noteAutoNum = false;  // "number=on" somewhere in the text
    bool headingFound = false;  // a heading line was dropped: the heading option is to be ticked
    QVector<Row> rows;  // text and marker of each row, the split mark set; at least one row
    bool otherModesNote = false;  // the other list is on the sheet too (its note or its first part)
};

struct NoteReaderInput
{
    NoteMode mode;
    float paragraphIndent = 0;
    const MarkerList *markers = nullptr;
    bool numberPoint = false;  // the current setting, for the label form of typed numbers
    QLocale locale;
};

// The notes of the mode's list on a sheet as a reading takes them: the note
// under the mode word alone; else the first part, with the second when it is
// there; a second part alone is no list.
struct ListLookup
{
    NoteState state = NoteState::Nothing;  // Nothing, OneNote or TwoNotes
    QStringList baseNames;  // of the notes taken, in order
    QVector<std::shared_ptr<cad::Note>> notes;
    QStringList texts;
};

// Looks the list up by name with SelectByName, then the selection's
// SelectedItem and NoteText; the last note taken is left selected.
ListLookup lookUpList(cad::Document &document, cad::Selection &selection, const QString &modeWord,
                      const QString &sheetName);

// The message for the user about notes a reading passed over; nothing when
// there are none.
std::optional<QString> leftoversMessage(const NoteFound &found);

// Looks the mode's note up on the current sheet (one part, two parts, or the
// rows an older version kept in document properties) and takes it apart into
// rows; then looks once for the other mode's list, and leaves the selection as
// the reading left it (the note taken last, or nothing). Throws ZarnError on a failing host call, a malformed tag, a "RowQuantity"
// that is not a number, or more lines than the table can hold.
NoteReading readNoteFromDrawing(cad::Document &document, const NoteReaderInput &input);
