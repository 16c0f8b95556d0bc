#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every message of Zarn goes through here: a box titled "Zarn" with OK only.
// Tests switch recording on; the boxes are then kept instead of shown, so a test
// can read what the program said without a person to press OK.
class MessageBox
{
public:
    static void show(QWidget *parent, const QString &text);

    static void setRecording(bool on);
    static QStringList takeRecorded();
};
