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
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zarn"), text, QMessageBox::Ok, parent);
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
