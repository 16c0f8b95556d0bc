#include "main_window.h"

#include "button_pictures.h"
#include "closed_list_guard.h"
#include "design_font.h"
#include "message_box.h"
#include "note_designate.h"
#include "note_reader.h"
#include "note_writer.h"
#include "phrase_search_popup.h"
#include "row_grid.h"
#include "row_hints.h"
#include "row_keys.h"
#include "row_spelling.h"
#include "settings_dialog.h"
#include "sheet_check.h"
#include "shown_text.h"
#include "start_reading.h"
#include "text_editor.h"
#include "unsaved_rows.h"
#include "twips.h"
#include "wrapping_button.h"
#include "zarn_error.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int ProfileTimerInterval = 100;  // milliseconds

// The rows' frame stands here in the client area; the window keeps these
// margins to its right and below it, whatever its size.
constexpr int RowFrameLeft = 120, RowFrameTop = 2160;
constexpr int RowFrameRightMargin = 120, RowFrameBottomMargin = 150;

const QChar DegreeSign(0x00B0);
const QChar DiameterSign(0x00A4);  // the currency sign stands for the diameter in row texts
const QChar PlusMinusSign(0x00B1);

QPushButton *commandButton(QWidget *parent, const char *name, const QString &caption, QRect twips)
{
    auto *button = new WrappingButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    setGeometryTwips(button, twips.x(), twips.y(), twips.width(), twips.height());
    // Enter and Escape mean nothing special in this window.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QPushButton *pictureButton(QWidget *parent, const char *name, ButtonPicture picture, int left)
{
    QPushButton *button = commandButton(parent, name, QString(), QRect(left, 1800, 615, 315));
    button->setIcon(QIcon(buttonPicture(picture)));
    button->setIconSize(QSize(ButtonPictureSize, ButtonPictureSize));
    return button;
}

template<typename Control>
Control *placed(Control *control, const char *name, QRect twips)
{
    control->setObjectName(QLatin1String(name));
    setGeometryTwips(control, twips.x(), twips.y(), twips.width(), twips.height());
    return control;
}

// The application's style with a gap of 2 pixels between an option's round
// mark and its text. A style sheet would do the same, at the price of the
// style sheet machinery in every start.
class TightOptionStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_RadioButtonLabelSpacing)
            return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

FrmMain::FrmMain(cad::Attach attach, QString appDir, QLocale locale, QWidget *parent)
    : GuardedWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      attach_(std::move(attach)),
      appDir_(std::move(appDir)),
      locale_(std::move(locale)),
      textEditor_(&openInTextEditor)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Технические требования 2014 SP0.0"));
    // The program's icon: the settings dialog, which has none of its own, shows it too.
    QApplication::setWindowIcon(windowPicture());
    setWindowIcon(windowPicture());
    setFont(tahomaFont());
    buildControls();
    connectControls();
    // The rows' spelling; a suggestion chosen from it changes the row as typing does.
    spelling_ = new RowSpelling(filePath(SpellChecker::userDictionaryName()),
                                [this](QLineEdit *edit, const QString &text, int caret) {
                                    if (const int row = grid_->rowOf(edit); row >= 0)
                                        replaceRowText(row, storedText(text), caret);
                                },
                                this);
    grid_->setTextFieldHook([this](QLineEdit *edit) { spelling_->attach(edit); });
    spelling_->setEditMenuHook([this](QMenu *menu) {
        rowKeys_->pointEditMenuAtHistory(menu);
        offerPhraseSearch(menu);
    });
    rowHints_->addSpanSource(
        [this](const QLineEdit *edit, int position) { return spelling_->spanMessage(edit, position); });
    libraries_.setReadHook([this](const QString &path, const PhraseLibrary &library) {
        spelling_->setPhraseWords(path, library);
    });
}

// The controls outlive this destructor's body: while Qt takes them apart they
// still lose the focus and change state. Nothing of that may reach this window
// any more, and a settings dialog still open (the program is ending on a
// failure) must not call back into it.
FrmMain::~FrmMain()
{
    for (QWidget *widget : std::as_const(buttonDisablers_))
        widget->removeEventFilter(this);
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
    delete pref_;
}

