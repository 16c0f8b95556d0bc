#include "text/phrase_matcher.h"

#include <QStringView>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr char16_t SmallYo = u'\u0451';
constexpr char16_t SmallYe = u'\u0435';

const char16_t *unitsOf(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.constData());
}

// What the matcher asks of a UTF-16 unit: its folded form and its kind.
enum class Kind : quint8 { Sign, Blank, LetterOrDigit };

struct Unit
{
    char16_t folded;
    Kind kind;
};

Unit lookUp(char16_t unit)
{
    Unit result {unit, Kind::Sign};
    // Unit by unit, so that a folded phrase keeps the length and the word
    // starts of the phrase; a character beyond the first plane stays as it is.
    if (!QChar::isSurrogate(unit))
        result.folded = char16_t(QChar::toCaseFolded(char32_t(unit)));
    if (result.folded == SmallYo)
        result.folded = SmallYe;
    if (QChar::isSpace(unit))
        result.kind = Kind::Blank;
    else if (QChar::isLetterOrNumber(unit))
        result.kind = Kind::LetterOrDigit;
    return result;
}

// Latin and Cyrillic, where the phrases' letters come from, answered from a
// table: the character database's own look-ups would take most of the build.
constexpr char16_t TableEnd = 0x0530;

const Unit *unitTable()
{
    static const std::vector<Unit> table = [] {
        std::vector<Unit> units;
        units.reserve(TableEnd);
        for (char16_t unit = 0; unit < TableEnd; ++unit)
            units.push_back(lookUp(unit));
        return units;
    }();
    return table.data();
}

Unit unitOf(const Unit *table, char16_t unit)
{
    return unit < TableEnd ? table[unit] : lookUp(unit);
}

bool isBlank(char16_t unit)
{
    return unitOf(unitTable(), unit).kind == Kind::Blank;
}

// Where one word of the phrase begins: after a blank, or where a letter or
// digit follows a sign ("2002" in "30893.1-2002", "02" in "¤0,02").
bool beginsWord(Kind kind, Kind before, bool first)
{
    if (kind == Kind::Blank)
        return false;
    return first || before == Kind::Blank || (kind == Kind::LetterOrDigit && before != Kind::LetterOrDigit);
}

// The query's words, folded, longest first: the longest one turns most phrases away soonest.
std::vector<QStringView> queryWords(const QString &folded)
{
    std::vector<QStringView> words;
    const QStringView all(folded);
    qsizetype begin = -1;
    for (qsizetype i = 0; i <= all.size(); ++i) {
        const bool blank = i == all.size() || isBlank(all[i].unicode());
        if (!blank && begin < 0)
            begin = i;
        else if (blank && begin >= 0) {
            words.push_back(all.mid(begin, i - begin));
            begin = -1;
        }
    }
    std::stable_sort(words.begin(), words.end(), [](QStringView a, QStringView b) { return a.size() > b.size(); });
    return words;
}

struct Ranked
{
    int between;  // phrase words standing between the query's words
    quint32 length;  // the phrase's length
    int index;  // library order

    bool operator<(const Ranked &other) const
    {
        if (between != other.between)
            return between < other.between;
        if (length != other.length)
            return length < other.length;
        return index < other.index;
    }
};

}  // namespace

QString PhraseMatcher::fold(const QString &text)
{
    QString folded(text.size(), Qt::Uninitialized);
    const Unit *table = unitTable();
    const char16_t *from = unitsOf(text);
    auto *to = reinterpret_cast<char16_t *>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = unitOf(table, from[i]).folded;
    return folded;
}

