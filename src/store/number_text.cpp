#include "store/number_text.h"

#include <cmath>
#include <limits>

namespace NumberText {

// The locale's own separators, blanks around the number and a leading sign
// allowed; nothing else around it.
std::optional<double> parseDouble(const QString &text, const QLocale &locale)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The plain minus is read under every regional setting, beside the
    // regional one (U+2212 under Swedish settings, for one).
    const QString minus = locale.negativeSign();
    if (trimmed.startsWith(QLatin1Char('-')) && minus != QLatin1String("-"))
        trimmed.replace(0, 1, minus);
    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = strict.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> parseSingle(const QString &text, const QLocale &locale)
{
    // A settings file travels between machines of other regional settings,
    // and a user types the separator of habit: a period and a comma both stand
    // for the locale's own. Nothing is grouped in a single plain number, so a
    // second separator makes the text no number.
    const QString decimal = locale.decimalPoint();
    qsizetype separators = text.count(QLatin1Char('.')) + text.count(QLatin1Char(','));
    if (decimal != QLatin1String(".") && decimal != QLatin1String(","))
        separators += text.count(decimal);
    if (separators > 1)
        return std::nullopt;
    QString plain = text;
    plain.replace(QLatin1Char('.'), decimal).replace(QLatin1Char(','), decimal);
    const auto value = parseDouble(plain, locale);
    if (!value || std::fabs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

std::optional<qint16> parseInt16Rounded(const QString &text, const QLocale &locale)
{
    const auto value = parseDouble(text, locale);
    if (!value)
        return std::nullopt;
    // The default rounding mode rounds halves to even, as the regional
    // conversion to a whole number does.
    const double rounded = std::nearbyint(*value);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(rounded);
}

QString formatSingle(float value, const QLocale &locale)
{
    if (value == 0.0f || !std::isfinite(value))
        return QStringLiteral("0");
    // Seven significant digits in a fixed form: "d.dddddde±x" in the C locale
    // gives the digits and the exponent, from which the plain decimal is laid out.
    const QString scientific = QString::number(double(value), 'e', 6);
    const bool negative = scientific.startsWith(QLatin1Char('-'));
    const QString body = negative ? scientific.mid(1) : scientific;
    const qsizetype e = body.indexOf(QLatin1Char('e'));
    QString digits = body.left(e);
    digits.remove(QLatin1Char('.'));
    const int exponent = body.mid(e + 1).toInt();

    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    // The decimal point stands after (exponent + 1) digits.
    const int pointAt = exponent + 1;
    QString integerPart, fraction;
    if (pointAt <= 0) {
        integerPart = QStringLiteral("0");
        fraction = QString(-pointAt, QLatin1Char('0')) + digits;
    } else if (pointAt >= digits.size()) {
        integerPart = digits + QString(pointAt - digits.size(), QLatin1Char('0'));
    } else {
        integerPart = digits.left(pointAt);
        fraction = digits.mid(pointAt);
    }

    QString result;
    // The host reads the plain minus only, whatever the regional settings.
    if (negative)
        result += QLatin1Char('-');
    result += integerPart;
    if (!fraction.isEmpty())
        result += locale.decimalPoint() + fraction;
    return result;
}

}  // namespace NumberText
