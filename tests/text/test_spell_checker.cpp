/*
 * Checks which words SpellChecker flags, what it suggests, and how it keeps ignored words, the
 * user's dictionary and the words of phrase libraries. One table of texts is run three times: with
 * the system dictionary, with a copy re-encoded to KOI8-R and with one loaded on another thread.
 * initTestCase loads the first of these into checker_, which the plain table and the suggestion
 * tests share, so it has to succeed before they run. Tests that add or ignore words build checkers
 * of their own and write to temporary folders, which keeps checker_ unchanged.
 */
#include "text/spell_checker.h"
#include "file_fixture.h"
#include "store/text_codec.h"
#include "store/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unicode/ucnv.h>

#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>

// The spelling of row texts with the Russian dictionary of Debian's
// hunspell-ru, found where Zarn looks for it.
namespace {

// Gives null both when no dictionary is found and when the one found does not load; the caller
// owns the result. Each call loads a fresh copy, so checkers never share one.
std::unique_ptr<HunspellDictionary> systemDictionary()
{
    const std::optional<DictionaryFiles> files = HunspellDictionary::locate(QString());
    return files ? HunspellDictionary::load(*files) : nullptr;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    // A short write counts as a failure. The file is closed when `file` goes out of scope, so a
    // caller can read the bytes back at once.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray toKoi8r(const QByteArray &utf8)
{
    // KOI8-R takes one byte a character, so the result is never longer than its UTF-8 source. The
    // spare bytes leave room for the terminating NUL that ICU adds.
    QByteArray out(utf8.size() + 16, '\0');
    // ICU functions return at once if the status they are given already holds a failure, so it has
    // to start at zero.
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_convert("KOI8-R", "UTF-8", out.data(), int32_t(out.size()), utf8.constData(),
                                        int32_t(utf8.size()), &status);
    // Only errors end here; ICU's warnings pass. A failure gives an empty array, which the caller
    // checks for.
    if (U_FAILURE(status))
        return QByteArray();
    // The buffer was made larger than needed; without this the padding zeros would end up in the
    // dictionary file.
    out.truncate(length);
    return out;
}

// The text's UTF-16 code units, byte by byte.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        // "О" is U+041E, so its high byte is 04 and its low byte 1E: 04 1E in big-endian order, 1E
        // 04 in little-endian. No byte order mark is added; the table rows that need one put it in
        // front.
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

QStringList flagged(SpellChecker &checker, const QString &text)
{
    QStringList words;
    // The words are cut from the text itself, so they keep their letter case and come in the order
    // of the spans.
    for (const TextSpan &span : checker.misspelt(text))
        words << text.mid(span.start, span.length);
    return words;
}

// Everything the standard error receives while `step` runs.
QByteArray standardErrorOf(const std::function<void()> &step)
{
    // Flushed first, so that text already waiting in the buffer goes to the real standard error
    // and not into the capture.
    std::fflush(stderr);
    FILE *capture = std::tmpfile();
    // The copy of the descriptor is the only way back to the original once the next line has
    // replaced it. Working on descriptors also catches output that bypasses stdio.
    const int saved = dup(fileno(stderr));
    dup2(fileno(capture), fileno(stderr));
    step();
    // Must come before the descriptor is restored, or what `step` left in the buffer would go to
    // the real standard error and be missed.
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    // Both descriptors share one file position, which the writing has left at the end; reading has
    // to begin from the start.
    std::rewind(capture);
    QByteArray said;
    char buffer[256];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;)
        said.append(buffer, qsizetype(n));
    // Closing a file made by tmpfile also deletes it.
    std::fclose(capture);
    return said;
}

}  // namespace

// tokens_data and checkTokens stand outside the slots section, so QTest does not run them as
// tests; the slots call them. Tests that need another dictionary reuse the table but compare with
// a checker of their own.
class TestSpellChecker : public QObject
{
    Q_OBJECT

    SpellChecker checker_;

