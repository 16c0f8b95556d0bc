#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

class QLineEdit;
class QMenu;
class RowGrid;
class RowKeys;
class RowSession;

// The list as a whole in and out of the row's context menu: a text of
// several lines pasted as rows (also from its key), the list copied as plain
// text, and a row's text added to the chosen category of the phrase library.
// Every refusal is a message, and then nothing has changed.
class ListCommands : public QObject
{
    Q_OBJECT

public:
    struct Window
    {
        QWidget *window = nullptr;  // the messages' parent
        RowSession *session = nullptr;
        RowGrid *grid = nullptr;
        std::function<QString()> copied;  // the list as copiedList gives it
        // The library file's path and the chosen category: its number (from
        // 1; 0 for none) and its name.
        std::function<QString()> libraryPath;
        std::function<std::pair<int, QString>()> category;
        // A phrase was added to the file: the lists and the search are to know it.
        std::function<void()> libraryChanged;
        // The rows were pasted: the row controls follow their count.
        std::function<void()> rowsPasted;
    };

    // The paste's keys are taken from the rows' text fields through `keys`.
    ListCommands(Window window, RowKeys *keys, QObject *parent);

    static QString pasteText() { return QStringLiteral("Вставить строками"); }
    static QString copyText() { return QStringLiteral("Копировать список"); }
    static QString addText(const QString &category);
    static QKeySequence pasteKey() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V); }

    // The entries, below what `menu` holds, for the row whose field's menu it is.
    void addEntries(QMenu *menu);

private:
    void pasteInto(QLineEdit *edit);
    void copyList();
    void addToLibrary(QLineEdit *edit);

    Window window_;
};
