/*
 * Checks a store of named profiles, each a list of rows, against the text file it is loaded from
 * and saved to. Most tests write a file into a temporary folder, load it, perhaps change the
 * store, and compare it through describe, which turns the whole store into a list of strings. The
 * saving tests also compare the file's bytes, since a save chooses the encoding and may leave the
 * file alone. Entry 0 of a store is special: it stands for "Нет", is not counted by count() and is
 * not written to the file, so real profiles are numbered from 1.
 */
#include "file_fixture.h"
#include "store/profile_store.h"
#include "store/text_codec.h"
#include "core/zarn_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The file gets the store's own file name, and the saving tests save over the path returned here.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    return writeFixture(dir, ProfileStore::fileName(), bytes);
}

// Every entry, "Нет" included, as "name:row count:row;row".
QStringList describe(const ProfileStore &store)
{
    QStringList out;
    // The loop includes count() itself, because entry 0 is not part of the count: three profiles
    // give four strings.
    for (int p = 0; p <= store.count(); ++p) {
        const QStringList rows = store.rows(p);
        // Profile A with rows a1 and a2 becomes "A:2:a1;a2". The row count is needed to tell no
        // rows, "A:0:", from one empty row, "A:1:". All three values go into one arg call, so a
        // percent sign in a name or a row is not taken for a place to fill.
        out << QStringLiteral("%1:%2:%3").arg(store.name(p), QString::number(rows.size()), rows.join(QLatin1Char(';')));
    }
    return out;
}

// Both ends are included, so numbered("r", 1, 51) gives 51 rows, one more than a profile may hold.
QStringList numbered(const QString &base, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << base + QString::number(i);
    return out;
}

// n profiles "P1" … "Pn" of one row each, as file lines.
QStringList profileLines(int n)
{
    QStringList lines;
    for (int p = 1; p <= n; ++p)
        lines << QStringLiteral("$$$P%1").arg(p) << QStringLiteral("r%1").arg(p);
    return lines;
}

QStringList profileEntries(int n)
{
    // What describe gives for a store loaded from profileLines(n), with the empty entry 0 in
    // front: n + 1 strings in all. The two functions have to change together.
    QStringList out {":0:"};
    for (int p = 1; p <= n; ++p)
        out << QStringLiteral("P%1:1:r%1").arg(p);
    return out;
}

}  // namespace

// The class has no members, and the tests make their own store and folder, so they do not depend
// on each other or on their order.
class TestProfileStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load_data();
    void load();
    void loadRefusals_data();
    void loadRefusals();
    void otherEncodings_data();
    void otherEncodings();
    void whatStandsInTheFilesPlace_data();
    void whatStandsInTheFilesPlace();
    void unreadableFileRefused_data();
    void unreadableFileRefused();
    void operations_data();
    void operations();
    void saveAndLoad();
    void saveFailure();
    void saveLeavesAnEqualFile_data();
    void saveLeavesAnEqualFile();
    void aSaveReadsBackAsWritten();
    void aSaveKeepsWhatWindows1251CannotCarry_data();
    void aSaveKeepsWhatWindows1251CannotCarry();
};

