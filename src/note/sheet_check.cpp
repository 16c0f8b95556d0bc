/*
 * Compares the name of the host's current sheet with the one stored at reading, and words the
 * refusal when they differ.
 */
#include "note/sheet_check.h"

std::optional<QString> SheetCheck::turnedAway(cad::Document &document, const NoteFound &found, Command command)
{
    const QString now = document.GetCurrentSheet()->SheetName();
    if (now == found.sheetName)
        return std::nullopt;
    const QString message = QStringLiteral("Список прочитан с листа «%1», а сейчас открыт лист «%2». "
                                           "Вернитесь на лист «%1»")
                                .arg(found.sheetName, now);
    // Only Apply has a button to press again after going back.
    return command == Command::Apply ? message + QStringLiteral(" и нажмите «Внести изменения» снова.")
                                     : message + QLatin1Char('.');
}
