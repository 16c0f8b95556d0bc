#include "row_grid.h"

#include "marker_list.h"
#include "phrase_field.h"
#include "phrase_model.h"
#include "twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

using namespace RowGeometry;

namespace {

// Lefts and widths inside FrmZarn; every row takes the Lefts of row 0.
constexpr int CheckLeft = 120, CheckWidth = 255;
constexpr int MarkerLeft = 480, MarkerWidth = 735;
constexpr int TextLeft = 1320, TextWidth = 6735;
constexpr int SplitLeft = 8100, SplitWidth = 195;
constexpr int ScrollLeft = 8520, ScrollWidth = 255;

// The rows in sight and the one beyond them.
constexpr int ControlSets = VisibleRows + 1;

QString indexed(const char *name, int row)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row);
}

} // namespace

RowGrid::RowGrid(QWidget *parent, QWidget *tabBefore)
    : QFrame(parent),
      scroll_(new QScrollBar(Qt::Vertical, this)),
      tabBefore_(tabBefore),
      splitGroup_(new QButtonGroup(this)),
      checkGroup_(new QButtonGroup(this)),
      markerModel_(new QStringListModel(this)),
      phraseModel_(new PhraseModel(this)),
      noCompletion_(new QCompleter(this))
{
    setObjectName(QStringLiteral("FrmZarn"));
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Sunken);

    scroll_->setObjectName(QStringLiteral("VScroll1"));
    scroll_->setRange(0, 0);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(VisibleRows);
    // Rows move when the thumb is let go, not during the drag.
    scroll_->setTracking(false);
    // In the tab order, so that rows beyond the tenth can be reached from the keyboard.
    scroll_->setFocusPolicy(Qt::TabFocus);
    scroll_->hide();
    connect(scroll_, &QScrollBar::valueChanged, this, &RowGrid::PlaceRows);
    if (tabBefore)
        QWidget::setTabOrder(tabBefore, scroll_);

    splitGroup_->setExclusive(true);
    // Ungrouped, a check box being cleared searches all its siblings (every
    // control of every row) for an exclusive partner; a group of its own spares that.
    checkGroup_->setExclusive(false);
    installEventFilter(this);

    controls_.reserve(ControlSets);
    resizeToRows(0);
    mapRows();
}

QComboBox *RowGrid::textField(int row) const
{
    for (const RowControls &controls : controls_) {
        if (controls.row == row)
            return controls.text;
    }
    return nullptr;
}

QLineEdit *RowGrid::focusText(int row)
{
    if (!textField(row))
        mapRows(row);
    QComboBox *field = textField(row);
    field->setFocus(Qt::OtherFocusReason);
    return field->lineEdit();
}

int RowGrid::textFocusRow() const
{
    const int k = controlsOf(window()->focusWidget());
    if (k < 0)
        return -1;
    const QWidget *focused = window()->focusWidget();
    const RowControls &controls = controls_[k];
    return focused == controls.text || focused == controls.text->lineEdit() ? controls.row : -1;
}

void RowGrid::pickPhrase(int row, const QString &phrase)
{
    // The list has put its phrase into the field already; a phrase from
    // elsewhere is put there the same way, the caret after it.
    if (QComboBox *field = textField(row); field && field->lineEdit()->text() != phrase)
        field->lineEdit()->setText(phrase);
    shown_.setText(row, phrase);
    emit phrasePicked(row, phrase);
}

int RowGrid::rowOf(const QLineEdit *edit) const
{
    for (const RowControls &controls : controls_) {
        if (controls.text->lineEdit() == edit)
            return controls.row;
    }
    return -1;
}

void RowGrid::setTextFieldHook(std::function<void(QLineEdit *)> hook)
{
    textFieldHook_ = std::move(hook);
    for (const RowControls &controls : std::as_const(controls_))
        textFieldHook_(controls.text->lineEdit());
}

