// The phrase search against the plainest reading of what it promises: every
// phrase folded and split into its word starts afresh, each query word tried
// at each start, the narrowest run of words found by trying every run, and
// all matches sorted as a whole before the limit cuts them.
//
// The input is UTF-8 text: the first line is the query, the second the limit
// (a number from -1 to 999; anything else means the default), every line
// after them a phrase, and a line "$$$name" opens a category of that name (the
// phrases above the first one form a category without a name).
//
// The reference folds UTF-16 unit by unit, as the matcher promises: a
// character beyond the first plane stays as it is and each of its halves
// counts as a sign, and no letter folds into two (QString::toCaseFolded would
// turn some of them into longer text and move every word start after them).

#include "fuzz_support.h"
#include "text/phrase_matcher.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

enum class Kind { Sign, Blank, LetterOrDigit };

Kind kindOf(QChar c)
{
    if (c.isSpace())
        return Kind::Blank;
    return c.isLetterOrNumber() ? Kind::LetterOrDigit : Kind::Sign;
}

QString referenceFold(const QString &text)
{
    QString folded;
    for (const QChar c : text) {
        const QChar f = c.isSurrogate() ? c : c.toCaseFolded();
        folded.append(f == QChar(0x0451) ? QChar(0x0435) : f);
    }
    return folded;
}

// After a blank, or a letter or digit after a sign, or the first unit.
std::vector<qsizetype> wordStarts(const QString &text)
{
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Kind kind = kindOf(text.at(i));
        if (kind == Kind::Blank)
            continue;
        const Kind before = i == 0 ? Kind::Blank : kindOf(text.at(i - 1));
        if (before == Kind::Blank || (kind == Kind::LetterOrDigit && before == Kind::Sign))
            starts.push_back(i);
    }
    return starts;
}

QStringList queryWords(const QString &folded)
{
    QStringList words;
    QString word;
    for (const QChar c : folded) {
        if (kindOf(c) != Kind::Blank) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

struct Candidate
{
    int between;
    qsizetype length;
    PhraseHit hit;
};

QVector<PhraseHit> referenceFind(const PhraseLibrary &library, const QString &query, int limit)
{
    const QStringList words = queryWords(referenceFold(query));
    std::vector<Candidate> found;
    for (qsizetype c = 0; c < library.phrases.size(); ++c) {
        for (qsizetype k = 0; k < library.phrases[c].size(); ++k) {
            const QString &phrase = library.phrases[c][k];
            const QString folded = referenceFold(phrase);
            const std::vector<qsizetype> starts = wordStarts(folded);
            const auto at
                = [&](size_t s, const QString &word) { return QStringView(folded).sliced(starts[s]).startsWith(word); };
            int narrowest = std::numeric_limits<int>::max();
            for (size_t first = 0; first < starts.size(); ++first) {
                std::vector<bool> covered(size_t(words.size()), false);
                for (size_t last = first; last < starts.size(); ++last) {
                    for (qsizetype w = 0; w < words.size(); ++w)
                        if (at(last, words[w]))
                            covered[size_t(w)] = true;
                    if (std::all_of(covered.begin(), covered.end(), [](bool b) { return b; })) {
                        narrowest = std::min(narrowest, int(last - first) + 1);
                        break;
                    }
                }
            }
            if (narrowest == std::numeric_limits<int>::max())
                continue;
            found.push_back({std::max(0, narrowest - int(words.size())), phrase.size(),
                             PhraseHit {int(c + 1), int(k + 1), phrase, library.categoryNames.value(c)}});
        }
    }
    if (words.isEmpty() || limit <= 0)
        return {};
    // Stable: what ties stays in library order.
    std::stable_sort(found.begin(), found.end(), [](const Candidate &a, const Candidate &b) {
        if (a.between != b.between)
            return a.between < b.between;
        return a.length < b.length;
    });
    QVector<PhraseHit> hits;
    for (size_t i = 0; i < found.size() && hits.size() < limit; ++i)
        hits.append(found[i].hit);
    return hits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines
        = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(QLatin1Char('\n'));
    const QString query = lines.value(0);
    bool given = false;
    const int asked = lines.value(1).toInt(&given);
    const int limit = given && asked >= -1 && asked < 1000 ? asked : PhraseMatcher::DefaultLimit;

    PhraseLibrary library;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.startsWith(QLatin1String("$$$")) || library.phrases.isEmpty()) {
            library.categoryNames.append(line.startsWith(QLatin1String("$$$")) ? line.mid(3) : QString());
            library.phrases.append(QStringList());
            if (line.startsWith(QLatin1String("$$$")))
                continue;
        }
        library.phrases.last().append(line);
    }

    const PhraseMatcher matcher(library);
    FUZZ_CHECK(PhraseMatcher::fold(query) == referenceFold(query));
    const QVector<PhraseHit> hits = matcher.find(query, limit);
    const QVector<PhraseHit> expected = referenceFind(library, query, limit);
    if (hits != expected) {
        std::fprintf(stderr, "matcher found %lld, the reference %lld\n", qlonglong(hits.size()),
                     qlonglong(expected.size()));
        for (qsizetype i = 0; i < std::max(hits.size(), expected.size()); ++i)
            std::fprintf(stderr, "  %s | %s\n", qPrintable(hits.value(i).text), qPrintable(expected.value(i).text));
    }
    FUZZ_CHECK(hits == expected);
    return 0;
}
