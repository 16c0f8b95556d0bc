// cadsim [--no-window | --place X,Y] DRAWING.json: the stand-in CAD host on
// the session bus, showing the current sheet in its window (its upper left
// corner at X,Y, else beside Zarn's window) unless told not to.
// cadsim --render OUT.png [--width N] DRAWING.json: the current sheet as a
// PNG picture holding all that is drawn, without the bus.
// Exit codes: 1 wrong use, 2 the drawing cannot be read, 3 another host holds
// the name, 4 no session bus, 5 the picture cannot be drawn or written, 6 no
// display for the window.

#include "cadsim/cadsim_server.h"
#include "cadsim/drawing_file.h"
#include "cadsim/file_reason.h"
#include "cadsim/sheet_painter.h"
#include "cadsim/sheet_window.h"
#include "core/zarn_error.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QFileInfo>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QPoint>
#include <QStringList>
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

// cadsim speaks to its user in Russian alone: Qt's own warnings (a missing
// runtime folder, libpng's "Write Error" on a full disk) are for whoever
// asks for Qt's log through QT_LOGGING_RULES, and are dropped otherwise.
void keepQtWarningsQuiet()
{
    if (!qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        return;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
    });
}

void tell(const QString &message)
{
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
}

const QString Usage = QStringLiteral("Запуск: cadsim [--no-window | --place X,Y] ЧЕРТЕЖ.json\n"
                                     "        cadsim --render РИСУНОК.png [--width N] ЧЕРТЕЖ.json");
constexpr int DefaultRenderWidth = 1600;
constexpr int MaxRenderWidth = 20000;

// Neither a picture nor a host without its window needs a display: where
// none is named, they run offscreen. Only options before a "--" count, so
// that a file's name never switches it. Where there is no display at all, the
// program starts offscreen in any case, so that it can say in its own words
// what is wrong; true then.
bool offscreenWithoutWindow(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const QByteArray option(argv[i]);
        if (option == "--no-window" || option == "--render" || option.startsWith("--render="))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return false;
}

struct StartOptions
{
    QString drawing;
    bool window = true;
    bool render = false;
    QString picture;
    int width = DefaultRenderWidth;
    QPoint place = SheetWindow::BesideZarn;
};

// "X,Y" in screen pixels, neither of them negative.
bool readPlace(const QString &text, QPoint &place)
{
    const QStringList parts = text.split(QLatin1Char(','));
    bool xOk = false;
    bool yOk = false;
    if (parts.size() != 2)
        return false;
    const int x = parts.at(0).trimmed().toInt(&xOk);
    const int y = parts.at(1).trimmed().toInt(&yOk);
    if (!xOk || !yOk || x < 0 || y < 0)
        return false;
    place = QPoint(x, y);
    return true;
}

// What is wrong with the start, in a Russian sentence; empty when nothing is.
QString optionsProblem(QCommandLineParser &parser, const QStringList &arguments, StartOptions &options)
{
    const QCommandLineOption noWindow(QStringLiteral("no-window"));
    const QCommandLineOption renderTo(QStringLiteral("render"), QString(), QStringLiteral("OUT.png"));
    const QCommandLineOption widthOption(QStringLiteral("width"), QString(), QStringLiteral("N"));
    const QCommandLineOption placeOption(QStringLiteral("place"), QString(), QStringLiteral("X,Y"));
    parser.addOptions({noWindow, renderTo, widthOption, placeOption});
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            return QStringLiteral("Неизвестный параметр «%1%2».")
                .arg(name.size() > 1 ? QStringLiteral("--") : QStringLiteral("-"), name);
        }
        // The only other refusal of the parser: an option that takes a value
        // came last.
        return QStringLiteral("После параметра «%1» не указано значение.").arg(arguments.last());
    }
    const QStringList drawings = parser.positionalArguments();
    if (drawings.isEmpty())
        return QStringLiteral("Не указан файл чертежа.");
    if (drawings.size() > 1)
        return QStringLiteral("Указано несколько файлов чертежа: «%1»; нужен один.")
            .arg(drawings.join(QStringLiteral("», «")));
    options.drawing = drawings.first();

    options.render = parser.isSet(renderTo);
    options.window = !parser.isSet(noWindow) && !options.render;
    options.picture = parser.value(renderTo);
    if (parser.isSet(noWindow) && options.render)
        return QStringLiteral(
            "Параметры --render и --no-window вместе не применяются: рисунок и так рисуется без окна.");
    if (parser.isSet(widthOption) && !options.render)
        return QStringLiteral("Параметр --width задает ширину рисунка и нужен только вместе с --render.");
    if (parser.isSet(placeOption) && !options.window)
        return QStringLiteral("Параметр --place задает место окна и не применяется вместе с --render и --no-window.");
    if (parser.isSet(widthOption)) {
        bool ok = false;
        options.width = parser.value(widthOption).toInt(&ok);
        if (!ok || options.width < 1 || options.width > MaxRenderWidth)
            return QStringLiteral("Ширина рисунка «%1» задана неверно: нужно целое число от 1 до %2.")
                .arg(parser.value(widthOption))
                .arg(MaxRenderWidth);
    }
    if (parser.isSet(placeOption) && !readPlace(parser.value(placeOption), options.place))
        return QStringLiteral("Место окна «%1» задано неверно: нужно X,Y в пикселях экрана, например 600,0.")
            .arg(parser.value(placeOption));
    return {};
}

