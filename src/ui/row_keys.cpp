#include "ui/row_keys.h"

#include "ui/row_grid.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include <memory>

namespace {

// An entry of a text field's own edit menu: by its name where Qt gives one,
// else by its caption (in the words of the translation in use) before the keys.
QAction *editAction(const QMenu *menu, const char *name, const QString &caption)
{
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String(name) || action->text().section(QLatin1Char('\t'), 0, 0) == caption)
            return action;
    }
    return nullptr;
}

}  // namespace

RowKeys::RowKeys(QWidget *window, RowGrid *grid, History history)
    : QObject(window),
      window_(window),
      history_(std::move(history))
{
    grid->addControlsHook([this](const RowGrid::ControlSet &controls) { watchField(controls.text); });
}

void RowKeys::watchField(QComboBox *field)
{
    fields_.append(field);
    // The keys reach the list, the focus widget, which hands them to its line
    // edit; a key sent to the line edit itself passes here too.
    field->installEventFilter(this);
    field->lineEdit()->installEventFilter(this);
}

void RowKeys::addKeys(const QList<QKeySequence> &keys, const std::function<void()> &run)
{
    for (const QKeySequence &key : keys) {
        auto *shortcut = new QShortcut(key, window_);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, run);
        keys_.append(key);
    }
}

void RowKeys::addButtonKeys(QPushButton *button, const QList<QKeySequence> &keys, const std::function<void()> &run)
{
    for (const QKeySequence &key : keys) {
        auto *shortcut = new QShortcut(key, window_);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setEnabled(button->isEnabled());
        connect(shortcut, &QShortcut::activated, this, run);
        buttonKeys_.append({button, shortcut});
        keys_.append(key);
    }
    button->installEventFilter(this);
}

bool RowKeys::isCommandKey(const QKeyEvent *event) const
{
    // The arrows of the keypad are the same arrows.
    const QKeySequence pressed(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    return keys_.contains(pressed);
}

QComboBox *RowKeys::textFieldOf(QObject *watched) const
{
    if (qobject_cast<QLineEdit *>(watched))
        watched = watched->parent();
    auto *field = qobject_cast<QComboBox *>(watched);
    return field && fields_.contains(field) ? field : nullptr;
}

bool RowKeys::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
        for (const auto &[button, shortcut] : std::as_const(buttonKeys_)) {
            if (button == watched)
                shortcut->setEnabled(button->isEnabled());
        }
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (textFieldOf(watched))
            return textFieldEvent(event);
        for (QComboBox *box : std::as_const(sharingBoxes_)) {
            if (watched == box || watched == box->lineEdit())
                return sharingBoxEvent(box, event);
        }
        return false;
    default:
        return false;
    }
}

bool RowKeys::textFieldEvent(QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    const bool redo = key->matches(QKeySequence::Redo);
    if (!isCommandKey(key) && !undo && !redo)
        return false;
    // Left unaccepted, the override lets the window's shortcut have the key.
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    // A key press arrives only where no shortcut took it: a command whose button
    // is disabled does nothing, and the platform's other undo and redo keys
    // (where it has them) are the history's as well.
    if (!isCommandKey(key)) {
        if (undo)
            history_.undo();
        else
            history_.redo();
    }
    return true;
}

void RowKeys::shareUndoWith(QComboBox *box)
{
    sharingBoxes_.append(box);
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
}

bool RowKeys::sharingBoxEvent(QComboBox *box, QEvent *event)
{
    const auto *key = static_cast<QKeyEvent *>(event);
    const QLineEdit *edit = box->lineEdit();
    // A name typed and not yet taken back keeps the keys; a text the box put
    // there itself, as it does for a choice from its list, has no undo.
    if (key->matches(QKeySequence::Undo))
        return !edit->isUndoAvailable() && shareHistoryKey(event, [this] { history_.undo(); });
    if (key->matches(QKeySequence::Redo))
        return !edit->isRedoAvailable() && shareHistoryKey(event, [this] { history_.redo(); });
    return false;
}

bool RowKeys::shareHistoryKey(QEvent *event, const std::function<void()> &run)
{
    // Left unaccepted, the override lets the window's shortcut have the key;
    // a key press comes only for the platform's other undo and redo keys.
    if (event->type() == QEvent::KeyPress)
        run();
    return true;
}

void RowKeys::pointEditMenuAtHistory(QMenu *menu)
{
    // The field's own undo and redo know nothing of the rows: the menu's
    // entries, in the field's own words, are the history's.
    QAction *undo = editAction(menu, "edit-undo", QLineEdit::tr("&Undo"));
    QAction *redo = editAction(menu, "edit-redo", QLineEdit::tr("&Redo"));
    if (undo) {
        QObject::disconnect(undo, &QAction::triggered, nullptr, nullptr);
        undo->setEnabled(history_.canUndo());
        connect(undo, &QAction::triggered, this, [this] { history_.undo(); });
    }
    if (redo) {
        QObject::disconnect(redo, &QAction::triggered, nullptr, nullptr);
        redo->setEnabled(history_.canRedo());
        connect(redo, &QAction::triggered, this, [this] { history_.redo(); });
    }
}