// The expected entries are in the form of describe, so each list begins with ":0:", the empty
// entry 0.
void TestProfileStore::load_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("three rows, then a profile without rows")
        << QStringList {"$$$Корпус", "Сталь 45.", "HRC 40...45.", "Покрытие Хим.Окс.прм.", "$$$Пустой"}
        << QStringList {":0:", "Корпус:3:Сталь 45.;HRC 40...45.;Покрытие Хим.Окс.прм.", "Пустой:0:"};
    // The rows are "", "b" and "". Joined by semicolons they read ";b;", and the 3 in front
    // confirms that both empty ones were kept.
    QTest::newRow("empty lines are empty rows") << QStringList {"$$$A", "", "b", ""} << QStringList {":0:", "A:3:;b;"};
    QTest::newRow("lines above the first profile are ignored")
        << QStringList {"x", "y", "$$$A", "a"} << QStringList {":0:", "A:1:a"};
    // Entry 0 and this profile both have an empty name. They differ by position: the rows of the
    // file go to entry 1, and entry 0 stays empty.
    QTest::newRow("$$$ alone names a profile with an empty name")
        << QStringList {"$$$", "a"} << QStringList {":0:", ":1:a"};
    QTest::newRow("names are not trimmed") << QStringList {"$$$  Вал ", "a"} << QStringList {":0:", "  Вал :1:a"};
    // The format has no way to escape the signs at the start of a line, which is why StoreProfile
    // refuses a row that begins with them.
    QTest::newRow("a row beginning with $$$ opens a profile")
        << QStringList {"$$$A", "a", "$$$b", "c"} << QStringList {":0:", "A:1:a", "b:1:c"};
    // Nothing in the file means no profiles, not a failure. Text without a profile is a different
    // case, refused in unreadableFileRefused_data.
    QTest::newRow("empty file") << QStringList {} << QStringList {":0:"};
    // Both limits reached at once and still accepted. The two lambdas are called on the spot to
    // build the lines and the entries.
    QTest::newRow("50 profiles of 50 rows") <<
        [] {
            QStringList lines;
            for (int p = 1; p <= 50; ++p)
                lines << QStringLiteral("$$$P%1").arg(p) << numbered("r", 1, 50);
            return lines;
        }() <<
        [] {
            QStringList out {":0:"};
            for (int p = 1; p <= 50; ++p)
                out << QStringLiteral("P%1:50:").arg(p) + numbered("r", 1, 50).join(QLatin1Char(';'));
            return out;
        }();
    // As with categories of phrases, a header beyond 50 is kept as long as no row follows it. With
    // one row it is refused, see loadRefusals_data.
    QTest::newRow("a 51st profile without rows is kept")
        << (profileLines(50) + QStringList {"$$$P51"}) << (profileEntries(50) + QStringList {"P51:0:"});
}

void TestProfileStore::load()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entries);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ProfileStore store = ProfileStore::load(writeFile(dir, cp1251Lines(lines)));
    QCOMPARE(describe(store), entries);
    // The expected list includes entry 0 and count() does not, hence the minus 1.
    QCOMPARE(store.count(), int(entries.size()) - 1);
    // In the list for the user entry 0 is shown as "Нет", while its name in the store is empty.
    // The names can therefore be compared from index 1 on.
    QCOMPARE(store.listEntries().first(), QStringLiteral("Нет"));
    QCOMPARE(store.listEntries().mid(1), store.names().mid(1));
}

void TestProfileStore::loadRefusals_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("mentions");

    QTest::newRow("51st profile with a row") << profileLines(51) << "строка 102";
    QTest::newRow("51 rows in a profile") << (QStringList {"$$$A"} + numbered("r", 1, 51)) << "строка 52";
    QTest::newRow("51 rows after lines above the first profile")
        << (QStringList {"x", "$$$B", "b", "$$$A"} + numbered("r", 1, 51)) << "строка 55";
}

void TestProfileStore::loadRefusals()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, mentions);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, cp1251Lines(lines));
    try {
        ProfileStore::load(path);
        // Reached only if load did not throw, so that an accepted file does not pass for a refused
        // one.
        QFAIL("a file beyond the limits was read");
    } catch (const ZarnError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        QVERIFY2(e.message().contains(mentions), qPrintable(e.message()));
    }

    // Nothing is written at this path. A missing file has to be refused by name and not taken for
    // an empty store.
    const QString missing = dir.filePath(QStringLiteral("нет такого.txt"));
    try {
        ProfileStore::load(missing);
        QFAIL("a missing file was read");
    } catch (const ZarnError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(missing)), qPrintable(e.message()));
    }
}

// Whatever stands where the file should be is told for what it is.
void TestProfileStore::whatStandsInTheFilesPlace_data()
{
    // Supplies the "kind" and "reason" columns fetched below, with the store's own wording for a
    // missing file.
    addStandInRows(QStringLiteral("Не найден файл профилей"));
}

void TestProfileStore::whatStandsInTheFilesPlace()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(ProfileStore::fileName());
    // Nothing was at the path before; the row's kind decides what the store finds there.
    QVERIFY(placeStandIn(kind, path));
    try {
        ProfileStore::load(path);
        QFAIL("the profiles were read");
    } catch (const ZarnError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
}

