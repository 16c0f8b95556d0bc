/*
 * Checks that russianCount puts a number before the Russian noun form that goes with it, for two
 * nouns, rows and profiles. Each table row gives one count with both expected texts, and the test
 * method runs once per row, so both nouns are held to the same rule.
 */
#include "store/russian_count.h"

#include <QTest>

class TestRussianCount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formFollowsTheNumber_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("profiles");

        QTest::newRow("0") << qint64(0) << "0 строк"
                           << "0 профилей";
        QTest::newRow("1") << qint64(1) << "1 строка"
                           << "1 профиль";
        QTest::newRow("2") << qint64(2) << "2 строки"
                           << "2 профиля";
        QTest::newRow("4") << qint64(4) << "4 строки"
                           << "4 профиля";
        QTest::newRow("5") << qint64(5) << "5 строк"
                           << "5 профилей";
        // The last two digits decide before the last one does: 11 ends in 1, yet it takes the form
        // of 5, not that of 1.
        QTest::newRow("11 to 14 take the many form") << qint64(11) << "11 строк"
                                                     << "11 профилей";
        QTest::newRow("12") << qint64(12) << "12 строк"
                            << "12 профилей";
        QTest::newRow("14") << qint64(14) << "14 строк"
                            << "14 профилей";
        QTest::newRow("21") << qint64(21) << "21 строка"
                            << "21 профиль";
        QTest::newRow("50") << qint64(50) << "50 строк"
                            << "50 профилей";
        QTest::newRow("101") << qint64(101) << "101 строка"
                             << "101 профиль";
        QTest::newRow("102") << qint64(102) << "102 строки"
                             << "102 профиля";
        // The exception holds past a hundred too: 111 goes like 11, while 101 above goes like 1.
        QTest::newRow("111") << qint64(111) << "111 строк"
                             << "111 профилей";
        QTest::newRow("112") << qint64(112) << "112 строк"
                             << "112 профилей";
        QTest::newRow("1000001") << qint64(1000001) << "1000001 строка"
                                 << "1000001 профиль";
    }

    void formFollowsTheNumber()
    {
        QFETCH(qint64, count);
        // QTEST compares with the named column of the current row, so only the count has to be
        // fetched.
        QTEST(russianCount(count, RussianNouns::Rows), "rows");
        QTEST(russianCount(count, RussianNouns::Profiles), "profiles");
    }
};

QTEST_GUILESS_MAIN(TestRussianCount)
#include "test_russian_count.moc"
