// Zarn's benchmarks: figures for a person to read, not pass or fail.
//
//   zarn_bench            every section
//   zarn_bench window     only the named sections (window, read, apply, start, find, spell, check,
//                         legacy, library, underline)
//
// A section is one function, listed in sections() below; it measures with
// QElapsedTimer and prints one line per figure.

#include "bench_support.h"
#include "drawing_fixture.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "window_controls.h"
#include "note/marker_list.h"
#include "ui/message_box.h"
#include "ui/row_grid.h"
#include "note/row_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace Bench {

// The main window on a drawing without a note, its rows and their commands.
void windowSection()
{
    const QString section = QStringLiteral("window");
    printHeader(section, QStringLiteral("row commands and refreshes in the shown window, in-process host"));
    QTemporaryDir dir;
    if (!writeProgramFiles(dir.path(), 3))
        return;
    const QByteArray drawing = drawingJson({});
    FrmMain window([drawing] { return InProcessHost::fromJson(drawing); }, dir.path(), QLocale::c());
    window.Load();
    window.activateWindow();
    QCoreApplication::processEvents();

    auto control = [&window](const QString &name) { return window.findChild<QWidget *>(name); };
    auto button = [&window](const char *name) { return window.findChild<QPushButton *>(QLatin1String(name)); };
    auto textField = [&control](int row) { return control(QStringLiteral("CboZarn(%1)").arg(row)); };
    // A command acts on the row whose text was left for the button, as a click does.
    // The grid scrolls to the row that takes the focus: a row out of sight
    // is first brought back, as a person would scroll to it.
    auto *scroll = window.findChild<QScrollBar *>(QStringLiteral("VScroll1"));
    auto leaveRow = [&](int row) {
        if (!textField(row))
            scroll->setValue(std::min(row, scroll->maximum()));
        textField(row)->setFocus();
        button("CmdAdd")->setFocus();
        QCoreApplication::processEvents();
    };

    while (shownRowCount(&window) < MaxRows - 1) {
        leaveRow(shownRowCount(&window) - 1);
        button("CmdAdd")->click();
    }

    Timing insert, remove;
    for (int i = 0; i < Repeats; ++i) {
        leaveRow(0);
        insert.runs << timed([&] { button("CmdAdd")->click(); });
        leaveRow(0);
        remove.runs << timed([&] { button("CmdDel")->click(); });
    }
    print(section, QStringLiteral("InsertRow below row 0 (99 rows)"), insert);
    print(section, QStringLiteral("DeleteRow of row 0 (100 rows)"), remove);

    leaveRow(0);
    button("CmdAdd")->click();
    auto *category = window.findChild<QComboBox *>(QStringLiteral("CboZarnType"));
    Timing choose;
    for (int i = 0; i < Repeats; ++i)
        choose.runs << timed([&] { category->setCurrentIndex((category->currentIndex() + 1) % category->count()); });
    print(section, QStringLiteral("another category of 500 phrases (100 rows)"), choose);

    auto *autoNumbering = window.findChild<QCheckBox *>(QStringLiteral("ChkAutoN"));
    Timing numbering;
    for (int i = 0; i < Repeats; ++i) {
        autoNumbering->setChecked(false);
        QCoreApplication::processEvents();
        numbering.runs << timed([&] { autoNumbering->setChecked(true); });
    }
    print(section, QStringLiteral("automatic numbering switched on (100 rows)"), numbering);

    // The view alone: every value of every row's four controls changes.
    QWidget host;
    RowGrid grid(&host, nullptr);
    const MarkerList markers(true);
    grid.setMarkerList(markers);
    RowTable tables[2];
    for (RowTable &table : tables) {
        while (table.count() < MaxRows)
            table.AppendRow();
    }
    tables[1].SetAutoNumbering(true);
    for (int i = 0; i < MaxRows; ++i) {
        tables[0].setText(i, QStringLiteral("Строка %1").arg(i));
        tables[0].setMarker(i, MaxRows + 1 - i);
        tables[1].setText(i, QStringLiteral("Другая строка %1").arg(i));
    }
    tables[0].setSplitMark(0);
    tables[1].setSplitMark(MaxRows - 1);
    host.show();
    grid.showTable(tables[1]);
    Timing refresh;
    for (int i = 0; i < Repeats; ++i)
        refresh.runs << timed([&] { grid.showTable(tables[i % 2]); });
    print(section, QStringLiteral("one refresh of every row's four controls"), refresh);

    std::printf("%-8s %-52s %7.2f\n", qPrintable(section), "InsertRow / refresh (median)",
                refresh.median() > 0 ? insert.median() / refresh.median() : 0.0);
}

}  // namespace Bench

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform says this at every window shown; it is no finding of
// the benchmark and would bury the figures.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    qtHandler(type, context, message);
}

struct Section
{
    const char *name;
    std::function<void()> run;
};

QList<Section> sections()
{
    return {
        {"window", Bench::windowSection},       {"read", Bench::readSection},     {"apply", Bench::applySection},
        {"start", Bench::startSection},         {"find", Bench::findSection},     {"spell", Bench::spellSection},
        {"check", Bench::checkSection},         {"legacy", Bench::legacySection}, {"library", Bench::librarySection},
        {"underline", Bench::underlineSection},
    };
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The figures come out as they are measured, also into a pipe, between the
    // messages of the cadsim runs.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qtHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    MessageBox::setRecording(true);
    const QStringList wanted = app.arguments().mid(1);
    QStringList known;
    for (const Section &section : sections())
        known << QLatin1String(section.name);
    for (const QString &name : wanted) {
        if (!known.contains(name)) {
            std::fprintf(stderr, "no section %s; the sections are: %s\n", qPrintable(name),
                         qPrintable(known.join(QLatin1Char(' '))));
            return 2;
        }
    }
    for (const Section &section : sections()) {
        if (wanted.isEmpty() || wanted.contains(QLatin1String(section.name)))
            section.run();
    }
    return 0;
}