void TestProfileStore::otherEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");

    // One text in several encodings with one expected result: how the file was encoded must not
    // show in the store.
    const QString text = QStringLiteral("$$$Корпус\r\nСталь 45\r\n$$$Вал\r\nHRC 40\r\n");
    const QStringList entries {":0:", "Корпус:1:Сталь 45", "Вал:1:HRC 40"};
    // Read as the code page, the mark would make the first header a stray line.
    QTest::newRow("utf-8 with byte order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << entries;
    // This text has no line end after "HRC 40", and the last row has to be kept all the same.
    QTest::newRow("utf-8, LF only") << QStringLiteral("$$$Корпус\nСталь 45\n$$$Вал\nHRC 40").toUtf8() << entries;
    QTest::newRow("utf-16 LE with byte order mark") << utf16WithMark(text, QStringConverter::Utf16LE) << entries;
    QTest::newRow("utf-16 BE with byte order mark") << utf16WithMark(text, QStringConverter::Utf16BE) << entries;
    // Blank lines above the first profile are ignored, and with nothing else in the file it counts
    // as empty. A single line with real text would make it a refusal.
    QTest::newRow("blank lines only") << QByteArray("\r\n  \r\n") << QStringList {":0:"};
    // Once the mark is taken off nothing is left, so this is the same as an empty file.
    QTest::newRow("a byte order mark alone") << QByteArray("\xEF\xBB\xBF") << QStringList {":0:"};
}

void TestProfileStore::otherEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(describe(ProfileStore::load(writeFile(dir, bytes))), entries);
}

void TestProfileStore::unreadableFileRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mentions");

    // There are lines with text but no header. Ignoring them as lines above the first profile
    // would leave an empty store for a file that has content.
    QTest::newRow("text without a profile") << cp1251Lines({"Сталь 45", "HRC 40"}) << "$$$";
    // sliced(2) takes off the two bytes of the mark. Without them the zero bytes between the signs
    // keep any line from beginning with $$$.
    QTest::newRow("utf-16 without its byte order mark")
        << utf16WithMark(QStringLiteral("$$$Корпус\r\nСталь 45\r\n"), QStringConverter::Utf16LE).sliced(2) << "$$$";
    QTest::newRow("a bad byte under a utf-8 mark") << QByteArray("\xEF\xBB\xBF$$$A\r\n\xC0\r\n$$$B\r\n") << "строка 2";
}

// Such a file would be written back empty, or without what could not be read.
void TestProfileStore::unreadableFileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mentions);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, bytes);
    try {
        ProfileStore::load(path);
        QFAIL("a file without a readable profile was taken as a store");
    } catch (const ZarnError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        QVERIFY2(e.message().contains(mentions), qPrintable(e.message()));
    }
    // The refused load must also have left the file byte for byte as it was.
    QCOMPARE(readBytes(path), bytes);
}

