#include "file_fixture.h"
#include "store/profile_store.h"
#include "store/settings_file.h"
#include "small_disk.h"
#include "text/spell_checker.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

// Every file Zarn writes, written on a file system filled to the last byte:
// the old file stays whole, nothing is left beside it, the user is told why,
// and once there is room again the same save goes through. (The 16 KB that
// Qt keeps in its buffer decide where the write fails: a small file fails at
// the flush, a large one at the write itself.)
namespace {

constexpr qint64 DiskBytes = 1 << 20;

// The error a save threw, or empty when it went through.
QString failureOf(const std::function<void()> &save)
{
    try {
        save();
    } catch (const ZarnError &error) {
        return error.message();
    }
    return {};
}

ProfileStore profiles(int count, int rows, const QString &row)
{
    ProfileStore store;
    for (int p = 1; p <= count; ++p) {
        if (store.StoreProfile(QStringLiteral("Профиль %1").arg(p), QStringList(rows, row)))
            return {};
    }
    return store;
}

std::unique_ptr<HunspellDictionary> systemDictionary()
{
    const std::optional<DictionaryFiles> files = HunspellDictionary::locate(QString());
    return files ? HunspellDictionary::load(*files) : nullptr;
}

bool flagged(SpellChecker &checker, const QString &word)
{
    return !checker.misspelt(word).isEmpty();
}

using Save = std::function<void(const QString &path)>;

}  // namespace

Q_DECLARE_METATYPE(Save)

class TestFullDiskFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<SmallDisk> disk_;

