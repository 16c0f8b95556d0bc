/*
 * Implements the CAD host's interface inside the process, over one drawing model. The host and the
 * objects it hands out share one state and keep beside it at most a note id or a sheet name, so
 * each call looks the data up in the model anew. Their operations run through call, or through
 * send where no answer is awaited. Those two count the operation, make it fail when told to, turn
 * the model's refusal into a HostError and write a changed drawing to its file.
 */
#include "cadsim/inprocess_host.h"

#include "cadsim/drawing_file.h"
#include "core/zarn_error.h"

#include <optional>
#include <type_traits>
#include <utility>

struct InProcessHostState
{
    DrawingModel model;
    // Empty for a host made from JSON, which then writes no file.
    QString path;
    int calls = 0;
    // The absolute number of the call that is to fail. Zero means none, as the count is at least 1
    // when compared.
    int failAt = 0;
    QString failingOperation;
    int failingOccurrence = 0;
    // The failure of a call sent without waiting, reported by the next call.
    std::optional<HostError> pendingFailure;

    // Every host operation passes here: it is counted, may be the one told to
    // fail, and has its change written to the file before the caller goes on.
    template<typename Operation>
    auto call(const char *name, Operation operation)
    {
        // The earlier failure takes this call's place: the operation does not run and is not
        // counted. It is cleared before the throw, so it is reported once.
        if (pendingFailure) {
            const HostError failure = *pendingFailure;
            pendingFailure.reset();
            throw failure;
        }
        ++calls;
        bool fails = false;
        // Disarmed as it fires, so that one failCall fails one call.
        if (calls == failAt) {
            failAt = 0;
            fails = true;
        }
        // The countdown moves only when the name matches, thanks to the order of the two
        // conditions. With an occurrence of 3 it goes 2, 1, 0 and the third such call fails. It
        // also runs for a call already failing by its number, so that call counts as an occurrence
        // too.
        if (failingOperation == QLatin1String(name) && --failingOccurrence == 0) {
            failingOperation.clear();
            fails = true;
        }
        if (fails)
            throw HostError(QStringLiteral("SOLIDWORKS не выполнил операцию %1.").arg(QLatin1String(name)));
        // What the model refuses reaches the caller as the host's refusal, as
        // cadsim's error reply does.
        try {
            // Taken before the operation, so that save can tell whether the operation changed the
            // drawing.
            const int revision = model.revision();
            // A void result cannot be kept in a variable, so it needs a branch of its own; both
            // branches save before returning.
            if constexpr (std::is_void_v<decltype(operation())>) {
                operation();
                save(revision);
            } else {
                auto result = operation();
                save(revision);
                return result;
            }
        } catch (const ZarnError &refusal) {
            // A save that throws ZarnError lands here as well; the model then keeps the change
            // although the caller sees a failure.
            throw HostError(refusal.message());
        }
    }

    // A call whose answer nobody waits for, as over the bus: it fails silently
    // now, the calls after it still run, and the next waited-for call reports it.
    template<typename Operation>
    void send(const char *name, Operation operation)
    {
        // Taken out first, or call would throw the older failure instead of running this
        // operation.
        std::optional<HostError> earlier = std::exchange(pendingFailure, std::nullopt);
        try {
            call(name, operation);
        } catch (const HostError &failure) {
            // The first failure wins: if two sends in a row fail, the next waited-for call reports
            // the first one.
            if (!earlier)
                earlier = failure;
        }
        pendingFailure = earlier;
    }

    void save(int revisionBefore)
    {
        // Reads and selection changes leave the revision alone and so cause no write.
        if (!path.isEmpty() && model.revision() != revisionBefore)
            saveDrawing(model, path);
    }
};

namespace {

using State = std::shared_ptr<InProcessHostState>;

// Refers to its note by id, so it follows the note through a rename and is refused once the note
// is deleted.
class InProcessAnnotation : public cad::Annotation
{
public:
    InProcessAnnotation(State state, int noteId)
        : state_(std::move(state)),
          noteId_(noteId)
    { }

