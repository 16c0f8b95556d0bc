#include "ui/row_hints.h"

#include "ui/phrase_field.h"
#include "ui/row_grid.h"
#include "ui/row_marks.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// The room an item of a list takes beside its text: the focus frame and a
// blank on either side.
int itemMargins(const QWidget *view)
{
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 8;
}

}  // namespace

RowHints::RowHints(RowGrid *grid)
    : QObject(grid)
{
    grid->addControlsHook([this](const RowGrid::ControlSet &controls) {
        controls.check->setToolTip(checkTip());
        controls.marker->setToolTip(markerTip());
        controls.split->setToolTip(splitTip());
        fitOut(controls.text);
    });
}

QString RowHints::checkTip()
{
    return QStringLiteral("Нумеровать строку при автонумерации; без отметки строка продолжает "
                          "предыдущий пункт («->»)");
}

QString RowHints::markerTip()
{
    return QStringLiteral("Номер строки; выбирается, когда автонумерация выключена");
}

QString RowHints::splitTip()
{
    return QStringLiteral("Разделить список на две заметки: эта строка последняя в первой; "
                          "на последней строке список остаётся одной заметкой");
}

QString RowHints::keysTip()
{
    return QStringLiteral("F3, Ctrl+F — поиск фразы; F4 — список; Ctrl+Insert, Ctrl+Delete — вставить, "
                          "удалить строку; Alt+Вверх, Alt+Вниз — переместить; Ctrl+Z, Ctrl+Y — отмена, возврат; "
                          "F7 — проверка");
}

void RowHints::setMarks(const RowMarks *marks)
{
    marks_ = marks;
}

bool RowHints::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        if (auto *view = qobject_cast<QAbstractItemView *>(watched->parent()))
            return showPhraseTip(view, event);
        // Over the text, or over the field's arrow beside it.
        auto *under = static_cast<QWidget *>(watched);
        auto *field = qobject_cast<QComboBox *>(qobject_cast<QLineEdit *>(watched) ? watched->parent() : watched);
        if (field && fields_.contains(field)) {
            showTextTip(field, under, static_cast<QHelpEvent *>(event));
            return true;
        }
    }
    return false;
}

void RowHints::showTextTip(QComboBox *field, QWidget *under, const QHelpEvent *help)
{
    QLineEdit *edit = field->lineEdit();
    const QString text = edit->text();
    QString said;
    if (under == edit && marks_)
        said = marks_->messageAt(edit, edit->cursorPositionAt(help->pos()));
    // The room the field gives its text: inside its margins, two pixels a side.
    const QMargins margins = edit->textMargins();
    const int room = edit->width() - margins.left() - margins.right() - 4;
    if (said.isEmpty() && edit->fontMetrics().horizontalAdvance(text) > room)
        said = text;
    // Rich text, so that a long text wraps; the keys stay on one line.
    QString tip = QStringLiteral("<p style='white-space:pre'>%1</p>").arg(keysTip().toHtmlEscaped());
    if (!said.isEmpty())
        tip.prepend(QStringLiteral("<p>%1</p>").arg(said.toHtmlEscaped()));
    QToolTip::showText(help->globalPos(), tip, under);
}

void RowHints::fitOut(QComboBox *list)
{
    fields_.append(list);
    list->installEventFilter(this);
    list->lineEdit()->installEventFilter(this);
    list->view()->viewport()->installEventFilter(this);
    // Each phrase on one line, cut at the list's edge rather than in the middle.
    list->view()->setTextElideMode(Qt::ElideRight);
    if (auto *field = dynamic_cast<PhraseField *>(list))
        field->setBeforePopup([this](QComboBox *opening) { fit(opening); });
}

void RowHints::fit(QComboBox *field)
{
    QAbstractItemView *view = field->view();
    const int scrollBar = field->count() > field->maxVisibleItems()
        ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view)
        : 0;
    int width = phraseWidth(field) + itemMargins(view) + 2 * view->frameWidth() + scrollBar + 4;
    if (const QScreen *screen = field->screen())
        width = std::min(width, screen->availableGeometry().width());
    // The list opens at least as wide as the field; the popup takes this as its least width.
    view->setMinimumWidth(std::max(width, field->width()));
}

int RowHints::phraseWidth(const QComboBox *field)
{
    const QAbstractItemModel *model = field->model();
    const QModelIndex root = field->rootModelIndex();
    if (measuredWidth_ >= 0 && model == measuredModel_ && measuredRoot_.isValid() && measuredRoot_ == root)
        return measuredWidth_;
    const QFontMetrics metrics(field->view()->font());
    int widest = 0;
    for (int i = 0, n = model->rowCount(root); i < n; ++i)
        widest = std::max(widest,
                          metrics.horizontalAdvance(model->index(i, field->modelColumn(), root).data().toString()));
    measuredModel_ = model;
    measuredRoot_ = root;
    measuredWidth_ = widest;
    return widest;
}

bool RowHints::showPhraseTip(QAbstractItemView *view, QEvent *event)
{
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = view->indexAt(help->pos());
    const QString phrase = index.data().toString();
    const int room = view->visualRect(index).width() - itemMargins(view);
    if (!index.isValid() || view->fontMetrics().horizontalAdvance(phrase) <= room) {
        QToolTip::hideText();
        return true;
    }
    // Rich text, so that a phrase wider than the screen wraps in its tooltip.
    QToolTip::showText(help->globalPos(), QStringLiteral("<p>%1</p>").arg(phrase.toHtmlEscaped()), view,
                       view->visualRect(index));
    return true;
}
