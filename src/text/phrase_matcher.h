#pragma once

#include "store/phrase_library.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <vector>

// One phrase found by a query: where it stands in the library and what it says.
struct PhraseHit
{
    int category = 0;  // category number, from 1
    int phrase = 0;  // phrase number within it, from 1
    QString text;
    QString categoryName;

    friend bool operator==(const PhraseHit &, const PhraseHit &) = default;
};

// Every phrase of a library, searchable by the words a person remembers of it.
// The text is folded once, when the matcher is built: case is ignored (Cyrillic
// as Latin), "ё" reads as "е"; digits and signs stay as they are. A query
// matches a phrase when each of its words (split at blanks, in any order)
// begins a word of the phrase. A word of the phrase begins after a blank, and
// also where a letter or digit follows a sign, so that "2002" begins a word of
// "30893.1-2002" and "h14" one of "H14, h14".
class PhraseMatcher
{
public:
    static constexpr int DefaultLimit = 200;

    PhraseMatcher() = default;
    explicit PhraseMatcher(const PhraseLibrary &library);

    // The best `limit` matches, best first: fewer phrase words between the
    // query's words, then shorter phrases, then library order. An empty query
    // finds nothing.
    QVector<PhraseHit> find(const QString &query, int limit = DefaultLimit) const;

    int phraseCount() const { return int(phrases_.size()); }

    // The form in which texts are compared: what case and "ё" make no difference to.
    static QString fold(const QString &text);

private:
    struct Phrase
    {
        int category;  // from 1
        int number;  // from 1
        quint32 text;  // offset of the folded phrase in folded_
        quint32 length;  // its length in UTF-16 units
        quint32 firstStart;  // its word starts in starts_
        quint32 startCount;
    };

    PhraseLibrary library_;
    QString folded_;  // every phrase folded, each followed by a line break
    std::vector<quint32> starts_;  // the word starts of every phrase, as offsets in folded_
    std::vector<Phrase> phrases_;
};
