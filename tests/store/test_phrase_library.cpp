/*
 * Checks how a text file of categories and phrases is read, refused and added to. Qt Test runs a
 * slot once for each row that its _data twin sets up, and a row holds the input with the result
 * expected of it. The test puts the input into a temporary folder of its own, passes the path to
 * the code under test, and compares the library, the message or the file's bytes. The reading
 * tests go both ways, through readPhraseLibrary and through checkPhraseLibrary with
 * takePhraseLibrary, and the two must agree on the result or on the words of the refusal.
 */
#include "file_fixture.h"
#include "store/phrase_library.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The name can be fixed because every caller brings a temporary folder made for that one row.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    return writeFixture(dir, QStringLiteral("Zarn.txt"), bytes);
}

// An empty result means the file was read. The callers then look for the path in the message, so a
// refusal that did not come fails there. Exceptions other than ZarnError pass through to Qt Test.
QString errorOf(const QString &path)
{
    try {
        readPhraseLibrary(path);
    } catch (const ZarnError &e) {
        return e.message();
    }
    return QString();
}

// The same file read in the start's two steps: checked, then taken apart.
QString checkErrorOf(const QString &path)
{
    try {
        // The result is dropped on purpose: the refusal has to come from this first step, before
        // takePhraseLibrary is reached.
        checkPhraseLibrary(path);
    } catch (const ZarnError &e) {
        return e.message();
    }
    return QString();
}

// Both readings give the same library.
bool sameInTwoSteps(const QString &path, const PhraseLibrary &read)
{
    // A refusal by the check is not caught here, so this is for files that readPhraseLibrary has
    // already accepted.
    const PhraseLibrary taken = takePhraseLibrary(checkPhraseLibrary(path));
    return taken.categoryNames == read.categoryNames && taken.phrases == read.phrases;
}

// Both ends are included: numbered("ф", 1, 3) gives ф1, ф2, ф3. With from above to the list is
// empty.
QStringList numbered(const QString &base, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << base + QString::number(i);
    return out;
}

}  // namespace

class TestPhraseLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the two slots by name, so a slot and its _data twin have to be renamed
    // together.
    void read_data();
    void read();
    void unicodeFiles_data();
    void unicodeFiles();
    void limits_data();
    void limits();
    void refusals_data();
    void refusals();
    void whatStandsInTheFilesPlace_data();
    void whatStandsInTheFilesPlace();
    void addingAPhrase_data();
    void addingAPhrase();
    void addingAPhraseRefused_data();
    void addingAPhraseRefused();
};

// The outer list of "phrases" has one inner list per category, in the order of "categories", even
// where a category is empty.
void TestPhraseLibrary::read_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QList<QStringList>>("phrases");

    QTest::newRow("two categories") << QStringList {"$$$Общие", "Неуказанные предельные отклонения ±IT14/2.",
                                                    "Острые кромки притупить.", "$$$Сварка", "Швы по ГОСТ 5264-80."}
                                    << QStringList {"Общие", "Сварка"}
                                    << QList<QStringList> {
                                           {"Неуказанные предельные отклонения ±IT14/2.", "Острые кромки притупить."},
                                           {"Швы по ГОСТ 5264-80."}};
    // Three lines follow the header and two of them are empty, so three phrases are expected, the
    // last one empty as well.
    QTest::newRow("empty lines are empty phrases")
        << QStringList {"$$$A", "", "b", ""} << QStringList {"A"} << QList<QStringList> {{"", "b", ""}};
    // The name is whatever follows the three signs, here nothing. The line still opens a category,
    // and "p" belongs to it.
    QTest::newRow("$$$ alone is a category without a name")
        << QStringList {"$$$", "p"} << QStringList {""} << QList<QStringList> {{"p"}};
    // A and C get empty lists of their own. Without them "b" would slide to index 0 and no longer
    // match the name B at index 1.
    QTest::newRow("categories without phrases") << QStringList {"$$$A", "$$$B", "b", "$$$C"}
                                                << QStringList {"A", "B", "C"} << QList<QStringList> {{}, {"b"}, {}};
    QTest::newRow("names and phrases are not trimmed")
        << QStringList {"$$$  Имя категории ", "  фраза с пробелами  "} << QStringList {"  Имя категории "}
        << QList<QStringList> {{"  фраза с пробелами  "}};
    // Both the note and the empty line are dropped, so the empty line does not turn up as a phrase
    // of the first category.
    QTest::newRow("lines above the first category are ignored")
        << QStringList {"заметка", "", "$$$ниже", "p"} << QStringList {"ниже"} << QList<QStringList> {{"p"}};
    // Three near misses: two signs, a blank before the signs, and signs at the end of the line.
    // All stay phrases of A, unchanged.
    QTest::newRow("only a leading $$$ opens a category")
        << QStringList {"$$$A", "$$ два знака", " $$$ с пробелом", "фраза $$$"} << QStringList {"A"}
        << QList<QStringList> {{"$$ два знака", " $$$ с пробелом", "фраза $$$"}};
    QTest::newRow("symbols of the code page")
        << QStringList {"$$$Знаки", "¤20±0,1; 90°"} << QStringList {"Знаки"} << QList<QStringList> {{"¤20±0,1; 90°"}};
}

