#include "window_controls.h"
#include "ui/list_commands.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "phrase_pick.h"
#include "ui/row_hints.h"
#include "ui/row_marks.h"
#include "ui/row_spelling.h"
#include "ui/spell_menu.h"
#include "ui/mark_underline.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>
#include <QToolTip>

#include <memory>

// The spelling of the rows in the window: the red wavy line under unknown
// words and the row's context menu, with the dictionary of Debian's hunspell-ru.
namespace {

// The library's words are its own: "Окс" and "прм" are in no dictionary.
const QByteArray Library = QStringLiteral("$$$Покрытия\r\nПокрытие Хим.Окс.прм\r\nОкс.прм по ОСТ\r\n").toUtf8();

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

bool isBlue(QRgb pixel)
{
    return qBlue(pixel) > 150 && qRed(pixel) < 90 && qGreen(pixel) < 90;
}

// A second source of marks beside the spelling: every `word` of a row's text
// in blue, with a message and one action that counts its choices.
class WordMarks : public MarkSource
{
public:
    static QColor colour() { return QColor(0x00, 0x00, 0xe0); }

    WordMarks(QString word, QString message, QString action, QObject *parent)
        : MarkSource(parent),
          word_(std::move(word)),
          message_(std::move(message)),
          action_(std::move(action))
    { }

    QVector<TextMark> marks(const QLineEdit *edit) const override
    {
        QVector<TextMark> found;
        const QString text = edit->text();
        for (qsizetype at = text.indexOf(word_); at >= 0; at = text.indexOf(word_, at + word_.size())) {
            TextMark mark;
            mark.span = TextSpan {int(at), int(word_.size())};
            mark.colour = colour();
            mark.message = message_;
            mark.actions = [action = action_, chosen = chosen_] {
                return QList<MarkAction> {{action, [chosen] { ++*chosen; }}};
            };
            found << mark;
        }
        return found;
    }

    int chosen() const { return *chosen_; }

private:
    std::shared_ptr<int> chosen_ = std::make_shared<int>(0);
    QString word_;
    QString message_;
    QString action_;
};

}  // namespace

