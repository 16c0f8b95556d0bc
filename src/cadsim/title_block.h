#pragma once

#include <QLineF>
#include <QRectF>
#include <QString>
#include <QVector>

// The main inscription of a drawing, form 1 of ГОСТ 2.104: 185 × 55 mm in the
// frame's lower right inner corner. Its lines and captions are data in
// millimetres from the inscription's lower left corner, x right and y up, so
// that the painter draws them and a test can check their geometry.

struct TitleBlockLine
{
    QLineF mm;
    // A main (thick) line; the others are the thin rows and cells.
    bool main = true;
};

struct TitleBlockCaption
{
    QString text;
    // The cell the caption names; it stands in the cell's lower part.
    QRectF cellMm;
    // Column captions stand in the middle of their cell, signers' roles at
    // its left.
    bool centred = true;
};

namespace titleblock {

constexpr double WidthMm = 185;
constexpr double HeightMm = 55;
// Captions are lettered small, so that they fit a 5 mm row.
constexpr double CaptionHeightMm = 2.5;

const QVector<TitleBlockLine> &Lines();
const QVector<TitleBlockCaption> &Captions();

// A point of the inscription, in millimetres, on the sheet (metres) where
// the inscription takes `placed`.
QPointF onSheet(const QRectF &placed, QPointF mm);
QLineF onSheet(const QRectF &placed, const QLineF &mm);

}  // namespace titleblock
