#include "text/spell_checker.h"

#include "store/text_file.h"
#include "store/text_codec.h"
#include "core/zarn_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>
#include <unicode/ucnv.h>

#include <algorithm>

namespace {

constexpr QChar Hyphen(u'-');
constexpr int MaxKeptVerdicts = 100000;  // a run that types this many distinct words starts the cache afresh
constexpr int ProbedEntries = 20;

struct ConverterCloser
{
    void operator()(UConverter *c) const { ucnv_close(c); }
};

// Hyphens that join the parts of a word as the plain one does.
bool isHyphen(QChar c)
{
    return c == Hyphen || c == QChar(0x2010) || c == QChar(0x2011);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// The word as a dictionary sees it: stress marks dropped, hyphens plain.
QString dictionaryForm(QStringView span)
{
    QString word;
    word.reserve(span.size());
    for (QChar c : span) {
        if (c.isMark())
            continue;
        word.append(isHyphen(c) ? Hyphen : c);
    }
    return word;
}

// Prose: Cyrillic letters only (hyphens between them), two or more of them,
// and not an abbreviation written in capitals (ГОСТ, ТУ, ЕСКД, also with a
// case ending, ГОСТу). One letter alone is an abbreviation (т. д., п. 3) or
// a designation (вид А). Digits, Latin and other letters make a code or a
// designation: H14, М12х1,5, HRCэ.
bool isProse(QStringView word)
{
    int letters = 0, capitals = 0;
    bool capitalStart = true;
    for (QChar c : word) {
        if (isHyphen(c) || c.isMark())
            continue;
        if (!c.isLetter() || c.script() != QChar::Script_Cyrillic)
            return false;
        if (c.isUpper())
            ++capitals;
        else if (letters < 2)
            capitalStart = false;
        ++letters;
    }
    if (letters < 2)
        return false;
    return !(capitalStart && capitals <= 5);
}

QString pathWithout(const QString &path, const QString &extension)
{
    return path.endsWith(extension) ? path.chopped(extension.size()) : path;
}

// The first entries of a .dic file, as written (flags cut off): a dictionary
// that knows none of them did not load.
QList<QByteArray> firstEntries(const QString &dicPath)
{
    QFile file(dicPath);
    QList<QByteArray> entries;
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    bool counted = false;
    file.readLine().trimmed().toInt(&counted);
    if (!counted)
        return entries;
    while (entries.size() < ProbedEntries && !file.atEnd()) {
        QByteArray line = file.readLine().trimmed();
        const qsizetype flags = line.indexOf('/');
        if (flags >= 0)
            line.truncate(flags);
        if (!line.isEmpty() && !line.contains('\t'))
            entries.append(line);
    }
    return entries;
}

// The user's dictionary is UTF-8, but a word put in by hand may come in the
// code page the editor saved it in: each line is judged by itself, so that
// such a word does not turn the words Zarn wrote into garbage.
QStringList readUserWords(const QString &path)
{
    const QByteArray bytes = TextFile::readAll(path);
    if (TextCodec::byteOrderMark(bytes) != TextCodec::ByteOrderMark::None)
        return TextCodec::splitFileLines(TextCodec::decodeUtf8Or1251(bytes, path));
    // No code page has a NUL in its text: this is UTF-16 without its mark, or
    // no text at all, and every "word" read from it would be garbage.
    if (bytes.contains('\0'))
        return {};
    QStringList words;
    for (const QString &line : TextCodec::splitFileLines(QString::fromLatin1(bytes))) {
        const QByteArray raw = line.toLatin1();
        words.append(TextCodec::decodeUtf8Or1251(raw, path));
    }
    return words;
}

// The user's dictionary as it may be written back: its lines and the
// encoding they came in.
struct UserDictionaryText
{
    QStringList lines;
    TextCodec::ByteOrderMark mark = TextCodec::ByteOrderMark::None;
};

// Empty when the file is neither plain UTF-8 nor marked with its encoding:
// writing it back as UTF-8 would garble what Zarn misread, or what the user
// wrote in another code page. Throws ZarnError when it cannot be read.
std::optional<UserDictionaryText> readForRewrite(const QString &path)
{
    const QByteArray bytes = TextFile::readAll(path);
    const TextCodec::ByteOrderMark mark = TextCodec::byteOrderMark(bytes);
    if (mark != TextCodec::ByteOrderMark::None)
        return UserDictionaryText {TextCodec::splitFileLines(TextCodec::decodeUtf8Or1251(bytes, path)), mark};
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return UserDictionaryText {TextCodec::splitFileLines(text), mark};
}

QByteArray encodeUserDictionary(const QStringList &lines, TextCodec::ByteOrderMark mark)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (mark == TextCodec::ByteOrderMark::Utf16LittleEndian)
        encoding = QStringConverter::Utf16LE;
    else if (mark == TextCodec::ByteOrderMark::Utf16BigEndian)
        encoding = QStringConverter::Utf16BE;
    QStringEncoder encoder(encoding,
                           mark == TextCodec::ByteOrderMark::None ? QStringConverter::Flag::Default
                                                                  : QStringConverter::Flag::WriteBom);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += encoder(line + QStringLiteral("\r\n"));
    return bytes;
}

}  // namespace

