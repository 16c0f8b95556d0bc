/*
 * Fills a table of marker texts where number k stands at position k + 1, and translates between
 * positions, texts and numbers.
 */
#include "note/marker_list.h"

#include "core/zarn_error.h"

MarkerList::MarkerList(bool numberPoint)
{
    const QString suffix = numberPoint ? QStringLiteral(". ") : QStringLiteral(" ");
    entries_.reserve(MaxRows + 2);
    entries_ << QString() << QStringLiteral("->");
    for (int k = 1; k <= MaxRows; ++k)
        entries_ << QString::number(k) + suffix;
}

QString MarkerList::text(int position) const
{
    // A row whose list has nothing chosen shows no marker, like position 0.
    if (position < 0 || position >= entries_.size())
        return QString();
    return entries_[position];
}

qint16 MarkerList::FindMarker(const QString &label) const
{
    // The size test ends the search at once for a default-made list, which has no entries. The
    // label must match whole, suffix included.
    for (int k = 1; k <= MaxRows && positionOfNumber(k) < entries_.size(); ++k) {
        if (entries_[positionOfNumber(k)] == label)
            return qint16(positionOfNumber(k));
    }
    return 0;
}

qint16 MarkerList::markerNumber(const QString &markerText)
{
    const qsizetype point = markerText.indexOf(QLatin1Char('.'));
    const QString digits = (point < 0 ? markerText : markerText.left(point)).trimmed();
    bool ok = false;
    // "12. " gives 12 and "7 " gives 7; "" and "->" throw, as does a number past 32767.
    const qint16 number = digits.toShort(&ok, 10);
    if (!ok)
        throw ZarnError(QStringLiteral("Метка строки «%1» не является номером.").arg(markerText));
    return number;
}
