#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QComboBox;
class QKeyEvent;
class QMenu;
class QPushButton;
class RowGrid;
class QShortcut;
class QWidget;

// The window's keyboard commands on the rows. A row's text field would take
// several of their keys for itself (Ctrl+Z its own undo, Ctrl+Insert a copy,
// Ctrl+Delete a word, Alt+Down its list): the keys are taken from the fields
// before they see them, and the fields' own undo and redo, in their edit menu
// too, go to the rows' history, the only one the user has. (Moving among the
// rows, with the arrows and the tab key, is the grid's.)
class RowKeys : public QObject
{
    Q_OBJECT

public:
    struct History
    {
        std::function<void()> undo;
        std::function<void()> redo;
        std::function<bool()> canUndo;
        std::function<bool()> canRedo;
    };

    // Keys of `window`, taken from the text fields of `grid`'s rows.
    RowKeys(QWidget *window, RowGrid *grid, History history);

    // Keys that always run their command.
    void addKeys(const QList<QKeySequence> &keys, const std::function<void()> &run);
    // Keys of a button's command: they act only while the button is enabled,
    // and otherwise do nothing in a row's text field and keep their own
    // meaning elsewhere.
    void addButtonKeys(QPushButton *button, const QList<QKeySequence> &keys, const std::function<void()> &run);
    // A row text field's edit menu (shown by the rows' spelling), its undo
    // and redo made the history's.
    void pointEditMenuAtHistory(QMenu *menu);
    // An editable box outside the rows whose undo and redo keys serve its own
    // text only while it has typing to take back or redo; otherwise they are
    // the history's, so that what the box did to the rows is undone from it.
    void shareUndoWith(QComboBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchField(QComboBox *field);
    QComboBox *textFieldOf(QObject *watched) const;
    bool isCommandKey(const QKeyEvent *event) const;
    bool textFieldEvent(QEvent *event);
    bool sharingBoxEvent(QComboBox *box, QEvent *event);
    static bool shareHistoryKey(QEvent *event, const std::function<void()> &run);

    QWidget *window_;
    QList<QComboBox *> fields_;
    History history_;
    QList<QKeySequence> keys_;
    QList<QPair<QPushButton *, QShortcut *>> buttonKeys_;
    QList<QComboBox *> sharingBoxes_;
};
