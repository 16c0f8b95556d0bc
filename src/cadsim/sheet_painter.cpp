#include "sheet_painter.h"

#include "lettering.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// Line weights of a drawing: the frame and the title block are drawn with
// the thick line, the sheet's edge with a thin one.
constexpr double ThickLine = 0.0007;
const QColor InkColour(0, 0, 0);
const QColor ObjectColour(90, 90, 90);
const QColor SelectedColour(0, 110, 220);
// An object's name stands beside its marker, smaller than note text.
constexpr double ObjectLabelHeight = 0.0025;
// The highlight frame stands a little off the selected note's text.
constexpr double HighlightMargin = 0.0012;

QPen linePen(const QColor &colour, double widthPx)
{
    QPen pen(colour, std::max(1.0, widthPx));
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void paintNote(QPainter &painter, const PlacedNote &note, const SheetTransform &transform, const Lettering &lettering)
{
    const QColor colour = note.selected ? SelectedColour : InkColour;
    const double height = note.charHeight * transform.scale();
    painter.setPen(colour);
    for (const PlacedText &number : note.numbers)
        lettering.draw(painter, transform.toDevice(number.at), height, number.text);
    for (const PlacedText &text : note.texts)
        lettering.draw(painter, transform.toDevice(text.at), height, text.text);
    if (note.selected) {
        QPen pen = linePen(SelectedColour, 1);
        pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(transform.toDevice(
            note.box.adjusted(-HighlightMargin, -HighlightMargin, HighlightMargin, HighlightMargin)));
    }
}

void paintObject(QPainter &painter, const PlacedObject &object, const SheetTransform &transform,
                 const Lettering &lettering)
{
    const QColor colour = object.selected ? SelectedColour : ObjectColour;
    const QRectF box = transform.toDevice(object.box);
    painter.setPen(linePen(colour, object.selected ? 2 : 1));
    painter.setBrush(object.selected ? QColor(SelectedColour.red(), SelectedColour.green(), SelectedColour.blue(), 60)
                                     : QColor(Qt::transparent));
    painter.drawEllipse(box);
    painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    const QPointF label(object.box.right() + PlacedObject::MarkerSize / 3, object.centre.y() - ObjectLabelHeight / 2);
    painter.setPen(colour);
    lettering.draw(painter, transform.toDevice(label), ObjectLabelHeight * transform.scale(), object.name);
}

} // namespace

SheetTransform::SheetTransform(const QRectF &world, const QRectF &target)
{
    if (world.width() > 0 && world.height() > 0)
        scale_ = std::min(target.width() / world.width(), target.height() / world.height());
    left_ = world.left();
    upper_ = world.bottom();
    origin_ = QPointF(target.left() + (target.width() - world.width() * scale_) / 2,
                      target.top() + (target.height() - world.height() * scale_) / 2);
}

QPointF SheetTransform::toDevice(QPointF sheetPoint) const
{
    return origin_ + QPointF((sheetPoint.x() - left_) * scale_, (upper_ - sheetPoint.y()) * scale_);
}

QPointF SheetTransform::toSheet(QPointF devicePoint) const
{
    const QPointF offset = devicePoint - origin_;
    return QPointF(left_ + offset.x() / scale_, upper_ - offset.y() / scale_);
}

QRectF SheetTransform::toDevice(const QRectF &sheetRect) const
{
    return QRectF(toDevice(QPointF(sheetRect.left(), sheetRect.bottom())),
                  toDevice(QPointF(sheetRect.right(), sheetRect.top())));
}

void PaintSheet(QPainter &painter, const SheetLayout &layout, const SheetTransform &transform,
                const Lettering &lettering)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setPen(linePen(InkColour, 1));
    painter.setBrush(Qt::white);
    // Half a pixel in, so that a picture of the sheet alone shows all four edges.
    painter.drawRect(transform.toDevice(layout.frame.sheet).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(InkColour, ThickLine * transform.scale()));
    painter.drawRect(transform.toDevice(layout.frame.frame));
    painter.drawRect(transform.toDevice(layout.frame.titleBlock));

    for (const PlacedNote &note : layout.notes)
        paintNote(painter, note, transform, lettering);
    for (const PlacedObject &object : layout.objects)
        paintObject(painter, object, transform, lettering);
    painter.restore();
}

QImage RenderSheet(const DrawingModel &model, int width)
{
    const Lettering lettering;
    const SheetLayout layout = LayOutSheet(model, lettering);
    const QRectF sheet = layout.frame.sheet;
    if (layout.sheetName.isEmpty() || width <= 0 || sheet.width() <= 0 || sheet.height() <= 0)
        return {};
    const int height = std::max(1, int(std::lround(width * sheet.height() / sheet.width())));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintSheet(painter, layout, SheetTransform(sheet, QRectF(image.rect())), lettering);
    return image;
}