void FrmMain::buildControls()
{
    Frame1 = placed(new QGroupBox(QStringLiteral("Тип надписи"), this), "Frame1", {120, 120, 1455, 615});
    OptZarn = placed(new QRadioButton(QStringLiteral("Zarn"), Frame1), "OptZarn", {120, 240, 615, 315});
    OptTX = placed(new QRadioButton(QStringLiteral("ТХ"), Frame1), "OptTX", {720, 240, 615, 315});
    OptZarn->setChecked(true);
    // The design's options are narrow; a tighter gap after the round mark
    // keeps "Zarn" whole within its width. The style goes with the group box.
    auto *tight = new TightOptionStyle;
    tight->setParent(Frame1);
    OptZarn->setStyle(tight);
    OptTX->setStyle(tight);

    CmdPref = commandButton(this, "CmdPref", QStringLiteral("Настройки"), {1800, 120, 975, 615});
    CmdEdit = commandButton(this, "CmdEdit", QStringLiteral("Редактировать базу Zarn"), {2880, 120, 1335, 615});
    CmdSet = commandButton(this, "CmdSet", QStringLiteral("Назначить"), {4320, 120, 975, 615});
    CmdCancel = commandButton(this, "CmdCancel", QStringLiteral("Отмена"), {5880, 120, 975, 615});
    CmdOk = commandButton(this, "CmdOk", QStringLiteral("Внести изменения"), {6960, 120, 1575, 615});

    ChkAutoN = placed(new QCheckBox(QStringLiteral("Автонумерация"), this), "ChkAutoN", {120, 960, 1575, 255});
    ChkAlign = placed(new QCheckBox(QStringLiteral("Выровнять"), this), "ChkAlign", {1800, 960, 1335, 255});
    ChkHead = placed(new QCheckBox(QStringLiteral("Заголовок"), this), "ChkHead", {1800, 1320, 1215, 255});

    Frame2 = placed(new QGroupBox(QStringLiteral("Профили Zarn"), this), "Frame2", {3120, 840, 5415, 735});
    CboProfile = placed(new QComboBox(Frame2), "CboProfile", {120, 240, 3015, 315});
    CboProfile->setEditable(true);
    CboProfile->setInsertPolicy(QComboBox::NoInsert);
    // Typing is never a choice: without these the combo box completes a typed
    // name and, when the edit ends, picks the entry it matches, which would
    // apply, overwrite or delete a profile the user never chose.
    CboProfile->setCompleter(nullptr);
    QObject::disconnect(CboProfile->lineEdit(), &QLineEdit::editingFinished, CboProfile, nullptr);
    // A choice replaces the rows being edited: a wheel notch or an arrow key
    // on the closed box must not make one.
    ClosedListGuard::guard(CboProfile);
    CmdAddProfile = commandButton(Frame2, "CmdAddProfile", QStringLiteral("Добавить"), {3240, 240, 975, 315});
    CmdDelProfile = commandButton(Frame2, "CmdDelProfile", QStringLiteral("Удалить"), {4320, 240, 975, 315});

    CboZarnType = placed(new QComboBox(this), "CboZarnType", {120, 1800, 2655, 315});

    CmdAdd = pictureButton(this, "CmdAdd", ButtonPicture::Plus, 3120);
    CmdDel = pictureButton(this, "CmdDel", ButtonPicture::Minus, 3840);
    CmdDown = pictureButton(this, "CmdDown", ButtonPicture::ArrowDown, 4800);
    CmdUp = pictureButton(this, "CmdUp", ButtonPicture::ArrowUp, 5520);
    CmdDiam = pictureButton(this, "CmdDiam", ButtonPicture::Diameter, 6480);
    CmdDeg = pictureButton(this, "CmdDeg", ButtonPicture::Degree, 7200);
    CmdPM = pictureButton(this, "CmdPM", ButtonPicture::PlusMinus, 7920);

    TimerProf = new QTimer(this);
    TimerProf->setObjectName(QStringLiteral("TimerProf"));

    const QList<QWidget *> tabOrder = {CmdOk, CmdCancel, CmdAdd, CmdDel, CmdUp, CmdSet, CmdDown,
                                       ChkAlign, CboZarnType, ChkAutoN, CmdEdit, CmdDiam, CmdDeg, CmdPM,
                                       CmdPref, ChkHead, OptZarn, OptTX, CmdAddProfile, CmdDelProfile,
                                       CboProfile};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    // The frame of the rows comes last, as it follows the profile list in the tab order.
    grid_ = new RowGrid(this, CboProfile);
    grid_->move(twipsToPixels(RowFrameLeft), twipsToPixels(RowFrameTop));
    fitToRows(grid_->size());

    buttonDisablers_ = {CmdOk, CmdCancel, CmdSet, ChkAlign, CboZarnType, ChkAutoN, ChkHead,
                        CmdEdit, CboProfile, CmdAddProfile, CmdDelProfile, OptZarn, OptTX};
    for (QWidget *widget : std::as_const(buttonDisablers_))
        widget->installEventFilter(this);
}

