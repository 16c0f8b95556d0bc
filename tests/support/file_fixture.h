#pragma once

#include "store/text_codec.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

// The lines as Zarn's own files hold them: Windows-1251, each ended by CR LF.
inline QByteArray cp1251Lines(const QStringList &lines)
{
    const auto bytes = TextCodec::encodeLines1251(lines);
    if (!bytes)
        qFatal("fixture line not in Windows-1251");
    return *bytes;
}

// The text as an editor saves it in UTF-16, with its byte order mark.
inline QByteArray utf16WithMark(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Writes the bytes as the file name in dir; returns its path.
inline QString writeFixture(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    return path;
}
