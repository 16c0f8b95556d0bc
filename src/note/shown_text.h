#pragma once

#include <QChar>
#include <QString>

// The rows, the files and the drawing hold the diameter as the currency sign
// (code 164 of Windows-1251, U+00A4), which the host's note turns into its
// diameter code. A person reads it as the diameter sign (U+2300): every view
// of a row's text or a phrase shows that, and what is typed or pasted there
// goes back to the currency sign. One character for one, so a caret stands
// at the same place in both.
namespace ShownText {
inline constexpr QChar StoredDiameter(0x00A4);
inline constexpr QChar ShownDiameter(0x2300);
}  // namespace ShownText

QString shownText(const QString &stored);
QString storedText(const QString &shown);
