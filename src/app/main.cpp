#include "dbus_cad_host.h"
#include "main_window.h"
#include "zarn_application.h"

#include <QLocale>

int main(int argc, char **argv)
{
    ZarnApplication app(argc, argv);
    return ZarnApplication::run([] {
        FrmMain window(&DBusCadHost::attach, QCoreApplication::applicationDirPath(), QLocale::system());
        if (!window.Load())
            return 0;
        return QApplication::exec();
    });
}
