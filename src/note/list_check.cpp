/*
 * Copies a list's settings and then its rows, in table order, into one CheckInput, turning marker
 * indexes into plain numbers.
 */
#include "note/list_check.h"

CheckInput checkInputOf(const RowTable &rows, const MarkerList &markers, bool requirementsMode, bool heading,
                        bool characteristicsOnSheet, const RowReferences *references)
{
    CheckInput input;
    input.requirementsMode = requirementsMode;
    input.automaticNumbering = rows.autoNumbering();
    input.heading = heading;
    input.characteristicsOnSheet = characteristicsOnSheet;
    for (const Row &row : rows.rows()) {
        // Stays 0 for a marker index below Continuation; Continuation itself gives -1.
        int marker = 0;
        if (row.marker == MarkerList::Continuation)
            marker = -1;
        else if (row.marker > MarkerList::Continuation)
            marker = MarkerList::markerNumber(markers.text(row.marker));
        input.rows.append({row.text, marker, row.numbered});
    }
    // Must follow the loop: input.rows now holds one entry per table row, in the same order.
    if (references)
        references->tell(rows, input.rows);
    return input;
}
