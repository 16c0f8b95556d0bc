#pragma once

#include "text/spell_checker.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class MarkUnderline;
class QLineEdit;
class QMenu;

// One entry a mark offers in the row's context menu. Without `chosen` it is
// shown disabled; an entry without text is a separator.
struct MarkAction
{
    QString text;
    std::function<void()> chosen;
    bool emphasised = false;

    static MarkAction separator() { return {}; }
    bool isSeparator() const { return text.isEmpty(); }
};

// A span of a row's text that something has to say about: a wavy line of its
// colour under it, its message in the row's tooltip, its actions in the
// context menu. The actions are made only when the menu opens, since making
// them may cost more than finding the span (the spelling's suggestions).
struct TextMark
{
    TextSpan span;
    QColor colour;
    QString message;
    std::function<QList<MarkAction>()> actions;

    bool covers(int position) const { return span.start <= position && position <= span.end(); }
};

// Whatever marks spans of the row texts: the spelling, a check against the
// drafting rules. It tells when a field's marks have changed; the marks
// belong to the text they were found in.
class MarkSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A row's line edit has come, for as long as it lives: a source that
    // follows more than the text (the caret, the focus) watches it from here.
    virtual void watch(QLineEdit *edit) { Q_UNUSED(edit); }
    // The marks of the edit's text as it stands.
    virtual QVector<TextMark> marks(const QLineEdit *edit) const = 0;
    // What the source puts above the edit menu for a right click at a text
    // position: by default the actions of its marks there.
    virtual QList<MarkAction> menuActions(QLineEdit *edit, int position);

    // The actions of those of `marks` at `position`, one mark's after another.
    static QList<MarkAction> actionsAt(const QVector<TextMark> &marks, int position);

Q_SIGNALS:
    // The marks of `edit` are others now; of every field when it is null.
    void marksChanged(QLineEdit *edit);
};

// The marks of every source on the row texts: one wavy line painter a field
// drawing the marks of all sources, the tooltip's message of the span under
// the mouse, and one context menu with the actions of the marks under the
// click above the field's usual edit menu.
class RowMarks : public QObject
{
    Q_OBJECT

public:
    explicit RowMarks(QObject *parent = nullptr);
    ~RowMarks() override;

    // In the order given: the first source's marks are drawn first, its
    // message is the one told where spans of several meet, and its actions
    // come first in the menu.
    void addSource(MarkSource *source);
    // A row's line edit, for as long as it lives.
    void attach(QLineEdit *edit);
    // The edit shows another row now: every source is asked for its marks
    // again, as a source that follows rows, not texts, may mark it otherwise.
    void lent(QLineEdit *edit) { refresh(edit); }
    // What the tooltip says at a text position of a row's line edit: the
    // message of the first mark drawn there; empty where none is.
    QString messageAt(const QLineEdit *edit, int position) const;
    // Given every row text field's menu before it shows: the edit menu below
    // the marks' entries is the window's to adjust.
    void setEditMenuHook(std::function<void(QMenu *menu)> hook) { editMenuHook_ = std::move(hook); }

    // The edit's standard context menu with each group of entries above it,
    // a separator after each group that has any.
    static std::unique_ptr<QMenu> markMenu(QLineEdit &edit, const QList<QList<MarkAction>> &groups);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh(QLineEdit *edit);
    void refreshAll();
    void showMenu(QLineEdit *edit, QPoint at, QPoint globalAt);

    QList<QPointer<MarkSource>> sources_;
    QHash<QLineEdit *, QPointer<MarkUnderline>> fields_;
    std::function<void(QMenu *menu)> editMenuHook_;
};
