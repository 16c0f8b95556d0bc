#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

constexpr int MaxCategories = 50;
constexpr int MaxPhrases = 500;

// The phrases of one mode's library, grouped in categories in file order.
struct PhraseLibrary
{
    QStringList categoryNames;  // category number c is position c - 1
    QVector<QStringList> phrases;  // phrases[c - 1], in file order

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

// The same reading in two steps, for a start that must know the file is good
// before it goes on and may take the phrases apart beside what comes next:
// checkPhraseLibrary reads the file and throws what readPhraseLibrary would,
// keeping none of the phrases; takePhraseLibrary then gives from those bytes
// what readPhraseLibrary would have given.
struct CheckedPhraseLibrary
{
    QString path;
    QByteArray bytes;
};
CheckedPhraseLibrary checkPhraseLibrary(const QString &path);
PhraseLibrary takePhraseLibrary(const CheckedPhraseLibrary &checked);

// Adds the phrase to category number c (from 1) of the library file: after the
// category's last phrase that is not empty (empty lines at its end stay after
// it), in the file's own encoding and line ends, every other byte of the file
// as it was, written whole and atomically. Refuses, with the message for the
// user and the file unchanged, an empty phrase, one that holds a line break or
// would read as a category line, one the category holds already, a category
// at its limit, a character the file's encoding cannot hold, and a file that
// cannot be written.
[[nodiscard]] std::optional<QString> addPhrase(const QString &path, int category, const QString &phrase);
