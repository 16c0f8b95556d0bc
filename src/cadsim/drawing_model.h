#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <initializer_list>
#include <utility>

// The stand-in host's drawing: what the drawing file holds, plus the operations
// of the CAD host that act on it. Both the in-process host and the D-Bus server
// run on this one model, so they behave alike by construction.
//
// Notes are addressed by an internal id that never changes while the model
// lives, so a note handle stays valid across RenameNote, as a host object does.
// A call that the host would refuse (no document, a note that was deleted, an
// index beyond the selection) throws ZarnError.
//
// Every entity keeps the JSON object it was read from (`source`), so that keys
// this model does not know survive a write back.

struct DrawingNote
{
    int id = 0;
    QString name;
    QString text;
    double x = 0;
    double y = 0;
    QJsonObject source;
};

struct DrawingObject
{
    QString name;
    int kind = 0;
    // The file may give an object a place on the sheet; the sheet view puts
    // one without it among its markers.
    bool placed = false;
    double x = 0;
    double y = 0;
    QJsonObject source;
};

struct DrawingSheet
{
    QString name;
    double width = 0;
    double height = 0;
    QVector<DrawingNote> notes;
    QVector<DrawingObject> objects;
    QJsonObject source;
};

class DrawingModel
{
public:
    // Where AddNote puts a new note, and the base of its name.
    static constexpr double NewNoteX = 0.01;
    static constexpr double NewNoteY = 0.01;
    static inline const QString NewNoteBaseName = QStringLiteral("Note");

    // The drawing's data, open to the file code and to tests that prepare a case.
    bool hasDocument = false;
    int documentKind = 0;
    QString currentSheet;
    double charHeight = 0;
    double lineSpacing = 0;
    QMap<QString, QString> properties;
    QVector<DrawingSheet> sheets;
    // Full names (cad::fullNoteName) of what is selected, first selected first.
    QStringList selection;
    QJsonObject source;
    QJsonObject noteFormatSource;

    // Gives every note an id; the file reader calls it after filling `sheets`,
    // a test after adding notes by hand.
    void assignNoteIds();

    // Grows with every change of the drawing's data; selection changes leave
    // it alone, since they are not part of the saved drawing.
    int revision() const { return revision_; }

    // Called after every change of the drawing's data or of its selection,
    // whoever made it, so that a view of the drawing can follow at once.
    void setChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }

    DrawingSheet *findSheet(const QString &name);
    const DrawingSheet *findSheet(const QString &name) const;
    // nullptr when no note has that full name.
    DrawingNote *findNote(const QString &fullName);
    DrawingNote *noteById(int id);

    // The host's operations. Those of the document need a document.
    void requireDocument() const;
    QString currentSheetName() const;
    QVector<double> sheetValues(const QString &sheetName) const;
    // Kind cad::NoteKind finds notes only, any other kind the other objects. The
    // selection is replaced: by the object found, or by nothing at all.
    bool selectByName(const QString &fullName, const QString &kind);
    int selectedCount() const;
    int selectedKind(int index) const;
    int selectedNoteId(int index);
    QString docProperty(const QString &name) const;
    bool removeDocProperty(const QString &name);
    void deleteSelected();
    void resetSelection();
    int addNote(const QString &text);
    std::pair<double, double> noteLinePitch() const;

    QString noteText(int id);
    void replaceNoteText(int id, const QString &text);
    bool renameNote(int id, const QString &name);
    void requireNote(int id);
    void moveNote(int id, double x, double y);

    // A number the drawing file cannot hold (NaN, an infinity) is refused by
    // every operation that takes one, before anything changes: the host would
    // otherwise write a drawing it then refuses to open.
    static void requireFinite(const QString &operation, std::initializer_list<double> values);

    // What a person does in the host's own window: pick with the mouse, turn
    // to another sheet. Turning the sheet clears the selection, since what was
    // selected can no longer be seen; it is a change of the drawing (the file
    // keeps its current sheet).
    void selectOnly(const QString &fullName);
    void toggleSelected(const QString &fullName);
    void setCurrentSheet(const QString &name);

private:
    struct Found
    {
        DrawingSheet *sheet = nullptr;
        DrawingNote *note = nullptr;
        const DrawingObject *object = nullptr;
    };
    Found findSelectable(const QString &fullName);
    DrawingNote &liveNote(int id);
    DrawingSheet &sheetOfNote(int id);
    const QString &selectedName(int index) const;

    // A change of the saved drawing; changed() alone is one of the selection.
    void touch();
    void changed();

    int nextNoteId_ = 1;
    int revision_ = 0;
    std::function<void()> changeListener_;
};
