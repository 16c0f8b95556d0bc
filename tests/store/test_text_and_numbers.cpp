/*
 * Checks the conversions under the store: numbers to and from text, Windows-1251 to and from
 * Unicode, splitting into lines, and reading and writing whole files. Number tests run the same
 * calls under Russian, C and Swedish settings, since separators and minus signs differ there. The
 * code page is compared with ICU's converter over all bytes and all code points, not just by
 * samples. The file tests then build on the codec: a text that cannot be encoded must stop the
 * write before the old file is touched, and failures must name the file in a ZarnError.
 */
#include "store/number_text.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

Q_DECLARE_METATYPE(std::optional<float>)

namespace {
const QLocale russian(QLocale::Russian, QLocale::Russia);
const QLocale cLocale = QLocale::c();
// Swedish regional settings take U+2212 as their minus sign.
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
// The tables hold short names instead of QLocale values. Any name other than "sv" and "ru" gives
// the C locale, so a mistyped one does not fail by itself.
QLocale localeNamed(const QString &name)
{
    if (name == QLatin1String("sv"))
        return swedish;
    return name == QLatin1String("ru") ? russian : cLocale;
}
}  // namespace

class TestTextAndNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts fix the format: at most seven significant digits, no trailing zeros, no
    // exponent, no group separator, and the decimal separator of the locale.
    void formatSingle_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << 21.f << "ru"
                               << "21";
        QTest::newRow("zero") << 0.f << "ru"
                              << "0";
        // Negative zero compares equal to zero but carries a sign of its own, which must not come
        // out as "-0".
        QTest::newRow("negative zero") << -0.f << "ru"
                                       << "0";
        QTest::newRow("negative whole") << -7.f << "ru"
                                        << "-7";
        QTest::newRow("half, comma") << 2.5f << "ru"
                                     << "2,5";
        QTest::newRow("half, point") << 2.5f << "C"
                                     << "2.5";
        // The nearest float to 0.1 is about 0.1000000015. Rounded to seven significant digits it
        // is 0.1000000, and the zeros at the end are dropped.
        QTest::newRow("tenth is not 0.100000001") << 0.1f << "ru"
                                                  << "0,1";
        QTest::newRow("small") << 0.005f << "C"
                               << "0.005";
        QTest::newRow("seven digits") << 1.f / 3.f << "C"
                                      << "0.3333333";
        // Seven digits are counted from the first one, not after the separator: three before it
        // leave four after it, and 123.45679 rounds to 123.4568.
        QTest::newRow("rounds to seven digits") << 123.456789f << "C"
                                                << "123.4568";
        // The eighth digit is rounded away and its place filled with a zero, so 12345678 becomes
        // 12345680. An exponent must not appear, however large or small the number in these rows.
        QTest::newRow("large stays plain") << 12345678.f << "C"
                                           << "12345680";
        QTest::newRow("tiny stays plain") << 0.00001f << "C"
                                          << "0.00001";
        QTest::newRow("negative fraction") << -0.25f << "ru"
                                           << "-0,25";
        // The markup's numbers carry the plain minus whatever the regional
        // minus sign; only the decimal separator follows the settings.
        QTest::newRow("plain minus under a regional minus") << -3.f << "sv"
                                                            << "-3";
        QTest::newRow("plain minus, regional comma") << -2.5f << "sv"
                                                     << "-2,5";
        QTest::newRow("no group separator") << 12345.f << "ru"
                                            << "12345";
        QTest::newRow("rounding carries") << 9.9999999f << "C"
                                          << "10";
        QTest::newRow("single precision sum") << (15.f + 6.f) - 6.f << "C"
                                              << "15";
    }

    void formatSingle()
    {
        QFETCH(float, value);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(NumberText::formatSingle(value, localeNamed(locale)), text);
    }

    // A refused text has 0 in the last column only to fill it, as the test does not compare the
    // value then.
    void parseSingle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<float>("value");

        QTest::newRow("plain") << "15"
                               << "ru" << true << 15.f;
        QTest::newRow("blanks around") << "  12  "
                                       << "ru" << true << 12.f;
        QTest::newRow("minus") << "-7"
                               << "ru" << true << -7.f;
        QTest::newRow("plus") << "+7"
                              << "C" << true << 7.f;
        QTest::newRow("leading zero") << "01"
                                      << "ru" << true << 1.f;
        QTest::newRow("regional comma") << "1,0"
                                        << "ru" << true << 1.f;
        QTest::newRow("comma fraction") << "2,5"
                                        << "ru" << true << 2.5f;
        QTest::newRow("point under C") << "2.5"
                                       << "C" << true << 2.5f;
        // Either separator under either settings: the text may come from a
        // file written under other ones.
        QTest::newRow("point under russian") << "2.5"
                                             << "ru" << true << 2.5f;
        QTest::newRow("comma under C") << "2,5"
                                       << "C" << true << 2.5f;
        QTest::newRow("point under a regional minus") << "-2.5"
                                                      << "sv" << true << -2.5f;
        // Digits may be missing before the separator, but a separator with no digits at all is
        // refused further down.
        QTest::newRow("leading separator") << ".5"
                                           << "ru" << true << 0.5f;
        QTest::newRow("exponent under russian") << "1e3"
                                                << "ru" << true << 1000.f;
        // The comma, the capital E and the C locale come together here: 2.5 times 100 is 250.
        QTest::newRow("exponent under C") << "2,5E2"
                                          << "C" << true << 250.f;
        // With both separators accepted as decimal ones, a grouped number cannot be told apart
        // with certainty, so grouping is refused altogether.
        QTest::newRow("grouped under C") << "1,000.5"
                                         << "C" << false << 0.f;
        QTest::newRow("grouped under russian") << "1.000,5"
                                               << "ru" << false << 0.f;
        // U+00A0 is a no-break space. The escape takes exactly four hex digits, so the text is 1,
        // the space and then 000.
        QTest::newRow("regional group separator") << QString("1\u00a0000") << "ru" << false << 0.f;
        QTest::newRow("two commas") << "2,5,1"
                                    << "C" << false << 0.f;
        QTest::newRow("two points") << "2.5.1"
                                    << "ru" << false << 0.f;
        QTest::newRow("a separator alone") << ","
                                           << "ru" << false << 0.f;
        QTest::newRow("empty") << ""
                               << "ru" << false << 0.f;
        QTest::newRow("blanks only") << "   "
                                     << "ru" << false << 0.f;
        QTest::newRow("word") << "abc"
                              << "C" << false << 0.f;
        QTest::newRow("trailing junk") << "12mm"
                                       << "C" << false << 0.f;
        // The largest float is about 3.4e38. A bigger number is refused instead of being turned
        // into infinity.
        QTest::newRow("beyond single precision") << "1e40"
                                                 << "C" << false << 0.f;
        QTest::newRow("plain minus under a regional minus") << "-2,5"
                                                            << "sv" << true << -2.5f;
        // U+2212 is accepted where the locale uses it as its minus sign. The row above shows that
        // the plain hyphen serves there as well.
        QTest::newRow("the regional minus") << QString("\u22122,5") << "sv" << true << -2.5f;
        QTest::newRow("plain minus, blanks around") << " -7 "
                                                    << "sv" << true << -7.f;
    }

    void parseSingle()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(bool, ok);
        QFETCH(float, value);
        const auto parsed = NumberText::parseSingle(text, localeNamed(locale));
        // Whether there is a value is settled first, because a failed QCOMPARE returns and the
        // optional is then not read while empty.
        QCOMPARE(parsed.has_value(), ok);
        if (ok)
            QCOMPARE(*parsed, value);
    }

    // Rounds to the nearest whole number with halves going to the even one, then refuses what does
    // not fit 16 signed bits. The marker for a refusal, -99999, lies outside that range and cannot
    // be mistaken for a result.
    void parseInt16Rounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("value");  // -99999: refused

        QTest::newRow("whole") << "21"
                               << "ru" << 21;
        // 2,5 lies halfway between 2 and 3 and goes to the even 2, while 3,5 goes up to 4.
        // Rounding halves up would give 3 here, and -2.5 below checks the same rule for negatives.
        QTest::newRow("half down to even") << "2,5"
                                           << "ru" << 2;
        QTest::newRow("half up to even") << "3,5"
                                         << "ru" << 4;
        QTest::newRow("negative half") << "-2.5"
                                       << "C" << -2;
        QTest::newRow("nearest") << "6.7"
                                 << "C" << 7;
        QTest::newRow("top of range") << "32767"
                                      << "C" << 32767;
        // One past the top, 32768 must be refused, neither wrapped round to a negative number nor
        // cut to 32767. The bottom, -32768, still fits.
        QTest::newRow("beyond range") << "32768"
                                      << "C" << -99999;
        QTest::newRow("bottom of range") << "-32768"
                                         << "C" << -32768;
        QTest::newRow("double minus") << "--7"
                                      << "C" << -99999;
        QTest::newRow("plain minus under a regional minus") << "-3"
                                                            << "sv" << -3;
        QTest::newRow("the regional minus") << QString("\u22123") << "sv" << -3;
        QTest::newRow("empty") << ""
                               << "C" << -99999;
    }

    void parseInt16Rounded()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(int, value);
        const auto parsed = NumberText::parseInt16Rounded(text, localeNamed(locale));
        if (value == -99999)
            QVERIFY(!parsed.has_value());
        else
            QCOMPARE(int(parsed.value()), value);
    }

    // Encodes and decodes a text with Cyrillic, signs from the upper half of Latin-1 and the
    // number sign, which must come back unchanged.
    void codePageRoundTrip()
    {
        const QString text = QStringLiteral("Размеры ±0,1 мм, 45° ¤20 «№1» ёЁ");
        const auto bytes = TextCodec::encode1251(text);
        QVERIFY(bytes.has_value());
        // Each character here is one UTF-16 unit and one byte in the code page, so the sizes agree
        // and an index in the text is also an index in the bytes, which the next lines use.
        QCOMPARE(bytes->size(), text.size());
        // char may be signed, and byte 177 would then read as -79, so both sides are taken as
        // quint8.
        QCOMPARE(quint8(bytes->at(text.indexOf(QChar(0x00B1)))), quint8(177));
        QCOMPARE(quint8(bytes->at(text.indexOf(QChar(0x00B0)))), quint8(176));
        QCOMPARE(quint8(bytes->at(text.indexOf(QChar(0x00A4)))), quint8(164));
        QCOMPARE(TextCodec::decode1251(*bytes), text);
    }

    // An unmappable character makes the whole encoding fail, with no question mark put in its
    // place. The caller gets the character itself, to be able to show it.
    void unmappableIsReportedNotReplaced()
    {
        QString bad;
        QVERIFY(!TextCodec::encode1251(QStringLiteral("угол α = 30°"), &bad).has_value());
        QCOMPARE(bad, QStringLiteral("α"));
        // The emoji takes two UTF-16 units. It must be reported whole, not as its first half.
        QCOMPARE(TextCodec::firstUnmappable1251(QStringLiteral("ok 😀 ok")).value_or(QString()), QStringLiteral("😀"));
        QVERIFY(!TextCodec::firstUnmappable1251(QStringLiteral("всё хорошо ±")).has_value());
    }

    // The code page as ICU's windows-1251 converter has it, which is what
    // Zarn's files have always been read and written with: every byte read,
    // every character written, the characters left out and those refused.
    void codePageAsIcuHasIt()
    {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *icu = ucnv_open("windows-1251", &status);
        QVERIFY(U_SUCCESS(status));
        // By default ICU writes a substitute for a character the page lacks. With the stop
        // callback it returns an error instead, which can be compared with our refusal.
        ucnv_setFromUCallBack(icu, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);

        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            UChar read[4];
            // ICU functions do nothing when the status they are given already holds an error, so
            // it is cleared before each conversion. The reset likewise drops anything the
            // converter kept from the last one.
            status = U_ZERO_ERROR;
            ucnv_resetToUnicode(icu);
            const int32_t length = ucnv_toUChars(icu, read, 4, &byte, 1, &status);
            QVERIFY(U_SUCCESS(status));
            // The byte array is built from a count and a byte, so that byte 0 also makes a text of
            // length one rather than an end of string.
            QCOMPARE(TextCodec::decode1251(QByteArray(1, byte)),
                     QString(reinterpret_cast<const QChar *>(read), length));
        }
        // Differences are counted over the whole range and checked once at the end, so a wrong
        // table shows several of its characters in one run.
        int mismatches = 0;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const QString text = QString::fromUcs4(&c, 1);
            char written[8];
            // Many code points are refused and leave an error in the status. Without this line the
            // next call would return at once and count as a refusal too.
            status = U_ZERO_ERROR;
            ucnv_resetFromUnicode(icu);
            const int32_t length = ucnv_fromUChars(icu, written, 8, reinterpret_cast<const UChar *>(text.utf16()),
                                                   int32_t(text.size()), &status);
            const std::optional<QByteArray> ours = TextCodec::encode1251(text);
            // An empty byte array means the character was left out, and no value means it was
            // refused. Comparing optionals keeps the two apart.
            const std::optional<QByteArray> icus
                = U_SUCCESS(status) ? std::optional<QByteArray>(QByteArray(written, length)) : std::nullopt;
            // Each mismatch is counted, but only the first five are printed, as a systematic error
            // could otherwise fill the log with more than a million lines.
            if (ours != icus && ++mismatches <= 5)
                qWarning("U+%04X: ours %s, ICU's %s", unsigned(c), ours ? ours->toHex().constData() : "refused",
                         icus ? icus->toHex().constData() : "refused");
        }
        ucnv_close(icu);
        QCOMPARE(mismatches, 0);
        // A lone half of a surrogate pair is no character: refused.
        QCOMPARE(TextCodec::firstUnmappable1251(QStringLiteral("а") + QChar(0xD800) + QStringLiteral("б")),
                 QString(QChar(0xD800)));
        // The other half alone, a low surrogate with no high one before it, is refused in the same
        // way.
        QCOMPARE(TextCodec::firstUnmappable1251(QString(QChar(0xDC00))), QString(QChar(0xDC00)));
        // Left out: an invisible byte order mark in the middle of a text.
        QCOMPARE(TextCodec::encode1251(QStringLiteral("а\uFEFFб")), std::optional<QByteArray>("\xE0\xE1"));
    }

    // Unlike the settings file, which needs a mark to be taken as UTF-8, this decoding accepts
    // UTF-8 without one.
    void utf8OrCodePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        const QString phrase = QStringLiteral("Сварка ±1°");
        // The first two bytes are D1 and E2. In UTF-8 D1 must be followed by a byte from 80 to BF,
        // so the text is not valid UTF-8 and is read by the code page.
        QTest::newRow("windows-1251") << *TextCodec::encode1251(phrase) << phrase;
        QTest::newRow("utf-8") << phrase.toUtf8() << phrase;
        QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBF") + phrase.toUtf8() << phrase;
        QTest::newRow("ascii") << QByteArray("$$$Common") << QStringLiteral("$$$Common");
    }

    void utf8OrCodePage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(TextCodec::decodeUtf8Or1251(bytes, QStringLiteral("Zarn.txt")), text);
    }

    // CR LF, LF and CR each end a line, and CR LF counts once. An end closes its line and does not
    // open another, so "a\r\nb\r\n" has two lines, not three.
    void splitFileLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList {"a", "b"};
        QTest::newRow("no final end") << "a\r\nb" << QStringList {"a", "b"};
        QTest::newRow("empty lines kept") << "a\r\n\r\nb\r\n" << QStringList {"a", "", "b"};
        QTest::newRow("LF and CR") << "a\nb\rc" << QStringList {"a", "b", "c"};
        QTest::newRow("empty") << "" << QStringList {};
        QTest::newRow("one empty line") << "\r\n" << QStringList {""};
    }

    void splitFileLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(TextCodec::splitFileLines(text), lines);
    }

    // The first write shows the exact bytes and leaves a file behind. The second has to fail and
    // leave that file as it was.
    void writeLinesIsWholeOrNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        TextFile::writeLines1251(path, {QStringLiteral("$$$Профиль"), QString(), QStringLiteral("±")});
        // One byte for each Cyrillic letter, CR LF after each line and also after the last. The
        // empty string in the middle gives a line end alone.
        QCOMPARE(TextFile::readAll(path), QByteArray("$$$\xCF\xF0\xEE\xF4\xE8\xEB\xFC\r\n\r\n\xB1\r\n"));

        try {
            // The first line could be written and only the second cannot, so a writer that worked
            // line by line would already have spoilt the file when it failed.
            TextFile::writeLines1251(path, {QStringLiteral("новое"), QStringLiteral("β")});
            QFAIL("an unmappable character was written");
        } catch (const ZarnError &e) {
            // The message must hold both the character and the number of its line, counted from 1.
            QVERIFY2(e.message().contains(QStringLiteral("β")) && e.message().contains(QStringLiteral("строке 2")),
                     qPrintable(e.message()));
        }
        QCOMPARE(TextFile::readAll(path).left(3), QByteArray("$$$"));
    }

    void missingFileNamesIt()
    {
        try {
            TextFile::readAll(QStringLiteral("/nonexistent/Zarn.txt"));
            QFAIL("no error");
        } catch (const ZarnError &e) {
            QVERIFY(e.message().contains(QStringLiteral("Zarn.txt")));
        }
    }

    // A file that cannot be read or written is told in Russian alone.
    void fileFailuresAreRussian_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("reading a missing file") << "нет.txt" << false << "файл не найден.";
        QTest::newRow("reading a folder") << "папка" << false << "это папка, а не файл.";
        // Only the start of the reason is given, because the check asks how the message begins and
        // this one goes on after the quotation mark.
        QTest::newRow("writing into a missing folder") << "нет/файл.txt" << true << "нет папки «";
        QTest::newRow("writing over a folder") << "папка" << true << "это папка, а не файл.";
        QTest::newRow("reading a link to itself")
            << "петля" << false << "это ссылка, которая никуда не ведёт или ведёт по кругу.";
    }
    void fileFailuresAreRussian()
    {
        QFETCH(QString, name);
        QFETCH(bool, writing);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("папка")));
        // The link is given its own path as target, so following it never ends at a file.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("петля")), dir.filePath(QStringLiteral("петля"))));
        // The folder and the link exist in each row, the rest does not. Thus нет.txt is a missing
        // file, and нет/файл.txt lies in a missing folder.
        const QString path = dir.filePath(name);
        try {
            if (writing)
                TextFile::writeLines1251(path, {QStringLiteral("строка")});
            else
                TextFile::readAll(path);
            QFAIL("the file was taken");
        } catch (const ZarnError &error) {
            // The opening words depend on the direction, open or write, and then comes the path as
            // quotedPath shows it. Comparing from the very start leaves no room for a system
            // message in another language before the reason.
            const QString start = (writing ? QStringLiteral("Не удалось записать файл %1: ")
                                           : QStringLiteral("Не удалось открыть файл %1: "))
                                      .arg(TextFile::quotedPath(path));
            QVERIFY2(error.message().startsWith(start + reason), qPrintable(error.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestTextAndNumbers)
#include "test_text_and_numbers.moc"
