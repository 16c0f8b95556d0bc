#include "ui/mark_underline.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace {

// The line edit reports its caret as a rectangle reaching this far left of
// the caret's own x (QWidgetLineControl::rectForPos); the rendered tests of
// the underline see to it that this still holds.
constexpr int CaretRectLead = 5;

constexpr int WavePeriod = 4;  // pixels from crest to crest

QRect caretRect(const QLineEdit &edit)
{
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

QRect textArea(const QLineEdit &edit)
{
    return edit.rect().marginsRemoved(edit.textMargins());
}

}  // namespace

QVector<UnderlineSpan> underlineSpans(const QLineEdit &edit, const QVector<TextSpan> &spans)
{
    QVector<UnderlineSpan> placed;
    const QString text = edit.displayText();
    // The edit lays its text out as one line in its own font; the same layout
    // gives each character's x, and the caret tells how far it is scrolled.
    QTextLayout layout(text, edit.font());
    QTextOption option = layout.textOption();
    option.setTextDirection(edit.layoutDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return placed;
    const int origin = caretRect(edit).x() + CaretRectLead - qRound(line.cursorToX(edit.cursorPosition()));
    const QRect area = textArea(edit);
    for (const TextSpan &span : spans) {
        if (span.start < 0 || span.end() > text.size() || span.length <= 0) {
            placed.append(UnderlineSpan {});
            continue;
        }
        const int left = std::max(area.left(), origin + qRound(line.cursorToX(span.start)));
        const int right = std::min(area.right() + 1, origin + qRound(line.cursorToX(span.end())));
        placed.append(left < right ? UnderlineSpan {left, right} : UnderlineSpan {});
    }
    return placed;
}

int underlineBaseline(const QLineEdit &edit)
{
    return caretRect(edit).y() + QFontMetrics(edit.font()).ascent();
}

MarkUnderline::MarkUnderline(QLineEdit *edit)
    : QWidget(edit),
      edit_(edit)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(edit->rect());
    edit->installEventFilter(this);
    // The text scrolls with the caret, and the selection is drawn anew: the line follows both.
    connect(edit, &QLineEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(edit, &QLineEdit::selectionChanged, this, qOverload<>(&QWidget::update));
    show();
}

void MarkUnderline::setMarks(const QString &text, const QVector<TextMark> &marks)
{
    const auto drawnAlike
        = [](const TextMark &a, const TextMark &b) { return a.span == b.span && a.colour == b.colour; };
    const bool sameLine
        = text == text_ && std::equal(marks.begin(), marks.end(), marks_.begin(), marks_.end(), drawnAlike);
    text_ = text;
    marks_ = marks;
    if (!sameLine)
        update();
}

QVector<TextMark> MarkUnderline::marks() const
{
    return edit_->text() == text_ ? marks_ : QVector<TextMark>();
}

QVector<TextSpan> MarkUnderline::spans() const
{
    QVector<TextSpan> spans;
    for (const TextMark &mark : marks())
        spans.append(mark.span);
    return spans;
}

bool MarkUnderline::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_ && event->type() == QEvent::Resize)
        setGeometry(edit_->rect());
    return QWidget::eventFilter(watched, event);
}

void MarkUnderline::paintEvent(QPaintEvent *)
{
    const QVector<TextMark> shown = marks();
    if (shown.isEmpty())
        return;
    const QVector<UnderlineSpan> placed = underlineSpans(*edit_, spans());
    QPainter painter(this);
    painter.setClipRect(textArea(*edit_));
    // Below the baseline, within the descent: the letters stay clear of it.
    const int top = underlineBaseline(*edit_) + 1;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const UnderlineSpan &span = placed.at(i);
        if (span.left >= span.right)
            continue;
        painter.setPen(QPen(shown.at(i).colour, 1));
        // The pen covers the pixel at each end: the last one is right - 1.
        const int last = span.right - 1;
        QPainterPath wave;
        wave.moveTo(span.left, top + 2);
        for (int x = span.left; x < last; x += WavePeriod) {
            wave.lineTo(std::min(x + WavePeriod / 2, last), top);
            wave.lineTo(std::min(x + WavePeriod, last), top + 2);
        }
        painter.drawPath(wave);
    }
}
