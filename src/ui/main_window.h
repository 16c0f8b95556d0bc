#pragma once

#include "host/cad_host.h"
#include "ui/guarded_widget.h"
#include "note/marker_list.h"
#include "note/note_mode.h"
#include "note/note_found.h"
#include "store/phrase_library.h"
#include "ui/phrase_library_cache.h"
#include "note/row_session.h"
#include "store/settings_file.h"

#include <QLocale>
#include <QPointer>
#include <QString>

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class FrmCheck;
class FrmPref;
class ProfilesPanel;
class RowCheck;
class RowGrid;
class RowSpelling;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class RowHints;
class RowKeys;
class StartReading;

// The main window: every command of Zarn is one of its controls, and the rows
// being edited fill its lowest part. It owns the attached host, the mode, the
// settings, the phrases, the markers and the row session for its whole life,
// and shows the session's rows in its grid.
class FrmMain : public GuardedWidget
{
    Q_OBJECT

public:
    FrmMain(cad::Attach attach, QString appDir, QLocale locale, QWidget *parent = nullptr);
    ~FrmMain() override;

    // The start sequence. False when the host has no drawing open: the user has
    // been told, and the window was never shown. Failures throw ZarnError.
    // Load() reads the host and the files as it goes; Load(start) takes what
    // they gave from a reading begun before the window was built, in the same
    // order and with the same failures.
    bool Load();
    bool Load(StartReading &start);

    // Reads the settings file into Settings; also run after the settings dialog saved it.
    void Ini();

    // How CmdEdit opens a library file; tests put a recorder in its place.
    using TextEditor = std::function<bool(const QString &path)>;
    void setTextEditor(TextEditor editor) { textEditor_ = std::move(editor); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildControls();
    void connectControls();
    void fitToRows(QSize rowFrame);

    QString filePath(const QString &name) const;
    // The file of the mode's phrase library.
    QString libraryPath() const;

    void switchMode(const NoteMode &mode);
    void selectMode(const NoteMode &mode);
    void ReadNote();
    void LoadPhraseLibrary();
    void LoadProfiles();
    void applyProfileRows(const QStringList &texts);
    void ApplyChanges();
    void designateSelectedNote();
    void editPhraseLibrary();
    void showPhraseLibrary(int category = 0);
    void rereadPhraseLibrary();
    void RefillPhraseLists();

    // The view of the session's rows: shows a change it made, and where the
    // caret of a row stands.
    void showChange(const RowShown &shown);
    std::optional<int> caretOf(int row) const;
    // The rows as the drafting rules look at them, on this sheet in this mode.
    CheckInput checkInput() const;
    // F7: the window of the findings, and where a finding chosen there is.
    void toggleCheckWindow();
    void goToFinding(const Finding &finding);
    void showRows();
    // The buttons that act on the row being typed in.
    QList<QPushButton *> rowButtons() const;
    void DisableRowButtons();
    void enableRowButtonsFor(int row);
    void KeepOnTop();

    // Work a designer would lose without being told. The rows count as changed
    // once they differ from what the last reading (or profile) gave them; a
    // command that would throw them away asks first, and a failure of the host
    // keeps them as a profile before the program stops.
    bool mayLeaveRows();
    template<typename Work>
    void keepingRowsOnHostFailure(Work work);

    // The keys of the row commands and of undo and redo, and the tooltips of
    // the window's commands.
    void connectKeysAndTips();
    void rowKey(QPushButton *button);

    cad::Attach attach_;
    QString appDir_;
    QLocale locale_;

    std::unique_ptr<cad::Application> swApp_;
    std::shared_ptr<cad::Document> activeDoc_;
    NoteMode mode_;
    Settings settings_;
    MarkerList markers_;
    PhraseLibraryCache libraries_;
    PhraseLibrary phrases_;
    bool otherModesNote_ = false;  // the last reading found the other list on the sheet
    NoteFound found_;  // where the last reading found the note
    RowSession session_;
    TextEditor textEditor_;
    bool rowsGivenUp_ = false;  // the user chose to go on without the changed rows
    bool applied_ = false;  // the apply is done and closes the window
    // The start's reading while Load runs; the routines that read take what it read.
    StartReading *start_ = nullptr;

    QGroupBox *Frame1 = nullptr;
    QRadioButton *OptZarn = nullptr;
    QRadioButton *OptTX = nullptr;
    QPushButton *CmdPref = nullptr;
    QPushButton *CmdEdit = nullptr;
    QPushButton *CmdSet = nullptr;
    QPushButton *CmdCancel = nullptr;
    QPushButton *CmdOk = nullptr;
    QCheckBox *ChkAutoN = nullptr;
    QCheckBox *ChkAlign = nullptr;
    QCheckBox *ChkHead = nullptr;
    ProfilesPanel *Frame2 = nullptr;
    QComboBox *CboZarnType = nullptr;
    QPushButton *CmdAdd = nullptr;
    QPushButton *CmdDel = nullptr;
    QPushButton *CmdDown = nullptr;
    QPushButton *CmdUp = nullptr;
    QPushButton *CmdDiam = nullptr;
    QPushButton *CmdDeg = nullptr;
    QPushButton *CmdPM = nullptr;
    RowGrid *grid_ = nullptr;
    RowKeys *rowKeys_ = nullptr;
    RowHints *rowHints_ = nullptr;
    RowSpelling *spelling_ = nullptr;
    RowCheck *check_ = nullptr;
    FrmCheck *checkWindow_ = nullptr;  // made at the first F7
    QPointer<FrmPref> pref_;  // the settings dialog while it is open

    QList<QWidget *> buttonDisablers_;
};
