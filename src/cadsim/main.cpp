// cadsim [--no-window] DRAWING.json: the stand-in CAD host on the session bus,
// showing the current sheet in its window unless told not to.
// cadsim --render OUT.png [--width N] DRAWING.json: the current sheet as a
// PNG picture, without the bus.
// Exit codes: 1 wrong use, 2 the drawing cannot be read, 3 another host holds
// the name, 4 no session bus, 5 the picture cannot be drawn or written.

#include "cadsim_server.h"
#include "drawing_file.h"
#include "file_problem.h"
#include "sheet_painter.h"
#include "sheet_window.h"
#include "zarn_error.h"

#include <QApplication>
#include <QByteArray>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QFileInfo>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

// Only a write is safe in a signal handler; the event loop does the rest.
void onQuitSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void quitOnSignals(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(signalPipe[1], &byte, 1);
        app.quit();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void tell(const QString &message)
{
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
}

const QString Usage = QStringLiteral("Запуск: cadsim [--no-window] ЧЕРТЕЖ.json\n"
                                     "        cadsim --render РИСУНОК.png [--width N] ЧЕРТЕЖ.json");
constexpr int DefaultRenderWidth = 1600;
constexpr int MaxRenderWidth = 20000;

// Neither a picture nor a host without its window needs a display: where
// none is named, they run offscreen. Only options before a "--" count, so
// that a file's name never switches it.
void offscreenWithoutWindow(int argc, char *argv[])
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const QByteArray option(argv[i]);
        if ((option == "--no-window" || option == "--render" || option.startsWith("--render="))
            && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

int render(const DrawingModel &model, const QString &outPath, int width)
{
    const QImage image = RenderSheet(model, width);
    if (image.isNull()) {
        tell(QStringLiteral("В чертеже нет текущего листа: рисовать нечего."));
        return 5;
    }
    // Written whole or not at all, and as PNG whatever the name ends with.
    QSaveFile file(outPath);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        tell(QStringLiteral("Не удалось записать рисунок «%1»: %2.").arg(outPath, fileProblem(outPath, file, true)));
        return 5;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    offscreenWithoutWindow(argc, argv);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption noWindow(QStringLiteral("no-window"));
    const QCommandLineOption renderTo(QStringLiteral("render"), QString(), QStringLiteral("OUT.png"));
    const QCommandLineOption widthOption(QStringLiteral("width"), QString(), QStringLiteral("N"));
    parser.addOptions({noWindow, renderTo, widthOption});
    const bool parsed = parser.parse(app.arguments());
    bool widthOk = true;
    const int width = parser.isSet(widthOption) ? parser.value(widthOption).toInt(&widthOk) : DefaultRenderWidth;
    const bool rightUse = parsed && parser.positionalArguments().size() == 1
                          && !(parser.isSet(noWindow) && parser.isSet(renderTo))
                          && (parser.isSet(renderTo) || !parser.isSet(widthOption)) && widthOk && width >= 1
                          && width <= MaxRenderWidth;
    if (!rightUse) {
        if (!parsed)
            tell(parser.errorText());
        tell(Usage);
        return 1;
    }
    const QString path = parser.positionalArguments().first();

    DrawingModel model;
    try {
        model = LoadDrawing(path);
    } catch (const ZarnError &error) {
        tell(error.message());
        return 2;
    }
    if (parser.isSet(renderTo))
        return render(model, parser.value(renderTo), width);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        tell(QStringLiteral("Нет сеансовой шины D-Bus: %1").arg(bus.lastError().message()));
        return 4;
    }

    // Before the name is on the bus: whoever sees the name may stop the host
    // at once, and a TERM then must end it in order, not kill it.
    quitOnSignals(app);
    CadsimServer server(std::move(model), path);
    switch (server.registerOn(bus)) {
    case CadsimServer::Registration::Registered:
        break;
    case CadsimServer::Registration::NameTaken:
        tell(QStringLiteral("Имя SldWorks.Application на шине уже занято: другой экземпляр уже запущен."));
        return 3;
    case CadsimServer::Registration::Failed:
        tell(QStringLiteral("Не удалось зарегистрироваться на шине D-Bus: %1").arg(bus.lastError().message()));
        return 4;
    }

    // The window goes after the server, so it is gone before the model it shows.
    std::unique_ptr<SheetWindow> window;
    if (!parser.isSet(noWindow)) {
        window = std::make_unique<SheetWindow>(server.model(), QFileInfo(path).fileName());
        QObject::connect(window.get(), &SheetWindow::drawingEdited, &app, [&server, &path] {
            try {
                SaveDrawing(server.model(), path);
            } catch (const ZarnError &error) {
                tell(error.message());
            }
        });
        window->showBesideZarn();
    }

    // Qt tells nobody when the bus goes away; without it no caller can reach
    // this host any more, so it ends.
    QTimer busWatch;
    QObject::connect(&busWatch, &QTimer::timeout, &app, [&app, &bus] {
        if (!bus.isConnected())
            app.quit();
    });
    busWatch.start(500);

    return app.exec();
}
