#pragma once
// Another connection to the embedded server behind `embedded`, whose
// transaction opens as Microsoft's ODBC drivers open it when autocommit goes
// off: at the first statement that reads or writes a table.
#include "db/Connection.h"
#include "hospitaldb/EmbeddedDriver.h"

inline db::Connection implicitTransactionConnection(const db::Connection& embedded)
{
    auto& driver = dynamic_cast<hospitaldb::EmbeddedDriver&>(*embedded.driver());
    return db::Connection(std::make_shared<hospitaldb::EmbeddedDriver>(
        driver.sharedServer(), hospitaldb::EmbeddedDriver::Transactions::Implicit));
}
