#pragma once

#include "borrowed_host.h"
#include "cadsim/inprocess_host.h"
#include "drawing_fixture.h"
#include "store/text_file.h"
#include "ui/main_window.h"
#include "ui/mark_underline.h"
#include "ui/message_box.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QList>
#include <QLocale>
#include <QMenu>
#include <QPair>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>
#include <QTemporaryDir>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <memory>

// The seven buttons that follow the row rule, in the design's order.
inline const QStringList RowButtonNames = {"CmdUp", "CmdDown", "CmdAdd", "CmdDel", "CmdDiam", "CmdDeg", "CmdPM"};

// The lines of the settings file as Zarn first writes it.
inline const QStringList UsualSettings = {"0", "0", "15", "6", "0", "0"};

// Typed a key at a time, as a person types: QTest::keyClicks knows Latin
// letters only, and the rows are Russian.
inline void typeKeys(QWidget *widget, const QString &typed)
{
    for (QChar ch : typed)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Whatever the program has posted to itself so far has been handled: a zero
// timer started now runs after it. The event a test waits for where the point
// is that something did not happen.
inline bool eventLoopTurned()
{
    QObject context;  // the timer goes with it, should the wait give up
    bool turned = false;
    QTimer::singleShot(0, &context, [&turned] { turned = true; });
    return QTest::qWaitFor([&turned] { return turned; });
}

// A window's control by its design name; a row control's name carries its
// row: rowControl("CboZarn", 3) is "CboZarn(3)". Null, with a warning, when
// the window (which may be null) has none.
template<typename T = QWidget>
T *findControl(const QWidget *window, const QString &name)
{
    T *found = window ? window->findChild<T *>(name) : nullptr;
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

inline QString rowControl(const char *kind, int row)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(kind)).arg(row);
}

// How many rows a window holds. Only the rows in sight stand as controls:
// up to ten rows they are all there, CboZarn(0), CboZarn(1), ...; beyond ten
// the scroll bar VScroll1 is shown and its range is the count less ten.
inline int shownRowCount(const QWidget *window)
{
    const auto *bar = window->findChild<QScrollBar *>(QStringLiteral("VScroll1"));
    if (bar && !bar->isHidden())
        return bar->maximum() + 10;
    int rows = 0;
    while (window->findChild<QComboBox *>(rowControl("CboZarn", rows)))
        ++rows;
    return rows;
}

// The same finder for a test class that says which window it looks at.
class WindowControls
{
protected:
    virtual ~WindowControls() = default;
    virtual QWidget *windowUnderTest() const = 0;

    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        return findControl<T>(windowUnderTest(), name);
    }

    // A row's controls; a row out of sight is first scrolled into it through
    // VScroll1, as a person would, since only the rows in sight have controls.
    QComboBox *text(int row) const { return rowFind<QComboBox>("CboZarn", row); }
    QComboBox *marker(int row) const { return rowFind<QComboBox>("CboN", row); }
    QCheckBox *check(int row) const { return rowFind<QCheckBox>("ChkN", row); }
    QRadioButton *split(int row) const { return rowFind<QRadioButton>("OptSep", row); }

    template<typename T>
    T *rowFind(const char *kind, int row) const
    {
        const QWidget *window = windowUnderTest();
        if (window && !window->findChild<T *>(rowControl(kind, row))) {
            if (auto *bar = window->findChild<QScrollBar *>(QStringLiteral("VScroll1")); bar && !bar->isHidden())
                bar->setValue(std::min(row, bar->maximum()));
        }
        return find<T>(rowControl(kind, row));
    }

    // A click as a person makes it: on a control by its design name, in a row's text.
    void click(const QString &name) const { QTest::mouseClick(find(name), Qt::LeftButton); }
    void clickText(int row) const { QTest::mouseClick(text(row)->lineEdit(), Qt::LeftButton); }

    // The row buttons enabled now, in the design's order.
    QStringList enabledRowButtons() const
    {
        QStringList enabled;
        for (const QString &name : RowButtonNames) {
            if (find(name)->isEnabled())
                enabled << name;
        }
        return enabled;
    }

    // The row whose text has the focus, -1 for none; asked by name, so that no
    // row is scrolled into sight for the asking.
    int focusedRow() const
    {
        QWidget *focus = QApplication::focusWidget();
        if (focus && !focus->objectName().startsWith(QLatin1String("CboZarn(")) && focus->parentWidget())
            focus = focus->parentWidget();
        const QString name = focus ? focus->objectName() : QString();
        return name.startsWith(QLatin1String("CboZarn(")) ? name.mid(8).chopped(1).toInt() : -1;
    }

    int rowCount() const { return shownRowCount(windowUnderTest()); }
    QString rowText(int row) const { return text(row)->lineEdit()->text(); }
    QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 0; i < rowCount(); ++i)
            texts << rowText(i);
        return texts;
    }
};

