#include "store/profile_store.h"

#include "store/text_file.h"
#include "store/russian_count.h"
#include "store/section_lines.h"
#include "store/text_codec.h"
#include "core/zarn_error.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using TextFile::quotedPath;

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

}  // namespace

ProfileStore::ProfileStore()
    : names_ {QString()},
      rows_(1)
{ }

QString ProfileStore::fileName()
{
    return QStringLiteral("Zarn_Prof.txt");
}

QString ProfileStore::noneName()
{
    return QStringLiteral("Нет");
}

ProfileStore ProfileStore::load(const QString &path)
{
    // Anything else in the file's place (a folder, a link that leads
    // nowhere) is told by the reading, with its own reason.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        throw ZarnError(QStringLiteral("Не найден файл профилей %1.").arg(quotedPath(path)));
    const QStringList lines = TextCodec::splitFileLines(TextCodec::decodeUtf8Or1251(TextFile::readAll(path), path));

    ProfileStore store;
    store.linesInFile_ = lines;
    store.fileMet_ = path;
    const QVector<SectionLines::Section> sections = SectionLines::split(lines);
    // Text without a single profile is no profiles file Zarn could have
    // written; the next save would leave it empty.
    const bool hasText
        = std::any_of(lines.begin(), lines.end(), [](const QString &line) { return !line.trimmed().isEmpty(); });
    if (sections.isEmpty() && hasText)
        throw ZarnError(QStringLiteral("Файл профилей %1 не прочитан: в нём есть текст, но нет ни одного профиля "
                                       "(строки, начинающейся с «%2»). Если файл сохранён в другой кодировке, "
                                       "сохраните его в Windows-1251, UTF-8 или UTF-16.")
                            .arg(quotedPath(path), SectionLines::HeaderPrefix));
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const SectionLines::Section &profile = sections[i];
        const int p = int(i + 1);
        if (p > MaxProfiles && !profile.lines.isEmpty())
            throw ZarnError(
                QStringLiteral("Файл профилей %1, строка %2: профилей со строками больше %3.")
                    .arg(quotedPath(path), QString::number(profile.lineNumber(0)), QString::number(MaxProfiles)));
        if (profile.lines.size() > MaxProfileRows)
            throw ZarnError(QStringLiteral("Файл профилей %1, строка %2: в профиле «%3» строк больше %4.")
                                .arg(quotedPath(path), QString::number(profile.lineNumber(MaxProfileRows)),
                                     profile.name, QString::number(MaxProfileRows)));
        store.names_ << profile.name;
        store.rows_.append(profile.lines);
    }
    return store;
}

QStringList ProfileStore::fileLines() const
{
    QStringList lines;
    for (int p = 1; p <= count(); ++p)
        lines << SectionLines::header(names_[p]) << rows_[p];
    return lines;
}

namespace {

// Windows-1251, the file's own encoding, wherever it gives the lines back
// exactly. Where it would not, the file is written in UTF-8 after its mark,
// which carries every line: profiles read from a UTF-8 or UTF-16 file may hold
// characters Windows-1251 has not (or only drops, as an invisible U+FEFF), and
// Windows-1251 bytes can form valid UTF-8 by chance and read back as other text.
QByteArray fileBytes(const QString &path, const QStringList &lines)
{
    const auto bytes = TextCodec::encodeLines1251(lines);
    if (!bytes)
        return TextCodec::encodeLinesMarkedUtf8(lines);
    try {
        if (TextCodec::splitFileLines(TextCodec::decodeUtf8Or1251(*bytes, path)) == lines)
            return *bytes;
    } catch (const ZarnError &) {
        // Bytes the reader would refuse under a mark they begin with.
    }
    return TextCodec::encodeLinesMarkedUtf8(lines);
}

}  // namespace

void ProfileStore::SaveProfiles(const QString &path)
{
    const QStringList lines = fileLines();
    // Unchanged lines are left alone only in the file they were read from or
    // written to: any other file is written.
    if (linesInFile_ == lines && path == fileMet_)
        return;
    TextFile::writeAtomically(path, fileBytes(path, lines));
    linesInFile_ = lines;
    fileMet_ = path;
}

QStringList ProfileStore::listEntries() const
{
    return QStringList {noneName()} + names_.mid(1);
}

std::optional<QString> ProfileStore::StoreProfile(const QString &name, const QStringList &rowTexts)
{
    if (name == noneName())
        return std::nullopt;

    const QString what
        = name.isEmpty() ? QStringLiteral("Профиль без имени") : QStringLiteral("Профиль «%1»").arg(name);
    if (rowTexts.size() > MaxProfileRows)
        return QStringLiteral("%1 не сохранён: в нём %2, а в профиле их может быть не больше %3.")
            .arg(what, russianCount(rowTexts.size(), RussianNouns::Rows), QString::number(MaxProfileRows));
    if (const auto bad = TextCodec::firstUnmappable1251(name))
        return QStringLiteral("%1 не сохранён: символ «%2» в имени нельзя записать в кодировке Windows-1251.")
            .arg(what, *bad);
    if (hasLineBreak(name))
        return QStringLiteral("%1 не сохранён: имя содержит перевод строки.").arg(what);
    for (qsizetype k = 0; k < rowTexts.size(); ++k) {
        const QString &text = rowTexts[k];
        const QString row = QString::number(k + 1);
        if (const auto bad = TextCodec::firstUnmappable1251(text))
            return QStringLiteral("%1 не сохранён: символ «%2» в строке %3 нельзя записать в кодировке Windows-1251.")
                .arg(what, *bad, row);
        if (hasLineBreak(text))
            return QStringLiteral("%1 не сохранён: строка %2 содержит перевод строки.").arg(what, row);
        // In the file such a row would read back as the name of a new profile.
        if (SectionLines::isHeader(text))
            return QStringLiteral("%1 не сохранён: строка %2 начинается с «%3».")
                .arg(what, row, SectionLines::HeaderPrefix);
    }

    int target = int(names_.lastIndexOf(name));
    // A profile beyond the limit may have come in empty from the file; rows
    // stored there would make the file unreadable at the next start.
    if (target < 0 ? count() >= MaxProfiles : target > MaxProfiles)
        return QStringLiteral("%1 не сохранён: уже есть %2, больше хранить нельзя. Удалите ненужный профиль.")
            .arg(what, russianCount(count(), RussianNouns::Profiles));
    if (target < 0) {
        names_ << name;
        rows_.append(QStringList());
        target = count();
    }
    rows_[target] = rowTexts;
    return std::nullopt;
}

void ProfileStore::DeleteProfile(int p)
{
    if (p < 1 || p > count())
        return;
    names_.removeAt(p);
    rows_.removeAt(p);
}
