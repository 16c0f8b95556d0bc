#pragma once

#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;
class QComboBox;
class QWidget;

// What the row controls tell beyond their values: the tooltips of the rows'
// check boxes, marker lists and split marks, and phrase lists wide enough to
// show whole phrases (up to the screen's width), with a phrase wider still
// shown whole in a tooltip. The grid makes its controls as rows come into
// sight; each is fitted out the first time it is shown.
class RowHints : public QObject
{
    Q_OBJECT

public:
    explicit RowHints(QWidget *grid);

    static QString checkTip();
    static QString markerTip();
    static QString splitTip();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitOut(QObject *control);
    void fit(QComboBox *field);
    int phraseWidth(const QComboBox *field);
    bool showPhraseTip(QAbstractItemView *view, QEvent *event);

    QWidget *grid_;
    QList<QPointer<QComboBox>> fields_;
    // The widest phrase of the list last measured, and that list's root.
    QPersistentModelIndex measuredRoot_;
    const void *measuredModel_ = nullptr;
    int measuredWidth_ = -1;
};
