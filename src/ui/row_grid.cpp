#include "row_grid.h"

#include "marker_list.h"
#include "row_table.h"
#include "twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringListModel>

#include <limits>

using namespace RowGeometry;

namespace {

// Lefts and widths inside FrmZarn; every row takes the Lefts of row 0.
constexpr int CheckLeft = 120, CheckWidth = 255;
constexpr int MarkerLeft = 480, MarkerWidth = 735;
constexpr int TextLeft = 1320, TextWidth = 6735;
constexpr int SplitLeft = 8100, SplitWidth = 195;
constexpr int ScrollLeft = 8520, ScrollWidth = 255;

QString indexed(const char *name, int row)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row);
}

} // namespace

RowGrid::RowGrid(QWidget *parent, QWidget *tabBefore)
    : QFrame(parent),
      scroll_(new QScrollBar(Qt::Vertical, this)),
      splitGroup_(new QButtonGroup(this)),
      checkGroup_(new QButtonGroup(this)),
      markerModel_(new QStringListModel(this)),
      phraseModel_(new QStringListModel(this)),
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

    AppendRow();
}

QComboBox *RowGrid::textField(int row) const
{
    return rows_.at(row).text;
}

void RowGrid::setMarkerList(const MarkerList &markers)
{
    markerModel_->setStringList(markers.entries());
    for (const RowControls &controls : std::as_const(rows_))
        controls.marker->setCurrentIndex(-1);
}

void RowGrid::AppendRow()
{
    const int n = count();
    QWidget *previous = n == 0 ? static_cast<QWidget *>(scroll_) : rows_.last().text;
    RowControls controls;

    controls.check = new QCheckBox(this);
    controls.check->setObjectName(indexed("ChkN", n));
    checkGroup_->addButton(controls.check, n);
    connect(controls.check, &QCheckBox::clicked, this, [this, n](bool checked) { emit checkClicked(n, checked); });

    // All rows share one list of markers: the entries never change while the window lives.
    controls.marker = new QComboBox(this);
    controls.marker->setObjectName(indexed("CboN", n));
    controls.marker->setModel(markerModel_);
    controls.marker->setCurrentIndex(-1);
    connect(controls.marker, &QComboBox::activated, this, [this, n](int position) { emit markerPicked(n, position); });

    // All rows share one phrase list, so a change of category refreshes one model.
    // The row's text lives in its line edit, never as an index into that list.
    controls.text = new QComboBox(this);
    controls.text->setObjectName(indexed("CboZarn", n));
    // A line edit that already has a completer spares the combo box building
    // its own over the phrase list, only to have it removed: a tenth of a
    // row's cost. The rows complete nothing.
    auto *edit = new QLineEdit(controls.text);
    edit->setCompleter(noCompletion_);
    // A row is one line of a note, and nothing bounds a note's line: the
    // line edit's own limit (32767) would cut a long row at its first edit.
    edit->setMaxLength(std::numeric_limits<int>::max());
    controls.text->setLineEdit(edit);
    controls.text->setInsertPolicy(QComboBox::NoInsert);
    controls.text->setCompleter(nullptr);
    controls.text->setModel(phraseModel_);
    controls.text->lineEdit()->setText(QString());
    QComboBox *text = controls.text;
    connect(text->lineEdit(), &QLineEdit::textEdited, this, [this, n, text](const QString &typed) {
        emit textEdited(n, typed, text->lineEdit()->cursorPosition());
    });
    connect(text, &QComboBox::activated, this, [this, n, text] { emit phrasePicked(n, text->lineEdit()->text()); });

    controls.split = new QRadioButton(this);
    controls.split->setObjectName(indexed("OptSep", n));
    splitGroup_->addButton(controls.split, n);
    connect(controls.split, &QRadioButton::clicked, this, [this, n] { emit splitMarkClicked(n); });

    for (QWidget *widget : {static_cast<QWidget *>(controls.check), static_cast<QWidget *>(controls.marker),
                            static_cast<QWidget *>(controls.text), static_cast<QWidget *>(controls.split)})
        widget->installEventFilter(this);

    QWidget::setTabOrder(previous, controls.split);
    QWidget::setTabOrder(controls.split, controls.check);
    QWidget::setTabOrder(controls.check, controls.marker);
    QWidget::setTabOrder(controls.marker, controls.text);

    rows_.append(controls);
    placeRow(n, scroll_->value());
    for (QWidget *widget : {static_cast<QWidget *>(controls.check), static_cast<QWidget *>(controls.marker),
                            static_cast<QWidget *>(controls.text), static_cast<QWidget *>(controls.split)})
        widget->show();
    resizeToRows();
}