void TestPhraseLibrary::read()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, categories);
    QFETCH(QList<QStringList>, phrases);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, cp1251Lines(lines));
    const PhraseLibrary library = readPhraseLibrary(path);
    QVERIFY(sameInTwoSteps(path, library));
    QCOMPARE(library.categoryNames, categories);
    QCOMPARE(library.categoryCount(), int(categories.size()));
    QCOMPARE(library.phrases, phrases);
    // phrasesOf counts categories from 1 and the list from 0: with two categories, c = 1 is
    // compared with phrases[0] and c = 2 with phrases[1].
    for (int c = 1; c <= library.categoryCount(); ++c)
        QCOMPARE(library.phrasesOf(c), phrases[c - 1]);
}

// These rows give raw bytes instead of lines, since the encoding itself is under test. Each file
// has one category with one phrase.
void TestPhraseLibrary::unicodeFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("phrases");

    // Windows-1251 has no "Ø", so the sign comes out right only if the file was decoded as
    // Unicode. The closing CR LF ends the second line and does not start an empty third one.
    const QString text = QStringLiteral("$$$Общие\r\nØ20 ±0,1\r\n");
    QTest::newRow("utf-8") << text.toUtf8() << QStringList {"Общие"} << QStringList {"Ø20 ±0,1"};
    // The mark has to be gone before headers are looked for. Left in place, it would stand in
    // front of the $$$ and the first category would be missed.
    QTest::newRow("utf-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << QStringList {"Общие"} << QStringList {"Ø20 ±0,1"};
    QTest::newRow("utf-8, LF only") << QStringLiteral("$$$Раз\nдва\n").toUtf8() << QStringList {"Раз"}
                                    << QStringList {"два"};
    QTest::newRow("utf-16 LE with byte order mark")
        << utf16WithMark(text, QStringConverter::Utf16LE) << QStringList {"Общие"} << QStringList {"Ø20 ±0,1"};
    QTest::newRow("utf-16 BE with byte order mark")
        << utf16WithMark(text, QStringConverter::Utf16BE) << QStringList {"Общие"} << QStringList {"Ø20 ±0,1"};
    // The sign takes two 16-bit units, a surrogate pair. A proper pair is accepted, while half of
    // one is refused in refusals_data.
    QTest::newRow("utf-16 with a character beyond 16 bits")
        << utf16WithMark(QStringLiteral("$$$Знаки\r\n😀\r\n"), QStringConverter::Utf16LE) << QStringList {"Знаки"}
        << QStringList {"😀"};
    // Bytes that are no valid UTF-8 are Windows-1251: "Ґ" is 0xA5, "Ђ" 0x80.
    QTest::newRow("1251 that looks odd as utf-8")
        << QByteArray("$$$\xC0\xE1\r\n\xA5\x80\r\n") << QStringList {"Аб"} << QStringList {"ҐЂ"};
}

// Category 1 is the one to ask for, as every row has exactly one.
void TestPhraseLibrary::unicodeFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, categories);
    QFETCH(QStringList, phrases);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, bytes);
    const PhraseLibrary library = readPhraseLibrary(path);
    QVERIFY(sameInTwoSteps(path, library));
    QCOMPARE(library.categoryNames, categories);
    QCOMPARE(library.phrasesOf(1), phrases);
}

