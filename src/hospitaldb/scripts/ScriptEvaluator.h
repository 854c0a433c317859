#pragma once
// What the installation scripts' expressions read: values, the catalog
// functions (OBJECT_ID, COL_LENGTH, COLUMNPROPERTY), the sys catalog views and
// the tables' rows, and the batch's variables. The batch runner builds on it.
#include "hospitaldb/scripts/ScriptServer.h"
#include "hospitaldb/tsql/parse/Syntax.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hospitaldb::scripts::batch {

using tsql::script::Expr;
using tsql::script::Select;


struct SqlError {
    int number;
    std::string text;
    int severity = 16;
};

[[noreturn]] inline void raise(int number, const std::string& text) { throw SqlError{number, text}; }

// An error SQL Server raises as it compiles the batch (level 15): none of the batch runs.
[[noreturn]] inline void refuse(int number, const std::string& text) { throw SqlError{number, text, 15}; }

struct Value {
    bool null = true;
    bool number = false;
    long long n = 0;
    std::string s;

    static Value text(std::string t) { return Value{false, false, 0, std::move(t)}; }
    static Value integer(long long v) { return Value{false, true, v, {}}; }
    static Value boolean(std::optional<bool> b) { return b ? integer(*b ? 1 : 0) : Value{}; }
    std::string str() const { return number ? std::to_string(n) : s; }
};

// The default collation: case and trailing blanks do not count.
inline std::string comparable(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return upperCase(std::move(s));
}

inline std::optional<bool> truth(const Value& v)
{
    if (v.null)
        return std::nullopt;
    return v.number ? v.n != 0 : !v.s.empty();
}

inline bool like(const std::string& text, const std::string& pattern)
{
    const std::string t = upperCase(text), p = upperCase(pattern);
    std::function<bool(size_t, size_t)> match = [&](size_t i, size_t j) -> bool {
        if (j == p.size())
            return i == t.size();
        if (p[j] == '%') {
            for (size_t k = i; k <= t.size(); ++k)
                if (match(k, j + 1))
                    return true;
            return false;
        }
        return i < t.size() && (p[j] == '_' || p[j] == t[i]) && match(i + 1, j + 1);
    };
    return match(0, 0);
}

// A row of a source as an expression reads it: by alias, by column.
struct RowScope {
    std::string alias, table;
    std::vector<std::string> names;
    std::vector<Value> values;
};

struct Variable {
    std::string type;
    Value value;
};

class ScriptEvaluator {
public:
    explicit ScriptEvaluator(ScriptServer& server) : s_(server) {}

protected:
    ScriptServer& s_;
    std::map<std::string, Variable> variables_;
    std::vector<const RowScope*> scopes_;

    // The session's database.
    ScriptServer::Database& db();
    // A name as the statements write it: [db.][dbo.]name, 'dbo.name' in a string.
    static std::string lastPart(const std::vector<std::string>& parts) { return parts.back(); }
    static std::vector<std::string> splitName(const std::string& text);
    Object* find(const std::vector<std::string>& parts);
    Object* findById(long long id);

    Value eval(const Expr* e);
    Value column(const Expr& e);
    Value call(const Expr& e);
    // The rows of a SELECT's one source, each in scope while `each` runs.
    void rows(const Select& sel, const std::function<void()>& each);
    std::vector<RowScope> tableRows(const std::vector<std::string>& name, const std::string& alias);
    // A value stored into a variable of its declared type: strings cut to it.
    void assign(const std::string& name, Value v);
};

} // namespace hospitaldb::scripts::batch
