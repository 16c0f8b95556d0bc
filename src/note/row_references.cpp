/*
 * Ties the item numbers found in each row's text to the identities of the rows that carry them,
 * and rewrites the texts once those rows have other numbers. Binding goes through rebind, which
 * stores a row's bindings together with the text they were found in. follow and tell read them
 * through bindingsOf and pass over a row whose text has changed since. So a changed text must go
 * through retext before either of them runs, and the markers must already hold their new numbers
 * when follow is called.
 */
#include "note/row_references.h"

#include "note/marker_list.h"

#include <algorithm>

namespace {

using End = ItemReference::End;

// The number a row's marker carries, 0 for none ("" or "->").
int numberOf(const Row &row)
{
    return row.marker > MarkerList::Continuation ? row.marker - MarkerList::positionOfNumber(0) : 0;
}

// The row a number names: the first from the top whose marker carries it
// (under manual numbering the same number may stand twice).
quint64 rowNamed(const RowTable &rows, int number)
{
    for (const Row &row : rows.rows()) {
        if (numberOf(row) == number)
            return row.id;
    }
    // Zero also stands for an unbound number, so no row may have 0 as its identity.
    return 0;
}

// Rows without a number are entered with 0, so a lookup that defaults to 0 treats them and deleted
// rows alike.
QHash<quint64, int> numbersByRow(const RowTable &rows)
{
    QHash<quint64, int> numbers;
    numbers.reserve(rows.count());
    for (const Row &row : rows.rows())
        numbers.insert(row.id, numberOf(row));
    return numbers;
}

}  // namespace

void RowReferences::bindAll(const RowTable &rows)
{
    // With no old entries left, rebind keeps no earlier target and looks each number up in the
    // present markers.
    rows_.clear();
    retext(rows);
}

void RowReferences::rebind(const RowTable &rows, const Row &row)
{
    const auto old = rows_.constFind(row.id);
    // An unchanged text keeps its targets even when markers have moved; binding again here would
    // tie the old number to whichever row carries it now.
    if (old != rows_.cend() && old->text == row.text)
        return;
    // What the edit left alone: the common start and end of the two texts.
    const QString before = old != rows_.cend() ? old->text : QString();
    const qsizetype shorter = std::min(before.size(), row.text.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == row.text[head])
        ++head;
    qsizetype tail = 0;
    // The tail stops where the head ended, so no character counts twice: from "11" to "111" the
    // head is 2 and the tail 0.
    while (tail < shorter - head && before[before.size() - 1 - tail] == row.text[row.text.size() - 1 - tail])
        ++tail;
    const qsizetype shift = row.text.size() - before.size();

    const QVector<Bound> *previous = old != rows_.cend() ? &old->numbers : nullptr;
    RowBindings bindings {row.text, {}};
    for (const ItemReference &reference : itemReferencesOf(row.text)) {
        qsizetype was = -1;  // where the number stood before the edit, when the edit did not touch it
        // A number must lie wholly in the common start or end. When "п. 2" becomes "п. 25", the
        // head is 4 but the number ends at 5, so it is bound anew.
        if (reference.start + reference.length <= head)
            was = reference.start;
        else if (reference.start >= row.text.size() - tail)
            was = reference.start - shift;
        const Bound *kept = nullptr;
        if (previous && was >= 0) {
            for (const Bound &b : *previous) {
                // The place alone is not enough: cutting "п. 25" to "п. 2" leaves the 2 inside the
                // common start, but the old number there was 25.
                if (b.reference.start == was && b.reference.length == reference.length
                    && b.reference.number == reference.number) {
                    kept = &b;
                    break;
                }
            }
        }
        bindings.numbers.append({reference, kept ? kept->target : rowNamed(rows, reference.number)});
    }
    // This comes last because old and previous point into rows_, and inserting may invalidate
    // them.
    rows_.insert(row.id, bindings);
}

void RowReferences::retext(const RowTable &rows, int row)
{
    rebind(rows, rows.row(row));
}

void RowReferences::retext(const RowTable &rows)
{
    for (const Row &row : rows.rows())
        rebind(rows, row);
    // Every row has its entry now: more entries are rows gone.
    if (rows_.size() > rows.count()) {
        // Only the deleted rows' own entries go. Numbers elsewhere keep a deleted row as target,
        // which is how tell recognises them.
        QHash<quint64, RowBindings> kept;
        kept.reserve(rows.count());
        for (const Row &row : rows.rows())
            kept.insert(row.id, rows_.value(row.id));
        rows_ = std::move(kept);
    }
}