// "lastCount" is the number of phrases in the last category, which is where each row reaches its
// limit.
void TestPhraseLibrary::limits_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("lastCount");

    // Header and phrase take turns, 100 lines in all, so that each of the 50 categories really
    // holds something.
    QStringList fifty;
    for (const QString &name : numbered("$$$К", 1, 50))
        fifty << name << "фраза";
    QTest::newRow("50 categories") << fifty << 50 << 1;
    // The limit of 50 concerns categories with content. Numbers 51 to 53 have no line under them,
    // so all 53 are listed and the last has 0 phrases.
    QTest::newRow("empty categories beyond 50 are listed") << fifty + numbered("$$$Пусто", 51, 53) << 53 << 0;
    QTest::newRow("500 phrases") << (QStringList {"$$$A"} + numbered("ф", 1, 500)) << 1 << 500;
    // The limit of 500 is counted per category: 1000 phrases in one file are fine when split over
    // two.
    QTest::newRow("500 phrases in each of two categories")
        << (QStringList {"$$$A"} + numbered("a", 1, 500) + QStringList {"$$$B"} + numbered("b", 1, 500)) << 2 << 500;
}

void TestPhraseLibrary::limits()
{
    QFETCH(QStringList, lines);
    QFETCH(int, categories);
    QFETCH(int, lastCount);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, cp1251Lines(lines));
    const PhraseLibrary library = readPhraseLibrary(path);
    QVERIFY(sameInTwoSteps(path, library));
    // The count is compared first, so that a library that came out too short ends the test before
    // its missing last category is asked for.
    QCOMPARE(library.categoryCount(), categories);
    QCOMPARE(int(library.phrasesOf(categories).size()), lastCount);
}

// "mentions" is a part of the message, mostly the number of the offending line. Lines are counted
// from 1 over the whole file.
void TestPhraseLibrary::refusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("a phrase under the 51st category")
        << cp1251Lines(numbered("$$$К", 1, 51) + QStringList {"ф"}) << "строка 52";
    QTest::newRow("an empty line under the 51st category")
        << cp1251Lines(numbered("$$$К", 1, 50) + QStringList {"ф", "$$$лишняя", ""}) << "строка 53";
    QTest::newRow("501st phrase") << cp1251Lines(QStringList {"x", "$$$A"} + numbered("ф", 1, 501)) << "строка 503";
    QTest::newRow("no category line") << cp1251Lines({"фраза", "$$ не категория"}) << "$$$";
    // An empty file has no category line either and is refused, unlike an empty file of profiles,
    // which loads as an empty store.
    QTest::newRow("empty file") << QByteArray() << "$$$";
    // With its mark the file is UTF-8 throughout: a stray byte is no reason to
    // read every line of it in the code page.
    QTest::newRow("utf-8 with byte order mark and a bad byte") << QByteArray("\xEF\xBB\xBF")
            + QStringLiteral("$$$Общие\r\nСталь\r\n").toUtf8() + "\xC0\xE1\r\n"
            + QStringLiteral("$$$Сварка\r\n").toUtf8() << "строка 3";
    QTest::newRow("utf-8 with byte order mark, a bad byte after LF lines")
        << QByteArray("\xEF\xBB\xBF$$$A\nb\n\nd\xFF\n") << "строка 4";
    // In little-endian order the bytes are the units D83D, 0063, 000D and 000A: the first half of
    // a pair followed by a plain "c", on the third line.
    QTest::newRow("utf-16 with a lone surrogate")
        << utf16WithMark(QStringLiteral("$$$A\r\nb\r\n"), QStringConverter::Utf16LE)
            + QByteArray::fromHex("3dd863000d000a00")
        << "строка 3";
    QTest::newRow("utf-16 cut in the middle of a character")
        << utf16WithMark(QStringLiteral("$$$A\r\nb"), QStringConverter::Utf16BE).chopped(1) << "строка 2";
}

void TestPhraseLibrary::refusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mentions);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, bytes);
    const QString message = errorOf(path);
    // The path is looked for as the user sees it, with the separators of the platform. An empty
    // message, meaning no refusal, fails here too.
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY2(message.contains(mentions), qPrintable(message));
    // Both ways of reading have to refuse in the very same words.
    QCOMPARE(checkErrorOf(path), message);
}

