#include "ui/row_check.h"

#include "ui/shown_text.h"

#include <QLineEdit>
#include <QPointer>

namespace {

// The stretch of the fixed text a person recognises the fix by: the new text
// of the span with the letters and digits joined to it on either side ("20 мм"
// for the unit of "20мм.").
QString fixedPiece(const QString &fixed, int start, int length)
{
    int from = start, to = start + length;
    while (from > 0 && fixed.at(from - 1).isLetterOrNumber())
        --from;
    while (to < fixed.size() && fixed.at(to).isLetterOrNumber())
        ++to;
    return fixed.mid(from, to - from).trimmed();
}

}  // namespace

RowCheck::RowCheck(Hooks hooks, QObject *parent)
    : MarkSource(parent),
      hooks_(std::move(hooks))
{ }

QColor RowCheck::colour()
{
    return QColor(0x00, 0x40, 0xe0);
}

QString RowCheck::skipText()
{
    return QStringLiteral("Пропустить замечание");
}

void RowCheck::follow(const RowChange &change)
{
    Q_UNUSED(change);
    recheck();
}

void RowCheck::recheck()
{
    const CheckInput input = hooks_.input();
    findings_.clear();
    for (const Finding &finding : checkList(input)) {
        if (finding.row >= 0 && finding.row < input.rows.size()
            && skipped_.contains(skipKey(input.rows.at(finding.row).text, finding)))
            continue;
        findings_.append(finding);
    }
    for (auto field = fields_.begin(); field != fields_.end(); ++field) {
        const int row = hooks_.rowOf(field.key());
        QVector<Finding> ofRow;
        for (const Finding &finding : std::as_const(findings_)) {
            if (row >= 0 && finding.row == row)
                ofRow.append(finding);
        }
        const QString text = row >= 0 && row < input.rows.size() ? input.rows.at(row).text : QString();
        if (field->row == row && field->text == text && field->findings == ofRow)
            continue;
        field->row = row;
        field->text = text;
        field->findings = ofRow;
        emit marksChanged(field.key());
    }
}

void RowCheck::watch(QLineEdit *edit)
{
    // Its findings come with the check that follows the rows being shown.
    fields_.insert(edit, Field {});
    connect(edit, &QObject::destroyed, this, [this, edit] { fields_.remove(edit); });
}

QVector<TextMark> RowCheck::marks(const QLineEdit *edit) const
{
    const auto field = fields_.constFind(const_cast<QLineEdit *>(edit));
    // The findings belong to the text they were found in.
    if (field == fields_.cend() || shownText(field->text) != edit->text())
        return {};
    QVector<TextMark> marks;
    for (const Finding &finding : field->findings)
        marks.append(markOf(*field, finding));
    return marks;
}

TextMark RowCheck::markOf(const Field &field, const Finding &finding) const
{
    TextMark mark;
    // A finding about the row itself marks all of its text.
    mark.span = finding.length > 0 ? TextSpan {finding.start, finding.length} : TextSpan {0, int(field.text.size())};
    mark.colour = colour();
    mark.message = finding.message;
    return mark;
}

QList<MarkAction> RowCheck::menuActions(QLineEdit *edit, int position)
{
    const auto field = fields_.constFind(edit);
    if (field == fields_.cend() || shownText(field->text) != edit->text())
        return {};
    QVector<Finding> here;
    for (const Finding &finding : field->findings) {
        if (markOf(*field, finding).covers(position))
            here.append(finding);
    }
    if (here.isEmpty())
        return {};
    QList<MarkAction> actions;
    for (const Finding &finding : std::as_const(here))
        actions.append({finding.message, {}});
    const QPointer<QLineEdit> shown(edit);
    const int row = field->row;
    const QString text = field->text;
    for (const Finding &finding : std::as_const(here)) {
        if (!finding.replacement)
            continue;
        const QString fixed
            = text.left(finding.start) + *finding.replacement + text.mid(finding.start + finding.length);
        const int caret = finding.start + int(finding.replacement->size());
        const QString piece = fixedPiece(shownText(fixed), finding.start, int(finding.replacement->size()));
        actions.append({piece.isEmpty() ? QStringLiteral("Исправить") : QStringLiteral("Исправить: «%1»").arg(piece),
                        [this, shown, row, text, fixed, caret] {
                            // The menu is modal, but the text is looked at again all the same.
                            if (shown && storedText(shown->text()) == text)
                                hooks_.replace(row, fixed, caret);
                        },
                        true});
    }
    actions.append({skipText(), [this, text, here] { skip(text, here); }});
    return actions;
}

QString RowCheck::skipKey(const QString &text, const Finding &finding)
{
    return QString::number(int(finding.rule)) + QLatin1Char('\n') + text + QLatin1Char('\n')
        + text.mid(finding.start, finding.length);
}

void RowCheck::skip(const QString &text, const QVector<Finding> &findings)
{
    for (const Finding &finding : findings)
        skipped_.insert(skipKey(text, finding));
    recheck();
}
