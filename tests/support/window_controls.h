#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QString>
#include <QWidget>
#include <QtGlobal>

// The main window's controls found by their design names, for a test class
// that says which window it looks at.
class WindowControls
{
protected:
    virtual ~WindowControls() = default;
    virtual QWidget *windowUnderTest() const = 0;

    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        T *found = windowUnderTest()->findChild<T *>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }

    QComboBox *text(int row) const { return find<QComboBox>(QStringLiteral("CboZarn(%1)").arg(row)); }
    QComboBox *marker(int row) const { return find<QComboBox>(QStringLiteral("CboN(%1)").arg(row)); }
    QCheckBox *check(int row) const { return find<QCheckBox>(QStringLiteral("ChkN(%1)").arg(row)); }
    QRadioButton *split(int row) const { return find<QRadioButton>(QStringLiteral("OptSep(%1)").arg(row)); }
};
