#pragma once

#include "text/drafting_check.h"
#include "ui/guarded_widget.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QListWidget;
class RowCheck;

// «Проверка» (F7): every finding of the drafting rules on the list, one line
// each, following the edits as they are made. A window of its own beside the
// main window that blocks nothing, in the main window's band above other
// windows; it goes with the main window.
//
// Enter or a double click on a line goes to its finding: the main window
// takes over with the finding's span of its row selected and in sight, or
// with the focus on the heading option. F7 again or Escape hides it.
class FrmCheck : public GuardedWidget
{
    Q_OBJECT

public:
    // What going to a finding does in the main window.
    using GoTo = std::function<void(const Finding &finding)>;

    FrmCheck(const RowCheck *check, GoTo goTo, QWidget *mainWindow);

    static QString title() { return QStringLiteral("Проверка"); }
    static QString noFindings() { return QStringLiteral("Замечаний нет"); }
    // «Строка 3: …» for a row's finding, «Список: …» for one the designer
    // takes as the whole list's (the heading's, where numbering starts).
    static QString lineOf(const Finding &finding);

    // The top left corner of the window's frame, of the given size, beside
    // the main window's frame on the side the settings dialog (of its frame
    // size) does not take, level with the main window's top; where that side
    // has no room, against the screen's edge on that side. Wholly on the
    // screen where it fits, else its top left corner on it.
    static QPoint framePlace(const QRect &screen, const QRect &mainFrame, QSize frame, QSize settingsFrame);

    // F7: shown beside the main window and made active, or hidden when shown.
    void toggle();
    // The lines shown now.
    QStringList lines() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void refill();
    void goToLine(int line);
    void placeBeside();
    void setTopmost(bool topmost);

    const RowCheck *check_;
    GoTo goTo_;
    QWidget *mainWindow_;
    QVector<Finding> shown_;  // the findings of the lines, in their order
    QListWidget *LstCheck = nullptr;
};