void TestProfileStore::operations_data()
{
    QTest::addColumn<QStringList>("lines");  // the file the store is loaded from
    QTest::addColumn<QStringList>("ops");  // "store NAME|row;row" or "delete p"
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("refusal");  // part of the last refusal, "" for none

    // The three profiles have 2, 3 and 1 rows, so rows that end up under the wrong name after a
    // change show in the counts as well.
    const QStringList three {"$$$A", "a1", "a2", "$$$B", "b1", "b2", "b3", "$$$C", "c1"};

    QTest::newRow("a new name is added at the end")
        << three << QStringList {"store D|d1;d2"}
        << QStringList {":0:", "A:2:a1;a2", "B:3:b1;b2;b3", "C:1:c1", "D:2:d1;d2"} << "";
    // Fewer rows than before: the old rows 5 to 7 must not stay behind the new four.
    QTest::newRow("the same name replaces, four rows over seven")
        << QStringList {"$$$A", "1", "2", "3", "4", "5", "6", "7", "$$$B", "b"} << QStringList {"store A|w;x;y;z"}
        << QStringList {":0:", "A:4:w;x;y;z", "B:1:b"} << "";
    // Equal names are accepted from a file. The first A keeps its rows, and no third A is added.
    QTest::newRow("of two equal names the last is replaced")
        << QStringList {"$$$A", "first", "$$$A", "second"} << QStringList {"store A|new"}
        << QStringList {":0:", "A:1:first", "A:1:new"} << "";
    // A small first letter and a blank at the end each make another name, so both operations add a
    // profile and replace none.
    QTest::newRow("names are compared exactly")
        << QStringList {"$$$Вал", "a"} << QStringList {"store вал|b", "store Вал |c"}
        << QStringList {":0:", "Вал:1:a", "вал:1:b", "Вал :1:c"} << "";
    // The word shown for entry 0 is reserved: the store stays as it was, and no refusal is
    // returned either.
    QTest::newRow("Нет stores nothing") << three << QStringList {"store Нет|x"}
                                        << QStringList {":0:", "A:2:a1;a2", "B:3:b1;b2;b3", "C:1:c1"} << "";
    // The empty name leads to entry 0. The text "x;" splits into the rows "x" and "", hence
    // ":2:x;".
    QTest::newRow("an empty name stores under Нет")
        << three << QStringList {"store |x;"} << QStringList {":2:x;", "A:2:a1;a2", "B:3:b1;b2;b3", "C:1:c1"} << "";
    QTest::newRow("deleting the second of three moves the third up")
        << three << QStringList {"delete 2"} << QStringList {":0:", "A:2:a1;a2", "C:1:c1"} << "";
    // Numbers shift after a deletion: with A gone, B is 1 and C is 2, so the second step removes
    // C.
    QTest::newRow("deleting the first and then the last")
        << three << QStringList {"delete 1", "delete 2"} << QStringList {":0:", "B:3:b1;b2;b3"} << "";
    // Numbers outside 1 to count() are ignored: 0 is "Нет", and 4 is one past the last of three.
    QTest::newRow("deleting Нет or a typed name does nothing")
        << three << QStringList {"delete 0", "delete -1", "delete 4"}
        << QStringList {":0:", "A:2:a1;a2", "B:3:b1;b2;b3", "C:1:c1"} << "";
    QTest::newRow("50 rows are stored") << QStringList {} << QStringList {"store A|" + numbered("r", 1, 50).join(';')}
                                        << QStringList {":0:", "A:50:" + numbered("r", 1, 50).join(';')} << "";
    // A refused store keeps what was there before: A still has its single old row.
    QTest::newRow("51 rows are refused") << QStringList {"$$$A", "a"}
                                         << QStringList {"store A|" + numbered("r", 1, 51).join(';')}
                                         << QStringList {":0:", "A:1:a"} << "в нём 51 строка,";
    QTest::newRow("51 rows are refused under an empty name too")
        << QStringList {} << QStringList {"store |" + numbered("r", 1, 51).join(';')} << QStringList {":0:"} << "51";
    QTest::newRow("a 51st profile is refused")
        << profileLines(50) << QStringList {"store Новый|x"} << profileEntries(50) << "уже есть 50 профилей,";
    // The name exists, so this would be a replacement, yet the profile is number 51 and rows are
    // not accepted that far. Otherwise the saved file would be refused on the next load.
    QTest::newRow("an empty profile beyond 50 takes no rows")
        << (profileLines(50) + QStringList {"$$$P51"}) << QStringList {"store P51|x"}
        << (profileEntries(50) + QStringList {"P51:0:"}) << "51";
    // Replacing does not raise the count, so the limit does not apply. The search text fits one
    // entry only: in "P17:1:r17" the P is followed by 1.
    QTest::newRow("with 50 profiles one can still be replaced")
        << profileLines(50) << QStringList {"store P7|x"}
        << profileEntries(50).replaceInStrings(QStringLiteral("P7:1:r7"), QStringLiteral("P7:1:x")) << "";
    // Deleting makes room: 49 profiles are left, and the new one becomes the 50th.
    QTest::newRow("with 50 profiles, delete one, then add one")
        << profileLines(50) << QStringList {"delete 50", "store Q|x"} << (profileEntries(49) + QStringList {"Q:1:x"})
        << "";
    // Read back, the second row would open a profile of its own. The sound first row, "ok", is not
    // stored either: the rows go in together or not at all.
    QTest::newRow("a row beginning with $$$ is refused")
        << three << QStringList {"store B|ok;$$$ не имя"} << QStringList {":0:", "A:2:a1;a2", "B:3:b1;b2;b3", "C:1:c1"}
        << "строка 2";
    QTest::newRow("$$$ inside a row is fine")
        << QStringList {} << QStringList {"store A|цена $$$"} << QStringList {":0:", "A:1:цена $$$"} << "";
    // "±" and "°" are in the code page, "Ø" is not, so the third row is the one named.
    QTest::newRow("a row Windows-1251 cannot hold is refused")
        << three << QStringList {"store A|±0,1;°;Ø20"} << QStringList {":0:", "A:2:a1;a2", "B:3:b1;b2;b3", "C:1:c1"}
        << "строке 3";
    QTest::newRow("a name Windows-1251 cannot hold is refused")
        << three << QStringList {"store Ø20|x"} << QStringList {":0:", "A:2:a1;a2", "B:3:b1;b2;b3", "C:1:c1"} << "Ø";
    // In the file the break would turn one row into two.
    QTest::newRow("a row with a line break is refused")
        << three << QStringList {"store D|a\nb"} << QStringList {":0:", "A:2:a1;a2", "B:3:b1;b2;b3", "C:1:c1"}
        << "строка 1";
}

