#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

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

// How many rows a window shows: its text fields CboZarn(0), CboZarn(1), ...
inline int shownRowCount(const QWidget *window)
{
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

    QComboBox *text(int row) const { return find<QComboBox>(rowControl("CboZarn", row)); }
    QComboBox *marker(int row) const { return find<QComboBox>(rowControl("CboN", row)); }
    QCheckBox *check(int row) const { return find<QCheckBox>(rowControl("ChkN", row)); }
    QRadioButton *split(int row) const { return find<QRadioButton>(rowControl("OptSep", row)); }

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
