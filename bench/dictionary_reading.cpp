// The underline section's floor: the dictionary zarn would check with, read
// once by a process that does nothing else, as zarn's spelling reads it. It
// prints the milliseconds of the reading on standard output; exit code 1
// when there is no dictionary or it does not load.

#include "text/spell_checker.h"

#include <chrono>
#include <cstdio>

int main()
{
    const std::optional<DictionaryFiles> files = HunspellDictionary::locate();
    if (!files)
        return 1;
    const auto started = std::chrono::steady_clock::now();
    const std::unique_ptr<HunspellDictionary> dictionary = HunspellDictionary::load(*files);
    const auto ended = std::chrono::steady_clock::now();
    if (!dictionary)
        return 1;
    std::printf("%.3f\n", std::chrono::duration<double, std::milli>(ended - started).count());
    return 0;
}
