#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/row_check.h"
#include "window_controls.h"

#include <QApplication>
#include <QTest>

// References between the rows ("Покрытие по п. 2") follow their items when
// the rows are inserted, moved, deleted or unnumbered through the window's
// keys and buttons, and a reference to a deleted item is marked.
namespace {

// The rows of a note numbered by the program: the reading turns the
// automatic numbering on.
QString numberedNote(const QStringList &rows)
{
    return QStringLiteral("<PARA  indent=21 findent=-6 number=on ntype=1 nformat=$$>") + rows.join(QLatin1Char('\r'));
}

const QStringList ReadRows {"Сталь 45", "Калить", "Окрасить", "Покрытие по п. 2"};

}  // namespace

class TestReferenceKeys : public QObject, protected WindowOnDrawing
{
    Q_OBJECT

    void start() { startWindowOnNote(numberedNote(ReadRows)); }

    // The drafting check's messages on a row, as its marks carry them.
    QStringList checkMessages(int row) const
    {
        QStringList messages;
        for (const TextMark &mark : marksOf(row, RowCheck::colour()))
            messages << QStringLiteral("%1+%2 %3").arg(mark.span.start).arg(mark.span.length).arg(mark.message);
        return messages;
    }

private Q_SLOTS:
    void initTestCase()
    {
        prepareFolder();
        writeUsualFiles();
        writeFile("Zarn_Prof.txt", {"$$$Профиль", "первая"});
    }

    void cleanup()
    {
        endAll();
        QCOMPARE(MessageBox::takeRecorded(), QStringList());
    }

    // "key" a key chord in the clicked row, "button" a row button after the
    // click, "check" a click on the row's check box.
    void theReferenceFollows_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("rows");
        const QString none;
        QTest::newRow("Ctrl+Insert above the item")
            << "key" << 0 << "Ctrl+Ins" << QStringList {"Сталь 45", "", "Калить", "Окрасить", "Покрытие по п. 3"};
        QTest::newRow("Ctrl+Insert below the item")
            << "key" << 1 << "Ctrl+Ins" << QStringList {"Сталь 45", "Калить", "", "Окрасить", "Покрытие по п. 2"};
        QTest::newRow("Alt+Down on the item")
            << "key" << 1 << "Alt+Down" << QStringList {"Сталь 45", "Окрасить", "Калить", "Покрытие по п. 3"};
        QTest::newRow("Alt+Up across the item")
            << "key" << 2 << "Alt+Up" << QStringList {"Сталь 45", "Окрасить", "Калить", "Покрытие по п. 3"};
        QTest::newRow("CmdDel above the item")
            << "button" << 0 << none << QStringList {"Калить", "Окрасить", "Покрытие по п. 1"};
        QTest::newRow("ChkN cleared above the item")
            << "check" << 0 << none << QStringList {"Сталь 45", "Калить", "Окрасить", "Покрытие по п. 1"};
    }

    void theReferenceFollows()
    {
        QFETCH(QString, how);
        QFETCH(int, row);
        QFETCH(QString, keys);
        QFETCH(QStringList, rows);
        start();
        if (how == QLatin1String("check")) {
            QTest::mouseClick(check(row), Qt::LeftButton);
        } else {
            clickText(row);
            if (how == QLatin1String("key"))
                QTest::keySequence(QApplication::focusWidget(), QKeySequence(keys));
            else
                click("CmdDel");
        }
        QCOMPARE(rowTexts(), rows);
        QCOMPARE(checkMessages(int(rows.size()) - 1), QStringList {});
        // One step: the command and the rewrite are taken back together.
        clickText(0);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(rowTexts(), ReadRows);
    }

    void aReferenceToADeletedItemIsMarked()
    {
        start();
        clickText(1);
        click("CmdDel");
        QCOMPARE(rowTexts(), (QStringList {"Сталь 45", "Окрасить", "Покрытие по п. 2"}));
        QCOMPARE(checkMessages(2), QStringList {"15+1 Ссылка на удалённый пункт (был п. 2)"});
        // Its check box cleared, the item has no number either.
        key(Qt::Key_Z, Qt::ControlModifier);
        QTest::mouseClick(check(1), Qt::LeftButton);
        QCOMPARE(rowTexts(), ReadRows);
        QCOMPARE(checkMessages(3), QStringList {"15+1 Ссылка на удалённый пункт (был п. 2)"});
        QTest::mouseClick(check(1), Qt::LeftButton);
        QCOMPARE(checkMessages(3), QStringList {});
    }
};

QTEST_MAIN(TestReferenceKeys)
#include "test_reference_keys.moc"
