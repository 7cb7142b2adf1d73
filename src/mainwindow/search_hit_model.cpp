/*
 * Presents a vector of search hits, held by reference and owned elsewhere, as a four-column table.
 * Each cell is built from its hit only when a view asks for it, and Refill makes views drop what
 * they read after the vector's contents change.
 */
#include "mainwindow/search_hit_model.h"

#include <array>

namespace qorvel {

namespace {

constexpr std::array<const char*, 4> kHeads{"姓名", "性别", "八字", "相似度"};

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

SearchHitModel::SearchHitModel(const std::vector<SearchHit>& hits, QObject* parent)
    : QAbstractTableModel(parent), hits_(hits) {}

// No rows change here: the reset alone makes views call rowCount and data again, so they read the
// vector as it now stands.
void SearchHitModel::Refill() {
    beginResetModel();
    endResetModel();
}

int SearchHitModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

int SearchHitModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kHeads.size());
}

QVariant SearchHitModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const SearchHit& h = hits_[static_cast<size_t>(index.row())];
    switch (index.column()) {
        case 0: return Q(h.name);
        case 1: return QString::fromUtf8(h.isMale ? "乾造" : "坤造");
        case 2: return Q(HitPillarsText(h));
        // A score of -1 gives an empty cell rather than the number.
        case 3: return h.score != -1 ? QVariant(QString::number(h.score)) : QVariant();
        default: return {};
    }
}

QVariant SearchHitModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(kHeads.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kHeads[static_cast<size_t>(section)]);
}

}  // namespace qorvel
