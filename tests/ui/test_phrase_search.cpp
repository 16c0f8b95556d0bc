#include "phrase_pick.h"
#include "window_controls.h"
#include "cadsim/inprocess_host.h"
#include "ui/main_window.h"
#include "ui/message_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

// The search of the whole library from a row's text, in the window: what it
// offers, and that its choice does to the row what a pick from the row's own list does.
namespace {

const QByteArray Ini("0\r\n0\r\n15\r\n6\r\n1\r\n0\r\n");

const QString RequirementsLibrary = QStringLiteral("$$$Общие\r\nСталь 45 ГОСТ 1050-2013\r\nРазмеры для справок\r\n\r\n"
                                                   "$$$Покрытия\r\nПокрытие Хим.Окс.прм\r\nЭмаль ПФ-115 серая\r\n"
                                                   "Неуказанные предельные отклонения размеров: H14, h14, ±IT14/2.\r\n"
                                                   "$$$Пустая\r\n");
const QString CharacteristicsLibrary = QStringLiteral("$$$Параметры\r\nМасса, кг\r\nДавление 0,6 МПа\r\n");

}  // namespace

class TestPhraseSearch : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    QWidget *popup() const { return find("FrmFind"); }
    // The search window is made at its first opening.
    bool popupShown() const
    {
        const auto *search = window_->findChild<QWidget *>(QStringLiteral("FrmFind"));
        return search && search->isVisible();
    }
    QLineEdit *query() const { return find<QLineEdit>("TxtFind"); }
    QListWidget *matches() const { return find<QListWidget>("LstFind"); }

    // The search opened from the row's text with its key, as a person does.
    void openSearch(int row, QKeyCombination keys = QKeyCombination(Qt::Key_F3))
    {
        QTest::keyClick(text(row)->lineEdit(), keys.key(), keys.keyboardModifiers());
        QTRY_VERIFY(popupShown());
        QCOMPARE(QApplication::focusWidget(), query());
    }

    QStringList matchTexts() const
    {
        QStringList texts;
        for (int i = 0; i < matches()->count(); ++i)
            texts << matches()->item(i)->text();
        return texts;
    }

    // The phrase chosen from the row's drop-down list with the mouse.
    void pickFromList(int row, const QString &phrase) { pickFromPhraseList(text(row), phrase); }

    // The phrase found by the query, its first match, chosen with Enter.
    void pickFromSearch(int row, const QString &phrase, const QString &typed)
    {
        openSearch(row);
        typeKeys(query(), typed);
        QVERIFY(matches()->count() > 0);
        QCOMPARE(matches()->currentItem()->text(), phrase);
        QTest::keyClick(query(), Qt::Key_Return);
        QTRY_VERIFY(!popupShown());
    }

    // What a person sees of the rows and the row buttons, and where the next
    // sign would go: "marker|text|numbered|split" per row.
    QString rowState()
    {
        QStringList rows;
        for (int i = 0; i < rowCount(); ++i)
            rows << marker(i)->currentText() + '|' + rowText(i) + '|' + (check(i)->isChecked() ? "1" : "0") + '|'
                    + (split(i)->isChecked() ? "*" : "");
        return rows.join(" / ") + " # focus " + QString::number(focusedRow()) + " # " + enabledRowButtons().join(' ');
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
        writeBytes("Zarn.ini", Ini);
        writeBytes("Zarn_Prof.txt", QByteArray());
    }

    void init()
    {
        writeBytes("Zarn.txt", RequirementsLibrary.toUtf8());
        writeBytes("TX.txt", CharacteristicsLibrary.toUtf8());
    }

    void cleanup()
    {
        window_.reset();
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
    }

    void aChoiceIsAPickFromTheRowsList_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("autoNumbering");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QString>("typed");

        QTest::newRow("single row") << 1 << 0 << true << 0 << "Размеры для справок"
                                    << "разм спр";
        QTest::newRow("middle of three") << 3 << 1 << true << 0 << "Сталь 45 ГОСТ 1050-2013"
                                         << "1050";
        QTest::newRow("last of three, numbered by hand") << 3 << 2 << false << 1 << "Эмаль ПФ-115 серая"
                                                         << "СЕРАЯ пф-115";
        QTest::newRow("first of two, other category")
            << 2 << 0 << true << 1 << "Неуказанные предельные отклонения размеров: H14, h14, ±IT14/2."
            << "h14";
    }

    // The same steps twice, once picking from the row's list and once from
    // the search: the rows, their numbers, the focus, the buttons and the
    // insertion point come out the same.
    void aChoiceIsAPickFromTheRowsList()
    {
        QFETCH(int, rows);
        QFETCH(int, row);
        QFETCH(bool, autoNumbering);
        QFETCH(int, category);
        QFETCH(QString, phrase);
        QFETCH(QString, typed);

        QStringList states;
        for (const bool fromSearch : {false, true}) {
            startWindow();
            addRowsUpTo(rows);
            if (!autoNumbering)
                click("ChkAutoN");
            auto *categories = find<QComboBox>("CboZarnType");
            categories->setFocus();
            categories->setCurrentIndex(category);
            for (int i = 0; i < rows; ++i)
                typeAtClick(i, QStringLiteral("строка %1").arg(i));
            // The insertion point is left inside the row's text, before the pick.
            typeAtClick(row, "ab");
            QTest::keyClick(text(row)->lineEdit(), Qt::Key_Left);
            QTest::keyClick(text(row)->lineEdit(), Qt::Key_X);

            if (fromSearch)
                pickFromSearch(row, phrase, typed);
            else
                pickFromList(row, phrase);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(rowText(row), phrase);
            QString state = rowState();
            // The next sign goes where the typing left the caret, not after the phrase.
            click("CmdPM");
            state += " # " + rowText(row);
            states << state;
            window_.reset();
        }
        QCOMPARE(states.at(1), states.at(0));
    }

    void escapeLeavesTheRowAsItWas()
    {
        startWindow();
        addRowsUpTo(2);
        typeAtClick(1, "abcdef");
        QLineEdit *edit = text(1)->lineEdit();
        // Recorded at the last change: position 5; the caret then goes to 2.
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(edit, Qt::Key_Left);
        const QString before = rowState();

        openSearch(1);
        typeKeys(query(), "сталь");
        QCOMPARE(matches()->count(), 1);
        QTest::keyClick(query(), Qt::Key_Down);
        QTest::keyClick(query(), Qt::Key_Escape);
        QTRY_VERIFY(!popupShown());

        QCOMPARE(rowState(), before);
        QCOMPARE(QApplication::focusWidget(), text(1));
        QCOMPARE(edit->cursorPosition(), 2);
        QVERIFY(!edit->hasSelectedText());
        click("CmdDeg");
        QCOMPARE(rowText(1), QString("abcde\u00B0"));
    }

    // The search's choice is one step of the rows' history, as a pick is:
    // Ctrl+Z gives back the row as it was typed, Ctrl+Y the phrase again.
    void aChoiceIsOneUndoStep()
    {
        startWindow();
        addRowsUpTo(2);
        typeAtClick(1, "abc");
        const QString typed = rowState();
        pickFromSearch(1, "Размеры для справок", "разм спр");
        const QString picked = rowState();
        QVERIFY(picked != typed);

        QTest::keyClick(text(1)->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowText(1), QString("abc"));
        QCOMPARE(rowState(), typed);
        QTest::keyClick(text(1)->lineEdit(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(rowState(), picked);
    }

    void keysAndDoubleClick()
    {
        startWindow();
        openSearch(0, QKeyCombination(Qt::CTRL, Qt::Key_F));
        QCOMPARE(find<QLabel>("LblFind")->text(), "Введите начала слов фразы, в любом порядке");
        QCOMPARE(matches()->count(), 0);
        // Nothing to choose: Enter keeps the search open.
        QTest::keyClick(query(), Qt::Key_Return);
        QVERIFY(popupShown());

        typeKeys(query(), "С");
        // Shorter phrases first, each with its category.
        QCOMPARE(matchTexts(), (QStringList {"Эмаль ПФ-115 серая", "Размеры для справок", "Сталь 45 ГОСТ 1050-2013"}));
        QCOMPARE(matches()->item(0)->data(Qt::UserRole + 1).toString(), "Покрытия");
        QCOMPARE(matches()->item(1)->data(Qt::UserRole + 1).toString(), "Общие");
        QCOMPARE(find<QLabel>("LblFind")->text(), "Найдено: 3");
        QCOMPARE(matches()->currentRow(), 0);
        QTest::keyClick(query(), Qt::Key_Down);
        QTest::keyClick(query(), Qt::Key_Down);
        QTest::keyClick(query(), Qt::Key_Down);
        QCOMPARE(matches()->currentRow(), 2);
        QTest::keyClick(query(), Qt::Key_Up);
        QCOMPARE(matches()->currentRow(), 1);
        QTest::keyClick(query(), Qt::Key_Enter);
        QTRY_VERIFY(!popupShown());
        QCOMPARE(rowText(0), "Размеры для справок");

        openSearch(0);
        // A new search starts empty.
        QCOMPARE(query()->text(), QString());
        typeKeys(query(), "с");
        typeKeys(query(), "z");
        QCOMPARE(matches()->count(), 0);
        QCOMPARE(find<QLabel>("LblFind")->text(), "Ничего не найдено");
        QTest::keyClick(query(), Qt::Key_Backspace);
        QCOMPARE(matches()->count(), 3);
        const QRect item = matches()->visualItemRect(matches()->item(2));
        // One click only marks the match.
        QTest::mouseClick(matches()->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(matches()->currentRow(), 2);
        QVERIFY(popupShown());
        QCOMPARE(rowText(0), "Размеры для справок");
        QTest::mouseDClick(matches()->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!popupShown());
        QCOMPARE(rowText(0), "Сталь 45 ГОСТ 1050-2013");
        QCOMPARE(focusedRow(), 0);
    }

    // The keys belong to a row's text: elsewhere they open nothing.
    void onlyFromARowsText()
    {
        startWindow();
        addRowsUpTo(2);
        check(0)->setFocus();
        QTest::keyClick(check(0), Qt::Key_F3);
        QTest::keyClick(check(0), Qt::Key_F, Qt::ControlModifier);
        auto *category = find<QComboBox>("CboZarnType");
        category->setFocus();
        QTest::keyClick(category, Qt::Key_F3);
        QVERIFY(eventLoopTurned());
        QVERIFY(!popupShown());
        QCOMPARE(rowTexts(), (QStringList {"", ""}));
    }

    // The search covers the library of the mode being edited, as read last.
    void searchesTheModesLibraryAsRead()
    {
        startWindow();
        openSearch(0);
        typeKeys(query(), "масса");
        QCOMPARE(matches()->count(), 0);
        QTest::keyClick(query(), Qt::Key_Escape);

        click("OptTX");
        openSearch(0);
        typeKeys(query(), "масса");
        QCOMPARE(matchTexts(), QStringList {"Масса, кг"});
        QCOMPARE(matches()->item(0)->data(Qt::UserRole + 1).toString(), "Параметры");
        QTest::keyClick(query(), Qt::Key_Escape);

        // Saved in the editor: the window, and its search, show it from the next reading on.
        writeBytes("Zarn.txt", (RequirementsLibrary + "$$$Новая\r\nМасса детали 2 кг\r\n").toUtf8());
        click("OptZarn");
        openSearch(0);
        typeKeys(query(), "масса");
        QCOMPARE(matchTexts(), QStringList {"Масса детали 2 кг"});
        QTest::keyClick(query(), Qt::Key_Return);
        QCOMPARE(rowText(0), "Масса детали 2 кг");
    }
};

QTEST_MAIN(TestPhraseSearch)
#include "test_phrase_search.moc"
