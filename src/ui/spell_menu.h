#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLineEdit;
class QMenu;

// What the spelling puts above a row text's own edit menu at the place
// clicked: with a dictionary and a misspelt word there, its suggestions (a
// choice replaces the word), "Добавить в словарь" and "Пропустить"; with a
// dictionary and no misspelt word, nothing; without one, a disabled line
// saying that spell checking is not to be had.
struct SpellMenuContent
{
    bool available = false;
    bool misspelt = false;
    QStringList suggestions;
    std::function<void(const QString &suggestion)> replace;
    std::function<void()> add;
    std::function<void()> ignore;
};

namespace SpellMenu {
QString unavailableText();
QString addText();
QString ignoreText();
QString noSuggestionText();
}

// The edit's standard context menu with the spelling's entries above it.
std::unique_ptr<QMenu> spellMenu(QLineEdit &edit, const SpellMenuContent &content);
