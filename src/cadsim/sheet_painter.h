#pragma once

#include "cadsim/sheet_layout.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

class Lettering;
class QPainter;

// From sheet metres (y up) to device pixels (y down): the whole of `world`
// fits `target` at one scale, centred.
class SheetTransform
{
public:
    SheetTransform(const QRectF &world, const QRectF &target);

    QPointF toDevice(QPointF sheetPoint) const;
    QPointF toSheet(QPointF devicePoint) const;
    QRectF toDevice(const QRectF &sheetRect) const;
    // Pixels per metre.
    double scale() const { return scale_; }

private:
    double scale_ = 1;
    double left_ = 0;
    double upper_ = 0;
    QPointF origin_;
};

// Paints the sheet, its frame and title block, its notes and objects, the
// selected ones highlighted. The ground around the sheet is the caller's.
void paintSheet(QPainter &painter, const SheetLayout &layout, const SheetTransform &transform,
                const Lettering &lettering);

// The current sheet with everything drawn on it or beside it (the layout's
// extent), `width` pixels wide and as high as the extent's proportions make
// it. A null image when there is no sheet to draw.
QImage renderSheet(const DrawingModel &model, int width);
