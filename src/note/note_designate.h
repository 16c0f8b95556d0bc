#pragma once

#include "host/cad_host.h"
#include "note/note_found.h"
#include "note/note_mode.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The name a note takes for a while when another note is given the mode word:
// "NN" and randomFraction (in [0, 1)) times 100 as a single-precision number,
// written with a period whatever the locale, no zero before the period below
// 1 and at most seven significant digits ("NN12.34568", "NN.5", "NN0").
QString temporaryNoteName(float randomFraction);

// A temporary name from a fraction drawn afresh, the generator seeded from
// the clock at every draw.
QString drawTemporaryNoteName();

// The message for the user when the host's selection is not one note;
// nothing when it is. Asks the host, changes nothing.
std::optional<QString> designationRefusal(cad::Document &document);

// Makes the one note selected in the host the note of the mode: it is renamed
// to the mode word, after the note the last reading found alone (one note,
// noteObj) has been moved out of the way under temporaryName(). A split list
// keeps its names. Returns the message for the user when the selection is not
// one note (nothing is renamed then); nothing when the note was designated and
// the drawing is to be read again. Throws ZarnError on a failing host call.
std::optional<QString> DesignateNote(cad::Document &document, const NoteMode &mode, const NoteFound &found,
                                     const std::function<QString()> &temporaryName = drawTemporaryNoteName);
