/*
 * Keeps each row text's own findings between checks, so that a change costs only the texts that
 * are new. Both entry points bring rows_ in line with the input first, then assemble() derives the
 * list's findings from it.
 */
#include "text/list_recheck.h"

#include <QHash>

const QVector<Finding> &ListRecheck::check(const CheckInput &input)
{
    QVector<Kept> kept;
    kept.reserve(input.rows.size());
    // The last parts by text, looked up only for a row whose place holds
    // another text now (a row moved, inserted or deleted).
    QHash<QString, qsizetype> byText;
    bool indexed = false;
    // With A, B kept and X inserted on top, X is checked, while A and B are found by text: one
    // text checked, not three.
    for (qsizetype r = 0; r < input.rows.size(); ++r) {
        const QString &text = input.rows.at(r).text;
        if (r < rows_.size() && rows_.at(r).text == text) {
            kept.append(rows_.at(r));
            continue;
        }
        if (!indexed) {
            // Among equal texts the last index wins, which does no harm: a part depends on its
            // text alone.
            for (qsizetype k = 0; k < rows_.size(); ++k)
                byText.insert(rows_.at(k).text, k);
            indexed = true;
        }
        if (const auto found = byText.constFind(text); found != byText.cend()) {
            kept.append(rows_.at(*found));
            continue;
        }
        kept.append({text, checkRowText(text)});
        ++rowTextsChecked_;
    }
    // Replaced only now, as the loop reads the old rows by place and by index.
    rows_ = std::move(kept);
    assemble(input);
    return findings_;
}

const QVector<Finding> &ListRecheck::recheckRow(const CheckInput &input, int row)
{
    // With another row count, places no longer match.
    if (input.rows.size() != rows_.size() || row < 0 || row >= rows_.size())
        return check(input);
    Kept &kept = rows_[row];
    if (const QString &text = input.rows.at(row).text; kept.text != text) {
        kept = {text, checkRowText(text)};
        ++rowTextsChecked_;
    }
    // Needed even for an unchanged text: markers or options may differ.
    assemble(input);
    return findings_;
}

void ListRecheck::assemble(const CheckInput &input)
{
    // These pointers lead into rows_, so they are gathered anew after each change to it.
    QVector<const RowTextCheck *> parts;
    parts.reserve(rows_.size());
    for (const Kept &kept : std::as_const(rows_))
        parts.append(&kept.part);
    findings_ = checkList(input, parts);
}
