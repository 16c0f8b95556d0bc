#include "drawing_fixture.h"
#include "host/dbus_cad_protocol.h"
#include "file_fixture.h"
#include "store/profile_store.h"
#include "zarn_process_test.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// The built zarn run as a user runs it: its own process, its files beside it
// in a folder of its own, the stand-in host on the bus, a window on an X
// display of the test's own, driven with the mouse and the keyboard. Only this
// shows that the program ends by itself.
namespace {

using namespace ZarnScreen;

// The sheet's notes by name.
QMap<QString, QJsonObject> notesByName(const QJsonObject &drawing)
{
    QMap<QString, QJsonObject> notes;
    for (const QJsonValue &note : drawing.value("sheets").toArray().at(0).toObject().value("notes").toArray())
        notes.insert(note.toObject().value("name").toString(), note.toObject());
    return notes;
}

// The host turned to another sheet, as its user turns it.
bool activateSheet(const QString &sheet)
{
    QDBusInterface host(cadbus::ServiceName, cadbus::ObjectPath, cadbus::Interface);
    return QDBusReply<void>(host.call(QStringLiteral("ActivateSheet"), sheet)).isValid();
}

// The sample drawing, its sheets changed by edit (the list's sheet first).
QByteArray sampleDrawing(const std::function<void(QJsonArray &sheets)> &edit)
{
    QJsonObject drawing
        = QJsonDocument::fromJson(readBytes(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"))).object();
    QJsonArray sheets = drawing.value("sheets").toArray();
    edit(sheets);
    drawing.insert("sheets", sheets);
    return QJsonDocument(drawing).toJson();
}

// The sample drawing, the notes of the list's sheet changed by edit.
QByteArray sampleNotes(const std::function<void(QJsonArray &notes)> &edit)
{
    return sampleDrawing([&edit](QJsonArray &sheets) {
        QJsonObject sheet = sheets.at(0).toObject();
        QJsonArray notes = sheet.value("notes").toArray();
        edit(notes);
        sheet.insert("notes", notes);
        sheets.replace(0, sheet);
    });
}

}  // namespace

class TestZarnProcess : public QObject, public ZarnProcessTest
{
    Q_OBJECT

    // cadsim on a copy of the sample drawing, zarn on it, its main window shown.
    void startOnTheSampleDrawing() { startOn(); }

    // The search from a row's text (F3), the query typed, Enter: the phrase
    // found takes the row's place. Latin letters and digits only: xdotool
    // types other letters by changing the keyboard map under the program's feet.
    void searchIntoRow(qulonglong window, int row, const QString &query)
    {
        display_->click(window, rowText(row));
        QVERIFY2(windowAfter([this] { display_->key(QStringLiteral("F3")); }, SearchTitle), "the search did not open");
        display_->type(query);
        display_->key(QStringLiteral("Return"));
        QTRY_VERIFY2(display_->windows(SearchTitle).isEmpty(), "the search stayed open after Enter");
    }

private Q_SLOTS:
    void initTestCase() { startDisplay(); }
    void init() { install(); }
    void cleanup() { endAll(); }

    void applyWritesTheEditedNoteAndEnds()
    {
        startOnTheSampleDrawing();
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const CadsimProcess &host = *host_;
        const qulonglong window = window_;
        const QJsonObject before = firstNote(host.readDrawing());
        const QByteArray profiles = readBytes(path("Zarn_Prof.txt"));

        typeAtEndOfRow(2, QStringLiteral(" X1"));
        display_->click(window, MainOk);

        QVERIFY2(endedByItself(), "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        const QJsonObject note = firstNote(host.readDrawing());
        QCOMPARE(note.value("name").toString(), QStringLiteral("Zarn"));
        QCOMPARE(note.value("text").toString(), before.value("text").toString() + QStringLiteral(" X1"));
        // Three rows under the heading sit where they stood: the place is
        // computed anew, in single precision.
        QVERIFY(qAbs(note.value("x").toDouble() - 0.235) < 1e-6);
        QVERIFY(qAbs(note.value("y").toDouble() - 0.102) < 1e-6);
        QCOMPARE(readBytes(path("Zarn_Prof.txt")), profiles);
    }

    // The list split in two by one apply, then a row of its second part
    // edited in a second run: each run ends by itself, the first part stays
    // as the first run wrote it, and the sheet holds the two parts alone.
    void aSplitListEditedInItsSecondPart()
    {
        startOnTheSampleDrawing();
        QVERIFY(window_);  // also when the start failed before the window was looked for
        display_->click(window_, splitMark(0));
        display_->click(window_, MainOk);
        QVERIFY2(endedByItself(), "zarn was still running after the apply that split the list");
        QCOMPARE(zarn_->exitCode(), 0);
        const QMap<QString, QJsonObject> split = notesByName(host_->readDrawing());
        QCOMPARE(split.keys(), (QStringList {QStringLiteral("Zarn1"), QStringLiteral("Zarn2")}));

        startZarn();
        const qulonglong window = mainWindow();
        QVERIFY(window);
        typeAtEndOfRow(2, QStringLiteral(" X2"));
        display_->click(window, MainOk);
        QVERIFY2(endedByItself(), "zarn was still running after the apply to the split list");
        QCOMPARE(zarn_->exitCode(), 0);

        const QMap<QString, QJsonObject> edited = notesByName(host_->readDrawing());
        QCOMPARE(edited.keys(), split.keys());
        QCOMPARE(edited.value("Zarn1"), split.value("Zarn1"));
        QCOMPARE(edited.value("Zarn2").value("text").toString(),
                 split.value("Zarn2").value("text").toString() + QStringLiteral(" X2"));
    }

    // Typing taken back with Ctrl+Z, a row inserted with Ctrl+Insert and typed
    // in: the apply writes exactly that.
    void keyboardUndoAndInsertReachTheDrawing()
    {
        startOnTheSampleDrawing();
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const CadsimProcess &host = *host_;
        const qulonglong window = window_;
        const QJsonObject before = firstNote(host.readDrawing());

        typeAtEndOfRow(2, QStringLiteral(" typed and taken back"));
        display_->key(QStringLiteral("ctrl+z"));
        display_->key(QStringLiteral("ctrl+Insert"));
        display_->type(QStringLiteral("New row 4"));
        display_->click(window, MainOk);

        QVERIFY2(endedByItself(), "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        const QJsonObject note = firstNote(host.readDrawing());
        QCOMPARE(note.value("name").toString(), QStringLiteral("Zarn"));
        QCOMPARE(note.value("text").toString(), before.value("text").toString() + QStringLiteral("\rNew row 4"));
    }

    // Escape means nothing in the window: the rows stay, the program goes on,
    // and the apply still writes what was typed.
    void aStrayEscapeChangesNothing()
    {
        startOnTheSampleDrawing();
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const CadsimProcess &host = *host_;
        const qulonglong window = window_;
        const QByteArray drawing = readBytes(host.drawingPath());
        const QJsonObject before = firstNote(host.readDrawing());

        typeAtEndOfRow(0, QStringLiteral(" kept"));
        display_->key(QStringLiteral("Escape"));
        display_->key(QStringLiteral("Tab"));
        display_->key(QStringLiteral("Escape"));
        QVERIFY2(stillAnswers(), "zarn ended on Escape");
        QVERIFY(!display_->windows(MainWindowTitle).isEmpty());
        QCOMPARE(readBytes(host.drawingPath()), drawing);

        display_->click(window, MainOk);
        QVERIFY2(endedByItself(), "zarn was still running after the apply");
        const QString text = firstNote(host.readDrawing()).value("text").toString();
        const QString old = before.value("text").toString();
        const QString firstRow = QStringLiteral("* Размеры для справок.");
        QCOMPARE(text, QString(old).replace(firstRow, firstRow + QStringLiteral(" kept")));
    }

    // Twelve rows: only ten are seen at a time. The arrows and the tab key
    // move the focus through all of them, and the row they reach comes into
    // sight: a click where that row should now be seen types into it. A row
    // scrolled away by the wheel comes back as soon as it is typed in.
    void keysWalkTheRowsBeyondTheSight()
    {
        QStringList rows;
        for (int i = 0; i < 12; ++i)
            rows << QStringLiteral("Row %1").arg(i, 2, 10, QLatin1Char('0'));
        startOnDrawing(sampleNotes([&rows](QJsonArray &notes) {
            QJsonObject note = notes.at(0).toObject();
            note.insert("text",
                        QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>")
                            + rows.join(QLatin1Char('\r')));
            notes.replace(0, note);
        }));
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const qulonglong window = window_;

        // The reading leaves rows 2 to 11 in sight; the last row is clicked.
        display_->click(window, rowText(9));
        for (int i = 0; i < 11; ++i)
            display_->key(QStringLiteral("Up"));
        display_->key(QStringLiteral("End"));
        display_->type(QStringLiteral(" A"));
        typeAtEndOfRow(0, QStringLiteral(" B"));

        for (int i = 0; i < 10; ++i)
            display_->key(QStringLiteral("Down"));
        display_->key(QStringLiteral("End"));
        display_->type(QStringLiteral(" C"));
        typeAtEndOfRow(9, QStringLiteral(" D"));

        // From row 10's text: the last row's split mark, check box and text.
        for (const char *key : {"Tab", "Tab", "Tab", "End"})
            display_->key(QLatin1String(key));
        display_->type(QStringLiteral(" E"));
        typeAtEndOfRow(9, QStringLiteral(" F"));

        display_->click(window, rowText(5), 4);
        display_->click(window, rowText(5), 4);
        display_->type(QStringLiteral(" G"));
        typeAtEndOfRow(9, QStringLiteral(" H"));
        display_->click(window, MainOk);

        QVERIFY2(endedByItself(), "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        QStringList written;
        for (QString line : firstNote(host_->readDrawing()).value("text").toString().split(QLatin1Char('\r')))
            written << line.remove(QRegularExpression(QStringLiteral("^<[^>]*>")));
        QStringList expected = rows;
        expected[0] += QStringLiteral(" A B");
        expected[10] += QStringLiteral(" C D");
        expected[11] += QStringLiteral(" E F G H");
        QCOMPARE(written.join('|'), expected.join('|'));
    }

    // The search from a row's text: F3, the beginnings of two words, Enter;
    // the phrase found in another category than the one shown takes the row's
    // place. The query is typed in Latin letters and digits: xdotool types
    // other letters by changing the keyboard map under the program's feet.
    void searchPicksAPhraseIntoTheRow()
    {
        startOnTheSampleDrawing();
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const CadsimProcess &host = *host_;
        const qulonglong window = window_;
        const QString before = firstNote(host.readDrawing()).value("text").toString();
        QVERIFY(before.contains(QStringLiteral(">* Размеры для справок.\r")));

        searchIntoRow(window, 0, QStringLiteral("h12 it12"));
        display_->click(window, MainOk);

        QVERIFY2(endedByItself(), "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        QString expected = before;
        expected.replace(QStringLiteral("* Размеры для справок."),
                         QStringLiteral("Неуказанные предельные отклонения размеров: отверстий H12, валов h12, "
                                        "остальных <MOD-PM>IT12/2."));
        QCOMPARE(firstNote(host.readDrawing()).value("text").toString(), expected);
    }

    // A requirement that names the heading, found with the search and put in
    // the middle row, survives the next start: that start reads it as a row and
    // its apply writes it again.
    void aRequirementNamingTheHeadingIsKept()
    {
        startOnTheSampleDrawing();
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const QString requirement = QStringLiteral("Технические требования по ГОСТ 2.316-2008.");
        searchIntoRow(window_, 1, QStringLiteral("2.316"));
        display_->click(window_, MainOk);
        QVERIFY2(endedByItself(), "zarn was still running after the first apply");
        const QString written = firstNote(host_->readDrawing()).value("text").toString();
        QVERIFY2(written.contains(QLatin1Char('\r') + requirement + QLatin1Char('\r')), qPrintable(written));

        startZarn();
        const qulonglong window = mainWindow();
        QVERIFY(window);
        display_->click(window, MainOk);
        QVERIFY2(endedByItself(), "zarn was still running after the second apply");
        QCOMPARE(zarn_->exitCode(), 0);
        QCOMPARE(firstNote(host_->readDrawing()).value("text").toString(), written);
    }

    // A misspelt word in a row of the drawing's note is put right from the
    // row's context menu: its first suggestion replaces it, and the apply
    // writes it. (The word comes with the drawing: typed through the X
    // server, Cyrillic letters may come out of order on a busy machine.)
    void misspeltWordCorrectedFromTheContextMenu()
    {
        const QString row = SampleLastRow;
        startOnSampleEndingWith(QStringLiteral("тверость ") + row);
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const CadsimProcess &host = *host_;
        const qulonglong window = window_;
        const QString before = firstNote(host.readDrawing()).value("text").toString();
        QVERIFY(before.endsWith(QStringLiteral("тверость ") + row));

        QVERIFY2(contextMenuOpened(2), "no context menu appeared");
        QVERIFY2(chosenFromMenu({QStringLiteral("Down"), QStringLiteral("Return")}), "the menu stayed");
        display_->click(window, MainOk);

        QVERIFY2(endedByItself(), "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        QCOMPARE(firstNote(host.readDrawing()).value("text").toString(),
                 before.chopped(row.size() + 9) + QStringLiteral("твердость ") + row);
    }

    // Typed rows are not thrown away unasked: "Нет", the default, keeps the
    // window and its rows; "Да" ends the program and leaves the drawing.
    void cancelAsksBeforeTypedRowsAreLost()
    {
        startOnTheSampleDrawing();
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const CadsimProcess &host = *host_;
        const qulonglong window = window_;
        const QByteArray drawing = readBytes(host.drawingPath());

        display_->click(window, rowText(0));
        display_->type(QStringLiteral("typed"));
        QVERIFY2(messageAnsweredAfter([&] { display_->click(window, MainCancel); }), "Отмена asked nothing");
        QTRY_VERIFY(display_->windows(MessageTitle).isEmpty());
        QVERIFY2(stillAnswers(), "zarn ended although the user answered Нет");
        QVERIFY(!display_->windows(MainWindowTitle).isEmpty());

        // The rows are still there: the apply after "Нет" writes them.
        const qulonglong box = windowAfter([&] { display_->click(window, MainCancel); }, MessageTitle);
        QVERIFY2(box, "the second Отмена asked nothing");
        display_->key(QStringLiteral("shift+Tab"));
        display_->key(QStringLiteral("space"));
        QVERIFY2(endedByItself(), "zarn was still running after Отмена and Да");
        QCOMPARE(zarn_->exitCode(), 0);
        QCOMPARE(readBytes(host.drawingPath()), drawing);
        QVERIFY(hasSaid(QStringLiteral("Изменения списка не внесены в чертеж. Продолжить без них?")));
    }

    // The host turned to another sheet while Zarn stood open: the apply
    // writes nothing and says where to go back; the rows stay, and back on
    // the list's sheet the apply writes them there.
    void anotherSheetIsRefusedUntilTheUserGoesBack()
    {
        // A note of the list's name on a second, narrower sheet.
        startOnDrawing(sampleDrawing([](QJsonArray &sheets) {
            sheets.append(QJsonObject {
                {"name", QStringLiteral("Лист2")},
                {"width", 0.297},
                {"height", 0.21},
                {"notes",
                 QJsonArray {QJsonObject {
                     {"name", "Zarn"}, {"text", QStringLiteral("на втором листе")}, {"x", 0.1}, {"y", 0.1}}}},
                {"objects", QJsonArray {}}});
        }));
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const CadsimProcess &host = *host_;
        const qulonglong window = window_;
        const QJsonObject before = firstNote(host.readDrawing());

        typeAtEndOfRow(2, QStringLiteral(" X3"));
        QVERIFY(activateSheet(QStringLiteral("Лист2")));
        const QByteArray turned = readBytes(host.drawingPath());
        const QByteArray profiles = readBytes(path("Zarn_Prof.txt"));
        QVERIFY2(messageAnsweredAfter([&] { display_->click(window, MainOk); }),
                 "the apply on another sheet said nothing");
        QTRY_VERIFY(display_->windows(MessageTitle).isEmpty());
        QVERIFY2(stillAnswers(), "zarn ended after the refusal");
        QCOMPARE(readBytes(host.drawingPath()), turned);
        QCOMPARE(readBytes(path("Zarn_Prof.txt")), profiles);

        QVERIFY(activateSheet(QStringLiteral("Лист1")));
        display_->click(window, MainOk);
        QVERIFY2(endedByItself(), "zarn was still running after the apply on the list's sheet");
        QCOMPARE(zarn_->exitCode(), 0);
        const QJsonObject drawing = host.readDrawing();
        const QJsonObject note = firstNote(drawing);
        QCOMPARE(note.value("text").toString(), before.value("text").toString() + QStringLiteral(" X3"));
        // Placed by the list's own sheet, 0.42 m wide.
        QVERIFY(qAbs(note.value("x").toDouble() - 0.235) < 1e-6);
        const QJsonArray second = drawing.value("sheets").toArray().at(1).toObject().value("notes").toArray();
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.at(0).toObject().value("text").toString(), QStringLiteral("на втором листе"));
        QVERIFY(hasSaid(QStringLiteral("Список прочитан с листа «Лист1», а сейчас открыт лист «Лист2». "
                                       "Вернитесь на лист «Лист1» и нажмите «Внести изменения» снова.")));
    }

    // A second part left beside the sample list by a write cut short: the
    // start names it, and the apply that splits the list replaces it, so
    // that the edit is read back at the next start.
    void aLeftoverPartIsReplacedByTheSplitList()
    {
        startOnDrawing(sampleNotes([](QJsonArray &notes) {
            notes.append(QJsonObject {
                {"name", "Zarn2"}, {"text", QStringLiteral("прежняя вторая часть")}, {"x", 0.05}, {"y", 0.1}});
        }));
        QVERIFY(window_);  // also when the start failed before the window was looked for
        QVERIFY2(messageAnswered(startMark()), "the leftover part was not named");
        QTRY_VERIFY(display_->windows(MessageTitle).isEmpty());
        QVERIFY(hasSaid(QStringLiteral("На листе «Лист1» осталась заметка «Zarn2» — вероятно, от прерванной "
                                       "записи. Она будет заменена при внесении изменений.")));

        display_->click(window_, splitMark(0));
        typeAtEndOfRow(2, QStringLiteral(" X5"));
        display_->click(window_, MainOk);
        QVERIFY2(endedByItself(), "zarn was still running after the apply");
        QCOMPARE(zarn_->exitCode(), 0);
        const QMap<QString, QJsonObject> split = notesByName(host_->readDrawing());
        QCOMPARE(split.keys(), (QStringList {QStringLiteral("Zarn1"), QStringLiteral("Zarn2")}));
        QVERIFY2(split.value("Zarn2").value("text").toString().endsWith(QStringLiteral("R0,3...0,5. X5")),
                 qPrintable(split.value("Zarn2").value("text").toString()));

        // The next start reads the edit and names nothing.
        startZarn();
        const qulonglong window = mainWindow();
        QVERIFY(window);
        display_->click(window, MainOk);
        QVERIFY2(endedByItself(), "zarn was still running after the second apply");
        QCOMPARE(notesByName(host_->readDrawing()), split);
        QVERIFY(!said().contains(QStringLiteral("осталась")));
    }

    // The host gone before the apply: one Russian message, the typed rows
    // kept as a profile that the next start offers, and the program ends.
    void aLostHostKeepsTheTypedRows()
    {
        startOnTheSampleDrawing();
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const qulonglong window = window_;

        typeAtEndOfRow(2, QStringLiteral(" X4"));
        host_->kill();
        QVERIFY2(windowAfter([&] { display_->click(window, MainOk); }, MessageTitle), "the lost host was not told");
        display_->key(QStringLiteral("Return"));
        QVERIFY2(endedByItself(), "zarn was still running after the message");
        QCOMPARE(zarn_->exitCode(), 1);

        const ProfileStore profiles = ProfileStore::load(path("Zarn_Prof.txt"));
        const QString kept = profiles.name(profiles.count());
        QVERIFY2(kept.startsWith(QStringLiteral("Несохранённый список ")), qPrintable(kept));
        QCOMPARE(profiles.rows(profiles.count()),
                 (QStringList {QStringLiteral("* Размеры для справок."),
                               QStringLiteral("Неуказанные предельные отклонения размеров: H14, h14, ±IT14/2."),
                               QStringLiteral("Острые кромки притупить R0,3...0,5. X4")}));
        const QString said = this->said();
        QVERIFY2(said.contains(QStringLiteral("Zarn: Связь с SOLIDWORKS потеряна: вызов «GetCurrentSheet» не выполнен. "
                                              "Строки сохранены в профиль «%1».\n")
                                   .arg(kept)),
                 qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("org.freedesktop")), qPrintable(said));
    }

    // Right after the start nothing is at stake: Отмена ends at once.
    void cancelEndsAndLeavesTheDrawing()
    {
        startOnTheSampleDrawing();
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const CadsimProcess &host = *host_;
        const QByteArray drawing = readBytes(host.drawingPath());

        display_->click(window_, MainCancel);

        QVERIFY2(endedByItself(), "zarn was still running after Отмена");
        QCOMPARE(zarn_->exitCode(), 0);
        QCOMPARE(readBytes(host.drawingPath()), drawing);
        QVERIFY(display_->windows(MessageTitle).isEmpty());
    }

    void refusesADocumentThatIsNoDrawing_data()
    {
        QTest::addColumn<QByteArray>("drawing");
        QTest::newRow("no document") << QByteArray("{}");
        QTest::newRow("a part") << QByteArray(R"({"documentKind": 1, "sheets": []})");
    }

    void refusesADocumentThatIsNoDrawing()
    {
        QFETCH(QByteArray, drawing);
        CadsimProcess host(writeFixture(fixtures_, QStringLiteral("document.json"), drawing));
        QVERIFY2(host.ready(), qPrintable(host.failure()));
        startZarn();

        const qulonglong box = windowSince(startMark(), MessageTitle);
        QVERIFY2(box, "no message box appeared");
        QVERIFY(display_->windows(MainWindowTitle).isEmpty());
        // With no window of Zarn shown, the box stands in the middle of the screen.
        const QPoint middle = display_->geometry(box).center();
        // (Qt places it before it settles its own size, so a little off.)
        QVERIFY2(qAbs(middle.x() - 640) < 80 && qAbs(middle.y() - 512) < 80,
                 qPrintable(QStringLiteral("the box's middle at %1, %2").arg(middle.x()).arg(middle.y())));
        display_->click(box, display_->geometry(box).center() - display_->geometry(box).topLeft());
        display_->key(QStringLiteral("Return"));

        QVERIFY2(endedByItself(), "zarn was still running after the message");
        QCOMPARE(zarn_->exitCode(), 0);
        QVERIFY(display_->windows(MainWindowTitle).isEmpty());
        QVERIFY(hasSaid(QStringLiteral("Откройте чертеж")));
    }

    // The settings dialog is a window of its own: the user may finish typing
    // after the main window is gone, and the program ends with the last window.
    void settingsDialogOutlivesTheMainWindow()
    {
        startOnTheSampleDrawing();
        QVERIFY(window_);  // also when the start failed before the window was looked for
        const CadsimProcess &host = *host_;
        const qulonglong window = window_;
        const QByteArray drawing = readBytes(host.drawingPath());

        const qulonglong dialog = windowAfter([&] { display_->click(window, MainPref); }, SettingsTitle);
        QVERIFY2(dialog, "the settings dialog did not open");
        display_->click(window, MainCancel);
        QTRY_VERIFY(display_->windows(MainWindowTitle).isEmpty());
        QVERIFY2(stillAnswers(dialog, PrefX), "zarn ended with the settings dialog open");
        QVERIFY(!display_->windows(SettingsTitle).isEmpty());

        display_->click(dialog, PrefX);
        display_->key(QStringLiteral("ctrl+a"));
        display_->type(QStringLiteral("3"));
        display_->click(dialog, PrefOk);

        QVERIFY2(endedByItself(), "zarn was still running after the dialog's OK");
        QCOMPARE(zarn_->exitCode(), 0);
        QVERIFY(readBytes(path("Zarn.ini")).startsWith("3\r\n0\r\n15\r\n"));
        QCOMPARE(readBytes(host.drawingPath()), drawing);
    }
};

QTEST_GUILESS_MAIN(TestZarnProcess)

#include "test_zarn_process.moc"
