#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

constexpr int MaxCategories = 50;
constexpr int MaxPhrases = 500;

// The phrases of one mode's library, grouped in categories in file order.
struct PhraseLibrary
{
    QStringList categoryNames;        // category number c is position c - 1
    QVector<QStringList> phrases;     // phrases[c - 1], in file order

    // The file of a mode's library, named after its mode word: "Zarn.txt", "TX.txt".
    static QString fileName(const QString &modeWord) { return modeWord + QStringLiteral(".txt"); }

    int categoryCount() const { return int(categoryNames.size()); }
    // Phrases of category number c (from 1); empty for an unknown category.
    QStringList phrasesOf(int category) const
    {
        return category >= 1 && category <= phrases.size() ? phrases[category - 1] : QStringList();
    }
};

// Reads a library file: "$$$" lines open categories (the rest of the line, as it
// stands, is the name), every other line is a phrase of the category above it,
// lines above the first category are ignored. Windows-1251, or another
// encoding the file shows (TextCodec::decodeUtf8Or1251), which it must then
// keep to throughout.
// Throws ZarnError naming the file (and the line) when the file is missing,
// holds no category, or goes beyond MaxCategories or MaxPhrases.
PhraseLibrary readPhraseLibrary(const QString &path);
