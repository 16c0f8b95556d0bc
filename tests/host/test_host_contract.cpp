// The same operations, with the same expectations, against the in-process host
// and against cadsim over the session bus: what Zarn's unit tests learn from
// the one holds for the program it really talks to.

#include "bus_call_watch.h"
#include "cadsim_process.h"
#include "host/dbus_cad_host.h"
#include "cadsim/inprocess_host.h"
#include "core/zarn_error.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <limits>
#include <functional>
#include <thread>

namespace {

// The backend travels through the test data as a plain int, so a row stores int(Backend::Cadsim)
// and the test casts it back with Backend(backend).
enum class Backend { InProcess, Cadsim };

// ZARN_TEST_DATA must be a string literal given at build time, because it is joined to "/" by
// literal concatenation. The name is read as Latin-1, so a fixture's file name has to stay ASCII.
QString fixture(const char *name)
{
    return QStringLiteral(ZARN_TEST_DATA "/") + QLatin1String(name);
}

// One host on a copy of a fixture, whichever backend serves it.
class HostUnderTest
{
public:
    // A ZarnError does not leave the constructor. Its message goes to failure_ and app_ stays
    // null, which ready() reports as false, so a test has to check ready() before it touches
    // app(). A simulator that did not start takes the same way out through the early return.
    HostUnderTest(Backend backend, const QString &fixturePath)
        : backend_(backend)
    {
        try {
            if (backend == Backend::Cadsim) {
                sim_ = std::make_unique<CadsimProcess>(fixturePath);
                if (!sim_->ready()) {
                    failure_ = sim_->failure();
                    return;
                }
                // The simulator names the drawing it serves, and fileBytes() reads that path. It
                // has to be ready before attach(), which looks for a host already on the bus.
                path_ = sim_->drawingPath();
                auto client = DBusCadHost::attach();
                // The raw pointer is taken before the move, because app_ knows the host just as a
                // cad::Application, while callCount() needs the concrete client. Ownership passes
                // to app_.
                dbus_ = client.get();
                app_ = std::move(client);
            } else {
                path_ = dir_.filePath(QStringLiteral("drawing.json"));
                QFile::copy(fixturePath, path_);
                // QFile::copy carries the permissions over, so a fixture from a read-only source
                // tree would give a copy the host could not write its changes to.
                QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
                auto host = InProcessHost::fromFile(path_);
                // The pointer is kept beside the owning app_ so that tests can reach failOn() and
                // callCount() on the concrete host.
                inProcess_ = host.get();
                app_ = std::move(host);
            }
        } catch (const ZarnError &error) {
            failure_ = error.message();
        }
    }

    bool ready() const { return app_ != nullptr; }
    QString failure() const { return failure_; }
    // Valid after ready() has returned true; before that app_ is null. The same holds for
    // callCount(), which without a bus client goes straight to inProcess_.
    cad::Application &app() { return *app_; }
    int callCount() const { return dbus_ ? dbus_->callCount() : inProcess_->callCount(); }
    // Null on the in-process backend, as inProcess() is null on cadsim. A test with rows for both
    // backends tells them apart by this, as failedAnswerIsThatCallsOwn does.
    CadsimProcess *sim() { return sim_.get(); }
    InProcessHost *inProcess() { return inProcess_; }

    // The file is opened anew at each call, so a test sees what the host has written up to then. A
    // file that cannot be opened gives empty bytes, and readDrawing() then gives an empty object.
    QByteArray fileBytes() const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QJsonObject readDrawing() const { return QJsonDocument::fromJson(fileBytes()).object(); }

    // The sheet is counted from 0 in the order of the file, unlike the selection's items, which
    // count from 1. The first note with the name is returned. A missing sheet or note gives an
    // empty object, which tests use as the sign that the note is not in the file.
    QJsonObject noteInFile(int sheet, const QString &name) const
    {
        const QJsonArray notes = readDrawing()[QStringLiteral("sheets")][sheet][QStringLiteral("notes")].toArray();
        for (const QJsonValue &note : notes)
            if (note[QStringLiteral("name")].toString() == name)
                return note.toObject();
        return {};
    }

private:
    Backend backend_;
    // Members are destroyed in reverse order, so app_ goes first, then the simulator it may be
    // talking to, and the directory with the drawing's copy last. Moving app_ above sim_ would end
    // the simulator while its client still exists.
    QTemporaryDir dir_;
    QString path_;
    QString failure_;
    std::unique_ptr<CadsimProcess> sim_;
    std::unique_ptr<cad::Application> app_;
    // Neither pointer owns anything: both look into app_. Once ready() is true exactly one of them
    // is set.
    DBusCadHost *dbus_ = nullptr;
    InProcessHost *inProcess_ = nullptr;
};

// A host that does not answer: SIGSTOP, and then waiting until the process
// is stopped. The signal takes effect only when the kernel next runs the
// process; on a loaded machine a call sent at once might still be answered.
bool stopHost(pid_t pid)
{
    // The signal being accepted says just that the process exists and may be signalled. Whether it
    // has stopped is read from its state below.
    if (::kill(pid, SIGSTOP) != 0)
        return false;
    // Ten seconds at most. A process whose state cannot be read is polled until then as well, and
    // the answer is false.
    const QDeadlineTimer deadline(10000);
    do {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            // "pid (name) state ...": the state follows the name's closing parenthesis.
            const QByteArray line = stat.readAll();
            // The last parenthesis is searched for, since a process name may hold parentheses
            // itself. In "412 (cadsim) T 1" it stands at index 11, the blank at 12 and the state
            // at 13, hence end + 2. 'T' is a process stopped by a signal, 't' one stopped by a
            // tracer.
            const qsizetype end = line.lastIndexOf(')');
            if (end >= 0 && end + 2 < line.size() && (line.at(end + 2) == 'T' || line.at(end + 2) == 't'))
                return true;
        }
        // The next round opens the file again, because the state is a snapshot made when it is
        // read.
        QThread::msleep(1);
    } while (!deadline.hasExpired());
    return false;
}

