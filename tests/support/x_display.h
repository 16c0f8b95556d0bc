#pragma once

// A private X server (Xvfb) for as long as the object lives, and the mouse
// and keyboard of a user on it (xdotool), for tests that run the built
// programs as their own processes and use their windows as a person would.

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>

class XDisplay
{
public:
    // A deadline only against a hang: a loaded machine (CI runs the test
    // programs side by side) may take many seconds to show a window.
    static constexpr int StartTimeoutMs = 30000;

    XDisplay()
    {
        // Xvfb picks a free display itself and tells its number on the given
        // descriptor, so that test programs running side by side never collide.
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
        if (!server_.waitForStarted(StartTimeoutMs)) {
            failure_ = QStringLiteral("Xvfb did not start: %1").arg(server_.errorString());
            return;
        }
        const QDeadlineTimer deadline(StartTimeoutMs);
        QByteArray said;
        while (!said.contains('\n') && !deadline.hasExpired()) {
            server_.waitForReadyRead(100);
            said += server_.readAllStandardOutput();
        }
        const QString number = QString::fromLatin1(said).trimmed();
        if (number.isEmpty()) {
            failure_ = QStringLiteral("Xvfb named no display");
            return;
        }
        display_ = QLatin1Char(':') + number;
    }

    ~XDisplay()
    {
        server_.terminate();
        if (!server_.waitForFinished(StartTimeoutMs))
            server_.kill();
        server_.waitForFinished(StartTimeoutMs);
    }

    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool ready() const { return !display_.isEmpty(); }
    QString failure() const { return failure_; }

    // The environment of a program shown on this display, on the same session bus.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // The first window whose title matches the pattern (a regular expression),
    // waiting for it to appear; 0 when none does in time.
    qulonglong waitForWindow(const QString &titlePattern, int timeoutMs = StartTimeoutMs) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        do {
            const QStringList found = windows(titlePattern);
            if (!found.isEmpty())
                return found.first().toULongLong();
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        return 0;
    }

    // The windows shown now whose title matches the pattern.
    QStringList windows(const QString &titlePattern) const { return search(QStringLiteral("--name"), titlePattern); }

    // The windows shown now whose class (a program's name) matches the
    // pattern, untitled popups such as menus among them.
    QStringList windowsOfClass(const QString &classPattern) const
    {
        return search(QStringLiteral("--class"), classPattern);
    }

    // The window's place on the screen, in pixels.
    QRect geometry(qulonglong window) const
    {
        const QStringList lines
            = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)})
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QRect rect;
        for (const QString &line : lines) {
            const QString value = line.section(QLatin1Char('='), 1);
            if (line.startsWith(QLatin1String("X=")))
                rect.moveLeft(value.toInt());
            else if (line.startsWith(QLatin1String("Y=")))
                rect.moveTop(value.toInt());
            else if (line.startsWith(QLatin1String("WIDTH=")))
                rect.setWidth(value.toInt());
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                rect.setHeight(value.toInt());
        }
        return rect;
    }

    // A click at a point of the window, in pixels from its top left corner:
    // button 1 is the left one, 3 the right one.
    void click(qulonglong window, QPoint at, int button = 1) const
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                 QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"), QString::number(button)});
    }

    // The keyboard focus given to the window, as a click on its title does
    // under a window manager.
    void focus(qulonglong window) const { xdotool({QStringLiteral("windowfocus"), QString::number(window)}); }

    // Keys by their X names ("End", "Return"), to the window with the keyboard focus.
    void key(const QString &keys) const
    {
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20"), keys});
    }

    // Typed as a person types it, to the window with the keyboard focus.
    void type(const QString &text) const
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    }

    // The window moved so that its top left corner stands at the point of the screen.
    void moveWindow(qulonglong window, QPoint to) const
    {
        xdotool(
            {QStringLiteral("windowmove"), QString::number(window), QString::number(to.x()), QString::number(to.y())});
    }

    // The window brought to the front with the keyboard focus, as a click on
    // it does under a window manager (the display has none).
    void raiseAndFocus(qulonglong window) const
    {
        xdotool({QStringLiteral("windowraise"), QString::number(window)});
        xdotool({QStringLiteral("windowfocus"), QString::number(window)});
    }

    // The window that holds the keyboard focus; 0 for none.
    qulonglong focusedWindow() const { return xdotool({QStringLiteral("getwindowfocus")}).trimmed().toULongLong(); }

    // The window a person sees at the point of the screen: the topmost there.
    // The mouse is moved there to ask.
    qulonglong windowAt(QPoint at) const
    {
        const QStringList lines
            = xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                       QStringLiteral("getmouselocation"), QStringLiteral("--shell")})
                  .split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1String("WINDOW=")))
                return line.mid(7).toULongLong();
        }
        return 0;
    }

private:
    QStringList search(const QString &by, const QString &pattern) const
    {
        // A search walks every window of the display; one that goes away
        // during the walk makes xdotool give up with an X error, and the
        // search is made again.
        for (int attempt = 0; attempt < 20; ++attempt) {
            QString errors;
            const QString found
                = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), by, pattern}, &errors);
            if (!errors.contains(QLatin1String("X Error")))
                return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QThread::msleep(20);
        }
        return {};
    }

    QString xdotool(const QStringList &arguments, QString *errors = nullptr) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        // Titles are matched as UTF-8 only under a UTF-8 locale.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(StartTimeoutMs);
        if (errors)
            *errors = QString::fromUtf8(tool.readAllStandardError());
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    QProcess server_;
    QString display_;
    QString failure_;
};