void FrmMain::fitToRows(QSize rowFrame)
{
    setFixedSize(twipsToPixels(RowFrameLeft + RowFrameRightMargin) + rowFrame.width(),
                 twipsToPixels(RowFrameTop + RowFrameBottomMargin) + rowFrame.height());
}

void FrmMain::connectControls()
{
    connect(OptZarn, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchMode(NoteMode::requirements());
    });
    connect(OptTX, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            switchMode(NoteMode::characteristics());
    });
    connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(CmdOk, &QPushButton::clicked, this, &FrmMain::ApplyChanges);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmMain::editPhraseLibrary);
    connect(CmdSet, &QPushButton::clicked, this, &FrmMain::designateSelectedNote);
    connect(CmdPref, &QPushButton::clicked, this, [this] {
        // Once the main window is gone there is no note left to write with new
        // settings: the dialog's OK then only saves the file.
        FrmPref::open(pref_, filePath(SettingsFile::fileName()), locale_, [this] {
            if (activeDoc_)
                Ini();
        }, this);
    });
    connect(CboProfile, &QComboBox::activated, this, &FrmMain::profileChosen);
    connect(TimerProf, &QTimer::timeout, this, &FrmMain::ApplyProfile);
    connect(CmdAddProfile, &QPushButton::clicked, this, &FrmMain::StoreProfile);
    connect(CmdDelProfile, &QPushButton::clicked, this, &FrmMain::DeleteProfile);
    connect(CboZarnType, &QComboBox::currentIndexChanged, this, &FrmMain::RefillPhraseLists);
    connect(ChkAutoN, &QCheckBox::toggled, this, [this] {
        const RowPlace where = stepPlace();
        SetAutoNumbering();
        recordStep(where);
    });

    connect(CmdUp, &QPushButton::clicked, this, [this] { runRowCommand(&RowTable::MoveRowUp); });
    connect(CmdDown, &QPushButton::clicked, this, [this] { runRowCommand(&RowTable::MoveRowDown); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { runRowCommand(&RowTable::InsertRow); });
    connect(CmdDel, &QPushButton::clicked, this, [this] { runRowCommand(&RowTable::DeleteRow); });
    connect(CmdDeg, &QPushButton::clicked, this, [this] { InsertSymbol(DegreeSign); });
    connect(CmdDiam, &QPushButton::clicked, this, [this] { InsertSymbol(DiameterSign); });
    connect(CmdPM, &QPushButton::clicked, this, [this] { InsertSymbol(PlusMinusSign); });

    connect(grid_, &RowGrid::textEdited, this, [this](int row, const QString &text, int caret) {
        rows_.setText(row, text);
        if (rows_.row(row).text != text) {
            // A pasted line break became a blank: the field shows what the row
            // holds, the caret where it stood in the text.
            caret = int(RowTable::singleLine(text.left(caret)).size());
            showRows();
            grid_->textField(row)->lineEdit()->setCursorPosition(caret);
        }
        lastCaretPos_ = qint16(caret);
        recordTyping(row, caret);
    });
    connect(grid_, &RowGrid::textSet, this, [this](int, int caret) { lastCaretPos_ = qint16(caret); });
    // A phrase taken from the list replaces the text but leaves the insertion point where typing left it.
    connect(grid_, &RowGrid::phrasePicked, this, [this](int row, const QString &text) {
        const RowPlace where{row, lastCaretPos_};
        rows_.setText(row, text);
        if (rows_.row(row).text != text) {
            const qint16 insertionPoint = lastCaretPos_;
            showRows();
            lastCaretPos_ = insertionPoint;
        }
        recordStep(where, {row, int(rows_.row(row).text.size())});
    });
    for (const QKeySequence &keys : PhraseSearchPopup::shortcuts()) {
        auto *shortcut = new QShortcut(keys, grid_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &FrmMain::findPhrase);
    }
    connect(grid_, &RowGrid::markerPicked, this, [this](int row, int position) {
        rows_.setMarker(row, position);
        showRows();
        recordStep({row, lastCaretPos_}, {row, lastCaretPos_});
    });
    // Only the user's click renumbers: the program's own settings of the boxes raise no click.
    connect(grid_, &RowGrid::checkClicked, this, [this](int row, bool checked) {
        rows_.setNumbered(row, checked);
        rows_.Renumber();
        showRows();
        recordStep({row, lastCaretPos_}, {row, lastCaretPos_});
    });
    connect(grid_, &RowGrid::splitMarkClicked, this, [this](int row) {
        rows_.setSplitMark(row);
        showRows();
        recordStep({row, lastCaretPos_}, {row, lastCaretPos_});
    });
    connect(grid_, &RowGrid::textFocused, this, &FrmMain::enableRowButtonsFor);
    connect(grid_, &RowGrid::textLeft, this, [this](int row) { currentRow_ = qint16(row); });
    connect(grid_, &RowGrid::sideFocused, this, &FrmMain::DisableRowButtons);
    connect(grid_, &RowGrid::sizeChanged, this, &FrmMain::fitToRows);
    connectSteps();
}

