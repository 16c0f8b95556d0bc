#include "ui/profiles_panel.h"

#include "ui/closed_list_guard.h"
#include "ui/message_box.h"
#include "ui/twips.h"
#include "ui/wrapping_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {

constexpr int ProfileTimerInterval = 100;  // milliseconds

}  // namespace

ProfilesPanel::ProfilesPanel(QWidget *parent, std::function<QStringList()> rowTexts)
    : QGroupBox(QStringLiteral("Профили Zarn"), parent),
      rowTexts_(std::move(rowTexts))
{
    setObjectName(QStringLiteral("Frame2"));
    setGeometryTwips(this, 3120, 840, 5415, 735);
    CboProfile = new QComboBox(this);
    CboProfile->setObjectName(QStringLiteral("CboProfile"));
    setGeometryTwips(CboProfile, 120, 240, 3015, 315);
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
    CmdAddProfile = WrappingButton::command(this, "CmdAddProfile", QStringLiteral("Добавить"), {3240, 240, 975, 315});
    CmdDelProfile = WrappingButton::command(this, "CmdDelProfile", QStringLiteral("Удалить"), {4320, 240, 975, 315});

    TimerProf = new QTimer(this);
    TimerProf->setObjectName(QStringLiteral("TimerProf"));
    TimerProf->setInterval(ProfileTimerInterval);

    connect(CboProfile, &QComboBox::activated, this, &ProfilesPanel::profileChosen);
    connect(TimerProf, &QTimer::timeout, this, &ProfilesPanel::ApplyProfile);
    connect(CmdAddProfile, &QPushButton::clicked, this, &ProfilesPanel::StoreProfile);
    connect(CmdDelProfile, &QPushButton::clicked, this, &ProfilesPanel::DeleteProfile);
}

void ProfilesPanel::LoadProfiles(ProfileStore profiles)
{
    profilesReady_ = false;
    profiles_ = std::move(profiles);
    CboProfile->clear();
    CboProfile->addItems(profiles_.listEntries());
    CboProfile->setCurrentIndex(0);
    profilesReady_ = true;
}

void ProfilesPanel::dropChoice()
{
    TimerProf->stop();
}

// The list entry the user chose; -1 once a name has been typed over it.
int ProfilesPanel::chosenProfile() const
{
    const int index = CboProfile->currentIndex();
    return index >= 0 && CboProfile->itemText(index) == CboProfile->currentText() ? index : -1;
}

// The rows are replaced a moment later, once the list has finished with the
// choice; a second choice within that moment is applied alone.
void ProfilesPanel::profileChosen()
{
    if (profilesReady_)
        TimerProf->start();
}

void ProfilesPanel::ApplyProfile()
{
    TimerProf->stop();
    const int p = chosenProfile();
    if (p < 0)
        return;
    emit profileApplied(profiles_.rows(p));
}

void ProfilesPanel::StoreProfile()
{
    const QString name = CboProfile->currentText();
    const int before = profiles_.count();
    if (const auto refusal = profiles_.StoreProfile(name, rowTexts_())) {
        MessageBox::show(window(), *refusal);
        return;
    }
    if (profiles_.count() > before) {
        const QSignalBlocker blocker(CboProfile);
        CboProfile->addItem(name);
    }
}

void ProfilesPanel::DeleteProfile()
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
