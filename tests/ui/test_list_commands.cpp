#include "small_disk.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "ui/list_commands.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/row_spelling.h"
#include "window_controls.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

// The list as a whole in and out from the row's context menu, in the window:
// a text of several lines pasted as rows, the list copied, a row's text added
// to the phrase library.
namespace {

QString mountFailure;

const QByteArray Ini("0\r\n0\r\n15\r\n6\r\n1\r\n0\r\n");

// The library as shipped: Windows-1251, CR LF, empty lines at a category's end.
QByteArray library1251(const QString &text)
{
    return *TextCodec::encode1251(text);
}
const QString Library = QStringLiteral("$$$Общие\r\nСталь 45 ГОСТ 1050-2013\r\nРазмеры для справок\r\n\r\n"
                                       "$$$Покрытия\r\nПокрытие Хим.Окс.прм\r\n\r\n\r\n"
                                       "$$$Пустая\r\n");

const QString PasteEntry = ListCommands::pasteText() + QStringLiteral("\tCtrl+Shift+V");

QString lines(int count, const QString &pattern)
{
    QStringList all;
    for (int i = 1; i <= count; ++i)
        all << pattern.arg(i);
    return all.join(QLatin1Char('\n'));
}

}  // namespace

class TestListCommands : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    // Zarn's files as the cases start from them, beside the program or on a disk of the test's own.
    static QList<QPair<QString, QByteArray>> files()
    {
        return {{"Zarn.txt", library1251(Library)},
                {"TX.txt", library1251(QStringLiteral("$$$Параметры\r\nМасса, кг\r\n"))},
                {"Zarn.ini", Ini},
                {"Zarn_Prof.txt", QByteArray()}};
    }

    void caretTo(int row, int caret)
    {
        QTest::mouseClick(edit(row), Qt::LeftButton);
        QTest::keyClick(edit(row), Qt::Key_Home);
        for (int i = 0; i < caret; ++i)
            QTest::keyClick(edit(row), Qt::Key_Right);
    }

    void chooseCategory(int index)
    {
        auto *categories = find<QComboBox>("CboZarnType");
        categories->setFocus();
        categories->setCurrentIndex(index);
    }

    // Right click at the start of a row's text; the menu's entries, and the
    // one named `choose` chosen (none: the menu is closed).
    QStringList contextMenu(int row, const QString &choose = QString()) const
    {
        return WindowOnDrawing::contextMenu(row, QPoint(4, edit(row)->height() / 2), choose);
    }

    // What a person sees of the rows and the row buttons: "marker|text" per
    // row, the row with the focus and the caret there, the enabled buttons.
    QString rowState()
    {
        QStringList rows;
        for (int i = 0; i < rowCount(); ++i)
            rows << marker(i)->currentText() + '|' + rowText(i);
        const int focus = focusedRow();
        return rows.join(" / ") + " # focus " + QString::number(focus) + " caret "
            + QString::number(focus >= 0 ? edit(focus)->cursorPosition() : -1) + " # " + enabledRowButtons().join(' ');
    }

    QStringList underlined(int row) const
    {
        QStringList words;
        for (const TextSpan &span : markSpans(row, RowSpelling::colour()))
            words << rowText(row).mid(span.start, span.length);
        return words;
    }

    QStringList phraseList(int row) const
    {
        QStringList phrases;
        for (int i = 0; i < text(row)->count(); ++i)
            phrases << text(row)->itemText(i);
        return phrases;
    }

