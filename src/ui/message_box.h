#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every message of Zarn goes through here: a box titled "Zarn" with OK only,
// or a question with "Да" and "Нет". Tests switch recording on; the boxes are
// then kept instead of shown, so a test can read what the program said without
// a person to press OK, and a question takes the answer the test set for it.
class MessageBox
{
public:
    static void show(QWidget *parent, const QString &text);

    // True for "Да". "Нет" is the default button, and Escape or the close box
    // answer it too: a question that is brushed aside changes nothing.
    static bool ask(QWidget *parent, const QString &question);
    // The answers the next recorded questions get, in order; once they are
    // used up, a question is answered "Нет".
    static void setNextAnswers(const QList<bool> &answers);

    static void setRecording(bool on);
    static QStringList takeRecorded();
};
