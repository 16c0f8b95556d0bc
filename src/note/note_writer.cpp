#include "note/note_writer.h"

#include "note/note_markup.h"
#include "note/note_placement.h"
#include "note/note_reader.h"
#include "core/zarn_error.h"

namespace {

using NoteMarkup::TagForm;

}  // namespace

QString ComposeRowParagraph(const ComposeInput &input, int q, qint16 splitRow, bool &restartDone)
{
    const int n = int(input.rows.size());
    const Row &row = input.rows.at(q - 1);
    const QString t = NoteMarkup::EncodeSymbols(row.text);
    const NoteMarkup::Indents in = NoteMarkup::computeIndents(input.settings);
    const bool point = input.settings.periodAfterNumber();
    auto tag = [&](TagForm form, float indent, qint16 k = 0) {
        return NoteMarkup::ParagraphTag(form, point, indent, in.hangingGap, k, input.locale);
    };

    if (!input.autoNumbering) {
        if (row.marker == MarkerList::Continuation)
            return tag(TagForm::Plain, in.continuationIndent) + t;
        if (row.marker <= MarkerList::NoMarker)
            return tag(TagForm::Plain, in.baseIndent) + t;
        const qint16 k = MarkerList::markerNumber(input.markers->text(row.marker));
        return tag(TagForm::Plain, in.baseIndent) + NoteMarkup::manualNumberPrefix(k, point) + t;
    }

    const bool aboveTicked = q > 1 && input.rows.at(q - 2).numbered;
    if (row.numbered) {
        if (q == 1)
            return tag(TagForm::Numbered, in.numberedIndent) + t;
        if (splitRow < n && q != splitRow && !restartDone) {
            restartDone = true;
            const qint16 k = MarkerList::markerNumber(input.markers->text(row.marker));
            return tag(TagForm::Restart, in.numberedIndent, k) + t;
        }
        return aboveTicked ? t : tag(TagForm::Numbered, in.numberedIndent) + t;
    }
    if (q == 1)
        return tag(TagForm::Unnumbered, in.baseIndent) + t;
    return aboveTicked ? tag(TagForm::Unnumbered, in.continuationIndent) + t : t;
}

ComposedNotes composeNotes(const ComposeInput &input)
{
    const int n = int(input.rows.size());
    ComposedNotes notes;
    notes.splitRow = qint16(n);
    bool restartDone = false;
    QString text;
    const QString heading = input.heading
        ? NoteMarkup::HeadingLine(input.mode, NoteMarkup::computeIndents(input.settings).baseIndent, input.locale)
        : QString();
    for (int q = 1; q <= n; ++q) {
        if (q < n && input.rows.at(q - 1).splitMark)
            notes.splitRow = qint16(q);
        text += ComposeRowParagraph(input, q, notes.splitRow, restartDone);
        if (notes.splitRow < n && q == notes.splitRow) {
            notes.first = heading + text;
            notes.split = true;
            text.clear();
        } else if (q < n) {
            text += NoteMarkup::LineBreak;
        }
    }
    if (notes.split)
        notes.second = text;
    else
        notes.first = heading + text;
    return notes;
}

namespace {

enum class Written { Updated, Created };

// The order of the writing keeps a whole list in the drawing at every host
// call, so that a call failing half-way leaves the old list or the new one for
// the next reading, never a part of each or nothing: the new notes are
// written, placed and named before the old ones are deleted, and the older
// document properties are removed only once a note holds the list. The reader
// looks for the mode word first, then for its two parts; a new note's name
// is chosen with that in mind (see writeSplit).
class Writer
{
public:
    Writer(cad::Document &document, const ComposeInput &input, const NoteFound &found, bool align)
        : document_(document),
          input_(input),
          found_(found)
    {
        outcome_.alignTicked = align;
    }

    WriteOutcome write()
    {
        const ComposedNotes notes = composeNotes(input_);
        placement_ = PlacementInput {input_.mode.modeFlag,    outcome_.alignTicked, input_.heading,
                                     int(input_.rows.size()), notes.splitRow,       input_.settings};
        // What a write cut short left under the list's names goes first: no
        // reading takes it, and its names are the ones the new notes need.
        for (const QString &baseName : std::as_const(found_.leftovers))
            DeleteNamedNote(baseName);
        if (notes.split)
            writeSplit(notes.first, notes.second);
        else
            writeSingle(notes.first);
        for (const QString &baseName : std::as_const(replaced_))
            DeleteNamedNote(baseName);
        removeLegacyProperties();
        requireListAsWritten(notes.split ? QStringList {notes.first, notes.second} : QStringList {notes.first});
        document_.ResetSelection(true);
        document_.FinishEdit();
        return outcome_;
    }

private:
    QString word() const { return input_.mode.modeWord; }
    QString part(int number) const { return word() + QString::number(number); }
    QString fullName(const QString &baseName) const { return cad::fullNoteName(baseName, found_.sheetName); }
    // The single note the reader found may carry the first part's name when
    // its second part is gone; the edit must reach that note, not a name that
    // is not on the sheet.
    QString singleName() const { return found_.noteBaseName.isEmpty() ? word() : found_.noteBaseName; }

