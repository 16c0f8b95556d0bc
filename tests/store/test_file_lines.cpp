// The lines taken one at a time are the lines of the whole file decoded and
// split, with the same refusals; and a library refused at its limits is
// refused there, whatever the rest of the file holds.

#include "file_fixture.h"
#include "store/phrase_library.h"
#include "store/text_codec.h"
#include "core/zarn_error.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What one way of reading gave. An empty error means the bytes were accepted; otherwise lines may
// be empty or hold just the part read before the refusal.
struct Outcome
{
    QStringList lines;
    QString error;
};

// Gives the expected outcome by decoding everything before splitting, so a refusal leaves no
// lines. It passes the same file name as oneByOne, which keeps the messages comparable.
Outcome whole(const QByteArray &bytes)
{
    Outcome outcome;
    try {
        outcome.lines = TextCodec::splitFileLines(TextCodec::decodeUtf8Or1251(bytes, QStringLiteral("f.txt")));
    } catch (const ZarnError &error) {
        outcome.error = error.message();
    }
    return outcome;
}

// Takes the lines until next() gives nothing. An empty line is still a value and does not end the
// loop.
Outcome oneByOne(const QByteArray &bytes)
{
    Outcome outcome;
    TextCodec::FileLines lines(bytes, QStringLiteral("f.txt"));
    try {
        int number = 0;
        while (const auto line = lines.next()) {
            outcome.lines << *line;
            // lineNumber() belongs to the line just taken and counts from 1. A wrong count is put
            // into error, where the comparison with the whole file's outcome shows it.
            if (lines.lineNumber() != ++number)
                outcome.error = QStringLiteral("line %1 numbered %2").arg(number).arg(lines.lineNumber());
        }
    } catch (const ZarnError &error) {
        outcome.error = error.message();
    }
    return outcome;
}

// The byte order mark comes first, so raw code units can be appended behind the result to build
// broken text.
QByteArray utf16(const QString &text, bool big)
{
    QStringEncoder encoder(big ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::WriteBom);
    return encoder(text);
}

}  // namespace

class TestFileLines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void asTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Mixes CR LF, LF and CR alone, has an empty line and ends without a line end.
        const QString mixed = QStringLiteral("$$$Общие\r\nРазмеры\nдля\rсправок\r\n\r\nконец");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line end") << QByteArray("\r\n");
        QTest::newRow("CR then CR LF") << QByteArray("a\r\r\nb");
        QTest::newRow("ASCII, no final line end") << QByteArray("$$$A\nb");
        QTest::newRow("Windows-1251") << *TextCodec::encode1251(mixed);
        QTest::newRow("Windows-1251, final CR") << *TextCodec::encode1251(mixed + QLatin1Char('\r'));
        QTest::newRow("UTF-8 without mark") << mixed.toUtf8();
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + mixed.toUtf8();
        QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF");
        // The mark is a literal of its own because a letter a directly after \xBF would be read as
        // another digit of the escape.
        QTest::newRow("UTF-8 with mark, a bad byte in line 3")
            << QByteArray("\xEF\xBB\xBF") + QByteArray("a\r\nb\r\nc\xFF\r\nd");
        // D0 opens a two-byte sequence and the file ends before the second byte.
        QTest::newRow("UTF-8 with mark, a bad byte at the end") << QByteArray("\xEF\xBB\xBF") + QByteArray("a\nb\xD0");
        QTest::newRow("UTF-16 LE") << utf16(mixed, false);
        QTest::newRow("UTF-16 BE, final CR LF") << utf16(mixed + QStringLiteral("\r\n"), true);
        QTest::newRow("UTF-16 LE, a pair of surrogates") << utf16(QStringLiteral("a\n\U0001F600b\nc"), false);
        // The bytes are D83D, "c", CR, LF in little-endian order: a high surrogate followed by
        // something other than its low half.
        QTest::newRow("UTF-16 LE, a lone surrogate in line 2")
            << utf16(QStringLiteral("a\r\n"), false) + QByteArray::fromHex("3dd863000d000a00");
        // Here the unit after the high surrogate is the LF itself, so the fault lies right at the
        // line's edge.
        QTest::newRow("UTF-16 LE, a high surrogate before the line end")
            << utf16(QStringLiteral("a\n"), false) + QByteArray::fromHex("3dd80a006200");
        // Chopping one byte leaves half of the "c", so the odd byte stands alone after the line
        // end; in the next case it follows a complete character.
        QTest::newRow("UTF-16 BE cut after a line end") << utf16(QStringLiteral("ab\r\nc"), true).chopped(1);
        QTest::newRow("UTF-16 BE cut in the last line") << utf16(QStringLiteral("ab\r\ncd"), true).chopped(1);
        QTest::newRow("UTF-16 LE cut to half a mark") << QByteArray("\xFF\xFE\x61");
    }
    void asTheWholeFile()
    {
        QFETCH(QByteArray, bytes);
        const Outcome expected = whole(bytes);
        const Outcome taken = oneByOne(bytes);
        // Compared first, since it decides whether the lines mean anything.
        QCOMPARE(taken.error, expected.error);
        // A refused file gives its lines up to the refusal; they are no reading.
        if (expected.error.isEmpty())
            QCOMPARE(taken.lines, expected.lines);
    }

    // The line past the limit is refused as such, even where a byte further on
    // would make the file unreadable.
    void libraryRefusedAtTheLimit_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("message");
        QByteArray tooMany("\xEF\xBB\xBF$$$A\r\n");
        for (int i = 1; i <= MaxPhrases + 1; ++i)
            tooMany += "phrase " + QByteArray::number(i) + "\r\n";
        QTest::newRow("a phrase too many")
            << tooMany
            << QStringLiteral("строка %1: в категории «A» фраз больше %2.").arg(MaxPhrases + 2).arg(MaxPhrases);
        // Headings alone are not refused: the expected line is that of the phrase after
        // MaxCategories + 1 headings, which is MaxCategories + 2.
        QByteArray tooManyCategories("\xEF\xBB\xBF");
        for (int c = 1; c <= MaxCategories + 1; ++c)
            tooManyCategories += "$$$C" + QByteArray::number(c) + "\r\n";
        tooManyCategories += "phrase\r\n";
        QTest::newRow("a phrase in a category too many")
            << tooManyCategories
            << QStringLiteral("строка %1: фраза в категории %2, а категорий с фразами может быть не больше %3.")
                   .arg(MaxCategories + 2)
                   .arg(MaxCategories + 1)
                   .arg(MaxCategories);
    }
    void libraryRefusedAtTheLimit()
    {
        QFETCH(QByteArray, head);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // FF cannot occur in UTF-8, which the mark announces, so decoding the whole file first
        // would end in a different message.
        const QString path = writeFixture(dir, QStringLiteral("Zarn.txt"), head + "bad \xFF byte\r\n");
        try {
            readPhraseLibrary(path);
            QFAIL("a library beyond the limits was read");
        } catch (const ZarnError &error) {
            // Only the end is compared, which leaves open what the message puts before the line
            // number.
            QVERIFY2(error.message().endsWith(message), qPrintable(error.message()));
        }
    }
};

QTEST_MAIN(TestFileLines)
#include "test_file_lines.moc"
