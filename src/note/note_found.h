#pragma once

#include "host/cad_host.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

// What the reader found on the current sheet; the apply and designate
// commands branch on it.
enum class NoteState : qint16 {
    Nothing = 0,  // no note of the mode, no legacy rows
    OneNote = 1,  // one note (under the mode word, or a first part alone)
    LegacyProperties = 2,  // rows an older version kept in document properties
    TwoNotes = 3,  // both parts of a split list
};

// Where the reader found the note, as the writer and the designate command
// take it whole.
struct NoteFound
{
    NoteState noteState = NoteState::Nothing;
    QString sheetName;
    QString noteBaseName;  // the name noteObj was found under ("Zarn", "Zarn1" or "Zarn2")
    std::shared_ptr<cad::Selection> selection;  // the document's selection, kept from the reading
    std::shared_ptr<cad::Note> noteObj;  // the note found (the second part of two); null when none
    // Notes under the mode's names that the reading passed over (parts beside
    // a note under the mode word, a second part alone): left by a write that
    // was cut short. The apply removes them before it writes.
    QStringList leftovers;
};
