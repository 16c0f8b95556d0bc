/*
 * Drives the settings dialog FrmPref with simulated mouse and key events and checks its widgets,
 * the settings file, the recorded messages and the reload callback. A typical test writes the
 * file, constructs and shows the dialog on it, performs a few steps, then presses CmdOk or leaves
 * another way. The fixture's members carry state between helpers, callback and test body, so
 * locale_ must be set before the dialog is constructed. init() resets that state before each data
 * row, and cleanup() removes the dialog, the file and leftover messages, which keeps rows
 * independent. Slots ending in _data supply the rows for the slot of the same name.
 */
#include "ui/message_box.h"
#include "ui/settings_dialog.h"
#include "window_controls.h"
#include "core/zarn_error.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Converts the layout units of the expected geometry to pixels, 15 units to one, with integer
// division. A width of 2535 gives 169 and a height of 1335 gives 89; a value that is no multiple
// of 15 would be truncated.
QRect pxRect(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Ends each line with CR LF, the last one included, so {"0", "5"} becomes "0\r\n5\r\n". Only
// Latin-1 text survives the conversion, so rows with Cyrillic settings could not be built this
// way.
QByteArray iniBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// Captions of frames, labels, buttons and text boxes alike.
QString caption(const QWidget *control)
{
    // QGroupBox has no "text" property; its caption is the title, so it needs its own branch.
    if (auto *frame = qobject_cast<const QGroupBox *>(control))
        return frame->title();
    // Labels, line edits and buttons all expose "text" as a Qt property, which saves a cast for
    // each class. On a widget without it the result is an empty string, not an error.
    return control->property("text").toString();
}

}  // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // A QPointer, since the dialog deletes itself after closing: it then turns null, which tests
    // wait for, and cleanup() cannot delete the dialog twice.
    QPointer<FrmPref> dialog_;
    QLocale locale_ = QLocale::c();
    int reloads_ = 0;
    // Contents of the file at the moment of the reload callback, to prove that writing came first.
    // Reading the file after the click could not show that order.
    QByteArray fileAtReload_;
    bool visibleAtReload_ = false;

    QString iniPath() const { return dir_.filePath("Zarn.ini"); }

    // QVERIFY returns only from the function it stands in, so a failure here is recorded but the
    // calling test runs on. The file is closed when the local object goes out of scope, so the
    // bytes are on disk before a dialog reads them.
    void writeIni(const QByteArray &bytes)
    {
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The marker "(missing)" keeps an absent file distinct from an empty one in comparisons.
    QByteArray readIni() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    // Builds the callback handed to the dialog. It captures this, so it must not outlive the
    // fixture, and it takes its snapshot while the dialog is still inside its OK handling.
    std::function<void()> recordingReload()
    {
        return [this] {
            ++reloads_;
            fileAtReload_ = readIni();
            // dialog_ is tested first because the callback may run when the dialog is already
            // gone; that counts as not visible.
            visibleAtReload_ = dialog_ && dialog_->isVisible();
        };
    }

    // Gives back an unshown dialog that the caller has to store in dialog_, otherwise find()
    // cannot reach it and cleanup() does not delete it. With a broken file the constructor throws
    // and there is nothing to store.
    FrmPref *construct(QWidget *mainWindow = nullptr)
    {
        return new FrmPref(iniPath(), locale_, recordingReload(), mainWindow);
    }

    // A shown dialog on a file of the given lines.
    void open(const QStringList &lines)
    {
        writeIni(iniBytes(lines));
        dialog_ = construct();
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.data()));
    }

    // Looks the control up by object name below the current dialog, so dialog_ must be set. The
    // default type is enough for clicks and state common to all widgets; name the class where its
    // own methods are needed.
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        return findControl<T>(dialog_.data(), name);
    }

    void click(const QString &name) { QTest::mouseClick(find(name), Qt::LeftButton); }

    // Replaces the whole content of a box: with everything selected, the first typed key
    // overwrites the old text. An empty text sends no keys and would leave the old value standing,
    // so the selection is deleted explicitly.
    void type(const QString &name, const QString &text)
    {
        auto *box = find<QLineEdit>(name);
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        // QTest::keyClicks knows Latin letters only.
        typeKeys(box, text);
    }

    // Steps of a table: "TxtX= 12 " types into a box, "Option1" clicks a control.
    void perform(const QStringList &steps)
    {
        for (const QString &step : steps) {
            // Only the first equals sign separates name from text, and nothing is trimmed: "TxtX=
            // 12 " types " 12 " with both blanks, and "TxtFin=" empties the box. Steps run in the
            // order given, which matters because a preset locks the list boxes until Option3 is
            // clicked.
            const qsizetype equals = step.indexOf('=');
            if (equals < 0)
                click(step);
            else
                type(step.left(equals), step.mid(equals + 1));
        }
    }

    // Checks the three list controls for their values and for being locked or open together. TxtX
    // and TxtY must stay enabled in either case, as the choice of style does not concern them.
    void verifyListParameters(const QString &paragraph, const QString &indent, bool point, bool editable)
    {
        QCOMPARE(find<QLineEdit>("TxtRed")->text(), paragraph);
        QCOMPARE(find<QLineEdit>("TxtFin")->text(), indent);
        QCOMPARE(find<QCheckBox>("ChkPoint")->isChecked(), point);
        for (const char *name : {"TxtRed", "TxtFin", "ChkPoint"})
            QVERIFY2(find(name)->isEnabled() == editable, name);
        QVERIFY(find("TxtX")->isEnabled());
        QVERIFY(find("TxtY")->isEnabled());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // From here on messages are collected, and tests fetch them with takeRecorded() to compare
        // the exact texts.
        MessageBox::setRecording(true);
    }

    void init()
    {
        locale_ = QLocale::c();
        reloads_ = 0;
        fileAtReload_.clear();
        // Starts as true so that a test expecting a hidden dialog fails if the callback never ran.
        visibleAtReload_ = true;
    }

    void cleanup()
    {
        // Deleting a null pointer is harmless, so this also fits tests whose dialog has already
        // deleted itself or was never constructed.
        delete dialog_.data();
        QFile::remove(iniPath());
        // Drops messages a test did not fetch; otherwise they would turn up in the list the next
        // test compares.
        MessageBox::takeRecorded();
    }

    void opensWithTheFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QString>("indent");
        QTest::addColumn<bool>("point");
        QTest::addColumn<bool>("editable");

        QTest::newRow("old style whatever lines 3 to 5 hold")
            << QStringList {" -10 ", "5", "3", "4", "0", "1"} << "Option2"
            << "-7"
            << "7" << true << false;
        QTest::newRow("new style whatever lines 3 to 5 hold")
            << QStringList {" -10 ", "5", "3", "4", "1", "0"} << "Option1"
            << "15"
            << "6" << false << false;
        // The blanks and the comma in " 12" and "-3,5" must reach the boxes unchanged; loading
        // does not normalise numbers.
        QTest::newRow("own values shown and editable")
            << QStringList {" -10 ", "5", "-3,5", " 12", "1", "2"} << "Option3"
            << "-3,5"
            << " 12" << true << true;
        QTest::newRow("any other preset text means own values")
            << QStringList {" -10 ", "5", "abc", "", "0", "x"} << "Option3"
            << "abc"
            << "" << false << true;
        QTest::newRow("a preset with a blank is not the new style")
            << QStringList {" -10 ", "5", "3", "4", "0", " 0"} << "Option3"
            << "3"
            << "4" << false << true;
        QTest::newRow("only an exact 1 ticks the period")
            << QStringList {" -10 ", "5", "3", "4", "01", "2"} << "Option3"
            << "3"
            << "4" << false << true;
        QTest::newRow("a 1 with a blank does not tick it")
            << QStringList {" -10 ", "5", "3", "4", "1 ", "2"} << "Option3"
            << "3"
            << "4" << false << true;
    }

    void opensWithTheFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, option);

        open(lines);
        QCOMPARE(find<QLineEdit>("TxtX")->text(), " -10 ");
        QCOMPARE(find<QLineEdit>("TxtY")->text(), "5");
        // All three buttons are checked, so a second one left on by mistake fails as well as a
        // missing one.
        for (const char *name : {"Option1", "Option2", "Option3"})
            QVERIFY2(find<QRadioButton>(name)->isChecked() == (option == QLatin1String(name)), name);
        QFETCH(QString, paragraph);
        QFETCH(QString, indent);
        QFETCH(bool, point);
        QFETCH(bool, editable);
        verifyListParameters(paragraph, indent, point, editable);
    }

    // Going from a preset to Option3 unlocks the boxes but does not bring back the file's -3 and
    // 9: the preset's 15 and 6 stay as the starting point for editing.
    void ownValuesAfterAPresetKeepItsValuesEditable()
    {
        open({"0", "0", "-3", "9", "1", "2"});
        click("Option1");
        verifyListParameters("15", "6", false, false);
        click("Option3");
        verifyListParameters("15", "6", false, true);
        type("TxtRed", "8");
        QCOMPARE(find<QLineEdit>("TxtRed")->text(), "8");
    }

    void okWritesTheFile_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("written");

        const QStringList own {"-10", "5", "-3", "9", "1", "2"};
        QTest::newRow("nothing changed") << own << QStringList {} << QByteArray("-10\r\n5\r\n-3\r\n9\r\n1\r\n2\r\n");
        QTest::newRow("new style replaces what was typed") << own << QStringList {"TxtRed=99", "TxtFin=88", "Option1"}
                                                           << QByteArray("-10\r\n5\r\n15\r\n6\r\n0\r\n0\r\n");
        QTest::newRow("old style replaces what was typed")
            << own << QStringList {"TxtRed=99", "TxtFin=88", "ChkPoint", "Option2"}
            << QByteArray("-10\r\n5\r\n-7\r\n7\r\n1\r\n1\r\n");
        // The texts go to the file character for character, including the blanks around 12, the
        // exponent and the plus sign. The click on ChkPoint turns the file's 1 into 0.
        QTest::newRow("own values written as typed, blanks kept")
            << own << QStringList {"TxtX= 12 ", "TxtY=-4.5", "TxtRed=1e3", "TxtFin=+8", "ChkPoint"}
            << QByteArray(" 12 \r\n-4.5\r\n1e3\r\n+8\r\n0\r\n2\r\n");
        // The dialog opens with the values of Option1, so the file's -3, 9 and tick never appear.
        // After Option3 only the indent is changed, which leaves 15, 5, no tick and the style "2".
        QTest::newRow("own values after the new style")
            << QStringList {"0", "0", "-3", "9", "1", "0"} << QStringList {"Option3", "TxtFin=5"}
            << QByteArray("0\r\n0\r\n15\r\n5\r\n0\r\n2\r\n");
        QTest::newRow("the correction is no part of a preset")
            << QStringList {"0", "0", "15", "6", "0", "0"} << QStringList {"TxtX=-2", "TxtY=3", "Option2"}
            << QByteArray("-2\r\n3\r\n-7\r\n7\r\n1\r\n1\r\n");
        // Extra lines are accepted on opening but not carried over, since OK writes exactly six.
        QTest::newRow("lines after the sixth disappear")
            << QStringList {"1", "2", "3", "4", "0", "2", "seventh"} << QStringList {}
            << QByteArray("1\r\n2\r\n3\r\n4\r\n0\r\n2\r\n");
    }

    void okWritesTheFile()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, written);

        open(lines);
        perform(steps);
        click("CmdOk");
        QCOMPARE(readIni(), written);
    }

    // A value the main window could not read is never written: the dialog
    // says which box holds it and stays open with the focus there.
    void okRefusesWhatIsNoNumber_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // The number in the message follows the decimal separator of the locale: 2.5 for the C
        // locale here, 2,5 for the Russian rows below.
        QTest::newRow("two separators in Y") << QLocale::c() << QStringList {"TxtY=2.5,1"} << "TxtY"
                                             << "Поле «Y, мм»: введите число, например 2.5";
        // The list boxes are locked at the start because the test opens a file with style "0", so
        // Option3 has to come before any typing into them.
        QTest::newRow("letters in the paragraph") << russian << QStringList {"Option3", "TxtRed=пять"} << "TxtRed"
                                                  << "Поле «Абзац, мм»: введите число, например 2,5";
        QTest::newRow("an empty indent") << russian << QStringList {"Option3", "TxtFin="} << "TxtFin"
                                         << "Поле «Отступ, мм»: введите число, например 2,5";
        // Each number is valid alone, but together they give 32767 + 1 = 32768, one above the
        // limit. Both boxes are named in the message and the focus goes to the paragraph box.
        QTest::newRow("a paragraph and indent beyond what a note can read")
            << russian << QStringList {"Option3", "TxtRed=32767", "TxtFin=1"} << "TxtRed"
            << "Поля «Абзац, мм» и «Отступ, мм»: с этими значениями отступ в заметке получается 32768 мм, а "
               "допустимы отступы от -32768 до 32767 мм.";
        // With a negative paragraph the reported indent is not the sum, which would be -32761 and
        // within range. It is the paragraph with its sign turned, 32768, and that is one too many.
        QTest::newRow("a negative paragraph beyond")
            << QLocale::c() << QStringList {"Option3", "TxtRed=-32768", "TxtFin=7"} << "TxtRed"
            << "Поля «Абзац, мм» и «Отступ, мм»: с этими значениями отступ в заметке получается 32768 мм, а "
               "допустимы отступы от -32768 до 32767 мм.";
        // 2.5 + 32765 = 32767.5 is less than one above the limit but would round to 32768, so it
        // is refused too. The message shows the value before rounding.
        QTest::newRow("a fraction that rounds beyond")
            << russian << QStringList {"Option3", "TxtRed=2,5", "TxtFin=32765"} << "TxtRed"
            << "Поля «Абзац, мм» и «Отступ, мм»: с этими значениями отступ в заметке получается 32767,5 мм, а "
               "допустимы отступы от -32768 до 32767 мм.";
        // Y is typed first, yet X is reported: the boxes are checked in their own order, not in
        // the order of typing, and only one message appears.
        QTest::newRow("the first bad box is named") << russian << QStringList {"TxtY=y", "TxtX=x"} << "TxtX"
                                                    << "Поле «X, мм»: введите число, например 2,5";
    }

    void okRefusesWhatIsNoNumber()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, steps);
        QFETCH(QString, box);
        QFETCH(QString, message);
        locale_ = locale;
        const QByteArray before = iniBytes({"0", "0", "15", "6", "0", "0"});
        open({"0", "0", "15", "6", "0", "0"});
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // focus check at the end needs an active dialog.
        QVERIFY(QTest::qWaitForWindowActive(dialog_.data()));
        perform(steps);
        click("CmdOk");

        // Compares the whole list, so a second message for the same click would fail the test.
        QCOMPARE(MessageBox::takeRecorded(), QStringList {message});
        QCOMPARE(readIni(), before);
        QCOMPARE(reloads_, 0);
        QVERIFY(dialog_ && dialog_->isVisible());
        QCOMPARE(QApplication::focusWidget(), find(box));
    }

    // Either decimal separator under either regional format, as the main
    // window reads the file; what is typed is written as typed.
    void boxesTakeEitherSeparator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");

        const QLocale russian(QLocale::Russian, QLocale::Russia);
        // Runs the same set of inputs under both locales, because the outcome must not depend on
        // the regional format.
        for (const QLocale &locale : {russian, QLocale::c()}) {
            const QByteArray name = locale.name().toLatin1();
            // The return type is spelled out so that the lambda hands back a reference to the new
            // row; plain deduction would drop the reference, and the values after the call must go
            // into that very row.
            const auto row
                = [&](const char *what) -> QTestData & { return QTest::addRow("%s, %s", name.data(), what) << locale; };
            row("point") << "2.5" << true;
            row("comma") << "2,5" << true;
            row("minus and blanks") << " -7 " << true;
            row("one with a comma") << "1,0" << true;
            row("exponent") << "1e3" << true;
            // One separator of either kind is a decimal point; there is no grouping, so a text
            // containing both is refused even where it would be a usual way to write a thousand.
            row("grouped thousands") << "1.000,5" << false;
            row("two commas") << "2,5,1" << false;
            row("empty") << "" << false;
        }
    }

    void boxesTakeEitherSeparator()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        locale_ = locale;
        const QByteArray before = iniBytes({"0", "0", "15", "6", "0", "0"});
        open({"0", "0", "15", "6", "0", "0"});
        type("TxtX", typed);
        click("CmdOk");

        if (ok) {
            QCOMPARE(MessageBox::takeRecorded(), QStringList {});
            // The old X is the single character "0", so dropping one byte of the original and
            // putting the typed text in front gives the expected file. For "2,5" that is
            // "2,5\r\n0\r\n15\r\n" and so on. A longer starting value for X would need another
            // offset.
            QCOMPARE(readIni(), typed.toLatin1() + before.mid(1));
            QCOMPARE(reloads_, 1);
        } else {
            const QString example = locale.decimalPoint() == QLatin1String(",") ? "2,5" : "2.5";
            QCOMPARE(MessageBox::takeRecorded(), QStringList {"Поле «X, мм»: введите число, например " + example});
            QCOMPARE(readIni(), before);
            QCOMPARE(reloads_, 0);
        }
    }

    void okTakesTheRegionalFormat()
    {
        locale_ = QLocale(QLocale::Russian, QLocale::Russia);
        open({"0", "0", "15", "6", "0", "0"});
        perform({"TxtX=2,5", "TxtY= -1 ", "Option3", "TxtRed=-7", "TxtFin=6,25"});
        click("CmdOk");
        QCOMPARE(MessageBox::takeRecorded(), QStringList {});
        QCOMPARE(readIni(), QByteArray("2,5\r\n -1 \r\n-7\r\n6,25\r\n0\r\n2\r\n"));
        QCOMPARE(reloads_, 1);
    }

    void okReloadsOnceAfterWritingAndClosing()
    {
        open({"0", "0", "15", "6", "0", "0"});
        type("TxtX", "7");
        click("CmdOk");
        QCOMPARE(reloads_, 1);
        // The new X is already in the file when the callback runs, so a reload at that point picks
        // up the new settings.
        QCOMPARE(fileAtReload_, QByteArray("7\r\n0\r\n15\r\n6\r\n0\r\n0\r\n"));
        QVERIFY(!visibleAtReload_);
        // Waits instead of checking once, as the deletion may only happen when the event loop runs
        // again.
        QTRY_VERIFY(dialog_.isNull());
    }

    void closingWithoutOkWritesNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("CmdCancel") << false;
        QTest::newRow("close box") << true;
    }

    void closingWithoutOkWritesNothing()
    {
        QFETCH(bool, closeBox);

        // The seventh line reveals any rewriting: OK would drop it, so its survival shows that the
        // file was not saved again, not even with the old values.
        const QByteArray before("-10\r\n5\r\n-3\r\n9\r\n1\r\n2\r\nseventh\r\n");
        writeIni(before);
        dialog_ = construct();
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.data()));
        perform({"TxtX=1", "TxtRed=2", "Option1"});
        if (closeBox)
            QVERIFY(dialog_->close());
        else
            click("CmdCancel");
        // Both ways out must also destroy the dialog, not merely hide it.
        QTRY_VERIFY(dialog_.isNull());
        QCOMPARE(readIni(), before);
        QCOMPARE(reloads_, 0);
    }

    // A QDialog normally presses its default button on Enter and rejects on Escape. Here neither
    // may save or close, so the typed 3 stays in the box and the file keeps its 0. Return and the
    // keypad's Enter are separate key codes and are both tried.
    void enterAndEscapeDoNothing()
    {
        open({"0", "0", "15", "6", "0", "0"});
        type("TxtX", "3");
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(find("TxtX"), key);
        QVERIFY(dialog_);
        QVERIFY(dialog_->isVisible());
        QCOMPARE(readIni(), QByteArray("0\r\n0\r\n15\r\n6\r\n0\r\n0\r\n"));
        QCOMPARE(reloads_, 0);
    }

    void openingFailsWithoutSixLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A null array means that no file is written at all, whereas QByteArray("") below is empty
        // but not null and creates a file of zero bytes.
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("empty file") << QByteArray("");
        // The line end after the fifth line must not count as the start of an empty sixth one.
        QTest::newRow("five lines") << QByteArray("-10\r\n5\r\n-7\r\n7\r\n1\r\n");
        QTest::newRow("five lines, the last without its end") << QByteArray("-10\r\n5\r\n-7\r\n7\r\n1");
    }

    void openingFailsWithoutSixLines()
    {
        QFETCH(QByteArray, bytes);

        if (!bytes.isNull())
            writeIni(bytes);
        // Counts the windows beforehand so that a constructor that throws halfway can be shown to
        // leave none behind.
        const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
        QVERIFY_THROWS_EXCEPTION(ZarnError, construct());
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    }

    void windowAndControls_data()
    {
        // The container is the object name of the direct parent, and the geometry is relative to
        // that parent, so moving a frame does not change the rows of the controls in it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("family");

        const QString sans = "MS Sans Serif";
        const QString tahoma = "Tahoma";
        QTest::newRow("Frame1") << "Frame1"
                                << "FrmPref"
                                << "Коррекция точки вставки" << pxRect(120, 120, 2535, 1335) << sans;
        QTest::newRow("Label1") << "Label1"
                                << "Frame1"
                                << "X, мм" << pxRect(120, 480, 1215, 255) << sans;
        QTest::newRow("Label2") << "Label2"
                                << "Frame1"
                                << "Y, мм" << pxRect(120, 960, 1215, 255) << sans;
        // The text of a box is its value from the file that windowAndControls() opens, so these
        // rows and that file must be changed together.
        QTest::newRow("TxtX") << "TxtX"
                              << "Frame1"
                              << "-10" << pxRect(720, 360, 735, 375) << sans;
        QTest::newRow("TxtY") << "TxtY"
                              << "Frame1"
                              << "5" << pxRect(720, 840, 735, 375) << sans;
        QTest::newRow("CmdOk") << "CmdOk"
                               << "FrmPref"
                               << "OK" << pxRect(1200, 3720, 1215, 495) << sans;
        QTest::newRow("CmdCancel") << "CmdCancel"
                                   << "FrmPref"
                                   << "Отмена" << pxRect(2520, 3720, 1215, 495) << sans;
        QTest::newRow("Frame2") << "Frame2"
                                << "FrmPref"
                                << "Параметры списка" << pxRect(120, 1560, 3615, 1935) << tahoma;
        QTest::newRow("TxtFin") << "TxtFin"
                                << "Frame2"
                                << "4" << pxRect(1320, 840, 735, 375) << sans;
        QTest::newRow("TxtRed") << "TxtRed"
                                << "Frame2"
                                << "3" << pxRect(1320, 360, 735, 375) << sans;
        QTest::newRow("Label4") << "Label4"
                                << "Frame2"
                                << "Отступ, мм" << pxRect(120, 960, 975, 255) << sans;
        QTest::newRow("Label3") << "Label3"
                                << "Frame2"
                                << "Абзац, мм" << pxRect(120, 480, 975, 255) << sans;
        QTest::newRow("ChkPoint") << "ChkPoint"
                                  << "Frame2"
                                  << "Точка после номера" << pxRect(240, 1320, 2175, 495) << tahoma;
        QTest::newRow("Option1") << "Option1"
                                 << "Frame2"
                                 << "По-новому" << pxRect(2280, 360, 1215, 495) << tahoma;
        QTest::newRow("Option2") << "Option2"
                                 << "Frame2"
                                 << "По-старому" << pxRect(2280, 840, 1215, 495) << tahoma;
        QTest::newRow("Option3") << "Option3"
                                 << "Frame2"
                                 << "По-своему" << pxRect(2280, 1320, 1215, 495) << tahoma;
    }

    void windowAndControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        QFETCH(QString, family);

        // Style "2" matters here: a preset would replace the 3 and 4 that the rows for TxtRed and
        // TxtFin expect.
        open({"-10", "5", "3", "4", "0", "2"});
        QCOMPARE(dialog_->windowTitle(), "Настройки");
        QCOMPARE(dialog_->size(), QSize(256, 289));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(dialog_->minimumSize(), dialog_->maximumSize());
        // QFontInfo names the font really in use, not the one asked for, so this fails on a
        // machine where the font is replaced by another.
        QCOMPARE(QFontInfo(dialog_->font()).family(), "Tahoma");
        QCOMPARE(dialog_->font().pointSizeF(), 8.25);

        QWidget *control = find(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), container);
        QCOMPARE(caption(control), text);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(QFontInfo(control->font()).family(), family);
        QCOMPARE(control->font().pointSizeF(), 8.25);
        QVERIFY(control->isVisible());
    }

    void tabOrderAndFirstFocus()
    {
        open({"0", "0", "3", "4", "0", "2"});
        dialog_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog_.data()));
        QCOMPARE(QApplication::focusWidget(), find("TxtX"));

        QStringList order;
        QWidget *widget = find("TxtX");
        // The focus chain is a ring, so the walk ends on coming back to TxtX. It also passes the
        // window and widgets such as labels, which the filter leaves out by focus policy and
        // parentage.
        do {
            if (widget->focusPolicy() & Qt::TabFocus && dialog_->isAncestorOf(widget))
                order << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != find("TxtX"));
        // TxtFin comes before TxtRed although it lies below it on the form; the order is fixed by
        // the dialog and not derived from the positions.
        QCOMPARE(order,
                 (QStringList {"TxtX", "TxtY", "CmdOk", "CmdCancel", "TxtFin", "TxtRed", "ChkPoint", "Option1",
                               "Option2", "Option3"}));
    }

    // Starts with Option3 chosen and clicks twice, since each click must clear the button that was
    // on before.
    void optionsAreOneGroup()
    {
        open({"0", "0", "3", "4", "0", "2"});
        click("Option2");
        QVERIFY(find<QRadioButton>("Option2")->isChecked());
        QVERIFY(!find<QRadioButton>("Option3")->isChecked());
        click("Option1");
        QVERIFY(find<QRadioButton>("Option1")->isChecked());
        QVERIFY(!find<QRadioButton>("Option2")->isChecked());
        QVERIFY(!find<QRadioButton>("Option3")->isChecked());
    }

    void placedBesideTheMainWindow()
    {
        QWidget mainWindow;
        mainWindow.setGeometry(100, 50, 400, 300);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        writeIni(iniBytes({"0", "0", "15", "6", "0", "0"}));

        dialog_ = construct(&mainWindow);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.data()));
        // Frame to frame: the dialog's outer edge touches the main window's.
        const QRect frame = mainWindow.frameGeometry();
        QCOMPARE(dialog_->frameGeometry().topLeft(), QPoint(frame.left() + frame.width(), frame.top()));
        QVERIFY(!dialog_->isModal());
        QVERIFY(dialog_->isWindow());

        // A window of its own: the main window's going leaves it open.
        mainWindow.close();
        // Gives consequences of the closing that are delivered as events the chance to arrive
        // before the dialog is checked.
        QCoreApplication::processEvents();
        QVERIFY(dialog_ && dialog_->isVisible());
    }

    // The frame of the dialog beside the main window's on the available part
    // of its screen; the dialog's frame 260 x 310.
    void framePlace_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QPoint>("place");

        const QRect screen(0, 0, 1280, 1000);
        QTest::newRow("room on the right") << screen << QRect(100, 50, 620, 500) << QPoint(720, 50);
        // 400 + 620 = 1020, and 1020 + 260 = 1280 is exactly the screen's width, so the dialog
        // still fits on the right.
        QTest::newRow("just room on the right") << screen << QRect(400, 50, 620, 500) << QPoint(1020, 50);
        // One pixel further it would end at 1281, so it moves to the left side: 401 - 260 = 141.
        QTest::newRow("a pixel short on the right") << screen << QRect(401, 50, 620, 500) << QPoint(141, 50);
        QTest::newRow("at the right edge") << screen << QRect(637, 80, 620, 500) << QPoint(377, 80);
        QTest::newRow("partly off the right") << screen << QRect(1000, 50, 620, 500) << QPoint(740, 50);
        // Neither side has 260 pixels: 180 are free on the right and 100 on the left. The right
        // side wins, and the dialog is pushed back to 1280 - 260 = 1020, overlapping the main
        // window.
        QTest::newRow("no room, more on the right") << screen << QRect(100, 50, 1000, 500) << QPoint(1020, 50);
        // Now 200 are free on the left and 80 on the right. The left side gives 200 - 260 = -60,
        // which is raised to the screen's edge at 0.
        QTest::newRow("no room, more on the left") << screen << QRect(200, 50, 1000, 500) << QPoint(0, 50);
        // The top follows the main window until the bottom would leave the screen: 900 + 310
        // exceeds 1000, so it is raised to 690.
        QTest::newRow("low on the screen") << screen << QRect(100, 900, 620, 500) << QPoint(720, 690);
        QTest::newRow("above the screen") << screen << QRect(100, -40, 620, 500) << QPoint(720, 0);
        // The limits are those of the available area, not zero: 250 - 260 = -10 becomes 60, where
        // the area begins.
        QTest::newRow("a panel on the left") << QRect(60, 0, 1220, 1000) << QRect(250, 50, 1000, 500) << QPoint(60, 50);
        QTest::newRow("a second screen") << QRect(1280, 30, 1920, 1050) << QRect(2500, 10, 620, 500)
                                         << QPoint(2240, 30);
        // When the dialog is larger than the area, the top left corner takes precedence; aligning
        // to the right edge would give 200 - 260 = -60 and hide the start of the window.
        QTest::newRow("a screen smaller than the dialog")
            << QRect(0, 0, 200, 200) << QRect(0, 0, 100, 100) << QPoint(0, 0);
    }

    void framePlace()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, mainFrame);
        QFETCH(QPoint, place);
        QCOMPARE(FrmPref::framePlace(screen, mainFrame, QSize(260, 310)), place);
    }

    // While the main window stays above other windows the dialog does too, or
    // it would open under it; the main window gone, the dialog leaves the band.
    void keptInTheMainWindowsBand()
    {
        QWidget mainWindow(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        writeIni(iniBytes({"0", "0", "15", "6", "0", "0"}));
        // Looks at the widget's flags and at those of the native window behind it, as the two can
        // differ when a flag is changed on one of them only. It reads dialog_ at each call, so the
        // dialog must have been shown by then.
        const auto topmost = [this] {
            return dialog_->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
                && dialog_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        };

        dialog_ = construct(&mainWindow);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.data()));
        QVERIFY(topmost());
        mainWindow.hide();
        QTRY_VERIFY(!dialog_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!dialog_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Changing flags through QWidget::setWindowFlags() hides a widget, so the dialog has to be
        // shown to survive the change while still on screen.
        QVERIFY(dialog_->isVisible());
        mainWindow.show();
        QTRY_VERIFY(topmost());

        // dialog_ turns null with the deletion and can then take the second dialog, which goes
        // beside a window without the flag.
        delete dialog_.data();
        QWidget ordinary;
        ordinary.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ordinary));
        dialog_ = construct(&ordinary);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.data()));
        QVERIFY(!dialog_->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // current plays the part of the caller's pointer to the open dialog. While it is set, open()
    // returns the same dialog without reading the file again; once the dialog is gone, the next
    // call builds a new one from the file.
    void openingAgainBringsTheOpenDialogForward()
    {
        QPointer<FrmPref> current;
        writeIni(iniBytes({"0", "0", "15", "6", "0", "0"}));
        FrmPref *first = FrmPref::open(current, iniPath(), locale_, recordingReload(), nullptr);
        // The helpers work on dialog_, and cleanup() deletes through it, so the dialog made by
        // open() has to be stored there as well.
        dialog_ = first;
        QVERIFY(QTest::qWaitForWindowExposed(first));
        type("TxtX", "9");

        writeIni(iniBytes({"1", "1", "-3", "9", "1", "2"}));
        QCOMPARE(FrmPref::open(current, iniPath(), locale_, recordingReload(), nullptr), first);
        // The file now says 1 and own values, but the typed 9 and Option1 remain, so unsaved input
        // is not lost by opening again.
        QCOMPARE(find<QLineEdit>("TxtX")->text(), "9");
        QVERIFY(find<QRadioButton>("Option1")->isChecked());

        click("CmdCancel");
        // The next call must wait until the pointer is cleared, or it would get the dialog that is
        // closing.
        QTRY_VERIFY(current.isNull());
        FrmPref *second = FrmPref::open(current, iniPath(), locale_, recordingReload(), nullptr);
        dialog_ = second;
        QVERIFY(second->isVisible());
        QCOMPARE(find<QLineEdit>("TxtX")->text(), "1");
        QVERIFY(find<QRadioButton>("Option3")->isChecked());
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
