#include "cadsim/lettering.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

// Measured and drawn at one large size and scaled to the sheet, so that the
// proportions hold at every zoom and hinting never moves a glyph.
constexpr int ReferencePixelSize = 100;

}  // namespace

Lettering::Lettering()
    : font_(QStringLiteral("DejaVu Sans"))
{
    font_.setStyleHint(QFont::SansSerif);
    font_.setHintingPreference(QFont::PreferNoHinting);
    font_.setPixelSize(ReferencePixelSize);
    const QFontMetricsF metrics(font_);
    if (metrics.capHeight() > 0)
        capHeight_ = metrics.capHeight();
    ascent_ = std::max(metrics.ascent(), capHeight_);
    descent_ = metrics.descent();
}

double Lettering::width(const QString &text, double charHeight) const
{
    return QFontMetricsF(font_).horizontalAdvance(text) * WidthFactor * charHeight / capHeight_;
}

double Lettering::ascent(double charHeight) const
{
    return ascent_ * charHeight / capHeight_;
}

double Lettering::descent(double charHeight) const
{
    return descent_ * charHeight / capHeight_;
}

void Lettering::draw(QPainter &painter, QPointF baseline, double charHeight, const QString &text) const
{
    const double scale = charHeight / capHeight_;
    painter.save();
    painter.translate(baseline);
    painter.scale(scale * WidthFactor, scale);
    painter.setFont(font_);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}
