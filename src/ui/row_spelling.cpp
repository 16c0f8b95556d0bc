#include "row_spelling.h"

#include "message_box.h"
#include "phrase_library.h"
#include "spell_menu.h"
#include "spell_underline.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <chrono>

namespace {

constexpr int ArrivalPollMs = 50;

// Each dictionary is read once a process, whichever window asks first; the
// reading never holds a window, so a window may close while it goes on.
std::shared_future<std::shared_ptr<HunspellDictionary>> dictionaryFor(const DictionaryFiles &files)
{
    static QHash<QString, std::shared_future<std::shared_ptr<HunspellDictionary>>> readings;
    const QString key = files.aff + QLatin1Char('\n') + files.dic;
    auto reading = readings.constFind(key);
    if (reading == readings.cend()) {
        reading = readings.insert(key, std::async(std::launch::async, [files] {
                                           return std::shared_ptr<HunspellDictionary>(HunspellDictionary::load(files));
                                       }).share());
    }
    return *reading;
}

} // namespace

RowSpelling::RowSpelling(QString userDictionaryPath, Replace replace, QObject *parent)
    : QObject(parent),
      userDictionaryPath_(std::move(userDictionaryPath)),
      replace_(std::move(replace)),
      arrival_(new QTimer(this))
{
    arrival_->setInterval(ArrivalPollMs);
    connect(arrival_, &QTimer::timeout, this, &RowSpelling::takeArrivals);
}

RowSpelling::~RowSpelling() = default;

void RowSpelling::start()
{
    if (loading_.valid() || checker_.available())
        return;
    checker_.setUserDictionary(userDictionaryPath_);
    const std::optional<DictionaryFiles> files = HunspellDictionary::locate();
    if (!files)
        return;
    // Reading the dictionary takes a fifth of a second and more: the window
    // shows meanwhile, and the rows are looked at once it is there.
    loading_ = dictionaryFor(*files);
    takeDictionary(false);
    if (loading_.valid())
        arrival_->start();
}

void RowSpelling::startOnceShown(QWidget *window)
{
    if (awaitedWindow_ || loading_.valid() || checker_.available())
        return;
    awaitedWindow_ = window;
    window->installEventFilter(this);
}

void RowSpelling::takeDictionary(bool wait)
{
    if (!loading_.valid())
        return;
    if (!wait && loading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    checker_.setDictionary(loading_.get());
    loading_ = {};
    if (phraseLoading_.isEmpty())
        arrival_->stop();
    refreshAll();
}

void RowSpelling::takePhraseWords(bool wait)
{
    bool taken = false;
    for (auto loading = phraseLoading_.begin(); loading != phraseLoading_.end();) {
        if (!wait && loading->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++loading;
            continue;
        }
        checker_.setPhraseWordSet(loading.key(), loading->get());
        loading = phraseLoading_.erase(loading);
        taken = true;
    }
    if (phraseLoading_.isEmpty() && !loading_.valid())
        arrival_->stop();
    if (taken)
        refreshAll();
}

void RowSpelling::takeArrivals()
{
    takeDictionary(false);
    takePhraseWords(false);
}

void RowSpelling::attach(QLineEdit *edit)
{
    Field field;
    field.underline = new SpellUnderline(edit);
    fields_.insert(edit, field);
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
    QStringList phrases;
    for (const QStringList &category : library.phrases)
        phrases += category;
    phraseLoading_.insert(source, std::async(std::launch::async, [phrases] {
                                      return SpellChecker::phraseWordsOf(phrases);
                                  }).share());
    arrival_->start();
}

void RowSpelling::refresh(QLineEdit *edit)
{
    const auto field = fields_.constFind(edit);
    if (field == fields_.cend() || !field->underline || !phraseLoading_.isEmpty())
        return;
    const QString text = edit->text();
    QVector<TextSpan> unknown = checker_.misspelt(text);
    if (field->typing && edit->hasFocus()) {
        const int caret = edit->cursorPosition();
        unknown.removeIf([caret](const TextSpan &span) { return span.start <= caret && caret <= span.end(); });
    }
    field->underline->setSpans(text, unknown);
}

QString RowSpelling::spanMessage(const QLineEdit *edit, int position) const
{
    const auto field = fields_.constFind(const_cast<QLineEdit *>(edit));
    if (field == fields_.cend() || !field->underline)
        return {};
    // The words underlined now: a word still being typed has not been judged.
    for (const TextSpan &span : field->underline->spans()) {
        if (span.start <= position && position <= span.end())
            return QStringLiteral("Слово «%1» не найдено в словаре; варианты — в контекстном меню (правая кнопка мыши)")
                .arg(edit->text().mid(span.start, span.length));
    }
    return {};
}

void RowSpelling::refreshAll()
{
    for (auto field = fields_.cbegin(); field != fields_.cend(); ++field)
        refresh(field.key());
}

bool RowSpelling::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == awaitedWindow_) {
        if (event->type() == QEvent::Paint) {
            awaitedWindow_->removeEventFilter(this);
            awaitedWindow_ = nullptr;
            // Just after the paint, once the frame has gone to the screen.
            QTimer::singleShot(0, this, &RowSpelling::start);
        }
        return false;
    }
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (auto *box = qobject_cast<QComboBox *>(watched))
        edit = box->lineEdit();
    if (!edit || !fields_.contains(edit))
        return false;
    if (event->type() == QEvent::FocusOut) {
        fields_[edit].typing = false;
        refresh(edit);
    } else if (event->type() == QEvent::ContextMenu) {
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        showMenu(edit, menuEvent->pos(), menuEvent->globalPos());
        return true;
    }
    return false;
}

void RowSpelling::showMenu(QLineEdit *edit, QPoint at, QPoint globalAt)
{
    // Asked at once after the start, the menu waits for the dictionary still
    // being read, or not yet asked for.
    start();
    takeDictionary(true);
    takePhraseWords(true);
    SpellMenuContent content;
    content.available = checker_.available();
    const QString text = edit->text();
    const int position = edit->cursorPositionAt(at);
    for (const TextSpan &span : checker_.misspelt(text)) {
        if (span.start > position || position > span.end())
            continue;
        const QString word = text.mid(span.start, span.length);
        const QPointer<QLineEdit> field(edit);
        content.misspelt = true;
        content.suggestions = checker_.suggestions(word);
        content.replace = [this, field, text, span](const QString &suggestion) {
            // The menu is modal, but the text is looked at again all the same.
            if (field && field->text() == text)
                replace_(field, text.left(span.start) + suggestion + text.mid(span.end()),
                         span.start + int(suggestion.size()));
        };
        content.add = [this, field, word] {
            if (const std::optional<QString> problem = checker_.addToUserDictionary(word))
                MessageBox::show(field ? field->window() : nullptr, *problem);
            refreshAll();
        };
        content.ignore = [this, word] {
            checker_.ignore(word);
            refreshAll();
        };
        break;
    }
    const std::unique_ptr<QMenu> menu = spellMenu(*edit, content);
    if (editMenuHook_)
        editMenuHook_(menu.get());
    menu->exec(globalAt);
}
