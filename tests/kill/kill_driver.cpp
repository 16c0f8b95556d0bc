// The processes and checks of scripts/kill_test.sh, which kills cadsim and
// zarn's apply with SIGKILL at random moments and checks that the file each
// was rewriting is whole: the old or the new one, never a half.
//
//   kill_driver drawing-make FILE      a drawing whose note "Zarn" holds the first text
//   kill_driver drawing-writer         attaches to cadsim on the bus and rewrites that
//                                      note's text over and over, one text after the other
//   kill_driver drawing-check FILE     whether FILE is a whole drawing holding one of the texts
//   kill_driver profiles-make DIR      zarn's files in DIR, with a large profiles file
//   kill_driver profiles-writer DIR    zarn's window on an in-process host, applied over and
//                                      over with a profile stored under "Смена", its row
//                                      turning from one text to the other
//   kill_driver profiles-check DIR     whether the profiles file is the one before the
//                                      first apply or one an apply wrote whole
//
// A writer prints "begin N" before its N-th write (counting from 1) and
// "end N" once it is done, so that the last line shows whether a kill came in
// the middle of one. Exit codes: 0 done or whole, 1 not whole, 2 wrong use or
// failure.

#include "host/dbus_cad_host.h"
#include "cadsim/drawing_file.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "store/profile_store.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"
#include "window_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {

constexpr int Variants = 2;
constexpr int AttachTimeoutMs = 10000;

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Large enough that writing the file takes a while, so that many kills land
// in the middle of a write.
QString noteText(int variant)
{
    return QString(200000, QChar(u'а' + variant)) + QStringLiteral(" вариант %1").arg(variant);
}

const QString InitialNote = QStringLiteral("исходный текст");

int drawingMake(const QString &path)
{
    const QJsonObject sheet {
        {"name", QStringLiteral("Лист1")},
        {"width", 0.42},
        {"height", 0.297},
        {"notes", QJsonArray {QJsonObject {{"name", "Zarn"}, {"text", InitialNote}, {"x", 0.1}, {"y", 0.1}}}}};
    const QJsonObject drawing {{"documentKind", 3},
                               {"currentSheet", QStringLiteral("Лист1")},
                               {"noteFormat", QJsonObject {{"charHeight", 0.0035}, {"lineSpacing", 0.0015}}},
                               {"sheets", QJsonArray {sheet}}};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QJsonDocument(drawing).toJson());
    return 0;
}

std::unique_ptr<DBusCadHost> attachWhenReady()
{
    for (int waited = 0;; waited += 20) {
        try {
            return DBusCadHost::attach();
        } catch (const ZarnError &) {
            if (waited >= AttachTimeoutMs)
                throw;
        }
        QThread::msleep(20);
    }
}

int drawingWriter()
{
    auto host = attachWhenReady();
    auto document = host->CurrentDocument();
    if (!document->SelectByName(cad::fullNoteName(QStringLiteral("Zarn"), QStringLiteral("Лист1")), cad::NoteKind))
        throw ZarnError(QStringLiteral("Заметки «Zarn» нет на листе."));
    const std::shared_ptr<cad::Note> note = document->Selection()->SelectedItem(1);
    // The host writes its file before it answers: a kill while the call
    // waits comes in the middle of that.
    for (int write = 1;; ++write) {
        say(QStringLiteral("begin %1").arg(write));
        note->ReplaceNoteText(noteText(write % Variants));
        say(QStringLiteral("end %1").arg(write));
    }
}

int drawingCheck(const QString &path)
{
    try {
        DrawingModel model = loadDrawing(path);
        const DrawingNote *note = model.findNote(cad::fullNoteName(QStringLiteral("Zarn"), QStringLiteral("Лист1")));
        if (!note) {
            say(QStringLiteral("%1: no note Zarn").arg(path));
            return 1;
        }
        for (int variant = 0; variant < Variants; ++variant) {
            if (note->text == noteText(variant))
                return 0;
        }
        if (note->text == InitialNote)
            return 0;
        say(QStringLiteral("%1: the note holds neither text (%2 characters)").arg(path).arg(note->text.size()));
        return 1;
    } catch (const ZarnError &error) {
        say(QStringLiteral("%1: %2").arg(path, error.message()));
        return 1;
    }
}

const QString ChangedProfile = QStringLiteral("Смена");

QString profilesPath(const QString &dir)
{
    return dir + QLatin1Char('/') + ProfileStore::fileName();
}

// The file before the first apply, and after an apply of each variant.
QString expectedPath(const QString &dir, int variant)
{
    return variant < 0 ? dir + QStringLiteral("/expected-before.txt")
                       : dir + QStringLiteral("/expected-%1.txt").arg(variant);
}

QString rowText(int variant)
{
    return variant == 0 ? QStringLiteral("Первый вариант") : QStringLiteral("Второй вариант");
}