private Q_SLOTS:
    void initTestCase()
    {
        if (!SmallDisk::mountFailure.isEmpty()) {
            if (SmallDisk::asRoot())
                QFAIL(qPrintable(QStringLiteral("no mount namespace of the test's own as root: ")
                                 + SmallDisk::mountFailure));
            QSKIP(qPrintable(QStringLiteral("a full file system needs root: ") + SmallDisk::mountFailure));
        }
    }

    void init()
    {
        disk_ = std::make_unique<SmallDisk>(DiskBytes);
        QVERIFY2(disk_->ready(), qPrintable(disk_->failure()));
    }

    void cleanup() { disk_.reset(); }

    void oldFileKeptWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Save>("writeOld");
        QTest::addColumn<Save>("writeNew");
        const QString row = QStringLiteral("Неуказанные предельные отклонения размеров: H14, h14, ±IT14/2.");
        QTest::newRow("profiles, kept in Qt's buffer") << ProfileStore::fileName() << Save([](const QString &path) {
            profiles(1, 3, QStringLiteral("1")).SaveProfiles(path);
        }) << Save([row](const QString &path) { profiles(2, 3, row).SaveProfiles(path); });
        QTest::newRow("profiles beyond Qt's buffer") << ProfileStore::fileName() << Save([](const QString &path) {
            profiles(1, 3, QStringLiteral("1")).SaveProfiles(path);
        }) << Save([row](const QString &path) { profiles(20, 20, row).SaveProfiles(path); });
        QTest::newRow("settings") << SettingsFile::fileName() << Save([](const QString &path) {
            SettingsFile::SaveIni(path, {"10", "10", "15", "0", true, 0});
        }) << Save([](const QString &path) {
            SettingsFile::SaveIni(path, {"20", "25", "15", "5", false, 1});
        });
        QTest::newRow("lines of another file") << QStringLiteral("Zarn.txt") << Save([](const QString &path) {
            TextFile::writeLines1251(path, {QStringLiteral("$$$Общие")});
        }) << Save([row](const QString &path) {
            TextFile::writeLines1251(path, {QStringLiteral("$$$Общие"), row});
        });
    }
    void oldFileKeptWhole()
    {
        QFETCH(QString, name);
        QFETCH(Save, writeOld);
        QFETCH(Save, writeNew);
        const QString path = disk_->filePath(name);
        QCOMPARE(failureOf([&] { writeOld(path); }), QString());
        const QByteArray old = readBytes(path);
        QVERIFY(!old.isEmpty());
        QVERIFY(disk_->fill());

        QCOMPARE(failureOf([&] { writeNew(path); }),
                 QStringLiteral("На диске не хватает места: файл %1 не записан, прежний сохранён.")
                     .arg(TextFile::quotedPath(path)));
        QCOMPARE(readBytes(path), old);
        QCOMPARE(disk_->entries(), QStringList {name});

        QVERIFY(disk_->makeRoom());
        QCOMPARE(failureOf([&] { writeNew(path); }), QString());
        QVERIFY(readBytes(path) != old);
        QCOMPARE(disk_->entries(), QStringList {name});
    }

    // A folder on a disk that takes no writing is named with the reason, in
    // Russian alone, and the old file stays.
    void aReadOnlyDiskIsNamed()
    {
        const QString path = disk_->filePath(ProfileStore::fileName());
        QCOMPARE(failureOf([&] { profiles(1, 1, QStringLiteral("строка")).SaveProfiles(path); }), QString());
        const QByteArray old = readBytes(path);
        QVERIFY(disk_->makeReadOnly());
        QCOMPARE(failureOf([&] { profiles(2, 1, QStringLiteral("строка")).SaveProfiles(path); }),
                 QStringLiteral("Не удалось записать файл %1: папка «%2» лежит на диске, доступном только для чтения. "
                                "Прежний сохранён.")
                     .arg(TextFile::quotedPath(path), QDir::toNativeSeparators(disk_->path())));
        QCOMPARE(readBytes(path), old);
    }

    // With no old file to keep, none is made, not even an empty one.
    void noFileMadeWhereNoneWas()
    {
        const QString path = disk_->filePath(ProfileStore::fileName());
        QVERIFY(disk_->fill());
        QCOMPARE(failureOf([&] { profiles(1, 1, QStringLiteral("строка")).SaveProfiles(path); }),
                 QStringLiteral("На диске не хватает места: файл %1 не записан.").arg(TextFile::quotedPath(path)));
        QCOMPARE(disk_->entries(), QStringList());
    }

    // The word is not added: the file keeps the words it had, and the word is
    // still unknown, so that its underline tells the user it was not kept.
    void dictionaryWordNotAddedOnAFullDisk()
    {
        const std::shared_ptr<HunspellDictionary> dictionary = systemDictionary();
        QVERIFY(dictionary);
        const QString path = disk_->filePath(SpellChecker::userDictionaryName());
        SpellChecker checker;
        checker.setDictionary(dictionary);
        checker.setUserDictionary(path);
        QCOMPARE(checker.addToUserDictionary(QStringLiteral("тверость")), std::nullopt);
        const QByteArray old = readBytes(path);
        QVERIFY(disk_->fill());

        QCOMPARE(checker.addToUserDictionary(QStringLiteral("Окс")),
                 QStringLiteral("Слово «Окс» не добавлено в словарь. На диске не хватает места: файл %1 не записан, "
                                "прежний сохранён.")
                     .arg(TextFile::quotedPath(path)));
        QCOMPARE(readBytes(path), old);
        QVERIFY(flagged(checker, QStringLiteral("Окс")));
        QVERIFY(!flagged(checker, QStringLiteral("тверость")));
        QCOMPARE(disk_->entries(), QStringList {SpellChecker::userDictionaryName()});

        QVERIFY(disk_->makeRoom());
        QCOMPARE(checker.addToUserDictionary(QStringLiteral("Окс")), std::nullopt);
        QCOMPARE(readBytes(path), QByteArray(old + QStringLiteral("Окс\r\n").toUtf8()));
        QVERIFY(!flagged(checker, QStringLiteral("Окс")));
    }
};

SMALL_DISK_TEST_MAIN(TestFullDiskFiles)

#include "test_full_disk_files.moc"
