#pragma once

#include "spell_checker.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <future>
#include <memory>

class QLineEdit;
class QWidget;
class QMenu;
class QTimer;
class SpellUnderline;
struct PhraseLibrary;

// The spell checking of the row texts: the dictionary, loaded off the window's
// thread at the start (the window is not kept waiting for it) once a process
// and shared by its windows, the red wavy
// line under the unknown words of each row's line edit as its text changes,
// and the spelling's entries in its context menu. Without a usable dictionary
// Zarn runs as it would without spell checking, silently; only the context
// menu says so.
class RowSpelling : public QObject
{
    Q_OBJECT

public:
    // How a chosen suggestion becomes the row's text: the whole new text and
    // the caret after the replaced word.
    using Replace = std::function<void(QLineEdit *edit, const QString &text, int caret)>;

    RowSpelling(QString userDictionaryPath, Replace replace, QObject *parent = nullptr);
    ~RowSpelling() override;

    // Looks for the dictionary and loads it in the background; the rows are
    // underlined once it is there.
    void start();
    // start() once `window` has been painted for the first time: the
    // dictionary's reading and its memory come after the window is seen.
    void startOnceShown(QWidget *window);
    // A row's line edit, for as long as it lives.
    void attach(QLineEdit *edit);
    // The words of a phrase library, read anew from `source`, are known words.
    void setPhraseWords(const QString &source, const PhraseLibrary &library);
    // What the tooltip says over an underlined word at a text position of a
    // row's line edit; empty elsewhere.
    QString spanMessage(const QLineEdit *edit, int position) const;
    // Given every row text field's menu before it shows: the edit menu below
    // the spelling's entries is the window's to adjust.
    void setEditMenuHook(std::function<void(QMenu *menu)> hook) { editMenuHook_ = std::move(hook); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field
    {
        QPointer<SpellUnderline> underline;
        bool typing = false;  // the word at the caret is being typed: not judged yet
        int typedCaret = -1;
    };

    void takeDictionary(bool wait);
    void takePhraseWords(bool wait);
    void takeArrivals();
    void refresh(QLineEdit *edit);
    void refreshAll();
    void showMenu(QLineEdit *edit, QPoint at, QPoint globalAt);

    QString userDictionaryPath_;
    Replace replace_;
    SpellChecker checker_;
    std::shared_future<std::shared_ptr<HunspellDictionary>> loading_;
    // The words of libraries read anew, gathered off the window's thread;
    // until they are in, no row is judged again.
    QHash<QString, std::shared_future<QSet<QString>>> phraseLoading_;
    QTimer *arrival_;
    QHash<QLineEdit *, Field> fields_;
    std::function<void(QMenu *menu)> editMenuHook_;
    QPointer<QWidget> awaitedWindow_;  // start() waits for its first paint
};
