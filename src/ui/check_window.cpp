#include "ui/check_window.h"

#include "ui/design_font.h"
#include "ui/row_check.h"
#include "ui/settings_dialog.h"
#include "ui/twips.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

FrmCheck::FrmCheck(const RowCheck *check, GoTo goTo, QWidget *mainWindow)
    : GuardedWidget(mainWindow,
                    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                        | Qt::WindowCloseButtonHint),
      check_(check),
      goTo_(std::move(goTo)),
      mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("FrmCheck"));
    setWindowTitle(title());
    setFont(tahomaFont());
    resize(twipsToPixels(6600), twipsToPixels(3000));
    LstCheck = new QListWidget(this);
    LstCheck->setObjectName(QStringLiteral("LstCheck"));
    LstCheck->setWordWrap(true);
    LstCheck->setSpacing(1);
    LstCheck->setTextElideMode(Qt::ElideNone);
    LstCheck->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstCheck->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(twipsToPixels(60), twipsToPixels(60), twipsToPixels(60), twipsToPixels(60));
    layout->addWidget(LstCheck);
    connect(LstCheck, &QListWidget::activated, this, [this](const QModelIndex &index) { goToLine(index.row()); });
    connect(check_, &RowCheck::findingsChanged, this, &FrmCheck::refill);
    refill();
}

QString FrmCheck::lineOf(const Finding &finding)
{
    if (finding.row < 0 || finding.wholeList)
        return QStringLiteral("Список: ") + finding.message;
    return QStringLiteral("Строка %1: %2").arg(finding.row + 1).arg(finding.message);
}

QPoint FrmCheck::framePlace(const QRect &screen, const QRect &mainFrame, QSize frame, QSize settingsFrame)
{
    const QPoint settings = FrmPref::framePlace(screen, mainFrame, settingsFrame);
    // The dialog's side is where its middle stands against the main window's,
    // also where it has to cover the main window for want of room.
    const bool settingsRight = settings.x() + settingsFrame.width() / 2 >= mainFrame.center().x();
    int left = settingsRight ? mainFrame.left() - frame.width() : mainFrame.right() + 1;
    left = std::max(screen.left(), std::min(left, screen.right() + 1 - frame.width()));
    const int top = std::max(screen.top(), std::min(mainFrame.top(), screen.bottom() + 1 - frame.height()));
    return {left, top};
}

void FrmCheck::toggle()
{
    if (isVisible()) {
        close();
        return;
    }
    placeBeside();
    // In the main window's band while it is there: below it, the window could
    // not be brought forward.
    setTopmost(mainWindow_ && mainWindow_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    show();
    raise();
    activateWindow();
    LstCheck->setFocus(Qt::ActiveWindowFocusReason);
    if (LstCheck->currentRow() < 0 && LstCheck->count() > 0)
        LstCheck->setCurrentRow(0);
}

QStringList FrmCheck::lines() const
{
    QStringList lines;
    for (int k = 0; k < LstCheck->count(); ++k)
        lines << LstCheck->item(k)->text();
    return lines;
}

void FrmCheck::refill()
{
    shown_ = check_->findings();
    QStringList lines;
    for (const Finding &finding : std::as_const(shown_))
        lines << lineOf(finding);
    if (lines.isEmpty())
        lines << noFindings();
    if (lines == this->lines())
        return;
    // The line the user stood on stays where it was, as near as the list allows.
    const int current = LstCheck->currentRow();
    LstCheck->clear();
    LstCheck->addItems(lines);
    if (shown_.isEmpty()) {
        // Nothing to go to.
        LstCheck->item(0)->setFlags(Qt::ItemIsEnabled);
    }
    if (current >= 0 || LstCheck->hasFocus())
        LstCheck->setCurrentRow(std::clamp(current, 0, LstCheck->count() - 1));
}

void FrmCheck::goToLine(int line)
{
    if (line < 0 || line >= shown_.size() || !goTo_)
        return;
    goTo_(shown_.at(line));
}

bool FrmCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LstCheck && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F7)) {
            close();
            return true;
        }
    }
    return GuardedWidget::eventFilter(watched, event);
}

// Closed by the user, it is only hidden, and the keys go back to the main
// window: without a window manager to choose, they would go nowhere.
void FrmCheck::closeEvent(QCloseEvent *event)
{
    GuardedWidget::closeEvent(event);
    if (mainWindow_ && mainWindow_->isVisible())
        mainWindow_->activateWindow();
}

void FrmCheck::placeBeside()
{
    if (!mainWindow_)
        return;
    const QRect mainFrame = mainWindow_->frameGeometry();
    // Not shown yet, a window has no frame of its own; the window manager
    // gives it the main window's borders and title bar.
    const QSize decoration = mainFrame.size() - mainWindow_->size();
    move(framePlace(mainWindow_->screen()->availableGeometry(), mainFrame, size() + decoration,
                    FrmPref::clientSize() + decoration));
}

void FrmCheck::setTopmost(bool topmost)
{
    // Told to the window system directly, as the main window does: changing
    // the widget's flags would hide and re-create a shown window.
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowStaysOnTopHint, topmost));
    if (QWindow *handle = windowHandle())
        handle->setFlags(handle->flags().setFlag(Qt::WindowStaysOnTopHint, topmost));
}
