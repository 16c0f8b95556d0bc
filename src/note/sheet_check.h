#pragma once

#include "host/cad_host.h"
#include "note/note_found.h"

#include <QString>
#include <optional>

// Zarn stands open beside the host, and the user may turn the host to another
// sheet meanwhile. The list goes back only to the sheet it was read from, and
// a note is designated only there: written elsewhere, the list would be placed
// by the other sheet's size, a new note would land there and the old one would
// be deleted from the first.
namespace SheetCheck {

enum class Command { Apply, Designate };

// The message for the user when the host shows another sheet than the one the
// list was read from; nothing when it shows that sheet. Asks the host for its
// current sheet and that sheet's name, and nothing else.
std::optional<QString> turnedAway(cad::Document &document, const NoteFound &found, Command command);

}  // namespace SheetCheck