class TestRowSpelling : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    // The spans the spelling has marked and the row's line draws now.
    QVector<TextSpan> spellingSpans(int row) const { return markSpans(row, RowSpelling::colour()); }

    QStringList underlined(int row) const
    {
        QStringList words;
        const QString shown = rowText(row);
        for (const TextSpan &span : spellingSpans(row))
            words << shown.mid(span.start, span.length);
        return words;
    }

    void leave() { find("CboZarnType")->setFocus(); }

    // The entries of the edit menu the line edit makes itself, without their
    // state, and the phrase search the window adds below them.
    QStringList standardMenu(int row) const
    {
        QStringList entries;
        const std::unique_ptr<QMenu> menu(edit(row)->createStandardContextMenu());
        for (const QAction *action : menu->actions())
            entries << (action->isSeparator() ? QStringLiteral("--") : action->text());
        return withoutState(entries) << QStringLiteral("--") << QStringLiteral("Найти фразу…") << QStringLiteral("--")
                                     << ListCommands::copyText() << ListCommands::addText(QStringLiteral("Покрытия"));
    }

    // The entries' captions: Qt leaves out the key beside an entry while a
    // shortcut of the window claims it (the rows' own undo takes Ctrl+Z), and
    // whether one does depends on where the focus is.
    static QStringList withoutState(const QStringList &entries)
    {
        QStringList plain;
        for (const QString &entry : entries)
            plain << (entry.startsWith('[') && entry.endsWith(']') ? entry.mid(1).chopped(1) : entry)
                         .section(QLatin1Char('\t'), 0, 0);
        return plain;
    }

    // Where the line is computed to stand agrees with the line edit's own
    // idea of its characters' places, and the red pixels drawn lie under
    // the unknown words only, below the text's baseline.
    void checkUnderlineOnScreen(int row)
    {
        QLineEdit *field = edit(row);
        // Painting first: the edit scrolls its text when it paints, as it
        // does before the line is drawn over it.
        const QImage image = field->grab().toImage();
        const QVector<TextSpan> spans = spellingSpans(row);
        QVERIFY(!spans.isEmpty());
        const QVector<UnderlineSpan> placed = underlineSpans(*field, spans);
        QCOMPARE(placed.size(), spans.size());
        const int y = field->height() / 2;
        int inSight = 0;
        for (int i = 0; i < spans.size(); ++i) {
            if (placed[i].left >= placed[i].right)
                continue;
            ++inSight;
            // Clipped at the field's edge, a span ends at no character there.
            if (placed[i].left > 2)
                QCOMPARE(field->cursorPositionAt(QPoint(placed[i].left + 1, y)), spans[i].start);
            if (placed[i].right < field->width() - 2)
                QCOMPARE(field->cursorPositionAt(QPoint(placed[i].right - 1, y)), spans[i].end());
        }
        QVERIFY(inSight > 0);

        const int baseline = underlineBaseline(*field);
        QVector<bool> redColumn(image.width(), false);
        for (int x = 0; x < image.width(); ++x) {
            for (int yy = 0; yy < image.height(); ++yy) {
                if (isRed(image.pixel(x, yy))) {
                    redColumn[x] = true;
                    QVERIFY2(
                        yy > baseline,
                        qPrintable(QStringLiteral("red at %1,%2 above the baseline %3").arg(x).arg(yy).arg(baseline)));
                }
            }
        }
        for (int x = 0; x < image.width(); ++x) {
            const bool under = std::any_of(placed.begin(), placed.end(),
                                           [x](const UnderlineSpan &span) { return x >= span.left && x < span.right; });
            if (redColumn[x])
                QVERIFY2(under, qPrintable(QStringLiteral("red at column %1, under no unknown word").arg(x)));
        }
        for (const UnderlineSpan &span : placed) {
            int red = 0;
            for (int x = span.left; x < span.right; ++x)
                red += redColumn[x] ? 1 : 0;
            QVERIFY2(red * 10 >= (span.right - span.left) * 8,
                     qPrintable(QStringLiteral("%1 red columns of %2").arg(red).arg(span.right - span.left)));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareFolder();
        writeRowFiles(Library);
    }

    void cleanup()
    {
        window_.reset();
        host_.reset();
        QFile::remove(dir_.filePath(SpellChecker::userDictionaryName()));
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
    }

    void unknownWordsAreUnderlinedUnderThemOnly()
    {
        startWindow();
        typeAtEnd(0, QStringLiteral("¤20±0,1 тверость 45° и шерховатасть поверхности HRCэ М12х1,5"));
        leave();
        QTRY_COMPARE(underlined(0), QStringList({"тверость", "шерховатасть"}));
        checkUnderlineOnScreen(0);

        // Selected, the words keep their line, drawn over the selection.
        edit(0)->setSelection(3, 30);
        checkUnderlineOnScreen(0);
        edit(0)->deselect();

        // A text longer than the field scrolls; the line goes with its word.
        typeAtEnd(0, QStringLiteral(" и ещё много слов, пока строка не станет длиннее поля, и снова тверость"));
        leave();
        edit(0)->setFocus();
        QTest::keyClick(edit(0), Qt::Key_End);
        QTRY_COMPARE(underlined(0), QStringList({"тверость", "шерховатасть", "тверость"}));
        // The edit scrolls its text when it paints.
        edit(0)->grab();
        const QVector<UnderlineSpan> placed = underlineSpans(*edit(0), spellingSpans(0));
        QVERIFY2(placed.at(0).left >= placed.at(0).right, "the first word has scrolled out of sight");
        QVERIFY(placed.at(2).left < placed.at(2).right);
        checkUnderlineOnScreen(0);
    }

    void theWordBeingTypedWaitsUntilItIsFinished()
    {
        startWindow();
        QTRY_VERIFY(underline(0));
        typeAtEnd(0, QStringLiteral("шерховатасть"));
        // The dictionary taken in now (the menu's question waits for it and
        // judges no row's marks); the word is still being typed.
        QVERIFY(window_->findChild<RowSpelling *>()->menuActions(edit(0), -1).isEmpty());
        QVERIFY(eventLoopTurned());
        QCOMPARE(underlined(0), QStringList());
        typeAtEnd(0, QStringLiteral(" "));
        QTRY_COMPARE(underlined(0), QStringList({"шерховатасть"}));
    }

    void aSuggestionReplacesTheWordAsTypingWould()
    {
        startWindow();
        typeAtEnd(0, QStringLiteral("Тверость 40...45 HRC"));
        leave();
        QTRY_COMPARE(underlined(0), QStringList({"Тверость"}));

        const QStringList entries
            = contextMenu(0, middleOf(0, QStringLiteral("Тверость")), QStringLiteral("Твердость"));
        const qsizetype ours = entries.indexOf(QStringLiteral("--"));
        QVERIFY2(ours >= 1 && ours <= SpellChecker::MaxSuggestions, qPrintable(entries.join(" | ")));
        QCOMPARE(entries.first(), QStringLiteral("Твердость"));
        QCOMPARE(entries.mid(ours, 4), QStringList({"--", SpellMenu::addText(), SpellMenu::ignoreText(), "--"}));
        // The normal edit menu stays below.
        QCOMPARE(withoutState(entries.mid(ours + 4)), standardMenu(0));

        QCOMPARE(rowText(0), QStringLiteral("Твердость 40...45 HRC"));
        QCOMPARE(edit(0)->cursorPosition(), 9);
        QTRY_COMPARE(underlined(0), QStringList());
        // The replacement is one step of the rows' history. (The offscreen
        // platform gives the activation back to no window when a menu closes.)
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(edit(0), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowText(0), QStringLiteral("Тверость 40...45 HRC"));
        QTest::keyClick(edit(0), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rowText(0), QStringLiteral("Твердость 40...45 HRC"));
        QCOMPARE(edit(0)->cursorPosition(), 9);
        // The insertion point follows the replaced word, as after typing it.
        click("CmdDeg");
        QCOMPARE(rowText(0), QStringLiteral("Твердость° 40...45 HRC"));
        click("CmdOk");
        QTRY_VERIFY(!window_->isVisible());
        const QVector<DrawingNote> notes = host_->model().sheets.at(0).notes;
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes.at(0).text.contains(QStringLiteral("Твердость<MOD-DEG> 40...45 HRC")),
                 qPrintable(notes.at(0).text));
    }

    void addToDictionaryAndSkip()
    {
        const QString path = dir_.filePath(SpellChecker::userDictionaryName());
        startWindow();
        typeAtEnd(0, QStringLiteral("тверость и шерховатасть"));
        click("CmdAdd");
        typeAtEnd(1, QStringLiteral("Тверость и шерховатасть"));
        leave();
        QTRY_COMPARE(underlined(0), QStringList({"тверость", "шерховатасть"}));
        QCOMPARE(underlined(1), QStringList({"Тверость", "шерховатасть"}));
        QVERIFY(!QFile::exists(path));

        contextMenu(0, middleOf(0, QStringLiteral("тверость")), SpellMenu::addText());
        QCOMPARE(underlined(0), QStringList({"шерховатасть"}));
        QCOMPARE(underlined(1), QStringList({"шерховатасть"}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QStringLiteral("тверость\r\n").toUtf8());
        file.close();

        contextMenu(1, middleOf(1, QStringLiteral("шерховатасть")), SpellMenu::ignoreText());
        QCOMPARE(underlined(0), QStringList());
        QCOMPARE(underlined(1), QStringList());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QStringLiteral("тверость\r\n").toUtf8());
        QCOMPARE(rowText(0), QStringLiteral("тверость и шерховатасть"));

        // The next run knows the added word, not the skipped one.
        window_.reset();
        startWindow();
        typeAtEnd(0, QStringLiteral("тверость и шерховатасть"));
        leave();
        QTRY_COMPARE(underlined(0), QStringList({"шерховатасть"}));
        // A correct word has no spelling entries, only the edit menu.
        QCOMPARE(withoutState(contextMenu(0, middleOf(0, QStringLiteral("тверость")))), standardMenu(0));
    }

    // The library is its own dictionary: a picked phrase is never underlined,
    // and its words are known in typed text too.
    void phrasesFromTheLibraryAreKnownWords()
    {
        startWindow();
        QTest::mouseClick(edit(0), Qt::LeftButton);
        pickWithKeys(qobject_cast<QComboBox *>(edit(0)->parentWidget()), 2);
        QVERIFY2(QString::fromUtf8(Library).contains(QStringLiteral("\r\n") + rowText(0) + QStringLiteral("\r\n")),
                 qPrintable(rowText(0)));
        click("CmdAdd");
        typeAtEnd(1, QStringLiteral("прм Окс тверость"));
        leave();
        QTRY_COMPARE(underlined(1), QStringList({"тверость"}));
        QCOMPARE(underlined(0), QStringList());
    }

    // No dictionary where the setting points: nothing is said at the start,
    // nothing is underlined, and the menu tells it above the edit menu.
    // Another source's marks go the spelling's way: a blue line under its
    // spans only, its message in the tooltip there, its action in the menu
    // above the edit menu; where both mark a word, the spelling's come first.
    void aSecondSourceOfMarks()
    {
        startWindow();
        RowMarks *marks = window_->findChild<RowMarks *>();
        QVERIFY(marks);
        auto *gost = new WordMarks(QStringLiteral("ГОСТ"), QStringLiteral("Ссылка на стандарт"),
                                   QStringLiteral("Проверить ГОСТ"), window_.get());
        marks->addSource(gost);
        typeAtEnd(0, QStringLiteral("Покрытие по ГОСТ 9.301, тверость"));
        leave();
        QTRY_COMPARE(underlined(0), QStringList({"тверость"}));
        const QString text = rowText(0);
        // The sources' marks in the order the sources came.
        QCOMPARE(underline(0)->spans(),
                 QVector<TextSpan>({{int(text.indexOf("тверость")), 8}, {int(text.indexOf("ГОСТ")), 4}}));

        QLineEdit *field = edit(0);
        const QImage image = field->grab().toImage();
        const QVector<UnderlineSpan> placed = underlineSpans(*field, underline(0)->spans());
        const auto columns = [&image](bool (*colour)(QRgb), int from, int to) {
            int found = 0;
            for (int x = from; x < to; ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    if (colour(image.pixel(x, y))) {
                        ++found;
                        break;
                    }
                }
            }
            return found;
        };
        const UnderlineSpan spellLine = placed.at(0);
        const UnderlineSpan gostLine = placed.at(1);
        QVERIFY(gostLine.left < gostLine.right && spellLine.left < spellLine.right);
        QVERIFY2(columns(isBlue, gostLine.left, gostLine.right) * 10 >= (gostLine.right - gostLine.left) * 8,
                 "no blue line under ГОСТ");
        QCOMPARE(columns(isRed, gostLine.left, gostLine.right), 0);
        QCOMPARE(columns(isBlue, 0, gostLine.left) + columns(isBlue, gostLine.right, image.width()), 0);
        QVERIFY2(columns(isRed, spellLine.left, spellLine.right) * 10 >= (spellLine.right - spellLine.left) * 8,
                 "no red line under тверость");

        const auto tipAt = [field](QPoint at) {
            QHelpEvent tip(QEvent::ToolTip, at, field->mapToGlobal(at));
            QApplication::sendEvent(field, &tip);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QTRY_VERIFY2(tipAt(middleOf(0, "ГОСТ")).contains(QStringLiteral("Ссылка на стандарт")),
                     qPrintable(tipAt(middleOf(0, "ГОСТ"))));
        QVERIFY(tipAt(middleOf(0, "ГОСТ")).contains(RowHints::keysTip().toHtmlEscaped()));
        QTRY_VERIFY2(tipAt(middleOf(0, "тверость")).contains(QStringLiteral("«тверость»")),
                     qPrintable(tipAt(middleOf(0, "тверость"))));
        QToolTip::hideText();

        const QStringList onGost
            = contextMenu(0, middleOf(0, QStringLiteral("ГОСТ")), QStringLiteral("Проверить ГОСТ"));
        QCOMPARE(onGost.mid(0, 2), QStringList({"Проверить ГОСТ", "--"}));
        QCOMPARE(withoutState(onGost.mid(2)), standardMenu(0));
        QCOMPARE(gost->chosen(), 1);

        // A second source marking the misspelt word as well: both groups, the spelling's first.
        marks->addSource(new WordMarks(QStringLiteral("тверость"), QStringLiteral("Слово из чужого списка"),
                                       QStringLiteral("Заменить по списку"), window_.get()));
        QTRY_COMPARE(underline(0)->spans().size(), 3);
        QVERIFY(tipAt(middleOf(0, "тверость")).contains(QStringLiteral("«тверость»")));
        QToolTip::hideText();
        const QStringList both = contextMenu(0, middleOf(0, QStringLiteral("тверость")));
        const qsizetype added = both.indexOf(SpellMenu::ignoreText());
        QVERIFY2(added > 0, qPrintable(both.join(" | ")));
        QCOMPARE(both.mid(added, 4), QStringList({SpellMenu::ignoreText(), "--", "Заменить по списку", "--"}));
        QCOMPARE(withoutState(both.mid(added + 4)), standardMenu(0));
        QVERIFY(!both.contains(QStringLiteral("Проверить ГОСТ")));
    }

    void withoutADictionary()
    {
        qputenv("ZARN_SPELL_DICTIONARY", QFile::encodeName(dir_.filePath("none/ru_RU")));
        // The dictionary is looked for once the window has been painted.
        const auto restore = qScopeGuard([] { qunsetenv("ZARN_SPELL_DICTIONARY"); });
        startWindow();
        typeAtEnd(0, QStringLiteral("тверость"));
        leave();
        QVERIFY(eventLoopTurned());
        QCOMPARE(underlined(0), QStringList());
        // The menu looks for the dictionary itself, after any look of the window's.
        const QStringList entries = contextMenu(0, QPoint(10, edit(0)->height() / 2));
        QVERIFY(eventLoopTurned());
        QCOMPARE(underlined(0), QStringList());
        QCOMPARE(entries.mid(0, 2), QStringList({"[" + SpellMenu::unavailableText() + "]", "--"}));
        QCOMPARE(withoutState(entries.mid(2)), standardMenu(0));
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
    }
};

QTEST_MAIN(TestRowSpelling)

#include "test_row_spelling.moc"
