/*
 * Checks the removal of leftover temporary files: given a folder and a list of file names, the
 * code under test deletes such a name followed by a dot and six Latin letters or digits, and
 * returns the names it deleted. One test goes through file names that do and do not fit, the other
 * puts a folder of a fitting name and a fitting file in a subfolder. Each works in a fresh
 * temporary folder, so no row sees the files of another.
 */
#include "stale_save_files.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

// What a killed run leaves of an atomic write goes at the next start, and
// nothing else in the folder does.
class TestStaleSaveFiles : public QObject
{
    Q_OBJECT

    const QStringList names_ = {QStringLiteral("Zarn.ini"), QStringLiteral("Zarn_Prof.txt")};

    static void touch(const QString &path)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
        file.write("x");
    }

private Q_SLOTS:
    void removesExactlyTheLeftovers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("settings leftover") << "Zarn.ini.AbC123" << true;
        QTest::newRow("profiles leftover") << "Zarn_Prof.txt.x1Y2z3" << true;
        QTest::newRow("digits only") << "Zarn.ini.000000" << true;
        QTest::newRow("the settings file itself") << "Zarn.ini" << false;
        QTest::newRow("the profiles file itself") << "Zarn_Prof.txt" << false;
        // Five characters, and seven in the next row, hold the suffix to exactly six.
        QTest::newRow("five characters") << "Zarn.ini.AbC12" << false;
        QTest::newRow("seven characters") << "Zarn.ini.AbC1234" << false;
        QTest::newRow("a dash in the suffix") << "Zarn.ini.AbC-12" << false;
        QTest::newRow("a Cyrillic letter in the suffix") << QStringLiteral("Zarn.ini.AbCж12") << false;
        QTest::newRow("another case") << "zarn.ini.AbC123" << false;
        QTest::newRow("a file Zarn only reads") << "Zarn.txt.AbC123" << false;
        QTest::newRow("something before the name") << "old.Zarn.ini.AbC123" << false;
        QTest::newRow("no dot") << "Zarn.iniAbC123" << false;
        // The names are to be matched literally. Used as a pattern without escaping, the dot in
        // Zarn.ini would also accept the underscore.
        QTest::newRow("a dot in the name is no wildcard") << "Zarn_ini.AbC123" << false;
    }
    void removesExactlyTheLeftovers()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        touch(dir.filePath(name));
        // A real settings file always lies beside the candidate and must survive. In the row for
        // Zarn.ini itself both calls make the same file.
        touch(dir.filePath(QStringLiteral("Zarn.ini")));
        const QStringList gone = StaleSaveFiles::remove(dir.path(), names_);
        QCOMPARE(gone, removed ? QStringList{name} : QStringList());
        QCOMPARE(QFile::exists(dir.filePath(name)), !removed);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Zarn.ini"))));
    }

    // A folder of such a name, and anything below the folder, is not a leftover.
    void leavesFoldersAndOtherPlaces()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The folder's name fits the pattern fully, so only its being a folder can save it.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Zarn.ini.AbC123")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        touch(dir.filePath(QStringLiteral("sub/Zarn.ini.AbC123")));
        QCOMPARE(StaleSaveFiles::remove(dir.path(), names_), QStringList());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Zarn.ini.AbC123"))).isDir());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("sub/Zarn.ini.AbC123"))));
    }
};

QTEST_GUILESS_MAIN(TestStaleSaveFiles)
#include "test_stale_save_files.moc"
