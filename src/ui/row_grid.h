#pragma once

#include <QObject>
#include <QStringList>
#include <QVector>

class MarkerList;
class RowTable;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QCompleter;
class QFrame;
class QRadioButton;
class QScrollBar;
class QStringListModel;
class QWidget;

// Window geometry that follows the rows, in twips. The outer width of the window
// is its client width plus a border allowance of 75 twips: the design's outer
// width 8730 against its client width 8655.
namespace RowGeometry {
constexpr int BorderAllowance = 75;
constexpr int NarrowOuterWidth = 8730;   // up to VisibleRows rows
constexpr int WideOuterWidth = 9210;     // with the scroll bar
constexpr int OneRowClientHeight = 3045;
constexpr int NarrowFrameWidth = 8415;
constexpr int WideFrameWidth = 8895;
constexpr int OneRowFrameHeight = 735;
constexpr int OneRowScrollHeight = 345;
constexpr int ControlHeight = 315;
constexpr int RowPitch = 555;            // ControlHeight + RowGap
}

// The rows' controls inside the frame FrmZarn: per row i the check box ChkN(i),
// the marker list CboN(i), the text field CboZarn(i) and the split mark OptSep(i).
// The grid only shows a RowTable and reports what the user did to a row; it
// keeps no row data of its own beyond what its controls display.
class RowGrid : public QObject
{
    Q_OBJECT

public:
    // Creates FrmZarn and VScroll1 in window and row 0; the rows' controls follow
    // tabBefore (when given) in the tab order.
    RowGrid(QWidget *window, QWidget *tabBefore);

    QFrame *frame() const { return frame_; }
    QScrollBar *scrollBar() const { return scroll_; }
    int count() const { return int(rows_.size()); }
    QComboBox *textField(int row) const;

    // Every row's marker list offers these entries; built once at start.
    void setMarkerList(const MarkerList &markers);

    void AppendRow();
    void RemoveLastRow();
    void ResetRows();
    // Every row's drop-down list offers these phrases; every row keeps its text.
    void RefillPhraseLists(const QStringList &phrases);
    void PlaceRows();

    // One refresh of every row's four controls from the table; rows are created
    // or removed at the end until the counts agree.
    void Show(const RowTable &table);

signals:
    void textEdited(int row, const QString &text, int caret);  // typing
    void textSet(int row, int caret);                          // the program set the text
    void phrasePicked(int row, const QString &text);           // chosen from the list
    void markerPicked(int row, int position);
    void checkClicked(int row, bool checked);
    void splitMarkClicked(int row);
    void textFocused(int row);
    void textLeft(int row);
    void sideFocused();  // a row's check box, marker list or split mark

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RowControls
    {
        QCheckBox *check = nullptr;
        QComboBox *marker = nullptr;
        QComboBox *text = nullptr;
        QRadioButton *split = nullptr;
    };

    void Resize();
    void placeRow(int row, int scrollPosition);

    QWidget *window_;
    QFrame *frame_;
    QScrollBar *scroll_;
    QButtonGroup *splitGroup_;
    QButtonGroup *checkGroup_;
    QStringListModel *markerModel_;
    QStringListModel *phraseModel_;
    QCompleter *noCompletion_;  // lent to each new text field while it is set up
    QVector<RowControls> rows_;
};
