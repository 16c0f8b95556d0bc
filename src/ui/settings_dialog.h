#pragma once

#include <QPointer>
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
// It is a window of its own beside the main window and blocks nothing. It
// lives from its opening to OK, cancel or its close box and then deletes
// itself, so every opening reads the file afresh.
//
// The main window keeps a QPointer<FrmPref> and opens the dialog through
// open(): while the pointer is alive the open dialog is brought forward and not
// loaded again; once it closes the pointer turns null by itself.
class FrmPref : public QWidget
{
    Q_OBJECT

public:
    // Places the dialog beside mainWindow and fills it from the settings file.
    // A missing file or one with fewer than six lines throws ZarnError.
    // reloadSettings is the main window's Ini: OK runs it after the file is
    // written and the dialog closed. mainWindow also owns the dialog, so that the
    // dialog stays above it and goes with it; it may be null (then the dialog
    // is placed by the window system).
    FrmPref(QString settingsPath, std::function<void()> reloadSettings, QWidget *mainWindow);

    // The CmdPref command: shows a new dialog and keeps it in current, or brings
    // the one in current forward. Returns the dialog shown.
    static FrmPref *open(QPointer<FrmPref> &current, const QString &settingsPath,
                         std::function<void()> reloadSettings, QWidget *mainWindow);

private:
    void buildControls();
    void connectControls();
    void load(QWidget *mainWindow);
    void applyPreset(int preset);
    int selectedPreset() const;
    void saveAndReload();

    QString settingsPath_;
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
