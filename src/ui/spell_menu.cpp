#include "spell_menu.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace SpellMenu {
QString unavailableText() { return QStringLiteral("Проверка орфографии недоступна"); }
QString addText() { return QStringLiteral("Добавить в словарь"); }
QString ignoreText() { return QStringLiteral("Пропустить"); }
QString noSuggestionText() { return QStringLiteral("Нет вариантов"); }
}

std::unique_ptr<QMenu> spellMenu(QLineEdit &edit, const SpellMenuContent &content)
{
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    menu->setObjectName(QStringLiteral("SpellMenu"));
    QAction *editing = menu->actions().value(0);
    const auto insert = [&menu, editing](const QString &text, const std::function<void()> &chosen) {
        auto *action = new QAction(text, menu.get());
        if (chosen)
            QObject::connect(action, &QAction::triggered, menu.get(), chosen);
        else
            action->setEnabled(false);
        menu->insertAction(editing, action);
        return action;
    };
    if (!content.available) {
        insert(SpellMenu::unavailableText(), nullptr);
        menu->insertSeparator(editing);
        return menu;
    }
    if (!content.misspelt)
        return menu;
    QFont emphasised = menu->font();
    emphasised.setBold(true);
    for (const QString &suggestion : content.suggestions) {
        const auto replace = content.replace;
        insert(suggestion, [replace, suggestion] { replace(suggestion); })->setFont(emphasised);
    }
    if (content.suggestions.isEmpty())
        insert(SpellMenu::noSuggestionText(), nullptr);
    menu->insertSeparator(editing);
    insert(SpellMenu::addText(), content.add);
    insert(SpellMenu::ignoreText(), content.ignore);
    menu->insertSeparator(editing);
    return menu;
}
