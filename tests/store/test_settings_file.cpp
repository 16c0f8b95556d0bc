/*
 * Checks how the settings file is read as numbers, read as raw texts for the dialog, and saved.
 * Most tests put exact bytes into one file in a temporary folder, call the store on it, and
 * compare the result or the text of the ZarnError. The file is shared by the whole run, so a test
 * first writes, saves or removes it and does not lean on what an earlier one left. The two ways of
 * reading differ on purpose: numbers need five lines and are parsed, texts need six and are handed
 * over as they stand.
 */
#include "store/settings_file.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The refusal tests look for this file name in the error message, so the name here and the one
    // sought there must stay the same.
    QString path() const { return dir.filePath(QStringLiteral("Zarn.ini")); }

    // Takes bytes, not text, so that a test can set the encoding, the byte order mark and the line
    // ends itself. The file is closed when the function returns, so the bytes are on disk before
    // the store opens it.
    void writeRaw(const QByteArray &bytes)
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The file's lines as they stand, read past the store.
    QStringList rawLines() const { return TextCodec::splitFileLines(TextCodec::decode1251(TextFile::readAll(path()))); }

private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<float>("paragraph");
        QTest::addColumn<float>("indent");
        QTest::addColumn<bool>("period");

        QTest::newRow("old style with corrections")
            << QByteArray("-10\r\n5\r\n-7\r\n7\r\n1\r\n1\r\n") << "ru_RU" << -0.01f << 0.005f << -7.f << 7.f << true;
        QTest::newRow("new style") << QByteArray("0\r\n0\r\n15\r\n6\r\n0\r\n0\r\n") << "ru_RU" << 0.f << 0.f << 15.f
                                   << 6.f << false;
        QTest::newRow("period 01") << QByteArray("0\r\n0\r\n15\r\n6\r\n01\r\n0\r\n") << "ru_RU" << 0.f << 0.f << 15.f
                                   << 6.f << true;
        QTest::newRow("period 1,0 russian")
            << QByteArray("0\r\n0\r\n15\r\n6\r\n1,0\r\n0\r\n") << "ru_RU" << 0.f << 0.f << 15.f << 6.f << true;
        QTest::newRow("period 1.0 C") << QByteArray("0\r\n0\r\n15\r\n6\r\n1.0\r\n0\r\n") << "C" << 0.f << 0.f << 15.f
                                      << 6.f << true;
        // Only the value 1 switches the period on. This row and the next two, -1 and 0,5, would
        // fail if the code asked merely for something other than zero.
        QTest::newRow("period 2") << QByteArray("0\r\n0\r\n15\r\n6\r\n2\r\n0\r\n") << "ru_RU" << 0.f << 0.f << 15.f
                                  << 6.f << false;
        QTest::newRow("period -1") << QByteArray("0\r\n0\r\n15\r\n6\r\n-1\r\n0\r\n") << "ru_RU" << 0.f << 0.f << 15.f
                                   << 6.f << false;
        QTest::newRow("period 0,5") << QByteArray("0\r\n0\r\n15\r\n6\r\n0,5\r\n0\r\n") << "ru_RU" << 0.f << 0.f << 15.f
                                    << 6.f << false;
        // Blanks on either side of a value are dropped before parsing: "  12  " gives 0.012, and "
        // 1 " still switches the period on.
        QTest::newRow("blanks around") << QByteArray("  12  \r\n0\r\n 2,5\r\n6 \r\n 1 \r\n2\r\n") << "ru_RU" << 0.012f
                                       << 0.f << 2.5f << 6.f << true;
        QTest::newRow("five lines serve")
            << QByteArray("0\r\n0\r\n15\r\n6\r\n0\r\n") << "ru_RU" << 0.f << 0.f << 15.f << 6.f << false;
        QTest::newRow("bare LF and a sign")
            << QByteArray("+3\n0\n15\n6\n0\n0\n") << "C" << 0.003f << 0.f << 15.f << 6.f << false;
        // An editor may save the file in another encoding with its mark.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF-10\r\n5\r\n-7\r\n7\r\n1\r\n1\r\n") << "C"
                                             << -0.01f << 0.005f << -7.f << 7.f << true;
        // The literal is cut after each \0 that a digit would follow, because "\01" would be read
        // as a single octal escape. The length must be given, as the constructor would otherwise
        // stop at the first zero byte: 44 bytes are the mark and 21 characters of two bytes each.
        QTest::newRow("UTF-16 LE with its mark") << QByteArray("\xFF\xFE"
                                                               "-\0"
                                                               "1\0"
                                                               "0\0"
                                                               "\r\0\n\0"
                                                               "5\0\r\0\n\0"
                                                               "-\0"
                                                               "7\0\r\0\n\0"
                                                               "7\0\r\0\n\0"
                                                               "1\0\r\0\n\0"
                                                               "1\0\r\0\n\0",
                                                               44)
                                                 << "C" << -0.01f << 0.005f << -7.f << 7.f << true;
        // Here the high byte comes first, so each zero precedes its character, and it needs a
        // literal of its own before a digit. The 24 bytes are the mark and 11 characters: 3, 4,
        // 15, 6 and 0, each ended by a CR with no LF.
        QTest::newRow("UTF-16 BE with its mark, CR alone") << QByteArray("\xFE\xFF"
                                                                         "\0"
                                                                         "3"
                                                                         "\0\r"
                                                                         "\0"
                                                                         "4"
                                                                         "\0\r"
                                                                         "\0"
                                                                         "1"
                                                                         "\0"
                                                                         "5"
                                                                         "\0\r"
                                                                         "\0"
                                                                         "6"
                                                                         "\0\r"
                                                                         "\0"
                                                                         "0"
                                                                         "\0\r",
                                                                         24)
                                                           << "C" << 0.003f << 0.004f << 15.f << 6.f << false;
        // Only the lines read matter: a tail of anything, however long, is not read.
        QTest::newRow("a long broken tail after the lines") << QByteArray("\xEF\xBB\xBF"
                                                                          "0\r\n0\r\n15\r\n6\r\n0\r\n0\r\n")
                + QByteArray(4 << 20, '\xFF') << "C" << 0.f << 0.f
                                                            << 15.f << 6.f << false;
        // The sixth line is exactly 1000 characters long, which is still within the limit. The
        // refusals below use 1001 to step over it.
        QTest::newRow("a line of a thousand signs still serves")
            << QByteArray("0\r\n0\r\n15\r\n6\r\n0\r\n") + QByteArray(1000, 'x') << "C" << 0.f << 0.f << 15.f << 6.f
            << false;
        QTest::newRow("garbage sixth line ignored")
            << QByteArray("0\r\n0\r\n15\r\n6\r\n0\r\nxyz\r\n") << "ru_RU" << 0.f << 0.f << 15.f << 6.f << false;
    }

    // QCOMPARE allows floats a small relative difference, so -10 divided down to -0.01 need not
    // match to the last bit. An expected 0 has no such margin and is met by 0 alone.
    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, locale);
        writeRaw(content);
        const Settings s = SettingsFile::read(path(), QLocale(locale));
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(float, paragraph);
        QFETCH(float, indent);
        QFETCH(bool, period);
        QCOMPARE(s.insertOffsetX, x);
        QCOMPARE(s.insertOffsetY, y);
        QCOMPARE(s.paragraphIndent, paragraph);
        QCOMPARE(s.textIndent, indent);
        QCOMPARE(s.periodAfterNumber(), period);
    }

    // The last column is a piece of the message that must appear. A line that is absent is told as
    // "нет строки N" and one that is there but bad as "строка N", counted from 1 in both cases.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("mentioned");

        QTest::newRow("short file") << QByteArray("0\r\n0\r\n15\r\n6\r\n") << "ru_RU"
                                    << "нет строки 5";
        QTest::newRow("empty file") << QByteArray() << "ru_RU"
                                    << "нет строки 1";
        QTest::newRow("not a number") << QByteArray("0\r\n0\r\nабзац\r\n6\r\n0\r\n0\r\n") << "ru_RU"
                                      << "строка 3";
        QTest::newRow("empty line") << QByteArray("0\r\n\r\n15\r\n6\r\n0\r\n0\r\n") << "ru_RU"
                                    << "строка 2";
        // Blanks are dropped only at the ends. One between two digits makes the value no number.
        QTest::newRow("two numbers") << QByteArray("0\r\n0\r\n15\r\n6\r\n1 1\r\n0\r\n") << "ru_RU"
                                     << "строка 5";
        // A line longer than any value is refused at once, named.
        QTest::newRow("a number of a megabyte") << QByteArray(1 << 20, '7') << "C"
                                                << "строка 1: строка длиннее 1000 знаков";
        // One character over the limit of 1000. The two good lines before it show that the number
        // in the message is that of the long line, not always 1.
        QTest::newRow("a long third line") << QByteArray("0\r\n0\r\n") + QByteArray(1001, '1') + "\r\n6\r\n0\r\n"
                                           << "C"
                                           << "строка 3: строка длиннее 1000 знаков";
        // With the UTF-8 mark the bytes must be valid UTF-8, and \xFF never is. The mark stands in
        // a literal of its own because a hex escape takes in every hex digit after it, and the 0
        // would become part of \xBF.
        QTest::newRow("a broken sequence in a marked file") << QByteArray("\xEF\xBB\xBF"
                                                                          "0\r\n\xFF\r\n15\r\n6\r\n0\r\n")
                                                            << "C"
                                                            << "строка 2: байты, недопустимые";
    }

    // QFAIL leaves the function by a return, so the catch block sees nothing but what the store
    // throws. Both the file name and the expected piece must be in the message, since a user needs
    // the file as well as the line.
    void refusals()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, locale);
        QFETCH(QString, mentioned);
        writeRaw(content);
        try {
            SettingsFile::read(path(), QLocale(locale));
            QFAIL("a bad settings file was accepted");
        } catch (const ZarnError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("Zarn.ini")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(mentioned), qPrintable(e.message()));
        }
    }

    // A file written under one regional format is read under the other: the
    // value stands on line 3 (millimetres as they are) and on line 5, whose
    // exact 1 puts the period after the numbers.
    void eitherDecimalSeparator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<float>("number");

        // The same nine values run under both locales with the same results, which is the point of
        // the table: the locale must not change what is accepted.
        for (const char *locale : {"ru_RU", "C"}) {
            // Starts a row with a tag such as "ru_RU, comma" and fills the first column. It
            // returns the row by reference, so the caller streams the other three columns in the
            // order they were declared.
            const auto row = [locale](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", locale, name) << QString::fromLatin1(locale);
            };
            row("point") << QByteArray("2.5") << true << 2.5f;
            row("comma") << QByteArray("2,5") << true << 2.5f;
            row("minus and blanks") << QByteArray(" -7 ") << true << -7.f;
            row("one with a comma") << QByteArray("1,0") << true << 1.f;
            row("one with a point") << QByteArray("1.0") << true << 1.f;
            row("exponent") << QByteArray("1e3") << true << 1000.f;
            // A point and a comma together would need one of them to be a group separator, and
            // grouping is refused under either locale.
            row("grouped thousands") << QByteArray("1.000,5") << false << 0.f;
            row("two commas") << QByteArray("2,5,1") << false << 0.f;
            row("empty") << QByteArray("") << false << 0.f;
        }
    }

    void eitherDecimalSeparator()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, value);
        QFETCH(bool, ok);
        QFETCH(float, number);
        writeRaw("0\r\n0\r\n" + value + "\r\n6\r\n" + value + "\r\n0\r\n");
        try {
            const Settings s = SettingsFile::read(path(), QLocale(locale));
            QVERIFY2(ok, "a value that is no number was read");
            QCOMPARE(s.paragraphIndent, number);
            QCOMPARE(s.numberPoint, number);
            QCOMPARE(s.periodAfterNumber(), number == 1.f);
        } catch (const ZarnError &e) {
            QVERIFY2(!ok, qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("строка 3")), qPrintable(e.message()));
        }
    }

    void missingFile()
    {
        // An earlier test may have left the file in the shared folder. The result of the removal
        // does not matter, as the file may not exist yet when this test is run alone.
        QFile::remove(path());
        QVERIFY_THROWS_EXCEPTION(ZarnError, SettingsFile::read(path(), QLocale::c()));
        QVERIFY_THROWS_EXCEPTION(ZarnError, SettingsFile::readTexts(path()));
    }

    void textsForTheDialog_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("numberPoint");
        QTest::addColumn<int>("preset");
        QTest::newRow("new style") << QByteArray(" -10 \r\n5\r\n15\r\n6\r\n0\r\n0\r\n")
                                   << QStringList {" -10 ", "5", "15", "6"} << false << 0;
        QTest::newRow("old style, period")
            << QByteArray("0\r\n0\r\n-7\r\n7\r\n1\r\n1\r\n") << QStringList {"0", "0", "-7", "7"} << true << 1;
        QTest::newRow("own values, not numbers")
            << QByteArray("0\r\n0\r\nabc\r\n\r\n0\r\n2\r\n") << QStringList {"0", "0", "abc", ""} << false << 2;
        // " 0" with a blank is not the text "0", so the preset is 2. Nothing is trimmed here,
        // unlike in the reading of numbers.
        QTest::newRow("any other preset text")
            << QByteArray("0\r\n0\r\n3\r\n4\r\n0\r\n 0\r\n") << QStringList {"0", "0", "3", "4"} << false << 2;
        // 01 is a period for the reader of numbers but not for this one, which wants the single
        // character 1.
        QTest::newRow("a period only by exactly 1")
            << QByteArray("0\r\n0\r\n3\r\n4\r\n01\r\nx\r\n") << QStringList {"0", "0", "3", "4"} << false << 2;
        // Written by the dialog in Windows-1251: bytes that would pass for
        // UTF-8 read back as they were written.
        QTest::newRow("Windows-1251 that passes for UTF-8")
            << QByteArray("50\xEF\xBB\xBF\r\n\xD0\xB0\r\n3\r\n4\r\n0\r\n2\r\n")
            << QStringList {QStringLiteral("50п»ї"), QStringLiteral("Р°"), "3", "4"} << false << 2;
        // The same bytes D0 B0 that gave two characters in the row above are one Cyrillic letter
        // here, because the mark says UTF-8. The mark itself does not get into the first box.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF\xD0\xB0\r\n0\r\n3\r\n4\r\n0\r\n2\r\n")
                                             << QStringList {QStringLiteral("а"), "0", "3", "4"} << false << 2;
    }

    void textsForTheDialog()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, boxes);
        QFETCH(bool, numberPoint);
        QFETCH(int, preset);
        writeRaw(file);
        const SettingsTexts texts = SettingsFile::readTexts(path());
        // The extra parentheses keep the macro from taking the commas inside the braces as
        // separators of its own arguments.
        QCOMPARE((QStringList {texts.x, texts.y, texts.paragraph, texts.indent}), boxes);
        QCOMPARE(texts.numberPoint, numberPoint);
        QCOMPARE(texts.preset, preset);
    }

    void textsNeedSixLines()
    {
        writeRaw("0\r\n0\r\n15\r\n6\r\n0\r\n");
        try {
            SettingsFile::readTexts(path());
            QFAIL("five lines were taken for six");
        } catch (const ZarnError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("нет строки 6")), qPrintable(error.message()));
        }
    }

    void savingReplacesTheWholeFile()
    {
        // The old file has a seventh line and other values, so anything left over from it would
        // show in the comparison of bytes below.
        writeRaw("1\r\n2\r\n3\r\n4\r\n1\r\n2\r\nseventh line\r\n");
        SettingsFile::SaveIni(
            path(),
            {QStringLiteral(" 12 "), QStringLiteral("-3,5"), QStringLiteral("15"), QStringLiteral("6"), false, 0});
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole content is compared: four texts as typed, then 0 for no period and 0 for the
        // preset, each line ended by CR LF. The blanks around 12 are saved too, not trimmed.
        QCOMPARE(file.readAll(), QByteArray(" 12 \r\n-3,5\r\n15\r\n6\r\n0\r\n0\r\n"));
        file.close();

        // What was saved must serve both readers: as numbers " 12 " becomes 0.012 and -3,5 becomes
        // -0.0035, and as text the blanks come back.
        const Settings s = SettingsFile::read(path(), QLocale(QStringLiteral("ru_RU")));
        QCOMPARE(s.insertOffsetX, 0.012f);
        QCOMPARE(s.insertOffsetY, -0.0035f);
        QCOMPARE(SettingsFile::readTexts(path()).x, QStringLiteral(" 12 "));
    }

    void savingThePresetAndPeriod()
    {
        SettingsFile::SaveIni(
            path(), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("-7"), QStringLiteral("7"), true, 1});
        QCOMPARE(rawLines().mid(4), (QStringList {QStringLiteral("1"), QStringLiteral("1")}));
        SettingsFile::SaveIni(
            path(), {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), false, 2});
        QCOMPARE(rawLines().mid(4), (QStringList {QStringLiteral("0"), QStringLiteral("2")}));
    }

    void savingRefusesWhatTheCodePageCannotHold()
    {
        // A good file must be there first, so that the check at the end can tell an untouched file
        // from one emptied or half written.
        writeRaw("0\r\n0\r\n15\r\n6\r\n0\r\n0\r\n");
        QVERIFY_THROWS_EXCEPTION(ZarnError,
                                 SettingsFile::SaveIni(path(),
                                                       {QStringLiteral("1α2"), QStringLiteral("0"),
                                                        QStringLiteral("15"), QStringLiteral("6"), false, 0}));
        // The first line would read 1 and something more if writing had begun before the alpha was
        // found. It must still be the old 0.
        QCOMPARE(rawLines().at(0), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
