#pragma once

// Zarn's whole view of the running CAD host. Every call is synchronous (the
// answers of calls sent together are taken one by one as well); a call that
// fails throws ZarnError (the program then stops with its message).
// Names follow the host operations Zarn relies on; nothing else of the host is
// visible to the note and window code.

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace cad {

constexpr int DrawingKind = 3;  // DocumentKind of a drawing
constexpr int NoteObjectKind = 15;  // SelectedKind of a note

// How the host names a note: SelectByName finds notes by this kind, and under
// the full name, the note's own name, "@", the sheet's name.
inline const QString NoteKind = QStringLiteral("NOTE");
constexpr QChar SheetSeparator = u'@';

inline QString fullNoteName(const QString &name, const QString &sheet)
{
    return name + SheetSeparator + sheet;
}

// The answers of host calls sent together, taken one at a time in the order
// the calls were made. A host link may send them all before the first answer
// is taken, so that they cost one wait instead of one each; a failing call
// throws its own message when its answer is taken, as the call alone would.
template<typename T>
class Answers
{
public:
    virtual ~Answers() = default;
    virtual qsizetype count() const = 0;
    // The next call's answer; past the last one there is none.
    virtual T next() = 0;
};

// Calls each one only when its answer is taken: the host sees the calls
// exactly as if they had been made one after the other.
template<typename T>
class AnswersOneByOne : public Answers<T>
{
public:
    AnswersOneByOne(qsizetype count, std::function<T(qsizetype)> ask)
        : count_(count),
          ask_(std::move(ask))
    { }

    qsizetype count() const override { return count_; }

    T next() override
    {
        if (taken_ >= count_)
            throw std::out_of_range("no answer left");
        return ask_(taken_++);
    }

private:
    qsizetype count_;
    std::function<T(qsizetype)> ask_;
    qsizetype taken_ = 0;
};

class Annotation
{
public:
    virtual ~Annotation() = default;
    // Result is ignored by Zarn; the values are always 0, 0, -1, -1, 0, 0.
    virtual bool PrepareAnnotation(int a, int b, int c, int d, int e, int f) = 0;
    // x, y, z in metres, sheet coordinates.
    virtual bool MoveAnnotation(double x, double y, double z) = 0;
};

class Note
{
public:
    virtual ~Note() = default;
    virtual QString NoteText() = 0;
    virtual bool ReplaceNoteText(const QString &text) = 0;
    // After RenameNote(n) the note is found as fullNoteName(n, sheet name).
    virtual bool RenameNote(const QString &name) = 0;
    virtual void PrepareNote(int a, int b) = 0;
    virtual std::shared_ptr<Annotation> NoteAnnotation() = 0;
};

class Sheet
{
public:
    virtual ~Sheet() = default;
    virtual QString SheetName() = 0;
    // Eight numbers; element 5 is the width, element 6 the height (metres).
    virtual QVector<double> SheetValues() = 0;
};

// The document's live selection: every call reads the selection as it is now.
class Selection
{
public:
    virtual ~Selection() = default;
    virtual int SelectedCount() = 0;
    // index counts from 1, as the host does.
    virtual int SelectedKind(int index) = 0;
    // The selected object, used as a note; throws when it is not one.
    virtual std::shared_ptr<Note> SelectedItem(int index) = 0;
};

class Document
{
public:
    virtual ~Document() = default;
    virtual int DocumentKind() = 0;
    // Hands out nothing the host made, so a host link may send it without
    // waiting, as RemoveDocProperty.
    virtual std::shared_ptr<cad::Selection> Selection() = 0;
    virtual std::shared_ptr<Sheet> GetCurrentSheet() = 0;
    // fullName as fullNoteName makes it; kind is NoteKind for a note.
    // True: the object exists and is now the only one selected.
    virtual bool SelectByName(const QString &fullName, const QString &kind) = 0;
    // "" when the property is absent.
    virtual QString DocProperty(const QString &name) = 0;
    // DocProperty for each name, in order. The answers must be taken while
    // the document lives.
    virtual std::unique_ptr<Answers<QString>> DocProperties(const QStringList &names)
    {
        return std::make_unique<AnswersOneByOne<QString>>(
            names.size(), [this, names](qsizetype i) { return DocProperty(names.at(i)); });
    }
    // SelectByName for each full name, in order; each answer tells only
    // whether that name was there, and the selection is left as the last
    // call left it.
    virtual std::unique_ptr<Answers<bool>> SelectByNames(const QStringList &fullNames, const QString &kind)
    {
        return std::make_unique<AnswersOneByOne<bool>>(
            fullNames.size(), [this, fullNames, kind](qsizetype i) { return SelectByName(fullNames.at(i), kind); });
    }
    // Nothing needs to know whether the property was there, so a host link may
    // send this without waiting for the answer; a failure then surfaces at the
    // next call, before anything else is asked of the host.
    virtual void RemoveDocProperty(const QString &configuration, const QString &name) = 0;
    virtual void DeleteSelected() = 0;
    virtual void ResetSelection(bool all) = 0;
    virtual bool EditSheet() = 0;
    // A new note on the current sheet at the host's default point.
    virtual std::shared_ptr<Note> AddNote(const QString &text) = 0;
    // Character height and line spacing of the default note format, metres.
    virtual std::pair<double, double> NoteLinePitch() = 0;
    virtual void FinishEdit() = 0;
};

class Application
{
public:
    virtual ~Application() = default;
    // nullptr when the host has no active document.
    virtual std::shared_ptr<Document> CurrentDocument() = 0;
};

// How the main window reaches the host: attaching may throw ZarnError (no host).
using Attach = std::function<std::unique_ptr<Application>()>;

}  // namespace cad