PhraseMatcher::PhraseMatcher(const PhraseLibrary &library)
    : library_(library)
{
    qsizetype units = 0;
    qsizetype count = 0;
    for (const QStringList &phrases : library.phrases) {
        count += phrases.size();
        for (const QString &phrase : phrases)
            units += phrase.size() + 1;
    }
    phrases_.reserve(size_t(count));
    starts_.reserve(size_t(units / 6));
    const Unit *table = unitTable();
    folded_.resize(units);
    auto *to = reinterpret_cast<char16_t *>(folded_.data());
    quint32 at = 0;
    for (qsizetype c = 0; c < library.phrases.size(); ++c) {
        const QStringList &phrases = library.phrases[c];
        for (qsizetype k = 0; k < phrases.size(); ++k) {
            const QString &text = phrases[k];
            Phrase phrase {int(c + 1), int(k + 1), at, quint32(text.size()), quint32(starts_.size()), 0};
            const char16_t *from = unitsOf(text);
            Kind before = Kind::Blank;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const Unit unit = unitOf(table, from[i]);
                if (beginsWord(unit.kind, before, i == 0))
                    starts_.push_back(at + quint32(i));
                to[at + quint32(i)] = unit.folded;
                before = unit.kind;
            }
            phrase.startCount = quint32(starts_.size()) - phrase.firstStart;
            at += phrase.length;
            // A query word holds no blank, so no match runs on into the next phrase.
            to[at++] = u'\n';
            phrases_.push_back(phrase);
        }
    }
}

QVector<PhraseHit> PhraseMatcher::find(const QString &query, int limit) const
{
    const QString foldedQuery = fold(query);
    const std::vector<QStringView> words = queryWords(foldedQuery);
    if (words.empty() || limit <= 0)
        return {};

    const char16_t *text = unitsOf(folded_);
    const auto matchesAt = [text](const Phrase &phrase, quint32 start, QStringView word) {
        const qsizetype size = word.size();
        if (start + quint32(size) > phrase.text + phrase.length || text[start] != word.front().unicode())
            return false;
        return std::memcmp(text + start, word.data(), size_t(size) * sizeof(char16_t)) == 0;
    };

    std::vector<Ranked> ranked;
    std::vector<int> seen(words.size());
    std::vector<std::pair<quint32, int>> matches;  // (word of the phrase, word of the query)
    for (int p = 0; p < int(phrases_.size()); ++p) {
        const Phrase &phrase = phrases_[size_t(p)];
        const quint32 *first = starts_.data() + phrase.firstStart;
        const quint32 *last = first + phrase.startCount;
        const bool all = std::all_of(words.begin(), words.end(), [&](QStringView word) {
            return std::any_of(first, last, [&](quint32 start) { return matchesAt(phrase, start, word); });
        });
        if (!all)
            continue;

        // The narrowest run of the phrase's words that holds every word of the query.
        int between = 0;
        if (words.size() > 1) {
            matches.clear();
            for (const quint32 *start = first; start != last; ++start) {
                for (size_t w = 0; w < words.size(); ++w) {
                    if (matchesAt(phrase, *start, words[w]))
                        matches.emplace_back(quint32(start - first), int(w));
                }
            }
            std::fill(seen.begin(), seen.end(), 0);
            size_t covered = 0;
            size_t left = 0;
            int narrowest = std::numeric_limits<int>::max();
            for (size_t right = 0; right < matches.size(); ++right) {
                if (seen[size_t(matches[right].second)]++ == 0)
                    ++covered;
                while (covered == words.size()) {
                    narrowest = std::min(narrowest, int(matches[right].first - matches[left].first) + 1);
                    if (--seen[size_t(matches[left].second)] == 0)
                        --covered;
                    ++left;
                }
            }
            between = std::max(0, narrowest - int(words.size()));
        }
        ranked.push_back({between, phrase.length, p});
    }

    const auto shown = std::min<qsizetype>(limit, qsizetype(ranked.size()));
    std::partial_sort(ranked.begin(), ranked.begin() + shown, ranked.end());
    QVector<PhraseHit> hits;
    hits.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i) {
        const Phrase &phrase = phrases_[size_t(ranked[size_t(i)].index)];
        hits.append({phrase.category, phrase.number, library_.phrases[phrase.category - 1][phrase.number - 1],
                     library_.categoryNames.value(phrase.category - 1)});
    }
    return hits;
}
