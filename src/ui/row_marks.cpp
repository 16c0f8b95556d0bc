/*
 * Gathers the marks that several sources find in a line edit's text and hands them, in source
 * order, to that edit's one underline painter. A text change or a source's signal leads to a
 * refresh, which asks every live source again and replaces the painter's whole set. The tooltip
 * reads the marks back from the painter, while a right click asks the sources afresh and builds a
 * menu from their answers. Edits and sources may be registered in either order, since each
 * registration introduces the newcomer to those already there.
 */
#include "ui/row_marks.h"

#include "ui/mark_underline.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

QList<MarkAction> MarkSource::menuActions(QLineEdit *edit, int position)
{
    return actionsAt(marks(edit), position);
}

QList<MarkAction> MarkSource::actionsAt(const QVector<TextMark> &marks, int position)
{
    QList<MarkAction> actions;
    // Both ends of a span count as covered, so with spans 0 to 3 and 3 to 6 a click at position 3
    // gathers the actions of both, with a separator between them.
    for (const TextMark &mark : marks) {
        if (!mark.covers(position) || !mark.actions)
            continue;
        const QList<MarkAction> own = mark.actions();
        if (own.isEmpty())
            continue;
        // The separator waits until a later mark really has entries, so the list neither starts
        // nor ends with one added here.
        if (!actions.isEmpty())
            actions.append(MarkAction::separator());
        actions += own;
    }
    return actions;
}

RowMarks::RowMarks(QObject *parent)
    : QObject(parent)
{ }

RowMarks::~RowMarks() = default;

void RowMarks::addSource(MarkSource *source)
{
    sources_.append(source);
    connect(source, &MarkSource::marksChanged, this, [this](QLineEdit *edit) {
        if (edit)
            refresh(edit);
        else
            refreshAll();
    });
    // Edits attached before this source came would otherwise never be watched by it; attach() does
    // the same for later edits.
    for (auto field = fields_.cbegin(); field != fields_.cend(); ++field)
        source->watch(field.key());
    refreshAll();
}

void RowMarks::attach(QLineEdit *edit)
{
    fields_.insert(edit, new MarkUnderline(edit));
    edit->installEventFilter(this);
    // A right click on the field's frame comes to the combo box around the edit.
    if (auto *box = qobject_cast<QComboBox *>(edit->parentWidget()))
        box->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { refresh(edit); });
    // By the time this signal arrives the line edit is partly destroyed, so the pointer serves
    // only as the key to remove.
    connect(edit, &QObject::destroyed, this, [this, edit] { fields_.remove(edit); });
    for (MarkSource *source : std::as_const(sources_)) {
        if (source)
            source->watch(edit);
    }
    refresh(edit);
}

void RowMarks::refresh(QLineEdit *edit)
{
    const auto field = fields_.constFind(edit);
    // The painter is held weakly and may be gone before its entry is; such a field is skipped.
    if (field == fields_.cend() || !*field)
        return;
    QVector<TextMark> marks;
    for (const MarkSource *source : std::as_const(sources_)) {
        if (source)
            marks += source->marks(edit);
    }
    (*field)->setMarks(edit->text(), marks);
}

void RowMarks::refreshAll()
{
    for (auto field = fields_.cbegin(); field != fields_.cend(); ++field)
        refresh(field.key());
}

QString RowMarks::messageAt(const QLineEdit *edit, int position) const
{
    const auto field = fields_.constFind(const_cast<QLineEdit *>(edit));
    if (field == fields_.cend() || !*field)
        return {};
    // The marks drawn now, of the text as it is.
    for (const TextMark &mark : (*field)->marks()) {
        if (mark.covers(position) && !mark.message.isEmpty())
            return mark.message;
    }
    return {};
}

bool RowMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ContextMenu)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (auto *box = qobject_cast<QComboBox *>(watched))
        edit = box->lineEdit();
    if (!edit || !fields_.contains(edit))
        return false;
    const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
    showMenu(edit, menuEvent->pos(), menuEvent->globalPos());
    return true;
}

void RowMarks::showMenu(QLineEdit *edit, QPoint at, QPoint globalAt)
{
    const int position = edit->cursorPositionAt(at);
    QList<QList<MarkAction>> groups;
    for (MarkSource *source : std::as_const(sources_)) {
        if (source)
            groups.append(source->menuActions(edit, position));
    }
    // The menu lives until exec() returns, which keeps it valid as the context of its entries'
    // connections.
    const std::unique_ptr<QMenu> menu = markMenu(*edit, groups);
    if (editMenuHook_)
        editMenuHook_(menu.get());
    menu->exec(globalAt);
}

std::unique_ptr<QMenu> RowMarks::markMenu(QLineEdit &edit, const QList<QList<MarkAction>> &groups)
{
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    menu->setObjectName(QStringLiteral("RowMarkMenu"));
    // Everything is inserted before this first standard entry, so groups and entries keep their
    // given order. With no standard entries it is null, and inserting before null appends.
    QAction *editing = menu->actions().value(0);
    QFont emphasised = menu->font();
    emphasised.setBold(true);
    for (const QList<MarkAction> &group : groups) {
        if (group.isEmpty())
            continue;
        for (const MarkAction &entry : group) {
            if (entry.isSeparator()) {
                menu->insertSeparator(editing);
                continue;
            }
            auto *action = new QAction(entry.text, menu.get());
            if (entry.chosen)
                QObject::connect(action, &QAction::triggered, menu.get(), entry.chosen);
            else
                action->setEnabled(false);
            if (entry.emphasised)
                action->setFont(emphasised);
            menu->insertAction(editing, action);
        }
        menu->insertSeparator(editing);
    }
    return menu;
}
