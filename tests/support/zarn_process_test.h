#pragma once

// What every test program that runs the built zarn on a display shares: the
// X display of the test's own, zarn and its files installed in a folder,
// cadsim on a drawing, zarn started with the window hook preloaded
// (shown_windows.h), the waits for its windows, and the checks of its end.
// A test class derives from QObject and from this; its initTestCase() calls
// startDisplay(), its cleanup() endAll().

#include "cadsim_process.h"
#include "file_fixture.h"
#include "shown_windows.h"
#include "x_display.h"
#include "zarn_folder.h"
#include "zarn_screen.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ZarnProcessTest
{
protected:
    virtual ~ZarnProcessTest() = default;

    // A deadline only against a hang.
    static constexpr int TimeoutMs = XDisplay::StartTimeoutMs;

    std::unique_ptr<XDisplay> display_;
    std::unique_ptr<CadsimProcess> host_;
    std::unique_ptr<QProcess> zarn_;
    ShownWindows shown_;
    QTemporaryDir fixtures_;
    // The main window of the last start, 0 before one was seen.
    qulonglong window_ = 0;

    void startDisplay()
    {
        display_ = std::make_unique<XDisplay>();
        QVERIFY2(display_->ready(), qPrintable(display_->failure()));
        QVERIFY(fixtures_.isValid());
    }

    // zarn and its default files in a folder of the test's own, as a user installs them.
    void install()
    {
        ownFolder_ = std::make_unique<ZarnFolder>();
        QVERIFY(ownFolder_->ok());
        folder_ = QFileInfo(ownFolder_->path("zarn")).absolutePath();
    }

    // The same in a folder the test chose (a small disk, say).
    void installIn(const QString &folder)
    {
        folder_ = folder;
        QVERIFY2(ZarnFolder::installInto(folder), qPrintable(folder));
    }

    // A file beside the installed zarn.
    QString path(const QString &name) const { return folder_ + QLatin1Char('/') + name; }

    // cadsim on a copy of the drawing file, without its window.
    void startHost(const QString &fixture = QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"))
    {
        host_ = std::make_unique<CadsimProcess>(fixture);
        QVERIFY2(host_->ready(), qPrintable(host_->failure()));
    }

    // cadsim on a drawing of the test's own.
    void startHostOn(const QByteArray &drawing)
    {
        startHost(writeFixture(fixtures_, QStringLiteral("drawing.json"), drawing));
    }

    // zarn started on the display (or in the environment given, which the
    // hook is added to); what it says on its error stream is kept (said()).
    void startZarn() { startZarn(display_->environment()); }
    void startZarn(const QProcessEnvironment &env)
    {
        said_.clear();
        window_ = 0;
        zarn_ = std::make_unique<QProcess>();
        zarn_->setProcessEnvironment(shown_.environmentFor(env));
        startMark_ = shown_.mark();
        zarn_->start(path(QStringLiteral("zarn")), {});
        QVERIFY2(zarn_->waitForStarted(TimeoutMs), qPrintable(zarn_->errorString()));
    }

    // The main window of the last start once it is shown and ready for the
    // mouse; 0 when zarn ended or none came in time, with a warning that says
    // what zarn did.
    qulonglong mainWindow()
    {
        window_ = windowSince(startMark_, ZarnScreen::MainWindowTitle);
        return window_;
    }

    // cadsim on the drawing file, zarn on it, its main window shown (window_).
    void startOn(const QString &fixture = QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"))
    {
        startHost(fixture);
        if (QTest::currentTestFailed())
            return;
        startZarn();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(mainWindow());
    }
    void startOnDrawing(const QByteArray &drawing)
    {
        startOn(writeFixture(fixtures_, QStringLiteral("drawing.json"), drawing));
    }

    // The last row of the sample drawing's list.
    static inline const QString SampleLastRow = QStringLiteral("Острые кромки притупить R0,3...0,5.");

    // The same on the sample drawing whose last row is the one given: a slip
    // or a word a case needs comes with the drawing, since Cyrillic letters
    // typed through the X server may come out of order on a busy machine.
    void startOnSampleEndingWith(const QString &lastRow)
    {
        QFile sample(QStringLiteral(ZARN_SOURCE_DATA "/sample_drawing.json"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QByteArray drawing = sample.readAll();
        QVERIFY(drawing.contains(SampleLastRow.toUtf8()));
        drawing.replace(SampleLastRow.toUtf8(), lastRow.toUtf8());
        startOnDrawing(drawing);
    }

    // Typed at the end of a row's text of the main window, as a person
    // types: a click into the text, End, the keys.
    void typeAtEndOfRow(int row, const QString &typed)
    {
        display_->click(window_, ZarnScreen::rowText(row));
        display_->key(QStringLiteral("End"));
        display_->type(typed);
    }

    // Where the windows of zarn stand: a window shown after the mark is new.
    qsizetype mark() const { return shown_.mark(); }
    qsizetype startMark() const { return startMark_; }

    // The window whose title matches the pattern, shown after the mark, once
    // it is ready; 0 when none came in time or zarn ended, with a warning.
    qulonglong windowSince(qsizetype mark, const QString &titlePattern)
    {
        if (!shown_.waitForTitle(titlePattern, mark, [this] { return zarnEnded(); })) {
            qWarning("no window «%s»: zarn %s, exit code %d, windows: %s, said: %s", qPrintable(titlePattern),
                     zarnEnded() ? "ended" : "still running", zarn_ ? zarn_->exitCode() : -1, qPrintable(shown_.seen()),
                     qPrintable(said()));
            return 0;
        }
        return display_->waitForWindow(titlePattern);
    }

    // Something the test does that makes a window of zarn's come (a click, a
    // key), then that window once it is ready.
    template<typename Action>
    qulonglong windowAfter(Action action, const QString &titlePattern)
    {
        const qsizetype since = mark();
        action();
        return windowSince(since, titlePattern);
    }

    // Something the test does that hides a window of zarn's (a key, a
    // click), then whether the window whose title matches the pattern was
    // hidden; false when it stayed.
    template<typename Action>
    bool windowHiddenAfter(Action action, const QString &titlePattern)
    {
        const qsizetype since = mark();
        action();
        const QRegularExpression title(titlePattern);
        return shown_.waitFor(
                   [&](const ShownWindows::Line &line) { return !line.shown && title.match(line.title).hasMatch(); },
                   since, [this] { return zarnEnded(); })
            >= 0;
    }

    // A message box of zarn's shown after the mark, answered with Enter (its
    // default button) and gone; false when none came or it stayed.
    bool messageAnswered(qsizetype since)
    {
        return windowSince(since, ZarnScreen::MessageTitle)
            && windowHiddenAfter([this] { display_->key(QStringLiteral("Return")); }, ZarnScreen::MessageTitle);
    }
    template<typename Action>
    bool messageAnsweredAfter(Action action)
    {
        const qsizetype since = mark();
        action();
        return messageAnswered(since);
    }

    // zarn still running and answering the user: the row's context menu
    // opens and closes (Escape). Whatever the user did before has been taken in by then.
    // In a window other than the main one: the context menu of its control at the point.
    bool stillAnswers(int row = 0) { return stillAnswers(window_, ZarnScreen::rowText(row)); }
    bool stillAnswers(qulonglong window, QPoint control)
    {
        if (zarnEnded() || !window)
            return false;
        const qsizetype mark = shown_.mark();
        display_->click(window, control, ZarnScreen::RightButton);
        if (!shown_.waitForClass(QStringLiteral("QMenu"), mark, true, [this] { return zarnEnded(); }))
            return false;
        const qsizetype open = shown_.mark();
        display_->key(QStringLiteral("Escape"));
        return shown_.waitForClass(QStringLiteral("QMenu"), open, false, [this] { return zarnEnded(); })
            && !zarnEnded();
    }

    // The row's context menu opened with the right button on the row's first
    // word and shown; false when none came.
    bool contextMenuOpened(int row)
    {
        const qsizetype mark = shown_.mark();
        display_->click(window_, ZarnScreen::rowTextStart(row), ZarnScreen::RightButton);
        return shown_.waitForClass(QStringLiteral("QMenu"), mark, true, [this] { return zarnEnded(); });
    }

    // The keys given to the open menu (its last one chosen with them), and the menu gone.
    bool chosenFromMenu(const QStringList &keys)
    {
        const qsizetype mark = shown_.mark();
        for (const QString &key : keys)
            display_->key(key);
        return shown_.waitForClass(QStringLiteral("QMenu"), mark, false, [this] { return zarnEnded(); });
    }

    // Everything zarn has written on its error stream so far.
    QString said()
    {
        if (zarn_)
            said_ += QString::fromUtf8(zarn_->readAllStandardError());
        return said_;
    }

    // Whether zarn has written the text on its error stream, waiting for it:
    // a message box's text reaches the stream a moment after the box is gone.
    bool hasSaid(const QString &text)
    {
        const QDeadlineTimer deadline(TimeoutMs);
        while (!said().contains(text)) {
            if (deadline.hasExpired() || (zarn_->state() == QProcess::NotRunning && !zarn_->bytesAvailable()))
                return said().contains(text);
            zarn_->waitForReadyRead(100);
        }
        return true;
    }

    // zarn ended by itself (no crash, no kill) in time.
    bool endedByItself()
    {
        if (!zarn_ || !zarn_->waitForFinished(ZarnScreen::EndTimeoutMs))
            return false;
        said();
        return zarn_->exitStatus() == QProcess::NormalExit;
    }

    // zarn ended by itself with exit code 0.
    bool endedWithSuccess() { return endedByItself() && zarn_->exitCode() == 0; }

    // zarn killed if it still runs, cadsim stopped, the folder gone; for cleanup().
    void endAll()
    {
        if (zarn_ && zarn_->state() != QProcess::NotRunning) {
            zarn_->kill();
            zarn_->waitForFinished();
        }
        zarn_.reset();
        host_.reset();
        ownFolder_.reset();
        window_ = 0;
    }

private:
    bool zarnEnded() const { return !zarn_ || zarn_->state() == QProcess::NotRunning; }

    std::unique_ptr<ZarnFolder> ownFolder_;
    QString folder_;
    QString said_;
    qsizetype startMark_ = 0;
};
