#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The application object of zarn. Its event dispatch and its start are the
// places where a failure becomes the message box and the end of the program:
// no exception crosses Qt's event loop, and the program never limps on after one.
class ZarnApplication : public QApplication
{
public:
    ZarnApplication(int &argc, char **argv);

    // What the process settles before any thread of its start runs and before
    // the application object exists: Qt's main thread and the threads' heaps.
    static void prepareProcess();

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs the program's start and its event loop; a failure before the loop
    // runs ends the program with the same message and code as one inside it.
    static int run(const std::function<int()> &start);

    // What the user is told of a failure: Zarn's own message, or the
    // internal error with what the library said.
    static QString failureMessage(const std::exception_ptr &failure);

    // Shows the message ("Zarn", OK only) and ends the event loop with exit code 1.
    static void stopWithMessage(const QString &message);

    static constexpr int FailureExitCode = 1;

private:
    bool firstFramePainted_ = false;
};