void RowGrid::RemoveLastRow()
{
    const RowControls controls = rows_.takeLast();
    splitGroup_->removeButton(controls.split);
    checkGroup_->removeButton(controls.check);
    delete controls.marker;
    delete controls.text;
    delete controls.check;
    delete controls.split;
    resizeToRows();
}

void RowGrid::ResetRows()
{
    while (count() >= 2)
        RemoveLastRow();
}

void RowGrid::RefillPhraseLists(const QStringList &phrases)
{
    // Resetting the shared list empties every row's edit text and selects its
    // first phrase; each row gets its own text back.
    QStringList texts;
    texts.reserve(count());
    for (const RowControls &controls : std::as_const(rows_))
        texts.append(controls.text->lineEdit()->text());
    phraseModel_->setStringList(phrases);
    for (int i = 0; i < count(); ++i) {
        QLineEdit *edit = rows_[i].text->lineEdit();
        edit->setText(texts.at(i));
        emit textSet(i, edit->cursorPosition());
    }
}

void RowGrid::placeRow(int row, int scrollPosition)
{
    const RowControls &controls = rows_.at(row);
    const int top = RowGap + (row - scrollPosition) * RowPitch;
    setGeometryTwips(controls.check, CheckLeft, top, CheckWidth, ControlHeight);
    setGeometryTwips(controls.marker, MarkerLeft, top, MarkerWidth, ControlHeight);
    setGeometryTwips(controls.text, TextLeft, top, TextWidth, ControlHeight);
    setGeometryTwips(controls.split, SplitLeft, top, SplitWidth, ControlHeight);
}

void RowGrid::PlaceRows()
{
    const int position = scroll_->value();
    for (int i = 0; i < count(); ++i)
        placeRow(i, position);
}

void RowGrid::resizeToRows()
{
    const int n = count();
    const int grown = (std::min<int>(n, VisibleRows) - 1) * RowPitch;
    const bool scrolled = n > VisibleRows;
    resize(twipsToPixels(scrolled ? WideFrameWidth : NarrowFrameWidth), twipsToPixels(OneRowFrameHeight + grown));
    setGeometryTwips(scroll_, ScrollLeft, RowGap, ScrollWidth, OneRowScrollHeight + grown);
    // Lowering the maximum pulls a position beyond it down, which places the rows again.
    scroll_->setMaximum(std::max<int>(0, n - VisibleRows));
    scroll_->setVisible(scrolled);
    emit sizeChanged(size());
}

void RowGrid::showTable(const RowTable &table)
{
    while (count() < table.count())
        AppendRow();
    while (count() > table.count())
        RemoveLastRow();

    const int splitRow = table.splitMarkRow();
    if (splitRow < 0 && splitGroup_->checkedButton()) {
        // An exclusive group refuses to clear its checked button.
        splitGroup_->setExclusive(false);
        splitGroup_->checkedButton()->setChecked(false);
        splitGroup_->setExclusive(true);
    }

    for (int i = 0; i < count(); ++i) {
        const Row &row = table.row(i);
        const RowControls &controls = rows_.at(i);
        QLineEdit *edit = controls.text->lineEdit();
        if (edit->text() != row.text) {
            edit->setText(row.text);
            emit textSet(i, edit->cursorPosition());
        }
        if (controls.marker->currentIndex() != row.marker)
            controls.marker->setCurrentIndex(row.marker);
        if (controls.check->isChecked() != row.numbered)
            controls.check->setChecked(row.numbered);
        const bool checkEnabled = table.checkEnabled(i);
        if (controls.check->isEnabled() != checkEnabled)
            controls.check->setEnabled(checkEnabled);
        const bool markerEnabled = table.markerEnabled(i);
        if (controls.marker->isEnabled() != markerEnabled)
            controls.marker->setEnabled(markerEnabled);
        if (i == splitRow && !controls.split->isChecked())
            controls.split->setChecked(true);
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
    for (int i = 0; i < count(); ++i) {
        const RowControls &controls = rows_.at(i);
        if (watched == controls.text) {
            if (type == QEvent::FocusIn)
                emit textFocused(i);
            else
                emit textLeft(i);
            return false;
        }
        if (watched == controls.check || watched == controls.marker || watched == controls.split) {
            if (type == QEvent::FocusIn)
                emit sideFocused();
            return false;
        }
    }
    return false;
}
