#include "store/phrase_library.h"

#include "store/russian_count.h"
#include "store/section_lines.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "core/zarn_error.h"

#include <QFileInfo>

using TextFile::quotedPath;

namespace {

QByteArray libraryBytes(const QString &path)
{
    // Anything else in the file's place (a folder, a link that leads
    // nowhere) is told by the reading, with its own reason.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        throw ZarnError(QStringLiteral("Не найден файл базы фраз %1.").arg(quotedPath(path)));
    return TextFile::readAll(path);
}

// The library's lines in file order, taken a line at a time: a file far
// beyond the limits is refused at the first line past them, before the rest
// of it is decoded. Without `keep` the phrases are only counted, for the same
// refusals at the same lines.
PhraseLibrary parseLibrary(const QByteArray &bytes, const QString &path, bool keep)
{
    TextCodec::FileLines lines(bytes, path);
    PhraseLibrary library;
    int categories = 0;
    qsizetype inLast = 0;
    QString lastName;
    while (std::optional<QString> line = lines.next()) {
        if (SectionLines::isHeader(*line)) {
            lastName = line->mid(SectionLines::HeaderPrefix.size());
            ++categories;
            inLast = 0;
            if (keep) {
                library.categoryNames << lastName;
                library.phrases.append(QStringList());
            }
            continue;
        }
        // Lines above the first category belong to none.
        if (categories == 0)
            continue;
        const int c = categories - 1;
        // Categories beyond the limit may be listed, empty; phrases they cannot hold.
        if (c >= MaxCategories)
            throw ZarnError(QStringLiteral("Файл базы фраз %1, строка %2: фраза в категории %3, а категорий с фразами "
                                           "может быть не больше %4.")
                                .arg(quotedPath(path), QString::number(lines.lineNumber()), QString::number(c + 1),
                                     QString::number(MaxCategories)));
        if (inLast >= MaxPhrases)
            throw ZarnError(
                QStringLiteral("Файл базы фраз %1, строка %2: в категории «%3» фраз больше %4.")
                    .arg(quotedPath(path), QString::number(lines.lineNumber()), lastName, QString::number(MaxPhrases)));
        ++inLast;
        if (keep)
            library.phrases.last() << std::move(*line);
    }
    if (categories == 0)
        throw ZarnError(QStringLiteral("В файле базы фраз %1 нет ни одной категории (строки, начинающейся с «%2»).")
                            .arg(quotedPath(path), SectionLines::HeaderPrefix));
    return library;
}

}  // namespace

PhraseLibrary readPhraseLibrary(const QString &path)
{
    return parseLibrary(libraryBytes(path), path, true);
}

CheckedPhraseLibrary checkPhraseLibrary(const QString &path)
{
    CheckedPhraseLibrary checked {path, libraryBytes(path)};
    parseLibrary(checked.bytes, path, false);
    return checked;
}

PhraseLibrary takePhraseLibrary(const CheckedPhraseLibrary &checked)
{
    return parseLibrary(checked.bytes, checked.path, true);
}

namespace {

// Where a line of the file stands in its bytes: its start, the end of its
// text and the end of its line end (equal for a last line without one).
struct ByteLine
{
    qsizetype start = 0;
    qsizetype textEnd = 0;
    qsizetype end = 0;
};

// The file's lines in its bytes, as TextCodec::splitFileLines counts them:
// CR LF, LF or CR end a line, and a final line end gives no empty line.
QVector<ByteLine> byteLines(const QByteArray &bytes, TextCodec::FileEncoding encoding)
{
    using TextCodec::FileEncoding;
    const bool wide = encoding == FileEncoding::Utf16LittleEndian || encoding == FileEncoding::Utf16BigEndian;
    const bool big = encoding == FileEncoding::Utf16BigEndian;
    const qsizetype unit = wide ? 2 : 1;
    const qsizetype begin = wide ? 2 : encoding == FileEncoding::MarkedUtf8 ? 3 : 0;
    const auto at = [&](qsizetype i) {
        if (!wide)
            return char16_t(static_cast<unsigned char>(bytes.at(i)));
        const auto first = static_cast<unsigned char>(bytes.at(i));
        const auto second = static_cast<unsigned char>(bytes.at(i + 1));
        return char16_t(big ? first << 8 | second : second << 8 | first);
    };
    QVector<ByteLine> lines;
    qsizetype start = begin;
    for (qsizetype i = begin; i + unit <= bytes.size(); i += unit) {
        const char16_t c = at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        qsizetype end = i + unit;
        if (c == u'\r' && end + unit <= bytes.size() && at(end) == u'\n')
            end += unit;
        lines.append({start, i, end});
        start = end;
        i = end - unit;
    }
    if (start < bytes.size())
        lines.append({start, bytes.size(), bytes.size()});
    return lines;
}

}  // namespace

