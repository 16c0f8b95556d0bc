#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The form the phrase library and the profiles file share: a line beginning
// with "$$$" opens a section named by the rest of the line, as it stands;
// every other line belongs to the section above it. Lines above the first
// section belong to none and are dropped.
namespace SectionLines {

inline const QString HeaderPrefix = QStringLiteral("$$$");

struct Section
{
    QString name;
    QStringList lines;
    int headerLine = 0;  // the "$$$" line's number in the file, from 1

    // The file's line number of lines[k], for messages.
    int lineNumber(qsizetype k) const { return headerLine + 1 + int(k); }
};

QVector<Section> split(const QStringList &lines);

bool isHeader(const QString &line);
QString header(const QString &name);

}  // namespace SectionLines
