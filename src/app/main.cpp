#include "dbus_cad_host.h"
#include "main_window.h"
#include "zarn_application.h"
#include "zarn_error.h"

#include <QLocale>

int main(int argc, char **argv)
{
    ZarnApplication app(argc, argv);
    try {
        FrmMain window(&DBusCadHost::attach, QCoreApplication::applicationDirPath(), QLocale::system());
        if (!window.Load())
            return 0;
        return app.exec();
    } catch (const ZarnError &error) {
        ZarnApplication::stopWithMessage(error.message());
        return ZarnApplication::FailureExitCode;
    }
}
