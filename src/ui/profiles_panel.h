#pragma once

#include "store/profile_store.h"

#include <QGroupBox>
#include <QStringList>

#include <functional>

class QComboBox;
class QPushButton;
class QTimer;

// The frame Frame2 of the stored profiles: the list CboProfile, CmdAddProfile
// and CmdDelProfile, and TimerProf, which applies a chosen profile a moment
// after the choice. It owns the profiles; what a profile does to the rows is
// the window's, told by profileApplied.
class ProfilesPanel : public QGroupBox
{
    Q_OBJECT

public:
    // `rowTexts` gives the texts of the rows being edited, which "Добавить" stores.
    ProfilesPanel(QWidget *parent, std::function<QStringList()> rowTexts);

    QComboBox *list() const { return CboProfile; }
    QPushButton *addButton() const { return CmdAddProfile; }
    QPushButton *deleteButton() const { return CmdDelProfile; }

    ProfileStore &profiles() { return profiles_; }
    // The profiles the list offers from now on, "Нет" chosen.
    void LoadProfiles(ProfileStore profiles);
    // A choice not yet applied is dropped: the window is going.
    void dropChoice();

    void StoreProfile();
    void DeleteProfile();
    void ApplyProfile();

signals:
    // The rows of the profile the user chose.
    void profileApplied(const QStringList &rows);

private:
    int chosenProfile() const;
    void profileChosen();

    std::function<QStringList()> rowTexts_;
    ProfileStore profiles_;
    // Filling the list is no choice of the user's.
    bool profilesReady_ = false;

    QComboBox *CboProfile = nullptr;
    QPushButton *CmdAddProfile = nullptr;
    QPushButton *CmdDelProfile = nullptr;
    QTimer *TimerProf = nullptr;
};
