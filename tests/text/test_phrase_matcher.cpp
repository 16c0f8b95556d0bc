/*
 * Checks that a search over a small library of Russian phrases finds the right ones and ranks them
 * in the right order. The table in finds_data pairs a query with its expected hits; finds builds a
 * PhraseMatcher over the shared Library, runs the query and compares the hits as "category/phrase"
 * strings made by places. The expected places in that table count positions in Library, so moving
 * or rewording a phrase there means going through the table again. The remaining tests build
 * libraries of their own where they need equal phrases or more matches than the limit lets
 * through.
 */
#include "text/phrase_matcher.h"

#include <QTest>

namespace {

// Three categories of requirements as designers write them.
const PhraseLibrary Library {
    {"Размеры", "Покрытия", "Сварка"},
    {
        {"Неуказанные предельные отклонения размеров: H14, h14, ±IT14/2.", "Размеры для справок.",
         "Общие допуски по ГОСТ 30893.1-2002-m."},
        {"Покрытие: Хим. Окс. прм.", "Острые кромки притупить R0,3...0,5.", "Ёлочные пазы зачистить."},
        {"Сварные швы по ГОСТ 5264-80.", "Швы сварные зачистить от брызг.",
         "Сварные швы контролировать внешним осмотром.", "Допускается сварка полуавтоматом в среде CO2.",
         "Сварка в среде аргона допускается только для ответственных швов."},
    }};

// "category/phrase" of each hit, in the order found.
QStringList places(const QVector<PhraseHit> &hits)
{
    // Both numbers count from 1, so the first phrase of the first category is "1/1". The tests
    // compare whole lists, so the right hits in the wrong order fail as well.
    QStringList found;
    for (const PhraseHit &hit : hits)
        found << QStringLiteral("%1/%2").arg(hit.category).arg(hit.phrase);
    return found;
}

}  // namespace

class TestPhraseMatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finds_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("latin, either case") << "h14" << QStringList {"1/1"};
        QTest::newRow("latin capitals") << "H14" << QStringList {"1/1"};
        QTest::newRow("cyrillic capitals") << "НЕУКАЗАННЫЕ" << QStringList {"1/1"};
        QTest::newRow("mixed cyrillic case") << "ОтКлОн" << QStringList {"1/1"};
        QTest::newRow("е finds ё") << "елоч" << QStringList {"2/3"};
        QTest::newRow("ё finds ё") << "ёлоч" << QStringList {"2/3"};
        QTest::newRow("capital ё") << "ЁЛОЧНЫЕ" << QStringList {"2/3"};
        // The query is folded like the phrases: a ё typed where the library has е still matches.
        QTest::newRow("ё finds е") << "прёдельные" << QStringList {"1/1"};

        QTest::newRow("sign and digits") << "±it14" << QStringList {"1/1"};
        // A sign ends a word, so "it14" begins right after the ± of "±IT14/2", while the row above
        // finds the same place with the sign typed.
        QTest::newRow("letters after a sign") << "it14" << QStringList {"1/1"};
        QTest::newRow("with its comma") << "h14," << QStringList {"1/1"};
        QTest::newRow("standard number") << "30893" << QStringList {"1/3"};
        QTest::newRow("year after a dash") << "2002" << QStringList {"1/3"};
        QTest::newRow("decimal comma") << "0,5" << QStringList {"2/2"};
        QTest::newRow("radius") << "r0,3" << QStringList {"2/2"};

        QTest::newRow("inside a word") << "варные" << QStringList {};
        // A match has to begin where a word or number begins; 893 stands inside 30893.
        QTest::newRow("inside a number") << "893" << QStringList {};
        QTest::newRow("end of a word") << "ромки" << QStringList {};
        // The typed word must be the beginning of the phrase's word, not the reverse: "брызги" is
        // one letter longer than the "брызг" of 3/2.
        QTest::newRow("longer than the word") << "сварные брызги" << QStringList {};
        // Phrases 3/1 to 3/3 have "Сварные" and 3/5 has "аргона", but no phrase has both.
        QTest::newRow("every word must match") << "сварные аргона" << QStringList {};
        QTest::newRow("nothing typed") << "" << QStringList {};
        QTest::newRow("blanks only") << "  \t " << QStringList {};

        QTest::newRow("two words") << "сварные брыз" << QStringList {"3/2"};
        QTest::newRow("in any order") << "гост сварные" << QStringList {"3/1"};
        QTest::newRow("blanks around words") << "  гост   сварные " << QStringList {"3/1"};
        // All three lie side by side: the shorter phrases come first.
        QTest::newRow("shorter first") << "сварн" << QStringList {"3/1", "3/2", "3/3"};
        // Typed order earns nothing: 3/2 reads "Швы сварные" exactly, yet 3/1 precedes it with 28
        // characters against 31.
        QTest::newRow("side by side, shorter first") << "швы сварные" << QStringList {"3/1", "3/2", "3/3"};
        // One word between them beats two, though the phrase is longer.
        QTest::newRow("fewer words between") << "сварка среде" << QStringList {"3/5", "3/4"};
        // "по" also begins "Покрытие" and "полуавтоматом", which hold no "ГОСТ".
        QTest::newRow("short word") << "по гост" << QStringList {"3/1", "1/3"};
        QTest::newRow("three words") << "сварка среде швов" << QStringList {"3/5"};
    }

    void finds()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        const PhraseMatcher matcher(Library);
        QCOMPARE(places(matcher.find(query)), found);
    }

    void hitsCarryPhraseAndCategory()
    {
        const PhraseMatcher matcher(Library);
        const QVector<PhraseHit> hits = matcher.find("кромки");
        QCOMPARE(hits.size(), 1);
        // The hit carries the phrase as the library spells it, not its folded form.
        QCOMPARE(hits[0].text, "Острые кромки притупить R0,3...0,5.");
        QCOMPARE(hits[0].categoryName, "Покрытия");
        // 3 + 3 + 5 phrases over the three categories.
        QCOMPARE(matcher.phraseCount(), 11);
    }

    // The same phrase in two categories is found in both, in library order.
    void aPhraseInTwoCategories()
    {
        const PhraseMatcher matcher(PhraseLibrary {{"А", "Б"}, {{"Сталь 45"}, {"Сталь 45", "Сталь 40Х"}}});
        // "Сталь 45" has 8 characters and "Сталь 40Х" has 9, so both copies of the shorter phrase
        // precede 2/2.
        QCOMPARE(places(matcher.find("сталь 4")), (QStringList {"1/1", "2/1", "2/2"}));
        QCOMPARE(places(matcher.find("40х")), QStringList {"2/2"});
    }

    void atMostTheLimit()
    {
        PhraseLibrary library;
        for (int c = 1; c <= 3; ++c) {
            library.categoryNames << QStringLiteral("Категория %1").arg(c);
            QStringList phrases;
            for (int k = 1; k <= 150; ++k)
                phrases << QStringLiteral("Фраза номер %1").arg(k);
            library.phrases << phrases;
        }
        const PhraseMatcher matcher(library);
        // All 450 phrases match, so the limit decides how many come back.
        const QVector<PhraseHit> hits = matcher.find("ФРАЗА");
        QCOMPARE(hits.size(), PhraseMatcher::DefaultLimit);
        // Shorter first, library order among phrases of one length: 1 … 9 of
        // every category, then 10 … 99.
        QCOMPARE(places(hits.mid(0, 3)), (QStringList {"1/1", "1/2", "1/3"}));
        // The nine one-digit phrases of a category fill nine places: index 8 is 1/9 and index 9
        // starts the second category.
        QCOMPARE(places(hits.mid(8, 3)), (QStringList {"1/9", "2/1", "2/2"}));
        QCOMPARE(places(hits.mid(27, 2)), (QStringList {"1/10", "1/11"}));
        for (qsizetype i = 1; i < hits.size(); ++i)
            QVERIFY(hits[i - 1].text.size() <= hits[i].text.size());
        // A smaller limit cuts the same ranking short, so ranking has to come before cutting.
        QCOMPARE(matcher.find("фраза", 5), hits.mid(0, 5));
        // Just one phrase in each category has a number beginning with 150.
        QCOMPARE(matcher.find("фраза номер 150").size(), 3);
        QVERIFY(matcher.find("фраза", 0).isEmpty());
    }

    // U+1D400 takes two UTF-16 units, so a fold that went by whole characters could shorten the
    // text and shift every later word start.
    void foldsCaseAndYo()
    {
        QCOMPARE(PhraseMatcher::fold("ЁЖИК Ёлка ёж H14 ±IT"), "ежик елка еж h14 ±it");
        // Length and places are kept, so that word starts stay where they were.
        QCOMPARE(PhraseMatcher::fold("Шов \U0001D400 Ё").size(), QString("Шов \U0001D400 Ё").size());
    }
};

QTEST_GUILESS_MAIN(TestPhraseMatcher)
#include "test_phrase_matcher.moc"
