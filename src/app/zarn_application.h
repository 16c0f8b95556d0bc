#pragma once

#include <QApplication>

// The application object of zarn. Its event dispatch is the one place where a
// failure becomes the message box and the end of the program: no exception
// crosses Qt's event loop, and the program never limps on after one.
class ZarnApplication : public QApplication
{
public:
    ZarnApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the message ("Zarn", OK only) and ends the program with exit code 1.
    // Also used by the entry for failures before the event loop runs.
    static void stopWithMessage(const QString &message);

    static constexpr int FailureExitCode = 1;
};