    bool PrepareAnnotation(int, int, int, int, int, int) override
    {
        // The arguments have no effect here; the call only checks that the note still exists.
        return state_->call("PrepareAnnotation", [&] {
            state_->model.requireNote(noteId_);
            return true;
        });
    }

    bool MoveAnnotation(double x, double y, double z) override
    {
        return state_->call("MoveAnnotation", [&] {
            // z is checked too, although the model places notes by x and y alone, so a NaN in z
            // refuses the whole move.
            DrawingModel::requireFinite(QStringLiteral("MoveAnnotation"), {x, y, z});
            state_->model.moveNote(noteId_, x, y);
            return true;
        });
    }

private:
    State state_;
    int noteId_;
};

class InProcessNote : public cad::Note
{
public:
    InProcessNote(State state, int id)
        : state_(std::move(state)),
          id_(id)
    { }

    QString NoteText() override
    {
        return state_->call("NoteText", [&] { return state_->model.noteText(id_); });
    }

    bool ReplaceNoteText(const QString &text) override
    {
        // The model reports a refusal by throwing, so reaching the return means the text was
        // replaced.
        return state_->call("ReplaceNoteText", [&] {
            state_->model.replaceNoteText(id_, text);
            return true;
        });
    }

    bool RenameNote(const QString &name) override
    {
        return state_->call("RenameNote", [&] { return state_->model.renameNote(id_, name); });
    }

    void PrepareNote(int, int) override
    {
        state_->call("PrepareNote", [&] { state_->model.requireNote(id_); });
    }

    std::shared_ptr<cad::Annotation> NoteAnnotation() override
    {
        return state_->call("NoteAnnotation", [&] {
            state_->model.requireNote(id_);
            return std::make_shared<InProcessAnnotation>(state_, id_);
        });
    }

private:
    State state_;
    int id_;
};

class InProcessSheet : public cad::Sheet
{
public:
    InProcessSheet(State state, QString name)
        : state_(std::move(state)),
          name_(std::move(name))
    { }

    QString SheetName() override
    {
        return state_->call("SheetName", [&] {
            // The values are dropped; the call is made for the refusal the model may give before
            // the name is returned.
            state_->model.sheetValues(name_);
            return name_;
        });
    }

    QVector<double> SheetValues() override
    {
        return state_->call("SheetValues", [&] { return state_->model.sheetValues(name_); });
    }

private:
    State state_;
    QString name_;
};

class InProcessSelection : public cad::Selection
{
public:
    explicit InProcessSelection(State state)
        : state_(std::move(state))
    { }

    int SelectedCount() override
    {
        return state_->call("SelectedCount", [&] { return state_->model.selectedCount(); });
    }

    int SelectedKind(int index) override
    {
        return state_->call("SelectedKind", [&] { return state_->model.selectedKind(index); });
    }

    std::shared_ptr<cad::Note> SelectedItem(int index) override
    {
        // The index is turned into a note id at once, so the note handed out stays the same when
        // the selection changes later.
        return state_->call("SelectedItem", [&] {
            return std::make_shared<InProcessNote>(state_, state_->model.selectedNoteId(index));
        });
    }

private:
    State state_;
};

class InProcessDocument : public cad::Document
{
public:
    explicit InProcessDocument(State state)
        : state_(std::move(state))
    { }

    int DocumentKind() override
    {
        return state_->call("DocumentKind", [&] {
            state_->model.requireDocument();
            return state_->model.documentKind;
        });
    }

    std::shared_ptr<cad::Selection> Selection() override
    {
        return state_->call("Selection", [&] {
            state_->model.requireDocument();
            return std::make_shared<InProcessSelection>(state_);
        });
    }

