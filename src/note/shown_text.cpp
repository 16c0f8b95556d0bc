#include "note/shown_text.h"

namespace {

QString swapped(const QString &text, QChar from, QChar to)
{
    // Most texts hold no diameter: they are handed on without a copy.
    if (!text.contains(from))
        return text;
    QString copy = text;
    return copy.replace(from, to);
}

}  // namespace

QString shownText(const QString &stored)
{
    return swapped(stored, ShownText::StoredDiameter, ShownText::ShownDiameter);
}

QString storedText(const QString &shown)
{
    return swapped(shown, ShownText::ShownDiameter, ShownText::StoredDiameter);
}
