// The apply command against cadsim over the session bus: the figure a user
// waits for after pressing "Внести изменения", host round trips included.

#include "bench_support.h"
#include "cadsim_process.h"
#include "host/dbus_cad_host.h"
#include "drawing_fixture.h"
#include "ui/main_window.h"
#include "window_controls.h"
#include "note/marker_list.h"
#include "store/phrase_library.h"
#include "core/zarn_error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace Bench {

namespace {

constexpr int NoteRows = 100;
constexpr int CadsimRuns = 15;

// The window releases its host when the apply command closes it; the host's
// call count has to outlive that, so the window gets a stand-in that forwards
// to a host the benchmark keeps.
class KeptHost : public cad::Application
{
public:
    explicit KeptHost(std::shared_ptr<DBusCadHost> host)
        : host_(std::move(host))
    { }
    std::shared_ptr<cad::Document> CurrentDocument() override { return host_->CurrentDocument(); }

private:
    std::shared_ptr<DBusCadHost> host_;
};

constexpr int PipelinedCalls = 1 + 2 * MaxRows;

struct ApplyRun
{
    double ms = 0;
    int hostCalls = 0;
    double cleanupMs = 0;  // the apply's legacy clean-up made again on its own
    double roundTripMs = 0;  // one call that waits for its answer
};

// The median of calls that each wait for the host's answer and change nothing.
double roundTrip(cad::Document &document)
{
    Timing calls;
    for (int i = 0; i < Repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        document.DocProperty(QStringLiteral("RowQuantity"));
        calls.runs << double(timer.nsecsElapsed()) / 1e6;
    }
    return calls.median();
}

// The 201 calls that every apply spends on the properties of the older row
// storage: almost all of its host calls, and one more call that waits for them.
double legacyCleanup(cad::Document &document)
{
    QElapsedTimer timer;
    timer.start();
    document.RemoveDocProperty(QString(), QStringLiteral("RowQuantity"));
    for (int k = 1; k <= MaxRows; ++k) {
        document.RemoveDocProperty(QString(), QStringLiteral("N%1").arg(k));
        document.RemoveDocProperty(QString(), QStringLiteral("Zarn%1").arg(k));
    }
    // The removals go out without waiting; the next call waits for their answers.
    document.DocProperty(QStringLiteral("RowQuantity"));
    return double(timer.nsecsElapsed()) / 1e6;
}

// Lines of every note on the drawing's sheet, to tell a written list from a lost one.
int writtenLines(const QJsonObject &drawing)
{
    int lines = 0;
    const QJsonArray sheets = drawing.value(QStringLiteral("sheets")).toArray();
    for (const QJsonValue &sheet : sheets) {
        for (const QJsonValue &note : sheet.toObject().value(QStringLiteral("notes")).toArray())
            lines += int(note.toObject().value(QStringLiteral("text")).toString().count(QLatin1Char('\r'))) + 1;
    }
    return lines;
}

// One fresh cadsim on the drawing, the window read from it, then one press of CmdOk.
bool applyOnce(const QString &section, const QString &appDir, const QString &drawingPath, int expectedLines,
               ApplyRun &run)
{
    CadsimProcess cadsim(drawingPath);
    if (!cadsim.ready()) {
        printNote(section, QStringLiteral("no cadsim: %1").arg(cadsim.failure()));
        return false;
    }
    std::shared_ptr<DBusCadHost> host = DBusCadHost::attach();
    FrmMain window([host] { return std::make_unique<KeptHost>(host); }, appDir, QLocale::c());
    if (!window.Load() || shownRowCount(&window) != NoteRows) {
        printNote(section, QStringLiteral("the window did not read the %1 rows; no figure").arg(NoteRows));
        return false;
    }
    QCoreApplication::processEvents();

    auto *apply = window.findChild<QPushButton *>(QStringLiteral("CmdOk"));
    const int callsBefore = host->callCount();
    QElapsedTimer timer;
    timer.start();
    apply->click();
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    run.hostCalls = host->callCount() - callsBefore;

    const int lines = writtenLines(cadsim.readDrawing());
    if (window.isVisible() || lines != expectedLines) {
        printNote(
            section,
            QStringLiteral("the apply left %1 note lines instead of %2; no figure").arg(lines).arg(expectedLines));
        return false;
    }
    const std::shared_ptr<cad::Document> document = host->CurrentDocument();
    run.cleanupMs = legacyCleanup(*document);
    run.roundTripMs = roundTrip(*document);
    return true;
}

void measure(const QString &section, const QString &what, const QString &appDir,
             const QList<QPair<QString, QString>> &notes)
{
    QTemporaryDir dir;
    const QString drawingPath = dir.filePath(QStringLiteral("drawing.json"));
    QFile file(drawingPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(drawingJson(notes)) < 0) {
        printNote(section, QStringLiteral("cannot write %1").arg(drawingPath));
        return;
    }
    file.close();
    // The heading line and the rows.
    const int expectedLines = NoteRows + 1;

    Timing timing;
    Timing cleanup;
    Timing trip;
    QList<int> calls;
    for (int i = 0; i < CadsimRuns; ++i) {
        ApplyRun run;
        if (!applyOnce(section, appDir, drawingPath, expectedLines, run))
            return;
        timing.runs << run.ms;
        cleanup.runs << run.cleanupMs;
        trip.runs << run.roundTripMs;
        calls << run.hostCalls;
    }
    print(section, what, timing);
    std::sort(calls.begin(), calls.end());
    printNote(section,
              QStringLiteral("  host calls of the apply: %1%2")
                  .arg(calls.first())
                  .arg(calls.first() == calls.last() ? QString() : QStringLiteral(" to %1").arg(calls.last())));
    print(section, QStringLiteral("  of which: the 201 calls of the legacy clean-up"), cleanup);
    print(section, QStringLiteral("  one round trip"), trip);
    // The floor: every call that waits, one round trip each, and the pipelined
    // clean-up without the one call that waits for it.
    const int blocking = calls.first() - PipelinedCalls;
    const double floor = blocking * trip.median() + cleanup.median() - trip.median();
    printNote(
        section,
        QStringLiteral("%1 %2 ms")
            .arg(QStringLiteral("  floor: %1 round trips + the %2 pipelined calls").arg(blocking).arg(PipelinedCalls),
                 -52)
            .arg(floor, 14, 'f', 3));
    printRatio(section, QStringLiteral("  apply / floor"), timing.median(), floor);
}

}  // namespace

void applySection()
{
    const QString section = QStringLiteral("apply");
    printHeader(section,
                QStringLiteral("CmdOk on a %1-row note until the click returns, cadsim over the session bus, "
                               "%2 fresh cadsim runs")
                    .arg(NoteRows)
                    .arg(CadsimRuns));
    QTemporaryDir appDir;
    if (!writeProgramFiles(appDir.path(), MaxCategories))
        return;
    try {
        measure(section, QStringLiteral("one note (noteState 1)"), appDir.path(),
                {{QStringLiteral("Zarn"), requirementsNote(NoteRows)}});

        QString second;
        const QString first = requirementsNote(NoteRows, NoteRows / 2, &second);
        measure(section, QStringLiteral("split list, two notes (noteState 3)"), appDir.path(),
                {{QStringLiteral("Zarn1"), first}, {QStringLiteral("Zarn2"), second}});
    } catch (const ZarnError &error) {
        printNote(section, QStringLiteral("failed: %1").arg(error.message()));
    }
}

}  // namespace Bench
