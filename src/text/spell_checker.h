#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

class Hunspell;

// A span of a text, in its UTF-16 code units.
struct TextSpan
{
    int start = 0;
    int length = 0;

    int end() const { return start + length; }
    bool operator==(const TextSpan &) const = default;
};

// The .aff and .dic files of a Hunspell dictionary.
struct DictionaryFiles
{
    QString aff;
    QString dic;
};

// A loaded Hunspell dictionary and the encoding its files declare (the .aff's
// SET line): every word goes in and comes out through it.
class HunspellDictionary
{
public:
    ~HunspellDictionary();

    // The dictionary Zarn checks with: ZARN_SPELL_DICTIONARY when it is set
    // (the files' path without ".aff"/".dic"), otherwise ru_RU in the usual
    // places. Empty when the files are not there.
    static std::optional<DictionaryFiles> locate();
    static std::optional<DictionaryFiles> locate(const QString &setting);

    // Empty when the files cannot be read, their encoding is unknown or the
    // dictionary does not know its own words. Says nothing either way.
    static std::unique_ptr<HunspellDictionary> load(const DictionaryFiles &files);

    QString encoding() const { return encoding_; }
    bool spell(const QString &word) const;
    QStringList suggest(const QString &word) const;

private:
    HunspellDictionary() = default;
    std::optional<std::string> encode(const QString &word) const;
    QString decode(const std::string &bytes) const;

    std::unique_ptr<Hunspell> engine_;
    QString encoding_;
    bool utf8_ = false;
    struct Converter;
    std::unique_ptr<Converter> converter_;
};

// The spelling of row texts: which words of a text are prose and unknown,
// what could stand in their place, and the words the user and the phrase
// libraries make known. Without a dictionary nothing is unknown. Not thread-safe.
class SpellChecker
{
public:
    static QString userDictionaryName() { return QStringLiteral("Zarn_Dict.txt"); }
    static constexpr int MaxSuggestions = 7;

    SpellChecker();
    ~SpellChecker();

    // Windows of one process may share a dictionary: it is only read from.
    void setDictionary(std::shared_ptr<HunspellDictionary> dictionary);
    bool available() const { return dictionary_ != nullptr; }

    // The words of a text that a dictionary could judge, and the others.
    struct Word
    {
        TextSpan span;
        bool prose = false;  // Cyrillic letters and inner hyphens, not an abbreviation
    };
    static QVector<Word> words(const QString &text);

    // The unknown prose words of a text, left to right.
    QVector<TextSpan> misspelt(const QString &text);
    bool isKnown(const QString &word);
    // Up to MaxSuggestions, best first.
    QStringList suggestions(const QString &word) const;

    // Known for the rest of the run only.
    void ignore(const QString &word);
    // Known from now on, and kept in the user's dictionary file: the file is
    // read again and written whole with the word added, in the encoding it
    // came in, so words put into it meanwhile are kept. The problem in Russian
    // when the file is not UTF-8 (nor marked as UTF-16) or cannot be read or
    // written; the file and the known words are then as they were.
    std::optional<QString> addToUserDictionary(const QString &word);
    // The user's dictionary: read now when it exists, created by the first word added.
    void setUserDictionary(const QString &path);
    // Every word of these phrases is known, in place of what `source` gave before.
    void setPhraseWords(const QString &source, const QStringList &phrases);
    // The same in two halves, the first of which may run on any thread: a
    // large library's words take a tenth of a second and more to gather.
    static QSet<QString> phraseWordsOf(const QStringList &phrases);
    void setPhraseWordSet(const QString &source, QSet<QString> words);

private:
    static QString folded(const QString &word);
    bool knownHere(const QString &foldedWord) const;
    bool spellWord(const QString &word);

    std::shared_ptr<HunspellDictionary> dictionary_;
    QHash<QString, bool> spelt_;  // what the dictionary said of each word asked
    QSet<QString> ignored_;
    QSet<QString> userWords_;
    QHash<QString, QSet<QString>> phraseWords_;
    QString userPath_;
};
