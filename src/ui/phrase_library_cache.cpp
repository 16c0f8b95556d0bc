/*
 * Keeps one entry per path, and new readings enter it only through adopt(). library() reads and
 * adopts by itself when its entry no longer matches the file, while read(), or check() followed by
 * take(), yields a reading that changes nothing until it is adopted. matcher() works from the
 * entry as it stands, so it needs an earlier library() or adopt() for the same path.
 */
#include "ui/phrase_library_cache.h"

#include <QFileInfo>

PhraseLibrary PhraseLibraryCache::library(const QString &path)
{
    const QFileInfo file(path);
    const auto kept = entries_.constFind(path);
    if (file.isFile() && kept != entries_.constEnd() && kept->size == file.size()
        && kept->modified == file.lastModified())
        return kept->library;
    // Dropped before the read: if that throws, matcher() must not go on finding phrases of the
    // outdated library.
    entries_.remove(path);
    return adopt(read(path));
}

PhraseLibraryCache::Read PhraseLibraryCache::read(const QString &path)
{
    // Looked at before the read: a change made during the read shows at the next look.
    const QFileInfo file(path);
    Read read {path, file.size(), file.lastModified(), {}};
    read.library = readPhraseLibrary(path);
    return read;
}

PhraseLibraryCache::Checked PhraseLibraryCache::check(const QString &path)
{
    // Looked at before the read, as read() does.
    const QFileInfo file(path);
    Checked checked {file.size(), file.lastModified(), {}};
    checked.file = checkPhraseLibrary(path);
    return checked;
}

PhraseLibraryCache::Read PhraseLibraryCache::take(Checked checked)
{
    PhraseLibrary library = takePhraseLibrary(checked.file);
    return {std::move(checked.file.path), checked.size, std::move(checked.modified), std::move(library)};
}

PhraseLibrary PhraseLibraryCache::adopt(Read read)
{
    Entry entry {read.size, std::move(read.modified), std::move(read.library), nullptr};
    // The reference points into entries_, so the hook must not change the cache before the return
    // has copied the library.
    const PhraseLibrary &kept = entries_.insert(read.path, std::move(entry)).value().library;
    if (readHook_)
        readHook_(read.path, kept);
    return kept;
}

std::shared_ptr<const PhraseMatcher> PhraseLibraryCache::matcher(const QString &path)
{
    const auto kept = entries_.find(path);
    if (kept == entries_.end())
        return nullptr;
    if (!kept->matcher)
        kept->matcher = std::make_shared<const PhraseMatcher>(kept->library);
    return kept->matcher;
}
