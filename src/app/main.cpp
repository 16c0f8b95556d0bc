#include "dbus_cad_host.h"
#include "main_window.h"
#include "profile_store.h"
#include "settings_file.h"
#include "stale_save_files.h"
#include "zarn_application.h"

#include <QLocale>

int main(int argc, char **argv)
{
    ZarnApplication app(argc, argv);
    return ZarnApplication::run([] {
        // A run killed while it replaced one of its files left the atomic
        // write's temporary file beside it.
        StaleSaveFiles::remove(QCoreApplication::applicationDirPath(),
                               {SettingsFile::fileName(), ProfileStore::fileName()});
        FrmMain window(&DBusCadHost::attach, QCoreApplication::applicationDirPath(), QLocale::system());
        if (!window.Load())
            return 0;
        return QApplication::exec();
    });
}
