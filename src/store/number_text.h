#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Numbers as the user writes them: the decimal separator of the locale passed in.
namespace NumberText {

// Regional text to a double: blanks around it and a sign allowed (the plain
// minus or the locale's own), the locale's decimal separator and no grouping.
// Empty when the text is no number or no finite one.
std::optional<double> parseDouble(const QString &text, const QLocale &locale);

// A number typed by the user or read from the settings file, by the rules of
// parseDouble, except that a period and a comma are both taken for the
// decimal separator whatever the locale's ("2.5" and "2,5" under any
// settings); two separators make it no number ("1.000,5", "2,5,1"). Empty
// also when it does not fit a single-precision value.
std::optional<float> parseSingle(const QString &text, const QLocale &locale);

// The same conversion to a 16-bit whole number, rounding to the nearest and
// halves to even ("2,5" gives 2, "3,5" gives 4). Empty when out of range.
std::optional<qint16> parseInt16Rounded(const QString &text, const QLocale &locale);

// The default single-precision text form: the shortest plain decimal with at
// most seven significant digits, no trailing zeros, no exponent, the locale's
// decimal separator, the plain minus "-" for negative values whatever the
// locale's own sign (21, -7, 2,5, 0,1).
QString formatSingle(float value, const QLocale &locale);

}  // namespace NumberText