// 50 profiles of 40 long rows: about a megabyte in the file.
QStringList baseProfiles()
{
    QStringList lines;
    for (int p = 1; p < MaxProfiles; ++p) {
        lines << QStringLiteral("$$$Профиль %1").arg(p);
        for (int r = 1; r <= 40; ++r)
            lines << QStringLiteral("Строка %1 профиля %2: ").arg(r).arg(p) + QString(500, QChar(u'ж'));
    }
    return lines;
}

int profilesMake(const QString &dir)
{
    TextFile::writeLines1251(dir + QStringLiteral("/Zarn.ini"), {"0", "0", "15", "6", "0", "0"});
    TextFile::writeLines1251(dir + QStringLiteral("/Zarn.txt"), {"$$$Общие", "Сталь 45"});
    TextFile::writeLines1251(profilesPath(dir), baseProfiles());
    TextFile::writeLines1251(expectedPath(dir, -1), baseProfiles());
    // The files an apply leaves: the base with the changed profile added at its end.
    for (int variant = 0; variant < Variants; ++variant) {
        ProfileStore store = ProfileStore::load(profilesPath(dir));
        if (store.StoreProfile(ChangedProfile, {rowText(variant)}))
            return 2;
        store.SaveProfiles(expectedPath(dir, variant));
    }
    return 0;
}

// The variant the file holds now; the next apply stores the other.
int variantInFile(const QString &dir)
{
    const ProfileStore store = ProfileStore::load(profilesPath(dir));
    const int p = int(store.names().lastIndexOf(ChangedProfile));
    return p > 0 && store.rows(p) == QStringList {rowText(0)} ? 0 : 1;
}

int profilesWriter(const QString &dir)
{
    MessageBox::setRecording(true);
    const QByteArray drawing
        = QJsonDocument(QJsonObject {{"documentKind", 3},
                                     {"currentSheet", QStringLiteral("Лист1")},
                                     {"noteFormat", QJsonObject {{"charHeight", 0.0035}, {"lineSpacing", 0.0015}}},
                                     {"sheets",
                                      QJsonArray {QJsonObject {
                                          {"name", QStringLiteral("Лист1")}, {"width", 0.42}, {"height", 0.297}}}}})
              .toJson();
    for (int apply = 1;; ++apply) {
        const int next = 1 - variantInFile(dir);
        FrmMain window([&drawing] { return InProcessHost::fromJson(drawing); }, dir, QLocale::c());
        if (!window.Load())
            return 2;
        typeKeys(window.findChild<QComboBox *>(QStringLiteral("CboZarn(0)"))->lineEdit(), rowText(next));
        QLineEdit *name = window.findChild<QComboBox *>(QStringLiteral("CboProfile"))->lineEdit();
        name->selectAll();
        typeKeys(name, ChangedProfile);
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("CmdAddProfile")), Qt::LeftButton);
        // The drawing is in memory: the apply's time is the profiles save.
        say(QStringLiteral("begin %1").arg(apply));
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("CmdOk")), Qt::LeftButton);
        say(QStringLiteral("end %1").arg(apply));
        const QStringList messages = MessageBox::takeRecorded();
        if (!messages.isEmpty())
            throw ZarnError(messages.join(QLatin1Char('\n')));
    }
}

int profilesCheck(const QString &dir)
{
    const QByteArray bytes = TextFile::readAll(profilesPath(dir));
    for (int variant = -1; variant < Variants; ++variant) {
        if (bytes == TextFile::readAll(expectedPath(dir, variant)))
            return 0;
    }
    say(QStringLiteral("%1: neither file an apply writes (%2 bytes)").arg(profilesPath(dir)).arg(bytes.size()));
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    // The window of the profiles writer needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    const QString path = args.value(1);
    try {
        if (mode == QLatin1String("drawing-make") && !path.isEmpty())
            return drawingMake(path);
        if (mode == QLatin1String("drawing-writer"))
            return drawingWriter();
        if (mode == QLatin1String("drawing-check") && !path.isEmpty())
            return drawingCheck(path);
        if (mode == QLatin1String("profiles-make") && !path.isEmpty())
            return profilesMake(path);
        if (mode == QLatin1String("profiles-writer") && !path.isEmpty())
            return profilesWriter(path);
        if (mode == QLatin1String("profiles-check") && !path.isEmpty())
            return profilesCheck(path);
    } catch (const ZarnError &error) {
        std::fputs(qPrintable(error.message() + QLatin1Char('\n')), stderr);
        return 2;
    }
    std::fputs("usage: kill_driver drawing-make FILE | drawing-writer | drawing-check FILE |\n"
               "       profiles-make DIR | profiles-writer DIR | profiles-check DIR\n",
               stderr);
    return 2;
}
