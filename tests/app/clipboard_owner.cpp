#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

// Holds its argument as the X clipboard's text for as long as its standard
// input stays open, as the program a user copied from holds it: X keeps no
// clipboard of its own, the owner answers every request. Says "ready" on
// standard output once it owns the clipboard.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fputs("usage: clipboard_owner TEXT\n", stderr);
        return 2;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(app.arguments().at(1));
    if (!clipboard->ownsClipboard()) {
        std::fputs("clipboard_owner: the clipboard was not taken\n", stderr);
        return 1;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    // The test closes its end of the pipe when the clipboard may go.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
