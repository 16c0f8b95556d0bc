/*
 * Tries the system's family, then a look-alike file, then a generic sans, and remembers each
 * family's outcome for the run, even a failed one.
 */
#include "ui/design_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr double DesignPointSize = 8.25;

bool hasFamily(const QString &family)
{
    return QFontDatabase::families().contains(family);
}

QFont designFont(const QString &family, bool available)
{
    QFont font(available ? family : QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(DesignPointSize);
    font.setWeight(QFont::Normal);
    return font;
}

bool registered(const QString &family, const QString &lookAlikeFile)
{
    if (hasFamily(family))
        return true;
    // The return value is not needed: the lookup below also catches a missing file or another
    // family name.
    QFontDatabase::addApplicationFont(lookAlikeFile);
    return hasFamily(family);
}

}  // namespace

QFont tahomaFont()
{
    // Looked up at the first call, which needs the QGuiApplication to exist.
    static const bool available
        = registered(QStringLiteral("Tahoma"), QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    return designFont(QStringLiteral("Tahoma"), available);
}

QFont msSansSerifFont()
{
    static const bool available
        = registered(QStringLiteral("MS Sans Serif"), QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"));
    return designFont(QStringLiteral("MS Sans Serif"), available);
}
