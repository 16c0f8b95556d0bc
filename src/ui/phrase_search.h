#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class PhraseMatcher;
class PhraseSearchPopup;
class QMenu;
class QWidget;
class RowGrid;

// The search of the whole phrase library from a row's text: opened by its
// keys in any row's text or from the row's context menu, it puts the phrase
// chosen in the row as a pick from the row's own list would.
class PhraseSearch : public QObject
{
    Q_OBJECT

public:
    struct Window
    {
        QWidget *window = nullptr;  // the popup's parent
        RowGrid *grid = nullptr;
        // The index of the mode's library as the window shows it.
        std::function<std::shared_ptr<const PhraseMatcher>()> matcher;
    };

    // The keys are taken in every control of the grid.
    PhraseSearch(Window window, QObject *parent);

    // The keys that open the search from a row's text.
    static QList<QKeySequence> keys();

    // The entry, below what `menu` holds, for the row whose field's menu it is.
    void addEntry(QMenu *menu);

private:
    // Opens the search under the row whose text has the focus; no row, no search.
    void open();

    Window window_;
    PhraseSearchPopup *popup_ = nullptr;  // made at its first use
};
