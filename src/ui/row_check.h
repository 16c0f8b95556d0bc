#pragma once

#include "ui/row_marks.h"
#include "note/row_session.h"
#include "text/drafting_check.h"
#include "text/list_recheck.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QLineEdit;

// The drafting rules on the row texts, a source of the rows' marks: a blue
// mark on the span of each of a row's findings, its message, its fix and a
// way to pass it over in the context menu. The list is checked again on
// every change the session tells, a keystroke's only in its own row and in
// what depends on the whole list; only the fields whose findings then differ
// are drawn again. Findings of the whole list are no row's.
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
    // Every row checked again, as after a reading.
    void recheck();
    // The findings as they stand, skipped ones left out: the whole list's
    // first, then row by row.
    const QVector<Finding> &findings() const { return findings_; }

    void watch(QLineEdit *edit) override;
    QVector<TextMark> marks(const QLineEdit *edit) const override;
    QList<MarkAction> menuActions(QLineEdit *edit, int position) override;

Q_SIGNALS:
    // The findings are others now.
    void findingsChanged();

private:
    // What a field was last told to draw: the row it showed, the row's text
    // and its findings. The marks themselves are taken from the row the field
    // shows when they are asked for, so that a field the grid lends to
    // another row never draws the last one's.
    struct Field
    {
        int row = -1;
        QString text;
        QVector<Finding> findings;
    };

    // The findings of the row a field shows, and the row's text; none when
    // the field shows another text than the one checked.
    QVector<Finding> findingsOf(const QLineEdit *edit, int *row = nullptr, QString *text = nullptr) const;
    // The findings of the last check with the skipped ones left out, and
    // every field whose findings differ told.
    void publish(const QVector<Finding> &all);
    // What a skipped finding is known by: the rule, the row's text and the
    // span's text, so that it comes back once the row is another.
    static QString skipKey(const QString &text, const Finding &finding);
    void skip(const QString &text, const QVector<Finding> &findings);
    static TextMark markOf(const QString &text, const Finding &finding);

    Hooks hooks_;
    ListRecheck recheck_;
    QVector<Finding> findings_;  // of the last check, skipped ones left out
    QStringList texts_;  // the rows' texts of the last check
    QHash<QLineEdit *, Field> fields_;
    QSet<QString> skipped_;
};