// Adds one row per backend; fill appends the case's own columns.
void addRows(const QString &name, const std::function<void(QTestData &)> &fill = {})
{
    // The case runs once for each backend, so fill is called twice and must give the same columns
    // both times. A case "line" becomes the rows "in-process: line" and "cadsim: line".
    for (const auto &[backend, label] :
         {std::pair {Backend::InProcess, "in-process"}, std::pair {Backend::Cadsim, "cadsim"}}) {
        QTestData &row = QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(label), name)));
        // The backend goes in first, so a data function must declare the "backend" column before
        // its own. Values are matched to columns by position.
        row << int(backend);
        if (fill)
            fill(row);
    }
}

// This is a macro and not a function because QVERIFY leaves the function it stands in: here a
// failed opening ends the test itself. It declares both the host and doc in the test's scope, doc
// after the host, so the document handle is released first. The last line has no semicolon; the
// use supplies it. Opening costs one counted host call, CurrentDocument.
#define OPEN_BACKEND(host, backendKind, fixtureName)                                                                   \
    HostUnderTest host(backendKind, fixture(fixtureName));                                                             \
    QVERIFY2(host.ready(), qPrintable(host.failure()));                                                                \
    const std::shared_ptr<cad::Document> doc = host.app().CurrentDocument();                                           \
    QVERIFY(doc)

// For tests whose data function has an int column "backend". The fetched value stays in scope
// under that name, so the test must not declare another.
#define OPEN_HOST(host, fixtureName)                                                                                   \
    QFETCH(int, backend);                                                                                              \
    OPEN_BACKEND(host, Backend(backend), fixtureName)

const QString NoteKind = QStringLiteral("NOTE");

// Asks the bus daemon and not the host, so it works with no host running and adds nothing to a
// call count.
bool nameRegistered()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("SldWorks.Application"));
}

}  // namespace