void RowGrid::setMarkerList(const MarkerList &markers)
{
    markerModel_->setStringList(markers.entries());
    for (const RowControls &controls : std::as_const(controls_))
        controls.marker->setCurrentIndex(-1);
    for (RowControls &controls : controls_) {
        if (controls.row >= 0)
            showRow(controls, false);
    }
}

void RowGrid::setPhraseLibrary(const PhraseLibrary &library)
{
    phraseModel_->setLibrary(library);
    // A new library empties the text fields; each gets its row's text back.
    for (RowControls &controls : controls_) {
        if (controls.row >= 0)
            showRow(controls, false);
    }
}

void RowGrid::RefillPhraseLists(int category)
{
    // Moving the lists' root leaves every edit text as it stands.
    category_ = category;
    const QModelIndex root = phraseModel_->categoryRoot(category);
    for (const RowControls &controls : std::as_const(controls_)) {
        if (controls.text->rootModelIndex() != root)
            controls.text->setRootModelIndex(root);
    }
    // Refilling a row's list puts its text back: a change made by the program,
    // which records the insertion point after the text like any such change.
    for (int i = 0; i < count(); ++i)
        emit textSet(i, int(shown_.row(i).text.size()));
}

void RowGrid::addControls()
{
    const int k = int(controls_.size());
    RowControls controls;

    controls.check = new QCheckBox(this);
    checkGroup_->addButton(controls.check);
    connect(controls.check, &QCheckBox::clicked, this,
            [this, k](bool checked) { emit checkClicked(controls_[k].row, checked); });

    // All rows share one list of markers: the entries never change while the window lives.
    controls.marker = new QComboBox(this);
    controls.marker->setModel(markerModel_);
    controls.marker->setCurrentIndex(-1);
    connect(controls.marker, &QComboBox::activated, this,
            [this, k](int position) { emit markerPicked(controls_[k].row, position); });

    // All rows share one phrase model, each list rooted at the chosen category.
    // The row's text lives in its line edit, never as an index into that list.
    controls.text = new PhraseField(this);
    // A line edit that already has a completer spares the combo box building
    // its own over the phrase list, only to have it removed. The rows complete nothing.
    auto *edit = new QLineEdit(controls.text);
    edit->setCompleter(noCompletion_);
    // A row is one line of a note, and nothing bounds a note's line: the
    // line edit's own limit (32767) would cut a long row at its first edit.
    edit->setMaxLength(std::numeric_limits<int>::max());
    controls.text->setLineEdit(edit);
    controls.text->setInsertPolicy(QComboBox::NoInsert);
    controls.text->setCompleter(nullptr);
    controls.text->setModel(phraseModel_);
    controls.text->setRootModelIndex(phraseModel_->categoryRoot(category_));
    edit->setText(QString());
    QComboBox *text = controls.text;
    // The field's own change is the shown table's too: a row scrolled out of
    // sight and back, or shown again, keeps what was typed or picked.
    connect(edit, &QLineEdit::textEdited, this, [this, k, text](const QString &typed) {
        shown_.setText(controls_[k].row, typed);
        emit textEdited(controls_[k].row, typed, text->lineEdit()->cursorPosition());
    });
    connect(text, &QComboBox::activated, this,
            [this, k, text] { pickPhrase(controls_[k].row, text->lineEdit()->text()); });
    if (textFieldHook_)
        textFieldHook_(edit);

    controls.split = new QRadioButton(this);
    splitGroup_->addButton(controls.split);
    connect(controls.split, &QRadioButton::clicked, this, [this, k] { emit splitMarkClicked(controls_[k].row); });

    for (QWidget *widget : {static_cast<QWidget *>(controls.check), static_cast<QWidget *>(controls.marker),
                            static_cast<QWidget *>(controls.text), static_cast<QWidget *>(controls.split)}) {
        widget->installEventFilter(this);
        widget->hide();
    }
    controls_.append(controls);
}

int RowGrid::focusedRow() const
{
    // The window's own focus child: it stays the row's while another window is active.
    const int k = controlsOf(window()->focusWidget());
    return k >= 0 ? controls_[k].row : -1;
}

