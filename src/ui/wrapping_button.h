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

protected:
    void paintEvent(QPaintEvent *event) override;
};
