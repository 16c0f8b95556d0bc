#include "ui/phrase_search_popup.h"

#include "ui/design_font.h"
#include "text/phrase_matcher.h"
#include "note/shown_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int CategoryRole = Qt::UserRole + 1;
constexpr int PhraseRole = Qt::UserRole + 2;  // the phrase as the library holds it
constexpr int MinimumWidth = 560;  // pixels: a phrase and its category side by side
constexpr int ShownMatches = 12;  // lines of the list in sight
constexpr int LineSpacing = 6;  // pixels of a match's line beyond its font's height

// A match as one line: the phrase, cut short where it has to be, and its
// category in grey at the right end.
class MatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), option.fontMetrics.height() + LineSpacing);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.text.clear();
        const QWidget *view = item.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        // The ground, the selection and the focus frame, as the style draws them.
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

        constexpr int Margin = 4, Gap = 12;
        const QRect area = option.rect.adjusted(Margin, 0, -Margin, 0);
        const QFontMetrics metrics(option.font);
        const QString category = index.data(CategoryRole).toString();
        // A pixel more than the rounded width: the text's own width may lie just above it.
        const int categoryWidth = std::min(metrics.horizontalAdvance(category) + 1, area.width() / 3);
        const QRect phraseArea = area.adjusted(0, 0, -(categoryWidth + Gap), 0);
        const QRect categoryArea(area.right() - categoryWidth + 1, area.top(), categoryWidth, area.height());
        const bool selected = option.state.testFlag(QStyle::State_Selected);

        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(
            phraseArea, Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, phraseArea.width()));
        painter->setPen(selected ? QColor(220, 220, 220) : QColor(128, 128, 128));
        painter->drawText(categoryArea, Qt::AlignRight | Qt::AlignVCenter,
                          metrics.elidedText(category, Qt::ElideRight, categoryWidth));
        painter->restore();
    }
};

}  // namespace

PhraseSearchPopup::PhraseSearchPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup),
      query_(new QLineEdit(this)),
      matches_(new QListWidget(this)),
      status_(new QLabel(this))
{
    setObjectName(QStringLiteral("FrmFind"));
    // Never shown on a popup's border, but it names the window to the window system.
    setWindowTitle(QStringLiteral("Поиск фразы"));
    setFrameShape(QFrame::Box);
    // A window of its own takes no font from the window it opens over.
    setFont(tahomaFont());

    query_->setObjectName(QStringLiteral("TxtFind"));
    query_->setPlaceholderText(QStringLiteral("Поиск фразы во всех категориях"));
    query_->installEventFilter(this);
    connect(query_, &QLineEdit::textChanged, this, &PhraseSearchPopup::search);

    matches_->setObjectName(QStringLiteral("LstFind"));
    // The typing stays in the query line; the list follows its keys.
    matches_->setFocusPolicy(Qt::NoFocus);
    matches_->setUniformItemSizes(true);
    matches_->setSelectionMode(QAbstractItemView::SingleSelection);
    matches_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    matches_->setItemDelegate(new MatchDelegate(matches_));
    connect(matches_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        matches_->setCurrentItem(item);
        choose();
    });

    status_->setObjectName(QStringLiteral("LblFind"));
    status_->setForegroundRole(QPalette::PlaceholderText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(query_);
    layout->addWidget(matches_);
    layout->addWidget(status_);
    matches_->setFixedHeight(ShownMatches * (fontMetrics().height() + LineSpacing) + 2 * matches_->frameWidth());
}

PhraseSearchPopup::~PhraseSearchPopup() = default;

void PhraseSearchPopup::open(QWidget *field, int row, std::shared_ptr<const PhraseMatcher> matcher)
{
    matcher_ = std::move(matcher);
    row_ = row;
    query_->clear();
    search(QString());
    placeUnder(field);
    show();
    query_->setFocus(Qt::PopupFocusReason);
}

void PhraseSearchPopup::placeUnder(const QWidget *field)
{
    const QRect screen = field->screen()->availableGeometry();
    const int width = std::min(std::max(field->width(), MinimumWidth), screen.width());
    resize(width, sizeHint().height());
    QPoint at = field->mapToGlobal(QPoint(0, field->height()));
    // Above the field where the screen ends below it.
    if (at.y() + height() > screen.bottom() + 1)
        at.setY(field->mapToGlobal(QPoint(0, 0)).y() - height());
    at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - width)));
    move(at);
}

void PhraseSearchPopup::search(const QString &query)
{
    // One more than is shown tells whether there were more.
    const QVector<PhraseHit> hits
        = matcher_ ? matcher_->find(storedText(query), PhraseMatcher::DefaultLimit + 1) : QVector<PhraseHit>();
    const qsizetype shown = std::min<qsizetype>(hits.size(), PhraseMatcher::DefaultLimit);
    matches_->setUpdatesEnabled(false);
    matches_->clear();
    for (qsizetype i = 0; i < shown; ++i) {
        const QString phrase = shownText(hits[i].text);
        auto *item = new QListWidgetItem(phrase);
        item->setData(CategoryRole, shownText(hits[i].categoryName));
        item->setData(PhraseRole, hits[i].text);
        item->setToolTip(phrase);
        matches_->addItem(item);
    }
    if (shown > 0)
        matches_->setCurrentRow(0);
    matches_->setUpdatesEnabled(true);

    if (query.trimmed().isEmpty())
        status_->setText(QStringLiteral("Введите начала слов фразы, в любом порядке"));
    else if (shown == 0)
        status_->setText(QStringLiteral("Ничего не найдено"));
    else if (hits.size() > shown)
        status_->setText(QStringLiteral("Показаны первые %1 найденных").arg(shown));
    else
        status_->setText(QStringLiteral("Найдено: %1").arg(shown));
}

void PhraseSearchPopup::choose()
{
    const QListWidgetItem *item = matches_->currentItem();
    if (!item)
        return;
    const QString phrase = item->data(PhraseRole).toString();
    const int row = row_;
    // Closed first: the focus is back in the row when the choice reaches it,
    // as after a pick from the row's own list.
    hide();
    emit phraseChosen(row, phrase);
}

bool PhraseSearchPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != query_ || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QCoreApplication::sendEvent(matches_, event);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        return true;
    case Qt::Key_Escape:
        hide();
        return true;
    default:
        return false;
    }
}

void PhraseSearchPopup::hideEvent(QHideEvent *event)
{
    // A library read anew meanwhile is not held on to by a closed search.
    matcher_.reset();
    matches_->clear();
    QFrame::hideEvent(event);
}
