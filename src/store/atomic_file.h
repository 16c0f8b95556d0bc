#pragma once

#include <QByteArray>
#include <QString>

// The one way Zarn writes a file: the whole file is replaced at once, so that
// a crash, a kill or a full disk leaves the old file, never a part of the new
// one. Qt 6.4's QSaveFile keeps a small write in its buffer and, when the
// flush inside commit() fails for want of room, still puts the empty
// temporary file in the old one's place and reports success; so the bytes are
// flushed and the temporary file's size checked before it may replace anything.
namespace AtomicFile {

// Throws ZarnError naming the file and why it was not written; the old file
// is then as it was.
void write(const QString &path, const QByteArray &bytes);

} // namespace AtomicFile
