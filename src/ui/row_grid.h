#pragma once

#include <QFrame>
#include <QSize>
#include <QStringList>
#include <QVector>

class MarkerList;
class RowTable;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QCompleter;
class QRadioButton;
class QScrollBar;
class QStringListModel;
class QWidget;

// The grid's geometry, in twips: the frame grows by one row pitch a row up to
// VisibleRows rows, and widens for the scroll bar beyond them.
namespace RowGeometry {
constexpr qint16 VisibleRows = 10;
constexpr int ControlHeight = 315;
constexpr qint16 RowGap = 240;
constexpr int RowPitch = ControlHeight + RowGap;
constexpr int NarrowFrameWidth = 8415;   // up to VisibleRows rows
constexpr int WideFrameWidth = 8895;     // with the scroll bar
constexpr int OneRowFrameHeight = 735;
constexpr int OneRowScrollHeight = 345;
}

// The frame FrmZarn and the rows' controls in it: per row i the check box ChkN(i),
// the marker list CboN(i), the text field CboZarn(i) and the split mark OptSep(i).
// The grid only shows a RowTable and reports what the user did to a row; it
// keeps no row data of its own beyond what its controls display. It sizes
// itself to its rows; where it stands and what that does to the window around
// it is its owner's business.
class RowGrid : public QFrame
{
    Q_OBJECT

public:
    // Creates VScroll1 and row 0; the rows' controls follow tabBefore (when
    // given) in the tab order.
    RowGrid(QWidget *parent, QWidget *tabBefore);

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
    void showTable(const RowTable &table);

signals:
    void sizeChanged(QSize size);  // pixels, after a row came or went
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

    void resizeToRows();
    void placeRow(int row, int scrollPosition);

    QScrollBar *scroll_;
    QButtonGroup *splitGroup_;
    QButtonGroup *checkGroup_;
    QStringListModel *markerModel_;
    QStringListModel *phraseModel_;
    QCompleter *noCompletion_;  // lent to each new text field while it is set up
    QVector<RowControls> rows_;
};
