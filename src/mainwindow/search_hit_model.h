#pragma once
#include <vector>

#include <QAbstractTableModel>

#include "search/extended_search.h"

namespace qorvel {

// The search window's list of hits: name, sex, the four pillars and the
// similarity, read from the hits when a row is shown, so a list of any
// length is filled at once.
class SearchHitModel final : public QAbstractTableModel {
public:
    explicit SearchHitModel(const std::vector<SearchHit>& hits, QObject* parent = nullptr);

    // The hits were replaced: every row is read again.
    void Refill();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const std::vector<SearchHit>& hits_;
};

}  // namespace qorvel
