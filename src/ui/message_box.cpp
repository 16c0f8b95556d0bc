#include "ui/message_box.h"

#include "ui/qt_russian.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace {
bool recording = false;
QStringList recorded;
QList<bool> answers;

void sayOnStandardError(const QString &text)
{
    // Also said on the standard error: one started from a terminal, or a
    // script that drives the program, can read what the box says.
    std::fputs(qPrintable(QStringLiteral("Zarn: %1\n").arg(text)), stderr);
    std::fflush(stderr);
}

// A box over a window that is not shown would stand where that window would
// be; with no window of Zarn in sight it stands in the screen's centre.
QWidget *shownOrNone(QWidget *parent)
{
    return parent && parent->isVisible() ? parent : nullptr;
}
}  // namespace

void MessageBox::show(QWidget *parent, const QString &text)
{
    if (recording) {
        recorded.append(text);
        return;
    }
    sayOnStandardError(text);
    // A box may come before the first frame, when Qt's texts are not yet in.
    ensureQtRussian();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zarn"), text, QMessageBox::Ok, shownOrNone(parent));
    box.exec();
}

bool MessageBox::ask(QWidget *parent, const QString &question)
{
    if (recording) {
        recorded.append(question);
        return !answers.isEmpty() && answers.takeFirst();
    }
    sayOnStandardError(question);
    ensureQtRussian();
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zarn"), question, QMessageBox::NoButton, shownOrNone(parent));
    QPushButton *yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void MessageBox::setNextAnswers(const QList<bool> &next)
{
    answers = next;
}

void MessageBox::setRecording(bool on)
{
    recording = on;
    recorded.clear();
    answers.clear();
}

QStringList MessageBox::takeRecorded()
{
    QStringList taken;
    taken.swap(recorded);
    return taken;
}