    void removeLegacyProperties()
    {
        document_.RemoveDocProperty(QString(), QStringLiteral("RowQuantity"));
        for (int k = 1; k <= MaxRows; ++k) {
            document_.RemoveDocProperty(QString(), QStringLiteral("N%1").arg(k));
            document_.RemoveDocProperty(QString(), QStringLiteral("Zarn%1").arg(k));
        }
    }

    std::shared_ptr<cad::Selection> selection()
    {
        if (!found_.selection)
            found_.selection = document_.Selection();
        return found_.selection;
    }

    // An empty base name leaves the new note under the name the host gave it.
    Written CreateNote(const QString &baseName, const QString &text)
    {
        document_.ResetSelection(true);
        document_.EditSheet();
        noteObj_ = document_.AddNote(text);
        if (!baseName.isEmpty())
            rename(*noteObj_, baseName);
        return Written::Created;
    }

    // The old notes and the leftovers no longer hold the names the new notes
    // take, so a note that does is one the reading never saw: it came after.
    // Going on would leave the new note under a name nothing reads, and the
    // user's edit with it; the old list is still whole at this point.
    void rename(cad::Note &note, const QString &baseName)
    {
        if (!note.RenameNote(baseName))
            throw HostError(QStringLiteral("На листе «%1» уже есть заметка «%2», которой не было при чтении списка. "
                                           "Список в чертеж не внесён; прежний список не тронут. Переименуйте или "
                                           "удалите эту заметку и запустите Zarn снова.")
                                .arg(found_.sheetName, baseName));
    }

    // The list read back as a reading finds it: the notes the writing meant,
    // with the texts it gave them. Anything else is a failure, never a
    // silent success.
    void requireListAsWritten(const QStringList &texts)
    {
        const ListLookup list = lookUpList(document_, *selection(), word(), found_.sheetName);
        if (list.texts == texts)
            return;
        QStringList names;
        for (const QString &name : list.baseNames)
            names << QStringLiteral("«%1»").arg(name);
        const QString found = names.isEmpty()
            ? QStringLiteral("на листе нет заметок списка")
            : QStringLiteral("читается %1 %2")
                  .arg(names.size() == 1 ? QStringLiteral("заметка") : QStringLiteral("заметки"),
                       names.join(QStringLiteral(" и ")));
        throw HostError(QStringLiteral("Список записан в чертеж не так, как задумано: на листе «%1» %2, и их текст "
                                       "не тот, что был записан. Проверьте чертеж.")
                            .arg(found_.sheetName, found));
    }

    // The note of that base name as the host holds it now; null when the
    // sheet has none.
    std::shared_ptr<cad::Note> namedNote(const QString &baseName)
    {
        if (!document_.SelectByName(fullName(baseName), cad::NoteKind))
            return nullptr;
        return selection()->SelectedItem(1);
    }

    // A note that vanished from the sheet while Zarn was open is written anew
    // under its name rather than losing the edit.
    Written UpdateNamedNote(const QString &baseName, const QString &text)
    {
        return UpdateNote(namedNote(baseName), baseName, text);
    }

    // The note looked up under baseName (null: none was there).
    Written UpdateNote(const std::shared_ptr<cad::Note> &held, const QString &baseName, const QString &text)
    {
        if (!held)
            return CreateNote(baseName, text);
        noteObj_ = held;
        noteObj_->ReplaceNoteText(text);
        return Written::Updated;
    }

    void DeleteNamedNote(const QString &baseName)
    {
        if (document_.SelectByName(fullName(baseName), cad::NoteKind))
            document_.DeleteSelected();
    }

    void place(PlacementCode code)
    {
        placement_.align = outcome_.alignTicked;
        PlaceNote(document_, *noteObj_, code, placement_);
    }

    bool requirements() const { return input_.mode.isRequirements(); }

    QString wholeList() const
    {
        ComposeInput whole = input_;
        for (Row &row : whole.rows)
            row.splitMark = false;
        return composeNotes(whole).first;
    }

    void writeSingle(const QString &text)
    {
        Written how;
        if (found_.noteState == NoteState::OneNote) {
            how = UpdateNamedNote(singleName(), text);
        } else {
            // Two old parts cannot hide the new note: the mode word comes
            // first in a reading.
            how = CreateNote(word(), text);
            if (found_.noteState == NoteState::TwoNotes)
                replaced_ << part(1) << part(2);
        }
        if (requirements())
            place(PlacementCode::Single);
        else if (how == Written::Created)
            place(PlacementCode::Characteristics);
    }

