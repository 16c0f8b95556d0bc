// cadsim DRAWING.json: the stand-in CAD host on the session bus.
// Exit codes: 1 wrong use, 2 the drawing cannot be read, 3 another host holds
// the name, 4 no session bus.

#include "cadsim_server.h"
#include "drawing_file.h"
#include "zarn_error.h"

#include <QApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        tell(QStringLiteral("Запуск: cadsim ЧЕРТЕЖ.json"));
        return 1;
    }
    const QString path = arguments.at(1);

    DrawingModel model;
    try {
        model = LoadDrawing(path);
    } catch (const ZarnError &error) {
        tell(error.message());
        return 2;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        tell(QStringLiteral("Нет сеансовой шины D-Bus: %1").arg(bus.lastError().message()));
        return 4;
    }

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

    quitOnSignals(app);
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
