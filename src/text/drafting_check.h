#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

// One row of the list as the window shows it: the diameter may stand as
// U+00A4 (as rows keep it) or as "⌀" U+2300 (as views show it).
struct CheckRow
{
    QString text;
    int marker = 0;  // 0 none, -1 "->" (continues the item above), k the number k
    bool numbered = false;  // automatic numbering: the row takes the next number
    // What the row's text cannot show of its references, known only to the
    // session that keeps them right: where a number stands whose item was
    // deleted (or lost its number), and where a range starts whose ends
    // would have come out of order, so it was left as written.
    QVector<int> deletedItems = {};
    QVector<int> reorderedRanges = {};
};

// The list and the options around it that the drafting rules look at.
struct CheckInput
{
    QVector<CheckRow> rows;
    bool requirementsMode = true;  // false: the technical characteristics
    bool automaticNumbering = false;
    bool heading = false;  // the heading option is ticked
    bool characteristicsOnSheet = false;  // the current sheet holds a characteristics note
};

// A slip against the drafting rules, in a row's text or in the whole list.
struct Finding
{
    enum class Rule {
        Heading,
        MixedAlphabets,
        QualityGrade,
        NumberAndUnit,
        DecimalSign,
        SpaceBeforeSign,
        EmptyItem,
        Numbering,
        Reference,
    };

    Rule rule = Rule::Heading;
    int row = -1;  // -1: the whole list
    // The span of the row's text the finding is about; length 0 when it is
    // about the row itself (an empty item, its number).
    int start = 0;
    int length = 0;
    QString message;
    std::optional<QString> replacement;  // what the span becomes when the fix is taken
    std::optional<bool> heading;  // the heading option's state the fix sets
    // About the whole list though it stands at a row, as where the numbering
    // starts stands at the first number's row: a reader takes it as the list's.
    bool wholeList = false;

    friend bool operator==(const Finding &, const Finding &) = default;
};

// One number of a reference to an item of the list: where it stands in the
// row's text and whether it is an end of a range. A range's two ends come one
// after the other.
struct ItemReference
{
    enum class End { None, First, Last };
    int start = 0;
    int length = 0;
    int number = 0;
    End rangeEnd = End::None;

    friend bool operator==(const ItemReference &, const ItemReference &) = default;
};

// The item references of a row's text, by place; a clause of another
// document ("ГОСТ 2.316-2008, п. 4.14") and a table's item are none.
QVector<ItemReference> itemReferencesOf(QStringView text);

// What a row's text tells on its own, wherever the row stands: the findings
// about the text alone (their row left at -1) and what the rest of the list
// is needed for, its references and whether it is blank.
struct RowTextCheck
{
    QVector<Finding> findings;
    QVector<ItemReference> references;
    bool blank = false;  // empty or blanks only
};
RowTextCheck checkRowText(QStringView text);

// Every finding of the list: the whole list's first, then row by row, in each
// row by place. Needs no compiled pattern, so that it can run on every keystroke.
QVector<Finding> checkList(const CheckInput &input);
// The same from the rows' own parts, parts[r] of input.rows[r]: only what
// depends on the whole list is found here (the heading, the numbering, empty
// items, the references against the items there are), so that a change to
// one row costs its own part and this.
QVector<Finding> checkList(const CheckInput &input, const QVector<const RowTextCheck *> &parts);