// One entry of a menu as a test reads it: separators as "--", disabled
// entries in brackets.
inline QString menuEntry(const QAction *action)
{
    if (action->isSeparator())
        return QStringLiteral("--");
    return action->isEnabled() ? action->text() : QStringLiteral("[%1]").arg(action->text());
}

// The fixture of the window tests: a folder of the test's own for the files
// beside the program (dir_), the drawing's in-process host (host_), kept by
// the test to look at and to fail its calls, and the main window that
// borrows it (window_); the rows reached as a person reaches them. A test
// class derives from QObject and from this.
class WindowOnDrawing : public WindowControls
{
protected:
    QTemporaryDir dir_;
    std::unique_ptr<InProcessHost> host_;
    std::unique_ptr<FrmMain> window_;

    QWidget *windowUnderTest() const override { return window_.get(); }

    // The folder beside the program there, and the message boxes recorded
    // (MessageBox::takeRecorded) instead of shown; for initTestCase().
    void prepareFolder() const
    {
        QVERIFY(dir_.isValid());
        MessageBox::setRecording(true);
    }

    // A file beside the program.
    QString filePath(const QString &name) const { return dir_.filePath(name); }
    // Written as Zarn's own files are: Windows-1251, each line ended by CR LF.
    void writeFile(const QString &name, const QStringList &lines) const
    {
        TextFile::writeLines1251(filePath(name), lines);
    }
    // Written byte for byte.
    void writeBytes(const QString &name, const QByteArray &bytes) const { writeFiles({{name, bytes}}); }

    // The files a case of the rows starts from: the library given (byte for
    // byte) for both lists, no profiles, the settings as Zarn first writes them.
    void writeRowFiles(const QByteArray &library) const
    {
        writeFiles({{"Zarn.txt", library}, {"TX.txt", library}, {"Zarn_Prof.txt", QByteArray()}});
        writeFile("Zarn.ini", UsualSettings);
    }
    // The files of a case that needs nothing particular of them: the settings
    // as Zarn first writes them, a list library of one phrase, a library of
    // one characteristic; the profiles are the case's own.
    void writeUsualFiles() const
    {
        writeFile("Zarn.ini", UsualSettings);
        writeFile("Zarn.txt", {"$$$Общие", "Сталь 45"});
        writeFile("TX.txt", {"$$$Параметры", "Масса, кг"});
    }

    // Files beside the program by name, each written byte for byte.
    void writeFiles(const QList<QPair<QString, QByteArray>> &files) const { writeFilesIn(dir_.path(), files); }
    // The same in a folder the test chose (a small disk, say).
    static void writeFilesIn(const QString &folder, const QList<QPair<QString, QByteArray>> &files)
    {
        for (const auto &[name, bytes] : files) {
            QFile file(folder + QLatin1Char('/') + name);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", qPrintable(name));
        }
    }

    // A window, not loaded yet, on the drawing: the host made anew from it
    // (host_) and lent to the window at each attach.
    std::unique_ptr<FrmMain> makeWindow(const QByteArray &drawing = EmptyDrawing, const QLocale &locale = QLocale::c())
    {
        return makeWindowOn(InProcessHost::fromJson(drawing), locale);
    }
    // The same with a host of the test's making (one on a drawing file, say).
    std::unique_ptr<FrmMain> makeWindowOn(std::unique_ptr<InProcessHost> host, const QLocale &locale = QLocale::c())
    {
        host_ = std::move(host);
        InProcessHost *lent = host_.get();
        return makeWindow([lent] { return std::make_unique<BorrowedHost>(lent); }, locale);
    }
    // A window, not loaded yet, on whatever host the attach reaches (cadsim on
    // the bus, say); its files in the folder given, else beside the program (dir_).
    std::unique_ptr<FrmMain> makeWindow(cad::Attach attach, const QLocale &locale = QLocale::c(),
                                        const QString &folder = QString()) const
    {
        return std::make_unique<FrmMain>(std::move(attach), folder.isEmpty() ? dir_.path() : folder, locale);
    }

