#pragma once

#include "cadsim/note_layout.h"

#include <QString>
#include <QStringList>

// The lines the host draws for a note's markup, one a line: "indent: text",
// or "number@numberIndent indent: text" for a numbered one (millimetres).
inline QStringList drawnLines(const QString &markup)
{
    QStringList lines;
    for (const NoteLine &line : layOutNoteText(markup)) {
        if (line.number.isEmpty())
            lines.append(QStringLiteral("%1: %2").arg(line.textIndentMm).arg(line.text));
        else
            lines.append(QStringLiteral("%1@%2 %3: %4")
                             .arg(line.number)
                             .arg(line.numberIndentMm)
                             .arg(line.textIndentMm)
                             .arg(line.text));
    }
    return lines;
}
