#include "ui/row_grid.h"

#include "note/marker_list.h"
#include "ui/phrase_field.h"
#include "ui/phrase_model.h"
#include "note/shown_text.h"
#include "ui/twips.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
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

// Lines of a marker list in sight while it is open.
constexpr int MarkerListLines = 20;

// The application's style, with pick-only lists that drop down below their
// box, as many lines high as the box allows. Some styles open such a list
// over the box instead, as high as the screen: a hundred markers and more.
class DropDownListStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QString indexed(const char *name, int row)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row);
}

}  // namespace

RowGrid::RowGrid(QWidget *parent, QWidget *tabBefore)
    : QFrame(parent),
      scroll_(new QScrollBar(Qt::Vertical, this)),
      tabBefore_(tabBefore),
      splitGroup_(new QButtonGroup(this)),
      checkGroup_(new QButtonGroup(this)),
      markerModel_(new QStringListModel(this)),
      markerStyle_(new DropDownListStyle),
      phraseModel_(new PhraseModel(this)),
      noCompletion_(new QCompleter(this))
{
    setObjectName(QStringLiteral("FrmZarn"));
    markerStyle_->setParent(this);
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

QLineEdit *RowGrid::focusText(int row, std::optional<int> caret)
{
    if (!textField(row))
        mapRows(row);
    QComboBox *field = textField(row);
    field->setFocus(Qt::OtherFocusReason);
    bringIntoSight(row);
    QLineEdit *edit = field->lineEdit();
    if (caret) {
        edit->deselect();
        edit->setCursorPosition(*caret);
    }
    return edit;
}

int RowGrid::caretPosition(int row) const
{
    const QComboBox *field = textField(row);
    if (!field)
        return 0;
    const QLineEdit *edit = field->lineEdit();
    return row == leftRow_ && !field->hasFocus() ? leftCaret_ : edit->cursorPosition();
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
    // The list has put its phrase into the field already, as it shows it; a
    // phrase from elsewhere is put there the same way, the caret after it.
    const QString stored = storedText(phrase);
    const QString shown = shownText(stored);
    if (QComboBox *field = textField(row); field && field->lineEdit()->text() != shown)
        field->lineEdit()->setText(shown);
    shown_.setText(row, stored);
    emit phrasePicked(row, stored);
}

int RowGrid::rowOf(const QLineEdit *edit) const
{
    for (const RowControls &controls : controls_) {
        if (controls.text->lineEdit() == edit)
            return controls.row;
    }
    return -1;
}

void RowGrid::addControlsHook(std::function<void(const ControlSet &)> hook)
{
    for (const RowControls &controls : std::as_const(controls_))
        hook(controls);
    controlsHooks_.append(std::move(hook));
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
    controls.marker->setStyle(markerStyle_);
    controls.marker->setMaxVisibleItems(MarkerListLines);
    controls.marker->setModel(markerModel_);
    // The wheel over a row scrolls the rows: it takes no focus to a row's
    // list or text, which would leave the row being typed in.
    controls.marker->setFocusPolicy(Qt::StrongFocus);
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
    controls.text->setFocusPolicy(Qt::StrongFocus);
    controls.text->setInsertPolicy(QComboBox::NoInsert);
    controls.text->setCompleter(nullptr);
    controls.text->setModel(phraseModel_);
    controls.text->setRootModelIndex(phraseModel_->categoryRoot(category_));
    edit->setText(QString());
    QComboBox *text = controls.text;
    // The field's own change is the shown table's too: a row scrolled out of
    // sight and back, or shown again, keeps what was typed or picked.
    connect(edit, &QLineEdit::textEdited, this, [this, k, edit](const QString &typed) {
        const int row = controls_[k].row;
        const int caret = edit->cursorPosition();
        // A currency sign typed or pasted is shown as the diameter it stands for.
        const QString stored = storedText(typed);
        if (const QString shown = shownText(stored); shown != typed) {
            edit->setText(shown);
            edit->setCursorPosition(caret);
        }
        shown_.setText(row, stored);
        // A row scrolled away by the wheel comes back into sight as it is typed in.
        if (!inSight(row))
            bringIntoSight(row);
        emit textEdited(row, stored, caret);
    });
    connect(text, &QComboBox::activated, this,
            [this, k, text] { pickPhrase(controls_[k].row, text->lineEdit()->text()); });

    controls.split = new QRadioButton(this);
    splitGroup_->addButton(controls.split);
    connect(controls.split, &QRadioButton::clicked, this, [this, k] { emit splitMarkClicked(controls_[k].row); });

    for (QWidget *widget : {static_cast<QWidget *>(controls.check), static_cast<QWidget *>(controls.marker),
                            static_cast<QWidget *>(controls.text), static_cast<QWidget *>(controls.split)}) {
        widget->installEventFilter(this);
        widget->hide();
    }
    controls_.append(controls);
    for (const auto &hook : std::as_const(controlsHooks_))
        hook(controls);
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
    std::vector<int> lent;  // the sets that show another row now, or none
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
        lent.push_back(int(free));
        moved = true;
    }
    for (int k = 0; k < controls_.size(); ++k) {
        RowControls &controls = controls_[k];
        if (taken[size_t(k)] || controls.row < 0)
            continue;
        // A set without a row has no name: no row is found in it.
        controls.row = -1;
        lent.push_back(k);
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
    for (int k : lent)
        emit textFieldLent(controls_[k].text->lineEdit());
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
    if (const QString shown = shownText(row.text); edit->text() != shown) {
        edit->setText(shown);
        // A row not being typed in shows its beginning, like a row left.
        if (!controls.text->hasFocus())
            edit->setCursorPosition(0);
    }
    if (controls.marker->currentIndex() != row.marker)
        controls.marker->setCurrentIndex(row.marker);
    if (controls.check->isChecked() != row.numbered)
        controls.check->setChecked(row.numbered);
    const bool checkEnabled = shown_.checkEnabled();
    if (controls.check->isEnabled() != checkEnabled)
        controls.check->setEnabled(checkEnabled);
    const bool markerEnabled = shown_.markerEnabled();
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

void RowGrid::scrollToTop()
{
    scroll_->setValue(0);
}

bool RowGrid::inSight(int row) const
{
    const int first = scroll_->value();
    return row >= first && row < first + VisibleRows;
}

void RowGrid::bringIntoSight(int row)
{
    const int first = scroll_->value();
    if (row < first)
        scroll_->setValue(row);
    else if (row >= first + VisibleRows)
        scroll_->setValue(row - VisibleRows + 1);
    else
        // The spare controls may still show a row out of sight that had the
        // focus before; they go back to the row below the sight.
        mapRows();
}

QWidget *RowGrid::control(const RowControls &controls, Stop stop)
{
    switch (stop) {
    case Stop::Split:
        return controls.split;
    case Stop::Check:
        return controls.check;
    case Stop::Marker:
        return controls.marker;
    case Stop::Text:
        break;
    }
    return controls.text;
}

bool RowGrid::isStop(Place place) const
{
    switch (place.stop) {
    case Stop::Split:
        // An option group: only the selected option is a stop.
        return shown_.row(place.row).splitMark;
    case Stop::Check:
        return shown_.checkEnabled();
    case Stop::Marker:
        return shown_.markerEnabled();
    case Stop::Text:
        break;
    }
    return true;
}

std::optional<RowGrid::Place> RowGrid::nextStop(Place from, bool next) const
{
    constexpr int Stops = 4;
    const int end = count() * Stops;
    for (int at = from.row * Stops + int(from.stop) + (next ? 1 : -1); at >= 0 && at < end; at += next ? 1 : -1) {
        const Place place {at / Stops, Stop(at % Stops)};
        if (isStop(place))
            return place;
    }
    return std::nullopt;
}

RowGrid::Place RowGrid::firstStop() const
{
    // A row's text is always a stop.
    const Place first {0, Stop::Split};
    return isStop(first) ? first : *nextStop(first, true);
}

void RowGrid::focusStop(Place place, Qt::FocusReason reason)
{
    bringIntoSight(place.row);
    for (const RowControls &controls : std::as_const(controls_)) {
        if (controls.row == place.row)
            control(controls, place.stop)->setFocus(reason);
    }
}

// The widget Qt's own tab order reaches from `from`, by the test Qt makes of
// a tab stop; with outsideOnly, the first one outside the grid.
QWidget *RowGrid::chainNeighbour(QWidget *from, bool next, bool outsideOnly) const
{
    const QWidget *top = window();
    for (QWidget *w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled() && w->isVisibleTo(top)
            && w->window() == top && !(outsideOnly && isAncestorOf(w)))
            return w;
    }
    return nullptr;
}

bool RowGrid::tabFocus(bool next)
{
    QWidget *focus = window()->focusWidget();
    if (!focus)
        return false;
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const int last = count() - 1;
    if (!isAncestorOf(focus)) {
        // Into the rows from outside: at the first row going forward (the
        // scroll bar, shown, stands before it), at the last going back,
        // whichever rows are in sight.
        const QWidget *into = chainNeighbour(focus, next, false);
        if (!into || !isAncestorOf(into) || into == scroll_)
            return false;
        focusStop(next ? firstStop() : Place {last, Stop::Text}, reason);
        return true;
    }
    std::optional<Place> to;
    if (focus == scroll_) {
        if (!next)
            return false;
        to = firstStop();
    } else {
        const int k = controlsOf(focus);
        if (k < 0 || controls_[k].row < 0)
            return false;
        const RowControls &controls = controls_[k];
        Stop stop = Stop::Text;
        for (Stop s : {Stop::Split, Stop::Check, Stop::Marker}) {
            if (focus == control(controls, s))
                stop = s;
        }
        to = nextStop({controls.row, stop}, next);
        if (!to && !next && scroll_->isVisible()) {
            scroll_->setFocus(reason);
            return true;
        }
    }
    if (to) {
        focusStop(*to, reason);
        return true;
    }
    // Beyond the rows the window's tab order goes on.
    if (QWidget *outside = chainNeighbour(focus, next, true)) {
        outside->setFocus(reason);
        return true;
    }
    return false;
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
    // the insertion point is after the text, where a field that is set puts
    // its caret (a field not typed in then shows its beginning all the same).
    for (int i = 0; i < count(); ++i) {
        const QString &text = shown_.row(i).text;
        if (text != (i < before.count() ? before.row(i).text : QString()))
            emit textSet(i, int(text.size()));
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
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::KeyPress)
        return false;
    const int k = controlsOf(watched);
    if (k < 0 || controls_[k].row < 0)
        return false;
    const RowControls &controls = controls_[k];
    if (type == QEvent::KeyPress)
        return watched == controls.text && textKey(controls, static_cast<QKeyEvent *>(event));
    const int row = controls.row;
    if (type == QEvent::FocusIn) {
        // Whatever gave it the focus, the row is seen.
        bringIntoSight(row);
        if (watched == controls.text) {
            if (row == leftRow_)
                leftRow_ = -1;
            emit textFocused(row);
        } else {
            emit sideFocused();
        }
    } else if (watched == controls.text) {
        leaveText(controls, static_cast<QFocusEvent *>(event));
        emit textLeft(row);
    }
    return false;
}

bool RowGrid::textKey(const RowControls &controls, const QKeyEvent *key)
{
    // Keys that would step the closed list through its phrases, each
    // replacing the row's text, move to another row instead.
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_PageUp:
        step = -int(VisibleRows);
        break;
    case Qt::Key_PageDown:
        step = VisibleRows;
        break;
    default:
        return false;
    }
    // Alt+Up and Alt+Down are the window's row commands.
    if (key->modifiers() & Qt::AltModifier)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return true;
    const int row = controls.row;
    const int to = std::clamp(row + step, 0, count() - 1);
    if (to == row)
        return true;
    const int caret = controls.text->lineEdit()->cursorPosition();
    focusStop({to, Stop::Text}, Qt::OtherFocusReason);
    if (const QComboBox *field = textField(to)) {
        QLineEdit *edit = field->lineEdit();
        edit->setCursorPosition(std::min(caret, int(edit->text().size())));
    }
    return true;
}

void RowGrid::leaveText(const RowControls &controls, const QFocusEvent *event)
{
    // A popup over the row or another window does not leave it.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // A row left shows its beginning, not wherever the caret had scrolled it to.
    QLineEdit *edit = controls.text->lineEdit();
    leftRow_ = controls.row;
    leftCaret_ = edit->cursorPosition();
    if (leftCaret_ != 0)
        edit->setCursorPosition(0);
}