int RowGrid::controlsOf(const QObject *widget) const
{
    if (!widget)
        return -1;
    for (int k = 0; k < controls_.size(); ++k) {
        const RowControls &controls = controls_[k];
        if (widget == controls.check || widget == controls.marker || widget == controls.text
            || widget == controls.text->lineEdit() || widget == controls.split)
            return k;
    }
    return -1;
}

void RowGrid::mapRows(int spare)
{
    const int n = count();
    const int first = scroll_->value();
    const int end = std::min(n, first + int(VisibleRows));
    const auto inSight = [first, end](int row) { return row >= first && row < end; };
    if (spare < 0) {
        // The focus stays in its row when the row scrolls out of sight.
        const int focused = focusedRow();
        if (focused >= 0 && focused < n && !inSight(focused))
            spare = focused;
    }
    if (spare < 0)
        spare = end < n ? end : first - 1;

    std::vector<int> rows;
    for (int row = first; row < end; ++row)
        rows.push_back(row);
    if (spare >= 0 && spare < n && !inSight(spare))
        rows.push_back(spare);
    std::sort(rows.begin(), rows.end());

    // A set that shows a wanted row keeps it: the focus and the typing stay where they are.
    std::vector<int> setOf(rows.size(), -1);
    std::vector<bool> taken(size_t(controls_.size()), false);
    for (int k = 0; k < controls_.size(); ++k) {
        const auto it = std::lower_bound(rows.begin(), rows.end(), controls_[k].row);
        if (it != rows.end() && *it == controls_[k].row) {
            setOf[size_t(it - rows.begin())] = k;
            taken[size_t(k)] = true;
        }
    }
    bool moved = false;
    size_t free = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (setOf[i] >= 0)
            continue;
        while (free < taken.size() && taken[free])
            ++free;
        if (free == taken.size()) {
            addControls();
            taken.push_back(false);
        }
        setOf[i] = int(free);
        taken[free] = true;
        controls_[qsizetype(free)].row = rows[i];
        moved = true;
    }
    for (int k = 0; k < controls_.size(); ++k) {
        RowControls &controls = controls_[k];
        if (taken[size_t(k)] || controls.row < 0)
            continue;
        // A set without a row has no name: no row is found in it.
        controls.row = -1;
        for (QWidget *widget : {static_cast<QWidget *>(controls.check), static_cast<QWidget *>(controls.marker),
                                static_cast<QWidget *>(controls.text), static_cast<QWidget *>(controls.split)}) {
            widget->hide();
            widget->setObjectName(QString());
        }
    }

    const int splitRow = shown_.splitMarkRow();
    if (QAbstractButton *checked = splitGroup_->checkedButton()) {
        const int k = controlsOf(checked);
        if (controls_[k].row < 0 || controls_[k].row != splitRow) {
            // An exclusive group refuses to clear its checked button.
            splitGroup_->setExclusive(false);
            checked->setChecked(false);
            splitGroup_->setExclusive(true);
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        RowControls &controls = controls_[setOf[i]];
        const bool renamed = controls.check->objectName() != indexed("ChkN", controls.row);
        showRow(controls, renamed);
    }
    if (moved) {
        QWidget *previous = scroll_;
        for (size_t i = 0; i < rows.size(); ++i) {
            const RowControls &controls = controls_[setOf[i]];
            QWidget::setTabOrder(previous, controls.split);
            QWidget::setTabOrder(controls.split, controls.check);
            QWidget::setTabOrder(controls.check, controls.marker);
            QWidget::setTabOrder(controls.marker, controls.text);
            previous = controls.text;
        }
    }
}