// Whatever stands where the file should be is told for what it is.
void TestPhraseLibrary::whatStandsInTheFilesPlace_data()
{
    // The shared helper fills the table, including the "kind" and "reason" columns that the test
    // fetches. The argument is this reader's wording for a file that is not there.
    addStandInRows(QStringLiteral("Не найден файл базы фраз"));
}

void TestPhraseLibrary::whatStandsInTheFilesPlace()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This only builds a path. What stands there, if anything, is up to placeStandIn and the row's
    // kind.
    const QString path = dir.filePath(QStringLiteral("TX.txt"));
    QVERIFY(placeStandIn(kind, path));
    const QString message = errorOf(path);
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(checkErrorOf(path), message);
}

// A phrase goes after the category's last phrase that is not empty, in the
// file's own encoding and line ends; every other byte stays.
void TestPhraseLibrary::addingAPhrase_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("phrase");
    // This column is not fetched by QFETCH: the QTEST line in the test looks it up by its name.
    QTest::addColumn<QByteArray>("after");

    // For text the code page can hold, since the result is dereferenced straight away.
    const auto w1251 = [](const QString &text) { return *TextCodec::encode1251(text); };
    QTest::newRow("Windows-1251, CR LF, the first of two categories")
        << w1251("$$$Общие\r\nСталь 45\r\n$$$Покрытия\r\nЭмаль\r\n") << 1 << QStringLiteral("Сталь 40Х")
        << w1251("$$$Общие\r\nСталь 45\r\nСталь 40Х\r\n$$$Покрытия\r\nЭмаль\r\n");
    QTest::newRow("the last category") << QByteArray("$$$A\r\nx\r\n$$$B\r\nz\r\n") << 2 << "n"
                                       << QByteArray("$$$A\r\nx\r\n$$$B\r\nz\r\nn\r\n");
    // "n" goes right after "x", and the two empty lines move down behind it. Added after them, it
    // would be cut off from the other phrases by a gap.
    QTest::newRow("empty lines at the category's end stay after it")
        << QByteArray("$$$A\r\nx\r\n\r\n\r\n$$$B\r\n") << 1 << "n" << QByteArray("$$$A\r\nx\r\nn\r\n\r\n\r\n$$$B\r\n");
    // With no phrase to follow, the new one goes directly under the header.
    QTest::newRow("a category without phrases")
        << QByteArray("$$$A\r\n$$$B\r\nz\r\n") << 1 << "n" << QByteArray("$$$A\r\nn\r\n$$$B\r\nz\r\n");
    // The line end goes in front of "n" and none after it, so the file still ends without one.
    QTest::newRow("a last line without a line end keeps its form")
        << QByteArray("$$$A\r\nx") << 1 << "n" << QByteArray("$$$A\r\nx\r\nn");
    // There is no line end in the file to copy, and CR LF is used.
    QTest::newRow("a file of one category line") << QByteArray("$$$A") << 1 << "n" << QByteArray("$$$A\r\nn");
    QTest::newRow("LF line ends") << QByteArray("$$$A\nx\n$$$B\n") << 1 << "n" << QByteArray("$$$A\nx\nn\n$$$B\n");
    // The category number counts headers, not lines, so the note above does not shift it.
    QTest::newRow("lines above the first category stay")
        << QByteArray("note\r\n$$$A\r\nx\r\n") << 1 << "n" << QByteArray("note\r\n$$$A\r\nx\r\nn\r\n");
    // "≤" is accepted because the file is UTF-8. In a Windows-1251 file the same sign is refused,
    // see addingAPhraseRefused_data.
    QTest::newRow("UTF-8 without a mark")
        << QStringLiteral("$$$Общие\nСталь\n").toUtf8() << 1 << QStringLiteral("Сталь ≤ 45")
        << QStringLiteral("$$$Общие\nСталь\nСталь ≤ 45\n").toUtf8();
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF$$$A\r\nx\r\n") << 1 << QStringLiteral("я")
                                         << QByteArray("\xEF\xBB\xBF$$$A\r\nx\r\n\xD1\x8F\r\n");
    // The lengths are given because the text is full of zero bytes, at the first of which the
    // constructor would otherwise stop. The 6 bytes added, 20 to 26, are "я" (4F 04), CR and LF.
    QTest::newRow("UTF-16 LE with its mark")
        << QByteArray("\xFF\xFE$\0$\0$\0A\0\r\0\n\0x\0\r\0\n\0", 20) << 1 << QStringLiteral("я")
        << QByteArray("\xFF\xFE$\0$\0$\0A\0\r\0\n\0x\0\r\0\n\0\x4F\x04\r\0\n\0", 26);
    // Here a line ends with CR alone, so 4 bytes are added, 16 to 20: "я" as 04 4F and CR as 00
    // 0D.
    QTest::newRow("UTF-16 BE with its mark, CR alone")
        << QByteArray("\xFE\xFF\0$\0$\0$\0A\0\r\0x\0\r", 16) << 1 << QStringLiteral("я")
        << QByteArray("\xFE\xFF\0$\0$\0$\0A\0\r\0x\0\r\x04\x4F\0\r", 20);
}

