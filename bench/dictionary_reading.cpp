// The underline section's floor: Hunspell reading the dictionary zarn would
// check with, once, in a process that does nothing else, on its main thread.
// It prints the milliseconds of the reading on standard output; exit code 1
// when there is no dictionary.

#include "text/spell_checker.h"

#include <QFile>

#include <hunspell.hxx>

#include <chrono>
#include <cstdio>
#include <memory>

int main()
{
    const std::optional<DictionaryFiles> files = HunspellDictionary::locate();
    if (!files)
        return 1;
    const QByteArray aff = QFile::encodeName(files->aff);
    const QByteArray dic = QFile::encodeName(files->dic);
    const auto started = std::chrono::steady_clock::now();
    const auto dictionary = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    const auto ended = std::chrono::steady_clock::now();
    std::printf("%.3f\n", std::chrono::duration<double, std::milli>(ended - started).count());
    return 0;
}
