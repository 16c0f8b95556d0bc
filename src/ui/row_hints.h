#pragma once

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;
class QComboBox;
class QHelpEvent;
class QLineEdit;
class RowGrid;
class RowMarks;

// What the row controls tell beyond their values: the tooltips of the rows'
// check boxes, marker lists and split marks, and phrase lists wide enough to
// show whole phrases (up to the screen's width), with a phrase wider still
// shown whole in a tooltip. The grid makes its controls as rows come into
// sight; each set is fitted out as it is made.
//
// A row's text field has one tooltip for all that may want it: over a marked
// span of the text (an unknown word, or whatever else marks spans) the span's
// message; elsewhere, when the text does not fit the field, the whole text;
// then, always, a line of the row's keys.
class RowHints : public QObject
{
    Q_OBJECT

public:
    explicit RowHints(RowGrid *grid);

    static QString checkTip();
    static QString markerTip();
    static QString splitTip();
    static QString keysTip();

    // The marks on the row texts, whose messages the text field's tooltip tells.
    void setMarks(const RowMarks *marks);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitOut(QComboBox *list);
    void fit(QComboBox *field);
    int phraseWidth(const QComboBox *field);
    bool showPhraseTip(QAbstractItemView *view, QEvent *event);
    void showTextTip(QComboBox *field, QWidget *under, const QHelpEvent *help);

    QList<QPointer<QComboBox>> fields_;
    QPointer<const RowMarks> marks_;
    // The widest phrase of the list last measured, and that list's root.
    QPersistentModelIndex measuredRoot_;
    const void *measuredModel_ = nullptr;
    int measuredWidth_ = -1;
};
