/*
 * Checks how a user's selected note becomes the note of a mode, and how temporary names for the
 * replaced note are made. Each designating test builds an in-process drawing, reads it, sets the
 * selection and hands the earlier reading to DesignateNote. The outcome is judged by the returned
 * message, the note names on the sheet and, on success, a second reading. Further tests make a
 * chosen host call fail, count the calls, and check the format of the names for given fractions
 * and for random draws.
 */
#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "note/marker_list.h"
#include "note/note_designate.h"
#include "note/note_reader.h"
#include "core/zarn_error.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString SelectOne = QStringLiteral("Выделите одну заметку...");
const QString SelectNote = QStringLiteral("Необходимо выделить заметку");
const QString Temporary = QStringLiteral("NN42.5");

// Test tables carry the mode as an int: 0 is requirements, and any other value gives
// characteristics.
NoteMode modeOf(int modeFlag)
{
    return modeFlag == 0 ? NoteMode::requirements() : NoteMode::characteristics();
}

// The drawing of the fixture with the given notes; "Линия1" is the one
// object on the sheet that is not a note.
struct Sheet
{
    explicit Sheet(const Notes &notes)
        : host(InProcessHost::fromJson(drawingJson(notes))),
          document(host->CurrentDocument())
    { }

    NoteReading read(int modeFlag)
    {
        NoteReaderInput input {modeOf(modeFlag), 15.f, &markers, true, QLocale(QLocale::Russian, QLocale::Russia)};
        return readNoteFromDrawing(*document, input);
    }

    // What the user selected in the host after the window read the sheet.
    void select(const QStringList &fullNames) { host->model().selection = fullNames; }

    // Names come in sheet order, so a renamed note keeps its place in the expected lists: Zarn,
    // Note1 turns into NN42.5, Zarn.
    QStringList noteNames()
    {
        QStringList names;
        for (const DrawingNote &note : host->model().sheets.first().notes)
            names.append(note.name);
        return names;
    }

    // Members are initialized in the order declared here, and the document is taken from the host,
    // so host has to stay above document.
    std::unique_ptr<InProcessHost> host;
    std::shared_ptr<cad::Document> document;
    MarkerList markers {true};
};

}  // namespace