bool RowReferences::follow(RowTable &rows)
{
    QHash<quint64, int> numbers;  // asked for only once a row has a bound number
    const auto now = [&](quint64 target) { return target != 0 ? numbers.value(target, 0) : 0; };
    bool changed = false;
    for (int i = 0; i < rows.count(); ++i) {
        const RowBindings *bindings = bindingsOf(rows.row(i));
        if (!bindings || bindings->numbers.isEmpty())
            continue;
        if (numbers.isEmpty())
            numbers = numbersByRow(rows);
        QVector<Bound> bound = bindings->numbers;
        // The number each place is to carry.
        QVector<int> wanted(bound.size());
        for (qsizetype k = 0; k < bound.size(); ++k) {
            wanted[k] = bound[k].reference.number;
            if (bound[k].reference.rangeEnd == End::First && k + 1 < bound.size()) {
                const int first = now(bound[k].target);
                const int last = now(bound[k + 1].target);
                wanted[k + 1] = bound[k + 1].reference.number;
                // A range written 2 to 4 whose rows now carry 3 and 5 becomes 3 to 5; if they
                // carry 5 and 3, or one has no number, both ends stay as written.
                if (first > 0 && last > 0 && first <= last) {
                    wanted[k] = first;
                    wanted[k + 1] = last;
                }
                ++k;
            } else if (const int number = now(bound[k].target); number > 0) {
                wanted[k] = number;
            }
        }
        QString text = bindings->text;
        int offset = 0;
        for (qsizetype k = 0; k < bound.size(); ++k) {
            ItemReference &reference = bound[k].reference;
            // The shift comes before the skip below, since an unchanged number also moves: turning
            // an earlier 9 into 10 pushes it one place right.
            reference.start += offset;
            if (wanted[k] == reference.number)
                continue;
            const QString digits = QString::number(wanted[k]);
            text.replace(reference.start, reference.length, digits);
            offset += int(digits.size()) - reference.length;
            reference.length = int(digits.size());
            reference.number = wanted[k];
        }
        if (text != bindings->text) {
            // The new text is stored with its moved places, so bindingsOf still matches after
            // setText and a later retext keeps the targets. The insert overwrites what bindings
            // points to, so it is not read afterwards.
            rows_.insert(rows.row(i).id, {text, bound});
            rows.setText(i, text);
            changed = true;
        }
    }
    return changed;
}

const RowReferences::RowBindings *RowReferences::bindingsOf(const Row &row) const
{
    const auto it = rows_.constFind(row.id);
    // Bindings found in another text than the row's would name other places.
    return it != rows_.cend() && it->text == row.text ? &*it : nullptr;
}

void RowReferences::tell(const RowTable &rows, QVector<CheckRow> &told) const
{
    QHash<quint64, int> numbers;  // asked for only once a row has a bound number
    for (int i = 0; i < rows.count() && i < told.size(); ++i) {
        const RowBindings *bindings = bindingsOf(rows.row(i));
        if (!bindings || bindings->numbers.isEmpty())
            continue;
        if (numbers.isEmpty())
            numbers = numbersByRow(rows);
        // A number with target 0 named no row when it was bound, so it does not count as lost.
        const auto lost = [&](const Bound &b) { return b.target != 0 && numbers.value(b.target, 0) == 0; };
        const QVector<Bound> &bound = bindings->numbers;
        CheckRow &row = told[i];
        for (qsizetype k = 0; k < bound.size(); ++k) {
            if (lost(bound[k]))
                row.deletedItems.append(bound[k].reference.start);
            if (bound[k].reference.rangeEnd != End::First || k + 1 >= bound.size())
                continue;
            const Bound &last = bound[k + 1];
            // A range is reported as reordered only when both ends still have numbers, say 5 and
            // 3; a lost end is reported as deleted instead.
            if (lost(last))
                row.deletedItems.append(last.reference.start);
            else if (!lost(bound[k]) && bound[k].target != 0 && last.target != 0
                     && numbers.value(bound[k].target) > numbers.value(last.target))
                row.reorderedRanges.append(bound[k].reference.start);
            ++k;
        }
    }
}
