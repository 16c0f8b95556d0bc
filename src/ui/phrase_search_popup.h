#pragma once

#include <QFrame>
#include <QString>

#include <memory>

class PhraseMatcher;
class QLabel;
class QLineEdit;
class QListWidget;

// The search of every phrase of the library from a row's text: a popup under
// the row's text field with a line for the query and the matches, each with
// its category in grey. Up and Down move among the matches, Enter or a double
// click chooses one, Escape (or a click elsewhere) closes it and chooses nothing.
// The popup only reports the choice; what a choice does to the row is the
// caller's business, the same as for a pick from the row's own list.
class PhraseSearchPopup : public QFrame
{
    Q_OBJECT

public:
    explicit PhraseSearchPopup(QWidget *parent);
    ~PhraseSearchPopup() override;

    // Opens under the field, with an empty query, over the phrases the matcher
    // holds; `row` comes back with the choice.
    void open(QWidget *field, int row, std::shared_ptr<const PhraseMatcher> matcher);

signals:
    void phraseChosen(int row, const QString &phrase);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void search(const QString &query);
    void choose();
    void placeUnder(const QWidget *field);

    QLineEdit *query_;
    QListWidget *matches_;
    QLabel *status_;
    std::shared_ptr<const PhraseMatcher> matcher_;
    int row_ = -1;
};
