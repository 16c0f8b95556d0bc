/*
 * Checks both lists of the current drawing and turns the outcome into printed lines and an exit
 * code. It works in two passes: the first reads both notes into row tables, the second runs the
 * rules over them. The passes cannot be merged, because the check of the requirements, which comes
 * first, already needs to know whether the characteristics are on the sheet. A failure while
 * reading therefore also comes before any finding is printed.
 */
#include "app/check_command.h"

#include "note/list_check.h"
#include "note/marker_list.h"
#include "note/note_reader.h"
#include "note/row_table.h"
#include "store/settings_file.h"
#include "core/zarn_error.h"

#include <QStringList>

namespace {

// One list between the two passes: the reading says what was found on the sheet, and the rows are
// what the rules are applied to.
struct ListToCheck
{
    NoteMode mode;
    NoteReading reading;
    RowTable rows;
};

void say(std::FILE *stream, const QString &line)
{
    std::fputs(line.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

}  // namespace

int CheckCommand::run(const cad::Attach &attach, const QString &appDir, const QLocale &locale, std::FILE *out,
                      std::FILE *err)
{
    try {
        const std::unique_ptr<cad::Application> app = attach();
        const std::shared_ptr<cad::Document> document = app->CurrentDocument();
        // Checked before the settings and notes are read; no document and a document of another
        // kind get the same answer.
        if (!document || document->DocumentKind() != cad::DrawingKind) {
            say(err, QStringLiteral("Откройте чертеж"));
            return 2;
        }
        const Settings settings = SettingsFile::read(appDir + QLatin1Char('/') + SettingsFile::fileName(), locale);
        const MarkerList markers(settings.periodAfterNumber());

        QVector<ListToCheck> lists;
        for (const NoteMode &mode : {NoteMode::requirements(), NoteMode::characteristics()}) {
            ListToCheck list {
                mode,
                readNoteFromDrawing(*document,
                                    {mode, settings.paragraphIndent, &markers, settings.periodAfterNumber(), locale}),
                RowTable()};
            // Goes to the error stream and leaves the exit code alone, so the output stream
            // carries findings only.
            if (const auto leftovers = leftoversMessage(list.reading.found))
                say(err, *leftovers);
            list.rows.assign(list.reading.rows);
            // As the window shows a reading: numbered automatically when the
            // note says so, or when there was no list.
            list.rows.SetAutoNumbering(list.reading.noteAutoNum || list.reading.found.noteState == NoteState::Nothing);
            lists.append(list);
        }
        // Index 1 is the characteristics because of the order of the modes in the loop above.
        const NoteState characteristics = lists.at(1).reading.found.noteState;
        const bool characteristicsOnSheet
            = characteristics == NoteState::OneNote || characteristics == NoteState::TwoNotes;

        bool found = false;
        for (const ListToCheck &list : std::as_const(lists)) {
            // A sheet without the list has nothing of it to check.
            if (list.reading.found.noteState == NoteState::Nothing)
                continue;
            const CheckInput input = checkInputOf(list.rows, markers, list.mode.isRequirements(),
                                                  list.reading.headingFound, characteristicsOnSheet);
            for (const Finding &finding : checkList(input)) {
                found = true;
                // Finding rows count from 0 and a negative row means the whole list: row 2 prints
                // as "word:3: message". The message is filled in last, so a "%1" inside it is not
                // taken for a place marker.
                say(out,
                    finding.row < 0 ? QStringLiteral("%1: %2").arg(list.mode.modeWord, finding.message)
                                    : QStringLiteral("%1:%2: %3")
                                          .arg(list.mode.modeWord)
                                          .arg(finding.row + 1)
                                          .arg(finding.message));
            }
        }
        std::fflush(out);
        return found ? 1 : 0;
    } catch (const ZarnError &error) {
        // Overrides the result so far: the code is 2 even if findings were already printed.
        say(err, error.message());
        return 2;
    }
}
