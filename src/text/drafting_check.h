#pragma once

#include <QString>
#include <QVector>

#include <optional>

// One row of the list as the window shows it: the diameter may stand as
// U+00A4 (as rows keep it) or as "⌀" U+2300 (as views show it).
struct CheckRow
{
    QString text;
    int marker = 0;  // 0 none, -1 "->" (continues the item above), k the number k
    bool numbered = false;  // automatic numbering: the row takes the next number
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

    friend bool operator==(const Finding &, const Finding &) = default;
};

// Every finding of the list: the whole list's first, then row by row, in each
// row by place. Needs no compiled pattern, so that it can run on every keystroke.
QVector<Finding> checkList(const CheckInput &input);
