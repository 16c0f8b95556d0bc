#pragma once

#include <QFont>

// The two faces the windows are designed in, both 8.25 point. Debian's
// fonts-wine carries look-alikes of them; a system without a family gets the
// look-alike registered once, or a sans font in its place.
QFont tahomaFont();
QFont msSansSerifFont();