void RowGrid::showRow(RowControls &controls, bool renamed)
{
    const int i = controls.row;
    if (renamed) {
        controls.check->setObjectName(indexed("ChkN", i));
        controls.marker->setObjectName(indexed("CboN", i));
        controls.text->setObjectName(indexed("CboZarn", i));
        controls.split->setObjectName(indexed("OptSep", i));
    }
    const Row &row = shown_.row(i);
    QLineEdit *edit = controls.text->lineEdit();
    if (edit->text() != row.text)
        edit->setText(row.text);
    if (controls.marker->currentIndex() != row.marker)
        controls.marker->setCurrentIndex(row.marker);
    if (controls.check->isChecked() != row.numbered)
        controls.check->setChecked(row.numbered);
    const bool checkEnabled = shown_.checkEnabled(i);
    if (controls.check->isEnabled() != checkEnabled)
        controls.check->setEnabled(checkEnabled);
    const bool markerEnabled = shown_.markerEnabled(i);
    if (controls.marker->isEnabled() != markerEnabled)
        controls.marker->setEnabled(markerEnabled);
    if (row.splitMark && !controls.split->isChecked())
        controls.split->setChecked(true);
    placeRow(controls, scroll_->value());
    if (controls.text->isHidden()) {
        for (QWidget *widget : {static_cast<QWidget *>(controls.check), static_cast<QWidget *>(controls.marker),
                                static_cast<QWidget *>(controls.text), static_cast<QWidget *>(controls.split)})
            widget->show();
    }
}

void RowGrid::placeRow(const RowControls &controls, int scrollPosition)
{
    const int top = RowGap + (controls.row - scrollPosition) * RowPitch;
    setGeometryTwips(controls.check, CheckLeft, top, CheckWidth, ControlHeight);
    setGeometryTwips(controls.marker, MarkerLeft, top, MarkerWidth, ControlHeight);
    setGeometryTwips(controls.text, TextLeft, top, TextWidth, ControlHeight);
    setGeometryTwips(controls.split, SplitLeft, top, SplitWidth, ControlHeight);
}

void RowGrid::PlaceRows()
{
    mapRows();
}

void RowGrid::resizeToRows(int previousCount)
{
    const int n = count();
    if (n == previousCount)
        return;
    const int grown = (std::min<int>(n, VisibleRows) - 1) * RowPitch;
    const bool scrolled = n > VisibleRows;
    const QSize before = size();
    resize(twipsToPixels(scrolled ? WideFrameWidth : NarrowFrameWidth), twipsToPixels(OneRowFrameHeight + grown));
    setGeometryTwips(scroll_, ScrollLeft, RowGap, ScrollWidth, OneRowScrollHeight + grown);
    // Lowering the maximum pulls a position beyond it down, which places the rows again.
    scroll_->setMaximum(std::max<int>(0, n - VisibleRows));
    scroll_->setVisible(scrolled);
    if (size() != before || previousCount == 0)
        emit sizeChanged(size());
}

void RowGrid::showTable(const RowTable &table)
{
    const RowTable before = std::exchange(shown_, table);
    resizeToRows(before.count());
    mapRows();
    // The program set a row's text: whether its field stands in sight or not,
    // the caret ends after the text, as a field that is set puts it.
    for (int i = 0; i < count(); ++i) {
        const QString &text = shown_.row(i).text;
        if (text == (i < before.count() ? before.row(i).text : QString()))
            continue;
        const QComboBox *field = textField(i);
        emit textSet(i, field ? field->lineEdit()->cursorPosition() : int(text.size()));
    }
}

bool RowGrid::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel) {
        // The wheel over the rows scrolls them; it never changes a row's text or marker.
        if (scroll_->isVisible())
            QCoreApplication::sendEvent(scroll_, event);
        return true;
    }
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;
    const int k = controlsOf(watched);
    if (k < 0 || controls_[k].row < 0)
        return false;
    const RowControls &controls = controls_[k];
    if (watched == controls.text) {
        if (type == QEvent::FocusIn)
            emit textFocused(controls.row);
        else
            emit textLeft(controls.row);
    } else if (type == QEvent::FocusIn) {
        emit sideFocused();
    }
    return false;
}
