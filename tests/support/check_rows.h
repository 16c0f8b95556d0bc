#pragma once

#include "text/drafting_check.h"

#include <QString>

// A row as the check's tables write it: "3. text" manual marker 3, "-> text"
// the item above continued, "# text" numbered under automatic numbering,
// else no marker.
inline CheckRow rowOf(const QString &line)
{
    CheckRow row;
    if (line.startsWith(QStringLiteral("-> "))) {
        row.marker = -1;
        row.text = line.mid(3);
    } else if (line.startsWith(QStringLiteral("# "))) {
        row.numbered = true;
        row.text = line.mid(2);
    } else if (const qsizetype dot = line.indexOf(QStringLiteral(". ")); dot > 0 && line.left(dot).toInt() > 0) {
        row.marker = line.left(dot).toInt();
        row.text = line.mid(dot + 2);
    } else {
        row.text = line;
    }
    return row;
}