class TestNoteDesignate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test call, also after a failed one. temporaryName switches the
    // default locale to Russian, and without the reset that would carry over into later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void designating_data()
    {
        QTest::addColumn<Notes>("notes");
        QTest::addColumn<int>("modeFlag");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<int>("stateBefore");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("namesAfter");
        QTest::addColumn<int>("draws");
        QTest::addColumn<QString>("textRead");

        const Notes oldAndNew {{"Zarn", "старая"}, {"Note1", "новая"}};
        QTest::newRow("nothing selected")
            << oldAndNew << 0 << QStringList {} << 1 << SelectOne << QStringList {"Zarn", "Note1"} << 0 << "";
        QTest::newRow("a note and another object selected")
            << oldAndNew << 0 << QStringList {"Note1@Лист1", "Линия1@Лист1"} << 1 << SelectOne
            << QStringList {"Zarn", "Note1"} << 0 << "";
        QTest::newRow("two notes selected") << oldAndNew << 0 << QStringList {"Note1@Лист1", "Zarn@Лист1"} << 1
                                            << SelectOne << QStringList {"Zarn", "Note1"} << 0 << "";
        QTest::newRow("one object that is not a note") << oldAndNew << 0 << QStringList {"Линия1@Лист1"} << 1
                                                       << SelectNote << QStringList {"Zarn", "Note1"} << 0 << "";
        // Two renames take place: Zarn becomes NN42.5, which frees the mode word, then Note1
        // becomes Zarn. One temporary name is drawn for the first of them.
        QTest::newRow("another note while one is read: the old one steps aside")
            << oldAndNew << 0 << QStringList {"Note1@Лист1"} << 1 << "" << QStringList {Temporary, "Zarn"} << 1
            << "новая";
        // The selected note is also the old one, so it goes from Zarn to NN42.5 and back to Zarn.
        // The names look untouched, and only the draw count of 1 shows that the detour took place.
        QTest::newRow("the note read is selected again: it keeps the mode word")
            << Notes {{"Zarn", "старая"}} << 0 << QStringList {"Zarn@Лист1"} << 1 << "" << QStringList {"Zarn"} << 1
            << "старая";
        QTest::newRow("no note read yet") << Notes {{"Note1", "новая"}} << 0 << QStringList {"Note1@Лист1"} << 0 << ""
                                          << QStringList {"Zarn"} << 0 << "новая";
        // State 3 stands for a list read from numbered parts. Zarn1 and Zarn2 do not occupy the
        // plain name Zarn, so nothing is drawn or renamed aside, and the second reading must
        // prefer Zarn to the parts.
        QTest::newRow("a split list keeps its names")
            << Notes {{"Zarn1", "a"}, {"Zarn2", "b"}, {"Note1", "третья"}} << 0 << QStringList {"Note1@Лист1"} << 3
            << "" << QStringList {"Zarn1", "Zarn2", "Zarn"} << 0 << "третья";
        // Zarn1 without a second part reads as state 1, like a single note, and is therefore
        // renamed aside although the name Zarn was free.
        QTest::newRow("a first part read alone steps aside")
            << Notes {{"Zarn1", "a"}, {"Note1", "новая"}} << 0 << QStringList {"Note1@Лист1"} << 1 << ""
            << QStringList {Temporary, "Zarn"} << 1 << "новая";
        QTest::newRow("characteristics name it TX and leave the requirements alone")
            << Notes {{"Zarn", "требования"}, {"TX", "старая"}, {"Note1", "новая"}} << 1 << QStringList {"Note1@Лист1"}
            << 1 << "" << QStringList {"Zarn", Temporary, "TX"} << 1 << "новая";
    }

    void designating()
    {
        QFETCH(Notes, notes);
        QFETCH(int, modeFlag);
        QFETCH(QStringList, selection);
        QFETCH(int, stateBefore);
        QFETCH(QString, message);
        QFETCH(QStringList, namesAfter);
        QFETCH(int, draws);
        QFETCH(QString, textRead);

        Sheet sheet(notes);
        // The reading has to come before DesignateNote, which is given before.found to know the
        // old note.
        const NoteReading before = sheet.read(modeFlag);
        QCOMPARE(int(before.found.noteState), stateBefore);
        sheet.select(selection);

        int drawn = 0;
        const std::optional<QString> result = DesignateNote(*sheet.document, modeOf(modeFlag), before.found, [&] {
            ++drawn;
            return Temporary;
        });

        QCOMPARE(result.value_or(QString()), message);
        // value_or alone cannot tell "no message" from a message that is empty. This line demands
        // that success returns no value at all.
        QCOMPARE(result.has_value(), !message.isEmpty());
        QCOMPARE(sheet.noteNames(), namesAfter);
        QCOMPARE(drawn, draws);
        // A refusal changes no names, so only a success is read again. The newly named note must
        // then be found as a single note, state 1, with the selected note's text.
        if (!result) {
            const NoteReading after = sheet.read(modeFlag);
            QCOMPARE(int(after.found.noteState), 1);
            QCOMPARE(after.noteText, textRead);
        }
    }

    // A failing host call goes up to the caller, and what was renamed before
    // it stays renamed: the calls come as Selection, SelectedCount,
    // SelectedKind, the old note's rename, SelectedItem, the new note's rename.
    void failingHostCall_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QStringList>("namesAfter");

        // Calls 1 to 3 come before any rename, and call 4 is the old note's rename itself, so a
        // failure in any of the four leaves both names as they were.
        for (int call = 1; call <= 4; ++call)
            QTest::addRow("call %d", call) << call << QStringList {"Zarn", "Note1"};
        QTest::newRow("call 5") << 5 << QStringList {Temporary, "Note1"};
        QTest::newRow("call 6") << 6 << QStringList {Temporary, "Note1"};
    }

    void failingHostCall()
    {
        QFETCH(int, failAt);
        QFETCH(QStringList, namesAfter);

        Sheet sheet(Notes {{"Zarn", "старая"}, {"Note1", "новая"}});
        const NoteReading before = sheet.read(0);
        sheet.select({"Note1@Лист1"});
        // The failure is armed after the reading, so failAt counts from the first call that
        // DesignateNote makes.
        sheet.host->failCall(failAt);

        QVERIFY_THROWS_EXCEPTION(ZarnError, DesignateNote(*sheet.document, NoteMode::requirements(), before.found, [] {
                                     return Temporary;
                                 }));
        QCOMPARE(sheet.noteNames(), namesAfter);
    }

    void designatingTakesSixHostCalls()
    {
        Sheet sheet(Notes {{"Zarn", "старая"}, {"Note1", "новая"}});
        const NoteReading before = sheet.read(0);
        sheet.select({"Note1@Лист1"});
        // Taken after the reading, so that the difference below holds the calls of DesignateNote
        // alone.
        const int callsBefore = sheet.host->callCount();

        QVERIFY(!DesignateNote(*sheet.document, NoteMode::requirements(), before.found, [] { return Temporary; }));
        QCOMPARE(sheet.host->callCount() - callsBefore, 6);
    }

    void temporaryName_data()
    {
        QTest::addColumn<float>("fraction");
        QTest::addColumn<QString>("name");

        // The name is NN and the fraction times 100, with at most seven significant digits: 0.125
        // gives 12.5, and 0.005 gives 0.5, written as .5.
        QTest::newRow("zero") << 0.0f << "NN0";
        QTest::newRow("below one: no leading zero") << 0.005f << "NN.5";
        // This fraction is 2 to the power -24, about 5.960464e-8. Times 100 it is written out in
        // full, without an exponent, and the leading zeros do not count toward the seven digits.
        QTest::newRow("smallest draw") << 1.0f / float(1 << 24) << "NN.000005960464";
        QTest::newRow("seven digits below one") << 0.001234567f << "NN.1234567";
        QTest::newRow("rounded to seven digits") << 0.123456789f << "NN12.34568";
        QTest::newRow("seven digits, one before the point") << 0.09876543f << "NN9.876543";
        QTest::newRow("no trailing zeros") << 0.125f << "NN12.5";
        QTest::newRow("whole number") << 0.5f << "NN50";
        QTest::newRow("rounded to single precision") << 0.01f << "NN1";
        QTest::newRow("just below one") << 0.99999994f << "NN99.99999";
    }

    void temporaryName()
    {
        QFETCH(float, fraction);
        QFETCH(QString, name);

        QCOMPARE(temporaryNoteName(fraction), name);
        // A comma as the decimal separator of the regional settings changes nothing.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(temporaryNoteName(fraction), name);
    }

    void drawnTemporaryNames()
    {
        // Three shapes are allowed: a lone 0, one or two digits before an optional fraction, or a
        // fraction that starts with the point. A leading zero as in "NN0.5" or "NN05" does not
        // match.
        static const QRegularExpression shape(QStringLiteral("^NN(0|[1-9]\\d?(\\.\\d+)?|\\.\\d+)$"));
        QSet<QString> names;
        for (int draw = 0; draw < 200; ++draw) {
            const QString name = drawTemporaryNoteName();
            QVERIFY2(shape.match(name).hasMatch(), qPrintable(name));
            const QString number = name.mid(2);
            int digits = 0;
            // Counting starts at the first non-zero digit, and the point adds nothing: ".0012345"
            // has five digits. In "NN0" the search gives -1, mid(-1) returns the whole "0", and
            // one digit is counted.
            for (QChar c : number.mid(number.indexOf(QRegularExpression(QStringLiteral("[1-9]")))))
                digits += c.isDigit();
            QVERIFY2(digits <= 7, qPrintable(name));
            bool ok = false;
            const float value = QLocale::c().toFloat(number.startsWith(QLatin1Char('.')) ? "0" + number : number, &ok);
            QVERIFY2(ok && value >= 0.0f && value < 100.0f, qPrintable(name));
            names.insert(name);
        }
        // Each draw seeds the generator afresh from the clock, so the names vary.
        QVERIFY(names.size() > 1);
    }
};

QTEST_GUILESS_MAIN(TestNoteDesignate)
#include "test_note_designate.moc"
