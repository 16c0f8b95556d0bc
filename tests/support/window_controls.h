#pragma once

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>

// The seven buttons that follow the row rule, in the design's order.
inline const QStringList RowButtonNames = {"CmdUp", "CmdDown", "CmdAdd", "CmdDel", "CmdDiam", "CmdDeg", "CmdPM"};

// A one-sheet drawing (A3) with nothing on it.
inline const QByteArray EmptyDrawing = R"({
    "documentKind": 3, "currentSheet": "Лист1",
    "sheets": [ { "name": "Лист1", "width": 0.42, "height": 0.297, "notes": [], "objects": [] } ],
    "selection": [] })";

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
