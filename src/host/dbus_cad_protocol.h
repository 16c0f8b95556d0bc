#pragma once

#include <QString>

// What Zarn and the stand-in host agree on over the session bus. The methods
// of the interface carry the host interface's operations (cad_host.h) one to one; a sheet travels as
// its name and a note or its annotation as the note's id, which the host keeps
// for the note's whole life.
namespace cadbus {

// The class identifier Zarn attaches by, as a well-known bus name.
inline const QString ServiceName = QStringLiteral("SldWorks.Application");
inline const QString ObjectPath = QStringLiteral("/SldWorks/Application");
inline const QString Interface = QStringLiteral("ru.zarn.CadSim1");
// A call the host refused; the error's text is the Russian message for the user.
inline const QString FailureError = QStringLiteral("ru.zarn.CadSim1.Failure");

}  // namespace cadbus
