#pragma once

#include "text/drafting_check.h"
#include "note/marker_list.h"
#include "note/row_references.h"
#include "note/row_table.h"

// The drafting rules' view of a list: its rows as the window shows them,
// each row's marker as the number it stands for, and what the references'
// bindings know that the texts do not show (none for a list only read).
CheckInput checkInputOf(const RowTable &rows, const MarkerList &markers, bool requirementsMode, bool heading,
                        bool characteristicsOnSheet, const RowReferences *references = nullptr);
