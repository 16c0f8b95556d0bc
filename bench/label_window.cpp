// The floor of Zarn's start: a Qt window with one label, built with the same
// flags and libraries, started the same way.

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Технические требования"));
    label.show();
    return QApplication::exec();
}