bool FrmMain::Load()
{
    StartReading start(attach_, appDir_, locale_, StartReading::Where::OnTheSpot);
    return Load(start);
}

bool FrmMain::Load(StartReading &start)
{
    start_ = &start;
    const auto readingsDone = qScopeGuard([this] { start_ = nullptr; });
    StartReading::Host host = start.host();
    swApp_ = std::move(host.app);
    activeDoc_ = std::move(host.document);
    TimerProf->setInterval(ProfileTimerInterval);
    if (!host.drawing) {
        MessageBox::show(this, QStringLiteral("Откройте чертеж"));
        hide();
        activeDoc_.reset();
        swApp_.reset();
        return false;
    }
    spelling_->startOnceShown(this);
    Ini();
    markers_ = MarkerList(settings_.periodAfterNumber());
    grid_->setMarkerList(markers_);
    profilesReady_ = 0;
    LoadProfiles();
    profilesReady_ = 1;
    {
        // The mode is selected here once; the option's own signal would read the note twice.
        const QSignalBlocker zarn(OptZarn);
        const QSignalBlocker tx(OptTX);
        OptZarn->setChecked(true);
    }
    selectMode(StartReading::mode());
    return true;
}

QString FrmMain::filePath(const QString &name) const
{
    return appDir_ + QLatin1Char('/') + name;
}

void FrmMain::Ini()
{
    settings_ = start_ ? start_->settings() : SettingsFile::read(filePath(SettingsFile::fileName()), locale_);
}

// A host failure stops the program; rows the user changed and did not agree
// to give up are kept as a profile first, and the message says where.
template<typename Work>
void FrmMain::keepingRowsOnHostFailure(Work work)
{
    const QStringList texts = [this] {
        QStringList list;
        for (const Row &row : rows_.rows())
            list << row.text;
        return list;
    }();
    const bool atStake = rowsChanged();
    rowsGivenUp_ = false;
    try {
        work();
    } catch (const HostError &failure) {
        if (!atStake || rowsGivenUp_)
            throw;
        throw ZarnError(failure.message() + QLatin1Char(' ')
                        + UnsavedRows::keep(profiles_, filePath(ProfileStore::fileName()), texts,
                                            QDateTime::currentDateTime()));
    }
}

