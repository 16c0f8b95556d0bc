#pragma once

#include "phrase_library.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

// The phrase libraries as last read, one per file (that is, per mode). Every
// reading asks for its mode's library; the file is read and decoded again only
// when its size or modification time is no longer what it was at the last
// read, as after the user saved it in the text editor.
class PhraseLibraryCache
{
public:
    // Throws ZarnError as readPhraseLibrary does; a failed read keeps nothing.
    PhraseLibrary library(const QString &path);

    // Told of every library read from its file, not of one taken from here.
    using ReadHook = std::function<void(const QString &path, const PhraseLibrary &library)>;
    void setReadHook(ReadHook hook) { readHook_ = std::move(hook); }

private:
    struct Entry
    {
        qint64 size = -1;
        QDateTime modified;
        PhraseLibrary library;
    };

    QHash<QString, Entry> entries_;
    ReadHook readHook_;
};