void TestPhraseLibrary::addingAPhrase()
{
    QFETCH(QByteArray, file);
    QFETCH(int, category);
    QFETCH(QString, phrase);
    QTemporaryDir dir;
    const QString path = writeFixture(dir, QStringLiteral("Zarn.txt"), file);
    // No value means the phrase was added; a refusal would come back as text.
    QCOMPARE(addPhrase(path, category, phrase), std::nullopt);
    QTEST(TextFile::readAll(path), "after");
    // The reading agrees: the phrase is the category's, where it was put.
    QVERIFY(readPhraseLibrary(path).phrasesOf(category).contains(phrase));
}

// A refused phrase changes nothing, and the user is told why.
void TestPhraseLibrary::addingAPhraseRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("said");

    // Windows-1251, as shipped.
    const QByteArray small = *TextCodec::encode1251(QStringLiteral("$$$Общие\r\nСталь 45\r\n"));
    // The category is filled to exactly MaxPhrases. The phrase then tried, "p501", is not among
    // them, so it is the limit that refuses it and not the check for duplicates.
    QByteArray full("$$$A\r\n");
    for (int i = 1; i <= MaxPhrases; ++i)
        full += "p" + QByteArray::number(i) + "\r\n";
    QTest::newRow("a phrase the category holds")
        << small << 1 << QStringLiteral("Сталь 45") << QStringLiteral("Фраза «Сталь 45» уже есть в категории «Общие».");
    // Reading takes an empty line for a phrase, but adding one is refused, and so is a phrase of
    // blanks alone.
    QTest::newRow("an empty row") << small << 1 << QString() << QStringLiteral("Пустую строку нельзя добавить");
    QTest::newRow("blanks only") << small << 1 << QStringLiteral("   ")
                                 << QStringLiteral("Пустую строку нельзя добавить");
    // Written to the file, such a phrase would be read back as the header of a new category.
    QTest::newRow("a category line") << small << 1 << QStringLiteral("$$$Новая")
                                     << QStringLiteral("начинается с «$$$»");
    // The break would split the phrase into two lines, and so into two phrases.
    QTest::newRow("a line break") << small << 1 << QStringLiteral("a\nb") << QStringLiteral("перевод строки");
    QTest::newRow("a full category") << full << 1 << QStringLiteral("p501")
                                     << QStringLiteral("В категории «A» уже 500 фраз, больше в ней не поместится.");
    QTest::newRow("a sign Windows-1251 lacks") << small << 1 << QStringLiteral("≤ 45")
                                               << QStringLiteral("символ «≤» нельзя записать в кодировке Windows-1251");
    // The file has one category, so 2 is the first number past the end.
    QTest::newRow("no such category") << small << 2 << QStringLiteral("x") << QStringLiteral("нет категории 2");
}

void TestPhraseLibrary::addingAPhraseRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(int, category);
    QFETCH(QString, phrase);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = writeFixture(dir, QStringLiteral("Zarn.txt"), file);
    // The bytes are taken before the attempt, to show afterwards that the refusal left the file as
    // it was.
    const QByteArray before = TextFile::readAll(path);
    const std::optional<QString> refusal = addPhrase(path, category, phrase);
    // This has to come before the next line, which dereferences the refusal.
    QVERIFY(refusal);
    QVERIFY2(refusal->contains(said), qPrintable(*refusal));
    QCOMPARE(TextFile::readAll(path), before);
}

// The macro supplies a main with a QCoreApplication, so no display is needed. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPhraseLibrary)
#include "test_phrase_library.moc"
