#pragma once

#include <QPushButton>

// A command button whose caption breaks into lines at word boundaries when it
// is wider than the button, as the design's fixed button sizes expect
// ("Редактировать базу Zarn" is two lines on its button). text() stays the caption.
class WrappingButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    // A command button of the design, placed in twips, that Enter and Escape
    // never press: they mean nothing special in Zarn's windows.
    static QPushButton *command(QWidget *parent, const char *name, const QString &caption, QRect twips);

protected:
    void paintEvent(QPaintEvent *event) override;
};
