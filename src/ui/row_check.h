#pragma once

#include "ui/row_marks.h"
#include "note/row_session.h"
#include "text/drafting_check.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>

class QLineEdit;

// The drafting rules on the row texts, a source of the rows' marks: a blue
// mark on the span of each of a row's findings, its message, its fix and a
// way to pass it over in the context menu. The whole list is checked again
// whenever the rows change; only the fields whose findings then differ are
// drawn again. Findings of the whole list are no row's.
class RowCheck : public MarkSource
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<CheckInput()> input;  // the rows as they stand
        std::function<int(const QLineEdit *edit)> rowOf;  // -1: no row's
        // A fix taken: the row's whole new text (as rows keep it) and the caret after the fix.
        std::function<void(int row, const QString &text, int caret)> replace;
    };

    explicit RowCheck(Hooks hooks, QObject *parent = nullptr);

    static QColor colour();
    static QString skipText();

    // The session changed the rows: their findings are found again.
    void follow(const RowChange &change);
    // The findings as they stand, skipped ones left out.
    void recheck();

    void watch(QLineEdit *edit) override;
    QVector<TextMark> marks(const QLineEdit *edit) const override;
    QList<MarkAction> menuActions(QLineEdit *edit, int position) override;

private:
    struct Field
    {
        int row = -1;
        QString text;  // the row's text the findings were found in, as rows keep it
        QVector<Finding> findings;
    };

    // What a skipped finding is known by: the rule, the row's text and the
    // span's text, so that it comes back once the row is another.
    static QString skipKey(const QString &text, const Finding &finding);
    void skip(const QString &text, const QVector<Finding> &findings);
    TextMark markOf(const Field &field, const Finding &finding) const;

    Hooks hooks_;
    QVector<Finding> findings_;  // of the last check, skipped ones left out
    QHash<QLineEdit *, Field> fields_;
    QSet<QString> skipped_;
};
