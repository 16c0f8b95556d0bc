#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts (the text fields' edit menu, the standard buttons) in Russian,
// from Qt's translation "qtbase_ru" in `folder` (Qt's translations folder when
// empty). False, and Qt's English left in place, where it is not installed:
// Zarn works without it.
bool installQtRussian(QCoreApplication *app, const QString &folder = QString());

// The same for this process's application, once: Qt's texts are first needed
// by a message box or after the first frame, and a translation loaded before
// the first frame only holds it back. Later calls do nothing.
void ensureQtRussian();
