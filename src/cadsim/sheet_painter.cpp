/*
 * Draws a finished SheetLayout through QPainter, deciding no positions for notes and objects
 * itself. SheetTransform carries the points from metres to pixels, and its scale also sets letter
 * heights and the weight of the frame and title block lines, so a window and a picture keep the
 * same proportions. paintSheet works from back to front, and what it paints later covers what came
 * before. renderSheet makes its own layout and transform for an image and then goes through
 * paintSheet as well.
 */
#include "cadsim/sheet_painter.h"

#include "cadsim/lettering.h"
#include "cadsim/title_block.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// Line weights of a drawing: the frame and the title block's main lines are
// drawn with the thick line, its rows, cells and the sheet's edge with a thin one.
constexpr double ThickLine = 0.0007;
constexpr double ThinLine = ThickLine / 3;
const QColor InkColour(0, 0, 0);
const QColor ObjectColour(90, 90, 90);
const QColor SelectedColour(0, 110, 220);
// What lies beside the sheet in a picture: light enough for the notes
// standing there to read, dark enough to tell from the sheet.
const QColor OffSheetColour(225, 228, 232);

QPen linePen(const QColor &colour, double widthPx)
{
    // Lines never get thinner than a pixel: at 1000 pixels per metre the thick line would be 0.7
    // wide and is drawn 1 wide, at 3000 it is 2.1.
    QPen pen(colour, std::max(1.0, widthPx));
    // Qt's default join is bevelled, which would cut off the corners of thick rectangles.
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The title block tables are in millimetres of the block itself, so each point takes two steps:
// titleblock::onSheet brings it to sheet metres inside `placed`, and the transform to pixels.
void paintTitleBlock(QPainter &painter, const QRectF &placed, const SheetTransform &transform,
                     const Lettering &lettering)
{
    const QPen thick = linePen(InkColour, ThickLine * transform.scale());
    const QPen thin = linePen(InkColour, ThinLine * transform.scale());
    for (const TitleBlockLine &line : titleblock::Lines()) {
        painter.setPen(line.main ? thick : thin);
        const QLineF onSheet = titleblock::onSheet(placed, line.mm);
        painter.drawLine(transform.toDevice(onSheet.p1()), transform.toDevice(onSheet.p2()));
    }
    // Below a few pixels captions would only be a grey smear.
    const double height = titleblock::CaptionHeightMm / 1000 * transform.scale();
    // The lines are already drawn by now, so a small view loses only the captions.
    if (height < 4)
        return;
    painter.setPen(InkColour);
    constexpr double InsetMm = 1;
    for (const TitleBlockCaption &caption : titleblock::Captions()) {
        // The height goes in as millimetres and the width is used as millimetres, to match the
        // cell; only `height` is in pixels.
        const double widthMm = lettering.width(caption.text, titleblock::CaptionHeightMm);
        const double left
            = caption.centred ? caption.cellMm.center().x() - widthMm / 2 : caption.cellMm.left() + InsetMm;
        // top() serves as the cell's lower edge here, so half the spare height lies under the
        // baseline.
        const double baseline = caption.cellMm.top() + (caption.cellMm.height() - titleblock::CaptionHeightMm) / 2;
        lettering.draw(painter, transform.toDevice(titleblock::onSheet(placed, QPointF(left, baseline))), height,
                       caption.text);
    }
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
        // A brush left over from earlier painting would fill the rectangle and cover the text just
        // drawn.
        painter.setBrush(Qt::NoBrush);
        // The same margin goes into the note's drawn area in the layout, which keeps this frame
        // inside the extent.
        const double margin = PlacedNote::HighlightMargin;
        painter.drawRect(transform.toDevice(note.box.adjusted(-margin, -margin, margin, margin)));
    }
}

