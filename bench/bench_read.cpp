// Reading the note: from the start of the reading to the shown window, with
// the in-process host, so that the figures are Zarn's own work and no bus's.

#include "bench_support.h"
#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "window_controls.h"
#include "note/marker_list.h"
#include "note/note_reader.h"
#include "store/phrase_library.h"
#include "ui/row_grid.h"
#include "note/row_table.h"
#include "store/settings_file.h"
#include "core/zarn_error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QStringListModel>
#include <QTemporaryDir>

#include <memory>

namespace Bench {

namespace {

// Some printed labels spell out figures that follow from this number: 99 new rows, 400 standing
// controls (100 rows of four) and "100 rows / 10 rows". They have to change along with it.
constexpr int NoteRows = 100;

// Hands the window a host parsed beforehand, so that attaching costs Load()
// nothing but the hand-over.
cad::Attach readyHost(const QByteArray &drawing)
{
    // Parsed here, when readyHost() is called. The shared pointer around the unique one keeps the
    // closure copyable; all copies hand out the same host. The first call moves it out and a
    // second would return null, so each window needs a readyHost() of its own.
    auto host = std::make_shared<std::unique_ptr<cad::Application>>(InProcessHost::fromJson(drawing));
    return [host] { return std::move(*host); };
}

// Asked after a timed reading, so that one that failed early is not reported as a fast one.
bool filled(const FrmMain &window, int rows = NoteRows)
{
    return window.isVisible() && shownRowCount(&window) == rows;
}

// The floor of a reading: 100 rows of four plain controls that stand already,
// placed as the grid places them (ten in sight), each given a new value, text or state.
Timing refreshFloor(const MarkerList &markers)
{
    // Owns the frame and through it all the controls, so the plain pointers in `rows` stay valid
    // until the function returns.
    QWidget window;
    auto *frame = new QFrame(&window);
    // Divided by 15 this is a frame of 561 by 382 pixels. Row i begins at 16 + 37 * i: row 9 ends
    // at 349 + 21 = 370 and is in sight, row 10 begins at 386 and is clipped.
    frame->setGeometry(8, 144, 8415 / 15, (735 + 9 * 555) / 15);
    // One model serves all the marker boxes, so choosing a marker fills no list.
    QStringListModel markerModel(markers.entries());
    struct Controls
    {
        QCheckBox *check;
        QComboBox *marker;
        QLineEdit *text;
        QRadioButton *split;
    };
    QList<Controls> rows;
    for (int i = 0; i < NoteRows; ++i) {
        Controls row {new QCheckBox(frame), new QComboBox(frame), new QLineEdit(frame), new QRadioButton(frame)};
        const int top = (240 + i * 555) / 15;
        row.check->setGeometry(8, top, 17, 21);
        row.marker->setGeometry(32, top, 49, 21);
        row.text->setGeometry(88, top, 449, 21);
        row.split->setGeometry(540, top, 13, 21);
        row.marker->setModel(&markerModel);
        // Radio buttons with the same parent exclude each other by default; checking a hundred in
        // turn would leave only the last one checked.
        row.split->setAutoExclusive(false);
        rows << row;
    }
    // The first showing and painting are done before the clock starts.
    window.show();
    QCoreApplication::processEvents();
    Timing refresh;
    for (int run = 0; run < Repeats; ++run) {
        // Odd and even runs use different values, because setting a value that already stands
        // would cost next to nothing. Markers go between entry 1 and entries 2 to 101.
        const bool odd = run % 2 == 1;
        // No events are handled in here, so the figure is that of the setters, without the
        // repainting they ask for.
        refresh.runs << timed([&] {
            for (int i = 0; i < NoteRows; ++i) {
                rows[i].check->setChecked(odd);
                rows[i].marker->setCurrentIndex(odd ? i + 2 : 1);
                rows[i].text->setText(odd ? QStringLiteral("Размеры для справок, строка %1").arg(i)
                                          : QStringLiteral("Острые кромки притупить, строка %1").arg(i));
                rows[i].split->setChecked(odd);
            }
        });
    }
    return refresh;
}

// Re-reading a note of `rows` rows by OptZarn after OptTX.
bool rereading(const QString &section, const QString &appDir, int rows, Timing &reread)
{
    // Runs are added to `reread`, which the caller passes in empty. On false the reason is already
    // printed and the runs so far are not to be used.
    const QByteArray drawing = drawingJson({{QStringLiteral("Zarn"), requirementsNote(rows)}});
    FrmMain window(readyHost(drawing), appDir, QLocale::c());
    window.Load();
    auto *requirements = window.findChild<QRadioButton *>(QStringLiteral("OptZarn"));
    auto *characteristics = window.findChild<QRadioButton *>(QStringLiteral("OptTX"));
    for (int i = 0; i < Repeats; ++i) {
        // Clicking a radio button that is already checked switches nothing, so each run first goes
        // over to OptTX, outside the clock.
        characteristics->click();
        QCoreApplication::processEvents();
        reread.runs << timed([&] { requirements->click(); });
        if (!filled(window, rows)) {
            printNote(section, QStringLiteral("OptZarn did not show the %1 rows; no figure").arg(rows));
            return false;
        }
    }
    return true;
}

// The three parts of a reading that cost the most, each alone, so that a slow
// reading shows where to look.
void printBreakdown(const QString &section, const QString &appDir, const QByteArray &drawing)
{
    // The parts are measured apart from any Load() and under their own conditions, so their sum
    // need not match its figure.
    const QString libraryPath = appDir + QStringLiteral("/Zarn.txt");
    Timing library;
    for (int i = 0; i < Repeats; ++i)
        library.runs << timed([&] { readPhraseLibrary(libraryPath); });
    print(section, QStringLiteral("  of which: the phrase library file"), library);

    // Taken from the settings file the window is given, so the note is taken apart under the same
    // settings.
    const Settings settings = SettingsFile::read(appDir + QStringLiteral("/Zarn.ini"), QLocale::c());
    const MarkerList markers(settings.periodAfterNumber());
    // Holds a pointer to `markers`, which therefore has to outlive it.
    const NoteReaderInput input {NoteMode::requirements(), settings.paragraphIndent, &markers,
                                 settings.periodAfterNumber(), QLocale::c()};
    Timing note;
    for (int i = 0; i < Repeats; ++i) {
        // A fresh document for each run, parsed before the clock starts, so that no reading
        // depends on the one before.
        std::unique_ptr<InProcessHost> host = InProcessHost::fromJson(drawing);
        const std::shared_ptr<cad::Document> document = host->CurrentDocument();
        note.runs << timed([&] { readNoteFromDrawing(*document, input); });
    }
    print(section, QStringLiteral("  of which: the note taken apart into rows"), note);

    // The reading starts from one row, so the grid makes the other 99 rows' controls anew.
    QWidget window;
    RowGrid grid(&window, nullptr);
    grid.setMarkerList(markers);
    // The library and phrase lists are set before any timing, which leaves only the rows' controls
    // in the figure.
    grid.setPhraseLibrary(readPhraseLibrary(libraryPath));
    grid.RefillPhraseLists(1);
    RowTable one;
    RowTable full;
    while (full.count() < NoteRows)
        full.AppendRow();
    window.show();
    Timing controls;
    for (int i = 0; i < Repeats; ++i) {
        // Goes back to one row; otherwise the next run would find the controls of all the rows
        // standing and make none.
        grid.showTable(one);
        QCoreApplication::processEvents();
        controls.runs << timed([&] { grid.showTable(full); });
    }
    print(section, QStringLiteral("  of which: the controls of 99 new rows"), controls);
}

}  // namespace

// Checks that fail end the section and leave the figures printed so far; an error thrown by Zarn
// is printed as a note, and the sections after this one still run.
void readSection()
{
    const QString section = QStringLiteral("read");
    printHeader(section,
                QStringLiteral("reading a %1-row note to the shown window, library of %2 x %3 phrases, "
                               "in-process host")
                    .arg(NoteRows)
                    .arg(MaxCategories)
                    .arg(MaxPhrases));
    QTemporaryDir dir;
    if (!writeProgramFiles(dir.path(), MaxCategories))
        return;
    const QByteArray drawing = drawingJson({{QStringLiteral("Zarn"), requirementsNote(NoteRows)}});

    try {
        Timing load;
        for (int i = 0; i < Repeats; ++i) {
            // Each run takes a new window, since a loaded one would measure a repeated reading.
            // Its construction, the parsing of the drawing and its destruction lie outside the
            // clock.
            FrmMain window(readyHost(drawing), dir.path(), QLocale::c());
            load.runs << timed([&] { window.Load(); });
            if (!filled(window)) {
                printNote(section, QStringLiteral("Load() did not show the %1 rows; no figure").arg(NoteRows));
                return;
            }
        }
        print(section, QStringLiteral("Load() to the shown window"), load);

        Timing reread;
        if (!rereading(section, dir.path(), NoteRows, reread))
            return;
        print(section, QStringLiteral("re-reading by OptZarn after OptTX"), reread);
        const Timing floor = refreshFloor(MarkerList(true));
        print(section, QStringLiteral("  floor: new values into 400 standing controls"), floor);
        // A ratio near 1 would mean that reading the note again costs little more than setting the
        // values.
        printRatio(section, QStringLiteral("  re-reading / floor"), reread.median(), floor.median());

        // Rows cost what is seen: beyond ten rows a reading should grow no more.
        Timing few, half;
        // A cost that followed the number of rows would bring the ratios below near 5 and 10; one
        // that follows the rows in sight keeps them near 1.
        if (!rereading(section, dir.path(), 10, few) || !rereading(section, dir.path(), 50, half))
            return;
        print(section, QStringLiteral("re-reading a 10-row note"), few);
        print(section, QStringLiteral("re-reading a 50-row note"), half);
        printRatio(section, QStringLiteral("  re-reading, 50 rows / 10 rows"), half.median(), few.median());
        printRatio(section, QStringLiteral("  re-reading, 100 rows / 10 rows"), reread.median(), few.median());

        printBreakdown(section, dir.path(), drawing);
    } catch (const ZarnError &error) {
        printNote(section, QStringLiteral("failed: %1").arg(error.message()));
    }
}

}  // namespace Bench
