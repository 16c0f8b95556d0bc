#pragma once

#include <QString>

// Opens a file in the system's text editor as a separate program, without
// waiting for it. The path goes to the editor as one argument, never through a
// command line that a shell would take apart. False when it could not start.
bool openInTextEditor(const QString &path);
