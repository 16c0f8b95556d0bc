#include "phrase_library_cache.h"

#include <QFileInfo>

PhraseLibrary PhraseLibraryCache::library(const QString &path)
{
    // Looked at before the read: a change made during the read shows at the next look.
    const QFileInfo file(path);
    const qint64 size = file.size();
    const QDateTime modified = file.lastModified();
    const auto kept = entries_.constFind(path);
    if (file.isFile() && kept != entries_.constEnd() && kept->size == size && kept->modified == modified)
        return kept->library;
    entries_.remove(path);
    Entry entry{size, modified, readPhraseLibrary(path), nullptr};
    const PhraseLibrary &read = entries_.insert(path, std::move(entry))->library;
    if (readHook_)
        readHook_(path, read);
    return read;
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
