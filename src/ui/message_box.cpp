#include "message_box.h"

#include <QMessageBox>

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
