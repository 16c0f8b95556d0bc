#pragma once

#include <QString>

class QObject;

// Writes into `dir` what a program's first frame shows: the frame as
// frame.png, and tree.json, the window's widget tree (class and the nearest Qt
// class, object name, geometry, texts, fonts, check states, list items,
// focus), with a picture cut out of the frame for every widget of a class of
// the program's own, for the floor program to show where the Qt class would
// not paint the same; and smaps.txt, the process's memory mapping by
// mapping. `window` is the first exposed QWindow.
void dumpFirstFrame(QObject *window, const QString &dir);
