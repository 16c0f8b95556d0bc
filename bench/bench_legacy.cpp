// Reading a drawing whose rows an older version kept in document properties:
// every row is two properties, so the reading makes about two hundred host
// calls. The same reading over the in-process host is its floor; over the bus
// the calls are sent together and the figure shows what the waits still cost.

#include "bench_support.h"
#include "cadsim_process.h"
#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "host/dbus_cad_host.h"
#include "ui/main_window.h"
#include "window_controls.h"
#include "core/zarn_error.h"
#include "note/marker_list.h"
#include "note/note_reader.h"
#include "store/settings_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <dbus/dbus.h>

#include <memory>
#include <vector>

namespace Bench {

namespace {

// As many calls as a reading makes, answered by the bus daemon itself and
// sent together on a connection of their own: what the bus alone costs,
// whoever serves the calls.
double busAloneMs(int calls)
{
    // The error struct only fills the call's parameter: a failure shows as a null connection, and
    // dbus_error_free() does no harm to an error that was never set.
    DBusError error;
    dbus_error_init(&error);
    // A private connection is not the one libdbus shares within the process, so no other traffic
    // mixes with these calls and this function has to close it. Connecting and registering with
    // the bus happen here, before the timing starts.
    DBusConnection *bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (!bus)
        return -1;
    // Connections from dbus_bus_get_private() end the process by default when the bus drops them;
    // the benchmark has to outlive that.
    dbus_connection_set_exit_on_disconnect(bus, false);
    const double ms = timed([&] {
        std::vector<DBusPendingCall *> sent;
        for (int i = 0; i < calls; ++i) {
            DBusMessage *call
                = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetId");
            DBusPendingCall *pending = nullptr;
            // The send can succeed and still leave pending null when the connection is already
            // closed, so both are tested. An unanswered call gets an error reply after 5000 ms,
            // which bounds the wait below.
            if (call && dbus_connection_send_with_reply(bus, call, &pending, 5000) && pending)
                sent.push_back(pending);
            // The connection holds its own reference to a message it has queued, so this one can
            // go at once.
            if (call)
                dbus_message_unref(call);
        }
        // Waiting starts only after the last send. The calls therefore overlap, and the time comes
        // near that of the slowest answer rather than the sum of all round trips.
        for (DBusPendingCall *pending : sent) {
            dbus_pending_call_block(pending);
            // Stealing passes the reply's ownership to this code, hence the unref; an error reply
            // is taken and released in the same way.
            if (DBusMessage *reply = dbus_pending_call_steal_reply(pending))
                dbus_message_unref(reply);
            dbus_pending_call_unref(pending);
        }
    });
    // libdbus requires a private connection to be closed before its last reference is dropped, so
    // these two lines cannot change places.
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return ms;
}

constexpr int LegacyRows = 100;

// The window keeps its host for its own life; the benchmark keeps the count.
class CountedHost : public cad::Application
{
public:
    explicit CountedHost(std::shared_ptr<DBusCadHost> host)
        : host_(std::move(host))
    { }
    std::shared_ptr<cad::Document> CurrentDocument() override { return host_->CurrentDocument(); }

private:
    // Shared with the benchmark: when a window destroys its CountedHost, the bus host and its
    // running call count stay for the next window.
    std::shared_ptr<DBusCadHost> host_;
};

// Builds the older storage: RowQuantity holds the row count, and each row k has its text in Zarnk
// and its marker in Nk. For 100 rows that makes 1 + 2 * 100 = 201 properties.
Properties legacyProperties()
{
    Properties properties {{QStringLiteral("RowQuantity"), QString::number(LegacyRows)}};
    const QStringList texts = requirementsRowTexts(LegacyRows);
    for (int k = 1; k <= LegacyRows; ++k) {
        // Property names count from 1 and the list from 0, so Zarn1 takes texts.at(0).
        properties.insert(QStringLiteral("Zarn%1").arg(k), texts.at(k - 1));
        // Every fifth row gets a marker of three blanks instead of a number: N4 is "4.", N5 is
        // blank, N6 is "6.". That gives 20 blank markers in 100 rows.
        properties.insert(QStringLiteral("N%1").arg(k),
                          k % 5 == 0 ? QStringLiteral("   ") : QStringLiteral("%1.").arg(k));
    }
    return properties;
}

}  // namespace

// Times the whole Load() in pairs first, then the bare reading of the note, and prints only when
// all runs are done. A run that shows the wrong number of rows ends the section without figures.
void legacySection()
{
    const QString section = QStringLiteral("legacy");
    printHeader(section,
                QStringLiteral("Load() of a %1-row list kept in document properties, %2 pairs of runs: cadsim over "
                               "the bus, and the in-process host just before it")
                    .arg(LegacyRows)
                    .arg(Repeats));
    QTemporaryDir dir;
    if (!writeProgramFiles(dir.path(), 1))
        return;
    // The same bytes go to cadsim and to the in-process host, so both sides read identical rows.
    const QByteArray drawing = drawingJson({}, legacyProperties());
    const QString drawingPath = dir.filePath(QStringLiteral("legacy.json"));
    const auto cadsim = cadsimOn(section, drawingPath, drawing);
    if (!cadsim)
        return;

    try {
        std::shared_ptr<DBusCadHost> host = DBusCadHost::attach();
        Timing bus, inProcess;
        int calls = 0;
        for (int i = 0; i < Repeats; ++i) {
            {
                // The JSON is parsed here, outside the timing. The shared_ptr around the
                // unique_ptr keeps the lambda below copyable; the host can be moved out only once,
                // so each window needs a new one.
                auto parsed = std::make_shared<std::unique_ptr<cad::Application>>(InProcessHost::fromJson(drawing));
                FrmMain window([parsed] { return std::move(*parsed); }, dir.path(), QLocale::c());
                inProcess.runs << timed([&] { window.Load(); });
                if (shownRowCount(&window) != LegacyRows) {
                    printNote(section, QStringLiteral("the in-process reading showed no %1 rows").arg(LegacyRows));
                    return;
                }
            }
            // The in-process window is already destroyed at the brace above, so only one window
            // exists during either timing.
            FrmMain window([host] { return std::make_unique<CountedHost>(host); }, dir.path(), QLocale::c());
            const int before = host->callCount();
            bus.runs << timed([&] { window.Load(); });
            // The host serves all the runs and its count keeps growing, so one Load() is the
            // difference. The last run's value is kept and sets the number of calls for
            // busAloneMs().
            calls = host->callCount() - before;
            if (shownRowCount(&window) != LegacyRows) {
                printNote(section, QStringLiteral("the reading over the bus showed no %1 rows").arg(LegacyRows));
                return;
            }
        }
        // The reading alone, without the window: what the host's answers cost.
        Settings settings;
        // The input below stores a pointer to this list, so it has to live as long as the readings
        // do.
        const MarkerList markers(settings.periodAfterNumber());
        const NoteReaderInput input {NoteMode::requirements(), settings.paragraphIndent, &markers,
                                     settings.periodAfterNumber(), QLocale::c()};
        // Each document is fetched once, ahead of the loop, so fetching it is not part of the
        // reading's time.
        const std::shared_ptr<cad::Document> busDocument = host->CurrentDocument();
        std::unique_ptr<InProcessHost> parsed = InProcessHost::fromJson(drawing);
        const std::shared_ptr<cad::Document> inProcessDocument = parsed->CurrentDocument();
        Timing busReading, inProcessReading, roundTrip, busAlone;
        for (int i = 0; i < Repeats; ++i) {
            inProcessReading.runs << timed([&] { readNoteFromDrawing(*inProcessDocument, input); });
            busReading.runs << timed([&] { readNoteFromDrawing(*busDocument, input); });
            roundTrip.runs << timed([&] { busDocument->DocumentKind(); });
            busAlone.runs << busAloneMs(calls);
        }

        print(section, QStringLiteral("Load() over the bus"), bus);
        print(section, QStringLiteral("  floor: Load() over the in-process host"), inProcess);
        printPairedRatio(section, QStringLiteral("  bus / in-process (aim <= 1.5)"), bus, inProcess);
        printNote(section, QStringLiteral("  host calls of one reading: %1").arg(calls));
        print(section, QStringLiteral("  of which: the note's reading over the bus"), busReading);
        print(section, QStringLiteral("  of which: the note's reading in-process"), inProcessReading);
        print(section, QStringLiteral("  for the record: one call waited for"), roundTrip);
        print(section, QStringLiteral("  for the record: as many calls, the bus daemon's own"), busAlone);
    } catch (const ZarnError &error) {
        printNote(section, QStringLiteral("failed: %1").arg(error.message()));
    }
}

}  // namespace Bench
