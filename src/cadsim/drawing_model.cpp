/*
 * Carries out the host's operations on a drawing held in memory. Full names are split into item
 * and sheet by findSelectable, while note ids are resolved by liveNote, which refuses a note that
 * is gone. Changes to the drawing's content raise revision_ and then call the change listener;
 * changes to the selection alone call only the listener. Refusals are thrown as ZarnError before
 * anything is modified.
 */
#include "cadsim/drawing_model.h"

#include "host/cad_host.h"
#include "core/zarn_error.h"

#include <cmath>

namespace {

// The host's paper size code for a user-defined sheet, and the rest of the
// sheet properties that nobody here reads but that the host reports.
constexpr double UserPaperSize = 12;

}  // namespace

// Id 0 marks a note that has none yet, so a second call leaves numbered notes alone. The counter
// only grows here, so the id of a deleted note does not pass to a later one.
void DrawingModel::assignNoteIds()
{
    for (DrawingSheet &sheet : sheets)
        for (DrawingNote &note : sheet.notes)
            if (note.id == 0)
                note.id = nextNoteId_++;
}

DrawingSheet *DrawingModel::findSheet(const QString &name)
{
    for (DrawingSheet &sheet : sheets)
        if (sheet.name == name)
            return &sheet;
    return nullptr;
}

// Casting const away lets both overloads share one search, which only reads; the result is const
// again for the caller.
const DrawingSheet *DrawingModel::findSheet(const QString &name) const
{
    return const_cast<DrawingModel *>(this)->findSheet(name);
}

// Splits at the last separator, so the part after it is the sheet and everything before it the
// item's name. A note and an object of the same name can both be found, and the caller decides
// which counts. The pointers lead into the sheet's lists and last only until those lists change.
DrawingModel::Found DrawingModel::findSelectable(const QString &fullName)
{
    Found found;
    const qsizetype at = fullName.lastIndexOf(cad::SheetSeparator);
    if (at < 0)
        return found;
    found.sheet = findSheet(fullName.mid(at + 1));
    if (!found.sheet)
        return found;
    const QString name = fullName.left(at);
    for (DrawingNote &note : found.sheet->notes)
        if (note.name == name)
            found.note = &note;
    for (const DrawingObject &object : found.sheet->objects)
        if (object.name == name)
            found.object = &object;
    return found;
}

DrawingNote *DrawingModel::findNote(const QString &fullName)
{
    return findSelectable(fullName).note;
}

DrawingNote *DrawingModel::noteById(int id)
{
    for (DrawingSheet &sheet : sheets)
        for (DrawingNote &note : sheet.notes)
            if (note.id == id)
                return &note;
    return nullptr;
}

// The reference points into a sheet's note list, so it must not be kept across adding or deleting
// notes.
DrawingNote &DrawingModel::liveNote(int id)
{
    requireDocument();
    if (DrawingNote *note = noteById(id))
        return *note;
    throw ZarnError(QStringLiteral("Заметка больше не существует в чертеже (она удалена)."));
}

DrawingSheet &DrawingModel::sheetOfNote(int id)
{
    for (DrawingSheet &sheet : sheets)
        for (const DrawingNote &note : sheet.notes)
            if (note.id == id)
                return sheet;
    throw ZarnError(QStringLiteral("Заметка больше не существует в чертеже (она удалена)."));
}

void DrawingModel::requireDocument() const
{
    if (!hasDocument)
        throw ZarnError(QStringLiteral("В SOLIDWORKS нет активного документа."));
}

// The stored name may match no sheet, for instance in a drawing without sheets. Callers of this
// method can therefore rely on findSheet() succeeding for the name returned.
QString DrawingModel::currentSheetName() const
{
    requireDocument();
    if (!findSheet(currentSheet))
        throw ZarnError(QStringLiteral("В документе нет текущего листа."));
    return currentSheet;
}

QVector<double> DrawingModel::sheetValues(const QString &sheetName) const
{
    requireDocument();
    const DrawingSheet *sheet = findSheet(sheetName);
    if (!sheet)
        throw ZarnError(QStringLiteral("Лист «%1» не найден в документе.").arg(sheetName));
    // Callers read these by position: width is at index 5 and height at index 6, counted from 0.
    return {UserPaperSize, UserPaperSize, 1, 1, 0, sheet->width, sheet->height, 1};
}

// The host replaces the selection with what it finds; when it finds nothing,
// the old selection is gone all the same, so a stale object can never pass for
// the one just asked for.
bool DrawingModel::selectByName(const QString &fullName, const QString &kind)
{
    requireDocument();
    selection.clear();
    const Found found = findSelectable(fullName);
    // Any kind other than NoteKind is looked up among the objects, whatever that object's own kind
    // is.
    const bool exists = kind == cad::NoteKind ? found.note != nullptr : found.object != nullptr;
    if (exists)
        selection.append(fullName);
    changed();
    return exists;
}

int DrawingModel::selectedCount() const
{
    requireDocument();
    return int(selection.size());
}

// Numbering starts at 1, as the host counts: index 1 is the first entry, and 0 is refused like any
// index past the end. The reference lasts until the selection changes.
const QString &DrawingModel::selectedName(int index) const
{
    requireDocument();
    if (index < 1 || index > selection.size())
        throw ZarnError(QStringLiteral("В выделении нет объекта с номером %1.").arg(index));
    return selection.at(index - 1);
}

// A selection entry names a note when a note of that full name exists; the
// file may also name an object that is neither (then its kind is 0).
int DrawingModel::selectedKind(int index) const
{
    const Found found = const_cast<DrawingModel *>(this)->findSelectable(selectedName(index));
    if (found.note)
        return cad::NoteObjectKind;
    return found.object ? found.object->kind : 0;
}

