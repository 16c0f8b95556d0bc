#include "ui/main_window.h"

#include "ui/button_pictures.h"
#include "ui/check_window.h"
#include "ui/design_font.h"
#include "ui/list_commands.h"
#include "ui/message_box.h"
#include "note/list_text.h"
#include "note/note_designate.h"
#include "note/note_reader.h"
#include "note/note_writer.h"
#include "ui/phrase_search.h"
#include "ui/profiles_panel.h"
#include "ui/row_check.h"
#include "ui/row_grid.h"
#include "ui/row_hints.h"
#include "ui/row_keys.h"
#include "ui/row_marks.h"
#include "ui/row_spelling.h"
#include "ui/settings_dialog.h"
#include "note/sheet_check.h"
#include "note/shown_text.h"
#include "ui/start_reading.h"
#include "ui/text_editor.h"
#include "store/unsaved_rows.h"
#include "ui/twips.h"
#include "ui/wrapping_button.h"
#include "core/zarn_error.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>

namespace {

// The rows' frame stands here in the client area; the window keeps these
// margins to its right and below it, whatever its size.
constexpr int RowFrameLeft = 120, RowFrameTop = 2160;
constexpr int RowFrameRightMargin = 120, RowFrameBottomMargin = 150;

const QChar DegreeSign(0x00B0);
const QChar PlusMinusSign(0x00B1);

QPushButton *pictureButton(QWidget *parent, const char *name, ButtonPicture picture, int left)
{
    QPushButton *button = WrappingButton::command(parent, name, QString(), QRect(left, 1800, 615, 315));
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

}  // namespace

FrmMain::FrmMain(cad::Attach attach, QString appDir, QLocale locale, QWidget *parent)
    : GuardedWidget(parent,
                    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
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
    session_.setView([this](int row) { return caretOf(row); }, [this](const RowShown &shown) { showChange(shown); });
    connectControls();
    // The rows' spelling; a suggestion chosen from it changes the row as typing does.
    spelling_ = new RowSpelling(
        filePath(SpellChecker::userDictionaryName()),
        [this](QLineEdit *edit, const QString &text, int caret) {
            if (const int row = grid_->rowOf(edit); row >= 0)
                session_.replaceText(row, storedText(text), caret);
        },
        this);
    // The drafting rules on the rows; a fix taken is one step, as a suggestion is.
    check_
        = new RowCheck({[this] { return checkInput(); }, [this](const QLineEdit *edit) { return grid_->rowOf(edit); },
                        [this](int row, const QString &text, int caret) { session_.replaceText(row, text, caret); }},
                       this);
    // The marks on the rows' texts, the spelling's first: underlined, told in the tooltip, acted on from the menu.
    auto *marks = new RowMarks(this);
    marks->addSource(spelling_);
    marks->addSource(check_);
    // The check follows the rows from the session alone: every change, typing
    // that shows nothing new included, is told once it is shown and recorded.
    session_.setListener([this](const RowChange &change) { check_->follow(change); });
    grid_->addControlsHook([marks](const RowGrid::ControlSet &controls) { marks->attach(controls.text->lineEdit()); });
    // A field lent to another row as the rows scroll may show the same text:
    // the marks of the row it shows now are asked for all the same.
    connect(grid_, &RowGrid::textFieldLent, marks, &RowMarks::lent);
    // The list as a whole in and out, below the edit menu.
    auto *lists = new ListCommands(
        {this, &session_, grid_,
         [this] { return copiedList(session_.rows(), markers_, session_.heading() ? mode_.heading() : QString()); },
         [this] { return libraryPath(); },
         [this] { return std::pair(CboZarnType->currentIndex() + 1, CboZarnType->currentText()); },
         [this] { rereadPhraseLibrary(); },
         [this] {
             if (const int row = grid_->textFocusRow(); row >= 0)
                 enableRowButtonsFor(row);
         }},
        rowKeys_, this);
    // The whole library searched from a row's text, over the index of the phrases the rows' lists show.
    auto *search = new PhraseSearch({this, grid_, [this] { return libraries_.matcher(libraryPath()); }}, this);
    marks->setEditMenuHook([this, lists, search](QMenu *menu) {
        rowKeys_->pointEditMenuAtHistory(menu);
        search->addEntry(menu);
        lists->addEntries(menu);
    });
    rowHints_->setMarks(marks);
    libraries_.setReadHook(
        [this](const QString &path, const PhraseLibrary &library) { spelling_->setPhraseWords(path, library); });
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

    CmdPref = WrappingButton::command(this, "CmdPref", QStringLiteral("Настройки"), {1800, 120, 975, 615});
    CmdEdit
        = WrappingButton::command(this, "CmdEdit", QStringLiteral("Редактировать базу Zarn"), {2880, 120, 1335, 615});
    CmdSet = WrappingButton::command(this, "CmdSet", QStringLiteral("Назначить"), {4320, 120, 975, 615});
    CmdCancel = WrappingButton::command(this, "CmdCancel", QStringLiteral("Отмена"), {5880, 120, 975, 615});
    CmdOk = WrappingButton::command(this, "CmdOk", QStringLiteral("Внести изменения"), {6960, 120, 1575, 615});

    ChkAutoN = placed(new QCheckBox(QStringLiteral("Автонумерация"), this), "ChkAutoN", {120, 960, 1575, 255});
    ChkAlign = placed(new QCheckBox(QStringLiteral("Выровнять"), this), "ChkAlign", {1800, 960, 1335, 255});
    ChkHead = placed(new QCheckBox(QStringLiteral("Заголовок"), this), "ChkHead", {1800, 1320, 1215, 255});

    Frame2 = new ProfilesPanel(this, [this] { return session_.texts(); });
    QComboBox *CboProfile = Frame2->list();
    QPushButton *CmdAddProfile = Frame2->addButton();
    QPushButton *CmdDelProfile = Frame2->deleteButton();

    CboZarnType = placed(new QComboBox(this), "CboZarnType", {120, 1800, 2655, 315});

    CmdAdd = pictureButton(this, "CmdAdd", ButtonPicture::Plus, 3120);
    CmdDel = pictureButton(this, "CmdDel", ButtonPicture::Minus, 3840);
    CmdDown = pictureButton(this, "CmdDown", ButtonPicture::ArrowDown, 4800);
    CmdUp = pictureButton(this, "CmdUp", ButtonPicture::ArrowUp, 5520);
    CmdDiam = pictureButton(this, "CmdDiam", ButtonPicture::Diameter, 6480);
    CmdDeg = pictureButton(this, "CmdDeg", ButtonPicture::Degree, 7200);
    CmdPM = pictureButton(this, "CmdPM", ButtonPicture::PlusMinus, 7920);

    const QList<QWidget *> tabOrder
        = {CmdOk,    CmdCancel,   CmdAdd,   CmdDel,  CmdUp,         CmdSet,        CmdDown,
           ChkAlign, CboZarnType, ChkAutoN, CmdEdit, CmdDiam,       CmdDeg,        CmdPM,
           CmdPref,  ChkHead,     OptZarn,  OptTX,   CmdAddProfile, CmdDelProfile, CboProfile};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    // The frame of the rows comes last, as it follows the profile list in the tab order.
    grid_ = new RowGrid(this, CboProfile);
    grid_->move(twipsToPixels(RowFrameLeft), twipsToPixels(RowFrameTop));
    fitToRows(grid_->size());

    buttonDisablers_ = {CmdOk,   CmdCancel,  CmdSet,        ChkAlign,      CboZarnType, ChkAutoN, ChkHead,
                        CmdEdit, CboProfile, CmdAddProfile, CmdDelProfile, OptZarn,     OptTX};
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
        FrmPref::open(
            pref_, filePath(SettingsFile::fileName()), locale_,
            [this] {
                if (activeDoc_)
                    Ini();
            },
            this);
    });
    connect(Frame2, &ProfilesPanel::profileApplied, this, &FrmMain::applyProfileRows);
    connect(CboZarnType, &QComboBox::currentIndexChanged, this, &FrmMain::RefillPhraseLists);
    connect(ChkAutoN, &QCheckBox::toggled, this, [this](bool on) { session_.SetAutoNumbering(on); });
    // Only the user's click: a reading ticks the heading as part of the reading.
    connect(ChkHead, &QCheckBox::clicked, this, [this](bool on) { session_.setHeading(on); });

    connect(CmdUp, &QPushButton::clicked, this, [this] { session_.MoveRowUp(); });
    connect(CmdDown, &QPushButton::clicked, this, [this] { session_.MoveRowDown(); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { session_.InsertRow(); });
    connect(CmdDel, &QPushButton::clicked, this, [this] { session_.DeleteRow(); });
    connect(CmdDeg, &QPushButton::clicked, this, [this] { session_.InsertSymbol(DegreeSign); });
    connect(CmdDiam, &QPushButton::clicked, this, [this] { session_.InsertSymbol(ShownText::StoredDiameter); });
    connect(CmdPM, &QPushButton::clicked, this, [this] { session_.InsertSymbol(PlusMinusSign); });

    connect(grid_, &RowGrid::textEdited, this,
            [this](int row, const QString &text, int caret) { session_.type(row, text, caret); });
    connect(grid_, &RowGrid::textSet, this, [this](int, int caret) { session_.setLastCaret(caret); });
    connect(grid_, &RowGrid::phrasePicked, this,
            [this](int row, const QString &text) { session_.pickPhrase(row, text); });
    auto *checkKey = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(checkKey, &QShortcut::activated, this, &FrmMain::toggleCheckWindow);
    connect(grid_, &RowGrid::markerPicked, this, [this](int row, int position) { session_.pickMarker(row, position); });
    // Only the user's click renumbers: the program's own settings of the boxes raise no click.
    connect(grid_, &RowGrid::checkClicked, this, [this](int row, bool checked) { session_.setNumbered(row, checked); });
    connect(grid_, &RowGrid::splitMarkClicked, this, [this](int row) { session_.setSplitMark(row); });
    connect(grid_, &RowGrid::textFocused, this, &FrmMain::enableRowButtonsFor);
    connect(grid_, &RowGrid::textLeft, this, [this](int row) { session_.leaveRow(row); });
    connect(grid_, &RowGrid::sideFocused, this, &FrmMain::DisableRowButtons);
    connect(grid_, &RowGrid::sizeChanged, this, &FrmMain::fitToRows);
    connectKeysAndTips();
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
    LoadProfiles();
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

QString FrmMain::libraryPath() const
{
    return filePath(PhraseLibrary::fileName(mode_.modeWord));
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
    const QStringList texts = session_.texts();
    const bool atStake = session_.changed();
    rowsGivenUp_ = false;
    try {
        work();
    } catch (const HostError &failure) {
        if (!atStake || rowsGivenUp_)
            throw;
        throw ZarnError(failure.message() + QLatin1Char(' ')
                        + UnsavedRows::keep(Frame2->profiles(), filePath(ProfileStore::fileName()), texts,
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
    const NoteReading reading = start_
        ? start_->reading()
        : readNoteFromDrawing(*activeDoc_,
                              {mode_, settings_.paragraphIndent, &markers_, settings_.periodAfterNumber(), locale_});
    found_ = reading.found;
    otherModesNote_ = reading.otherModesNote;
    // The reading ticks the options it finds reason for and never clears them.
    session_.read(reading.rows, reading.headingFound, reading.noteAutoNum || found_.noteState == NoteState::Nothing);
    if (const auto leftovers = leftoversMessage(found_))
        MessageBox::show(this, *leftovers);
}

// The mode's library in the lists; the rows are emptied with it, for the
// reading or the profile that fills them next.
void FrmMain::LoadPhraseLibrary()
{
    phrases_ = start_ ? libraries_.adopt(start_->library()) : libraries_.library(libraryPath());
    showPhraseLibrary();
    session_.empty();
}

void FrmMain::LoadProfiles()
{
    Frame2->LoadProfiles(start_ ? start_->profiles() : ProfileStore::load(filePath(ProfileStore::fileName())));
}

void FrmMain::applyProfileRows(const QStringList &texts)
{
    const RowPlace where = session_.place();
    LoadPhraseLibrary();
    session_.applyProfile(where, texts);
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
            Frame2->profiles().SaveProfiles(filePath(ProfileStore::fileName()));
        } catch (const ZarnError &failure) {
            MessageBox::show(this, failure.message() + QStringLiteral(" Чертеж не изменен."));
            return;
        }
        const ComposeInput input {
            session_.rows().rows(), ChkAutoN->isChecked(), session_.heading(), mode_, settings_, &markers_, locale_};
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
    Frame2->dropChoice();
    // The findings go with the list they were found in.
    if (checkWindow_)
        checkWindow_->hide();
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

// Asks before rows that differ from the drawing are thrown away; true when the
// command may go on.
bool FrmMain::mayLeaveRows()
{
    if (!session_.changed())
        return true;
    rowsGivenUp_ = MessageBox::ask(this, QStringLiteral("Изменения списка не внесены в чертеж. Продолжить без них?"));
    return rowsGivenUp_;
}

void FrmMain::editPhraseLibrary()
{
    const QString path = libraryPath();
    // Zarn goes on without the editor: nothing is lost by telling the user.
    if (!textEditor_(path))
        MessageBox::show(
            this,
            QStringLiteral("Не удалось открыть файл «%1» в текстовом редакторе.").arg(QDir::toNativeSeparators(path)));
}

void FrmMain::showPhraseLibrary(int category)
{
    grid_->setPhraseLibrary(phrases_);
    {
        const QSignalBlocker blocker(CboZarnType);
        CboZarnType->clear();
        CboZarnType->addItems(phrases_.categoryNames);
        CboZarnType->setCurrentIndex(
            phrases_.categoryCount() > 0 ? std::clamp(category, 0, phrases_.categoryCount() - 1) : -1);
    }
    RefillPhraseLists();
}

// The file changed under a command of the window's own: the rows and the chosen category stay.
void FrmMain::rereadPhraseLibrary()
{
    phrases_ = libraries_.library(libraryPath());
    showPhraseLibrary(CboZarnType->currentIndex());
}

void FrmMain::RefillPhraseLists()
{
    grid_->RefillPhraseLists(CboZarnType->currentIndex() + 1);
}

void FrmMain::showChange(const RowShown &shown)
{
    if (shown.cause != RowShown::Cause::Edit) {
        if (shown.cause == RowShown::Cause::Reading)
            DisableRowButtons();
        // The boxes show the state the rows came with; it is no change of its own.
        const QSignalBlocker autoNumbering(ChkAutoN);
        const QSignalBlocker heading(ChkHead);
        ChkAutoN->setChecked(session_.rows().autoNumbering());
        ChkHead->setChecked(session_.heading());
    }
    if (shown.rows)
        showRows();
    switch (shown.cause) {
    case RowShown::Cause::Reading:
        show();
        grid_->focusText(shown.focus);
        KeepOnTop();
        return;
    case RowShown::Cause::Profile:
        // A profile's rows are read from the top.
        grid_->scrollToTop();
        // The row the buttons were enabled for may be gone: they wait for a row's
        // text to take the focus again.
        DisableRowButtons();
        return;
    case RowShown::Cause::Edit:
    case RowShown::Cause::Restore:
        break;
    }
    // A change that puts the caret in a row other than the one it focuses
    // puts it in the row being typed in, which has the focus already.
    if (const int row = shown.focus >= 0 ? shown.focus : shown.caretRow; row >= 0)
        grid_->focusText(row, shown.caretRow == row ? std::optional<int>(shown.caret) : std::nullopt);
    // The row may have held the focus all along, so no focus event runs the
    // row rule for the rows put back: it runs here.
    if (shown.cause == RowShown::Cause::Restore)
        enableRowButtonsFor(shown.focus);
}

void FrmMain::toggleCheckWindow()
{
    if (!checkWindow_)
        checkWindow_ = new FrmCheck(
            check_, [this](const Finding &finding) { goToFinding(finding); }, this);
    checkWindow_->toggle();
}

// The check window stays open beside: the designer goes on from one finding to the next.
void FrmMain::goToFinding(const Finding &finding)
{
    raise();
    activateWindow();
    if (finding.row < 0) {
        ChkHead->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (finding.row >= session_.rows().count())
        return;
    QLineEdit *edit = grid_->focusText(finding.row);
    if (!edit)
        return;
    // A finding about the row itself is about all of its text.
    if (finding.length > 0)
        edit->setSelection(finding.start, finding.length);
    else
        edit->selectAll();
}

CheckInput FrmMain::checkInput() const
{
    return session_.checkInput(markers_, mode_.isRequirements(), mode_.isRequirements() && otherModesNote_);
}

std::optional<int> FrmMain::caretOf(int row) const
{
    if (!grid_->textField(row))
        return std::nullopt;
    return grid_->caretPosition(row);
}

void FrmMain::showRows()
{
    grid_->showTable(session_.rows());
}

QList<QPushButton *> FrmMain::rowButtons() const
{
    return {CmdUp, CmdDown, CmdAdd, CmdDel, CmdDiam, CmdDeg, CmdPM};
}

void FrmMain::DisableRowButtons()
{
    for (QPushButton *button : rowButtons())
        button->setEnabled(false);
}

void FrmMain::enableRowButtonsFor(int row)
{
    const int n = session_.rows().count();
    for (QPushButton *button : rowButtons())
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

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && buttonDisablers_.contains(static_cast<QWidget *>(watched)))
        DisableRowButtons();
    return QWidget::eventFilter(watched, event);
}

// A key of a row button does what a click on it does, on the row being typed
// in; a disabled button's click does nothing.
void FrmMain::rowKey(QPushButton *button)
{
    if (!button->isEnabled())
        return;
    if (const int row = grid_->textFocusRow(); row >= 0)
        session_.setCurrentRow(row);
    button->click();
    // The command may leave the focus in the very field that had it, where no
    // focus event runs the row rule for the new count.
    if (const int row = grid_->textFocusRow(); row >= 0)
        enableRowButtonsFor(row);
}

// The tab key walks the rows the grid's way; elsewhere the window's tab order holds.
bool FrmMain::focusNextPrevChild(bool next)
{
    return grid_->tabFocus(next) || QWidget::focusNextPrevChild(next);
}

void FrmMain::connectKeysAndTips()
{
    rowKeys_ = new RowKeys(this, grid_,
                           {[this] { session_.undo(); }, [this] { session_.redo(); },
                            [this] { return session_.canUndo(); }, [this] { return session_.canRedo(); }});
    rowKeys_->addKeys({QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { session_.undo(); });
    rowKeys_->addKeys({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                      [this] { session_.redo(); });
    rowKeys_->addButtonKeys(CmdAdd, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}, [this] { rowKey(CmdAdd); });
    rowKeys_->addButtonKeys(CmdDel, {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, [this] { rowKey(CmdDel); });
    rowKeys_->addButtonKeys(CmdUp, {QKeySequence(Qt::ALT | Qt::Key_Up)}, [this] { rowKey(CmdUp); });
    rowKeys_->addButtonKeys(CmdDown, {QKeySequence(Qt::ALT | Qt::Key_Down)}, [this] { rowKey(CmdDown); });
    rowHints_ = new RowHints(grid_);

    CmdAdd->setToolTip(QStringLiteral("Вставить пустую строку под текущей (Ctrl+Insert)"));
    CmdDel->setToolTip(QStringLiteral("Удалить текущую строку (Ctrl+Delete)"));
    CmdDown->setToolTip(QStringLiteral("Переместить текущую строку вниз (Alt+Вниз)"));
    CmdUp->setToolTip(QStringLiteral("Переместить текущую строку вверх (Alt+Вверх)"));
    CmdDiam->setToolTip(QStringLiteral("Вставить знак диаметра в текущую строку"));
    CmdDeg->setToolTip(QStringLiteral("Вставить знак градуса в текущую строку"));
    CmdPM->setToolTip(QStringLiteral("Вставить знак «плюс-минус» в текущую строку"));
    CmdSet->setToolTip(QStringLiteral("Сделать выбранную в чертеже заметку редактируемой и прочитать её строки"));
    CmdEdit->setToolTip(QStringLiteral("Открыть базу фраз этого типа надписи в текстовом редакторе"));
    CboZarnType->setToolTip(QStringLiteral("Категория фраз: её фразы предлагает список каждой строки (F4)"));

    // After a profile is applied, Ctrl+Z in the profile box takes it back.
    rowKeys_->shareUndoWith(Frame2->list());
}
