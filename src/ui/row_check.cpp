/*
 * Turns the findings of a check over the rows into marks, messages and fixes for the text fields
 * showing them. follow() takes a snapshot of the rows' texts and passes the findings to publish(),
 * which leaves out the skipped ones and signals the watched fields that are affected. marks() and
 * menuActions() then look the findings up through findingsOf(), so texts_ and findings_ have to
 * come from the same input. A fix goes out through the replace hook, while a skip only filters the
 * findings again.
 */
#include "ui/row_check.h"

#include "note/shown_text.h"

#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace {

// The stretch of the fixed text a person recognises the fix by: the new text
// of the span with the letters and digits joined to it on either side ("20 мм"
// for the unit of "20мм.").
QString fixedPiece(const QString &fixed, int start, int length)
{
    // With "20мм." and " мм" put in for the unit, the fixed text is "20 мм.", start 2 and length
    // 3. The left end moves from 2 to 0 over the digits, the right end stays at 5 before the full
    // stop, and "20 мм" is returned.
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
    const CheckInput input = hooks_.input();
    texts_.clear();
    for (const CheckRow &row : input.rows)
        texts_.append(row.text);
    // A change of one row's text rechecks that row; every other kind of change may move rows, so
    // all are checked.
    publish(change.kind == RowChange::Kind::Text ? recheck_.recheckRow(input, change.row) : recheck_.check(input));
}

void RowCheck::recheck()
{
    follow(RowChange::anyRows());
}

void RowCheck::publish(const QVector<Finding> &all)
{
    QVector<Finding> kept;
    for (const Finding &finding : all) {
        // A finding whose row is outside texts_ has no text to make a key from, so it is kept.
        if (finding.row >= 0 && finding.row < texts_.size()
            && skipped_.contains(skipKey(texts_.at(finding.row), finding)))
            continue;
        kept.append(finding);
    }
    const bool changed = kept != findings_;
    findings_ = std::move(kept);
    // findings_ must hold the new list by now, as findingsOf() reads it. Each field is compared
    // with what it was last told, so typing in one row does not signal the unchanged ones.
    for (auto field = fields_.begin(); field != fields_.end(); ++field) {
        Field now;
        now.findings = findingsOf(field.key(), &now.row, &now.text);
        if (field->row == now.row && field->text == now.text && field->findings == now.findings)
            continue;
        *field = now;
        emit marksChanged(field.key());
    }
    if (changed)
        emit findingsChanged();
}

QVector<Finding> RowCheck::findingsOf(const QLineEdit *edit, int *rowOut, QString *textOut) const
{
    const int row = hooks_.rowOf(edit);
    const QString text = texts_.value(row);
    if (rowOut)
        *rowOut = row;
    if (textOut)
        *textOut = text;
    // The findings belong to the text they were found in.
    if (row < 0 || row >= texts_.size() || shownText(text) != edit->text())
        return {};
    // The findings are in row order: the row's stand together.
    const auto first = std::lower_bound(findings_.cbegin(), findings_.cend(), row,
                                        [](const Finding &finding, int r) { return finding.row < r; });
    QVector<Finding> ofRow;
    for (auto it = first; it != findings_.cend() && it->row == row; ++it)
        ofRow.append(*it);
    return ofRow;
}

void RowCheck::watch(QLineEdit *edit)
{
    // Its findings come with the check that follows the rows being shown.
    fields_.insert(edit, Field {});
    // The key is a bare pointer: it has to go with the field, or publish() would look up a
    // destroyed one.
    connect(edit, &QObject::destroyed, this, [this, edit] { fields_.remove(edit); });
}

QVector<TextMark> RowCheck::marks(const QLineEdit *edit) const
{
    QString text;
    QVector<TextMark> marks;
    // findingsOf() runs once, before the first pass, so text is filled by the time markOf() reads
    // it.
    for (const Finding &finding : findingsOf(edit, nullptr, &text))
        marks.append(markOf(text, finding));
    return marks;
}

TextMark RowCheck::markOf(const QString &text, const Finding &finding)
{
    TextMark mark;
    // A finding about the row itself marks all of its text.
    mark.span = finding.length > 0 ? TextSpan {finding.start, finding.length} : TextSpan {0, int(text.size())};
    mark.colour = colour();
    mark.message = finding.message;
    return mark;
}

QList<MarkAction> RowCheck::menuActions(QLineEdit *edit, int position)
{
    int row = -1;
    QString text;
    QVector<Finding> here;
    for (const Finding &finding : findingsOf(edit, &row, &text)) {
        if (markOf(text, finding).covers(position))
            here.append(finding);
    }
    if (here.isEmpty())
        return {};
    QList<MarkAction> actions;
    for (const Finding &finding : std::as_const(here))
        actions.append({finding.message, {}});
    const QPointer<QLineEdit> shown(edit);
    for (const Finding &finding : std::as_const(here)) {
        if (!finding.replacement)
            continue;
        const QString fixed
            = text.left(finding.start) + *finding.replacement + text.mid(finding.start + finding.length);
        // The caret lands just behind the replacement: start 2 and three new characters give 5.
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
    // The row number is left out, so a skip follows its text when rows move and holds for equal
    // rows too. Any edit of the text gives another key, and the finding shows again. Two findings
    // of one rule on the same words in a row share a key and are skipped together.
    return QString::number(int(finding.rule)) + QLatin1Char('\n') + text + QLatin1Char('\n')
        + text.mid(finding.start, finding.length);
}

void RowCheck::skip(const QString &text, const QVector<Finding> &findings)
{
    for (const Finding &finding : findings)
        skipped_.insert(skipKey(text, finding));
    // No text has changed, so the findings already held are filtered again without a new check.
    publish(recheck_.findings());
}
