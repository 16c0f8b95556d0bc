#include "phrase_library.h"

#include "text_codec.h"
#include "zarn_error.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString CategoryPrefix = QStringLiteral("$$$");

QString quoted(const QString &path)
{
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

} // namespace

PhraseLibrary ReadPhraseLibrary(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw ZarnError(QStringLiteral("Не найден файл базы фраз %1.").arg(quoted(path)));
    const QStringList lines = TextCodec::splitFileLines(TextCodec::decodeUtf8Or1251(TextCodec::readFileBytes(path)));

    PhraseLibrary library;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(CategoryPrefix)) {
            library.categoryNames << line.mid(CategoryPrefix.size());
            library.phrases.append(QStringList());
        } else if (library.categoryCount() > 0) {
            // Categories beyond the limit may be listed, empty; phrases they cannot hold.
            if (library.categoryCount() > MaxCategories)
                throw ZarnError(QStringLiteral("Файл базы фраз %1, строка %2: фраза в категории %3, а категорий с фразами "
                                               "может быть не больше %4.")
                                    .arg(quoted(path), QString::number(i + 1), QString::number(library.categoryCount()),
                                         QString::number(MaxCategories)));
            QStringList &phrases = library.phrases.last();
            if (phrases.size() == MaxPhrases)
                throw ZarnError(QStringLiteral("Файл базы фраз %1, строка %2: в категории «%3» фраз больше %4.")
                                    .arg(quoted(path), QString::number(i + 1), library.categoryNames.last(),
                                         QString::number(MaxPhrases)));
            phrases << line;
        }
    }
    if (library.categoryCount() == 0)
        throw ZarnError(QStringLiteral("В файле базы фраз %1 нет ни одной категории (строки, начинающейся с «$$$»).")
                            .arg(quoted(path)));
    return library;
}
