#pragma once

#include "ui/row_marks.h"

#include <QVector>
#include <QWidget>

class QLineEdit;

// Where a span of a line edit's text stands on the widget now: its left and
// right pixel, with the edit's horizontal scroll, clipped to the text area;
// the text's top line and baseline. An empty span is out of sight.
struct UnderlineSpan
{
    int left = 0;
    int right = 0;  // one past the last pixel
    bool operator==(const UnderlineSpan &) const = default;
};
QVector<UnderlineSpan> underlineSpans(const QLineEdit &edit, const QVector<TextSpan> &spans);
int underlineBaseline(const QLineEdit &edit);

// The wavy line under each marked span of a line edit's text, in the mark's
// colour, drawn over the edit by a transparent child that the mouse goes
// through; the text stays as it is. It follows the edit's size, scroll and
// selection. The marks belong to the text they were given with: once the text
// is another, nothing is drawn.
class MarkUnderline : public QWidget
{
    Q_OBJECT

public:
    explicit MarkUnderline(QLineEdit *edit);

    void setMarks(const QString &text, const QVector<TextMark> &marks);
    // The marks drawn now, and their spans: none once the text has changed.
    QVector<TextMark> marks() const;
    QVector<TextSpan> spans() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *edit_;
    QString text_;
    QVector<TextMark> marks_;
};
