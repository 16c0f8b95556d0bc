#pragma once

#include "store/phrase_library.h"

#include <QAbstractItemModel>

// One model of every phrase of the library: the categories at the top, each
// holding its phrases. The rows' drop-down lists share it, each rooted at the
// selected category, so that choosing another category moves the lists' roots
// and leaves their edit texts alone; only another library resets it. The
// phrases are given as they are shown (shownText).
class PhraseModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit PhraseModel(QObject *parent = nullptr);

    // Resets the model unless the library is the one it holds.
    void setLibrary(const PhraseLibrary &library);
    // The root of the phrases of category number c (from 1): a list without
    // phrases for a category the library does not have.
    QModelIndex categoryRoot(int category) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // A category's own rows carry 0; a phrase carries its category's position + 1.
    static constexpr quintptr CategoryId = 0;

    PhraseLibrary library_;
};
