#pragma once

#include "drawing_model.h"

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

    SheetView *view() const { return view_; }
    // Beside the window Zarn opens at the screen's upper left: the right part
    // of the screen.
    void showBesideZarn();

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