    // The table of words, run with the dictionary as Debian ships it and with
    // the same dictionary re-encoded to KOI8-R.
    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("unknown");
        const auto row = [](const char *name, const char *text, QStringList unknown) {
            QTest::newRow(name) << QString::fromUtf8(text) << unknown;
        };
        row("known prose", "Острые кромки притупить, шероховатость поверхности", {});
        row("misspelt words", "Тверость и шерховатость поверхностей", {"Тверость", "шерховатость"});
        row("a wrong word among numbers", "Тверость 40...45 HRCэ", {"Тверость"});
        row("numbers and ranges", "R0,3...0,5 40...45 550±10 1х45° 2-х 1-го", {});
        row("thread and tolerance codes", "М12х1,5-6g H14, h14, ±IT14/2", {});
        // The pieces that contain a digit, "Ц9.хр", "3,2мм" and "см.рис.2", give nothing.
        // "Хим.Окс.прм" has no digit, so its parts are judged one by one and two of them are
        // unknown. The comma after the last word is not part of it.
        row("a word glued to a number is a code", "Ц9.хр Хим.Окс.прм 3,2мм (см.рис.2) тверость,",
            {"Окс", "прм", "тверость"});
        row("Latin-letter tokens", "HRC Rz max GOST-style HRCэ", {});
        row("capitals up to five letters", "ГОСТ 2.309-73, ОСТ, ТУ, ЕСКД, СНиП, ГОСТу", {});
        // Both words have eight letters and so are looked up like any others; only the one with
        // swapped letters is unknown.
        row("capitals beyond five letters are prose", "ВНИМАНИЕ ВНИМАНЕИ", {"ВНИМАНЕИ"});
        row("symbols are no words", "⌀20 ¤20±0,1 45° ±", {});
        // The span leaves out the symbols on both sides, so only the letters would be underlined.
        row("a symbol glued to a word", "°тверость±", {"тверость"});
        row("single letters: abbreviations, designations", "т.д., т.е., п. 3, вид А, сечение Б-Б, 100 °С", {});
        row("hyphenated words", "из-за темно-серый какой-нибудь по-русски", {});
        // The first part is spelt correctly, but the word is reported whole, not just the part
        // that is wrong.
        row("a hyphenated word wrong in one part", "серо-зелоный", {"серо-зелоный"});
        row("ё and е both", "ещё еще зелёный зеленый", {});
        // The mark is a separate combining character after the "а"; it must neither split the word
        // nor make it unknown.
        row("a stress mark", "за\u0301мок", {});
        row("capitalised at the start", "Твердость ТВЕРДОСТЬ", {});
        row("quotes and brackets", "«покрытие» (поверхность) [отверстие]", {});
        row("a word with a digit glued", "твердость40 40твердость", {});
        row("Greek letters", "угол α и β", {});
    }

    // QFETCH reads the row of the test now running, so this works from any slot whose _data slot
    // filled these two columns.
    void checkTokens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, unknown);
        QCOMPARE(flagged(checker_, text), unknown);
    }

