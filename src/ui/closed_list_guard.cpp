#include "ui/closed_list_guard.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

ClosedListGuard::ClosedListGuard(QComboBox *box)
    : QObject(box),
      box_(box)
{ }

void ClosedListGuard::guard(QComboBox *box)
{
    auto *guard = new ClosedListGuard(box);
    box->installEventFilter(guard);
    // Over an editable box the wheel reaches its line edit first.
    if (QLineEdit *edit = box->lineEdit())
        edit->installEventFilter(guard);
}

bool ClosedListGuard::eventFilter(QObject *, QEvent *event)
{
    // The type first: the box is not asked anything while it is being taken apart.
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::KeyPress)
        return false;
    if (box_->view()->isVisible())
        return false;
    if (type == QEvent::Wheel)
        return true;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (key->modifiers() & Qt::AltModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}
