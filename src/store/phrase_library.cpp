#include "phrase_library.h"

#include "section_lines.h"
#include "text_codec.h"
#include "text_file.h"
#include "zarn_error.h"

#include <QFileInfo>

using TextFile::quotedPath;

PhraseLibrary readPhraseLibrary(const QString &path)
{
    // Anything else in the file's place (a folder, a link that leads
    // nowhere) is told by the reading, with its own reason.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        throw ZarnError(QStringLiteral("Не найден файл базы фраз %1.").arg(quotedPath(path)));
    const QStringList lines = TextCodec::splitFileLines(TextCodec::decodeUtf8Or1251(TextFile::readAll(path), path));
    const QVector<SectionLines::Section> sections = SectionLines::split(lines);

    PhraseLibrary library;
    for (qsizetype c = 0; c < sections.size(); ++c) {
        const SectionLines::Section &category = sections[c];
        // Categories beyond the limit may be listed, empty; phrases they cannot hold.
        if (c >= MaxCategories && !category.lines.isEmpty())
            throw ZarnError(QStringLiteral("Файл базы фраз %1, строка %2: фраза в категории %3, а категорий с фразами "
                                           "может быть не больше %4.")
                                .arg(quotedPath(path), QString::number(category.lineNumber(0)), QString::number(c + 1),
                                     QString::number(MaxCategories)));
        if (category.lines.size() > MaxPhrases)
            throw ZarnError(QStringLiteral("Файл базы фраз %1, строка %2: в категории «%3» фраз больше %4.")
                                .arg(quotedPath(path), QString::number(category.lineNumber(MaxPhrases)), category.name,
                                     QString::number(MaxPhrases)));
        library.categoryNames << category.name;
        library.phrases.append(category.lines);
    }
    if (library.categoryCount() == 0)
        throw ZarnError(QStringLiteral("В файле базы фраз %1 нет ни одной категории (строки, начинающейся с «%2»).")
                            .arg(quotedPath(path), SectionLines::HeaderPrefix));
    return library;
}
