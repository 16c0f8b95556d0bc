#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

constexpr int MaxProfiles = 50;
constexpr int MaxProfileRows = 50;

// Named sets of row texts, kept in "Zarn_Prof.txt". Profile p (1 … count()) is
// list entry p of the profile list; entry 0 is "Нет", whose rows are the ones
// stored under an empty name and are never written to the file.
class ProfileStore
{
public:
    ProfileStore();  // entry 0 alone

    static QString fileName();  // "Zarn_Prof.txt"
    static QString noneName();  // "Нет"

    // "$$$" lines open profiles (the rest of the line is the name), every other
    // line is the next row of the profile above; lines above the first profile
    // are ignored. Windows-1251, or another encoding the file shows
    // (TextCodec::decodeUtf8Or1251). Throws ZarnError naming the file (and the
    // line) when the file is missing, breaks its encoding, holds text but no
    // profile, or goes beyond MaxProfiles or MaxProfileRows.
    static ProfileStore load(const QString &path);

    // Replaces the file whole and atomically, Windows-1251, CR LF, unless it
    // already holds these very lines (as read, or as last written): a file an
    // editor saved in another encoding or with other line ends is left as it
    // is while its profiles stay unchanged.
    // Throws ZarnError naming the file when it cannot be written.
    void SaveProfiles(const QString &path);

    int count() const { return int(names_.size()) - 1; }
    const QStringList &names() const { return names_; }  // index 0 is empty
    QStringList listEntries() const;  // "Нет", then the names
    QString name(int p) const { return names_.value(p); }
    QStringList rows(int p) const { return rows_.value(p); }

    // Stores the rows under name: "Нет" does nothing, a name already held
    // replaces the last such profile, any other name adds a profile at the end.
    // Refuses with a message for the user (and leaves the store unchanged) what
    // the file could not hold: too many profiles or rows, a text that
    // Windows-1251 cannot write, a line break, or a row beginning with "$$$".
    [[nodiscard]] std::optional<QString> StoreProfile(const QString &name, const QStringList &rowTexts);

    // Removes profile p and moves the later ones up; 0 ("Нет") or an index
    // outside the list does nothing.
    void DeleteProfile(int p);

private:
    QStringList fileLines() const;

    QStringList names_;
    QVector<QStringList> rows_;
    std::optional<QStringList> linesInFile_;  // none for a store that never met its file
    QString fileMet_;  // the file those lines stand in
};
