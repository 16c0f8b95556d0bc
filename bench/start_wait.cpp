// zarn's start as its main() makes it, in a process of its own, to the
// moment the window has the reading in hand; it prints how long the window's
// thread waited for the reading's, in milliseconds. Keep it in step with
// src/app/main.cpp.

#include "app/zarn_application.h"
#include "host/dbus_cad_host.h"
#include "ui/main_window.h"
#include "ui/start_reading.h"

#include <QLocale>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zarn_bench_start_wait FOLDER_OF_ZARNS_FILES\n");
        return 2;
    }
    ZarnApplication::prepareProcess();
    const QString dir = QString::fromLocal8Bit(argv[1]);
    StartReading start(&DBusCadHost::attach, dir, QLocale::system(), StartReading::Where::Aside);
    ZarnApplication app(argc, argv);
    FrmMain window(&DBusCadHost::attach, dir, QLocale::system());
    if (!window.Load(start))
        return 1;
    std::printf("%.4f\n", start.waitedMs());
    return 0;
}
