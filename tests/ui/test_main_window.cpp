#include "window_controls.h"
#include "cadsim/inprocess_host.h"
#include "phrase_pick.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "store/text_codec.h"
#include "store/text_file.h"
#include "ui/twips.h"
#include "core/zarn_error.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Compared word for word with the recorded message, so a change of wording in the window must be
// made here too.
const QString UnsavedQuestion = QStringLiteral("Изменения списка не внесены в чертеж. Продолжить без них?");

// One setting a line. markerListFollowsThePeriodSetting varies the fifth: with the 0 used here the
// markers read "1 ", with 1 they read "1. ".
const QByteArray DefaultIni("0\r\n0\r\n15\r\n6\r\n0\r\n0\r\n");

// The libraries beside the program: three categories (the third empty) for
// the requirements, one for the characteristics. The first category's last
// phrase is an empty line.
const QByteArray RequirementsLibrary = QStringLiteral("$$$Общие\r\nСталь 45\r\nРазмеры для справок\r\n\r\n"
                                                      "$$$Покрытия\r\nПокрытие Хим.Окс.прм\r\nЭмаль ПФ-115\r\n"
                                                      "$$$Пустая\r\n")
                                           .toUtf8();
// One category against the three above, so the category count alone tells which library a mode has
// loaded.
const QByteArray CharacteristicsLibrary = QStringLiteral("$$$Параметры\r\nМасса, кг\r\n").toUtf8();

// Counts the window's Show events: a refused start must never show it.
class ShowCounter : public QObject
{
public:
    int shows = 0;

protected:
    // Returning false lets the event go on to the window; the filter counts and never interferes.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

}  // namespace

