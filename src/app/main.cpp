#include "app/check_command.h"
#include "host/dbus_cad_host.h"
#include "ui/main_window.h"
#include "ui/start_reading.h"
#include "app/zarn_application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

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
    // Qt takes the first thread that asks for its thread data as the main
    // thread, and the reading's thread opens files at once: this one asks first.
    QThread::currentThread();
    // A thread's heap is made as large as this at once instead of growing a
    // page at a time, one system call every few blocks: the start's reading
    // takes the library's phrases and the spelling a million small blocks on
    // threads of their own. Only what is written to comes into memory.
    mallopt(M_TOP_PAD, 32 * 1024 * 1024);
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
