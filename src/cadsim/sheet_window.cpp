/*
 * Puts a sheet chooser, a selection text and the drawing view in one window and keeps them in step
 * with the model. The model's change listener leads to drawingChanged(), which refreshes all of
 * them and the title, while chooseSheet carries the user's choice back to the model. The model is
 * held by reference and written to in the destructor, so it must outlive the window.
 */
#include "cadsim/sheet_window.h"

#include "cadsim/sheet_view.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

namespace {

constexpr int PreferredWidth = 960;
constexpr int PreferredHeight = 720;

}  // namespace

SheetWindow::SheetWindow(DrawingModel &model, const QString &fileName, QWidget *parent)
    : QWidget(parent),
      model_(model),
      fileName_(fileName)
{
    setObjectName(QStringLiteral("SheetWindow"));
    auto *sheetCaption = new QLabel(QStringLiteral("Лист:"), this);
    sheetChooser_ = new QComboBox(this);
    sheetChooser_->setObjectName(QStringLiteral("SheetChooser"));
    for (const DrawingSheet &sheet : std::as_const(model_.sheets))
        sheetChooser_->addItem(sheet.name);
    // One sheet leaves nothing to choose; the box still says which it is.
    sheetChooser_->setEnabled(model_.hasDocument && model_.sheets.size() > 1);
    selectionLabel_ = new QLabel(this);
    selectionLabel_->setObjectName(QStringLiteral("SelectionLabel"));
    view_ = new SheetView(model_, this);
    view_->setObjectName(QStringLiteral("SheetView"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(sheetCaption);
    bar->addWidget(sheetChooser_);
    bar->addSpacing(16);
    bar->addWidget(selectionLabel_, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(bar);
    column->addWidget(view_, 1);

    // activated fires for the user's choice only, not for the setCurrentIndex in drawingChanged(),
    // so a refresh does not come back as a choice.
    connect(sheetChooser_, &QComboBox::activated, this, &SheetWindow::chooseSheet);
    model_.setChangeListener([this] { drawingChanged(); });
    // Nothing has changed yet, so the title and labels are filled by hand this once.
    drawingChanged();
}

SheetWindow::~SheetWindow()
{
    // The listener captures this window; left in place, the next change would call into a
    // destroyed object.
    model_.setChangeListener({});
}

void SheetWindow::showAt(QPoint topLeft)
{
    QSize size(PreferredWidth, PreferredHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is one short of the true edge, hence the + 1. On a free area of 1024 by
        // 768 starting at (0, 0), a window at (200, 100) shrinks to 824 by 668, but not below its
        // minimum size hint.
        size = size.boundedTo(QSize(area.right() + 1 - topLeft.x(), area.bottom() + 1 - topLeft.y()))
                   .expandedTo(minimumSizeHint());
    }
    resize(size);
    // Without a window manager nobody else places the window; with one, a
    // position asked for before the window is shown is honoured as the
    // user's.
    move(topLeft);
    show();
}

void SheetWindow::drawingChanged()
{
    view_->drawingChanged();
    const QString sheet = model_.hasDocument ? model_.currentSheet : QString();
    setWindowTitle(sheet.isEmpty() ? QStringLiteral("cadsim — %1").arg(fileName_)
                                   : QStringLiteral("cadsim — %1 — %2").arg(fileName_, sheet));
    // A name not in the list gives -1, which leaves the box without a choice.
    sheetChooser_->setCurrentIndex(sheetChooser_->findText(sheet));
    selectionLabel_->setText(model_.selection.isEmpty()
                                 ? QStringLiteral("Ничего не выделено")
                                 : QStringLiteral("Выделено: %1").arg(model_.selection.join(QStringLiteral(", "))));
}

void SheetWindow::chooseSheet(int index)
{
    const QString name = sheetChooser_->itemText(index);
    // The box also reports picking the entry already shown, which is no edit and must not be
    // announced as one.
    if (name == model_.currentSheet)
        return;
    // The model is switched before the signal, so receivers already find the new sheet in it.
    model_.setCurrentSheet(name);
    emit drawingEdited();
}
