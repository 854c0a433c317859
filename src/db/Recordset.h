#pragma once
#include "db/Field.h"
#include "db/ResultSet.h"
#include <memory>

namespace db {

class Connection;

// A client-side cursor over a fetched result. Copies share the rows and the
// position. Field names match without regard to case; where a name repeats,
// the first column wins.
class Recordset {
public:
    Recordset();
    explicit Recordset(ResultSet result);

    bool isOpen() const;
    void close();

    bool eof() const;
    bool bof() const;
    void moveNext();
    void movePrevious();
    void moveFirst();
    void moveLast();
    long long recordCount() const;
    long long absolutePosition() const; // 0-based index of the current row
    void setAbsolutePosition(long long row);

    int fieldCount() const;
    Field field(int i) const;
    Field operator[](const QString& name) const; // raises db::Error for an unknown name
    Field operator[](int i) const { return field(i); }
    bool hasField(const QString& name) const;
    int fieldIndex(const QString& name) const; // -1 when absent

    const ResultSet& result() const;
    long long recordsAffected() const;

    // Updatable recordsets (openForUpdate): assign fields of the current
    // row, then update() writes them back; addNew() starts a new row.
    void setValue(const QString& name, const QVariant& value);
    void addNew();
    void update();
    void cancelUpdate();

private:
    friend class Connection;
    struct State;
    std::shared_ptr<State> d;
};

} // namespace db
