#include "note/note_designate.h"

#include "store/number_text.h"

#include <QLocale>
#include <chrono>
#include <random>

QString temporaryNoteName(float randomFraction)
{
    const float value = randomFraction * 100.0f;
    QString number = NumberText::formatSingle(value, QLocale::c());
    if (number.startsWith(QLatin1String("0.")))
        number.remove(0, 1);
    return QStringLiteral("NN") + number;
}

QString drawTemporaryNoteName()
{
    std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    // 24 random bits make a fraction that a float holds exactly, so it never
    // rounds up to 1 (a float uniform distribution may).
    const float fraction = float(generator() >> 8) / float(1u << 24);
    return temporaryNoteName(fraction);
}

namespace {

std::optional<QString> refusalOf(cad::Selection &selection)
{
    if (selection.SelectedCount() != 1)
        return QStringLiteral("Выделите одну заметку...");
    if (selection.SelectedKind(1) != cad::NoteObjectKind)
        return QStringLiteral("Необходимо выделить заметку");
    return std::nullopt;
}

}  // namespace

std::optional<QString> designationRefusal(cad::Document &document)
{
    return refusalOf(*document.Selection());
}

std::optional<QString> DesignateNote(cad::Document &document, const NoteMode &mode, const NoteFound &found,
                                     const std::function<QString()> &temporaryName)
{
    const std::shared_ptr<cad::Selection> selection = document.Selection();
    if (auto refusal = refusalOf(*selection))
        return refusal;

    // A note read alone (under the mode word, or a first part without its
    // second) gives its name up first: the host refuses a name another note
    // on the sheet holds, and the old note is no longer to be read. A split
    // list keeps its names, since the reader tries the mode word before them.
    // The host's answers to the renames are not looked at: what the user sees
    // is the next reading.
    if (found.noteState == NoteState::OneNote)
        found.noteObj->RenameNote(temporaryName());
    selection->SelectedItem(1)->RenameNote(mode.modeWord);
    return std::nullopt;
}