class TestMainWindow : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    QScrollBar *scrollBar() const { return find<QScrollBar>("VScroll1"); }

    // Types the text and leaves the recorded insertion point at position: the
    // caret is moved there (which records nothing) and a typed character is taken back.
    void typeWithPosition(int row, const QString &typed, int position)
    {
        typeAtClick(row, typed);
        QLineEdit *edit = text(row)->lineEdit();
        QTest::keyClick(edit, Qt::Key_Home);
        for (int i = 0; i < position; ++i)
            QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_X);
        QTest::keyClick(edit, Qt::Key_Backspace);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
        writeFiles(
            {{"Zarn.txt", RequirementsLibrary}, {"TX.txt", CharacteristicsLibrary}, {"Zarn_Prof.txt", QByteArray()}});
    }

    // Every case starts with the usual settings; some take them away.
    void init() { writeBytes("Zarn.ini", DefaultIni); }

    void cleanup()
    {
        // The window goes first, so anything it might say while closing is thrown away as well and
        // cannot turn up in the next test.
        window_.reset();
        MessageBox::takeRecorded();
    }

    void noHostStopsTheStart()
    {
        window_ = makeWindow([]() -> std::unique_ptr<cad::Application> { throw ZarnError("Нет SOLIDWORKS"); });
        QVERIFY_THROWS_EXCEPTION(ZarnError, window_->Load());
        QVERIFY(!window_->isVisible());
    }

    void refusesAnythingButADrawing_data()
    {
        QTest::addColumn<QByteArray>("drawing");
        QTest::newRow("no document") << QByteArray("{}");
        // The replacement relies on the exact spelling in EmptyDrawing, down to the blank after
        // the colon. If nothing matched, the row would run on a proper drawing and fail.
        QTest::newRow("a part") << QByteArray(EmptyDrawing).replace("\"documentKind\": 3", "\"documentKind\": 2");
    }

    void refusesAnythingButADrawing()
    {
        QFETCH(QByteArray, drawing);
        // No settings file either: the refusal comes before the settings are read.
        QFile::remove(dir_.filePath("Zarn.ini"));
        window_ = makeWindow(drawing);
        ShowCounter shows;
        // Installed before Load, so a window that appears for a moment and hides again is counted
        // too; isVisible alone would miss it. Qt drops the filter by itself when the counter is
        // destroyed ahead of the window.
        window_->installEventFilter(&shows);
        QVERIFY(!window_->Load());
        QCOMPARE(MessageBox::takeRecorded(), QStringList {"Откройте чертеж"});
        QCOMPARE(shows.shows, 0);
        QVERIFY(!window_->isVisible());
    }

    void missingSettingsStopsTheStart()
    {
        QFile::remove(dir_.filePath("Zarn.ini"));
        window_ = makeWindow(EmptyDrawing);
        // A missing settings file is an error that throws, unlike a document of the wrong kind,
        // where Load shows a message and returns false.
        QVERIFY_THROWS_EXCEPTION(ZarnError, window_->Load());
        QVERIFY(!window_->isVisible());
    }

    // Text the store cannot read as profiles would be written back empty at
    // the apply; the start stops with a message naming the file, which stays.
    void unreadableProfilesStopTheStart()
    {
        const QString path = dir_.filePath("Zarn_Prof.txt");
        const QByteArray profiles = QStringLiteral("Сталь 45\r\nHRC 40\r\n").toUtf8();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(profiles);
        file.close();
        window_ = makeWindow(EmptyDrawing);
        try {
            window_->Load();
            QFAIL("the start went on");
        } catch (const ZarnError &e) {
            QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
        }
        QVERIFY(!window_->isVisible());
        window_.reset();
        QCOMPARE(TextFile::readAll(path), profiles);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }

    void markerListFollowsThePeriodSetting_data()
    {
        QTest::addColumn<QByteArray>("numberPoint");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("1") << QByteArray("1") << ". ";
        QTest::newRow("0") << QByteArray("0") << " ";
        QTest::newRow("2") << QByteArray("2") << " ";
        // Exactly 1 brings the period. Neither another whole number nor a fraction that might
        // round to 1 does.
        QTest::newRow("0.5") << QByteArray("0.5") << " ";
    }

    void markerListFollowsThePeriodSetting()
    {
        QFETCH(QByteArray, numberPoint);
        QFETCH(QString, suffix);
        writeBytes("Zarn.ini", "0\r\n0\r\n15\r\n6\r\n" + numberPoint + "\r\n0\r\n");
        startWindow();
        QStringList expected = {"", "->"};
        for (int k = 1; k <= 100; ++k)
            expected << QString::number(k) + suffix;
        // Every row offers exactly those entries.
        addRowsUpTo(2);
        for (int row : {0, 1}) {
            QStringList offered;
            for (int i = 0; i < marker(row)->count(); ++i)
                offered << marker(row)->itemText(i);
            QCOMPARE(offered, expected);
        }
    }

    void startShowsOneEmptyNumberedRow()
    {
        startWindow();
        QVERIFY(window_->isVisible());
        QCOMPARE(rowCount(), 1);
        QCOMPARE(find<QTimer>("TimerProf")->interval(), 100);
        QVERIFY(!find<QTimer>("TimerProf")->isActive());
        QVERIFY(find<QCheckBox>("ChkAutoN")->isChecked());
        QCOMPARE(find<QComboBox>("CboProfile")->count(), 1);
        QCOMPARE(find<QComboBox>("CboProfile")->currentText(), "Нет");
        QVERIFY(split(0)->isChecked());
        QVERIFY(!check(0)->isEnabled());
        QVERIFY(!check(0)->isChecked());
        QCOMPARE(find<QComboBox>("CboZarnType")->currentText(), "Общие");
        QCOMPARE(text(0)->count(), 3);
        QCOMPARE(text(0)->lineEdit()->text(), QString());
        QCOMPARE(focusedRow(), 0);
        QVERIFY(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        // The profiles are ready once the start is done: a choice sets the timer going.
        QSignalSpy ticks(find<QTimer>("TimerProf"), &QTimer::timeout);
        chooseFromList(find<QComboBox>("CboProfile"), 0);
        QTRY_COMPARE(ticks.count(), 1);
    }

    void modeSelection()
    {
        startWindow();
        auto *align = find<QCheckBox>("ChkAlign");
        auto *category = find<QComboBox>("CboZarnType");
        QVERIFY(find<QRadioButton>("OptZarn")->isChecked());
        QCOMPARE(category->currentText(), "Общие");
        QVERIFY(align->isEnabled());
        QVERIFY(align->isChecked());

        typeAtClick(0, "потеряется");
        // Asked first; "Нет" keeps the rows and the mode.
        click("OptTX");
        QCOMPARE(MessageBox::takeRecorded(), QStringList {UnsavedQuestion});
        QVERIFY(find<QRadioButton>("OptZarn")->isChecked());
        QVERIFY(!find<QRadioButton>("OptTX")->isChecked());
        QCOMPARE(rowTexts(), QStringList {"потеряется"});
        QCOMPARE(category->currentText(), "Общие");
        MessageBox::setNextAnswers({true});
        click("OptTX");
        QCOMPARE(MessageBox::takeRecorded(), QStringList {UnsavedQuestion});
        QVERIFY(find<QRadioButton>("OptTX")->isChecked());
        // The characteristics' own library.
        QCOMPARE(category->count(), 1);
        QCOMPARE(category->currentText(), "Параметры");
        QVERIFY(!align->isEnabled());
        QVERIFY(!align->isChecked());
        QCOMPARE(rowTexts(), QStringList {""});

        click("OptZarn");
        QVERIFY(!find<QRadioButton>("OptTX")->isChecked());
        QCOMPARE(category->count(), 3);
        QCOMPARE(category->currentText(), "Общие");
        QVERIFY(align->isEnabled());
        QVERIFY(align->isChecked());
    }

    void cancelClosesTheWindow()
    {
        startWindow();
        click("CmdCancel");
        QVERIFY(!window_->isVisible());
    }

    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");

        // The numbers are left, top, width and height in twips, 1/1440 of an inch, relative to the
        // container. twipsRect turns them into pixels, so the expected values round in the same
        // way throughout.
        const auto row = [](const char *name, const char *container, const char *caption, int l, int t, int w, int h) {
            QTest::newRow(name) << QString(name) << QString(container) << QString::fromUtf8(caption)
                                << twipsRect(l, t, w, h);
        };
        row("Frame1", "FrmMain", "Тип надписи", 120, 120, 1455, 615);
        row("OptZarn", "Frame1", "Zarn", 120, 240, 615, 315);
        row("OptTX", "Frame1", "ТХ", 720, 240, 615, 315);
        row("CmdPref", "FrmMain", "Настройки", 1800, 120, 975, 615);
        row("CmdEdit", "FrmMain", "Редактировать базу Zarn", 2880, 120, 1335, 615);
        row("CmdSet", "FrmMain", "Назначить", 4320, 120, 975, 615);
        row("CmdCancel", "FrmMain", "Отмена", 5880, 120, 975, 615);
        row("CmdOk", "FrmMain", "Внести изменения", 6960, 120, 1575, 615);
        row("ChkAutoN", "FrmMain", "Автонумерация", 120, 960, 1575, 255);
        row("ChkAlign", "FrmMain", "Выровнять", 1800, 960, 1335, 255);
        row("ChkHead", "FrmMain", "Заголовок", 1800, 1320, 1215, 255);
        row("Frame2", "FrmMain", "Профили Zarn", 3120, 840, 5415, 735);
        // For a list box the caption is the entry it shows right after the start.
        row("CboProfile", "Frame2", "Нет", 120, 240, 3015, 315);
        row("CmdAddProfile", "Frame2", "Добавить", 3240, 240, 975, 315);
        row("CmdDelProfile", "Frame2", "Удалить", 4320, 240, 975, 315);
        row("CboZarnType", "FrmMain", "Общие", 120, 1800, 2655, 315);
        row("CmdAdd", "FrmMain", "", 3120, 1800, 615, 315);
        row("CmdDel", "FrmMain", "", 3840, 1800, 615, 315);
        row("CmdDown", "FrmMain", "", 4800, 1800, 615, 315);
        row("CmdUp", "FrmMain", "", 5520, 1800, 615, 315);
        row("CmdDiam", "FrmMain", "", 6480, 1800, 615, 315);
        row("CmdDeg", "FrmMain", "", 7200, 1800, 615, 315);
        row("CmdPM", "FrmMain", "", 7920, 1800, 615, 315);
        row("FrmZarn", "FrmMain", "", 120, 2160, 8415, 735);
        row("ChkN(0)", "FrmZarn", "", 120, 240, 255, 315);
        row("CboN(0)", "FrmZarn", "", 480, 240, 735, 315);
        row("CboZarn(0)", "FrmZarn", "", 1320, 240, 6735, 315);
        row("OptSep(0)", "FrmZarn", "", 8100, 240, 195, 315);
        // With one row the bar lies outside its frame: it ends at 8520 + 255 = 8775, while FrmZarn
        // is 8415 wide. The frame grows to 8895 when the eleventh row needs the bar.
        row("VScroll1", "FrmZarn", "", 8520, 240, 255, 345);
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QString, caption);
        QFETCH(QRect, geometry);
        startWindow();
        QWidget *control = find(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), container);
        QCOMPARE(control->geometry(), geometry);
        QString shown;
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            shown = button->text();
        else if (auto *box = qobject_cast<QGroupBox *>(control))
            shown = box->title();
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            shown = combo->currentText();
        QCOMPARE(shown, caption);
        QCOMPARE(control->font().family(), "Tahoma");
        QCOMPARE(control->font().pointSizeF(), 8.25);
    }

    void window()
    {
        startWindow();
        QCOMPARE(window_->windowTitle(), "Технические требования 2014 SP0.0");
        QVERIFY(!window_->windowIcon().isNull());
        // Fixed size: the client area of the design, one row.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QCOMPARE(window_->size(), QSize(twipsToPixels(8730 - 75), twipsToPixels(3045)));
        QVERIFY(!scrollBar()->isVisible());
        QVERIFY(!find<QComboBox>("CboZarnType")->isEditable());
        QVERIFY(!marker(0)->isEditable());
        QVERIFY(text(0)->isEditable());
        QVERIFY(find<QComboBox>("CboProfile")->isEditable());
        const auto buttons = window_->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 14);
        for (QPushButton *button : buttons) {
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
        }
        for (const QString &name : RowButtonNames) {
            auto *button = find<QPushButton>(name);
            QVERIFY(button->text().isEmpty());
            QCOMPARE(button->iconSize(), QSize(16, 16));
            const QImage picture = button->icon().pixmap(16, 16).toImage();
            QCOMPARE(picture.size(), QSize(16, 16));
            // A black picture on a transparent ground.
            QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
            bool black = false;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    black |= picture.pixelColor(x, y) == QColor(Qt::black);
            QVERIFY2(black, qPrintable(name));
        }
    }

    void buttonPicturesDiffer()
    {
        startWindow();
        QSet<QByteArray> seen;
        for (const QString &name : RowButtonNames) {
            const QImage picture = find<QPushButton>(name)->icon().pixmap(16, 16).toImage();
            seen.insert(QByteArray(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes()));
        }
        QCOMPARE(seen.size(), RowButtonNames.size());
    }

    void tabOrder()
    {
        startWindow();
        const QStringList expected
            = {"CmdOk",    "CmdCancel",   "CmdAdd",   "CmdDel",  "CmdUp",         "CmdSet",        "CmdDown",
               "ChkAlign", "CboZarnType", "ChkAutoN", "CmdEdit", "CmdDiam",       "CmdDeg",        "CmdPM",
               "CmdPref",  "ChkHead",     "OptZarn",  "OptTX",   "CmdAddProfile", "CmdDelProfile", "CboProfile",
               "VScroll1", "OptSep(0)",   "ChkN(0)",  "CboN(0)", "CboZarn(0)"};
        QStringList chain;
        QWidget *widget = find("CmdOk");
        do {
            if (expected.contains(widget->objectName()) && !chain.contains(widget->objectName()))
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != find("CmdOk"));
        QCOMPARE(chain, expected);
    }

    void rowButtonsFollowTheRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("enabled");
        // A single row can be neither moved nor deleted.
        QTest::newRow("one row") << 1 << 0 << QStringList {"CmdAdd", "CmdDiam", "CmdDeg", "CmdPM"};
        QTest::newRow("three, middle") << 3 << 1 << RowButtonNames;
        QTest::newRow("three, last") << 3 << 2
                                     << QStringList {"CmdUp", "CmdAdd", "CmdDel", "CmdDiam", "CmdDeg", "CmdPM"};
        QTest::newRow("three, first") << 3 << 0
                                      << QStringList {"CmdDown", "CmdAdd", "CmdDel", "CmdDiam", "CmdDeg", "CmdPM"};
        // At a hundred rows the list is full, so CmdAdd is missing even for a row in the middle.
        QTest::newRow("hundred, middle") << 100 << 50
                                         << QStringList {"CmdUp", "CmdDown", "CmdDel", "CmdDiam", "CmdDeg", "CmdPM"};
        QTest::newRow("hundred, last") << 100 << 99 << QStringList {"CmdUp", "CmdDel", "CmdDiam", "CmdDeg", "CmdPM"};
    }

    void rowButtonsFollowTheRow()
    {
        QFETCH(int, rows);
        QFETCH(int, row);
        QFETCH(QStringList, enabled);
        startWindow();
        addRowsUpTo(rows);
        QCOMPARE(rowCount(), rows);
        click("ChkHead");
        QCOMPARE(enabledRowButtons(), QStringList());
        clickText(row);
        QCOMPARE(enabledRowButtons(), enabled);
    }

    void buttonsDisabledAfterReading()
    {
        startWindow();
        addRowsUpTo(3);
        clickText(1);
        QCOMPARE(enabledRowButtons(), RowButtonNames);
        // A mode change reads again and ends with the focus in the last row.
        MessageBox::setNextAnswers({true});
        click("OptTX");
        QCOMPARE(MessageBox::takeRecorded(), QStringList {UnsavedQuestion});
        QCOMPARE(rowCount(), 1);
        QCOMPARE(focusedRow(), 0);
        QCOMPARE(enabledRowButtons(), QStringList({"CmdAdd", "CmdDiam", "CmdDeg", "CmdPM"}));
    }

    void focusRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("disables");
        // A control that takes the focus away from the row texts disables the row buttons. The
        // names with (1) are controls of the middle row, so even a row's own tick box does so.
        for (const char *name :
             {"CmdOk", "CmdCancel", "CmdSet", "ChkAlign", "CboZarnType", "ChkAutoN", "ChkHead", "CmdEdit", "CboProfile",
              "CmdAddProfile", "CmdDelProfile", "OptZarn", "OptTX", "ChkN(1)", "OptSep(1)"})
            QTest::newRow(name) << QString(name) << true;
        // The row buttons must stay enabled when they take the focus themselves, or a click would
        // disable the button being pressed. CmdPref behaves like them.
        for (const char *name : {"CmdPref", "CmdAdd", "CmdDel", "CmdUp", "CmdDown", "CmdDiam", "CmdDeg", "CmdPM"})
            QTest::newRow(name) << QString(name) << false;
    }

    void focusRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, disables);
        startWindow();
        addRowsUpTo(3);
        clickText(1);
        QCOMPARE(enabledRowButtons(), RowButtonNames);
        find(name)->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), find(name));
        QCOMPARE(enabledRowButtons(), disables ? QStringList() : RowButtonNames);
    }

    void tabbingIntoTheMarkerListDisables()
    {
        startWindow();
        addRowsUpTo(3);
        click("ChkAutoN");  // manual numbering: the marker lists take the focus
        QVERIFY(marker(1)->isEnabled());
        clickText(1);
        QCOMPARE(enabledRowButtons(), RowButtonNames);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), marker(1));
        QCOMPARE(enabledRowButtons(), QStringList());
    }

    void clickingPrefLeavesTheButtons()
    {
        startWindow();
        addRowsUpTo(3);
        clickText(2);
        const QStringList before = enabledRowButtons();
        QCOMPARE(before.size(), 6);
        click("CmdPref");
        QCOMPARE(QApplication::focusWidget(), find("CmdPref"));
        QCOMPARE(enabledRowButtons(), before);
        // The row left for the click is the current row: a sign goes there.
        click("CmdPM");
        QCOMPARE(rowTexts(), (QStringList {"", "", QString(QChar(0x00B1))}));
    }

    // The dialog has no icon of its own: it shows the program's, as the main window does.
    void settingsDialogShowsTheProgramIcon()
    {
        startWindow();
        click("CmdPref");
        QWidget *dialog = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("FrmPref") && top->isVisible())
                dialog = top;
        }
        QVERIFY(dialog);
        QVERIFY(!dialog->parent());
        const QImage shown = dialog->windowIcon().pixmap(16, 16).toImage();
        QVERIFY(!shown.isNull());
        QCOMPARE(shown, window_->windowIcon().pixmap(16, 16).toImage());
    }

    void scrollingLeavesTheButtons()
    {
        startWindow();
        addRowsUpTo(11);
        clickText(1);
        const QStringList before = enabledRowButtons();
        QCOMPARE(before, RowButtonNames);
        // The lower arrow of the bar.
        QTest::mouseClick(scrollBar(), Qt::LeftButton, {}, QPoint(scrollBar()->width() / 2, scrollBar()->height() - 3));
        QCOMPARE(scrollBar()->value(), 1);
        QCOMPARE(text(1)->y(), twipsToPixels(240));
        QCOMPARE(enabledRowButtons(), before);
    }

    void growsToTenRowsThenScrolls()
    {
        startWindow();
        const QSize oneRow = window_->size();
        addRowsUpTo(10);
        QCOMPARE(window_->size(), QSize(oneRow.width(), oneRow.height() + twipsToPixels(9 * 555)));
        QCOMPARE(find("FrmZarn")->geometry(), twipsRect(120, 2160, 8415, 735 + 9 * 555));
        QVERIFY(!scrollBar()->isVisible());
        QCOMPARE(text(9)->y(), twipsToPixels(240 + 9 * 555));

        addRowsUpTo(11);
        QCOMPARE(window_->size(), QSize(twipsToPixels(9210 - 75), oneRow.height() + twipsToPixels(9 * 555)));
        QCOMPARE(find("FrmZarn")->geometry(), twipsRect(120, 2160, 8895, 735 + 9 * 555));
        QVERIFY(scrollBar()->isVisible());
        QCOMPARE(scrollBar()->geometry(), twipsRect(8520, 240, 255, 345 + 9 * 555));
        QCOMPARE(scrollBar()->minimum(), 0);
        QCOMPARE(scrollBar()->maximum(), 1);
        // The new row took the focus and was scrolled into sight; at the top
        // position it stands just below the visible part.
        QCOMPARE(scrollBar()->value(), 1);
        scrollBar()->setValue(0);
        QCOMPARE(text(10)->y(), twipsToPixels(5790));

        scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(scrollBar()->value(), 1);
        for (QWidget *control : {static_cast<QWidget *>(check(0)), static_cast<QWidget *>(marker(0)),
                                 static_cast<QWidget *>(text(0)), static_cast<QWidget *>(split(0))})
            QCOMPARE(control->y(), twipsToPixels(-315));
        for (QWidget *control : {static_cast<QWidget *>(check(10)), static_cast<QWidget *>(marker(10)),
                                 static_cast<QWidget *>(text(10)), static_cast<QWidget *>(split(10))})
            QCOMPARE(control->y(), twipsToPixels(5235));

        // Removing the eleventh row while scrolled puts every row back from the top.
        clickText(10);
        click("CmdDel");
        QCOMPARE(rowCount(), 10);
        QVERIFY(!scrollBar()->isVisible());
        QCOMPARE(scrollBar()->maximum(), 0);
        QCOMPARE(scrollBar()->value(), 0);
        QCOMPARE(window_->size(), QSize(oneRow.width(), oneRow.height() + twipsToPixels(9 * 555)));
        QCOMPARE(find("FrmZarn")->width(), twipsToPixels(8415));
        for (int row = 0; row < 10; ++row)
            QCOMPARE(text(row)->y(), twipsToPixels(240 + row * 555));
        QVERIFY(!window_->findChild<QWidget *>("CboZarn(10)"));
    }

    void rowsMoveWhenTheThumbIsLetGo()
    {
        startWindow();
        addRowsUpTo(12);
        scrollBar()->setValue(0);
        scrollBar()->setSliderDown(true);
        scrollBar()->setSliderPosition(2);
        QCOMPARE(text(0)->y(), twipsToPixels(240));
        scrollBar()->setSliderDown(false);
        QCOMPARE(text(2)->y(), twipsToPixels(240));
        QCOMPARE(text(11)->y(), twipsToPixels(240 + 9 * 555));
        // Row 0 is out of sight above the one just above the sight.
        QCOMPARE(text(1)->y(), twipsToPixels(240 - 555));
        QVERIFY(!window_->findChild<QWidget *>("CboZarn(0)"));
    }

    // Rows beyond the tenth are reached from the keyboard: Tab into the
    // scroll bar, then the arrow keys.
    void theScrollBarTakesTheKeyboard()
    {
        startWindow();
        addRowsUpTo(12);
        scrollBar()->setValue(0);
        find("CboProfile")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), scrollBar());
        QTest::keyClick(scrollBar(), Qt::Key_Down);
        QCOMPARE(scrollBar()->value(), 1);
        QCOMPARE(text(1)->y(), twipsToPixels(240));
        QTest::keyClick(scrollBar(), Qt::Key_End);
        QCOMPARE(scrollBar()->value(), 2);
        QCOMPARE(text(11)->y(), twipsToPixels(240 + 9 * 555));
    }

    void shrinksBackToOneRow()
    {
        startWindow();
        const QSize oneRow = window_->size();
        addRowsUpTo(4);
        QCOMPARE(window_->height(), oneRow.height() + twipsToPixels(3 * 555));
        while (rowCount() > 1) {
            clickText(0);
            click("CmdDel");
        }
        QCOMPARE(window_->size(), oneRow);
        QCOMPARE(find("FrmZarn")->height(), twipsToPixels(735));
    }

    void rowCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("focus");
        // The focus follows the row that moved: A goes from 0 to 1 and stays the current row.
        QTest::newRow("down") << "CmdDown" << 0 << QStringList {"B", "A", "C"} << 1;
        QTest::newRow("up") << "CmdUp" << 2 << QStringList {"A", "C", "B"} << 1;
        // The new row goes below the current one and takes the focus.
        QTest::newRow("insert in the middle") << "CmdAdd" << 0 << QStringList {"A", "", "B", "C"} << 1;
        QTest::newRow("insert below the last") << "CmdAdd" << 2 << QStringList {"A", "B", "C", ""} << 3;
        QTest::newRow("delete the first") << "CmdDel" << 0 << QStringList {"B", "C"} << 0;
        // No row is left at index 2, so the focus goes to the new last row.
        QTest::newRow("delete the last") << "CmdDel" << 2 << QStringList {"A", "B"} << 1;
    }

    void rowCommands()
    {
        QFETCH(QString, command);
        QFETCH(int, row);
        QFETCH(QStringList, texts);
        QFETCH(int, focus);
        startWindow();
        addRowsUpTo(3);
        typeAtClick(0, "A");
        typeAtClick(1, "B");
        typeAtClick(2, "C");
        clickText(row);
        click(command);
        QCOMPARE(rowTexts(), texts);
        QCOMPARE(focusedRow(), focus);
        // Automatic numbering follows every command.
        QStringList markers;
        QStringList expectedMarkers;
        for (int i = 0; i < texts.size(); ++i) {
            markers << marker(i)->currentText();
            expectedMarkers << QString::number(i + 1) + " ";
        }
        QCOMPARE(markers, expectedMarkers);
    }

    void markerPickAndSplitMark()
    {
        startWindow();
        addRowsUpTo(2);
        click("ChkAutoN");
        QVERIFY(!find<QCheckBox>("ChkAutoN")->isChecked());
        QVERIFY(marker(0)->isEnabled());
        marker(0)->setFocus();
        const int before = marker(0)->currentIndex();
        QTest::keyClick(marker(0), Qt::Key_Down);
        QTest::keyClick(marker(0), Qt::Key_Down);
        QCOMPARE(marker(0)->currentIndex(), before + 2);

        QVERIFY(split(1)->isChecked());
        QTest::mouseClick(split(0), Qt::LeftButton);
        // The pick is kept: the click showed the rows afresh.
        QCOMPARE(marker(0)->currentIndex(), before + 2);
        QVERIFY(split(0)->isChecked());
        QVERIFY(!split(1)->isChecked());
        // Clicking the marked row again keeps its mark.
        QTest::mouseClick(split(0), Qt::LeftButton);
        QVERIFY(split(0)->isChecked());
        QVERIFY(!split(1)->isChecked());
    }

    void onlyAUserClickRenumbers()
    {
        startWindow();
        addRowsUpTo(3);
        QCOMPARE(marker(1)->currentText(), "2 ");
        check(1)->setChecked(false);
        QCOMPARE(marker(1)->currentText(), "2 ");
        QCOMPARE(marker(2)->currentText(), "3 ");
        check(1)->setChecked(true);

        QTest::mouseClick(check(1), Qt::LeftButton);
        QVERIFY(!check(1)->isChecked());
        QCOMPARE(marker(1)->currentText(), "->");
        QCOMPARE(marker(2)->currentText(), "2 ");
    }

    void autoNumberingSwitch()
    {
        startWindow();
        addRowsUpTo(3);
        click("ChkAutoN");
        for (int row = 0; row < 3; ++row) {
            QVERIFY(!check(row)->isEnabled());
            QVERIFY(!check(row)->isChecked());
            QVERIFY(marker(row)->isEnabled());
            QCOMPARE(marker(row)->currentText(), QString::number(row + 1) + " ");
        }
        click("ChkAutoN");
        for (int row = 0; row < 3; ++row) {
            QVERIFY(check(row)->isEnabled());
            QVERIFY(check(row)->isChecked());
            QVERIFY(!marker(row)->isEnabled());
        }
    }

    void insertSymbol_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caret");
        // The sign goes in at 2 and the caret ends up behind it, at 3.
        QTest::newRow("plus-minus inside") << "abcdef" << 2 << "CmdPM" << QString("ab\u00B1cdef") << 3;
        QTest::newRow("degree in front") << "abcdef" << 0 << "CmdDeg" << QString("\u00B0abcdef") << 1;
        // The row holds the currency sign; the field shows the diameter sign.
        QTest::newRow("diameter at the end") << "abcdef" << 6 << "CmdDiam" << QString("abcdef\u2300") << 7;
        QTest::newRow("empty text") << "" << 0 << "CmdPM" << QString("\u00B1") << 1;
    }

    void insertSymbol()
    {
        QFETCH(QString, typed);
        QFETCH(int, position);
        QFETCH(QString, button);
        QFETCH(QString, result);
        QFETCH(int, caret);
        startWindow();
        addRowsUpTo(2);
        typeWithPosition(1, typed, position);
        QCOMPARE(text(1)->lineEdit()->text(), typed);
        click(button);
        QCOMPARE(text(1)->lineEdit()->text(), result);
        QCOMPARE(focusedRow(), 1);
        QCOMPARE(text(1)->lineEdit()->cursorPosition(), caret);
        QVERIFY(!text(1)->lineEdit()->hasSelectedText());
        QCOMPARE(rowTexts().first(), QString());
    }

    // A row is one line of the note: a paste brings its line breaks as blanks.
    void pastedLineBreaksBecomeBlanks()
    {
        startWindow();
        addRowsUpTo(2);
        typeAtClick(0, "A");
        QGuiApplication::clipboard()->setText(QStringLiteral("x\r\ny"));
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rowText(0), "Ax y");
        QCOMPARE(text(0)->lineEdit()->cursorPosition(), 4);
        // The insertion point is where the caret stands after the paste.
        click("CmdDeg");
        QCOMPARE(rowText(0), QString("Ax y\u00B0"));

        QGuiApplication::clipboard()->setText(QStringLiteral("z\n"));
        QTest::keyClick(text(0)->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(rowText(0), QString("Ax y\u00B0z "));
        click("CmdPM");
        QCOMPARE(rowTexts(), (QStringList {QString("Ax y\u00B0z \u00B1"), QString()}));
    }

    void twoSignsInARowStandWhereTheCaretWas()
    {
        startWindow();
        typeWithPosition(0, "abcdef", 2);
        click("CmdDiam");
        click("CmdPM");
        QCOMPARE(rowText(0), QString("ab\u2300\u00B1cdef"));
        QCOMPARE(text(0)->lineEdit()->cursorPosition(), 4);
    }

    void positionFromALongerRowAppends()
    {
        startWindow();
        addRowsUpTo(2);
        typeAtClick(1, "ab");
        typeAtClick(0, "abcdefgh");
        clickText(1);
        click("CmdDeg");
        QCOMPARE(text(1)->lineEdit()->text(), QString("ab\u00B0"));
        QCOMPARE(text(1)->lineEdit()->cursorPosition(), 3);
        QCOMPARE(text(0)->lineEdit()->text(), "abcdefgh");
    }

    void pickDoesNotMoveTheInsertionPoint()
    {
        startWindow();
        typeAtClick(0, "ab");
        // The second phrase of the list, opened with F4.
        pickWithKeys(text(0), 2);
        QCOMPARE(text(0)->lineEdit()->text(), "Размеры для справок");
        click("CmdPM");
        QCOMPARE(text(0)->lineEdit()->text(), QString("Ра\u00B1змеры для справок"));
    }

    void categoryChangeKeepsEveryText()
    {
        startWindow();
        addRowsUpTo(3);
        typeAtClick(0, "набрано вручную");
        clickText(1);
        pickWithKeys(text(1), 2);
        const QStringList before = {"набрано вручную", "Размеры для справок", ""};
        QCOMPARE(rowTexts(), before);

        auto *category = find<QComboBox>("CboZarnType");
        category->setFocus();
        QTest::keyClick(category, Qt::Key_Down);
        QCOMPARE(category->currentText(), "Покрытия");
        QCOMPARE(rowTexts(), before);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(text(row)->count(), 2);
            QCOMPARE(text(row)->itemText(1), "Эмаль ПФ-115");
        }

        QTest::keyClick(category, Qt::Key_Down);
        QCOMPARE(category->currentText(), "Пустая");
        QCOMPARE(rowTexts(), before);
        QCOMPARE(text(2)->count(), 0);
    }
};

// Widgets need a QApplication, which this macro creates; the guiless one would not do.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