// The user's choice of the other mode, which reads the other list.
void FrmMain::switchMode(const NoteMode &mode)
{
    keepingRowsOnHostFailure([&] {
        if (!mayLeaveRows()) {
            // The option goes back to the list still edited; nothing is read.
            const QSignalBlocker zarn(OptZarn);
            const QSignalBlocker tx(OptTX);
            (mode_.isRequirements() ? OptZarn : OptTX)->setChecked(true);
            return;
        }
        selectMode(mode);
    });
}

void FrmMain::selectMode(const NoteMode &mode)
{
    mode_ = mode;
    ChkAlign->setEnabled(mode.isRequirements());
    ChkAlign->setChecked(mode.isRequirements());
    ReadNote();
}

void FrmMain::ReadNote()
{
    LoadPhraseLibrary();
    const NoteReading reading = start_ ? start_->reading()
                                       : readNoteFromDrawing(*activeDoc_, {mode_, settings_.paragraphIndent, &markers_,
                                                                           settings_.periodAfterNumber(), locale_});
    found_ = reading.found;
    rows_.assign(reading.rows);

    DisableRowButtons();
    // The reading ticks the options it finds reason for and never clears them.
    if (reading.headingFound)
        ChkHead->setChecked(true);
    if (reading.noteAutoNum || found_.noteState == NoteState::Nothing) {
        const QSignalBlocker blocker(ChkAutoN);
        ChkAutoN->setChecked(true);
    }
    SetAutoNumbering();
    show();
    focusRow(rows_.count() - 1);
    KeepOnTop();
    startHistory();
    markRowsUnchanged();
    if (const auto leftovers = leftoversMessage(found_))
        MessageBox::show(this, *leftovers);
}

void FrmMain::LoadPhraseLibrary()
{
    phrases_ = start_ ? libraries_.adopt(start_->library())
                      : libraries_.library(filePath(PhraseLibrary::fileName(mode_.modeWord)));
    showPhraseLibrary();
    rows_.ResetRows();
}

void FrmMain::LoadProfiles()
{
    profiles_ = start_ ? start_->profiles() : ProfileStore::load(filePath(ProfileStore::fileName()));
    CboProfile->clear();
    CboProfile->addItems(profiles_.listEntries());
    CboProfile->setCurrentIndex(0);
}

// The list entry the user chose; -1 once a name has been typed over it.
int FrmMain::chosenProfile() const
{
    const int index = CboProfile->currentIndex();
    return index >= 0 && CboProfile->itemText(index) == CboProfile->currentText() ? index : -1;
}

// The rows are replaced a moment later, once the list has finished with the
// choice; a second choice within that moment is applied alone.
void FrmMain::profileChosen()
{
    if (profilesReady_ == 1)
        TimerProf->start();
}

void FrmMain::ApplyProfile()
{
    TimerProf->stop();
    const int p = chosenProfile();
    if (p < 0)
        return;
    const RowPlace where = stepPlace();
    LoadPhraseLibrary();
    const QStringList texts = profiles_.rows(p);
    for (int k = 0; k < texts.size(); ++k) {
        if (k > 0)
            rows_.AppendRow();
        rows_.setText(k, texts.at(k));
    }
    rows_.setSplitMark(rows_.count() - 1);
    {
        const QSignalBlocker blocker(ChkAutoN);
        ChkAutoN->setChecked(true);
    }
    SetAutoNumbering();
    // A profile's rows are read from the top.
    grid_->scrollBar()->setValue(0);
    // The row the buttons were enabled for may be gone: they wait for a row's
    // text to take the focus again.
    DisableRowButtons();
    currentRow_ = qint16(std::min<int>(currentRow_, rows_.count() - 1));
    recordStep(where, {currentRow_, 0});
    // The profile holds these rows: nothing typed is at stake until they change.
    markRowsUnchanged();
}

