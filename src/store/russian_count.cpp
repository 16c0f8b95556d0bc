/*
 * Chooses the noun form by the count's last two digits, sign dropped, and joins it to the number.
 */
#include "store/russian_count.h"

QString russianCount(qint64 count, const RussianNoun &noun)
{
    const qint64 last2 = (count < 0 ? -count : count) % 100;
    const qint64 last = last2 % 10;
    // 11–14 must be tested first: 111 ends in 1 yet takes many.
    const char16_t *form = (last2 >= 11 && last2 <= 14) ? noun.many
        : last == 1                                     ? noun.one
        : (last >= 2 && last <= 4)                      ? noun.few
                                                        : noun.many;
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf16(form);
}