void TestProfileStore::operations()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, ops);
    QFETCH(QStringList, entries);
    QFETCH(QString, refusal);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ProfileStore store = ProfileStore::load(writeFile(dir, cp1251Lines(lines)));
    // Each store step overwrites this and a deletion leaves it alone, so at the end it holds the
    // result of the last store.
    std::optional<QString> refused;
    for (const QString &op : ops) {
        if (op.startsWith(QLatin1String("store "))) {
            // 6 is the length of "store " with its blank, and below 7 is that of "delete ".
            const QString rest = op.mid(6);
            const qsizetype bar = rest.indexOf(QLatin1Char('|'));
            // The first bar separates the name from the rows. split keeps empty parts, so "x;"
            // gives two rows, and nothing after the bar gives one empty row, not none.
            refused = store.StoreProfile(rest.left(bar), rest.mid(bar + 1).split(QLatin1Char(';')));
        } else if (op.startsWith(QLatin1String("delete "))) {
            store.DeleteProfile(op.mid(7).toInt());
        } else {
            // A misspelt operation stops the run. Skipped, it could pass in the rows that expect
            // nothing to change.
            qFatal("unknown operation %s", qPrintable(op));
        }
    }
    QCOMPARE(describe(store), entries);
    if (refusal.isEmpty()) {
        QVERIFY2(!refused, qPrintable(refused.value_or(QString())));
    } else {
        QVERIFY(refused.has_value());
        QVERIFY2(refused->contains(refusal), qPrintable(*refused));
    }
}

void TestProfileStore::saveAndLoad()
{
    ProfileStore store;
    QVERIFY(!store.StoreProfile(QStringLiteral("Корпус"), {"Сталь 45 ±0,5.", "", "Нагреть до 850°.", "¤20"}));
    QVERIFY(!store.StoreProfile(QStringLiteral(" Пробел "), {""}));
    // An empty name puts the rows into entry 0. They must be missing from the bytes and from the
    // reloaded store below.
    QVERIFY(!store.StoreProfile(QString(), {"только в памяти"}));
    QVERIFY(!store.StoreProfile(QStringLiteral("Вал"), {"a", "b"}));
    QVERIFY(!store.StoreProfile(QStringLiteral("Лишний"), {"x"}));
    // Entry 0 does not count, so the profiles are "Корпус" 1, " Пробел " 2, "Вал" 3 and "Лишний"
    // 4, and the last one goes.
    store.DeleteProfile(4);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(ProfileStore::fileName());
    store.SaveProfiles(path);

    // An empty row is written as an empty line, and the blanks around a name are written too.
    // Neither entry 0 nor the deleted profile leaves a trace.
    const QByteArray expected = cp1251Lines(
        {"$$$Корпус", "Сталь 45 ±0,5.", "", "Нагреть до 850°.", "¤20", "$$$ Пробел ", "", "$$$Вал", "a", "b"});
    QCOMPARE(readBytes(path), expected);

    const ProfileStore again = ProfileStore::load(path);
    QCOMPARE(again.names(), store.names());
    QCOMPARE(again.count(), 3);
    for (int p = 1; p <= store.count(); ++p)
        QCOMPARE(again.rows(p), store.rows(p));
    // Saving does not clear entry 0 in the store that was saved, while the store loaded from the
    // file has nothing there.
    QCOMPARE(store.rows(0), QStringList {"только в памяти"});
    QCOMPARE(again.rows(0), QStringList());

    // Saving again replaces the file as a whole.
    store.DeleteProfile(1);
    // The same number a second time, for another profile: " Пробел " has moved up to 1, and "Вал"
    // is left.
    store.DeleteProfile(1);
    store.SaveProfiles(path);
    QCOMPARE(readBytes(path), cp1251Lines({"$$$Вал", "a", "b"}));
}

