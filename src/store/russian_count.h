#pragma once

#include <QString>

// A count as Russian says it: the noun takes the form its number asks for
// (1 строка, 2 строки, 5 строк, 11 строк, 21 строка, 101 строка).
struct RussianNoun
{
    const char16_t *one;  // after 1, 21, 101 …: "строка"
    const char16_t *few;  // after 2–4, 22–24 …: "строки"
    const char16_t *many;  // after 0, 5–20, 25–30 …: "строк"
};

namespace RussianNouns {
inline constexpr RussianNoun Rows {u"строка", u"строки", u"строк"};
inline constexpr RussianNoun Profiles {u"профиль", u"профиля", u"профилей"};
inline constexpr RussianNoun Phrases {u"фраза", u"фразы", u"фраз"};
}  // namespace RussianNouns

// "101 строка": the number in digits, a blank and the noun's form for it.
QString russianCount(qint64 count, const RussianNoun &noun);
