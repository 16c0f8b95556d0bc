#pragma once

// What every fuzz target shares: text out of the fuzzer's bytes, a scratch
// file for the readers that take a path, and the check that stops a run.

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A property that does not hold is a finding: abort, so that libFuzzer keeps
// the input that broke it.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                     \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)

inline QString text(FuzzedDataProvider &input, size_t maxBytes = 4096)
{
    return QString::fromUtf8(input.ConsumeRandomLengthString(maxBytes));
}

// The two number formats the users have: the C one (point) and the Russian
// one (comma).
inline QLocale locale(FuzzedDataProvider &input)
{
    return input.ConsumeBool() ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
}

// A drawing of one A3 sheet "Лист1" holding these notes, with these document
// properties and the sample drawing's note format.
inline QByteArray oneSheetDrawing(const QJsonArray &notes = {}, const QJsonObject &properties = {})
{
    const QJsonObject sheet {{"name", QStringLiteral("Лист1")}, {"width", 0.42}, {"height", 0.297}, {"notes", notes}};
    const QJsonObject root {{"documentKind", 3},
                            {"currentSheet", QStringLiteral("Лист1")},
                            {"noteFormat", QJsonObject {{"charHeight", 0.0035}, {"lineSpacing", 0.0015}}},
                            {"properties", properties},
                            {"sheets", QJsonArray {sheet}}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// A file of the process's own, rewritten for every input.
inline QString scratchFile(const char *name)
{
    static const QString dir = [] {
        const QString path = QDir::tempPath() + QStringLiteral("/zarn-fuzz-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(path);
        return path;
    }();
    return dir + QLatin1Char('/') + QLatin1String(name);
}

inline QString writeScratch(const char *name, const QByteArray &bytes)
{
    const QString path = scratchFile(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

}  // namespace fuzz
