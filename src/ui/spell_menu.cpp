/*
 * Builds the spelling entries of a context menu from the suggestions and callbacks it is given; it
 * keeps no state and changes no text itself.
 */
#include "ui/spell_menu.h"

namespace SpellMenu {
QString unavailableText()
{
    return QStringLiteral("Проверка орфографии недоступна");
}
QString addText()
{
    return QStringLiteral("Добавить в словарь");
}
QString ignoreText()
{
    return QStringLiteral("Пропустить");
}
QString noSuggestionText()
{
    return QStringLiteral("Нет вариантов");
}

QList<MarkAction> unavailable()
{
    return {MarkAction {unavailableText(), nullptr}};
}

QList<MarkAction> misspelt(const QStringList &suggestions,
                           const std::function<void(const QString &suggestion)> &replace,
                           const std::function<void()> &add, const std::function<void()> &ignore)
{
    QList<MarkAction> actions;
    // The lambda copies replace and suggestion, as the entry can outlive both references.
    for (const QString &suggestion : suggestions)
        actions.append(MarkAction {suggestion, [replace, suggestion] { replace(suggestion); }, true});
    // An empty list still gives four entries: this one without an action, the separator, add and
    // ignore; two suggestions give five.
    if (suggestions.isEmpty())
        actions.append(MarkAction {noSuggestionText(), nullptr});
    actions.append(MarkAction::separator());
    actions.append(MarkAction {addText(), add});
    actions.append(MarkAction {ignoreText(), ignore});
    return actions;
}
}  // namespace SpellMenu
