#include "app/check_command.h"
#include "host/dbus_cad_host.h"
#include "ui/main_window.h"
#include "ui/start_reading.h"
#include "app/zarn_application.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstring>

int main(int argc, char **argv)
{
    // The check needs no display: a core application, no window ever.
    if (argc == 2 && std::strcmp(argv[1], CheckCommand::Option) == 0) {
        QCoreApplication app(argc, argv);
        return CheckCommand::run(&DBusCadHost::attach, QCoreApplication::applicationDirPath(), QLocale::system(),
                                 stdout, stderr);
    }
    ZarnApplication app(argc, argv);
    return ZarnApplication::run([] {
        const QString dir = QCoreApplication::applicationDirPath();
        // Most of the start is waiting for the host's answers: they come while
        // the window's controls are being built.
        StartReading start(&DBusCadHost::attach, dir, QLocale::system(), StartReading::Where::Aside);
        FrmMain window(&DBusCadHost::attach, dir, QLocale::system());
        if (!window.Load(start))
            return 0;
        return QApplication::exec();
    });
}