// The problem with the start, naming the drawing where one was given.
QString readOptions(const QStringList &arguments, StartOptions &options)
{
    QCommandLineParser parser;
    QString problem = optionsProblem(parser, arguments, options);
    if (!problem.isEmpty() && parser.positionalArguments().size() == 1)
        problem += QStringLiteral(" Чертеж «%1» не открыт.").arg(parser.positionalArguments().first());
    return problem;
}

int render(const DrawingModel &model, const QString &drawing, const QString &outPath, int width)
{
    const QImage image = renderSheet(model, width);
    if (image.isNull()) {
        tell(QStringLiteral("В чертеже «%1» нет текущего листа: рисовать нечего.").arg(drawing));
        return 5;
    }
    // Encoded in memory first: libpng reports a failed write of its own in
    // English straight to stderr, and the file's failure is cadsim's to tell.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        tell(QStringLiteral("Рисунок чертежа «%1» не удалось закодировать в PNG.").arg(drawing));
        return 5;
    }
    // Written whole or not at all, and as PNG whatever the name ends with.
    // The flush comes before the commit: a small picture stays in the
    // buffer, and a full disk would show only there.
    QSaveFile file(outPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.flush() || !file.commit()) {
        tell(QStringLiteral("Не удалось записать рисунок «%1» чертежа «%2»: %3.")
                 .arg(outPath, drawing, fileReason(outPath, file, true)));
        return 5;
    }
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    keepQtWarningsQuiet();
    const bool noDisplay = offscreenWithoutWindow(argc, argv);
    QApplication app(argc, argv);
    StartOptions options;
    const QString problem = readOptions(app.arguments(), options);
    if (!problem.isEmpty()) {
        tell(problem);
        tell(Usage);
        return 1;
    }
    const QString &path = options.drawing;
    if (options.window && noDisplay) {
        tell(QStringLiteral("Чертеж «%1» не открыт: нет дисплея для окна cadsim (не заданы DISPLAY и WAYLAND_DISPLAY); "
                            "без окна cadsim запускается с параметром --no-window.")
                 .arg(path));
        return 6;
    }

    DrawingModel model;
    try {
        model = loadDrawing(path);
    } catch (const ZarnError &error) {
        tell(error.message());
        return 2;
    }
    if (options.render)
        return render(model, path, options.picture, options.width);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        tell(QStringLiteral("Чертеж «%1» не открыт: нет сеансовой шины D-Bus, через которую Zarn находит cadsim.")
                 .arg(path));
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
        tell(QStringLiteral("Чертеж «%1» не открыт: имя SldWorks.Application на шине уже занято — другой экземпляр "
                            "cadsim уже запущен.")
                 .arg(path));
        return 3;
    case CadsimServer::Registration::Failed:
        tell(QStringLiteral("Чертеж «%1» не открыт: cadsim не смог зарегистрироваться на шине D-Bus.").arg(path));
        return 4;
    }
    // Only once the name is this host's: no other host on the bus is then in
    // the middle of a save that the removal would spoil, and no call is
    // answered before the event loop runs, so nothing of this host's own is
    // being written yet.
    removeSaveLeftovers(path);

    // The window goes after the server, so it is gone before the model it shows.
    std::unique_ptr<SheetWindow> window;
    if (options.window) {
        window = std::make_unique<SheetWindow>(server.model(), QFileInfo(path).fileName());
        QObject::connect(window.get(), &SheetWindow::drawingEdited, &app, [&server, &path] {
            try {
                saveDrawing(server.model(), path);
            } catch (const ZarnError &error) {
                tell(error.message());
            }
        });
        window->showAt(options.place);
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
