#pragma once

#include "store/text_codec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>

// The file's bytes as they stand; empty when it cannot be read, so that a
// file not written reads as nothing rather than stopping the test.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

// What may stand in a file's place instead of it: nothing, a folder, a link
// to nothing, a link to itself; the columns "kind" and "reason" of a table,
// the reason being what the message for it names. Nothing is the file
// missing, with the reader's own reason.
inline void addStandInRows(const QString &missingReason)
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString noTarget = QStringLiteral("это ссылка, которая никуда не ведёт или ведёт по кругу");
    QTest::newRow("nothing") << "nothing" << missingReason;
    QTest::newRow("a folder") << "folder"
                              << "это папка, а не файл";
    QTest::newRow("a link to nothing") << "dangling" << noTarget;
    QTest::newRow("a link to itself") << "loop" << noTarget;
}

// Puts what the kind names in the file's place (path); false when it could not.
inline bool placeStandIn(const QString &kind, const QString &path)
{
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("dangling"))
        return QFile::link(QFileInfo(path).absoluteDir().filePath(QStringLiteral("gone.txt")), path);
    if (kind == QLatin1String("loop"))
        return QFile::link(path, path);
    return true;
}
