#pragma once

#include "text/drafting_check.h"

#include <QString>
#include <QVector>

// The check of a list kept from one change to the next. A row text's own
// part is found once and kept for as long as a row holds that text, wherever
// the row moves; each check finds only the parts of the texts it has not
// seen, and the whole list's part, which is cheap, again. The findings are
// those checkList gives for the same input, in the same order.
class ListRecheck
{
public:
    // Any rows may have changed.
    const QVector<Finding> &check(const CheckInput &input);
    // Only the text of `row` may differ from the last check's (typing in it):
    // the other rows keep their parts by place. Any other change is a check().
    const QVector<Finding> &recheckRow(const CheckInput &input, int row);

    const QVector<Finding> &findings() const { return findings_; }
    // How many row texts had their own part found since the start: what a
    // keystroke costs, for the tests.
    int rowTextsChecked() const { return rowTextsChecked_; }

private:
    struct Kept
    {
        QString text;
        RowTextCheck part;
    };

    void assemble(const CheckInput &input);

    QVector<Kept> rows_;  // one a row of the last check, in its order
    QVector<Finding> findings_;
    int rowTextsChecked_ = 0;
};
