#include "message_box.h"

#include <QMessageBox>

#include <cstdio>

namespace {
bool recording = false;
QStringList recorded;
}

void MessageBox::show(QWidget *parent, const QString &text)
{
    if (recording) {
        recorded.append(text);
        return;
    }
    // Also said on the standard error: one started from a terminal, or a
    // script that drives the program, can read what the box says.
    std::fputs(qPrintable(QStringLiteral("Zarn: %1\n").arg(text)), stderr);
    std::fflush(stderr);
    // A box over a window that is not shown would stand where that window
    // would be; with no window of Zarn in sight it stands in the screen's centre.
    QWidget *over = parent && parent->isVisible() ? parent : nullptr;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zarn"), text, QMessageBox::Ok, over);
    box.exec();
}

void MessageBox::setRecording(bool on)
{
    recording = on;
    recorded.clear();
}

QStringList MessageBox::takeRecorded()
{
    QStringList taken;
    taken.swap(recorded);
    return taken;
}
