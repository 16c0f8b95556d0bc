/*
 * Answers D-Bus calls from a drawing model held in memory and keeps the drawing file in step with
 * it. Each slot hands its work to serve, which runs it, saves the drawing if the model's revision
 * moved, and turns a ZarnError into an error reply. Notes travel over the bus as integer ids and
 * sheets as their names, so the server keeps no table of handles. The object is registered before
 * the service name, so a client that sees the name finds the object behind it.
 */
#include "cadsim/cadsim_server.h"

#include "host/dbus_cad_protocol.h"
#include "cadsim/drawing_file.h"
#include "core/zarn_error.h"

#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <type_traits>

CadsimServer::CadsimServer(DrawingModel model, QString path, QObject *parent)
    : QObject(parent),
      model_(std::move(model)),
      path_(std::move(path))
{
    // The bus can carry a list of doubles only once its type is registered; NoteLinePitch and
    // SheetValues return one.
    qDBusRegisterMetaType<QList<double>>();
}

CadsimServer::Registration CadsimServer::registerOn(QDBusConnection bus)
{
    if (!bus.registerObject(cadbus::ObjectPath, this, QDBusConnection::ExportScriptableSlots))
        return Registration::Failed;
    if (bus.registerService(cadbus::ServiceName))
        return Registration::Registered;
    // Takes back the first step, so a failed registration leaves no object on the connection. A
    // name that has an owner is then reported as NameTaken, any other cause, or no bus interface
    // to ask, as Failed.
    bus.unregisterObject(cadbus::ObjectPath);
    QDBusConnectionInterface *names = bus.interface();
    return names && names->isServiceRegistered(cadbus::ServiceName) ? Registration::NameTaken : Registration::Failed;
}

// No exception may leave a slot: it would cross the event loop. A refusal
// goes back to the caller as the error reply instead.
template<typename Operation>
auto CadsimServer::serve(Operation operation) -> decltype(operation())
{
    using Result = decltype(operation());
    try {
        // Taken before the operation, since a changed revision is the only sign that there is
        // something to save. A plain read leaves it equal and does not touch the file.
        const int revision = model_.revision();
        if constexpr (std::is_void_v<Result>) {
            operation();
            if (model_.revision() != revision)
                saveDrawing(model_, path_);
        } else {
            // The result is held back until the save is done, so a ZarnError from saving still
            // reaches the caller as an error reply instead of a success.
            Result result = operation();
            if (model_.revision() != revision)
                saveDrawing(model_, path_);
            return result;
        }
    } catch (const ZarnError &error) {
        sendErrorReply(cadbus::FailureError, error.message());
        // A slot with a return type must return something, but after sendErrorReply Qt does not
        // send this value.
        if constexpr (!std::is_void_v<Result>)
            return Result();
    }
}

bool CadsimServer::CurrentDocument()
{
    // Does not call requireDocument: having no document is an ordinary answer here, not a refusal.
    return serve([&] { return model_.hasDocument; });
}

int CadsimServer::DocumentKind()
{
    return serve([&] {
        model_.requireDocument();
        return model_.documentKind;
    });
}

void CadsimServer::Selection()
{
    // The selection lives in the model, so there is nothing to hand out; the call only confirms
    // that a document is there.
    serve([&] { model_.requireDocument(); });
}

QString CadsimServer::GetCurrentSheet()
{
    return serve([&] { return model_.currentSheetName(); });
}

bool CadsimServer::SelectByName(const QString &fullName, const QString &kind)
{
    return serve([&] { return model_.selectByName(fullName, kind); });
}

QString CadsimServer::DocProperty(const QString &name)
{
    return serve([&] { return model_.docProperty(name); });
}

bool CadsimServer::RemoveDocProperty(const QString &, const QString &name)
{
    // The first argument is ignored; the property is looked up by its name alone.
    return serve([&] { return model_.removeDocProperty(name); });
}

void CadsimServer::DeleteSelected()
{
    serve([&] { model_.deleteSelected(); });
}

void CadsimServer::ResetSelection(bool)
{
    serve([&] { model_.resetSelection(); });
}

bool CadsimServer::EditSheet()
{
    return serve([&] {
        // The name is dropped: the caller gets true unless the lookup is refused.
        model_.currentSheetName();
        return true;
    });
}

int CadsimServer::AddNote(const QString &text)
{
    return serve([&] { return model_.addNote(text); });
}

QList<double> CadsimServer::NoteLinePitch()
{
    return serve([&] {
        const auto [charHeight, lineSpacing] = model_.noteLinePitch();
        // The caller tells the two apart by position: character height first, then line spacing.
        return QList<double> {charHeight, lineSpacing};
    });
}

void CadsimServer::FinishEdit()
{
    // Nothing is left to save at this point, because serve saves after each call that changes the
    // model.
    serve([&] { model_.requireDocument(); });
}

int CadsimServer::SelectedCount()
{
    return serve([&] { return model_.selectedCount(); });
}

int CadsimServer::SelectedKind(int index)
{
    return serve([&] { return model_.selectedKind(index); });
}

int CadsimServer::SelectedItem(int index)
{
    return serve([&] { return model_.selectedNoteId(index); });
}

QString CadsimServer::SheetName(const QString &sheet)
{
    return serve([&] {
        // Called for its check of the sheet alone; the name that came in is the answer.
        model_.sheetValues(sheet);
        return sheet;
    });
}

QList<double> CadsimServer::SheetValues(const QString &sheet)
{
    return serve([&] { return QList<double>(model_.sheetValues(sheet)); });
}

QString CadsimServer::NoteText(int note)
{
    return serve([&] { return model_.noteText(note); });
}

bool CadsimServer::ReplaceNoteText(int note, const QString &text)
{
    return serve([&] {
        model_.replaceNoteText(note, text);
        return true;
    });
}

bool CadsimServer::RenameNote(int note, const QString &name)
{
    return serve([&] { return model_.renameNote(note, name); });
}

void CadsimServer::PrepareNote(int note, int, int)
{
    serve([&] { model_.requireNote(note); });
}

int CadsimServer::NoteAnnotation(int note)
{
    return serve([&] {
        model_.requireNote(note);
        // A note and its annotation share one id, so PrepareAnnotation and MoveAnnotation pass the
        // number they get straight to the model as a note.
        return note;
    });
}

bool CadsimServer::PrepareAnnotation(int note, int, int, int, int, int, int)
{
    return serve([&] {
        model_.requireNote(note);
        return true;
    });
}

bool CadsimServer::MoveAnnotation(int note, double x, double y, double z)
{
    return serve([&] {
        // All three coordinates go through the check before the note is moved, although z is not
        // used after it: moveNote takes x and y.
        DrawingModel::requireFinite(QStringLiteral("MoveAnnotation"), {x, y, z});
        model_.moveNote(note, x, y);
        return true;
    });
}

void CadsimServer::ActivateSheet(const QString &name)
{
    serve([&] { model_.setCurrentSheet(name); });
}
