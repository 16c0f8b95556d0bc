#pragma once

#include "store/profile_store.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Rows the program could not write into the drawing, kept as profiles before
// it stops, so that the next start offers them in the profile list:
// «Несохранённый список 24.12.2026 11:45:03», or «… (1/2)» and «… (2/2)» when
// there are more rows than a profile holds. Earlier profiles of this kind give
// way, oldest first, when the store has no room left.
namespace UnsavedRows {

QString profileName(const QDateTime &when);

// Stores the texts in the store, saves it to the file and says so in a
// sentence for the end of the failure's message. When that fails, the sentence
// says why, and neither the store nor the file has changed.
QString keep(ProfileStore &store, const QString &path, const QStringList &texts, const QDateTime &when);

}  // namespace UnsavedRows
