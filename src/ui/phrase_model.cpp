#include "ui/phrase_model.h"

#include "note/shown_text.h"

PhraseModel::PhraseModel(QObject *parent)
    : QAbstractItemModel(parent)
{ }

void PhraseModel::setLibrary(const PhraseLibrary &library)
{
    // A library kept unchanged shares its lists with the one held: the
    // comparison then ends at the first look.
    if (library.categoryNames == library_.categoryNames && library.phrases == library_.phrases)
        return;
    beginResetModel();
    library_ = library;
    endResetModel();
}

QModelIndex PhraseModel::categoryRoot(int category) const
{
    // The top level has one row more than there are categories: an empty list
    // for "no category".
    const int row = category >= 1 && category <= library_.phrases.size() ? category - 1 : int(library_.phrases.size());
    return index(row, 0);
}

QModelIndex PhraseModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : CategoryId);
}

QModelIndex PhraseModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == CategoryId)
        return {};
    return createIndex(int(child.internalId() - 1), 0, CategoryId);
}

int PhraseModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(library_.phrases.size()) + 1;
    if (parent.internalId() != CategoryId || parent.row() >= library_.phrases.size())
        return 0;
    return int(library_.phrases[parent.row()].size());
}

int PhraseModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant PhraseModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.internalId() == CategoryId)
        return index.row() < library_.categoryNames.size() ? library_.categoryNames[index.row()] : QString();
    // The lists show a phrase as the rows do; a pick goes back through the row.
    return shownText(library_.phrases[qsizetype(index.internalId() - 1)][index.row()]);
}