void FrmMain::StoreProfile()
{
    const QString name = CboProfile->currentText();
    const int before = profiles_.count();
    QStringList texts;
    for (const Row &row : rows_.rows())
        texts.append(row.text);
    if (const auto refusal = profiles_.StoreProfile(name, texts)) {
        MessageBox::show(this, *refusal);
        return;
    }
    if (profiles_.count() > before) {
        const QSignalBlocker blocker(CboProfile);
        CboProfile->addItem(name);
    }
}

void FrmMain::DeleteProfile()
{
    // A profile named "Нет" by hand in the file is kept like the entry itself.
    const int p = chosenProfile();
    if (p <= 0 || CboProfile->currentText() == ProfileStore::noneName())
        return;
    profiles_.DeleteProfile(p);
    {
        const QSignalBlocker blocker(CboProfile);
        CboProfile->removeItem(p);
        CboProfile->setCurrentIndex(0);
    }
    profileChosen();
}

// The only writer of the drawing and of the profiles file; the window closes
// when it is done.
void FrmMain::ApplyChanges()
{
    keepingRowsOnHostFailure([this] {
        if (const auto turned = SheetCheck::turnedAway(*activeDoc_, found_, SheetCheck::Command::Apply)) {
            MessageBox::show(this, *turned);
            return;
        }
        // Before the drawing is touched: a full disk leaves the window and
        // its rows, so that the user can make room and apply again.
        try {
            profiles_.SaveProfiles(filePath(ProfileStore::fileName()));
        } catch (const ZarnError &failure) {
            MessageBox::show(this, failure.message() + QStringLiteral(" Чертеж не изменен."));
            return;
        }
        const ComposeInput input{rows_.rows(), ChkAutoN->isChecked(), ChkHead->isChecked(), mode_, settings_,
                                 &markers_, locale_};
        const WriteOutcome outcome = writeNotesToDrawing(*activeDoc_, input, found_, ChkAlign->isChecked());
        ChkAlign->setChecked(outcome.alignTicked);
        applied_ = true;
        // Closed, not hidden first: the program ends when its last shown window closes.
        close();
    });
}

// "Отмена", the close box and the apply all unload the window here: the host
// is let go, and a profile chosen a moment ago is not applied behind it.
void FrmMain::closeEvent(QCloseEvent *event)
{
    if (!applied_ && activeDoc_ && !mayLeaveRows()) {
        event->ignore();
        return;
    }
    TimerProf->stop();
    found_ = NoteFound();
    activeDoc_.reset();
    swApp_.reset();
    QWidget::closeEvent(event);
}

// The note selected in the drawing becomes the edited one, and is read.
void FrmMain::designateSelectedNote()
{
    keepingRowsOnHostFailure([this] {
        if (const auto turned = SheetCheck::turnedAway(*activeDoc_, found_, SheetCheck::Command::Designate)) {
            MessageBox::show(this, *turned);
            return;
        }
        // A selection that is no note is told before anything is asked.
        if (const auto refusal = designationRefusal(*activeDoc_)) {
            MessageBox::show(this, *refusal);
            return;
        }
        if (!mayLeaveRows())
            return;
        if (const auto message = DesignateNote(*activeDoc_, mode_, found_)) {
            MessageBox::show(this, *message);
            return;
        }
        ReadNote();
    });
}

bool FrmMain::rowsChanged() const
{
    return !(rowState() == unchanged_);
}

// Asks before rows that differ from the drawing are thrown away; true when the
// command may go on.
bool FrmMain::mayLeaveRows()
{
    if (!rowsChanged())
        return true;
    rowsGivenUp_ = MessageBox::ask(this, QStringLiteral("Изменения списка не внесены в чертеж. Продолжить без них?"));
    return rowsGivenUp_;
}

void FrmMain::markRowsUnchanged()
{
    unchanged_ = rowState();
}


void FrmMain::editPhraseLibrary()
{
    const QString path = filePath(PhraseLibrary::fileName(mode_.modeWord));
    // Zarn goes on without the editor: nothing is lost by telling the user.
    if (!textEditor_(path))
        MessageBox::show(this, QStringLiteral("Не удалось открыть файл «%1» в текстовом редакторе.")
                                   .arg(QDir::toNativeSeparators(path)));
}