private Q_SLOTS:
    void initTestCase()
    {
        std::unique_ptr<HunspellDictionary> dictionary = systemDictionary();
        // When initTestCase fails, QTest runs no further test, so a machine without the dictionary
        // reports this one message and not a failure for every row.
        QVERIFY2(dictionary, "no usable ru_RU dictionary: install hunspell-ru");
        checker_.setDictionary(std::move(dictionary));
    }

    void wordsAreFlaggedOrNot_data() { tokens_data(); }
    void wordsAreFlaggedOrNot() { checkTokens(); }

    void koi8rDictionaryGivesTheSameVerdicts_data() { tokens_data(); }
    void koi8rDictionaryGivesTheSameVerdicts()
    {
        // The slot is called once for each row. Being static, the folder and the checker outlive
        // the call, so the dictionary is converted and loaded for the first row and reused by the
        // rest.
        static QTemporaryDir dir;
        static SpellChecker koi8r;
        // True until a dictionary has been set, so if the preparation fails for one row the next
        // row tries again.
        if (!koi8r.available()) {
            const std::optional<DictionaryFiles> files = HunspellDictionary::locate(QString());
            QVERIFY(files);
            QByteArray aff = readBytes(files->aff);
            // The replacement below works by position, so the declaration has to be the very first
            // thing in the file. Changing it matters because the file must name the encoding its
            // bytes are about to have.
            QVERIFY(aff.startsWith("SET UTF-8"));
            aff.replace(0, int(qstrlen("SET UTF-8")), "SET KOI8-R");
            const QByteArray affKoi = toKoi8r(aff), dicKoi = toKoi8r(readBytes(files->dic));
            QVERIFY(!affKoi.isEmpty() && !dicKoi.isEmpty());
            QVERIFY(writeBytes(dir.filePath("ru_RU.aff"), affKoi));
            QVERIFY(writeBytes(dir.filePath("ru_RU.dic"), dicKoi));
            std::unique_ptr<HunspellDictionary> dictionary
                = HunspellDictionary::load(*HunspellDictionary::locate(dir.filePath("ru_RU")));
            QVERIFY(dictionary);
            // Shows that the converted copy was loaded; otherwise the rows could pass with the
            // UTF-8 dictionary and prove nothing.
            QCOMPARE(dictionary->encoding(), QStringLiteral("KOI8-R"));
            koi8r.setDictionary(std::move(dictionary));
        }
        QFETCH(QString, text);
        QFETCH(QStringList, unknown);
        // The table has characters that KOI8-R lacks, such as Greek letters and the stress mark.
        // The verdicts must still match those of the UTF-8 dictionary.
        QCOMPARE(flagged(koi8r, text), unknown);
        // Suggestions come back from the code page as Russian.
        if (QTest::currentDataTag() == QByteArray("misspelt words"))
            QCOMPARE(koi8r.suggestions(QStringLiteral("тверость")).value(0), QStringLiteral("твердость"));
    }

    // The window reads its dictionary on a thread of the pool, where the
    // reading first readies that thread's heap.
    void dictionaryReadOnAnotherThreadGivesTheSameVerdicts_data() { tokens_data(); }
    void dictionaryReadOnAnotherThreadGivesTheSameVerdicts()
    {
        static SpellChecker threaded;
        if (!threaded.available()) {
            const std::optional<DictionaryFiles> files = HunspellDictionary::locate(QString());
            QVERIFY(files);
            std::unique_ptr<HunspellDictionary> dictionary;
            // The thread writes to a local variable through a reference, so it has to be joined
            // before the variable is read and before this block ends.
            std::thread reading([&] { dictionary = HunspellDictionary::load(*files); });
            reading.join();
            QVERIFY(dictionary);
            // From here on the dictionary is used on the test's thread, although the thread that
            // loaded it has ended.
            threaded.setDictionary(std::move(dictionary));
        }
        QFETCH(QString, text);
        QFETCH(QStringList, unknown);
        QCOMPARE(flagged(threaded, text), unknown);
        if (QTest::currentDataTag() == QByteArray("misspelt words"))
            QCOMPARE(threaded.suggestions(QStringLiteral("тверость")).value(0), QStringLiteral("твердость"));
    }

    void suggestionsForTypicalMisspellings_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a letter left out") << QStringLiteral("тверость") << QStringLiteral("твердость");
        // The suggestion takes over the capital letter of the word it replaces.
        QTest::newRow("capitalised") << QStringLiteral("Тверость") << QStringLiteral("Твердость");
        QTest::newRow("a vowel left out") << QStringLiteral("шерховатость") << QStringLiteral("шероховатость");
        QTest::newRow("a wrong vowel") << QStringLiteral("поверхнасти") << QStringLiteral("поверхности");
        QTest::newRow("letters swapped") << QStringLiteral("отврестие") << QStringLiteral("отверстие");
        QTest::newRow("a letter doubled") << QStringLiteral("покрыттие") << QStringLiteral("покрытие");
    }

    void suggestionsForTypicalMisspellings()
    {
        QFETCH(QString, word);
        QFETCH(QString, expected);
        const QStringList suggestions = checker_.suggestions(word);
        // On failure the message lists the suggestions received, which shows whether the right
        // word was absent or just too low.
        QVERIFY2(suggestions.size() <= SpellChecker::MaxSuggestions, qPrintable(suggestions.join(' ')));
        // The expected word may stand anywhere in the first three. A shorter list is no problem,
        // as mid then gives what there is.
        QVERIFY2(suggestions.mid(0, 3).contains(expected), qPrintable(suggestions.join(' ')));
        QVERIFY(!suggestions.contains(word));
    }

    void ignoredWordsAreKnownForTheRun()
    {
        // A checker of its own, because ignoring these words in checker_ would change what other
        // tests see.
        SpellChecker checker;
        checker.setDictionary(systemDictionary());
        // Shows that both words are flagged beforehand, so the empty result below can come only
        // from ignoring them.
        QCOMPARE(flagged(checker, "Прм ТВЕРОСТЬ"), QStringList({"Прм", "ТВЕРОСТЬ"}));
        // Ignored in small letters, the words must also be accepted as "Прм" and "ТВЕРОСТЬ".
        checker.ignore(QStringLiteral("прм"));
        checker.ignore(QStringLiteral("тверость"));
        QCOMPARE(flagged(checker, "Прм ТВЕРОСТЬ прм"), QStringList());
    }

    // The user's dictionary beside zarn: created by the first word, UTF-8, one
    // word a line, rewritten whole and atomically with the words it held.
    void userDictionaryIsCreatedOnFirstAddAndReadBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(SpellChecker::userDictionaryName());
        {
            SpellChecker checker;
            checker.setDictionary(systemDictionary());
            checker.setUserDictionary(path);
            // Naming the dictionary does not create it; only the first added word does.
            QVERIFY(!QFile::exists(path));
            QCOMPARE(flagged(checker, "тверость Окс"), QStringList({"тверость", "Окс"}));

            QCOMPARE(checker.addToUserDictionary(QStringLiteral("тверость")), std::nullopt);
            QCOMPARE(readBytes(path), QStringLiteral("тверость\r\n").toUtf8());
            // A word the user put in meanwhile.
            QVERIFY(writeBytes(path, readBytes(path) + QStringLiteral("Цикл\r\n").toUtf8()));
            // The file has gained a word since the checker last wrote it. Adding has to start from
            // what is on disk now, or "Цикл" would be lost.
            QCOMPARE(checker.addToUserDictionary(QStringLiteral("Окс")), std::nullopt);
            // Adding a word that is already there succeeds and writes no second line.
            QCOMPARE(checker.addToUserDictionary(QStringLiteral("Окс")), std::nullopt);
            QCOMPARE(QString::fromUtf8(readBytes(path)), QStringLiteral("тверость\r\nЦикл\r\nОкс\r\n"));
            // Letter case does not matter: the file has "тверость" and "Окс", the text "Тверость"
            // and "окс".
            QCOMPARE(flagged(checker, "Тверость окс"), QStringList());
            // The dictionary must be the only file in the folder, so nothing temporary is left
            // behind by the writing.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({SpellChecker::userDictionaryName()}));
        }
        // The first checker is gone by now, so this one can know the added words only from the
        // file. "тверасть" is in neither dictionary and shows that words are still being checked.
        SpellChecker later;
        later.setDictionary(systemDictionary());
        later.setUserDictionary(path);
        QCOMPARE(flagged(later, "тверость Окс цикл тверасть"), QStringList({"тверасть"}));
    }

    void userDictionaryThatCannotBeWrittenSaysWhy()
    {
        QTemporaryDir dir;
        SpellChecker checker;
        checker.setDictionary(systemDictionary());
        // The folder "missing" is never created, which is what makes the write fail.
        const QString path = dir.filePath("missing/Zarn_Dict.txt");
        checker.setUserDictionary(path);
        const std::optional<QString> problem = checker.addToUserDictionary(QStringLiteral("тверость"));
        QVERIFY(problem);
        // The message has to name the word and give the reason; only these parts are compared, not
        // the full wording.
        QVERIFY2(problem->startsWith(QStringLiteral("Слово «тверость» не добавлено в словарь")), qPrintable(*problem));
        QVERIFY2(problem->contains(QStringLiteral("нет папки")), qPrintable(*problem));
        // Still underlined: the word is not kept.
        QCOMPARE(flagged(checker, "тверость"), QStringList({"тверость"}));
        // The failed attempt must create neither the file nor its folder.
        QVERIFY(!QFile::exists(path));
    }

    // A dictionary in another encoding is written back in it when its mark
    // names it, and is not written at all when Zarn could only guess: UTF-16
    // without its mark reads as ASCII-range bytes, and rewriting it as UTF-8
    // would leave it neither.
    void userDictionaryKeepsItsEncoding_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("expected");  // empty: refused, the file as it was
        const QString words = QStringLiteral("тверость\r\n");
        // The new word goes after the old ones on a line of its own, in the same encoding and with
        // the same line ending.
        const QString added = words + QStringLiteral("Окс\r\n");
        QTest::newRow("plain UTF-8") << words.toUtf8() << added.toUtf8();
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBF" + words.toUtf8()) << QByteArray("\xEF\xBB\xBF" + added.toUtf8());
        // The mark FF FE is followed by units with the low byte first, and the added word has to
        // be written the same way. The next row has both the other way round.
        QTest::newRow("UTF-16 LE with its mark")
            << QByteArray("\xFF\xFE" + utf16(words, false)) << QByteArray("\xFF\xFE" + utf16(added, false));
        QTest::newRow("UTF-16 BE with its mark")
            << QByteArray("\xFE\xFF" + utf16(words, true)) << QByteArray("\xFE\xFF" + utf16(added, true));
        // Here "т", U+0442, is the bytes 42 04, both valid as UTF-8 on their own, and the line end
        // becomes 0D 00 0A 00. Being valid UTF-8 is therefore not enough to accept a file.
        QTest::newRow("UTF-16 LE without a mark") << utf16(words, false) << QByteArray();
        QTest::newRow("UTF-16 BE without a mark") << utf16(words, true) << QByteArray();
        QTest::newRow("a NUL byte") << QByteArray(words.toUtf8() + QByteArray(1, '\0') + "\r\n") << QByteArray();
        // D6 opens a two-byte UTF-8 sequence, but E8 cannot continue one. The good first line does
        // not save the file: one bad line refuses it whole.
        QTest::newRow("a Windows-1251 line") << QByteArray(words.toUtf8() + "\xd6\xe8\xea\xeb\r\n") << QByteArray();
        // D1 needs a second byte, and the carriage return that follows cannot be it.
        QTest::newRow("a broken UTF-8 sequence") << QByteArray(words.toUtf8() + "\xD1\r\n") << QByteArray();
    }
    void userDictionaryKeepsItsEncoding()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(SpellChecker::userDictionaryName());
        QVERIFY(writeBytes(path, old));
        SpellChecker checker;
        checker.setDictionary(systemDictionary());
        checker.setUserDictionary(path);
        const std::optional<QString> problem = checker.addToUserDictionary(QStringLiteral("Окс"));
        // No row expects an empty file as a result, so an empty value can stand for a refusal.
        if (expected.isEmpty()) {
            QCOMPARE(problem,
                     QStringLiteral("Словарь пользователя %1 не в UTF-8: слово не добавлено.")
                         .arg(TextFile::quotedPath(path)));
            // After a refusal the file must be the same byte for byte.
            QCOMPARE(readBytes(path), old);
            // The refused word is not kept in memory either, so what is flagged agrees with what
            // the file holds.
            QCOMPARE(flagged(checker, "Окс"), QStringList({"Окс"}));
        } else {
            QCOMPARE(problem, std::nullopt);
            QCOMPARE(readBytes(path), expected);
            // The old word is checked along with the new one, which shows that the file was also
            // read in its own encoding.
            QCOMPARE(flagged(checker, "тверость Окс"), QStringList());
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({SpellChecker::userDictionaryName()}));
    }

    // A library's words are known; a library read anew replaces what it gave.
    void phraseLibraryWordsAreKnown()
    {
        SpellChecker checker;
        checker.setDictionary(systemDictionary());
        const QString text = QStringLiteral("Покрытие: Хим. Окс. прм. Эмаль ПФ-115");
        // Before any library is set these two abbreviations are unknown; the same text is checked
        // again after each change.
        QCOMPARE(flagged(checker, text), QStringList({"Окс", "прм"}));
        checker.setPhraseWords(QStringLiteral("Zarn.txt"), {QStringLiteral("Покрытие: Хим. Окс. прм.")});
        // Words are kept by library name, so setting a second library must not drop those of the
        // first.
        checker.setPhraseWords(QStringLiteral("TX.txt"), {QStringLiteral("Масса, кг")});
        QCOMPARE(flagged(checker, text), QStringList());
        QCOMPARE(flagged(checker, "ОКС Прм"), QStringList());
        // The same name again replaces its words. "Окс" and "прм" came from the old phrase alone,
        // so they are unknown once more.
        checker.setPhraseWords(QStringLiteral("Zarn.txt"), {QStringLiteral("Размеры для справок.")});
        QCOMPARE(flagged(checker, text), QStringList({"Окс", "прм"}));
    }

    // No dictionary, or one that does not load: nothing is flagged, nothing is said.
    void missingOrBrokenDictionary()
    {
        QTemporaryDir dir;
        QVERIFY(!HunspellDictionary::locate(dir.filePath("none/ru_RU")));
        // A word list without its .aff file is not a dictionary, so locate must not return half a
        // pair.
        QVERIFY(writeBytes(dir.filePath("half.dic"), "2\nслово\nдругое\n"));
        QVERIFY(!HunspellDictionary::locate(dir.filePath("half")));

        // A QVERIFY that fails in here returns from the lambda only, so the helper still puts the
        // standard error back.
        QByteArray said = standardErrorOf([&] {
            QVERIFY(!HunspellDictionary::load({dir.filePath("none.aff"), dir.filePath("none.dic")}));
            QVERIFY(writeBytes(dir.filePath("garbage.aff"), "\x01\x02garbage\n"));
            QVERIFY(writeBytes(dir.filePath("garbage.dic"), "xx\nfoo\n"));
            QVERIFY(!HunspellDictionary::load({dir.filePath("garbage.aff"), dir.filePath("garbage.dic")}));
            // This pair is well formed apart from the encoding it declares, which does not exist;
            // loading has to refuse it.
            QVERIFY(writeBytes(dir.filePath("strange.aff"), "SET NO-SUCH-CODE\n"));
            QVERIFY(writeBytes(dir.filePath("strange.dic"), "1\nabc\n"));
            QVERIFY(!HunspellDictionary::load({dir.filePath("strange.aff"), dir.filePath("strange.dic")}));
        });
        QCOMPARE(said, QByteArray());

        SpellChecker without;
        QVERIFY(!without.available());
        // Both words are flagged when a dictionary is present, so the empty list comes from its
        // absence.
        QCOMPARE(flagged(without, "тверость шерховатость"), QStringList());
        QCOMPARE(without.suggestions(QStringLiteral("тверость")), QStringList());
    }

    void theSettingNamesTheDictionary()
    {
        const std::optional<DictionaryFiles> system = HunspellDictionary::locate(QString());
        QVERIFY(system);
        // Cuts off the four characters of ".dic", leaving the common path of the pair, as in
        // "ru_RU.dic" to "ru_RU".
        const QString base = system->dic.chopped(4);
        for (const QString &setting : {base, base + QStringLiteral(".dic"), base + QStringLiteral(".aff")}) {
            const std::optional<DictionaryFiles> named = HunspellDictionary::locate(setting);
            QVERIFY(named);
            QCOMPARE(named->aff, system->aff);
            QCOMPARE(named->dic, system->dic);
        }
        // Called without an argument, locate takes its setting from this variable. A path that
        // leads nowhere gives no dictionary; it does not fall back to the system one.
        qputenv("ZARN_SPELL_DICTIONARY", "/nonexistent/ru_RU");
        QVERIFY(!HunspellDictionary::locate());
        // The environment belongs to the whole process, so the variable has to be removed before
        // the default search is tried again.
        qunsetenv("ZARN_SPELL_DICTIONARY");
        QVERIFY(HunspellDictionary::locate());
    }
};

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestSpellChecker)

#include "test_spell_checker.moc"
