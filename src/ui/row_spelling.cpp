#include "ui/row_spelling.h"

#include "ui/message_box.h"
#include "store/phrase_library.h"
#include "ui/spell_menu.h"

#include <QComboBox>
#include <QEvent>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <type_traits>
#include <utility>
#include <vector>

namespace {

// `work` on a thread of the pool; its result comes as a future.
template<typename Work>
QFuture<std::invoke_result_t<Work>> inBackground(Work work)
{
    auto promise = std::make_shared<QPromise<std::invoke_result_t<Work>>>();
    QFuture<std::invoke_result_t<Work>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

// The same, with the work handed to the pool only when `launch` is called.
template<typename Work>
QFuture<std::invoke_result_t<Work>> inBackgroundLater(Work work, std::function<void()> &launch)
{
    auto promise = std::make_shared<QPromise<std::invoke_result_t<Work>>>();
    QFuture<std::invoke_result_t<Work>> future = promise->future();
    promise->start();
    launch = [promise, work] {
        QThreadPool::globalInstance()->start([promise, work] {
            promise->addResult(work());
            promise->finish();
        });
    };
    return future;
}

// `arrived` on `receiver`'s thread once `future` is finished, at once
// (through the event loop) when it already is.
template<typename T>
void whenFinished(const QFuture<T> &future, QObject *receiver, const std::function<void()> &arrived)
{
    auto *watcher = new QFutureWatcher<T>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver, [watcher, arrived] {
        watcher->deleteLater();
        arrived();
    });
    watcher->setFuture(future);
}

// Each dictionary is read once a process, whichever window asks first; the
// reading never holds a window, so a window may close while it goes on.
QFuture<std::shared_ptr<HunspellDictionary>> dictionaryFor(const DictionaryFiles &files)
{
    static QHash<QString, QFuture<std::shared_ptr<HunspellDictionary>>> readings;
    const QString key = files.aff + QLatin1Char('\n') + files.dic;
    auto reading = readings.constFind(key);
    if (reading == readings.cend()) {
        reading = readings.insert(key, inBackground([files] {
                                      return std::shared_ptr<HunspellDictionary>(HunspellDictionary::load(files));
                                  }));
    }
    return *reading;
}

}  // namespace

RowSpelling::RowSpelling(QString userDictionaryPath, Replace replace, QObject *parent)
    : MarkSource(parent),
      userDictionaryPath_(std::move(userDictionaryPath)),
      replace_(std::move(replace))
{ }

RowSpelling::~RowSpelling() = default;

QColor RowSpelling::colour()
{
    return QColor(0xe0, 0x00, 0x00);
}

void RowSpelling::start()
{
    if (loadingDictionary_ || checker_.available())
        return;
    const std::optional<DictionaryFiles> files = HunspellDictionary::locate();
    // Reading the dictionary takes a twentieth of a second and more: the
    // window shows meanwhile, and the rows are looked at once it is there.
    // It is asked for first, the user's words are read while it goes on.
    if (files) {
        loading_ = dictionaryFor(*files);
        loadingDictionary_ = true;
    }
    checker_.setUserDictionary(userDictionaryPath_);
    if (!files)
        return;
    takeDictionary(false);
    if (loadingDictionary_)
        whenFinished(loading_, this, [this] { takeArrivals(); });
}

void RowSpelling::startOnceShown(QWidget *window)
{
    if (awaitedWindow_ || loadingDictionary_ || checker_.available())
        return;
    awaitedWindow_ = window;
    window->installEventFilter(this);
}

void RowSpelling::launchAwaited()
{
    for (const std::function<void()> &launch : std::exchange(launchesAfterPaint_, {}))
        launch();
}

void RowSpelling::takeDictionary(bool wait)
{
    if (!loadingDictionary_)
        return;
    if (!wait && !loading_.isFinished())
        return;
    checker_.setDictionary(loading_.result());
    loading_ = {};
    loadingDictionary_ = false;
    refreshAll();
}

void RowSpelling::takePhraseWords(bool wait)
{
    bool taken = false;
    for (auto loading = phraseLoading_.begin(); loading != phraseLoading_.end();) {
        if (!wait && !loading->isFinished()) {
            ++loading;
            continue;
        }
        checker_.setPhraseWordSet(loading.key(), loading->result());
        loading = phraseLoading_.erase(loading);
        taken = true;
    }
    if (taken)
        refreshAll();
}

void RowSpelling::takeArrivals()
{
    takeDictionary(false);
    takePhraseWords(false);
}

void RowSpelling::watch(QLineEdit *edit)
{
    fields_.insert(edit, Field {});
    edit->installEventFilter(this);
    // A combo box's line edit has the box as its focus proxy: the box is told
    // when the focus leaves, and hands that on past any filter of the edit.
    if (auto *box = qobject_cast<QComboBox *>(edit->parentWidget()))
        box->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { refresh(edit); });
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
        Field &typed = fields_[edit];
        typed.typing = true;
        typed.typedCaret = edit->cursorPosition();
        refresh(edit);
    });
    // The caret moved away from where typing left it: the word is finished.
    connect(edit, &QLineEdit::cursorPositionChanged, this, [this, edit](int, int now) {
        Field &moved = fields_[edit];
        if (moved.typing && now != moved.typedCaret) {
            moved.typing = false;
            refresh(edit);
        }
    });
    connect(edit, &QObject::destroyed, this, [this, edit] { fields_.remove(edit); });
    refresh(edit);
}

