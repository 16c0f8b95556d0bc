// Reading the note: from the start of the reading to the shown window, with
// the in-process host, so that the figures are Zarn's own work and no bus's.

#include "bench_support.h"
#include "drawing_fixture.h"
#include "inprocess_host.h"
#include "main_window.h"
#include "window_controls.h"
#include "marker_list.h"
#include "note_reader.h"
#include "phrase_library.h"
#include "row_grid.h"
#include "row_table.h"
#include "settings_file.h"
#include "zarn_error.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

namespace Bench {

namespace {

constexpr int NoteRows = 100;

// Hands the window a host parsed beforehand, so that attaching costs Load()
// nothing but the hand-over.
cad::Attach readyHost(const QByteArray &drawing)
{
    auto host = std::make_shared<std::unique_ptr<cad::Application>>(InProcessHost::fromJson(drawing));
    return [host] { return std::move(*host); };
}

bool filled(const FrmMain &window)
{
    return window.isVisible() && shownRowCount(&window) == NoteRows;
}

// The three parts of a reading that cost the most, each alone, so that a slow
// reading shows where to look.
void printBreakdown(const QString &section, const QString &appDir, const QByteArray &drawing)
{
    const QString libraryPath = appDir + QStringLiteral("/Zarn.txt");
    Timing library;
    for (int i = 0; i < Repeats; ++i)
        library.runs << timed([&] { readPhraseLibrary(libraryPath); });
    print(section, QStringLiteral("  of which: the phrase library file"), library);

    const Settings settings = SettingsFile::read(appDir + QStringLiteral("/Zarn.ini"), QLocale::c());
    const MarkerList markers(settings.periodAfterNumber());
    const NoteReaderInput input{NoteMode::requirements(), settings.paragraphIndent, &markers,
                                settings.periodAfterNumber(), QLocale::c()};
    Timing note;
    for (int i = 0; i < Repeats; ++i) {
        std::unique_ptr<InProcessHost> host = InProcessHost::fromJson(drawing);
        const std::shared_ptr<cad::Document> document = host->CurrentDocument();
        note.runs << timed([&] { readNoteFromDrawing(*document, input); });
    }
    print(section, QStringLiteral("  of which: the note taken apart into rows"), note);

    // The reading starts from one row, so the grid makes the other 99 rows' controls anew.
    QWidget window;
    RowGrid grid(&window, nullptr);
    grid.setMarkerList(markers);
    grid.setPhraseLibrary(readPhraseLibrary(libraryPath));
    grid.RefillPhraseLists(1);
    RowTable one;
    RowTable full;
    while (full.count() < NoteRows)
        full.AppendRow();
    window.show();
    Timing controls;
    for (int i = 0; i < Repeats; ++i) {
        grid.showTable(one);
        QCoreApplication::processEvents();
        controls.runs << timed([&] { grid.showTable(full); });
    }
    print(section, QStringLiteral("  of which: the controls of 99 new rows"), controls);
}

} // namespace

void readSection()
{
    const QString section = QStringLiteral("read");
    printHeader(section, QStringLiteral("reading a %1-row note to the shown window, library of %2 x %3 phrases, "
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
            FrmMain window(readyHost(drawing), dir.path(), QLocale::c());
            load.runs << timed([&] { window.Load(); });
            if (!filled(window)) {
                printNote(section, QStringLiteral("Load() did not show the %1 rows; no figure").arg(NoteRows));
                return;
            }
        }
        print(section, QStringLiteral("Load() to the shown window"), load);

        FrmMain window(readyHost(drawing), dir.path(), QLocale::c());
        window.Load();
        auto *requirements = window.findChild<QRadioButton *>(QStringLiteral("OptZarn"));
        auto *characteristics = window.findChild<QRadioButton *>(QStringLiteral("OptTX"));
        Timing reread;
        for (int i = 0; i < Repeats; ++i) {
            characteristics->click();
            QCoreApplication::processEvents();
            reread.runs << timed([&] { requirements->click(); });
            if (!filled(window)) {
                printNote(section, QStringLiteral("OptZarn did not show the %1 rows; no figure").arg(NoteRows));
                return;
            }
        }
        print(section, QStringLiteral("re-reading by OptZarn after OptTX"), reread);

        printBreakdown(section, dir.path(), drawing);
    } catch (const ZarnError &error) {
        printNote(section, QStringLiteral("failed: %1").arg(error.message()));
    }
}

} // namespace Bench
