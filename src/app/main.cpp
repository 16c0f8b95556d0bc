#include "dbus_cad_host.h"
#include "main_window.h"
#include "start_reading.h"
#include "zarn_application.h"

#include <QLocale>

int main(int argc, char **argv)
{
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
