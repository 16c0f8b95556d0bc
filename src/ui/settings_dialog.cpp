#include "ui/settings_dialog.h"

#include "core/zarn_error.h"

#include "ui/design_font.h"
#include "ui/message_box.h"
#include "note/note_markup.h"
#include "store/number_text.h"
#include "store/settings_file.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// What each option puts into the list parameters; the third keeps the user's own.
struct Preset
{
    const char *paragraph;
    const char *indent;
    bool numberPoint;
};
constexpr Preset NewStyle {"15", "6", false};
constexpr Preset OldStyle {"-7", "7", true};

template<typename Control>
Control *placed(Control *control, const char *name, const QFont &font, QRect twips)
{
    control->setObjectName(QLatin1String(name));
    control->setFont(font);
    setGeometryTwips(control, twips.x(), twips.y(), twips.width(), twips.height());
    return control;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption, QRect twips)
{
    auto *control = placed(new QLabel(caption, parent), name, msSansSerifFont(), twips);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return control;
}

QPushButton *commandButton(QWidget *parent, const char *name, const QString &caption, QRect twips)
{
    auto *button = placed(new QPushButton(caption, parent), name, msSansSerifFont(), twips);
    // Enter and Escape mean nothing special in this dialog.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

FrmPref::FrmPref(QString settingsPath, QLocale locale, std::function<void()> reloadSettings, const QWidget *mainWindow)
    : GuardedWidget(nullptr,
                    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      settingsPath_(std::move(settingsPath)),
      locale_(std::move(locale)),
      reloadSettings_(std::move(reloadSettings))
{
    setObjectName(QStringLiteral("FrmPref"));
    setWindowTitle(QStringLiteral("Настройки"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(tahomaFont());
    setFixedSize(clientSize());
    buildControls();
    connectControls();
    load(mainWindow);
}

QSize FrmPref::clientSize()
{
    return {twipsToPixels(3840), twipsToPixels(4335)};
}

FrmPref *FrmPref::open(QPointer<FrmPref> &current, const QString &settingsPath, const QLocale &locale,
                       std::function<void()> reloadSettings, const QWidget *mainWindow)
{
    if (!current)
        current = new FrmPref(settingsPath, locale, std::move(reloadSettings), mainWindow);
    current->show();
    current->raise();
    current->activateWindow();
    return current;
}

void FrmPref::buildControls()
{
    const QFont sansSerif = msSansSerifFont();
    const QFont windowFont = font();

    Frame1 = placed(new QGroupBox(QStringLiteral("Коррекция точки вставки"), this), "Frame1", sansSerif,
                    {120, 120, 2535, 1335});
    Label1 = label(Frame1, "Label1", QStringLiteral("X, мм"), {120, 480, 1215, 255});
    Label2 = label(Frame1, "Label2", QStringLiteral("Y, мм"), {120, 960, 1215, 255});
    TxtX = placed(new QLineEdit(Frame1), "TxtX", sansSerif, {720, 360, 735, 375});
    TxtY = placed(new QLineEdit(Frame1), "TxtY", sansSerif, {720, 840, 735, 375});

    CmdOk = commandButton(this, "CmdOk", QStringLiteral("OK"), {1200, 3720, 1215, 495});
    CmdCancel = commandButton(this, "CmdCancel", QStringLiteral("Отмена"), {2520, 3720, 1215, 495});

    Frame2 = placed(new QGroupBox(QStringLiteral("Параметры списка"), this), "Frame2", windowFont,
                    {120, 1560, 3615, 1935});
    TxtFin = placed(new QLineEdit(Frame2), "TxtFin", sansSerif, {1320, 840, 735, 375});
    TxtRed = placed(new QLineEdit(Frame2), "TxtRed", sansSerif, {1320, 360, 735, 375});
    Label4 = label(Frame2, "Label4", QStringLiteral("Отступ, мм"), {120, 960, 975, 255});
    Label3 = label(Frame2, "Label3", QStringLiteral("Абзац, мм"), {120, 480, 975, 255});
    ChkPoint = placed(new QCheckBox(QStringLiteral("Точка после номера"), Frame2), "ChkPoint", windowFont,
                      {240, 1320, 2175, 495});
    // Siblings in one frame: the three options exclude one another.
    Option1
        = placed(new QRadioButton(QStringLiteral("По-новому"), Frame2), "Option1", windowFont, {2280, 360, 1215, 495});
    Option2
        = placed(new QRadioButton(QStringLiteral("По-старому"), Frame2), "Option2", windowFont, {2280, 840, 1215, 495});
    Option3
        = placed(new QRadioButton(QStringLiteral("По-своему"), Frame2), "Option3", windowFont, {2280, 1320, 1215, 495});

    const QList<QWidget *> tabOrder
        = {TxtX, TxtY, CmdOk, CmdCancel, TxtFin, TxtRed, ChkPoint, Option1, Option2, Option3};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
    TxtX->setFocus();
}

void FrmPref::connectControls()
{
    // Selected by a click or by the program alike, an option brings its preset.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            applyPreset(0);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            applyPreset(1);
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            applyPreset(2);
    });
    connect(CmdOk, &QPushButton::clicked, this, &FrmPref::saveAndReload);
    connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

QPoint FrmPref::framePlace(const QRect &screen, const QRect &mainFrame, QSize frame)
{
    const int roomRight = screen.right() - mainFrame.right();
    const int roomLeft = mainFrame.left() - screen.left();
    int left;
    if (roomRight >= frame.width())
        left = mainFrame.right() + 1;
    else if (roomLeft >= frame.width())
        left = mainFrame.left() - frame.width();
    else
        left = roomRight >= roomLeft ? screen.right() + 1 - frame.width() : screen.left();
    // A dialog larger than the screen keeps its title bar and left edge on it.
    left = std::max(screen.left(), std::min(left, screen.right() + 1 - frame.width()));
    const int top = std::max(screen.top(), std::min(mainFrame.top(), screen.bottom() + 1 - frame.height()));
    return {left, top};
}

void FrmPref::placeBeside(const QWidget *mainWindow)
{
    const QRect mainFrame = mainWindow->frameGeometry();
    // Not shown yet, the dialog has no frame of its own; the window manager
    // gives it the main window's, whose title bar and borders it shares.
    const QSize frame = size() + mainFrame.size() - mainWindow->size();
    const QScreen *screen = mainWindow->screen();
    move(framePlace(screen->availableGeometry(), mainFrame, frame));
}

// The main window asks to stay above other windows once it is shown; a dialog
// outside that band would open under it and could not be brought forward.
// Once the main window is gone the dialog leaves the band with it.
void FrmPref::keepInTheBandOf(const QWidget *mainWindow)
{
    const bool mainOnTop = mainWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    setTopmost(mainOnTop && mainWindow->isVisible());
    QWindow *handle = mainWindow->windowHandle();
    if (!mainOnTop || !handle)
        return;
    connect(handle, &QWindow::visibleChanged, this, &FrmPref::setTopmost);
    connect(handle, &QObject::destroyed, this, [this] { setTopmost(false); });
}

void FrmPref::setTopmost(bool topmost)
{
    // Told to the window system directly, as the main window does: changing
    // the widget's flags would hide and re-create a shown dialog.
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowStaysOnTopHint, topmost));
    if (QWindow *handle = windowHandle())
        handle->setFlags(handle->flags().setFlag(Qt::WindowStaysOnTopHint, topmost));
}

void FrmPref::load(const QWidget *mainWindow)
{
    if (mainWindow) {
        placeBeside(mainWindow);
        keepInTheBandOf(mainWindow);
    }

    const SettingsTexts texts = SettingsFile::readTexts(settingsPath_);
    TxtX->setText(texts.x);
    TxtY->setText(texts.y);
    TxtRed->setText(texts.paragraph);
    TxtFin->setText(texts.indent);
    ChkPoint->setChecked(texts.numberPoint);
    if (texts.preset == 0)
        Option1->setChecked(true);
    else if (texts.preset == 1)
        Option2->setChecked(true);
    else
        Option3->setChecked(true);
}

void FrmPref::applyPreset(int preset)
{
    const bool own = preset == 2;
    if (!own) {
        const Preset &values = preset == 0 ? NewStyle : OldStyle;
        TxtRed->setText(QLatin1String(values.paragraph));
        TxtFin->setText(QLatin1String(values.indent));
        ChkPoint->setChecked(values.numberPoint);
    }
    TxtRed->setEnabled(own);
    TxtFin->setEnabled(own);
    ChkPoint->setEnabled(own);
}

int FrmPref::selectedPreset() const
{
    if (Option1->isChecked())
        return 0;
    if (Option2->isChecked())
        return 1;
    return 2;
}

// A value the main window could not read would stop the program at once and
// at every later start, so nothing is written until all four are numbers.
bool FrmPref::numbersValid()
{
    const std::pair<QLineEdit *, QLabel *> boxes[]
        = {{TxtX, Label1}, {TxtY, Label2}, {TxtRed, Label3}, {TxtFin, Label4}};
    for (const auto &[box, caption] : boxes) {
        if (NumberText::parseSingle(box->text(), locale_))
            continue;
        MessageBox::show(this,
                         QStringLiteral("Поле «%1»: введите число, например %2")
                             .arg(caption->text(), NumberText::formatSingle(2.5f, locale_)));
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return false;
    }
    // Every indent the note is written with must read again at the next start.
    Settings list;
    list.paragraphIndent = *NumberText::parseSingle(TxtRed->text(), locale_);
    list.textIndent = *NumberText::parseSingle(TxtFin->text(), locale_);
    if (const auto indent = NoteMarkup::unreadableIndent(list, locale_)) {
        MessageBox::show(this,
                         QStringLiteral("Поля «%1» и «%2»: с этими значениями отступ в заметке получается %3 мм, "
                                        "а допустимы отступы от -32768 до 32767 мм.")
                             .arg(Label3->text(), Label4->text(), *indent));
        TxtRed->setFocus(Qt::OtherFocusReason);
        TxtRed->selectAll();
        return false;
    }
    return true;
}

void FrmPref::saveAndReload()
{
    if (!numbersValid())
        return;
    // A file that could not be written (a full disk) keeps its old values, and
    // the dialog stays open with the user's, to be saved once there is room.
    try {
        SettingsFile::SaveIni(
            settingsPath_,
            {TxtX->text(), TxtY->text(), TxtRed->text(), TxtFin->text(), ChkPoint->isChecked(), selectedPreset()});
    } catch (const ZarnError &failure) {
        MessageBox::show(this, failure.message());
        return;
    }
    // The dialog is gone before the main window reads the file: a failure in
    // the reading stops the program with the dialog already closed.
    const std::function<void()> reload = reloadSettings_;
    close();
    if (reload)
        reload();
}
