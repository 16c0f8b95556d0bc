#pragma once

#include "ui/guarded_widget.h"

#include <QLocale>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The settings dialog: the insertion point correction and the list parameters
// of the settings file, the latter from a preset or as the user's own values.
// It is a window of its own beside the main window and blocks nothing; it
// keeps the program running while it is open, also after the main window is
// gone. It lives from its opening to OK, cancel or its close box and then
// deletes itself, so every opening reads the file afresh.
//
// The main window keeps a QPointer<FrmPref> and opens the dialog through
// open(): while the pointer is alive the open dialog is brought forward and not
// loaded again; once it closes the pointer turns null by itself. While the
// main window is shown above other windows, so is the dialog, or the main
// window would hide it.
class FrmPref : public GuardedWidget
{
    Q_OBJECT

public:
    // Places the dialog beside mainWindow (when given) and fills it from the
    // settings file. A missing file or one with fewer than six lines throws
    // ZarnError. The number boxes are checked in the locale's format.
    // reloadSettings is the main window's Ini: OK runs it after the file is
    // written and the dialog closed.
    FrmPref(QString settingsPath, QLocale locale, std::function<void()> reloadSettings, const QWidget *mainWindow);

    // The CmdPref command: shows a new dialog and keeps it in current, or brings
    // the one in current forward. Returns the dialog shown.
    static FrmPref *open(QPointer<FrmPref> &current, const QString &settingsPath, const QLocale &locale,
                         std::function<void()> reloadSettings, const QWidget *mainWindow);

    // The top left corner of the dialog's frame, of the given size, beside
    // the main window's frame: on its right where the available part of the
    // screen has room, else on its left, else against the screen's edge on
    // the side of more room, over the main window. Always wholly on the
    // screen where it fits, its top level with the main window's.
    static QPoint framePlace(const QRect &screen, const QRect &mainFrame, QSize frame);
    // The dialog's size within its frame.
    static QSize clientSize();

private:
    void buildControls();
    void connectControls();
    void load(const QWidget *mainWindow);
    void placeBeside(const QWidget *mainWindow);
    void keepInTheBandOf(const QWidget *mainWindow);
    void setTopmost(bool topmost);
    void applyPreset(int preset);
    int selectedPreset() const;
    bool numbersValid();
    void saveAndReload();

    QString settingsPath_;
    QLocale locale_;
    std::function<void()> reloadSettings_;

    QGroupBox *Frame1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *TxtX = nullptr;
    QLineEdit *TxtY = nullptr;
    QPushButton *CmdOk = nullptr;
    QPushButton *CmdCancel = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLineEdit *TxtFin = nullptr;
    QLineEdit *TxtRed = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label3 = nullptr;
    QCheckBox *ChkPoint = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QRadioButton *Option3 = nullptr;
};
