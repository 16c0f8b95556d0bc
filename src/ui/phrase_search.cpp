#include "ui/phrase_search.h"

#include "ui/phrase_search_popup.h"
#include "ui/row_grid.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QShortcut>

PhraseSearch::PhraseSearch(Window window, QObject *parent)
    : QObject(parent),
      window_(std::move(window))
{
    for (const QKeySequence &keys : keys()) {
        auto *shortcut = new QShortcut(keys, window_.grid, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &PhraseSearch::open);
    }
}

QList<QKeySequence> PhraseSearch::keys()
{
    return {QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_F)};
}

// The row's context menu tells where the phrase search is, and opens it.
void PhraseSearch::addEntry(QMenu *menu)
{
    const QPointer<QLineEdit> edit(qobject_cast<QLineEdit *>(menu->parentWidget()));
    menu->addSeparator();
    QAction *find = menu->addAction(
        QStringLiteral("Найти фразу…\t%1").arg(keys().constFirst().toString(QKeySequence::NativeText)));
    find->setObjectName(QStringLiteral("find-phrase"));
    connect(find, &QAction::triggered, this, [this, edit] {
        if (const int row = edit ? window_.grid->rowOf(edit) : -1; row >= 0) {
            window_.grid->focusText(row);
            open();
        }
    });
}

void PhraseSearch::open()
{
    const int row = window_.grid->textFocusRow();
    if (row < 0)
        return;
    // Made at its first use: most runs never search, and the start is quicker without it.
    if (!popup_) {
        popup_ = new PhraseSearchPopup(window_.window);
        // A phrase found in the whole library is picked as one from the row's list.
        connect(popup_, &PhraseSearchPopup::phraseChosen, window_.grid, &RowGrid::pickPhrase);
    }
    popup_->open(window_.grid->textField(row), row, window_.matcher());
}
