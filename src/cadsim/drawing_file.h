#pragma once

#include "drawing_model.h"

#include <QByteArray>
#include <QString>

// The drawing file: UTF-8 JSON, lengths in metres. `{}` is a host with no
// active document. A malformed file throws ZarnError naming the file and the
// place (the parse offset, or the key of the wrong type).
DrawingModel ReadDrawing(const QByteArray &json, const QString &fileName);
DrawingModel LoadDrawing(const QString &path);

// Keys the model does not know are written back as they were read; the
// selection is written as it was when the file was opened.
QByteArray DrawingJson(const DrawingModel &model);
// Replaces the file as a whole, so a reader never sees half of it.
void SaveDrawing(const DrawingModel &model, const QString &path);
