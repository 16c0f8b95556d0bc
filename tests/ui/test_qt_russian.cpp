#include "ui/qt_russian.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Qt's own texts, which Zarn shows in its text fields' edit menu and its
// message boxes, are Russian with Qt's translation installed, and English
// without it.
class TestQtRussian : public QObject
{
    Q_OBJECT

    static QStringList editMenu()
    {
        QLineEdit edit;
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList captions;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                captions << action->text().section(QLatin1Char('\t'), 0, 0);
        }
        return captions;
    }

private Q_SLOTS:
    // First: once installed, the translation stays for the program's life.
    void withoutTheTranslationQtSpeaksEnglish()
    {
        QTemporaryDir empty;
        QVERIFY(!installQtRussian(qApp, empty.path()));
        QCOMPARE(editMenu().first(), QStringLiteral("&Undo"));
    }

    void theEditMenuAndTheButtonsSpeakRussian()
    {
        QVERIFY2(installQtRussian(qApp), "qtbase_ru is not installed (scripts/setup.sh installs it)");
        QCOMPARE(editMenu(),
                 (QStringList {"&Отменить действие", "&Повторить действие", "&Вырезать", "&Копировать", "В&ставить",
                               "Удалить", "Выделить всё"}));
        QMessageBox box(QMessageBox::NoIcon, "Zarn", "текст", QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    }
};

QTEST_MAIN(TestQtRussian)
#include "test_qt_russian.moc"