    std::shared_ptr<cad::Sheet> GetCurrentSheet() override
    {
        // The name is fixed here: after a turn to another sheet this object still means the sheet
        // that was current now.
        return state_->call("GetCurrentSheet",
                            [&] { return std::make_shared<InProcessSheet>(state_, state_->model.currentSheetName()); });
    }

    bool SelectByName(const QString &fullName, const QString &kind) override
    {
        return state_->call("SelectByName", [&] { return state_->model.selectByName(fullName, kind); });
    }

    QString DocProperty(const QString &name) override
    {
        return state_->call("DocProperty", [&] { return state_->model.docProperty(name); });
    }

    void RemoveDocProperty(const QString &, const QString &name) override
    {
        // Sent without waiting: neither the model's answer nor a failure reaches the caller here,
        // and a failure comes out of the next waited-for call.
        state_->send("RemoveDocProperty", [&] { return state_->model.removeDocProperty(name); });
    }

    void DeleteSelected() override
    {
        state_->call("DeleteSelected", [&] { state_->model.deleteSelected(); });
    }

    void ResetSelection(bool) override
    {
        state_->call("ResetSelection", [&] { state_->model.resetSelection(); });
    }

    bool EditSheet() override
    {
        // Changes nothing; asking for the current sheet's name lets the model refuse.
        return state_->call("EditSheet", [&] {
            state_->model.currentSheetName();
            return true;
        });
    }

    std::shared_ptr<cad::Note> AddNote(const QString &text) override
    {
        // The new note is in the model, and in the file if there is one, before the caller gets
        // its handle.
        return state_->call("AddNote",
                            [&] { return std::make_shared<InProcessNote>(state_, state_->model.addNote(text)); });
    }

    std::pair<double, double> NoteLinePitch() override
    {
        return state_->call("NoteLinePitch", [&] { return state_->model.noteLinePitch(); });
    }

    void FinishEdit() override
    {
        // There is nothing left to finish, since each operation saves its own change; only the
        // document is required.
        state_->call("FinishEdit", [&] { state_->model.requireDocument(); });
    }

private:
    State state_;
};

}  // namespace

InProcessHost::InProcessHost(std::shared_ptr<InProcessHostState> state)
    : state_(std::move(state))
{ }

std::unique_ptr<InProcessHost> InProcessHost::fromJson(const QByteArray &json)
{
    auto state = std::make_shared<InProcessHostState>();
    state->model = readDrawing(json, QStringLiteral("(в памяти)"));
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<InProcessHost>(new InProcessHost(std::move(state)));
}

std::unique_ptr<InProcessHost> InProcessHost::fromFile(const QString &path)
{
    auto state = std::make_shared<InProcessHostState>();
    // Loading happens outside call, so its error reaches the caller as thrown, and no host is
    // made.
    state->model = loadDrawing(path);
    state->path = path;
    return std::unique_ptr<InProcessHost>(new InProcessHost(std::move(state)));
}

std::shared_ptr<cad::Document> InProcessHost::CurrentDocument()
{
    // Having no document is an answer, not a refusal. The return type is spelled out because the
    // two returns differ in type.
    return state_->call("CurrentDocument", [&]() -> std::shared_ptr<cad::Document> {
        if (!state_->model.hasDocument)
            return nullptr;
        return std::make_shared<InProcessDocument>(state_);
    });
}

void InProcessHost::failCall(int n)
{
    // Counted from the calls made so far: after 3 calls, failCall(2) stores 5, and the second call
    // from now fails. A new request replaces the earlier one.
    state_->failAt = state_->calls + n;
}

void InProcessHost::failOn(const QString &operation, int occurrence)
{
    // The name must equal the one the operation passes to call or send, letter for letter.
    state_->failingOperation = operation;
    state_->failingOccurrence = occurrence;
}

int InProcessHost::callCount() const
{
    return state_->calls;
}

DrawingModel &InProcessHost::model()
{
    // A change made through this reference skips call: it is not counted, and it reaches the file
    // only when a later operation changes the drawing and saves it.
    return state_->model;
}
