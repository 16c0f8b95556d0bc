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
//
// With ZARN_FIRST_FRAME_UNDERLINE=RRGGBB the process goes on after its first
// frame; the hook looks at the window's painted pixels after each frame and
// reports once a pixel of that colour shows in a line edit (UnderlineReport).

#include "first_frame_dump.h"
#include "underline_report.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

// QtCore's table of tool hooks (the one that GammaRay uses); entry 5 is called
// once the application object is made.
extern quintptr qtHookData[];

namespace {

constexpr int HookDataSizeEntry = 1;
constexpr int StartupEntry = 5;

int reportFd = -1;

long long nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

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
    const long long report[2] = {nowNs(), statusKilobytes(laterMs() > 0 ? "VmRSS:" : "VmHWM:")};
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

// The underline's watch: the clock at the first frame and the cost of the
// looks, so that the benchmark can tell what the looking took of the figure.
struct UnderlineWatch
{
    QRgb colour = 0;
    long long firstFrameNs = 0;
    long long lookingNs = 0;
    long long looks = 0;
    QPointer<QWidget> window;  // the first window's widget, whose backing store is looked at
    QRegion painted;  // line edits painted since the last look, in the window's pixels
    bool lookQueued = false;
};

UnderlineWatch *underline = nullptr;

// Hunspell's reading as zarn makes it, from its start to its end; the
// constructor is taken over here and hands on to the library's own.
std::atomic<long long> readingStartedNs {0};
std::atomic<long long> readingEndedNs {0};

void reportUnderline(long long shownNs)
{
    const UnderlineReport sent {underline->firstFrameNs, shownNs,          underline->lookingNs,
                                underline->looks,        readingStartedNs, readingEndedNs};
    if (reportFd >= 0) {
        [[maybe_unused]] const ssize_t written = write(reportFd, &sent, sizeof sent);
    }
    _exit(0);
}

// A pixel of the colour in the line edits painted since the last look. The
// frame has gone to the screen by now: the look comes on a zero timer queued
// at the paint.
void look()
{
    const long long started = nowNs();
    underline->lookQueued = false;
    bool seen = false;
    QBackingStore *store = underline->window ? underline->window->backingStore() : nullptr;
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image) {
        const QImage &image = *static_cast<QImage *>(device);
        const qreal ratio = image.devicePixelRatio();
        for (const QRect &area : underline->painted) {
            const QRect pixels
                = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect() & image.rect();
            for (int y = pixels.top(); y <= pixels.bottom() && !seen; ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                for (int x = pixels.left(); x <= pixels.right(); ++x) {
                    if ((line[x] & 0xffffff) == (underline->colour & 0xffffff)) {
                        seen = true;
                        break;
                    }
                }
            }
            if (seen)
                break;
        }
    }
    underline->painted = QRegion();
    const long long ended = nowNs();
    underline->lookingNs += ended - started;
    ++underline->looks;
    if (seen)
        reportUnderline(ended);
}

void firstFrameShown()
{
    underline->firstFrameNs = nowNs();
    look();
}

// A paint of a line edit or of what it holds (the underline is drawn by a
// widget of its own over the edit) in the first window: looked at after the
// frame. Before the first frame is timed, the first frame's own look takes it.
void notePaint(QWidget *widget, const QRect &rect)
{
    QWidget *window = widget->window();
    if (!window || window->windowHandle() != firstWindow)
        return;
    if (!qobject_cast<QLineEdit *>(widget) && !qobject_cast<QLineEdit *>(widget->parentWidget()))
        return;
    underline->window = window;
    underline->painted += QRect(widget->mapTo(window, rect.topLeft()), rect.size());
    if (underline->firstFrameNs != 0 && !underline->lookQueued) {
        underline->lookQueued = true;
        QTimer::singleShot(0, &look);
    }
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
            QTimer::singleShot(0, underline ? &firstFrameShown : &reportAndEnd);
        }
        if (underline && seen_ && event->type() == QEvent::Paint && watched->isWidgetType())
            notePaint(static_cast<QWidget *>(watched), static_cast<QPaintEvent *>(event)->rect());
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
    if (const char *colour = std::getenv("ZARN_FIRST_FRAME_UNDERLINE")) {
        underline = new UnderlineWatch;
        underline->colour = QRgb(std::strtoul(colour, nullptr, 16));
    }
    qtHookData[StartupEntry] = reinterpret_cast<quintptr>(&onStartup);
}

}  // namespace

// Hunspell::Hunspell(const char *affpath, const char *dpath, const char *key),
// as zarn calls it; the programs without Hunspell never get here.
extern "C" void _ZN8HunspellC1EPKcS1_S1_(void *self, const char *aff, const char *dic, const char *key)
{
    const long long started = nowNs();
    using Constructor = void (*)(void *, const char *, const char *, const char *);
    static const auto own = reinterpret_cast<Constructor>(dlsym(RTLD_NEXT, "_ZN8HunspellC1EPKcS1_S1_"));
    long long unset = 0;
    readingStartedNs.compare_exchange_strong(unset, started);
    own(self, aff, dic, key);
    unset = 0;
    readingEndedNs.compare_exchange_strong(unset, nowNs());
}