    // The window made on the drawing, loaded, shown and active (window_).
    void startWindow(const QByteArray &drawing = EmptyDrawing, const QLocale &locale = QLocale::c())
    {
        closeWindow();
        window_ = makeWindow(drawing, locale);
        showLoaded();
    }
    void startWindow(cad::Attach attach, const QLocale &locale = QLocale::c())
    {
        closeWindow();
        window_ = makeWindow(std::move(attach), locale);
        showLoaded();
    }
    // The same with the program's files in a folder the test chose (a small disk, say).
    void startWindowIn(const QString &folder, const QByteArray &drawing = EmptyDrawing)
    {
        closeWindow();
        host_ = InProcessHost::fromJson(drawing);
        InProcessHost *lent = host_.get();
        window_ = makeWindow([lent] { return std::make_unique<BorrowedHost>(lent); }, QLocale::c(), folder);
        showLoaded();
    }
    // The same on a one-sheet drawing whose one note "Zarn" holds the text.
    void startWindowOnNote(const QString &noteText) { startWindow(drawingJson({{"Zarn", noteText}})); }
    // The window made elsewhere (makeWindow), loaded, shown and active.
    void showLoaded()
    {
        QVERIFY(window_->Load());
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    // The window made the active one again, as a click on it makes it: the
    // offscreen platform gives the activation back to no window when a menu
    // closes. Asked of the application, since a window's handle also counts
    // as active while a transient of its own (the check window) is.
    void activate()
    {
        window_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window_.get());
    }

    // The window gone; the host stays for the test to look at.
    void closeWindow() { window_.reset(); }
    // The window and its host gone; for cleanup().
    void endAll()
    {
        closeWindow();
        host_.reset();
    }

    // A key as the keyboard sends it: to the control with the focus, the
    // window when none has it.
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window_.get(), pressed, modifiers);
    }

    // A row's line edit.
    QLineEdit *edit(int row) const { return text(row)->lineEdit(); }

    // Typed where a click into the row's text leaves the caret.
    void typeAtClick(int row, const QString &typed) const
    {
        clickText(row);
        typeKeys(edit(row), typed);
    }
    // Typed at the end of the row's text, as a person types.
    void typeAtEnd(int row, const QString &typed) const
    {
        clickText(row);
        QTest::keyClick(edit(row), Qt::Key_End);
        typeKeys(edit(row), typed);
    }

    // Rows added with CmdAdd below the last one until there are this many.
    void addRowsUpTo(int count) const
    {
        while (rowCount() < count) {
            clickText(rowCount() - 1);
            click("CmdAdd");
        }
    }

    // The row's marks drawn now (its underline's), of the colour given; their spans.
    MarkUnderline *underline(int row) const { return edit(row)->findChild<MarkUnderline *>(); }
    QVector<TextMark> marksOf(int row, const QColor &colour) const
    {
        QVector<TextMark> marks = underline(row)->marks();
        marks.removeIf([&colour](const TextMark &mark) { return mark.colour != colour; });
        return marks;
    }
    QVector<TextSpan> markSpans(int row, const QColor &colour) const
    {
        QVector<TextSpan> spans;
        for (const TextMark &mark : marksOf(row, colour))
            spans << mark.span;
        return spans;
    }

    // The middle of the word as the row's line shows it, in the line edit's pixels.
    QPoint middleOf(int row, const QString &word) const
    {
        const int start = int(rowText(row).indexOf(word));
        const QVector<UnderlineSpan> spans = underlineSpans(*edit(row), {TextSpan {start, int(word.size())}});
        return QPoint((spans.at(0).left + spans.at(0).right) / 2, edit(row)->height() / 2);
    }

    // The tooltip the mouse resting at a point of the row's text shows; empty for none.
    QString tipAt(int row, QPoint at) const
    {
        QHelpEvent tip(QEvent::ToolTip, at, edit(row)->mapToGlobal(at));
        QApplication::sendEvent(edit(row), &tip);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // Right click at a point of a row's text; the menu's entries (menuEntry),
    // and the one named `choose` chosen as a click on it would (none: the
    // menu is closed).
    QStringList contextMenu(int row, QPoint at, const QString &choose = QString()) const
    {
        QStringList entries;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                entries << menuEntry(action);
                if (!choose.isEmpty() && action->text() == choose && action->isEnabled())
                    chosen = action;
            }
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        poll.start();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit(row)->mapToGlobal(at));
        QApplication::sendEvent(edit(row), &event);
        return entries;
    }
};