private Q_SLOTS:
    void initTestCase() { prepareFolder(); }

    void init() { writeFiles(files()); }

    void cleanup()
    {
        endAll();
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
    }

    void theMenuOffersTheEntries_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("entries");  // below the phrase search's
        const QStringList copyAndAdd = {ListCommands::copyText(), ListCommands::addText(QStringLiteral("Общие"))};
        QTest::newRow("nothing copied") << "" << copyAndAdd;
        QTest::newRow("one line") << "Сталь 45" << copyAndAdd;
        QTest::newRow("one line among empty ones") << "\r\nСталь 45\r\n\r\n" << copyAndAdd;
        QTest::newRow("two lines") << "Сталь 45\n\nПокрытие" << (QStringList {PasteEntry} + copyAndAdd);
    }

    void theMenuOffersTheEntries()
    {
        QFETCH(QString, clipboard);
        QFETCH(QStringList, entries);
        QApplication::clipboard()->setText(clipboard);
        startWindow();
        typeAtEnd(0, QStringLiteral("Сталь"));
        const QStringList shown = contextMenu(0);
        const qsizetype search = shown.indexOf(QRegularExpression(QStringLiteral("^Найти фразу.*")));
        QVERIFY2(search > 0, qPrintable(shown.join(" | ")));
        QCOMPARE(shown.mid(search + 1), QStringList {"--"} + entries);
    }

    // From the menu and from the key alike: the lines become rows below the
    // row, numbered as "+" numbers them, the buttons following the new count,
    // and the whole paste is taken back and done again as one step.
    void pastedAsRowsInOneStep_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("menu") << true;
        QTest::newRow("key") << false;
    }

    void pastedAsRowsInOneStep()
    {
        QFETCH(bool, fromMenu);
        startWindow();
        typeAtEnd(0, QStringLiteral("Сталь 45"));
        click("CmdAdd");
        QApplication::clipboard()->setText(QStringLiteral("1. Покрытие\r\n2. Маркировать\r\n\r\n3. Упаковать\r\n"));
        const QString before = rowState();
        QCOMPARE(before,
                 QStringLiteral("1. |Сталь 45 / 2. | # focus 1 caret 0 # CmdUp CmdAdd CmdDel CmdDiam CmdDeg CmdPM"));

        if (fromMenu) {
            contextMenu(1, PasteEntry);
            activate();
        } else {
            QTest::keyClick(edit(1), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        }
        const QString pasted = QStringLiteral("1. |Сталь 45 / 2. |Покрытие / 3. |Маркировать / 4. |Упаковать"
                                              " # focus 3 caret 9 # CmdUp CmdAdd CmdDel CmdDiam CmdDeg CmdPM");
        QCOMPARE(rowState(), pasted);

        QTest::keyClick(edit(3), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowState(), before);
        QTest::keyClick(edit(1), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rowState(), pasted);
    }

    // The key with one line puts it in at the caret; Ctrl+V keeps its way
    // with several lines: one row, each line break a blank.
    void theKeysWithOneLineAndCtrlV()
    {
        startWindow();
        typeAtEnd(0, QStringLiteral("ХY"));
        caretTo(0, 1);
        QApplication::clipboard()->setText(QStringLiteral("1. abc\n"));
        QTest::keyClick(edit(0), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(rowState(), QStringLiteral("|Х1. abcY # focus 0 caret 7 # CmdAdd CmdDiam CmdDeg CmdPM"));

        QApplication::clipboard()->setText(QStringLiteral("a\nb"));
        QTest::keyClick(edit(0), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rowTexts(), QStringList {QStringLiteral("Х1. abca bY")});
        // Each key its own step.
        QTest::keyClick(edit(0), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(), QStringList {QStringLiteral("Х1. abcY")});
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("message");
        QTest::newRow("a character the drawing cannot hold")
            << QStringLiteral("Сталь\n\nРазмер \u2264 5")
            << QStringLiteral(
                   "Список не вставлен: символ «\u2264» в строке 3 вставляемого текста нельзя записать в кодировке "
                   "Windows-1251.");
        QTest::newRow("more rows than the list takes")
            << lines(28, QStringLiteral("строка %1"))
            << QStringLiteral("В списке может быть не больше 100 строк, а после вставки их было бы 117.");
    }

    void refusalsChangeNothing()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, message);
        startWindow();
        // Ninety rows, in one paste.
        QApplication::clipboard()->setText(lines(90, QStringLiteral("пункт %1")));
        QTest::keyClick(edit(0), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(rowCount(), 90);
        caretTo(89, 2);
        const QString before = rowState();
        const QStringList texts = rowTexts();

        QApplication::clipboard()->setText(clipboard);
        contextMenu(89, PasteEntry);
        QCOMPARE(MessageBox::takeRecorded(), QStringList {message});
        activate();
        QCOMPARE(rowTexts(), texts);
        QCOMPARE(rowState(), before);
        // Refused from another row's menu, it leaves the current row too: the
        // diameter button still puts its sign in the caret's row.
        contextMenu(0, PasteEntry);
        QCOMPARE(MessageBox::takeRecorded(), QStringList {message});
        activate();
        QCOMPARE(rowState(), before);
        click("CmdDiam");
        QVERIFY(rowText(89).contains(QChar(0x2300)));
        QCOMPARE(rowText(0), texts.at(0));
        QTest::keyClick(edit(89), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(), texts);
        // No step was recorded: the first paste is the one taken back.
        QTest::keyClick(edit(89), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(), QStringList {QString()});
    }

    void theCopyIsTheListAsShown()
    {
        startWindow();
        typeAtEnd(0, QStringLiteral("Сталь 45"));
        click("CmdAdd");
        typeAtEnd(1, QStringLiteral("\u23008 ±0,1"));
        click("CmdAdd");
        typeAtEnd(2, QStringLiteral("Покрытие"));
        // The middle row continues the first; the heading is ticked.
        click(rowControl("ChkN", 1));
        click("ChkHead");
        QApplication::clipboard()->clear();
        contextMenu(2, ListCommands::copyText());
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Технические требования\n1. Сталь 45\n\u23008 ±0,1\n2. Покрытие"));
        // Nothing of the rows changed.
        QCOMPARE(rowTexts(), QStringList({"Сталь 45", QStringLiteral("\u23008 ±0,1"), "Покрытие"}));
    }

    // The phrase goes into the file byte for byte where it belongs; the lists,
    // the search and the spelling know it at once, and the rows stay as they
    // were, the caret and the insertion point too.
    void aPhraseAddedIsKnownAtOnce()
    {
        startWindow();
        const QString phrase = QStringLiteral("Шлицбокс \u230010 крепить");
        chooseCategory(1);
        typeAtEnd(0, QStringLiteral("Шлицбокс"));
        click("CmdAdd");
        // Typed from the start: the caret and the insertion point inside the text.
        typeAtEnd(1, QStringLiteral("крепить"));
        QTest::keyClick(edit(1), Qt::Key_Home);
        typeKeys(edit(1), QStringLiteral("Шлицбокс \u230010 "));
        QCOMPARE(rowText(1), phrase);
        const QStringList before = phraseList(1);
        QVERIFY(!before.contains(phrase));
        QTRY_COMPARE(underlined(0), QStringList {QStringLiteral("Шлицбокс")});
        caretTo(1, 13);

        contextMenu(1, ListCommands::addText(QStringLiteral("Покрытия")));
        activate();
        QCOMPARE(TextFile::readAll(filePath("Zarn.txt")),
                 library1251(QStringLiteral("$$$Общие\r\nСталь 45 ГОСТ 1050-2013\r\nРазмеры для справок\r\n\r\n"
                                            "$$$Покрытия\r\nПокрытие Хим.Окс.прм\r\nШлицбокс \u00A410 крепить\r\n"
                                            "\r\n\r\n$$$Пустая\r\n")));
        QCOMPARE(find<QComboBox>("CboZarnType")->currentIndex(), 1);
        QCOMPARE(phraseList(1), QStringList({QStringLiteral("Покрытие Хим.Окс.прм"), phrase, "", ""}));
        QCOMPARE(phraseList(0), phraseList(1));
        QCOMPARE(rowTexts(), QStringList({QStringLiteral("Шлицбокс"), phrase}));
        QCOMPARE(focusedRow(), 1);
        QCOMPARE(edit(1)->cursorPosition(), 13);
        QTRY_COMPARE(underlined(0), QStringList());
        // The next sign goes where typing left the insertion point.
        click("CmdPM");
        QCOMPARE(rowText(1), QStringLiteral("Шлицбокс \u230010 ±крепить"));

        // The search of the whole library finds it.
        QTest::mouseClick(edit(0), Qt::LeftButton);
        QTest::keyClick(edit(0), Qt::Key_F3);
        auto *query = find<QLineEdit>("TxtFind");
        QTRY_COMPARE(QApplication::focusWidget(), query);
        typeKeys(query, QStringLiteral("шлиц"));
        auto *matches = find<QListWidget>("LstFind");
        QCOMPARE(matches->count(), 1);
        QCOMPARE(matches->item(0)->text(), phrase);
        QTest::keyClick(query, Qt::Key_Escape);
    }

    void phraseRefusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("already there") << QStringLiteral(
            "Покрытие Хим.Окс.прм") << QStringLiteral("Фраза «Покрытие Хим.Окс.прм» уже есть в категории «Покрытия».");
        QTest::newRow("empty row") << QString() << QStringLiteral("Пустую строку нельзя добавить в базу фраз.");
        QTest::newRow("a character the file cannot hold")
            << QStringLiteral("Угол \u03b1 = 30°")
            << QStringLiteral("Фраза не добавлена в базу: символ «\u03b1» нельзя записать в кодировке Windows-1251, в "
                              "которой записан файл «%1».");
    }

    void phraseRefusalsChangeNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        startWindow();
        typeAtEnd(0, typed);
        chooseCategory(1);
        const QStringList list = phraseList(0);
        contextMenu(0, ListCommands::addText(QStringLiteral("Покрытия")));
        QCOMPARE(MessageBox::takeRecorded(),
                 QStringList {message.contains("%1") ? message.arg(QDir::toNativeSeparators(filePath("Zarn.txt")))
                                                     : message});
        QCOMPARE(TextFile::readAll(filePath("Zarn.txt")), library1251(Library));
        QCOMPARE(phraseList(0), list);
        QCOMPARE(rowTexts(), QStringList {typed});
    }

    // A full disk: the old file stays whole, the user is told, and the lists
    // are as they were.
    void aFullDiskKeepsTheLibrary()
    {
        if (!mountFailure.isEmpty()) {
            if (SmallDisk::asRoot())
                QFAIL(qPrintable(QStringLiteral("no mount namespace of the test's own as root: ") + mountFailure));
            QSKIP(qPrintable(QStringLiteral("a full file system needs root: ") + mountFailure));
        }
        SmallDisk disk(256 * 1024);
        QVERIFY2(disk.ready(), qPrintable(disk.failure()));
        writeFilesIn(disk.path(), files());
        startWindowIn(disk.path());
        typeAtEnd(0, QStringLiteral("Новая фраза"));
        const QStringList list = phraseList(0);
        QVERIFY(disk.fill());

        contextMenu(0, ListCommands::addText(QStringLiteral("Общие")));
        QCOMPARE(MessageBox::takeRecorded(),
                 QStringList {QStringLiteral("Фраза не добавлена в базу. На диске не хватает места: файл «%1» не "
                                             "записан, прежний сохранён.")
                                  .arg(QDir::toNativeSeparators(disk.filePath("Zarn.txt")))});
        QCOMPARE(TextFile::readAll(disk.filePath("Zarn.txt")), library1251(Library));
        QCOMPARE(disk.entries(), QStringList({"TX.txt", "Zarn.ini", "Zarn.txt", "Zarn_Prof.txt"}));
        QCOMPARE(phraseList(0), list);

        // With room again, the same entry adds it.
        QVERIFY(disk.makeRoom());
        contextMenu(0, ListCommands::addText(QStringLiteral("Общие")));
        QVERIFY(phraseList(0).contains(QStringLiteral("Новая фраза")));
        closeWindow();
    }
};

int main(int argc, char **argv)
{
    mountFailure = SmallDisk::enterPrivateMounts();
    QApplication app(argc, argv);
    TestListCommands test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_list_commands.moc"
