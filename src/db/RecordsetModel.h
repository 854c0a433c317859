#pragma once
#include "db/Recordset.h"
#include <QAbstractTableModel>

namespace db {

// A recordset bound to a grid: one row per record, the field names as headings.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr);
    void setRecordset(const Recordset& rs);
    void clear();
    const Recordset& recordset() const { return rs_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Recordset rs_;
};

} // namespace db
