#pragma once

#include "underline_report.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Bench {

struct ProcessRun
{
    double ms = 0;  // start to the first frame
    double peakMb = 0;  // largest resident size up to then
};

// Starts the program offscreen with the first frame's hook preloaded and waits
// for its report; false when it ended or hung without a frame.
bool runToFirstFrame(const QString &program, ProcessRun &run, const QMap<QString, QString> &environmentAdded = {},
                     const QStringList &arguments = {});

// Starts zarn offscreen with the hook watching for `colour` after its first
// frame, and waits for the report; false when none came within the time.
bool runToUnderline(const QString &program, QRgb colour, UnderlineReport &report);

}  // namespace Bench
