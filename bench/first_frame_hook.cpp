// Preloaded into a Qt program by the benchmark's start section: when the
// program's first window has been exposed and painted, the hook writes the
// monotonic clock in nanoseconds and the process's peak resident size in
// kilobytes to the descriptor named by ZARN_FIRST_FRAME_FD, and ends the
// process on the spot. The programs measured carry nothing of it;
// Zarn, its floor and the one-label window are timed by the same hook.
//
// With ZARN_FIRST_FRAME_DUMP=DIR it first writes that window's frame and its
// widget tree into DIR (first_frame_dump.cpp), for the floor program to build
// the same window from. With ZARN_FIRST_FRAME_LATER_MS=N the report waits N
// ms after the frame and gives the resident size at that moment instead.

#include "first_frame_dump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// QtCore's table of tool hooks (the one that GammaRay uses); entry 5 is called
// once the application object is made.
extern quintptr qtHookData[];

namespace {

constexpr int HookDataSizeEntry = 1;
constexpr int StartupEntry = 5;

int reportFd = -1;

// The high-water mark of this program's own memory: the parent's usage
// figures would count the memory it had before the program was loaded.
long long statusKilobytes(const char *field)
{
    long long kilobytes = 0;
    const size_t length = std::strlen(field);
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, field, length) == 0)
                kilobytes = std::atoll(line + length);
        }
        std::fclose(status);
    }
    return kilobytes;
}

// ZARN_FIRST_FRAME_LATER_MS=N: the report comes N ms after the frame and
// gives the resident size then, in place of the peak up to the frame.
int laterMs()
{
    const char *later = std::getenv("ZARN_FIRST_FRAME_LATER_MS");
    return later ? std::atoi(later) : 0;
}

QObject *firstWindow = nullptr;

void report()
{
    const long long report[2]
        = {std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
               .count(),
           statusKilobytes(laterMs() > 0 ? "VmRSS:" : "VmHWM:")};
    if (reportFd >= 0) {
        [[maybe_unused]] const ssize_t written = write(reportFd, report, sizeof report);
    }
    _exit(0);
}

void reportAndEnd()
{
    if (const char *dir = std::getenv("ZARN_FIRST_FRAME_DUMP"))
        dumpFirstFrame(firstWindow, QString::fromLocal8Bit(dir));
    if (laterMs() > 0)
        QTimer::singleShot(laterMs(), &report);
    else
        report();
}

class FirstFrame : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The expose paints and flushes the window before the event loop comes
        // back; a zero timer runs just after that.
        if (event->type() == QEvent::Expose && watched->isWindowType() && !seen_) {
            seen_ = true;
            firstWindow = watched;
            QTimer::singleShot(0, &reportAndEnd);
        }
        return false;
    }

private:
    bool seen_ = false;
};

void onStartup()
{
    QCoreApplication::instance()->installEventFilter(new FirstFrame);
}

__attribute__((constructor)) void install()
{
    const char *fd = std::getenv("ZARN_FIRST_FRAME_FD");
    if ((!fd && !std::getenv("ZARN_FIRST_FRAME_DUMP")) || qtHookData[HookDataSizeEntry] <= StartupEntry)
        return;
    reportFd = fd ? std::atoi(fd) : -1;
    qtHookData[StartupEntry] = reinterpret_cast<quintptr>(&onStartup);
}

}  // namespace
