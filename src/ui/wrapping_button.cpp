/*
 * Paints a push button in two passes, the style's empty button first and the word-wrapped caption
 * over it, and builds such buttons from a rectangle in twips.
 */
#include "ui/wrapping_button.h"

#include "ui/twips.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void WrappingButton::paintEvent(QPaintEvent *event)
{
    if (text().isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Without this the style would draw its own caption under the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The caption drawn by hand must follow the style's shift for a pressed button itself.
    if (isDown())
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, option.palette, isEnabled(), caption,
                         QPalette::ButtonText);
}

QPushButton *WrappingButton::command(QWidget *parent, const char *name, const QString &caption, QRect twips)
{
    auto *button = new WrappingButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // A width of 1500 twips gives 100 pixels.
    setGeometryTwips(button, twips.x(), twips.y(), twips.width(), twips.height());
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
