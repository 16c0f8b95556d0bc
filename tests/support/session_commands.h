#pragma once

#include "note/row_session.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

inline const QChar SessionPlusMinus(0x00B1);

// "A", "B", "C" as a reading gives them, the split mark on the last row.
inline void readThreeRows(RowSession &session)
{
    QVector<Row> rows(3);
    for (int i = 0; i < 3; ++i)
        rows[i].text = QString(QChar(u'A' + i));
    rows[2].splitMark = true;
    session.read(rows, false, false);
}

// One thing the user does, as the window hands it to the session:
// "row i" and "caret c" put the current row and the insertion point (a click
// in a row's text), "insert", "delete", "up", "down" the row buttons, "symbol"
// the plus-minus button, "auto 0|1", "head 0|1" the options, "type i TEXT"
// typed at the end of row i a key at a time, "leave i" the row's text left,
// "pick i TEXT" a phrase from the list, "marker i p", "check i 0|1", "split i",
// "replace i TEXT c" a spelling suggestion, the caret at c, "undo", "redo".
inline void run(RowSession &session, const QString &command)
{
    const QStringList w = command.split(QLatin1Char(' '));
    const QString &verb = w.at(0);
    const int i = w.value(1).toInt();
    if (verb == QLatin1String("row"))
        session.setCurrentRow(i);
    else if (verb == QLatin1String("caret"))
        session.setLastCaret(i);
    else if (verb == QLatin1String("insert"))
        session.InsertRow();
    else if (verb == QLatin1String("delete"))
        session.DeleteRow();
    else if (verb == QLatin1String("up"))
        session.MoveRowUp();
    else if (verb == QLatin1String("down"))
        session.MoveRowDown();
    else if (verb == QLatin1String("symbol"))
        session.InsertSymbol(SessionPlusMinus);
    else if (verb == QLatin1String("auto"))
        session.SetAutoNumbering(i == 1);
    else if (verb == QLatin1String("head"))
        session.setHeading(i == 1);
    else if (verb == QLatin1String("type")) {
        for (QChar ch : w.value(2)) {
            const QString text = session.rows().row(i).text + ch;
            session.type(i, text, int(text.size()));
        }
    } else if (verb == QLatin1String("leave"))
        session.leaveRow(i);
    else if (verb == QLatin1String("pick"))
        session.pickPhrase(i, w.mid(2).join(QLatin1Char(' ')));
    else if (verb == QLatin1String("marker"))
        session.pickMarker(i, w.value(2).toInt());
    else if (verb == QLatin1String("check"))
        session.setNumbered(i, w.value(2) == QLatin1String("1"));
    else if (verb == QLatin1String("split"))
        session.setSplitMark(i);
    else if (verb == QLatin1String("replace"))
        session.replaceText(i, w.value(2), w.value(3).toInt());
    else if (verb == QLatin1String("undo"))
        session.undo();
    else if (verb == QLatin1String("redo"))
        session.redo();
    else
        qFatal("unknown command %s", qPrintable(command));
}