void RowSpelling::setPhraseWords(const QString &source, const PhraseLibrary &library)
{
    // The gathering takes a core for milliseconds: before the window's first
    // paint it waits, so that the frame comes first.
    std::function<void()> launch;
    const QFuture<QSet<QString>> words = inBackgroundLater(
        [phrases = library.phrases] {
            QStringList all;
            for (const QStringList &category : phrases)
                all += category;
            return SpellChecker::phraseWordsOf(all);
        },
        launch);
    if (awaitedWindow_)
        launchesAfterPaint_.push_back(std::move(launch));
    else
        launch();
    phraseLoading_.insert(source, words);
    whenFinished(words, this, [this] { takeArrivals(); });
}

void RowSpelling::refresh(QLineEdit *edit)
{
    const auto field = fields_.find(edit);
    if (field == fields_.end() || !phraseLoading_.isEmpty())
        return;
    const QString text = edit->text();
    QVector<TextSpan> unknown = checker_.misspelt(text);
    if (field->typing && edit->hasFocus()) {
        const int caret = edit->cursorPosition();
        unknown.removeIf([caret](const TextSpan &span) { return span.start <= caret && caret <= span.end(); });
    }
    if (field->text == text && field->spans == unknown)
        return;
    field->text = text;
    field->spans = unknown;
    emit marksChanged(edit);
}

void RowSpelling::refreshAll()
{
    for (auto field = fields_.cbegin(); field != fields_.cend(); ++field)
        refresh(field.key());
}

QVector<TextMark> RowSpelling::marks(const QLineEdit *edit) const
{
    const auto field = fields_.constFind(const_cast<QLineEdit *>(edit));
    // The words judged in the text as it is: a word still being typed has not been.
    if (field == fields_.cend() || field->text != edit->text())
        return {};
    QVector<TextMark> marks;
    for (const TextSpan &span : field->spans)
        marks.append(markOf(const_cast<QLineEdit *>(edit), field->text, span));
    return marks;
}

TextMark RowSpelling::markOf(QLineEdit *edit, const QString &text, const TextSpan &span) const
{
    const QString word = text.mid(span.start, span.length);
    const QPointer<QLineEdit> field(edit);
    auto *self = const_cast<RowSpelling *>(this);
    TextMark mark;
    mark.span = span;
    mark.colour = colour();
    mark.message = QStringLiteral("Слово «%1» не найдено в словаре; варианты — в контекстном меню (правая кнопка мыши)")
                       .arg(word);
    mark.actions = [self, field, text, span, word] {
        const auto replace = [self, field, text, span](const QString &suggestion) {
            // The menu is modal, but the text is looked at again all the same.
            if (field && field->text() == text)
                self->replace_(field, text.left(span.start) + suggestion + text.mid(span.end()),
                               span.start + int(suggestion.size()));
        };
        const auto add = [self, field, word] {
            if (const std::optional<QString> problem = self->checker_.addToUserDictionary(word))
                MessageBox::show(field ? field->window() : nullptr, *problem);
            self->refreshAll();
        };
        const auto ignore = [self, word] {
            self->checker_.ignore(word);
            self->refreshAll();
        };
        return SpellMenu::misspelt(self->checker_.suggestions(word), replace, add, ignore);
    };
    return mark;
}

QList<MarkAction> RowSpelling::menuActions(QLineEdit *edit, int position)
{
    // Asked at once after the start, the menu waits for the dictionary still
    // being read, or not yet asked for.
    start();
    launchAwaited();
    takeDictionary(true);
    takePhraseWords(true);
    if (!checker_.available())
        return SpellMenu::unavailable();
    // A word still being typed is judged for the menu all the same.
    const QString text = edit->text();
    for (const TextSpan &span : checker_.misspelt(text)) {
        const TextMark mark = markOf(edit, text, span);
        if (mark.covers(position))
            return mark.actions();
    }
    return {};
}

bool RowSpelling::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == awaitedWindow_) {
        if (event->type() == QEvent::Paint) {
            awaitedWindow_->removeEventFilter(this);
            awaitedWindow_ = nullptr;
            // Just after the paint, once the frame has gone to the screen.
            // The dictionary first: the rows wait for it the longest.
            QTimer::singleShot(0, this, [this] {
                start();
                launchAwaited();
            });
        }
        return false;
    }
    if (event->type() != QEvent::FocusOut)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (auto *box = qobject_cast<QComboBox *>(watched))
        edit = box->lineEdit();
    if (edit && fields_.contains(edit)) {
        fields_[edit].typing = false;
        refresh(edit);
    }
    return false;
}