void TestProfileStore::saveFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is not created, so the save has no place to write to. It has to throw with the
    // full path instead of passing over the failure.
    const QString path = dir.filePath(QStringLiteral("нет папки/") + ProfileStore::fileName());
    ProfileStore store;
    QVERIFY(!store.StoreProfile(QStringLiteral("A"), {"a"}));
    try {
        store.SaveProfiles(path);
        QFAIL("a file in a missing folder was written");
    } catch (const ZarnError &e) {
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
    }
}

// "saved" is the exact content expected after the save: the original bytes where nothing had to
// change, otherwise the whole file in the store's own form.
void TestProfileStore::saveLeavesAnEqualFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("stored");  // "NAME|row;row" stored before the save, "" for none
    QTest::addColumn<QByteArray>("saved");

    const QString text = QStringLiteral("$$$Корпус\r\nСталь 45\r\n");
    const QByteArray utf16 = utf16WithMark(text, QStringConverter::Utf16LE);
    // LF line ends, an empty row under A, and no line end after the last header: three things a
    // rewrite could change.
    const QByteArray lfOnly("$$$A\na\n\n$$$B");
    // The form the store writes itself: Windows-1251 with the line ends of cp1251Lines.
    const QByteArray own = cp1251Lines({"$$$Корпус", "Сталь 45"});

    QTest::newRow("own file, unchanged") << own << "" << own;
    QTest::newRow("own file, a profile added")
        << own << "Вал|HRC 40" << cp1251Lines({"$$$Корпус", "Сталь 45", "$$$Вал", "HRC 40"});
    // Storing equal rows is not a change. It is the content that counts, not whether StoreProfile
    // was called.
    QTest::newRow("own file, the same rows stored again") << own << "Корпус|Сталь 45" << own;
    QTest::newRow("utf-16, unchanged") << utf16 << "" << utf16;
    // One added profile rewrites all of the file: the old text leaves UTF-16 together with the new
    // one.
    QTest::newRow("utf-16, a profile added")
        << utf16 << "Вал|HRC 40" << cp1251Lines({"$$$Корпус", "Сталь 45", "$$$Вал", "HRC 40"});
    QTest::newRow("LF line ends, unchanged") << lfOnly << "" << lfOnly;
    // The new row takes the place of both "a" and the empty row, and B gets the store's own line
    // ends although it was not touched.
    QTest::newRow("LF line ends, rows replaced") << lfOnly << "A|x" << cp1251Lines({"$$$A", "x", "$$$B"});
    // Nothing is stored here, yet the file is rewritten: the note above the first profile is not
    // part of the store, so the file is not equal to what would be saved.
    QTest::newRow("a line above the first profile goes with a rewrite")
        << cp1251Lines({"заметка", "$$$A", "a"}) << "" << cp1251Lines({"$$$A", "a"});
}

