/*
 * Shows the current sheet in a widget and turns clicks into selection changes on the model. The
 * layout is cached behind a stale flag: drawingChanged() only marks it and asks for a repaint, and
 * the next paint or click rebuilds it through sheetLayout(). Painting and picking use the same
 * transform, so a click meets what is seen. The owner has to call drawingChanged() after a change,
 * as the view does not listen to the model itself.
 */
#include "cadsim/sheet_view.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Room around the sheet, in pixels, so that its edge never touches the window's.
constexpr double ViewMargin = 12;
const QColor GroundColour(160, 164, 170);

}  // namespace

SheetView::SheetView(DrawingModel &model, QWidget *parent)
    : QWidget(parent),
      model_(model)
{
    setMinimumSize(320, 240);
}

const SheetLayout &SheetView::sheetLayout()
{
    if (stale_) {
        layout_ = layOutSheet(model_, lettering_);
        stale_ = false;
    }
    return layout_;
}

SheetTransform SheetView::sheetTransform()
{
    // Taken from the widget's size at each call, so resizing needs no new layout.
    const QRectF target = QRectF(rect()).adjusted(ViewMargin, ViewMargin, -ViewMargin, -ViewMargin);
    return SheetTransform(sheetLayout().extent(), target);
}

void SheetView::drawingChanged()
{
    stale_ = true;
    update();
}

void SheetView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), GroundColour);
    const SheetLayout &layout = sheetLayout();
    if (layout.sheetName.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter,
                         model_.hasDocument ? QStringLiteral("В документе нет листа")
                                            : QStringLiteral("Нет активного документа"));
        return;
    }
    paintSheet(painter, layout, sheetTransform(), lettering_);
}

void SheetView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || sheetLayout().sheetName.isEmpty()) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QString picked = sheetLayout().itemAt(sheetTransform().toSheet(event->position()));
    const bool adding = event->modifiers().testFlag(Qt::ControlModifier);
    // Ctrl+click on empty sheet falls through all three branches, so a near miss does not lose a
    // selection being gathered.
    if (picked.isEmpty() && !adding)
        model_.resetSelection();
    else if (!picked.isEmpty() && adding)
        model_.toggleSelected(picked);
    else if (!picked.isEmpty())
        model_.selectOnly(picked);
    event->accept();
}
