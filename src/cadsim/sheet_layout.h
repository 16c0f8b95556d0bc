#pragma once

#include "cadsim/drawing_model.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class Lettering;

// Where everything of one sheet lies, in sheet metres (origin at the sheet's
// lower left, y up), so that painting, picking with the mouse and the tests all
// read the same numbers. A QRectF here keeps y up: top() is its lower edge and
// bottom() its upper one, as QRectF only adds height to y.

// The drawing frame and the title block every sheet carries.
struct SheetFrame
{
    static constexpr double LeftMargin = 0.020;
    static constexpr double OtherMargin = 0.005;
    static constexpr double TitleBlockWidth = 0.185;
    static constexpr double TitleBlockHeight = 0.055;

    QRectF sheet;
    QRectF frame;
    QRectF titleBlock;
};
SheetFrame frameOfSheet(double width, double height);

struct PlacedText
{
    // Left end of the baseline.
    QPointF at;
    QString text;
};

struct PlacedNote
{
    // The highlight frame stands this far off the selected note's box.
    static constexpr double HighlightMargin = 0.0012;

    QString name;
    QString fullName;
    bool selected = false;
    // One a drawn line; the number is empty on an unnumbered one.
    QVector<PlacedText> numbers;
    QVector<PlacedText> texts;
    double charHeight = 0;
    // What a click picks and the highlight surrounds.
    QRectF box;
    // All that painting the note may cover: its highest glyphs above the
    // box and the highlight frame around it.
    QRectF drawn;
};

// Objects that are not notes keep an optional "x"/"y" in the drawing file;
// one without them stands in a column of markers down the frame's upper left
// corner, in file order, so that every object can be seen and picked.
struct PlacedObject
{
    static constexpr double MarkerSize = 0.006;
    static constexpr double MarkerPitch = 0.010;
    // The name stands right of the marker, smaller than note text.
    static constexpr double LabelHeight = 0.0025;

    QString name;
    QString fullName;
    int kind = 0;
    bool selected = false;
    QPointF centre;
    QRectF box;
    PlacedText label;
    // The marker and its name.
    QRectF drawn;
};

struct SheetLayout
{
    QString sheetName;
    SheetFrame frame;
    QVector<PlacedNote> notes;
    QVector<PlacedObject> objects;

    // Everything drawn: the sheet and whatever lies outside it (a
    // characteristics note stands right of the sheet, a long line runs past
    // the frame), so that a picture or view of it cuts nothing off.
    QRectF extent() const;
    // The full name of what a click at `point` picks: the topmost (last drawn)
    // object, else the topmost note; "" on empty sheet.
    QString itemAt(QPointF point) const;
    const PlacedNote *note(const QString &name) const;
    const PlacedObject *object(const QString &name) const;
};

// The current sheet when `sheetName` is empty. A drawing without that sheet
// gives an empty layout (no sheet, nothing placed).
SheetLayout layOutSheet(const DrawingModel &model, const Lettering &lettering, const QString &sheetName = {});
