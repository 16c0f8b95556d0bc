#include "ui/list_commands.h"

#include "note/list_text.h"
#include "note/row_session.h"
#include "store/phrase_library.h"
#include "ui/message_box.h"
#include "ui/row_grid.h"
#include "ui/row_keys.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

ListCommands::ListCommands(Window window, RowKeys *keys, QObject *parent)
    : QObject(parent),
      window_(std::move(window))
{
    keys->addKeys({pasteKey()}, [this] {
        if (const int row = window_.grid->textFocusRow(); row >= 0)
            pasteInto(window_.grid->textField(row)->lineEdit());
    });
}

QString ListCommands::addText(const QString &category)
{
    return QStringLiteral("Добавить в базу (категория «%1»)").arg(category);
}

void ListCommands::addEntries(QMenu *menu)
{
    const QPointer<QLineEdit> edit(qobject_cast<QLineEdit *>(menu->parentWidget()));
    menu->addSeparator();
    // Offered only where it does more than the edit menu's paste.
    if (pastesAsRows(QGuiApplication::clipboard()->text())) {
        QAction *paste
            = menu->addAction(pasteText() + QLatin1Char('\t') + pasteKey().toString(QKeySequence::NativeText));
        paste->setObjectName(QStringLiteral("paste-rows"));
        connect(paste, &QAction::triggered, this, [this, edit] {
            if (edit)
                pasteInto(edit);
        });
    }
    QAction *copy = menu->addAction(copyText());
    copy->setObjectName(QStringLiteral("copy-list"));
    connect(copy, &QAction::triggered, this, &ListCommands::copyList);
    const auto [number, name] = window_.category();
    QAction *add = menu->addAction(addText(name));
    add->setObjectName(QStringLiteral("add-phrase"));
    add->setEnabled(number > 0);
    connect(add, &QAction::triggered, this, [this, edit] {
        if (edit)
            addToLibrary(edit);
    });
}

void ListCommands::pasteInto(QLineEdit *edit)
{
    const int row = window_.grid->rowOf(edit);
    const QString clipboard = QGuiApplication::clipboard()->text();
    if (row < 0 || clipboard.isEmpty())
        return;
    // The field shows the row's text one character for one: its places are the row's.
    const int from = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int to = edit->hasSelectedText() ? edit->selectionEnd() : from;
    // A paste that goes in makes its last row the current one; a refused one
    // leaves the current row where it was.
    if (const auto refusal = window_.session->pasteRows(row, from, to, clipboard)) {
        MessageBox::show(window_.window, *refusal);
        return;
    }
    window_.rowsPasted();
}

void ListCommands::copyList()
{
    QGuiApplication::clipboard()->setText(window_.copied());
}

void ListCommands::addToLibrary(QLineEdit *edit)
{
    const int row = window_.grid->rowOf(edit);
    const auto [number, name] = window_.category();
    if (row < 0 || number <= 0)
        return;
    if (const auto refusal = addPhrase(window_.libraryPath(), number, window_.session->rows().row(row).text)) {
        MessageBox::show(window_.window, *refusal);
        return;
    }
    // Reading the library again fills the fields anew: the row keeps its caret, and the commands their place.
    const int caret = edit->cursorPosition();
    const int insertionPoint = window_.session->lastCaret();
    const int current = window_.session->currentRow();
    window_.libraryChanged();
    if (window_.grid->rowOf(edit) == row)
        edit->setCursorPosition(caret);
    window_.session->setCurrentRow(current);
    window_.session->setLastCaret(insertionPoint);
}