void TestProfileStore::saveLeavesAnEqualFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, stored);
    QFETCH(QByteArray, saved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, bytes);
    ProfileStore store = ProfileStore::load(path);
    if (!stored.isEmpty()) {
        const qsizetype bar = stored.indexOf(QLatin1Char('|'));
        // The text has the same form as in the operations test: the name up to the first bar, then
        // rows split at semicolons.
        QVERIFY(!store.StoreProfile(stored.left(bar), stored.mid(bar + 1).split(QLatin1Char(';'))));
    }
    store.SaveProfiles(path);
    QCOMPARE(readBytes(path), saved);

    // What was written counts as the file's from then on: a second save of
    // the same store writes nothing.
    QVERIFY(QFile::remove(path));
    // With the file gone, any write would bring it back. That it stays away shows that the store
    // goes by what it remembers of the file and does not look at the disk.
    store.SaveProfiles(path);
    QVERIFY(!QFile::exists(path));

    // Another file is written, changed or not, with the same profiles.
    const QString other = dir.filePath("other.txt");
    // What the store remembers belongs to one path. Skipped here, the save would leave the user
    // without the copy asked for.
    store.SaveProfiles(other);
    QVERIFY(QFile::exists(other));
    const ProfileStore copy = ProfileStore::load(other);
    QCOMPARE(describe(copy), describe(store));
}

// Windows-1251 text can form valid UTF-8 by chance ("Ж°" is D6 B0), and the
// reader takes valid UTF-8 for UTF-8: what is saved must read back as saved.
void TestProfileStore::aSaveReadsBackAsWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, cp1251Lines({"$$$A", "a"}));
    ProfileStore store = ProfileStore::load(path);
    // In Windows-1251 "Ф°" is D4 B0, which is also a valid two-byte UTF-8 character. The rest of
    // the file is plain ASCII, so nothing in it would give the code page away.
    QVERIFY(!store.StoreProfile(QStringLiteral("Ж°"), {QStringLiteral("Ф°")}));
    store.SaveProfiles(path);
    const ProfileStore reread = ProfileStore::load(path);
    QCOMPARE(describe(reread), describe(store));
    // The mark shows how the doubt is settled: the file was written as UTF-8 and says so.
    QVERIFY(readBytes(path).startsWith("\xEF\xBB\xBF"));

    // Text that cannot pass for UTF-8 stays in Windows-1251.
    QVERIFY(!store.StoreProfile(QStringLiteral("Крышка"), {QStringLiteral("Сталь 45")}));
    store.SaveProfiles(path);
    QCOMPARE(readBytes(path), cp1251Lines({"$$$A", "a", "$$$Ж°", "Ф°", "$$$Крышка", "Сталь 45"}));
}

// Profiles read from a UTF-8 file may hold what Windows-1251 cannot carry: a
// sign it has not, an invisible U+FEFF it would drop. A later save keeps them.
void TestProfileStore::aSaveKeepsWhatWindows1251CannotCarry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("row");
    QTest::newRow("a sign Windows-1251 has not") << QStringLiteral("Вал") << QStringLiteral("Ra ≤ 3,2");
    // Here U+FEFF stands after the $$$ and not at the start of the file, so it is part of the name
    // and no byte order mark.
    QTest::newRow("an invisible U+FEFF it would drop") << QStringLiteral("\uFEFFВал") << QStringLiteral("Сталь 45");
}

void TestProfileStore::aSaveKeepsWhatWindows1251CannotCarry()
{
    QFETCH(QString, name);
    QFETCH(QString, row);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file is UTF-8 without a mark. These texts have to come in by loading, since StoreProfile
    // refuses what Windows-1251 cannot hold.
    const QString path = writeFile(
        dir, (QStringLiteral("$$$") + name + QStringLiteral("\r\n") + row + QStringLiteral("\r\n")).toUtf8());
    ProfileStore store = ProfileStore::load(path);
    // Confirms that loading kept the name whole, U+FEFF included. Had it been lost here, the
    // comparison after the save would not notice.
    QCOMPARE(store.names().last(), name);
    // A change is needed, because an unchanged store leaves its file alone and the save would
    // prove nothing.
    QVERIFY(!store.StoreProfile(QStringLiteral("Крышка"), {QStringLiteral("Сталь 20")}));
    store.SaveProfiles(path);
    const ProfileStore reread = ProfileStore::load(path);
    QCOMPARE(describe(reread), describe(store));
    // One sign the code page cannot carry is enough to have the whole file written as UTF-8, now
    // with the mark it did not have before.
    QVERIFY(readBytes(path).startsWith("\xEF\xBB\xBF"));
}

// As no window is needed, the macro makes a main with a QCoreApplication. The moc include after it
// is required by the Q_OBJECT class defined above.
QTEST_GUILESS_MAIN(TestProfileStore)
#include "test_profile_store.moc"
