#include "app/check_command.h"
#include "host/dbus_cad_host.h"
#include "ui/main_window.h"
#include "ui/start_reading.h"
#include "app/zarn_application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where the program and its files are, found before the application object
// could say it, the way it would: the running program's own file.
QString programDir()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

}  // namespace

int main(int argc, char **argv)
{
    // The check needs no display: a core application, no window ever.
    if (argc == 2 && std::strcmp(argv[1], CheckCommand::Option) == 0) {
        int code = 0;
        {
            QCoreApplication app(argc, argv);
            code = CheckCommand::run(&DBusCadHost::attach, QCoreApplication::applicationDirPath(), QLocale::system(),
                                     stdout, stderr);
        }
        // The bus's own thread may still be taking in a late message while
        // the statics are torn down, and Qt then adds English lines to what
        // the check said. The check writes no file: nothing is lost by
        // leaving at once.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
    ZarnApplication::prepareProcess();
    // Most of the start is waiting for the host's answers: they come while Qt
    // sets up the application and the window's controls are being built. The
    // link to the host needs no application object.
    const QString dir = programDir();
    StartReading start(&DBusCadHost::attach, dir, QLocale::system(), StartReading::Where::Aside);
    ZarnApplication app(argc, argv);
    return ZarnApplication::run([&start, &dir] {
        FrmMain window(&DBusCadHost::attach, dir, QLocale::system());
        if (!window.Load(start))
            return 0;
        return QApplication::exec();
    });
}