void FrmMain::showPhraseLibrary()
{
    grid_->setPhraseLibrary(phrases_);
    {
        const QSignalBlocker blocker(CboZarnType);
        CboZarnType->clear();
        CboZarnType->addItems(phrases_.categoryNames);
        CboZarnType->setCurrentIndex(phrases_.categoryCount() > 0 ? 0 : -1);
    }
    RefillPhraseLists();
}

void FrmMain::RefillPhraseLists()
{
    grid_->RefillPhraseLists(CboZarnType->currentIndex() + 1);
}

void FrmMain::findPhrase()
{
    const int row = grid_->textFocusRow();
    if (row < 0)
        return;
    // Made at its first use: most runs never search, and the start is quicker without it.
    if (!search_) {
        search_ = new PhraseSearchPopup(this);
        // A phrase found in the whole library is picked as one from the row's list.
        connect(search_, &PhraseSearchPopup::phraseChosen, grid_, &RowGrid::pickPhrase);
    }
    search_->open(grid_->textField(row), row,
                  libraries_.matcher(filePath(PhraseLibrary::fileName(mode_.modeWord))));
}

void FrmMain::showRows()
{
    grid_->showTable(rows_);
}

void FrmMain::focusRow(int row)
{
    currentRow_ = qint16(row);
    grid_->focusText(row);
    bringIntoSight(row);
}

void FrmMain::DisableRowButtons()
{
    for (QPushButton *button : {CmdUp, CmdDown, CmdAdd, CmdDel, CmdDiam, CmdDeg, CmdPM})
        button->setEnabled(false);
}

void FrmMain::enableRowButtonsFor(int row)
{
    const int n = rows_.count();
    for (QPushButton *button : {CmdUp, CmdDown, CmdAdd, CmdDel, CmdDiam, CmdDeg, CmdPM})
        button->setEnabled(true);
    if (row == 0)
        CmdUp->setEnabled(false);
    if (n == 1)
        CmdDel->setEnabled(false);
    if (row == n - 1)
        CmdDown->setEnabled(false);
    if (n == MaxRows)
        CmdAdd->setEnabled(false);
}

void FrmMain::KeepOnTop()
{
    // Tell the window system directly: changing the widget's flags would hide
    // and re-create the shown window, and re-showing it would activate it.
    overrideWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    if (QWindow *handle = windowHandle())
        handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
}

void FrmMain::runRowCommand(int (RowTable::*command)(int))
{
    const RowPlace where = stepPlace();
    const int focus = (rows_.*command)(currentRow_);
    showRows();
    focusRow(focus);
    recordStep(where);
}

void FrmMain::SetAutoNumbering()
{
    rows_.SetAutoNumbering(ChkAutoN->isChecked());
    showRows();
}

void FrmMain::InsertSymbol(QChar symbol)
{
    const int row = currentRow_;
    const QString text = rows_.row(row).text;
    // A position recorded in a longer row puts the sign at the end of this one.
    const int at = int(std::min<qsizetype>(lastCaretPos_, text.size()));
    const RowPlace where{row, at};
    rows_.setText(row, text.left(at) + symbol + text.mid(at));
    showRows();
    focusRow(row);
    grid_->textField(row)->lineEdit()->setCursorPosition(at + 1);
    // The next sign goes where the caret now stands, just after this one.
    lastCaretPos_ = qint16(at + 1);
    recordStep(where, {row, at + 1});
}

// A row's text replaced as a whole by a command (a spelling suggestion), as
// typing it would change it: one change of the row, the caret and the
// insertion point at `caret`.
void FrmMain::replaceRowText(int row, const QString &text, int caret)
{
    rows_.setText(row, text);
    showRows();
    focusRow(row);
    grid_->textField(row)->lineEdit()->setCursorPosition(caret);
    lastCaretPos_ = qint16(caret);
    recordStep({row, caret}, {row, caret});
}

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && buttonDisablers_.contains(static_cast<QWidget *>(watched)))
        DisableRowButtons();
    return QWidget::eventFilter(watched, event);
}
