// Preloaded into the built zarn by the process tests (tests/support/
// shown_windows.h): each time a window of the program, a top-level one or a
// popup such as a menu, has been exposed and painted and the event loop has
// turned once, the hook appends one line to the file named by
// ZARN_SHOWN_WINDOWS; each time one is hidden, another. A test then waits for
// the window it needs to be ready for the mouse instead of for a fixed time.
// zarn itself carries nothing of it.
//
// A line: "shown" or "hidden", the widget's class, its object name and the
// window's title, separated by tabs.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <QSet>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// QtCore's table of tool hooks (the one that GammaRay uses); entry 5 is called
// once the application object is made.
extern quintptr qtHookData[];

namespace {

constexpr int HookDataSizeEntry = 1;
constexpr int StartupEntry = 5;

int reportFd = -1;

void report(const char *what, QWindow *window)
{
    QString className = QStringLiteral("-");
    QString objectName;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window) {
            className = QString::fromLatin1(widget->metaObject()->className());
            objectName = widget->objectName();
            break;
        }
    }
    const QByteArray line
        = QStringLiteral("%1\t%2\t%3\t%4\n").arg(QLatin1String(what), className, objectName, window->title()).toUtf8();
    // One write a line, the file opened to append: a line is never torn.
    [[maybe_unused]] const ssize_t written = write(reportFd, line.constData(), size_t(line.size()));
}

class ShownWindows : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window->isExposed() && !shown_.contains(window)) {
            shown_.insert(window);
            // The filter runs before the window paints: the expose paints and
            // flushes it before the event loop comes back, and a zero timer
            // runs just after that.
            QPointer<QWindow> seen(window);
            QTimer::singleShot(0, this, [seen] {
                if (seen && seen->isExposed())
                    report("shown", seen);
            });
        } else if ((event->type() == QEvent::Hide || (event->type() == QEvent::Expose && !window->isExposed()))
                   && shown_.remove(window)) {
            report("hidden", window);
        }
        return false;
    }

private:
    QSet<QWindow *> shown_;
};

void onStartup()
{
    // Owned by the application, so that it goes with it: a leak checker sees nothing left.
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new ShownWindows(app));
}

__attribute__((constructor)) void install()
{
    const char *path = std::getenv("ZARN_SHOWN_WINDOWS");
    if (!path || !*path || qtHookData[HookDataSizeEntry] <= StartupEntry)
        return;
    reportFd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (reportFd >= 0)
        qtHookData[StartupEntry] = reinterpret_cast<quintptr>(&onStartup);
}

}  // namespace
