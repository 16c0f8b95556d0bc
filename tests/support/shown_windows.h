#pragma once

// When a window of the built zarn is ready for the mouse and the keyboard:
// the hook of tests/app/window_shown_hook.cpp, preloaded into zarn, writes a
// line into a file of the test's own each time one of zarn's windows (a
// top-level one or a popup such as a menu) has been exposed and painted and
// zarn's event loop has turned once, and each time one is hidden. A test
// marks where it stands before it makes a window come, and waits for the
// line after the mark. (For the programs with ZARN in tests/CMakeLists.txt.)

#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

class ShownWindows
{
public:
    // A deadline only against a hang: a loaded machine (CI runs the test
    // programs side by side) may take many seconds to show a window.
    static constexpr int TimeoutMs = 30000;

    struct Line
    {
        bool shown = false;  // else hidden
        QString className;  // "FrmMain", "QMessageBox", "QMenu", ...
        QString objectName;
        QString title;
    };

    ShownWindows() { path_ = dir_.filePath(QStringLiteral("shown.txt")); }

    ShownWindows(const ShownWindows &) = delete;
    ShownWindows &operator=(const ShownWindows &) = delete;

    // The environment given, with the hook preloaded and told where to write.
    QProcessEnvironment environmentFor(QProcessEnvironment env) const
    {
        QStringList preload;
        if (!QStringLiteral(PRELOAD_FIRST).isEmpty())
            preload << QStringLiteral(PRELOAD_FIRST);
        preload << QStringLiteral(WINDOW_SHOWN_HOOK_PATH);
        if (const QString before = env.value(QStringLiteral("LD_PRELOAD")); !before.isEmpty())
            preload << before;
        env.insert(QStringLiteral("LD_PRELOAD"), preload.join(QLatin1Char(' ')));
        env.insert(QStringLiteral("ZARN_SHOWN_WINDOWS"), path_);
        return env;
    }

    // Every line so far, the oldest first.
    QList<Line> lines() const
    {
        QList<Line> all;
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            return all;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            const QStringList fields = QString::fromUtf8(raw).split(QLatin1Char('\t'));
            if (fields.size() == 4)
                all.append({fields.at(0) == QLatin1String("shown"), fields.at(1), fields.at(2), fields.at(3)});
        }
        return all;
    }

    // Where the test stands: what comes after this is new.
    qsizetype mark() const { return lines().size(); }

    // Waits for a window to be shown after the mark whose title matches the
    // pattern (a regular expression); false when none is in time or when
    // gone() says that none can come any more.
    bool waitForTitle(const QString &titlePattern, qsizetype mark, const std::function<bool()> &gone = {}) const
    {
        const QRegularExpression title(titlePattern);
        return waitFor([&title](const Line &line) { return line.shown && title.match(line.title).hasMatch(); }, mark,
                       gone)
            >= 0;
    }

    // The same for a window of the widget class given ("QMenu"), shown or hidden.
    bool waitForClass(const QString &className, qsizetype mark, bool shown = true,
                      const std::function<bool()> &gone = {}) const
    {
        return waitFor([&](const Line &line) { return line.shown == shown && line.className == className; }, mark, gone)
            >= 0;
    }

    // Waits for the first line after the mark that fits; its index, or -1
    // when none came in time.
    qsizetype waitFor(const std::function<bool(const Line &)> &fits, qsizetype mark,
                      const std::function<bool()> &gone = {}) const
    {
        const QDeadlineTimer deadline(TimeoutMs);
        for (;;) {
            // Asked before the lines are read: a window shown just before the
            // program ended still counts.
            const bool ended = gone && gone();
            const QList<Line> all = lines();
            for (qsizetype i = mark; i < all.size(); ++i) {
                if (fits(all.at(i)))
                    return i;
            }
            if (ended || deadline.hasExpired())
                return -1;
            // The file is looked at again: waiting for it to grow.
            QThread::msleep(10);
        }
    }

    // What was seen, for a failure's message.
    QString seen() const
    {
        QStringList said;
        for (const Line &line : lines())
            said << QStringLiteral("%1 %2 «%3»").arg(line.shown ? "shown" : "hidden", line.className, line.title);
        return said.isEmpty() ? QStringLiteral("no window shown") : said.join(QStringLiteral("; "));
    }

private:
    QTemporaryDir dir_;
    QString path_;
};
