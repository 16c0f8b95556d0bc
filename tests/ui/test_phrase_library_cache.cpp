#include "ui/phrase_library_cache.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The window's libraries: a file is decoded again only when its size or its
// modification time says it was changed.
class TestPhraseLibraryCache : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    QString write(const QString &name, const QStringList &lines, const QDateTime &modified = {})
    {
        const QString path = dir_.filePath(name);
        TextFile::writeLines1251(path, lines);
        if (modified.isValid()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(modified, QFileDevice::FileModificationTime))
                qWarning("cannot set the time of %s", qPrintable(path));
        }
        return path;
    }

private Q_SLOTS:
    void readsAgainOnlyAfterAChange_data()
    {
        QTest::addColumn<QStringList>("edited");
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<QString>("firstPhrase");
        // The same size and time: a file that nobody saved is not read again,
        // whatever the bytes (the same length here) now say.
        QTest::newRow("unchanged") << QStringList {"$$$Общие", "Фраза Б"} << 0 << "Фраза А";
        QTest::newRow("saved later") << QStringList {"$$$Общие", "Фраза Б"} << 5 << "Фраза Б";
        QTest::newRow("another size") << QStringList {"$$$Общие", "Фраза Бе"} << 0 << "Фраза Бе";
    }

    void readsAgainOnlyAfterAChange()
    {
        QFETCH(QStringList, edited);
        QFETCH(int, secondsLater);
        QFETCH(QString, firstPhrase);
        const QDateTime saved = QDateTime::currentDateTime().addSecs(-60);
        const QString path = write("Zarn.txt", {"$$$Общие", "Фраза А"}, saved);
        PhraseLibraryCache cache;
        // Whoever keeps something made of a library (the spelling, its words)
        // hears of each library read from its file, and only of those.
        QStringList told;
        cache.setReadHook([&told, path](const QString &readPath, const PhraseLibrary &library) {
            QCOMPARE(readPath, path);
            told << library.phrasesOf(1);
        });
        QCOMPARE(cache.library(path).phrasesOf(1), QStringList {"Фраза А"});
        write("Zarn.txt", edited, saved.addSecs(secondsLater));
        QCOMPARE(cache.library(path).phrasesOf(1), QStringList {firstPhrase});
        QCOMPARE(cache.library(path).phrasesOf(1), QStringList {firstPhrase});
        QStringList expected {"Фраза А"};
        if (firstPhrase != expected.first())
            expected << firstPhrase;
        QCOMPARE(told, expected);
    }

    // Each mode keeps its own library: switching back reads nothing.
    void keepsOneLibraryPerFile()
    {
        const QDateTime saved = QDateTime::currentDateTime().addSecs(-60);
        const QString requirements = write("Zarn.txt", {"$$$Общие", "Сталь"}, saved);
        const QString characteristics = write("TX.txt", {"$$$Параметры", "Масса"}, saved);
        PhraseLibraryCache cache;
        QCOMPARE(cache.library(requirements).categoryNames, QStringList {"Общие"});
        QCOMPARE(cache.library(characteristics).categoryNames, QStringList {"Параметры"});
        // Saved again with the same size and time: not read again.
        write("Zarn.txt", {"$$$Общее", "Сталь"}, saved);
        write("TX.txt", {"$$$Параметр1", "Масса"}, saved);
        QCOMPARE(cache.library(requirements).categoryNames, QStringList {"Общие"});
        QCOMPARE(cache.library(characteristics).categoryNames, QStringList {"Параметры"});
    }

    // The search index is built once for a library as read, and anew only
    // after the library was read anew; it follows the reading, not the file.
    void theIndexFollowsTheReading()
    {
        const QDateTime saved = QDateTime::currentDateTime().addSecs(-60);
        const QString path = write("Index.txt", {"$$$Общие", "Сталь 45"}, saved);
        PhraseLibraryCache cache;
        QVERIFY(!cache.matcher(path));
        cache.library(path);
        const auto first = cache.matcher(path);
        QVERIFY(first);
        QCOMPARE(first->find("сталь").size(), 1);
        QCOMPARE(cache.matcher(path), first);
        cache.library(path);
        QCOMPARE(cache.matcher(path), first);

        write("Index.txt", {"$$$Общие", "Сталь 40Х", "Латунь"}, saved.addSecs(5));
        // Not read yet: the index still answers for what the window shows.
        QCOMPARE(cache.matcher(path), first);
        cache.library(path);
        const auto second = cache.matcher(path);
        QVERIFY(second != first);
        QCOMPARE(second->find("латунь").size(), 1);
        QCOMPARE(first->find("латунь").size(), 0);
    }

    // A file that went away is an error at the next reading, as without the cache.
    void aMissingFileStillStops()
    {
        const QString path = write("Gone.txt", {"$$$Общие", "Сталь"});
        PhraseLibraryCache cache;
        QCOMPARE(cache.library(path).categoryCount(), 1);
        QVERIFY(QFile::remove(path));
        QVERIFY_THROWS_EXCEPTION(ZarnError, cache.library(path));
        write("Gone.txt", {"$$$Снова", "Сталь"});
        QCOMPARE(cache.library(path).categoryNames, QStringList {"Снова"});
    }
};

QTEST_GUILESS_MAIN(TestPhraseLibraryCache)
#include "test_phrase_library_cache.moc"