int DrawingModel::selectedNoteId(int index)
{
    const QString &fullName = selectedName(index);
    if (DrawingNote *note = findNote(fullName))
        return note->id;
    throw ZarnError(QStringLiteral("Выделенный объект «%1» не является заметкой.").arg(fullName));
}

// A property that does not exist gives an empty string, the same as one whose value is empty.
QString DrawingModel::docProperty(const QString &name) const
{
    requireDocument();
    return properties.value(name);
}

bool DrawingModel::removeDocProperty(const QString &name)
{
    requireDocument();
    if (properties.remove(name) == 0)
        return false;
    touch();
    return true;
}

// Entries that match nothing are skipped, and the selection is emptied in any case. The revision
// rises once however many items go, and not at all when none did.
void DrawingModel::deleteSelected()
{
    requireDocument();
    bool removed = false;
    for (const QString &fullName : std::as_const(selection)) {
        const Found found = findSelectable(fullName);
        if (found.note) {
            // The id is copied first because found.note points into the very list that removeIf
            // rearranges. The object's name below is copied for the same reason.
            const int id = found.note->id;
            found.sheet->notes.removeIf([id](const DrawingNote &note) { return note.id == id; });
            removed = true;
        } else if (found.object) {
            const QString name = found.object->name;
            found.sheet->objects.removeIf([&name](const DrawingObject &object) { return object.name == name; });
            removed = true;
        }
    }
    selection.clear();
    if (removed)
        ++revision_;
    changed();
}

void DrawingModel::resetSelection()
{
    requireDocument();
    selection.clear();
    changed();
}

// Takes the first free number on the current sheet: with 1 and 2 in use the note gets 3, and a
// number freed by a deletion is used again. Only notes of this sheet count, so another sheet may
// hold the same name.
int DrawingModel::addNote(const QString &text)
{
    DrawingSheet *sheet = findSheet(currentSheetName());
    QString name;
    for (int number = 1;; ++number) {
        name = NewNoteBaseName + QString::number(number);
        if (!findNote(cad::fullNoteName(name, sheet->name)))
            break;
    }
    DrawingNote note;
    note.id = nextNoteId_++;
    note.name = name;
    note.text = text;
    note.x = NewNoteX;
    note.y = NewNoteY;
    sheet->notes.append(note);
    touch();
    return note.id;
}

std::pair<double, double> DrawingModel::noteLinePitch() const
{
    requireDocument();
    return {charHeight, lineSpacing};
}

QString DrawingModel::noteText(int id)
{
    return liveNote(id).text;
}

void DrawingModel::replaceNoteText(int id, const QString &text)
{
    DrawingNote &note = liveNote(id);
    // Equal text leaves the revision alone and does not call the listener; moveNote treats an
    // unchanged position the same way.
    if (note.text == text)
        return;
    note.text = text;
    touch();
}

// The note's current name is accepted as a success with no change. An empty name, one holding the
// separator, or one taken by another note on the sheet returns false, while an unknown id throws.
// A separator in the name would blur the split that findSelectable makes.
bool DrawingModel::renameNote(int id, const QString &name)
{
    DrawingNote &note = liveNote(id);
    if (name == note.name)
        return true;
    if (name.isEmpty() || name.contains(cad::SheetSeparator))
        return false;
    DrawingSheet &sheet = sheetOfNote(id);
    if (findNote(cad::fullNoteName(name, sheet.name)))
        return false;
    // The selection holds the object, not its name: keep it selected.
    const QString oldFullName = cad::fullNoteName(note.name, sheet.name);
    for (QString &selected : selection)
        if (selected == oldFullName)
            selected = cad::fullNoteName(name, sheet.name);
    note.name = name;
    touch();
    return true;
}

void DrawingModel::requireNote(int id)
{
    liveNote(id);
}

// JSON cannot express NaN or infinity, so such a coordinate could not be written to the drawing
// file and read back as a number.
void DrawingModel::requireFinite(const QString &operation, std::initializer_list<double> values)
{
    for (const double value : values)
        if (!std::isfinite(value))
            throw ZarnError(QStringLiteral("Операция %1 отклонена: координата «%2» не является конечным числом.")
                                .arg(operation, QString::number(value)));
}

void DrawingModel::moveNote(int id, double x, double y)
{
    requireFinite(QStringLiteral("MoveAnnotation"), {x, y});
    DrawingNote &note = liveNote(id);
    if (note.x == x && note.y == y)
        return;
    note.x = x;
    note.y = y;
    touch();
}

// For changes to what the drawing file holds. The revision rises before the listener runs, so a
// listener that looks at it sees the new value.
void DrawingModel::touch()
{
    ++revision_;
    changed();
}

void DrawingModel::changed()
{
    if (changeListener_)
        changeListener_();
}

void DrawingModel::selectOnly(const QString &fullName)
{
    requireDocument();
    selection = QStringList {fullName};
    changed();
}

// removeAll() returns how many entries it took out, so 0 means the name was not selected, and it
// is then added at the end.
void DrawingModel::toggleSelected(const QString &fullName)
{
    requireDocument();
    if (selection.removeAll(fullName) == 0)
        selection.append(fullName);
    changed();
}

// The selection is dropped with the old sheet. This goes through touch() and not just changed(),
// because the current sheet is part of the saved drawing; choosing the sheet already shown keeps
// the selection.
void DrawingModel::setCurrentSheet(const QString &name)
{
    requireDocument();
    if (!findSheet(name))
        throw ZarnError(QStringLiteral("Лист «%1» не найден в документе.").arg(name));
    if (name == currentSheet)
        return;
    currentSheet = name;
    selection.clear();
    touch();
}
