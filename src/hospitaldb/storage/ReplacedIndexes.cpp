#include "hospitaldb/storage/ReplacedIndexes.h"
#include <map>

namespace hospitaldb {

const std::vector<QString>& replacedIndexes(const QString& database)
{
    static const std::map<QString, std::vector<QString>> replaced{
        // The charge-slip staging is reached by slip and workstation now
        // (ix_tbCCUChargePrint_SlipHost).
        {QStringLiteral("STATION"), {QStringLiteral("ix_tbCCUChargePrint_ChargeSlip")}},
    };
    static const std::vector<QString> none;
    const auto it = replaced.find(database);
    return it == replaced.end() ? none : it->second;
}

} // namespace hospitaldb
