// The words of a library read before the window's first paint are gathered
// only once it has been painted; a menu asked for before then still knows them.

#include "store/phrase_library.h"
#include "ui/row_spelling.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

class TestSpellingBeforePaint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuBeforeTheFirstPaint_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("offered");
        QTest::newRow("a word of the library") << QStringLiteral("прм") << false;
        QTest::newRow("a word of neither") << QStringLiteral("тверость") << true;
    }
    void menuBeforeTheFirstPaint()
    {
        QFETCH(QString, word);
        QFETCH(bool, offered);
        QTemporaryDir dir;
        RowSpelling spelling(dir.filePath(QStringLiteral("Zarn_Dict.txt")), [](QLineEdit *, const QString &, int) {});
        QWidget window;  // never shown: its first paint never comes
        spelling.startOnceShown(&window);
        PhraseLibrary library;
        library.categoryNames << QStringLiteral("Покрытия");
        library.phrases << QStringList {QStringLiteral("Хим. Окс. прм.")};
        spelling.setPhraseWords(QStringLiteral("Zarn.txt"), library);
        QLineEdit edit(QStringLiteral("Покрытие прм и тверость"));
        spelling.watch(&edit);

        const QList<MarkAction> actions = spelling.menuActions(&edit, int(edit.text().indexOf(word)) + 1);
        if (actions.size() == 1 && actions.first().text.contains(QStringLiteral("недоступна")))
            QSKIP("no Russian dictionary on this machine");
        QCOMPARE(!actions.isEmpty(), offered);
    }
};

QTEST_MAIN(TestSpellingBeforePaint)
#include "test_spelling_before_paint.moc"
