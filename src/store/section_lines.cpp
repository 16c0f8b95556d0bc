/*
 * Cuts lines into sections in one pass; header() builds the line that split() takes apart again.
 */
#include "store/section_lines.h"

namespace SectionLines {

QVector<Section> split(const QStringList &lines)
{
    QVector<Section> sections;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (isHeader(line))
            sections.append({line.mid(HeaderPrefix.size()), {}, int(i + 1)});
        else if (!sections.isEmpty())
            sections.last().lines << line;
    }
    return sections;
}

bool isHeader(const QString &line)
{
    return line.startsWith(HeaderPrefix);
}

QString header(const QString &name)
{
    return HeaderPrefix + name;
}

}  // namespace SectionLines
