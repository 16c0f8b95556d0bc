#include "note_writer.h"

#include "note_markup.h"
#include "note_placement.h"
#include "zarn_error.h"

namespace {

using NoteMarkup::TagForm;

} // namespace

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
                                ? NoteMarkup::HeadingLine(input.mode, NoteMarkup::computeIndents(input.settings).baseIndent,
                                                          input.locale)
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

class Writer
{
public:
    Writer(cad::Document &document, const ComposeInput &input, const NoteFound &found, bool align)
        : document_(document), input_(input), found_(found)
    {
        outcome_.alignTicked = align;
    }

    WriteOutcome write()
    {
        removeLegacyProperties();
        const ComposedNotes notes = composeNotes(input_);
        placement_ = PlacementInput{input_.mode.modeFlag, outcome_.alignTicked, input_.heading,
                                    int(input_.rows.size()), notes.splitRow, input_.settings};
        if (notes.split) {
            writeFirstOfTwo(notes.first);
            writeSecondOfTwo(notes.second);
        } else {
            writeSingle(notes.first);
        }
        document_.ResetSelection(true);
        document_.FinishEdit();
        return outcome_;
    }

private:
    QString word() const { return input_.mode.modeWord; }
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

    Written CreateNote(const QString &baseName, const QString &text)
    {
        document_.ResetSelection(true);
        document_.EditSheet();
        noteObj_ = document_.AddNote(text);
        noteObj_->RenameNote(baseName);
        return Written::Created;
    }

    // A note that vanished from the sheet while Zarn was open is written anew
    // under its name rather than losing the edit.
    Written UpdateNamedNote(const QString &baseName, const QString &text)
    {
        if (!document_.SelectByName(fullName(baseName), cad::NoteKind))
            return CreateNote(baseName, text);
        noteObj_ = selection()->SelectedItem(1);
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

    void writeSingle(const QString &text)
    {
        Written how;
        if (found_.noteState == NoteState::OneNote) {
            how = UpdateNamedNote(singleName(), text);
        } else {
            if (found_.noteState == NoteState::TwoNotes) {
                DeleteNamedNote(word() + QLatin1Char('1'));
                DeleteNamedNote(word() + QLatin1Char('2'));
            }
            how = CreateNote(word(), text);
        }
        if (requirements())
            place(PlacementCode::Single);
        else if (how == Written::Created)
            place(PlacementCode::Characteristics);
    }

    void writeFirstOfTwo(const QString &text)
    {
        Written how;
        if (found_.noteState == NoteState::TwoNotes) {
            how = UpdateNamedNote(word() + QLatin1Char('1'), text);
            if (how == Written::Created)
                outcome_.alignTicked = true;
        } else {
            if (found_.noteState == NoteState::OneNote)
                DeleteNamedNote(singleName());
            how = CreateNote(word() + QLatin1Char('1'), text);
            outcome_.alignTicked = true;
        }
        if (requirements())
            place(PlacementCode::FirstOfTwo);
        else if (how == Written::Created)
            place(PlacementCode::Characteristics);
    }

    void writeSecondOfTwo(const QString &text)
    {
        const QString name = word() + QLatin1Char('2');
        const Written how = found_.noteState == NoteState::TwoNotes ? UpdateNamedNote(name, text) : CreateNote(name, text);
        if (how == Written::Created)
            place(requirements() ? PlacementCode::SecondOfTwo : PlacementCode::CharacteristicsSecond);
    }

    cad::Document &document_;
    const ComposeInput &input_;
    NoteFound found_;
    WriteOutcome outcome_;
    std::shared_ptr<cad::Note> noteObj_;  // the note written last, which a placement moves
    PlacementInput placement_;
};

} // namespace

WriteOutcome writeNotesToDrawing(cad::Document &document, const ComposeInput &input, const NoteFound &found,
                                 bool align)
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
