#include "app/zarn_application.h"

#include "ui/guarded_widget.h"
#include "ui/message_box.h"
#include "ui/qt_russian.h"
#include "core/zarn_error.h"

#include <QThread>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

ZarnApplication::ZarnApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zarn"));
    SlotFailure::setHandler([](std::exception_ptr failure) { stopWithMessage(failureMessage(failure)); });
}

void ZarnApplication::prepareProcess()
{
    // Qt takes the first thread that asks for its thread data as the main
    // thread, and the start's reading thread opens files at once: this one
    // asks first.
    QThread::currentThread();
    // A thread's heap is made as large as this at once instead of growing a
    // page at a time, one system call every few blocks: the start's reading
    // takes the library's phrases and the spelling a million small blocks on
    // threads of their own. Only what is written to comes into memory.
    mallopt(M_TOP_PAD, 32 * 1024 * 1024);
}

bool ZarnApplication::notify(QObject *receiver, QEvent *event)
{
    const bool paint = event->type() == QEvent::Paint;
    try {
        const bool done = QApplication::notify(receiver, event);
        // Qt's own texts (the fields' edit menu, the standard buttons) are not
        // needed for the first frame: they come in just after it, behind what
        // the frame's own paint set going (the dictionary's reading).
        if (paint && !firstFramePainted_) {
            firstFramePainted_ = true;
            QTimer::singleShot(0, this, [] { ensureQtRussian(); });
        }
        return done;
    } catch (...) {
        stopWithMessage(failureMessage(std::current_exception()));
    }
    return false;
}

int ZarnApplication::run(const std::function<int()> &start)
{
    try {
        return start();
    } catch (...) {
        stopWithMessage(failureMessage(std::current_exception()));
        return FailureExitCode;
    }
}

QString ZarnApplication::failureMessage(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ZarnError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QStringLiteral("Внутренняя ошибка Zarn: %1").arg(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return QStringLiteral("Внутренняя ошибка Zarn.");
    }
}

void ZarnApplication::stopWithMessage(const QString &message)
{
    // While the box is open its own event loop runs: a failure in something
    // queued behind the first brings no second box; the program ends once the
    // first is answered.
    static bool boxOpen = false;
    if (boxOpen)
        return;
    // Nothing may go on in the windows behind the message: hide them first, so
    // the user cannot press a command while the box is open.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    boxOpen = true;
    MessageBox::show(nullptr, message);
    boxOpen = false;
    QCoreApplication::exit(FailureExitCode);
}