// Each test opens a host of its own on a fresh drawing, so no change passes from one test to the
// next. A test with a "backend" column runs its cases on the backends its rows name. The others
// fix one: cadsim where a process must be killed, stopped or reached over the bus, the in-process
// host where a chosen call must fail.
class TestHostContract : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawingFacts_data()
    {
        QTest::addColumn<int>("backend");
        addRows(QStringLiteral("contract drawing"));
    }
    void drawingFacts()
    {
        // The call count checked at the end includes this opening. CurrentDocument is call 1,
        // DocumentKind 2, the sheet with its name and values 3 to 5, the line pitch 6, and the
        // selection with its count, kind, item and text 7 to 11. A call added to this test moves
        // that number.
        OPEN_HOST(host, "contract_drawing.json");
        QCOMPARE(doc->DocumentKind(), cad::DrawingKind);
        const std::shared_ptr<cad::Sheet> sheet = doc->GetCurrentSheet();
        QCOMPARE(sheet->SheetName(), QStringLiteral("Лист1"));
        const QVector<double> values = sheet->SheetValues();
        // The size is checked first because at() below asserts on an index out of range. Places 5
        // and 6 are part of the contract: they hold 0.42 and 0.297 here.
        QCOMPARE(values.size(), 8);
        QCOMPARE(values.at(5), 0.42);
        QCOMPARE(values.at(6), 0.297);
        QCOMPARE(doc->NoteLinePitch(), std::make_pair(0.0035, 0.0015));
        // The selection the file names is there when the drawing opens.
        const std::shared_ptr<cad::Selection> selection = doc->Selection();
        QCOMPARE(selection->SelectedCount(), 1);
        QCOMPARE(selection->SelectedKind(1), cad::NoteObjectKind);
        QCOMPARE(selection->SelectedItem(1)->NoteText(), QStringLiteral("Характеристика"));
        // One host call per operation, on both sides alike.
        QCOMPARE(host.callCount(), 11);
    }

    void lookup_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");  // null: not found
        // Null and empty differ in the text column: QString() means that the lookup must fail,
        // while an empty text would still mean a found note. The names are Cyrillic and need
        // fromUtf8; the labels are ASCII. The inner lambda copies its values, as it runs once per
        // backend.
        const auto add = [](const char *name, const char *fullName, const QString &kind, const QString &text) {
            addRows(QLatin1String(name), [=](QTestData &row) { row << QString::fromUtf8(fullName) << kind << text; });
        };
        add("note on current sheet", "Zarn@Лист1", NoteKind,
            QStringLiteral("<PARA  indent=15 findent=0>Строка 1\rСтрока 2"));
        add("note on other sheet", "Zarn2@Лист2", NoteKind, QStringLiteral("Второй лист"));
        add("note asked on wrong sheet", "Zarn2@Лист1", NoteKind, QString());
        add("missing note", "Zarn1@Лист1", NoteKind, QString());
        add("missing sheet", "Zarn@Лист9", NoteKind, QString());
        add("no sheet in name", "Zarn", NoteKind, QString());
        add("object that is not a note", "Линия1@Лист1", NoteKind, QString());
        // The name is right and the kind is wrong, so a host that matched by name alone would fail
        // here.
        add("note under another kind", "Zarn@Лист1", QStringLiteral("SKETCHSEGMENT"), QString());
    }
    void lookup()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        OPEN_HOST(host, "contract_drawing.json");
        // The handle is taken before the lookup and asked after it, so it has to show the current
        // selection and not the one that stood when it was made.
        const std::shared_ptr<cad::Selection> selection = doc->Selection();
        QCOMPARE(doc->SelectByName(fullName, kind), !text.isNull());
        // Found: it alone is selected; not found: the old selection is gone too.
        QCOMPARE(selection->SelectedCount(), text.isNull() ? 0 : 1);
        if (!text.isNull()) {
            QCOMPARE(selection->SelectedKind(1), cad::NoteObjectKind);
            QCOMPARE(selection->SelectedItem(1)->NoteText(), text);
        }
    }

    void selectObjectThatIsNoNote_data()
    {
        QTest::addColumn<int>("backend");
        addRows(QStringLiteral("line"));
    }
    void selectObjectThatIsNoNote()
    {
        OPEN_HOST(host, "contract_drawing.json");
        QVERIFY(doc->SelectByName(QStringLiteral("Линия1@Лист1"), QStringLiteral("SKETCHSEGMENT")));
        const std::shared_ptr<cad::Selection> selection = doc->Selection();
        QCOMPARE(selection->SelectedCount(), 1);
        // The line can be selected and counted like a note, but its kind is another one. Code that
        // wants a note has to look at the kind before it takes the item.
        QCOMPARE(selection->SelectedKind(1), 1);
        QVERIFY_THROWS_EXCEPTION(ZarnError, selection->SelectedItem(1));
        // Numbering starts at 1, so with one object selected 2 is the first number out of range.
        // It is refused with an error, not answered with a kind.
        QVERIFY_THROWS_EXCEPTION(ZarnError, selection->SelectedKind(2));
    }

    void rename_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("accepted");
        const auto add = [](const char *name, const char *newName, bool accepted) {
            addRows(QLatin1String(name), [=](QTestData &row) { row << QString::fromUtf8(newName) << accepted; });
        };
        // Names are unique within a sheet and not within the drawing: TX is held on Лист1 beside
        // the renamed note, while the next case's Zarn2 is on Лист2 and so does not stand in the
        // way.
        add("name held on the same sheet", "TX", false);
        add("name held only on another sheet", "Zarn2", true);
        // A note does not collide with itself: taking the name it already has counts as accepted.
        add("its own name", "Zarn", true);
        add("free name", "NN42.5", true);
        add("empty name", "", false);
    }
    void rename()
    {
        QFETCH(QString, newName);
        QFETCH(bool, accepted);
        OPEN_HOST(host, "contract_drawing.json");
        QVERIFY(doc->SelectByName(QStringLiteral("Zarn@Лист1"), NoteKind));
        const std::shared_ptr<cad::Note> note = doc->Selection()->SelectedItem(1);
        QCOMPARE(note->RenameNote(newName), accepted);

        // After a refusal the note must still be found under its old name, so the same checks
        // serve both outcomes. "TX" refused gives "Zarn" here; "NN42.5" accepted gives "NN42.5".
        const QString heldName = accepted ? newName : QStringLiteral("Zarn");
        QVERIFY(doc->SelectByName(heldName + QStringLiteral("@Лист1"), NoteKind));
        // Handles are not compared; the text tells which note was found. The handle taken before
        // the renaming must still reach the note under its new name.
        QCOMPARE(doc->Selection()->SelectedItem(1)->NoteText(), note->NoteText());
        // Skipped when the name did not change, after a refusal or for the case of its own name,
        // since the note is then rightly found as Zarn.
        if (heldName != QStringLiteral("Zarn"))
            QVERIFY(!doc->SelectByName(QStringLiteral("Zarn@Лист1"), NoteKind));
        // The note that holds the refused name keeps it and its text.
        QVERIFY(doc->SelectByName(QStringLiteral("TX@Лист1"), NoteKind));
        QCOMPARE(doc->Selection()->SelectedItem(1)->NoteText(), QStringLiteral("Характеристика"));
        // No save is asked for in between: the file must already show the name when RenameNote has
        // returned.
        QCOMPARE(host.noteInFile(0, heldName)[QStringLiteral("text")].toString(), note->NoteText());
    }

    void addNote_data()
    {
        QTest::addColumn<int>("backend");
        addRows(QStringLiteral("new note"));
    }
    void addNote()
    {
        OPEN_HOST(host, "contract_drawing.json");
        doc->ResetSelection(true);
        QVERIFY(doc->EditSheet());
        // The host picks both the name and the place of a new note. The checks below pin them: the
        // first free Note number on the sheet, and 0.01 by 0.01.
        const std::shared_ptr<cad::Note> note = doc->AddNote(QStringLiteral("Новая"));
        QCOMPARE(note->NoteText(), QStringLiteral("Новая"));
        // Note1 is taken on this sheet.
        QVERIFY(doc->SelectByName(QStringLiteral("Note2@Лист1"), NoteKind));
        const QJsonObject written = host.noteInFile(0, QStringLiteral("Note2"));
        QCOMPARE(written[QStringLiteral("text")].toString(), QStringLiteral("Новая"));
        QCOMPARE(written[QStringLiteral("x")].toDouble(), 0.01);
        QCOMPARE(written[QStringLiteral("y")].toDouble(), 0.01);

        QVERIFY(note->RenameNote(QStringLiteral("Zarn1")));
        QVERIFY(doc->SelectByName(QStringLiteral("Zarn1@Лист1"), NoteKind));
        // The handle from AddNote outlives the renaming, so the text is replaced without looking
        // the note up again.
        QVERIFY(note->ReplaceNoteText(QStringLiteral("Другая")));
        QCOMPARE(host.noteInFile(0, QStringLiteral("Zarn1"))[QStringLiteral("text")].toString(),
                 QStringLiteral("Другая"));
        // The note must have been renamed in the file and not written a second time beside its old
        // entry.
        QVERIFY(host.noteInFile(0, QStringLiteral("Note2")).isEmpty());
    }

    void deleteSelected_data()
    {
        QTest::addColumn<int>("backend");
        addRows(QStringLiteral("delete Zarn"));
    }
    void deleteSelected()
    {
        OPEN_HOST(host, "contract_drawing.json");
        QVERIFY(doc->SelectByName(QStringLiteral("Zarn@Лист1"), NoteKind));
        // The handle is kept past the deletion on purpose: below it must refuse to answer, where a
        // handle with a cached text would go on giving the old one.
        const std::shared_ptr<cad::Note> deleted = doc->Selection()->SelectedItem(1);
        doc->DeleteSelected();
        QCOMPARE(doc->Selection()->SelectedCount(), 0);
        QVERIFY(!doc->SelectByName(QStringLiteral("Zarn@Лист1"), NoteKind));
        QVERIFY(doc->SelectByName(QStringLiteral("TX@Лист1"), NoteKind));
        QVERIFY(host.noteInFile(0, QStringLiteral("Zarn")).isEmpty());
        QVERIFY_THROWS_EXCEPTION(ZarnError, deleted->NoteText());
        // The name is free for a new note.
        const std::shared_ptr<cad::Note> created = doc->AddNote(QStringLiteral("Снова"));
        QVERIFY(created->RenameNote(QStringLiteral("Zarn")));
        QCOMPARE(host.noteInFile(0, QStringLiteral("Zarn"))[QStringLiteral("text")].toString(),
                 QStringLiteral("Снова"));
    }

    void docProperties_data()
    {
        QTest::addColumn<int>("backend");
        addRows(QStringLiteral("legacy rows"));
    }
    void docProperties()
    {
        OPEN_HOST(host, "contract_drawing.json");
        QCOMPARE(doc->DocProperty(QStringLiteral("RowQuantity")), QStringLiteral("2"));
        QCOMPARE(doc->DocProperty(QStringLiteral("Zarn1")), QStringLiteral("Первая строка"));
        // A property the drawing does not have reads as an empty string and raises no error.
        // QCOMPARE takes a null and an empty QString as equal, so the two cannot be told apart
        // here.
        QCOMPARE(doc->DocProperty(QStringLiteral("N1")), QString());
        doc->RemoveDocProperty(QString(), QStringLiteral("RowQuantity"));
        // Removing what is already gone, or was never there as with N1 below, is no error, so a
        // caller need not ask first.
        doc->RemoveDocProperty(QString(), QStringLiteral("RowQuantity"));
        doc->RemoveDocProperty(QString(), QStringLiteral("N1"));
        // This read has to stand before the look at the file. Removals are sent without waiting
        // for an answer, and the reply to a later call shows that the host has got past them.
        QCOMPARE(doc->DocProperty(QStringLiteral("RowQuantity")), QString());
        const QJsonObject properties = host.readDrawing()[QStringLiteral("properties")].toObject();
        // The whole object is compared, so a property left behind empty, or one touched by
        // mistake, would show as well.
        QCOMPARE(properties, QJsonObject({{QStringLiteral("Zarn1"), QStringLiteral("Первая строка")}}));
    }

    // Calls sent together answer as the same calls one after the other: the
    // same answers in the same order, each call counted, and the selection
    // left as the last one left it.
    void answersTogether_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("found");
        QTest::addColumn<QString>("selectedText");
        addRows(QStringLiteral("the last one there"), [](QTestData &row) {
            row << QStringList {QStringLiteral("Zarn@Лист1"), QStringLiteral("Нет@Лист1"), QStringLiteral("TX@Лист1")}
                << QList<bool> {true, false, true} << QStringLiteral("Характеристика");
        });
        // TX is found first and selected, then Zarn2 is not on Лист1 and its failed lookup clears
        // the selection. The null text stands for nothing selected at the end.
        addRows(QStringLiteral("the last one missing"), [](QTestData &row) {
            row << QStringList {QStringLiteral("TX@Лист1"), QStringLiteral("Zarn2@Лист1")} << QList<bool> {true, false}
                << QString();
        });
    }
    void answersTogether()
    {
        OPEN_HOST(host, "contract_drawing.json");
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, found);
        QFETCH(QString, selectedText);
        // Opening has already counted a call, so the difference is taken. It is read before
        // Selection() below adds calls of its own: the first case gives 3 properties + 3 names =
        // 6, the second 3 + 2 = 5.
        const int before = host.callCount();
        const auto properties
            = doc->DocProperties({QStringLiteral("RowQuantity"), QStringLiteral("Zarn1"), QStringLiteral("N1")});
        QCOMPARE(properties->count(), 3);
        QStringList values;
        // Answers carry no names: next() hands them out in the order the properties were asked
        // for, and the missing N1 still takes its place with an empty string.
        for (int i = 0; i < 3; ++i)
            values << properties->next();
        QCOMPARE(values, QStringList({QStringLiteral("2"), QStringLiteral("Первая строка"), QString()}));

        const auto selected = doc->SelectByNames(names, NoteKind);
        QList<bool> answers;
        for (qsizetype i = 0; i < names.size(); ++i)
            answers << selected->next();
        QCOMPARE(answers, found);
        QCOMPARE(host.callCount() - before, 3 + int(names.size()));

        const std::shared_ptr<cad::Selection> selection = doc->Selection();
        QCOMPARE(selection->SelectedCount(), selectedText.isEmpty() ? 0 : 1);
        if (!selectedText.isEmpty())
            QCOMPARE(selection->SelectedItem(1)->NoteText(), selectedText);
    }

    // A call sent with others fails when its answer is taken, with the message
    // it would give alone; the answers before it stand.
    void failedAnswerIsThatCallsOwn_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<int>("failingStep");
        QTest::addColumn<QString>("message");
        // Step counts answers from 0 and failOn() counts calls from 1, hence the + 1 in the test.
        // Step 1 here means that RowQuantity is answered and Zarn1 fails.
        QTest::newRow("in-process: the second call refused")
            << int(Backend::InProcess) << 1 << QStringLiteral("SOLIDWORKS не выполнил операцию DocProperty.");
        // The host is killed before anything is sent, so the very first answer fails and the loop
        // over good answers does not run.
        QTest::newRow("cadsim: the host gone before the first")
            << int(Backend::Cadsim) << 0
            << QStringLiteral("Связь с SOLIDWORKS потеряна: вызов «DocProperty» не выполнен.");
    }
    void failedAnswerIsThatCallsOwn()
    {
        OPEN_HOST(host, "contract_drawing.json");
        QFETCH(int, failingStep);
        QFETCH(QString, message);
        if (host.inProcess())
            host.inProcess()->failOn(QStringLiteral("DocProperty"), failingStep + 1);
        else
            host.sim()->kill();
        const QStringList expected = {QStringLiteral("2"), QStringLiteral("Первая строка"), QString()};
        // Declared outside the try block because the answers are taken after it. An error while
        // sending is caught on its own, so that it is not mistaken for the expected one at next().
        std::unique_ptr<cad::Answers<QString>> properties;
        try {
            properties
                = doc->DocProperties({QStringLiteral("RowQuantity"), QStringLiteral("Zarn1"), QStringLiteral("N1")});
        } catch (const ZarnError &error) {
            QFAIL(qPrintable(QStringLiteral("failed before any answer was taken: ") + error.message()));
        }
        for (int step = 0; step < failingStep; ++step)
            QCOMPARE(properties->next(), expected.at(step));
        try {
            properties->next();
            QFAIL("the failed call gave an answer");
        } catch (const ZarnError &error) {
            QCOMPARE(error.message(), message);
            // The message alone would not show the type. Catching as ZarnError and then casting
            // checks that code which handles HostError apart gets this failure too.
            QVERIFY(dynamic_cast<const HostError *>(&error));
        }
    }

    void moveAnnotationKeepsUnknownKeys_data()
    {
        QTest::addColumn<int>("backend");
        addRows(QStringLiteral("place Zarn"));
    }
    void moveAnnotationKeepsUnknownKeys()
    {
        OPEN_HOST(host, "contract_drawing.json");
        const QJsonObject before = host.readDrawing();
        QVERIFY(doc->SelectByName(QStringLiteral("Zarn@Лист1"), NoteKind));
        const std::shared_ptr<cad::Note> note = doc->Selection()->SelectedItem(1);
        // The preparing calls, the repeated one included, must leave no trace in the file: the
        // expected drawing below differs from the first one in x and y alone.
        note->PrepareNote(0, 0);
        note->PrepareNote(0, 0);
        const std::shared_ptr<cad::Annotation> annotation = note->NoteAnnotation();
        annotation->PrepareAnnotation(0, 0, -1, -1, 0, 0);
        QVERIFY(annotation->MoveAnnotation(0.3, 0.125, 0));

        // The expected drawing is built from the one read before, so keys that the host does not
        // know are compared too. Qt's JSON values are copies, so each level taken out has to be
        // put back, from the note up to the root. Zarn must be the first note of the first sheet
        // in the fixture.
        QJsonObject expected = before;
        QJsonArray sheets = expected[QStringLiteral("sheets")].toArray();
        QJsonObject sheet = sheets[0].toObject();
        QJsonArray notes = sheet[QStringLiteral("notes")].toArray();
        QJsonObject zarn = notes[0].toObject();
        zarn[QStringLiteral("x")] = 0.3;
        zarn[QStringLiteral("y")] = 0.125;
        notes[0] = zarn;
        sheet[QStringLiteral("notes")] = notes;
        sheets[0] = sheet;
        expected[QStringLiteral("sheets")] = sheets;
        // Everything else as it was, the selection of the opened file included.
        QCOMPARE(host.readDrawing(), expected);
    }

    // A place that is no number is refused and the file stays as it was, so
    // the host can open it again.
    void nonFinitePlaceRefused_data()
    {
        QTest::addColumn<int>("backend");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Each row spoils one coordinate and leaves the other two finite, so a check left out for
        // x, y or z shows in its own row. z is refused as well, though a move leaves no z in the
        // file.
        addRows(QStringLiteral("x NaN"), [=](QTestData &row) { row << nan << 0.1 << 0.0; });
        addRows(QStringLiteral("y infinite"), [=](QTestData &row) { row << 0.1 << inf << 0.0; });
        addRows(QStringLiteral("z minus infinite"), [=](QTestData &row) { row << 0.1 << 0.1 << -inf; });
    }
    void nonFinitePlaceRefused()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        OPEN_HOST(host, "contract_drawing.json");
        // Raw bytes and not parsed JSON, so a file written again with the same content but another
        // layout would also be noticed.
        const QByteArray before = host.fileBytes();
        QVERIFY(doc->SelectByName(QStringLiteral("Zarn@Лист1"), NoteKind));
        const std::shared_ptr<cad::Annotation> annotation = doc->Selection()->SelectedItem(1)->NoteAnnotation();
        try {
            annotation->MoveAnnotation(x, y, z);
            QFAIL("a place that is no number was taken");
        } catch (const ZarnError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("не является конечным числом")),
                     qPrintable(error.message()));
        }
        QCOMPARE(host.fileBytes(), before);
        QCOMPARE(doc->DocumentKind(), cad::DrawingKind);
    }

    void selectionAloneLeavesFile_data()
    {
        QTest::addColumn<int>("backend");
        addRows(QStringLiteral("select and read"));
    }
    void selectionAloneLeavesFile()
    {
        OPEN_HOST(host, "contract_drawing.json");
        const QByteArray before = host.fileBytes();
        QVERIFY(doc->SelectByName(QStringLiteral("Zarn@Лист1"), NoteKind));
        const std::shared_ptr<cad::Note> note = doc->Selection()->SelectedItem(1);
        // These calls ask for changes that change nothing: the same text, the same name and a
        // property that is not there. A host that wrote the file at every call, and not at every
        // change, would be caught by the comparison of bytes.
        note->ReplaceNoteText(note->NoteText());
        QVERIFY(note->RenameNote(QStringLiteral("Zarn")));
        doc->RemoveDocProperty(QString(), QStringLiteral("N7"));
        doc->ResetSelection(true);
        doc->FinishEdit();
        QCOMPARE(host.fileBytes(), before);
    }

    void noDocument_data()
    {
        QTest::addColumn<int>("backend");
        addRows(QStringLiteral("{}"));
    }
    void noDocument()
    {
        QFETCH(int, backend);
        // Opened by hand because OPEN_HOST insists on a document. A host without one is still
        // ready, and it answers with a null pointer, not with an error.
        HostUnderTest host(Backend(backend), fixture("no_document.json"));
        QVERIFY2(host.ready(), qPrintable(host.failure()));
        QVERIFY(host.app().CurrentDocument() == nullptr);
    }

    void attachWithoutHost()
    {
        // With a host still registered, from an earlier test or by other means, attach() would
        // rightly succeed. This check names that cause before the real one is tried.
        QVERIFY(!nameRegistered());
        try {
            DBusCadHost::attach();
            QFAIL("attached with no host on the bus");
        } catch (const ZarnError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("SOLIDWORKS")), qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("не запущена")), qPrintable(error.message()));
        }
    }

    void callAfterHostDied()
    {
        OPEN_BACKEND(host, Backend::Cadsim, "contract_drawing.json");
        // No clock is needed below: a call that had waited out the timeout would give the message
        // about a host that did not answer, as in callIntoHungHost, and not the one about a lost
        // link.
        host.sim()->kill();
        // A lost host is reported at once, not after waiting out the call timeout.
        try {
            doc->DocumentKind();
            QFAIL("a call into a dead host returned");
        } catch (const ZarnError &error) {
            // Russian through and through: the bus's own error names stay out.
            QCOMPARE(error.message(), QStringLiteral("Связь с SOLIDWORKS потеряна: вызов «DocumentKind» не выполнен."));
            QVERIFY(dynamic_cast<const HostError *>(&error));
        }
    }

    // A removal sent without waiting still fails the program, at the next call,
    // before anything more is asked of the host.
    void removalIntoDeadHostFailsAtTheNextCall()
    {
        OPEN_BACKEND(host, Backend::Cadsim, "contract_drawing.json");
        host.sim()->kill();
        // Outside the try block, so the removal itself must not throw; the error belongs to the
        // call after it.
        doc->RemoveDocProperty(QString(), QStringLiteral("RowQuantity"));
        try {
            doc->FinishEdit();
            QFAIL("a removal sent into a dead host went unnoticed");
        } catch (const ZarnError &error) {
            // The message must name the removal, although it was FinishEdit that threw. Otherwise
            // the user would be told that the wrong operation failed.
            QVERIFY2(error.message().contains(QStringLiteral("RemoveDocProperty")), qPrintable(error.message()));
            QVERIFY2(error.message().startsWith(QStringLiteral("Связь с SOLIDWORKS потеряна")),
                     qPrintable(error.message()));
        }
    }

    // The selection is sent without waiting as well: into a dead host it
    // fails at the selection's first call, saying it was the selection.
    void selectionIntoDeadHostFailsAtTheNextCall()
    {
        OPEN_BACKEND(host, Backend::Cadsim, "contract_drawing.json");
        host.sim()->kill();
        // Getting the handle must succeed even with the host dead, which is why it stands outside
        // the try block.
        const std::shared_ptr<cad::Selection> selection = doc->Selection();
        try {
            selection->SelectedCount();
            QFAIL("a selection asked of a dead host went unnoticed");
        } catch (const ZarnError &error) {
            QCOMPARE(error.message(), QStringLiteral("Связь с SOLIDWORKS потеряна: вызов «Selection» не выполнен."));
        }
    }

    void callIntoHungHost_data()
    {
        QTest::addColumn<bool>("changing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a call of the reading")
            << false << QStringLiteral("CAD-система не ответила на вызов «DocumentKind» за 5 с.");
        // The call is still queued for the host: what it does when it wakes may be in the drawing.
        QTest::newRow("a call that changes the drawing")
            << true
            << QStringLiteral("CAD-система не ответила на вызов «EditSheet» за 5 с; изменение может всё же появиться "
                              "в чертеже — проверьте его.");
    }

    void callIntoHungHost()
    {
        QFETCH(bool, changing);
        OPEN_BACKEND(host, Backend::Cadsim, "contract_drawing.json");
        const pid_t pid = pid_t(host.sim()->processId());
        QVERIFY(stopHost(pid));
        // Stays empty if the call returns or fails without an error of the host's kind, and the
        // comparison at the end then fails.
        QString message;
        try {
            if (changing)
                doc->EditSheet();
            else
                doc->DocumentKind();
        } catch (const HostError &error) {
            message = error.message();
        }
        ::kill(pid, SIGCONT);
        // The host was woken before this line because QTEST leaves the function when it fails, and
        // a stopped process would remain behind.
        QTEST(message, "expected");
    }

    // A host that dies while Zarn waits for its answer is a lost link, not a
    // slow host, and it is told at once.
    void hostDyingDuringACall_data()
    {
        QTest::addColumn<bool>("changing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a call of the reading")
            << false << QStringLiteral("Связь с SOLIDWORKS потеряна: вызов «DocumentKind» не выполнен.");
        // The host may have made the change before it went.
        QTest::newRow("a call that changes the drawing")
            << true
            << QStringLiteral("Связь с SOLIDWORKS потеряна: на вызов «EditSheet» ответа нет; изменение может "
                              "уже быть в чертеже — проверьте его.");
    }

    void hostDyingDuringACall()
    {
        QFETCH(bool, changing);
        OPEN_BACKEND(host, Backend::Cadsim, "contract_drawing.json");
        const pid_t pid = pid_t(host.sim()->processId());
        // The watch has to listen before the call is made, or the call could pass unseen and the
        // killer would wait out its deadline.
        BusCallWatch call(changing ? QStringLiteral("EditSheet") : QStringLiteral("DocumentKind"));
        QVERIFY2(call.ready(), "no dbus-monitor on the bus");
        // A running host could answer before it is killed. Stopped, it leaves the call waiting, so
        // the death falls within the call.
        QVERIFY(stopHost(pid));
        // Killed once the call waits in the stopped host's queue (the
        // deadline only against a hang: the call then times out, and the
        // message says so).
        std::thread killer([pid, &call] {
            // The test's own thread is blocked in the call, so the kill has to come from another
            // one. Twice the call timeout is longer than the call itself can last, so a watch that
            // sees nothing ends in the timeout message and not in a false success.
            call.waitForCall(2 * DBusCadHost::CallTimeoutMs);
            ::kill(pid, SIGKILL);
        });
        QElapsedTimer waited;
        waited.start();
        QString message;
        try {
            if (changing)
                doc->EditSheet();
            else
                doc->DocumentKind();
        } catch (const HostError &error) {
            message = error.message();
        }
        // Joined before any check, since a failed check returns from the test, and destroying a
        // std::thread that is still joinable ends the whole program. The thread also uses the
        // watch by reference.
        killer.join();
        QTEST(message, "expected");
        // The right message could still come late. This shows that the loss ended the waiting
        // before the timeout did.
        QVERIFY(waited.elapsed() < DBusCadHost::CallTimeoutMs);
    }

    // The bus carries at most 128 MiB in one message: a note beyond that is
    // named as too large, and the host is still there for the next call.
    void noteTooLargeForTheBus()
    {
        OPEN_BACKEND(host, Backend::Cadsim, "contract_drawing.json");
        // Two bytes a letter in UTF-8: 140 MiB.
        const QString huge(70 * 1024 * 1024, QChar(0x044F));
        QString message;
        try {
            doc->AddNote(huge);
        } catch (const ZarnError &error) {
            message = error.message();
        }
        QCOMPARE(message,
                 QStringLiteral("Текст заметки слишком велик для передачи в SOLIDWORKS: 140 МБ, а за один "
                                "вызов можно передать не больше 127 МБ. Вызов AddNote не выполнен."));
        // The refusal must come before the message goes out: a bus daemon drops a connection that
        // sends more than the limit, and this call would then fail too.
        QCOMPARE(doc->DocumentKind(), 3);
    }

    void refusalCarriesHostMessage()
    {
        OPEN_BACKEND(host, Backend::Cadsim, "contract_drawing.json");
        // The fixture opens with a note selected, so without this item 1 would exist.
        doc->ResetSelection(true);
        try {
            doc->Selection()->SelectedItem(1);
            QFAIL("an item of an empty selection was handed out");
        } catch (const ZarnError &error) {
            QCOMPARE(error.message(), QStringLiteral("В выделении нет объекта с номером 1."));
        }
    }

    void failCall_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("failingCall");
        QTest::newRow("next call") << 1 << QStringLiteral("CurrentDocument");
        QTest::newRow("third call") << 3 << QStringLiteral("SheetName");
        QTest::newRow("fifth call") << 5 << QStringLiteral("AddNote");
    }
    void failCall()
    {
        QFETCH(int, n);
        QFETCH(QString, failingCall);
        std::unique_ptr<InProcessHost> host = InProcessHost::fromJson(R"({"documentKind": 3, "currentSheet": "S",
            "sheets": [{"name": "S", "width": 0.42, "height": 0.297}]})");
        // Calls are counted from here, and none has been made yet, so n = 1 hits CurrentDocument
        // itself.
        host->failCall(n);
        const int revision = host->model().revision();

        QStringList done;
        QString failed;
        std::shared_ptr<cad::Document> doc;
        std::shared_ptr<cad::Sheet> sheet;
        // The order matters: the first two steps fill doc and sheet by reference, and the later
        // ones use them. The place in the list is also the call number that the data rows refer
        // to.
        const std::vector<std::pair<QString, std::function<void()>>> sequence = {
            {QStringLiteral("CurrentDocument"), [&] { doc = host->CurrentDocument(); }},
            {QStringLiteral("GetCurrentSheet"), [&] { sheet = doc->GetCurrentSheet(); }},
            {QStringLiteral("SheetName"), [&] { sheet->SheetName(); }},
            {QStringLiteral("DocumentKind"), [&] { doc->DocumentKind(); }},
            {QStringLiteral("AddNote"), [&] { doc->AddNote(QStringLiteral("t")); }},
        };
        // With n = 3 the calls run CurrentDocument 1, GetCurrentSheet 2, SheetName 3 failing,
        // SheetName again 4, DocumentKind 5 and AddNote 6: five steps done in six calls. The retry
        // stands in the handler, outside the try block, so a second failure in a row would leave
        // the test as an exception.
        for (const auto &[name, call] : sequence) {
            try {
                call();
                done << name;
            } catch (const ZarnError &) {
                QVERIFY2(failed.isEmpty(), "more than one call failed");
                failed = name;
                // A failed call leaves the handles it would have made unmade; retry it.
                call();
                done << name;
            }
        }
        QCOMPARE(failed, failingCall);
        QCOMPARE(done.size(), int(sequence.size()));
        // Every call counts, the failed one too; the failed AddNote changed nothing.
        QCOMPARE(host->callCount(), int(sequence.size()) + 1);
        QCOMPARE(host->model().revision(), revision + 1);
        // With n = 5 AddNote runs twice. Were the note added before the failure was raised, there
        // would be two here.
        QCOMPARE(host->model().sheets.first().notes.size(), 1);
    }

    void failOn_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<int>("failingCall");
        // DocumentKind takes the odd calls and SheetName the even ones, so the first SheetName is
        // call 2 and the second is call 4. -1 stands for no failure at all.
        QTest::newRow("its next call") << QStringLiteral("SheetName") << 1 << 2;
        QTest::newRow("its second call") << QStringLiteral("SheetName") << 2 << 4;
        QTest::newRow("an operation never called") << QStringLiteral("AddNote") << 1 << -1;
    }

    // The calls alternate between two operations; only the named one's
    // occurrence fails, and only once.
    void failOn()
    {
        QFETCH(QString, operation);
        QFETCH(int, occurrence);
        QFETCH(int, failingCall);
        std::unique_ptr<InProcessHost> host = InProcessHost::fromJson(R"({"documentKind": 3, "currentSheet": "S",
            "sheets": [{"name": "S", "width": 0.42, "height": 0.297}]})");
        const std::shared_ptr<cad::Document> doc = host->CurrentDocument();
        const std::shared_ptr<cad::Sheet> sheet = doc->GetCurrentSheet();
        // The occurrence counts calls of the named operation alone, from this point on.
        host->failOn(operation, occurrence);
        QList<int> failed;
        // Six calls give SheetName three turns, at 2, 4 and 6, so even when its second call fails
        // one more follows to show that the failure does not repeat.
        for (int call = 1; call <= 6; ++call) {
            try {
                if (call % 2 == 1)
                    doc->DocumentKind();
                else
                    sheet->SheetName();
            } catch (const ZarnError &error) {
                failed << call;
                QCOMPARE(error.message(), QStringLiteral("SOLIDWORKS не выполнил операцию %1.").arg(operation));
            }
        }
        QCOMPARE(failed, failingCall > 0 ? QList<int> {failingCall} : QList<int>());
    }
};

// Runs the private slots in the order they are declared, each with the rows of its _data function.
// The class is defined in this source file, so moc's output has to be included after it.
QTEST_MAIN(TestHostContract)
#include "test_host_contract.moc"
