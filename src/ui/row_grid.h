#pragma once

#include "note/row_table.h"

#include <QFrame>
#include <QSize>
#include <QVector>

#include <functional>
#include <optional>

class MarkerList;
class PhraseModel;
struct PhraseLibrary;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QCompleter;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QStringListModel;
class QStyle;
class QWidget;

// The grid's geometry, in twips: the frame grows by one row pitch a row up to
// VisibleRows rows, and widens for the scroll bar beyond them.
namespace RowGeometry {
constexpr qint16 VisibleRows = 10;
constexpr int ControlHeight = 315;
constexpr qint16 RowGap = 240;
constexpr int RowPitch = ControlHeight + RowGap;
constexpr int NarrowFrameWidth = 8415;  // up to VisibleRows rows
constexpr int WideFrameWidth = 8895;  // with the scroll bar
constexpr int OneRowFrameHeight = 735;
constexpr int OneRowScrollHeight = 345;
}  // namespace RowGeometry

// The frame FrmZarn and the rows' controls in it: per row i the check box ChkN(i),
// the marker list CboN(i), the text field CboZarn(i) and the split mark OptSep(i).
// The grid shows a RowTable and reports what the user did to a row; it keeps
// no row data beyond the table it was last shown.
//
// Only the rows in sight stand as controls: one set of four for each of the
// VisibleRows rows the scroll position shows, and one more for the row just
// beyond them (the one that the next scroll step brings in), or for the row
// that holds the focus while it is out of sight. A set takes the name of the
// row it shows; a row without a set has no controls. Sizing follows the
// table's row count; where the grid stands in the window is its owner's business.
//
// The grid moves the focus among the rows as in any table: Up and Down (Page
// Up and Page Down by a sight's worth) in a row's text go to the row above or
// below at the same caret position, Tab and Shift+Tab walk the rows in row
// order, each row's split mark (only the selected one), check box, marker list
// and text, skipping what is disabled. A control that takes the focus is
// brought into sight. The closed phrase list never steps: its list steps only
// while it is open (F4).
class RowGrid : public QFrame
{
    Q_OBJECT

public:
    // Creates VScroll1 and row 0; the rows' controls follow tabBefore (when
    // given) in the tab order.
    RowGrid(QWidget *parent, QWidget *tabBefore);

    // One set of a row's four controls. The grid makes a set as a row first
    // needs one and then lends it to whichever row comes into its place.
    struct ControlSet
    {
        QCheckBox *check = nullptr;
        QComboBox *marker = nullptr;
        QComboBox *text = nullptr;
        QRadioButton *split = nullptr;
    };
    // Run on every set of controls, those there now and each one made later,
    // once it is whole: what fits out the rows' controls (keys, tips, the
    // spelling) takes them from here.
    void addControlsHook(std::function<void(const ControlSet &)> hook);

    int count() const { return shown_.count(); }
    // The text field of a row, null while the row has no controls.
    QComboBox *textField(int row) const;
    // Gives the focus to a row's text field and brings the row into sight,
    // whether or not the window is active to hear of the focus; a `caret`
    // given is put there, nothing selected. A row out of sight keeps the
    // spare controls for as long as it has the focus.
    QLineEdit *focusText(int row, std::optional<int> caret = std::nullopt);
    // The caret of a row's text: where it stood when the row was left, though
    // the field has gone back to the text's beginning since.
    int caretPosition(int row) const;
    // The row whose text field holds the window's focus; -1 when none does.
    int textFocusRow() const;
    // The row a text field's line edit shows now; -1 for none.
    int rowOf(const QLineEdit *edit) const;

    // Every row's marker list offers these entries; built once at start.
    void setMarkerList(const MarkerList &markers);
    // The library whose categories the drop-down lists offer.
    void setPhraseLibrary(const PhraseLibrary &library);
    // Every row's drop-down list offers the phrases of category number c
    // (from 1; none for 0); every row keeps its text.
    void RefillPhraseLists(int category);
    // The design's routine for a new position of VScroll1: the rows in sight
    // take the controls.
    void PlaceRows();
    // The first rows in sight, as a list newly put in is read.
    void scrollToTop();
    // Tab (next) or Shift+Tab from the window's focus widget, where the rows
    // have a say: from a row's control or the scroll bar, and into the rows
    // from outside. False leaves the move to the window's own tab order.
    bool tabFocus(bool next);
    // A phrase picked for a row: it replaces the field's text and is reported
    // as phrasePicked. Every pick comes this way, from the row's own list or from elsewhere.
    void pickPhrase(int row, const QString &phrase);

    // Shows the table: the count sets the size and the scroll range, the rows
    // in sight get their controls' values.
    void showTable(const RowTable &table);

signals:
    void sizeChanged(QSize size);  // pixels, after a row came or went
    void textEdited(int row, const QString &text, int caret);  // typing
    void textSet(int row, int caret);  // the program set the text
    void phrasePicked(int row, const QString &text);  // chosen from the list
    void markerPicked(int row, int position);
    void checkClicked(int row, bool checked);
    void splitMarkClicked(int row);
    void textFocused(int row);
    void textLeft(int row);
    void sideFocused();  // a row's check box, marker list or split mark
    // A text field's set of controls shows another row now (rowOf tells
    // which; -1 when none): what it showed of its last row may be wrong,
    // though its text may be the same.
    void textFieldLent(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A set of controls and the row it shows (-1: none).
    struct RowControls : ControlSet
    {
        int row = -1;
    };
    // The controls of a row in the order the tab key walks them.
    enum class Stop { Split, Check, Marker, Text };
    struct Place
    {
        int row;
        Stop stop;
    };

    // Scrolls the fewest rows that bring the row into sight; a row in sight
    // takes back the spare controls held by a row out of sight.
    void bringIntoSight(int row);
    bool inSight(int row) const;
    void addControls();
    // Which rows get controls, and which set shows which; `spare` names a row
    // out of sight that keeps controls of its own (-1: the row after the sight).
    void mapRows(int spare = -1);
    void showRow(RowControls &controls, bool renamed);
    void placeRow(const RowControls &controls, int scrollPosition);
    void resizeToRows(int previousCount);
    int focusedRow() const;
    int controlsOf(const QObject *widget) const;
    static QWidget *control(const RowControls &controls, Stop stop);
    bool isStop(Place place) const;
    std::optional<Place> nextStop(Place from, bool next) const;
    Place firstStop() const;
    void focusStop(Place place, Qt::FocusReason reason);
    QWidget *chainNeighbour(QWidget *from, bool next, bool outsideOnly) const;
    bool textKey(const RowControls &controls, const QKeyEvent *key);
    void leaveText(const RowControls &controls, const QFocusEvent *event);

    QScrollBar *scroll_;
    QWidget *tabBefore_;
    QButtonGroup *splitGroup_;
    QButtonGroup *checkGroup_;
    QStringListModel *markerModel_;
    QStyle *markerStyle_;
    PhraseModel *phraseModel_;
    QCompleter *noCompletion_;  // lent to each new text field while it is set up
    QList<std::function<void(const ControlSet &)>> controlsHooks_;
    int category_ = 0;
    RowTable shown_;
    QVector<RowControls> controls_;
    // The row last left with its caret, and where the caret stood.
    int leftRow_ = -1;
    int leftCaret_ = 0;
};