std::optional<QString> addPhrase(const QString &path, int category, const QString &phrase)
{
    if (phrase.trimmed().isEmpty())
        return QStringLiteral("Пустую строку нельзя добавить в базу фраз.");
    if (phrase.contains(QLatin1Char('\r')) || phrase.contains(QLatin1Char('\n')))
        return QStringLiteral("Фраза не добавлена в базу: в ней перевод строки.");
    // In the file such a line would open a category of its own.
    if (SectionLines::isHeader(phrase))
        return QStringLiteral("Фраза не добавлена в базу: она начинается с «%1».").arg(SectionLines::HeaderPrefix);
    try {
        const QByteArray bytes = TextFile::readAll(path);
        const TextCodec::FileEncoding encoding = TextCodec::encodingOf(bytes);
        const QStringList lines = TextCodec::splitFileLines(TextCodec::decodeUtf8Or1251(bytes, path));
        const QVector<SectionLines::Section> sections = SectionLines::split(lines);
        if (category < 1 || category > sections.size())
            return QStringLiteral("В файле базы фраз %1 нет категории %2.").arg(quotedPath(path)).arg(category);
        const SectionLines::Section &section = sections.at(category - 1);
        if (section.lines.contains(phrase))
            return QStringLiteral("Фраза «%1» уже есть в категории «%2».").arg(phrase, section.name);
        if (section.lines.size() >= MaxPhrases)
            return QStringLiteral("В категории «%1» уже %2, больше в ней не поместится.")
                .arg(section.name, russianCount(section.lines.size(), RussianNouns::Phrases));
        QString bad;
        const auto encoded = TextCodec::encodeAs(encoding, phrase, &bad);
        if (!encoded)
            return QStringLiteral("Фраза не добавлена в базу: символ «%1» нельзя записать в кодировке Windows-1251, "
                                  "в которой записан файл %2.")
                .arg(bad, quotedPath(path));

        qsizetype last = section.lines.size() - 1;
        while (last >= 0 && section.lines.at(last).isEmpty())
            --last;
        const int after = last >= 0 ? section.lineNumber(last) : section.headerLine;  // from 1
        const QVector<ByteLine> spans = byteLines(bytes, encoding);
        const ByteLine &line = spans.at(after - 1);
        // The file's own line end: the one of the line the phrase follows, else
        // its first, else CR LF.
        QByteArray lineEnd = bytes.mid(line.textEnd, line.end - line.textEnd);
        for (qsizetype i = 0; lineEnd.isEmpty() && i < spans.size(); ++i)
            lineEnd = bytes.mid(spans.at(i).textEnd, spans.at(i).end - spans.at(i).textEnd);
        if (lineEnd.isEmpty())
            lineEnd = *TextCodec::encodeAs(encoding, QStringLiteral("\r\n"));
        QByteArray written = bytes;
        // After a last line without a line end, the phrase takes that place.
        written.insert(line.end, line.end > line.textEnd ? *encoded + lineEnd : lineEnd + *encoded);

        QStringList expected = lines;
        expected.insert(after, phrase);
        if (TextCodec::splitFileLines(TextCodec::decodeUtf8Or1251(written, path)) != expected)
            return QStringLiteral("Фраза не добавлена в базу: с ней файл %1 прочитался бы иначе.")
                .arg(quotedPath(path));
        TextFile::writeAtomically(path, written);
    } catch (const ZarnError &error) {
        return QStringLiteral("Фраза не добавлена в базу. %1").arg(error.message());
    }
    return std::nullopt;
}
