#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Zarn's files on the disk: read whole or in part, written whole, named in
// messages. Every file Zarn writes is written here.
namespace TextFile {

// Reads a whole file; throws ZarnError naming the file and why when it cannot.
QByteArray readAll(const QString &path);
// The first maxBytes of a file (all of it when shorter), read without the rest.
QByteArray readStart(const QString &path, qint64 maxBytes);

// The one way Zarn writes a file: the whole file is replaced at once, so that
// a crash, a kill or a full disk leaves the old file, never a part of the new
// one. Qt 6.4's QSaveFile keeps a small write in its buffer and, when the
// flush inside commit() fails for want of room, still puts the empty
// temporary file in the old one's place and reports success; so the bytes are
// flushed and the temporary file's size checked before it may replace anything.
// Throws ZarnError naming the file and why it was not written; the old file
// is then as it was.
void writeAtomically(const QString &path, const QByteArray &bytes);

// The lines, each ended by CR LF, in Windows-1251, written atomically. Throws
// ZarnError naming the file (and the line and character the code page lacks).
void writeLines1251(const QString &path, const QStringList &lines);

// A file as the messages name it: «path», with the system's separators.
QString quotedPath(const QString &path);

}  // namespace TextFile
