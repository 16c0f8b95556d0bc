#pragma once

#include "ui/row_marks.h"
#include "text/spell_checker.h"

#include <QFuture>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QWidget;
struct PhraseLibrary;

// The spell checking of the row texts, a source of the rows' marks: the
// dictionary, loaded off the window's thread at the start (the window is not
// kept waiting for it) once a process and shared by its windows; a red mark
// on each unknown word of a row's line edit as its text changes, its message
// and its suggestions; and, without a usable dictionary, a line in the
// context menu saying so. Without a dictionary Zarn runs as it would without
// spell checking, silently otherwise.
class RowSpelling : public MarkSource
{
    Q_OBJECT

public:
    // How a chosen suggestion becomes the row's text: the whole new text and
    // the caret after the replaced word.
    using Replace = std::function<void(QLineEdit *edit, const QString &text, int caret)>;

    RowSpelling(QString userDictionaryPath, Replace replace, QObject *parent = nullptr);
    ~RowSpelling() override;

    // Looks for the dictionary and loads it in the background; the rows are
    // marked once it is there.
    void start();
    // start() once `window` has been painted for the first time: the
    // dictionary's reading and its memory come after the window is seen.
    void startOnceShown(QWidget *window);
    // The words of a phrase library, read anew from `source`, are known words.
    void setPhraseWords(const QString &source, const PhraseLibrary &library);

    static QColor colour();

    void watch(QLineEdit *edit) override;
    QVector<TextMark> marks(const QLineEdit *edit) const override;
    QList<MarkAction> menuActions(QLineEdit *edit, int position) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field
    {
        QString text;  // the text the spans were found in
        QVector<TextSpan> spans;
        bool typing = false;  // the word at the caret is being typed: not judged yet
        int typedCaret = -1;
    };

    void takeDictionary(bool wait);
    void takePhraseWords(bool wait);
    void takeArrivals();
    void launchAwaited();
    void refresh(QLineEdit *edit);
    void refreshAll();
    TextMark markOf(QLineEdit *edit, const QString &text, const TextSpan &span) const;

    QString userDictionaryPath_;
    Replace replace_;
    SpellChecker checker_;
    bool loadingDictionary_ = false;
    QFuture<std::shared_ptr<HunspellDictionary>> loading_;
    // The words of libraries read anew, gathered off the window's thread;
    // until they are in, no row is judged again.
    QHash<QString, QFuture<QSet<QString>>> phraseLoading_;
    QHash<QLineEdit *, Field> fields_;
    QPointer<QWidget> awaitedWindow_;  // start() waits for its first paint
    // The gatherings of phrase words held back until then.
    std::vector<std::function<void()>> launchesAfterPaint_;
};