struct HunspellDictionary::Converter
{
    std::unique_ptr<UConverter, ConverterCloser> handle;
};

HunspellDictionary::~HunspellDictionary() = default;

std::optional<DictionaryFiles> HunspellDictionary::locate()
{
    return locate(qEnvironmentVariable("ZARN_SPELL_DICTIONARY"));
}

std::optional<DictionaryFiles> HunspellDictionary::locate(const QString &setting)
{
    QStringList bases;
    if (!setting.isEmpty()) {
        bases << pathWithout(pathWithout(setting, QStringLiteral(".dic")), QStringLiteral(".aff"));
    } else {
        for (const char *dir :
             {"/usr/share/hunspell", "/usr/local/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts"})
            bases << QLatin1String(dir) + QStringLiteral("/ru_RU");
    }
    for (const QString &base : std::as_const(bases)) {
        const DictionaryFiles files {base + QStringLiteral(".aff"), base + QStringLiteral(".dic")};
        if (QFileInfo(files.aff).isFile() && QFileInfo(files.dic).isFile())
            return files;
    }
    return std::nullopt;
}

std::unique_ptr<HunspellDictionary> HunspellDictionary::load(const DictionaryFiles &files)
{
    // Hunspell complains on the standard error about a file it cannot open.
    if (!QFileInfo(files.aff).isReadable() || !QFileInfo(files.dic).isReadable())
        return nullptr;
    std::unique_ptr<HunspellDictionary> dictionary(new HunspellDictionary);
    dictionary->engine_ = std::make_unique<Hunspell>(QFile::encodeName(files.aff).constData(),
                                                     QFile::encodeName(files.dic).constData());
    const QString declared = QString::fromStdString(dictionary->engine_->get_dict_encoding()).trimmed();
    dictionary->encoding_ = declared;
    dictionary->utf8_ = declared.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    if (!dictionary->utf8_) {
        // Hunspell's own name for the Windows code page is unknown to ICU.
        const QString name = declared.compare(QLatin1String("microsoft-cp1251"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("windows-1251")
            : declared;
        UErrorCode status = U_ZERO_ERROR;
        dictionary->converter_ = std::make_unique<Converter>();
        dictionary->converter_->handle.reset(ucnv_open(name.toLatin1().constData(), &status));
        if (U_FAILURE(status) || !dictionary->converter_->handle)
            return nullptr;
        ucnv_setFromUCallBack(dictionary->converter_->handle.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr,
                              nullptr, &status);
        if (U_FAILURE(status))
            return nullptr;
    }
    const QList<QByteArray> probes = firstEntries(files.dic);
    const bool knowsItself = std::any_of(probes.begin(), probes.end(), [&dictionary](const QByteArray &entry) {
        return dictionary->engine_->spell(entry.toStdString());
    });
    return knowsItself ? std::move(dictionary) : nullptr;
}

std::optional<std::string> HunspellDictionary::encode(const QString &word) const
{
    if (utf8_)
        return word.toStdString();
    UConverter *conv = converter_->handle.get();
    ucnv_resetFromUnicode(conv);
    UErrorCode status = U_ZERO_ERROR;
    std::string bytes(size_t(word.size()) * 4 + 4, '\0');
    const int32_t length
        = ucnv_fromUChars(conv, bytes.data(), int32_t(bytes.size()), reinterpret_cast<const UChar *>(word.utf16()),
                          int32_t(word.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.resize(size_t(length));
    return bytes;
}

QString HunspellDictionary::decode(const std::string &bytes) const
{
    if (utf8_)
        return QString::fromStdString(bytes);
    UConverter *conv = converter_->handle.get();
    ucnv_resetToUnicode(conv);
    UErrorCode status = U_ZERO_ERROR;
    QString text(qsizetype(bytes.size()) + 1, Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(conv, reinterpret_cast<UChar *>(text.data()), int32_t(text.size()),
                                         bytes.data(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return QString();
    text.truncate(length);
    return text;
}

bool HunspellDictionary::spell(const QString &word) const
{
    // A letter the dictionary's encoding cannot hold is in none of its words.
    const std::optional<std::string> bytes = encode(word);
    return bytes && engine_->spell(*bytes);
}

QStringList HunspellDictionary::suggest(const QString &word) const
{
    QStringList suggestions;
    const std::optional<std::string> bytes = encode(word);
    if (!bytes)
        return suggestions;
    for (const std::string &suggestion : engine_->suggest(*bytes)) {
        const QString text = decode(suggestion);
        if (!text.isEmpty())
            suggestions.append(text);
    }
    return suggestions;
}

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

void SpellChecker::setDictionary(std::shared_ptr<HunspellDictionary> dictionary)
{
    dictionary_ = std::move(dictionary);
    spelt_.clear();
}

QVector<SpellChecker::Word> SpellChecker::words(const QString &text)
{
    QVector<Word> found;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        if (!isWordChar(text.at(i))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && (isWordChar(text.at(i)) || (isHyphen(text.at(i)) && i + 1 < n && isWordChar(text.at(i + 1)))))
            ++i;
        const TextSpan span {start, i - start};
        found.append({span, isProse(QStringView(text).sliced(start, span.length))});
    }
    // A word glued to a number without a blank belongs to a code: Ц9.хр, 3,2мм.
    for (Word &word : found) {
        if (!word.prose)
            continue;
        const auto blank = [](QChar c) { return c.isSpace(); };
        qsizetype from = word.span.start;
        while (from > 0 && !blank(text.at(from - 1)))
            --from;
        qsizetype to = word.span.end();
        while (to < n && !blank(text.at(to)))
            ++to;
        const QStringView chunk = QStringView(text).sliced(from, to - from);
        if (std::any_of(chunk.begin(), chunk.end(), [](QChar c) { return c.isDigit(); }))
            word.prose = false;
    }
    return found;
}

QVector<TextSpan> SpellChecker::misspelt(const QString &text)
{
    QVector<TextSpan> unknown;
    if (!dictionary_)
        return unknown;
    for (const Word &word : words(text)) {
        if (word.prose && !isKnown(dictionaryForm(QStringView(text).sliced(word.span.start, word.span.length))))
            unknown.append(word.span);
    }
    return unknown;
}

QString SpellChecker::folded(const QString &word)
{
    QString lower = word.toLower();
    lower.replace(QChar(0x0451), QChar(0x0435));  // ё reads as е
    return lower;
}

bool SpellChecker::knownHere(const QString &foldedWord) const
{
    if (ignored_.contains(foldedWord) || userWords_.contains(foldedWord))
        return true;
    return std::any_of(phraseWords_.cbegin(), phraseWords_.cend(),
                       [&foldedWord](const QSet<QString> &words) { return words.contains(foldedWord); });
}

bool SpellChecker::spellWord(const QString &word)
{
    const auto kept = spelt_.constFind(word);
    if (kept != spelt_.cend())
        return *kept;
    bool known = dictionary_->spell(word);
    // A dictionary that writes ё where the text has е knows it the other way
    // round too; and ё written in full is never a mistake of its own.
    if (!known && (word.contains(QChar(0x0451)) || word.contains(QChar(0x0401)))) {
        QString plain = word;
        plain.replace(QChar(0x0451), QChar(0x0435)).replace(QChar(0x0401), QChar(0x0415));
        known = dictionary_->spell(plain);
    }
    if (spelt_.size() >= MaxKeptVerdicts)
        spelt_.clear();
    spelt_.insert(word, known);
    return known;
}

bool SpellChecker::isKnown(const QString &word)
{
    if (!dictionary_ || knownHere(folded(word)) || spellWord(word))
        return true;
    if (!word.contains(Hyphen))
        return false;
    // A compound whose every part is known: a part may come from a library,
    // or be an abbreviation or a designation (Т-образный, ГОСТ-овский).
    const QStringList parts = word.split(Hyphen);
    return std::all_of(parts.begin(), parts.end(), [this](const QString &part) {
        return !isProse(part) || knownHere(folded(part)) || spellWord(part);
    });
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    if (!dictionary_)
        return {};
    QStringList offered;
    for (const QString &suggestion : dictionary_->suggest(dictionaryForm(word))) {
        if (suggestion != word && !offered.contains(suggestion))
            offered.append(suggestion);
        if (offered.size() == MaxSuggestions)
            break;
    }
    return offered;
}

void SpellChecker::ignore(const QString &word)
{
    ignored_.insert(folded(dictionaryForm(word)));
}

void SpellChecker::setUserDictionary(const QString &path)
{
    userPath_ = path;
    userWords_.clear();
    if (!QFileInfo::exists(path))
        return;
    // A file Zarn cannot read now costs only its words: adding a word reads it
    // again and says what is wrong before anything is written.
    try {
        for (const QString &line : readUserWords(path)) {
            const QString word = line.trimmed();
            if (!word.isEmpty())
                userWords_.insert(folded(word));
        }
    } catch (const ZarnError &) { }
}

std::optional<QString> SpellChecker::addToUserDictionary(const QString &typed)
{
    const QString word = dictionaryForm(typed);
    const QString notAdded = QStringLiteral("Слово «%1» не добавлено в словарь. %2");
    std::optional<UserDictionaryText> file = UserDictionaryText {};
    try {
        if (QFileInfo::exists(userPath_))
            file = readForRewrite(userPath_);
    } catch (const ZarnError &error) {
        return notAdded.arg(word, error.message());
    }
    if (!file)
        return QStringLiteral("Словарь пользователя %1 не в UTF-8: слово не добавлено.")
            .arg(TextFile::quotedPath(userPath_));
    QStringList kept;
    for (const QString &line : std::as_const(file->lines)) {
        if (!line.trimmed().isEmpty())
            kept << line.trimmed();
    }
    if (!kept.contains(word)) {
        try {
            TextFile::writeAtomically(userPath_, encodeUserDictionary(kept + QStringList {word}, file->mark));
        } catch (const ZarnError &error) {
            return notAdded.arg(word, error.message());
        }
        kept << word;
    }
    // Known only once the file holds them: a word that stays unknown after a
    // failed save tells the user again that it is not kept.
    for (const QString &known : std::as_const(kept))
        userWords_.insert(folded(known));
    return std::nullopt;
}

void SpellChecker::setPhraseWords(const QString &source, const QStringList &phrases)
{
    setPhraseWordSet(source, phraseWordsOf(phrases));
}

QSet<QString> SpellChecker::phraseWordsOf(const QStringList &phrases)
{
    QSet<QString> known;
    for (const QString &phrase : phrases) {
        for (const Word &word : words(phrase)) {
            if (word.prose)
                known.insert(folded(dictionaryForm(QStringView(phrase).sliced(word.span.start, word.span.length))));
        }
    }
    return known;
}

void SpellChecker::setPhraseWordSet(const QString &source, QSet<QString> words)
{
    phraseWords_.insert(source, std::move(words));
}
