#pragma once

#include "cadsim/drawing_model.h"

#include <QPoint>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class SheetView;

// cadsim's window: the sheet chooser, what is selected, and the sheet view.
// It follows every change of the drawing, whoever makes it, for as long as it
// lives. The model must outlive it.
class SheetWindow : public QWidget
{
    Q_OBJECT

public:
    SheetWindow(DrawingModel &model, const QString &fileName, QWidget *parent = nullptr);
    ~SheetWindow() override;

    // Zarn's window opens at the screen's upper left and is a little under
    // 600 pixels wide: right of it the sheet view and Zarn are seen together.
    static constexpr QPoint BesideZarn {600, 0};

    SheetView *view() const { return view_; }
    // Shows the window with its upper left corner at `topLeft` (screen
    // pixels), as wide and high as the screen leaves room for, up to the
    // size it prefers.
    void showAt(QPoint topLeft);

signals:
    // A change made in this window that belongs in the drawing file (the
    // current sheet); selection changes are not saved.
    void drawingEdited();

private:
    void drawingChanged();
    void chooseSheet(int index);

    DrawingModel &model_;
    QString fileName_;
    QComboBox *sheetChooser_ = nullptr;
    QLabel *selectionLabel_ = nullptr;
    SheetView *view_ = nullptr;
};
