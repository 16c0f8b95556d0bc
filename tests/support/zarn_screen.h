#pragma once

// What a user sees of the built zarn on a display of the test's own: its
// windows by title, and where its controls stand, for the tests that drive
// it with xdotool (XDisplay).

#include <QPoint>
#include <QString>

namespace ZarnScreen {

// A deadline only against a hang: a loaded machine may take seconds to end.
constexpr int EndTimeoutMs = 30000;

const QString MainWindowTitle = QStringLiteral("SP0\\.0");  // "Технические требования 2014 SP0.0"
const QString MessageTitle = QStringLiteral("^Zarn$");
const QString SettingsTitle = QStringLiteral("^Настройки$");
const QString SearchTitle = QStringLiteral("^Поиск фразы$");
const QString ZarnClass = QStringLiteral("^zarn$");  // its windows, untitled menus among them

// Centres of the controls in pixels from the top left of their window.
const QPoint MainOk(516, 28);
const QPoint MainCancel(424, 28);
const QPoint MainPref(152, 28);
const QPoint ProfileName(316, 82);
const QPoint AddProfile(456, 82);
inline QPoint rowText(int row)
{
    return QPoint(300, 170 + 37 * row);
}
// Within the first word of a row's text, a few letters in.
inline QPoint rowTextStart(int row)
{
    return QPoint(112, 170 + 37 * row);
}
inline QPoint splitMark(int row)
{
    return QPoint(555, 170 + 37 * row);
}
constexpr int RightButton = 3;
// In the settings dialog.
const QPoint PrefOk(120, 264);
const QPoint PrefCancel(208, 264);
const QPoint PrefX(80, 44);

}  // namespace ZarnScreen
