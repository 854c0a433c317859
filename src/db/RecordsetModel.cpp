#include "db/RecordsetModel.h"

namespace db {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(const Recordset& rs)
{
    beginResetModel();
    rs_ = rs;
    endResetModel();
}

void RecordsetModel::clear()
{
    beginResetModel();
    rs_ = Recordset();
    endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rs_.recordCount());
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rs_.fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const ResultSet& r = rs_.result();
    const auto c = size_t(index.column());
    return Field(&r.columns[c], &r.rows[size_t(index.row())][c]).text();
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        return rs_.result().columns[size_t(section)].name;
    }
    return section + 1;
}

} // namespace db
