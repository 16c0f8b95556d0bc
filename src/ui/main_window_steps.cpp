// FrmMain's undo and redo of the rows, the keyboard commands of the row
// buttons, and the grid's comforts: the row that takes the focus scrolled into
// sight, the tab key's walk through the rows, tooltips, wide phrase lists and
// the phrase search in the row's menu.

#include "main_window.h"

#include "phrase_search_popup.h"
#include "row_grid.h"
#include "row_hints.h"
#include "row_keys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

RowPlace FrmMain::stepPlace() const
{
    const int row = std::clamp<int>(currentRow_, 0, rows_.count() - 1);
    return {row, grid_->textField(row) ? grid_->caretPosition(row) : int(lastCaretPos_)};
}

RowState FrmMain::rowState() const
{
    return {rows_, ChkHead->isChecked()};
}

void FrmMain::recordStep(RowPlace before)
{
    recordStep(before, stepPlace());
}

void FrmMain::recordStep(RowPlace before, RowPlace after)
{
    history_.record(rowState(), before, after);
}

void FrmMain::recordTyping(int row, int caret)
{
    history_.recordTyping(rowState(), row, caret);
}

void FrmMain::startHistory()
{
    history_.reset(rowState());
}

void FrmMain::undoStep()
{
    if (const auto restore = history_.undo())
        restoreStep(*restore);
}

void FrmMain::redoStep()
{
    if (const auto restore = history_.redo())
        restoreStep(*restore);
}

void FrmMain::restoreStep(const RowRestore &restore)
{
    rows_ = restore.state.table;
    {
        // The boxes show the state put back; it is no change of its own.
        const QSignalBlocker autoNumbering(ChkAutoN);
        const QSignalBlocker heading(ChkHead);
        ChkAutoN->setChecked(rows_.autoNumbering());
        ChkHead->setChecked(restore.state.heading);
    }
    showRows();
    const int row = std::clamp(restore.place.row, 0, rows_.count() - 1);
    focusRow(row);
    QLineEdit *edit = grid_->textField(row)->lineEdit();
    const int caret = std::min<int>(restore.place.caret, int(edit->text().size()));
    edit->deselect();
    edit->setCursorPosition(caret);
    lastCaretPos_ = qint16(caret);
    // The row may have held the focus all along, so no focus event runs the
    // row rule for the rows put back: it runs here.
    enableRowButtonsFor(row);
}

int FrmMain::focusedTextRow() const
{
    const QWidget *focus = focusWidget();
    if (!focus)
        return -1;
    for (int i = 0; i < rows_.count(); ++i) {
        if (const QComboBox *field = grid_->textField(i); field && (field == focus || field->lineEdit() == focus))
            return i;
    }
    return -1;
}

// A key of a row button does what a click on it does, on the row being typed
// in; a disabled button's click does nothing.
void FrmMain::rowKey(QPushButton *button)
{
    if (!button->isEnabled())
        return;
    if (const int row = focusedTextRow(); row >= 0)
        currentRow_ = qint16(row);
    button->click();
    // The command may leave the focus in the very field that had it, where no
    // focus event runs the row rule for the new count.
    if (const int row = focusedTextRow(); row >= 0)
        enableRowButtonsFor(row);
}

void FrmMain::bringIntoSight(int row)
{
    grid_->bringIntoSight(row);
}

// The tab key walks the rows the grid's way; elsewhere the window's tab order holds.
bool FrmMain::focusNextPrevChild(bool next)
{
    return grid_->tabFocus(next) || QWidget::focusNextPrevChild(next);
}

// The row's context menu tells where the phrase search is, and opens it.
void FrmMain::offerPhraseSearch(QMenu *menu)
{
    const QPointer<QLineEdit> edit(qobject_cast<QLineEdit *>(menu->parentWidget()));
    menu->addSeparator();
    QAction *find = menu->addAction(QStringLiteral("Найти фразу…\t%1")
                                        .arg(PhraseSearchPopup::shortcuts().constFirst().toString(QKeySequence::NativeText)));
    find->setObjectName(QStringLiteral("find-phrase"));
    connect(find, &QAction::triggered, this, [this, edit] {
        if (const int row = edit ? grid_->rowOf(edit) : -1; row >= 0) {
            grid_->focusText(row);
            findPhrase();
        }
    });
}

void FrmMain::connectSteps()
{
    rowKeys_ = new RowKeys(this, grid_,
                           {[this] { undoStep(); }, [this] { redoStep(); }, [this] { return history_.canUndo(); },
                            [this] { return history_.canRedo(); }});
    rowKeys_->addKeys({QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { undoStep(); });
    rowKeys_->addKeys({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                      [this] { redoStep(); });
    rowKeys_->addButtonKeys(CmdAdd, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}, [this] { rowKey(CmdAdd); });
    rowKeys_->addButtonKeys(CmdDel, {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, [this] { rowKey(CmdDel); });
    rowKeys_->addButtonKeys(CmdUp, {QKeySequence(Qt::ALT | Qt::Key_Up)}, [this] { rowKey(CmdUp); });
    rowKeys_->addButtonKeys(CmdDown, {QKeySequence(Qt::ALT | Qt::Key_Down)}, [this] { rowKey(CmdDown); });
    rowHints_ = new RowHints(grid_);

    CmdAdd->setToolTip(QStringLiteral("Вставить пустую строку под текущей (Ctrl+Insert)"));
    CmdDel->setToolTip(QStringLiteral("Удалить текущую строку (Ctrl+Delete)"));
    CmdDown->setToolTip(QStringLiteral("Переместить текущую строку вниз (Alt+Вниз)"));
    CmdUp->setToolTip(QStringLiteral("Переместить текущую строку вверх (Alt+Вверх)"));
    CmdDiam->setToolTip(QStringLiteral("Вставить знак диаметра в текущую строку"));
    CmdDeg->setToolTip(QStringLiteral("Вставить знак градуса в текущую строку"));
    CmdPM->setToolTip(QStringLiteral("Вставить знак «плюс-минус» в текущую строку"));
    CmdSet->setToolTip(QStringLiteral("Сделать выбранную в чертеже заметку редактируемой и прочитать её строки"));
    CmdEdit->setToolTip(QStringLiteral("Открыть базу фраз этого типа надписи в текстовом редакторе"));
    CboZarnType->setToolTip(QStringLiteral("Категория фраз: её фразы предлагает список каждой строки (F4)"));

    // After a profile is applied, Ctrl+Z in the profile box takes it back.
    rowKeys_->shareUndoWith(CboProfile);

    // Only the user's click: a reading ticks the heading as part of the reading.
    connect(ChkHead, &QCheckBox::clicked, this, [this] { recordStep(stepPlace()); });
    connect(grid_, &RowGrid::textLeft, this, [this] { history_.endTyping(); });
}
