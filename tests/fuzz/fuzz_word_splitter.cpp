// The spelling's word splitter against the plainest reading of what it
// promises, on any UTF-8 text:
// - a word is a longest run of letters, digits and marks, where a hyphen
//   (plain, U+2010 or U+2011) with such a character on both sides joins the
//   two into one word;
// - a word is prose when its letters (hyphens and marks aside) are Cyrillic
//   only and at least two, it is not an abbreviation (its first two letters
//   capitals, five capitals at most in all: ГОСТ, ТУ, ГОСТу) and the part of
//   the text between blanks that holds it holds no digit (Ц9.хр, 3,2мм).
// The reference marks each unit of the text as in a word or not and cuts the
// text into blank-separated parts first; the splitter walks the text once.

#include "fuzz_support.h"
#include "text/spell_checker.h"

#include <algorithm>
#include <vector>

namespace {

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool hyphen(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2010) || c == QChar(0x2011);
}

bool referenceProse(QStringView word)
{
    QString letters;
    for (const QChar c : word) {
        if (hyphen(c) || c.isMark())
            continue;
        if (!c.isLetter() || c.script() != QChar::Script_Cyrillic)
            return false;
        letters.append(c);
    }
    if (letters.size() < 2)
        return false;
    const qsizetype capitals = std::count_if(letters.begin(), letters.end(), [](QChar c) { return c.isUpper(); });
    const bool abbreviation = letters.at(0).isUpper() && letters.at(1).isUpper() && capitals <= 5;
    return !abbreviation;
}

QVector<SpellChecker::Word> referenceWords(const QString &text)
{
    const qsizetype n = text.size();
    std::vector<bool> inWord(size_t(n), false);
    for (qsizetype i = 0; i < n; ++i)
        inWord[size_t(i)] = wordChar(text.at(i))
            || (hyphen(text.at(i)) && i > 0 && i + 1 < n && wordChar(text.at(i - 1)) && wordChar(text.at(i + 1)));

    QVector<SpellChecker::Word> words;
    qsizetype part = 0;
    while (part < n) {
        qsizetype partEnd = part;
        while (partEnd < n && !text.at(partEnd).isSpace())
            ++partEnd;
        const QStringView chunk = QStringView(text).sliced(part, partEnd - part);
        const bool digit = std::any_of(chunk.begin(), chunk.end(), [](QChar c) { return c.isDigit(); });
        for (qsizetype i = part; i < partEnd;) {
            if (!inWord[size_t(i)]) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < partEnd && inWord[size_t(end)])
                ++end;
            const QStringView word = QStringView(text).sliced(i, end - i);
            words.append({TextSpan {int(i), int(end - i)}, !digit && referenceProse(word)});
            i = end;
        }
        part = partEnd + 1;
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QVector<SpellChecker::Word> words = SpellChecker::words(text);
    const QVector<SpellChecker::Word> expected = referenceWords(text);
    FUZZ_CHECK(words.size() == expected.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        FUZZ_CHECK(words[i].span == expected[i].span);
        FUZZ_CHECK(words[i].prose == expected[i].prose);
    }
    return 0;
}
