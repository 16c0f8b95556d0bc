/*
 * Checks that UnsavedRows::keep turns a list of rows into one or two profiles, in the loaded store
 * and in its file alike, or else leaves both as they were. Both tests run from tables: fileOf
 * turns profile names into file lines, these are written to a temporary folder and loaded, and
 * keep then runs with the fixed time When. describe flattens the resulting store into strings, to
 * be compared with lists built by entriesOf. fileOf and entriesOf must therefore agree on the row
 * text, "row of " and the name.
 */
#include "store/text_file.h"
#include "file_fixture.h"
#include "store/profile_store.h"
#include "store/unsaved_rows.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The hour, minute and second have one digit each, so Kept also shows that the name pads them with
// zeros: 9:5:7 becomes 09:05:07.
const QDateTime When(QDate(2026, 12, 24), QTime(9, 5, 7));
const QString Kept = QStringLiteral("Несохранённый список 24.12.2026 09:05:07");

QStringList numbered(const QString &base, int count)
{
    QStringList out;
    // Counting starts at 1, so the text at index i ends in i + 1: in numbered("r", 75), mid(50)
    // starts at r51.
    for (int i = 1; i <= count; ++i)
        out << base + QString::number(i);
    return out;
}

// Every profile as "name:row;row", "Нет" left out.
QStringList describe(const ProfileStore &store)
{
    QStringList out;
    // Profile numbers run from 1 up to and including count().
    for (int p = 1; p <= store.count(); ++p)
        out << store.name(p) + QLatin1Char(':') + store.rows(p).join(QLatin1Char(';'));
    return out;
}

// The file's lines: profiles "name" with one row "row of name".
QStringList fileOf(const QStringList &names)
{
    QStringList lines;
    for (const QString &name : names)
        lines << "$$$" + name << "row of " + name;
    return lines;
}

QStringList entriesOf(const QStringList &names)
{
    QStringList out;
    for (const QString &name : names)
        out << name + ":row of " + name;
    return out;
}

}  // namespace

// Rows the program could not write are kept as profiles before it stops.
class TestUnsavedRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theRowsBecomeProfiles_data()
    {
        QTest::addColumn<QStringList>("before");  // names of the profiles in the file
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("after");  // the store and the file read back
        QTest::addColumn<QString>("said");

        const QStringList others {"Вал", "Корпус"};
        // The empty middle row has to survive as a row of its own; describe shows it as two
        // semicolons side by side.
        QTest::newRow("a few rows, one profile after the others")
            << others << QStringList {"Сталь 45", "", "±0,1 ¤20 45°"}
            << entriesOf(others) + QStringList {Kept + ":Сталь 45;;±0,1 ¤20 45°"}
            << "Строки сохранены в профиль «" + Kept + "».";
        QTest::newRow("fifty rows still fit one profile")
            << QStringList {} << numbered("r", 50) << QStringList {Kept + ":" + numbered("r", 50).join(';')}
            << "Строки сохранены в профиль «" + Kept + "».";
        const QStringList many = numbered("r", 75);
        // 75 rows make a full part of 50 (r1 to r50) and a rest of 25 (r51 to r75).
        QTest::newRow("more rows than a profile holds are split in parts")
            << others << many
            << entriesOf(others)
                + QStringList {Kept + " (1/2):" + many.mid(0, 50).join(';'), Kept + " (2/2):" + many.mid(50).join(';')}
            << "Строки сохранены в профили «" + Kept + " (1/2)» и «" + Kept + " (2/2)».";

        // A full store: earlier rows kept this way make room, oldest first.
        QStringList full = numbered("P", 46);
        // Each index counts the entries inserted before it, so the kept lists end up at 3, 10, 20
        // and 49, among the user's own profiles.
        full.insert(3, "Несохранённый список 01.12.2026 10:00:00");
        full.insert(10, "Несохранённый список 02.12.2026 10:00:00");
        full.insert(20, "Несохранённый список 03.12.2026 10:00:00");
        full.append("Несохранённый список 04.12.2026 10:00:00");
        QCOMPARE(full.size(), 50);
        QStringList oneGone = full;
        oneGone.removeAt(3);
        QTest::newRow("the oldest kept list gives way to one profile")
            << full << QStringList {"x"} << entriesOf(oneGone) + QStringList {Kept + ":x"}
            << "Строки сохранены в профиль «" + Kept + "».";
        QStringList twoGone = oneGone;
        // The list of 02.12 went in at index 10 and moved down to 9 when the one at 3 was removed.
        twoGone.removeAt(9);
        QTest::newRow("the two oldest give way to two parts")
            << full << many
            << entriesOf(twoGone)
                + QStringList {Kept + " (1/2):" + many.mid(0, 50).join(';'), Kept + " (2/2):" + many.mid(50).join(';')}
            << "Строки сохранены в профили «" + Kept + " (1/2)» и «" + Kept + " (2/2)».";
    }

    void theRowsBecomeProfiles()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        const QString path = writeFixture(dir, ProfileStore::fileName(), cp1251Lines(fileOf(before)));
        ProfileStore store = ProfileStore::load(path);

        QTEST(UnsavedRows::keep(store, path, rows, When), "said");
        QCOMPARE(describe(store), after);
        // Loading the file again shows that the new profiles were written, not just added in
        // memory.
        QCOMPARE(describe(ProfileStore::load(path)), after);
    }

    // Nothing is half kept: the store and the file stay as they were, and
    // the sentence says why.
    void aRefusalChangesNothing_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("unwritable");
        QTest::addColumn<QString>("said");

        QTest::newRow("a full store of the user's own profiles")
            << numbered("P", 50) << QStringList {"x"} << false << "уже есть 50 профилей";
        // r55 falls in the second part (r51 to r60), while the first 50 rows can all be encoded.
        // Adding the first part before finding the bad character would show up as a changed store.
        QTest::newRow("a row Windows-1251 cannot hold, in the second part")
            << QStringList {"Вал"} << numbered("r", 60).replaceInStrings("r55", "≤55") << false << "символ «≤»";
        QTest::newRow("a file that cannot be written")
            << QStringList {"Вал"} << QStringList {"x"} << true << "Строки не сохранены в профиль.";
    }

    void aRefusalChangesNothing()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, rows);
        QFETCH(bool, unwritable);
        QFETCH(QString, said);
        QTemporaryDir dir;
        // Only the names in before pass through cp1251Lines, which aborts the run on a character
        // it cannot encode; the "≤" goes straight to keep.
        const QString path = writeFixture(dir, ProfileStore::fileName(), cp1251Lines(fileOf(before)));
        ProfileStore store = ProfileStore::load(path);
        const QByteArray file = TextFile::readAll(path);
        // A folder where the file is to be written: the atomic write cannot
        // replace it, whoever runs the test.
        const QString target = unwritable ? dir.filePath("folder") : path;
        if (unwritable)
            QVERIFY(QDir(dir.path()).mkdir("folder"));

        const QString sentence = UnsavedRows::keep(store, target, rows, When);
        QVERIFY2(sentence.contains(said), qPrintable(sentence));
        // The refusal "не сохранены в профиль." has a full stop where the success sentence goes on
        // with «, so the quote mark tells them apart.
        QVERIFY2(!sentence.contains("сохранены в профиль «"), qPrintable(sentence));
        QCOMPARE(describe(store), entriesOf(before));
        // Comparing raw bytes also catches a rewrite that would load as the same profiles.
        QCOMPARE(TextFile::readAll(path), file);
    }
};

QTEST_GUILESS_MAIN(TestUnsavedRows)
#include "test_unsaved_rows.moc"
