#pragma once

#include "store/phrase_library.h"
#include "text/phrase_matcher.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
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

    // A file's library with the size and time it had when its reading began.
    // The start reads its first library beside the window's building, where
    // no cache stands yet, and hands the reading over with adopt().
    struct Read
    {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        PhraseLibrary library;
    };
    // Throws ZarnError as readPhraseLibrary does.
    static Read read(const QString &path);
    // The same in two steps (checkPhraseLibrary, takePhraseLibrary): check()
    // throws what read() would, take() then cannot fail on the file.
    struct Checked
    {
        qint64 size = -1;
        QDateTime modified;
        CheckedPhraseLibrary file;
    };
    static Checked check(const QString &path);
    static Read take(Checked checked);
    // Kept as if read here; the read hook is told of it.
    PhraseLibrary adopt(Read read);

    // The search index of the library last read from the file, built at the
    // first search after that reading and kept until the library is read
    // anew. It never looks at the file: it finds what the window shows. Null
    // while nothing was read from it.
    std::shared_ptr<const PhraseMatcher> matcher(const QString &path);
    // Told of every library read from its file, not of one taken from here.
    using ReadHook = std::function<void(const QString &path, const PhraseLibrary &library)>;
    void setReadHook(ReadHook hook) { readHook_ = std::move(hook); }

private:
    struct Entry
    {
        qint64 size = -1;
        QDateTime modified;
        PhraseLibrary library;
        std::shared_ptr<const PhraseMatcher> matcher;
    };

    QHash<QString, Entry> entries_;
    ReadHook readHook_;
};
