#include "app/zarn_application.h"

#include <QTest>
#include <QWidget>

// Qt's own texts (a text field's edit menu, the standard buttons) are not
// needed for zarn's first frame: its translation comes in just after it, so
// that the start does not wait for it. The cases run in this order in one
// application, as zarn's start does.
class TestQtTextsAfterFrame : public QObject
{
    Q_OBJECT

    static QString copyCaption() { return QCoreApplication::translate("QLineEdit", "&Copy"); }

private Q_SLOTS:
    void englishUntilTheFirstFrame()
    {
        QWidget hidden;
        QCoreApplication::processEvents();
        QCOMPARE(copyCaption(), QStringLiteral("&Copy"));
    }

    void russianOnceAWindowHasBeenPainted()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(copyCaption(), QStringLiteral("&Копировать"));
    }
};

int main(int argc, char **argv)
{
    ZarnApplication app(argc, argv);
    TestQtTextsAfterFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_qt_texts_after_frame.moc"
