#pragma once

#include <QString>

// Which of the two lists is edited. The mode word names the note in the drawing
// and the phrase library file.
struct NoteMode
{
    qint16 modeFlag = 0;  // 0 requirements, 1 characteristics
    QString modeWord = QStringLiteral("Zarn");

    static NoteMode requirements() { return {0, QStringLiteral("Zarn")}; }
    static NoteMode characteristics() { return {1, QStringLiteral("TX")}; }

    bool isRequirements() const { return modeFlag == 0; }
    QString heading() const { return headingText(modeFlag); }

    static QString headingText(qint16 modeFlag)
    {
        return modeFlag == 0 ? QStringLiteral("Технические требования") : QStringLiteral("Техническая характеристика");
    }
};
