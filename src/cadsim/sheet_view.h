#pragma once

#include "cadsim/drawing_model.h"
#include "cadsim/lettering.h"
#include "cadsim/sheet_layout.h"
#include "cadsim/sheet_painter.h"

#include <QWidget>

// The host's drawing area: the current sheet fitted to the widget, picked
// with the mouse. A click on a note or an object selects it alone, Ctrl+click
// adds it to the selection or takes it out, a click on empty sheet clears the
// selection. The selection is the model's, so it is what the host reports to
// whoever asks over its interface.
class SheetView : public QWidget
{
    Q_OBJECT

public:
    explicit SheetView(DrawingModel &model, QWidget *parent = nullptr);

    // The layout as it is drawn now; rebuilt after a change of the drawing.
    const SheetLayout &sheetLayout();
    SheetTransform sheetTransform();

    // The drawing or its selection changed: lay out again at the next look.
    void drawingChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    DrawingModel &model_;
    Lettering lettering_;
    SheetLayout layout_;
    bool stale_ = true;
};
