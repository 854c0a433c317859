#pragma once
// A small catalogue of the hospital's objects, shared by the front end's tests
// and its fuzz target (plain C++: no test framework here).
#include "hospitaldb/tsql/Catalog.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tsqltest {

using hospitaldb::tsql::Catalog;
using hospitaldb::tsql::ObjectInfo;

class FakeCatalog : public Catalog {
public:
    struct Table {
        const ObjectInfo* object;
        std::vector<std::pair<std::string, std::string>> declared; // name, SQL Server type
    };

    std::string database(std::string_view name) const override;
    const ObjectInfo* find(std::string_view database, std::string_view name) const override;

    ObjectInfo& add(ObjectInfo::Kind kind, const std::string& db, const std::string& name,
                    std::vector<std::pair<std::string, std::string>> columns = {});

    std::vector<std::string> databases;
    std::vector<std::unique_ptr<ObjectInfo>> objects;
    std::vector<Table> tables; // tables and views with their declarations, for the fixture's DDL
};

const FakeCatalog& hospitalCatalog();

} // namespace tsqltest