void paintObject(QPainter &painter, const PlacedObject &object, const SheetTransform &transform,
                 const Lettering &lettering)
{
    const QColor colour = object.selected ? SelectedColour : ObjectColour;
    const QRectF box = transform.toDevice(object.box);
    painter.setPen(linePen(colour, object.selected ? 2 : 1));
    // The low alpha lets whatever lies under a selected marker show through.
    painter.setBrush(object.selected ? QColor(SelectedColour.red(), SelectedColour.green(), SelectedColour.blue(), 60)
                                     : QColor(Qt::transparent));
    painter.drawEllipse(box);
    painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    painter.setPen(colour);
    lettering.draw(painter, transform.toDevice(object.label.at), PlacedObject::LabelHeight * transform.scale(),
                   object.label.text);
}

}  // namespace

// The smaller of the two ratios fits both ways, and the spare room is halved. A world of 0.42 by
// 0.297 in a target of 840 by 840 has ratios 2000 and about 2828; at 2000 it is 594 pixels high,
// leaving 123 above and below.
SheetTransform::SheetTransform(const QRectF &world, const QRectF &target)
{
    // An empty world, such as the extent of an empty layout, keeps the scale at 1 instead of
    // dividing by zero.
    if (world.width() > 0 && world.height() > 0)
        scale_ = std::min(target.width() / world.width(), target.height() / world.height());
    left_ = world.left();
    upper_ = world.bottom();
    origin_ = QPointF(target.left() + (target.width() - world.width() * scale_) / 2,
                      target.top() + (target.height() - world.height() * scale_) / 2);
}

// Heights are measured down from the world's upper edge, which turns y over. In the constructor's
// example, with the world's corner at (0, 0), the point (0.21, 0.297) lands on (420, 123).
QPointF SheetTransform::toDevice(QPointF sheetPoint) const
{
    return origin_ + QPointF((sheetPoint.x() - left_) * scale_, (upper_ - sheetPoint.y()) * scale_);
}

// Undoes toDevice step by step, so a change to one needs the other changed too. The scale must not
// be zero.
QPointF SheetTransform::toSheet(QPointF devicePoint) const
{
    const QPointF offset = devicePoint - origin_;
    return QPointF(left_ + offset.x() / scale_, upper_ - offset.y() / scale_);
}

QRectF SheetTransform::toDevice(const QRectF &sheetRect) const
{
    // The sheet's upper left corner becomes the device's top left one; mapping top() to top()
    // would give a negative height.
    return QRectF(toDevice(QPointF(sheetRect.left(), sheetRect.bottom())),
                  toDevice(QPointF(sheetRect.right(), sheetRect.top())));
}

void paintSheet(QPainter &painter, const SheetLayout &layout, const SheetTransform &transform,
                const Lettering &lettering)
{
    // The helpers change pen, brush and hints without putting them back, so the caller's state is
    // kept here once for all of them.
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
    paintTitleBlock(painter, layout.frame.titleBlock, transform, lettering);

    for (const PlacedNote &note : layout.notes)
        paintNote(painter, note, transform, lettering);
    for (const PlacedObject &object : layout.objects)
        paintObject(painter, object, transform, lettering);
    painter.restore();
}

QImage renderSheet(const DrawingModel &model, int width)
{
    const Lettering lettering;
    const SheetLayout layout = layOutSheet(model, lettering);
    const QRectF sheet = layout.frame.sheet;
    // Zero sizes are turned away before the proportion below divides by the extent's width.
    if (layout.sheetName.isEmpty() || width <= 0 || sheet.width() <= 0 || sheet.height() <= 0)
        return {};
    const QRectF extent = layout.extent();
    // An extent of 0.5 by 0.297 at width 1000 gives 594 rows. A very flat one still gets one row,
    // since an image of height 0 would be null.
    const int height = std::max(1, int(std::lround(width * extent.height() / extent.width())));
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and paintSheet leaves the ground beside the sheet
    // alone.
    image.fill(OffSheetColour);
    QPainter painter(&image);
    paintSheet(painter, layout, SheetTransform(extent, QRectF(image.rect())), lettering);
    return image;
}
