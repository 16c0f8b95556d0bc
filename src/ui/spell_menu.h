#pragma once

#include "ui/row_marks.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the spelling puts above a row text's own edit menu at the place
// clicked: with a dictionary and a misspelt word there, its suggestions (a
// choice replaces the word), "Добавить в словарь" and "Пропустить"; with a
// dictionary and no misspelt word, nothing; without one, a disabled line
// saying that spell checking is not to be had.
namespace SpellMenu {
QString unavailableText();
QString addText();
QString ignoreText();
QString noSuggestionText();

QList<MarkAction> unavailable();
QList<MarkAction> misspelt(const QStringList &suggestions,
                           const std::function<void(const QString &suggestion)> &replace,
                           const std::function<void()> &add, const std::function<void()> &ignore);
}  // namespace SpellMenu
