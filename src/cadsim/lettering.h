#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

// The host's note lettering: the lengths a line of text takes on the sheet and
// the way it is painted, from one font, so that what the view measures for
// placing and picking is what it draws.
//
// The character height of the drawing's note format is the height of a
// capital letter; the glyphs are narrowed to a drafting letter's width, so
// that a requirements line fits the 185 mm column above the title block as
// it does on paper.
class Lettering
{
public:
    static constexpr double WidthFactor = 0.8;

    Lettering();

    // Lengths in the unit of charHeight (metres on the sheet, pixels on a device).
    double width(const QString &text, double charHeight) const;
    // How far the highest glyphs (accents, "Й") reach above the baseline,
    // past the capitals the character height measures.
    double ascent(double charHeight) const;
    // How far the lowest glyphs reach below the baseline.
    double descent(double charHeight) const;

    // Paints text with its baseline starting at `baseline` (device pixels).
    void draw(QPainter &painter, QPointF baseline, double charHeight, const QString &text) const;

private:
    QFont font_;
    double capHeight_ = 1;
    double ascent_ = 1;
    double descent_ = 0;
};
