#pragma once

#include "cadsim/drawing_model.h"

#include <QByteArray>
#include <QString>

// The drawing file: UTF-8 JSON, lengths in metres. `{}` is a host with no
// active document. A malformed file throws ZarnError naming the file and the
// place (the parse offset, or the key of the wrong type).
DrawingModel readDrawing(const QByteArray &json, const QString &fileName);
DrawingModel loadDrawing(const QString &path);

// Keys the model does not know are written back as they were read; the
// selection is written as it was when the file was opened.
QByteArray drawingJson(const DrawingModel &model);
// Replaces the file as a whole, so a reader never sees half of it. The new
// text is written first beside the drawing as ".NAME.cadsim-save-XXXXXX"
// (NAME the drawing's file name, each X a letter or digit), a name no person
// gives a file.
void saveDrawing(const DrawingModel &model, const QString &path);

// A kill in the middle of a save leaves that temporary file behind; the host
// removes the ones beside the drawing it opens, files of exactly that form
// and nothing else. One that cannot be removed stays, unnoticed: it harms
// nothing but the folder's tidiness.
void removeSaveLeftovers(const QString &path);
