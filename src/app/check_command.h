#pragma once

#include "host/cad_host.h"

#include <QLocale>
#include <QString>

#include <cstdio>

// zarn --check: the lists of the current sheet against the drafting rules,
// for a checker who goes through many drawings and for scripts. It attaches
// as the start does, reads Zarn.ini and both lists as a reading would, and
// prints each finding as a line ("Zarn:3: …" for a row, "Zarn: …" for the
// whole list), the requirements first. No window, no message box, no
// display; nothing is written or deleted. Exit code 0: nothing found, 1:
// findings, 2: it could not check (the reason on the error stream, Russian).
namespace CheckCommand {

inline const char *Option = "--check";

int run(const cad::Attach &attach, const QString &appDir, const QLocale &locale, std::FILE *out, std::FILE *err);

}  // namespace CheckCommand