    void writeSplit(const QString &first, const QString &second)
    {
        if (found_.noteState == NoteState::TwoNotes) {
            // Each part is updated in place, which keeps it where the user
            // put it. Between the two updates the drawing would hold the new
            // first part beside the old second one, so when both parts change
            // a whole copy of the new list goes in front of them first, under
            // the mode word that a reading prefers, and is deleted once both
            // parts are new. A single note cannot say where the list was
            // split: while the copy stands, a reading finds the new rows in
            // one piece. A part that the host holds already as the new list
            // has it needs no copy: the old list and the new one share it, so
            // updating the other part leaves one of them whole at every call.
            // That is the usual edit of a split list, and the copy costs the
            // host three changes of the drawing.
            // Both parts are looked up before anything changes; each is then
            // updated through the note the host gave for it.
            const std::shared_ptr<cad::Note> firstNote = namedNote(part(1));
            const std::shared_ptr<cad::Note> secondNote = namedNote(part(2));
            const bool partStays
                = (firstNote && firstNote->NoteText() == first) || (secondNote && secondNote->NoteText() == second);
            if (!partStays) {
                CreateNote(word(), wholeList());
                replaced_ << word();
            }
            const Written how = UpdateNote(firstNote, part(1), first);
            if (how == Written::Created)
                outcome_.alignTicked = true;
            placeFirst(how);
            placeSecond(UpdateNote(secondNote, part(2), second));
            return;
        }
        if (found_.noteState == NoteState::OneNote)
            keepOldNoteInFront();
        // A first part alone is a list of its own to the reader, so the name
        // the host gives the new first part serves as its temporary name
        // until the second part is there under its own; without an old note
        // in front of them, the new list then takes effect at that renaming.
        CreateNote(QString(), first);
        const std::shared_ptr<cad::Note> firstNote = noteObj_;
        outcome_.alignTicked = true;
        placeFirst(Written::Created);
        placeSecond(CreateNote(part(2), second));
        rename(*firstNote, part(1));
    }

    // The old single note is deleted once both new parts are in, and until
    // then it must be what a reading finds. Under the first part's name it
    // would also block that name and pair with the new second part, so it
    // takes the mode word first: the same note, read the same way.
    void keepOldNoteInFront()
    {
        if (singleName() != word() && document_.SelectByName(fullName(singleName()), cad::NoteKind)) {
            if (!selection()->SelectedItem(1)->RenameNote(word()))
                throw HostError(QStringLiteral("Заметку «%1» на листе «%2» не удалось переименовать в «%3»: "
                                               "на листе уже есть заметка с этим именем. Заметки не изменены.")
                                    .arg(singleName(), found_.sheetName, word()));
        }
        replaced_ << word();
    }

    void placeFirst(Written how)
    {
        if (requirements())
            place(PlacementCode::FirstOfTwo);
        else if (how == Written::Created)
            place(PlacementCode::Characteristics);
    }

    void placeSecond(Written how)
    {
        if (how == Written::Created)
            place(requirements() ? PlacementCode::SecondOfTwo : PlacementCode::CharacteristicsSecond);
    }

    cad::Document &document_;
    const ComposeInput &input_;
    NoteFound found_;
    WriteOutcome outcome_;
    std::shared_ptr<cad::Note> noteObj_;  // the note written last, which a placement moves
    PlacementInput placement_;
    QStringList replaced_;  // base names of the old notes, deleted once the new ones are in
};

}  // namespace

WriteOutcome writeNotesToDrawing(cad::Document &document, const ComposeInput &input, const NoteFound &found, bool align)
{
    // Before anything is asked of the host: the note must read again.
    if (const auto indent = NoteMarkup::unreadableIndent(input.settings, input.locale))
        throw ZarnError(QStringLiteral("Заметка не записана: при «Абзац, мм» %1 и «Отступ, мм» %2 отступ в заметке "
                                       "получается %3 мм, а прочитать можно только отступы от -32768 до 32767 мм. "
                                       "Исправьте настройки.")
                            .arg(NoteMarkup::FormatMarkupNumber(input.settings.paragraphIndent, input.locale),
                                 NoteMarkup::FormatMarkupNumber(input.settings.textIndent, input.locale), *indent));
    // Nothing in the markup is escaped, so a row text that begins with "<PARA"
    // on a line without its own tag would be taken for a malformed tag.
    {
        const ComposedNotes notes = composeNotes(input);
        QStringList lines = NoteMarkup::splitLines(notes.first);
        if (notes.split)
            lines += NoteMarkup::splitLines(notes.second);
        if (input.heading)
            lines.removeFirst();
        NoteMarkup::ReadState state;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            try {
                NoteMarkup::ParseParagraphTag(lines.at(i), input.settings.paragraphIndent, state, input.locale);
            } catch (const ZarnError &error) {
                throw ZarnError(QStringLiteral("Заметка не записана: строку %1 нельзя будет прочитать обратно. %2 "
                                               "Измените начало строки.")
                                    .arg(i + 1)
                                    .arg(error.message()));
            }
        }
    }
    return Writer(document, input, found, align).write();
}
