#pragma once

#include "store/settings.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// What the settings dialog shows and writes: the four boxes as typed, the
// period tick and the preset (0 "По-новому", 1 "По-старому", 2 "По-своему").
struct SettingsTexts
{
    QString x, y, paragraph, indent;
    bool numberPoint = false;
    int preset = 0;
};

namespace SettingsFile {

QString fileName();  // "Zarn.ini"

// Lines 1 to 5 converted in the given locale. Throws ZarnError naming the file
// and the line when the file is missing or short or a line is not a number.
Settings read(const QString &path, const QLocale &locale);

// The six lines as the settings dialog shows them: the boxes as they stand,
// the period ticked by exactly "1", the preset 0 or 1 by exactly "0" or "1"
// and 2 by anything else. Throws ZarnError naming the file when it is missing
// or short.
SettingsTexts readTexts(const QString &path);

// Replaces the file whole and atomically: six lines, CR LF, Windows-1251.
void SaveIni(const QString &path, const SettingsTexts &texts);

}  // namespace SettingsFile
