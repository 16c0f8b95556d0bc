#include "ui/text_editor.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

bool openInTextEditor(const QString &path)
{
#ifdef Q_OS_WIN
    return QProcess::startDetached(QStringLiteral("notepad.exe"), {path});
#else
    // The desktop's own handler for text files.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}
