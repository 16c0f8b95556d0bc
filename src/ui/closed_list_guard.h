#pragma once

#include <QObject>

class QComboBox;

// A choice from a list is a pick from its open list. Guarding a combo box
// drops what would change its choice while it is closed: a wheel notch over
// it, and the keys that step through its entries. Alt+Down and F4 still open it.
class ClosedListGuard : public QObject
{
    Q_OBJECT

public:
    static void guard(QComboBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ClosedListGuard(QComboBox *box);

    QComboBox *box_;
};
