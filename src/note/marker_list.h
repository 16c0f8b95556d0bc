#pragma once

#include <QString>
#include <QStringList>

constexpr qint16 MaxRows = 100;

// The marker choices every row offers, position by position:
// 0 "" (no marker), 1 "->", k + 1 the number k followed by ". " or " ".
// Built once at start from the period setting of that moment.
class MarkerList
{
public:
    static constexpr int NoMarker = 0;
    static constexpr int Continuation = 1;

    MarkerList() = default;
    explicit MarkerList(bool numberPoint);

    const QStringList &entries() const { return entries_; }
    int size() const { return int(entries_.size()); }
    QString text(int position) const;  // "" for -1 (nothing chosen)
    static int positionOfNumber(int k) { return k + 1; }

    // Position k + 1 of the numbered entry equal to label, 0 when none matches.
    // "" and "->" are never matched.
    qint16 FindMarker(const QString &label) const;

    // The whole number a marker text stands for: the text up to its first ".",
    // trimmed. Throws ZarnError when it is not a number.
    static qint16 markerNumber(const QString &markerText);

private:
    QStringList entries_;
};
