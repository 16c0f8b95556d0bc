/*
 * Keeps rows of text as dated profiles and answers with a sentence for the user. keep splits the
 * texts into parts, makes room among earlier profiles with the same name prefix, stores the parts
 * and saves the file.
 */
#include "store/unsaved_rows.h"

#include "core/zarn_error.h"

#include <algorithm>

namespace {

const QString NamePrefix = QStringLiteral("Несохранённый список ");

bool keptBefore(const QString &name)
{
    return name.startsWith(NamePrefix);
}

}  // namespace

QString UnsavedRows::profileName(const QDateTime &when)
{
    return NamePrefix + when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString UnsavedRows::keep(ProfileStore &store, const QString &path, const QStringList &texts, const QDateTime &when)
{
    const QString base = profileName(when);
    // Rounds up: one text more than MaxProfileRows makes two parts, and no texts still make one.
    const int parts = int(std::max<qsizetype>(1, (texts.size() + MaxProfileRows - 1) / MaxProfileRows));
    QStringList names;
    for (int part = 1; part <= parts; ++part)
        names << (parts == 1 ? base : QStringLiteral("%1 (%2/%3)").arg(base).arg(part).arg(parts));

    // Worked on a copy: a refusal half-way leaves the store as it was.
    ProfileStore kept = store;
    // p stands still after a deletion, because the next profile then has that number. If deleting
    // does not free enough room, the refusal is left to StoreProfile.
    for (int p = 1; p <= kept.count() && kept.count() + parts > MaxProfiles;) {
        if (keptBefore(kept.name(p)))
            kept.DeleteProfile(p);
        else
            ++p;
    }
    for (int part = 0; part < parts; ++part) {
        // The refusal names the profile and why it is not kept.
        if (const auto refusal = kept.StoreProfile(names.at(part), texts.mid(part * MaxProfileRows, MaxProfileRows)))
            return *refusal;
    }
    try {
        kept.SaveProfiles(path);
    } catch (const ZarnError &error) {
        return QStringLiteral("Строки не сохранены в профиль. %1").arg(error.message());
    }
    // The caller's store changes after the file is written, so the two agree.
    store = kept;
    if (parts == 1)
        return QStringLiteral("Строки сохранены в профиль «%1».").arg(names.first());
    QStringList quoted;
    for (const QString &name : std::as_const(names))
        quoted << QStringLiteral("«%1»").arg(name);
    const QString last = quoted.takeLast();
    return QStringLiteral("Строки сохранены в профили %1 и %2.").arg(quoted.join(QStringLiteral(", ")), last);
}
