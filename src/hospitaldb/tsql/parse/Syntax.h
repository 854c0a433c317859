#pragma once
// The syntax tree of T-SQL, one for the client's statements and the scripts
// (views and procedure bodies), as the parser builds it and the binders and
// emitters read it; and the few text helpers every pass over it shares. The
// tree holds every valid construct it reads, with where it stood in the text
// (`pos`), so that a binder can refuse what its caller never sends by name.
#include "hospitaldb/tsql/Catalog.h"
#include "hospitaldb/tsql/Translator.h"
#include "hospitaldb/tsql/lex/Tokenizer.h"
#include <cctype>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hospitaldb::tsql::script {

using detail::Token;
using detail::equalsNoCase;

[[noreturn]] inline void fail(const std::string& message) { throw Error(message); }

inline std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

inline std::string quoteName(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + '"';
}

inline std::string quoteText(std::string_view value)
{
    std::string out = "'";
    for (char c : value) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + '\'';
}

struct Select;

struct Expr {
    enum class Kind {
        String, Number, Null, Variable, Column, Star, Call, Cast, Unary, Binary, Compare, And, Or, Not, Like,
        Between, In, IsNull, Exists, Subquery, Case
    };
    Kind kind = Kind::Null;
    size_t pos = 0;                 // where it starts (an operator: where the operator stands)
    std::string text;               // literal, variable, operator, function or column name
    std::vector<std::string> parts; // Column: qualifier parts; Call: the name's parts
    std::vector<Expr*> args;        // Call arguments; In list; Case: when, then, ...
    Expr* a = nullptr;
    Expr* b = nullptr;
    Expr* c = nullptr;              // Between upper; Case else; Like escape
    Select* sub = nullptr;
    bool negated = false;
    bool distinct = false;          // COUNT(DISTINCT x)
    bool tryCast = false;
    bool convert = false;           // Cast written CONVERT(type, value [, style])
    bool signedLiteral = false;     // Number: a sign stood before the digits
    bool unit = false;              // String: a date part written as a name (DATEADD(day, ...))
    std::string typeDecl;           // Cast: "varchar(10)"
    std::string typeName, typeLength, typeScale; // Cast: the declaration's parts as written
    int style = -1;                 // CONVERT's style when written as a number
    Expr* styleExpr = nullptr;      // CONVERT's style as written
    size_t distinctPos = 0, overPos = 0, escapePos = 0, asPos = 0;
    // Window: OVER (PARTITION BY ..., ORDER BY ..., frame)
    bool windowed = false;
    std::vector<Expr*> partitionBy;
    std::vector<std::pair<Expr*, bool>> windowOrder;
    std::string frame;
};

struct TableSource {
    std::vector<std::string> name; // as written
    std::string alias;
    Select* derived = nullptr;
    std::string join;               // "" first, ",", "JOIN", "LEFT JOIN", "CROSS JOIN", "RIGHT JOIN", "FULL JOIN"
    Expr* on = nullptr;
    bool variable = false;          // FROM @t
    bool function = false;          // FROM dbo.f(...): a table-valued function
    std::vector<Expr*> args;
    bool hinted = false;            // WITH (NOLOCK)
    bool readPastHints = false;     // WITH (READPAST), alone or with READCOMMITTEDLOCK
    size_t pos = 0, joinPos = 0, hintPos = 0;
};

struct SelectItem {
    Expr* expr = nullptr;
    std::string alias;
    bool hasAlias = false;
    bool star = false;
    std::string starQualifier;
    std::string assignTo; // "@Var" of SELECT @Var = expr
    bool aliasFirst = false; // alias = expression
    size_t pos = 0;
};

struct Core {
    bool distinct = false;
    Expr* top = nullptr;
    std::string topOption; // "PERCENT" or "WITH" (TIES)
    std::string afterTop;  // the token after TOP's count, which a syntax error there names
    bool into = false;
    std::vector<std::string> intoName;
    size_t pos = 0, distinctPos = 0, topPos = 0, topOptionPos = 0, intoPos = 0, groupPos = 0, havingPos = 0;
    std::vector<SelectItem> items;
    std::vector<TableSource> from;
    Expr* where = nullptr;
    std::vector<Expr*> groupBy;
    Expr* having = nullptr;
};

struct Cte {
    std::string name;
    std::vector<std::string> columns;
    Select* select = nullptr;
};

struct Select {
    std::vector<Cte> ctes;
    std::vector<Core> cores;
    std::vector<std::string> ops; // between cores: "UNION ALL", "UNION", "EXCEPT", "INTERSECT"
    std::vector<size_t> opPos;
    std::vector<std::pair<Expr*, bool>> orderBy;
    std::string clause;           // OPTION, FOR or COMPUTE after the query, read no further
    size_t pos = 0, clausePos = 0;
};

// A procedure's argument as a call writes it: constants, variables, DEFAULT
// and words (True, T12) only, by position or as @name = value.
struct CallArgument {
    enum class Kind { Text, Number, Null, Word, Variable, Default };
    Kind kind = Kind::Text;
    std::string text; // Number: with its sign ("-2")
    std::string name; // "@Name" of @Name = value
    size_t pos = 0;
};

struct Statement {
    enum class Kind {
        Select, Insert, Update, Delete, Use,
        Call,        // name args, or EXEC name args (`exec`)
        ObjectAlone, // a name alone: a procedure without arguments, or a table or view read whole
        Other        // a statement of T-SQL that no caller here takes whole: `word` names it
    };
    Kind kind = Kind::Select;
    size_t pos = 0;
    Select* select = nullptr;                // Select; Insert ... SELECT
    std::vector<std::string> target;         // the object, procedure or (Use) database
    size_t targetPos = 0;
    bool exec = false;                       // Call written with EXEC
    std::string returnVariable;              // EXEC @r = name
    std::vector<CallArgument> arguments;
    // Insert
    bool columnList = false;
    std::vector<std::string> columns;
    std::vector<size_t> columnPos;
    std::vector<std::vector<Expr*>> rows;    // VALUES
    bool defaultValues = false;
    std::string source;                      // "VALUES", "SELECT", "WITH" or "DEFAULT", as met
    size_t valuesPos = 0;                    // where the source begins
    // Update: SET column [op]= value, the column as written (t.col)
    std::vector<std::vector<std::string>> setColumns;
    std::vector<std::string> setOperators;   // "" for =, "+" for +=
    std::vector<Expr*> setValues;
    bool hinted = false;                     // UPDATE t WITH (...), DELETE t WITH (...)
    bool readPastHints = false;              // WITH (READPAST), alone or with READCOMMITTEDLOCK
    size_t hintPos = 0;
    // Update, Delete
    Expr* top = nullptr;
    size_t topPos = 0;
    std::vector<TableSource> from;           // UPDATE ... FROM, DELETE ... FROM ... (the second FROM)
    size_t fromPos = 0;
    Expr* where = nullptr;
    std::string word;                        // the statement's first word, upper case (Other, Select)
    // A text read by clientText: what followed the statement, if anything
    // did, and where ("A text may hold only one statement.", "Incorrect
    // syntax near ..."). The binder raises it unless it refuses an earlier part.
    std::string trailingError;
    size_t trailingPos = 0;
};

// The nodes of one parse: they keep their addresses, and come a block at a
// time rather than one allocation each (a text is read on every call the
// server has not seen before).
template <class T>
class NodeList {
public:
    NodeList() = default;
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;
    ~NodeList()
    {
        for (size_t i = 0; i < size_; ++i)
            (*this)[i].~T();
        for (T* b : blocks_)
            ::operator delete(static_cast<void*>(b), std::align_val_t(alignof(T)));
    }

    T& emplace_back()
    {
        if (size_ == blocks_.size() * kBlock)
            blocks_.push_back(
                static_cast<T*>(::operator new(sizeof(T) * kBlock, std::align_val_t(alignof(T)))));
        T* slot = blocks_.back() + size_ % kBlock;
        new (slot) T();
        ++size_;
        return *slot;
    }
    size_t size() const { return size_; }
    T& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }

private:
    static constexpr size_t kBlock = 16;
    std::vector<T*> blocks_;
    size_t size_ = 0;
};

// Words that cannot name a column or end an implicit alias without brackets.
bool isReservedWord(std::string_view word);

} // namespace hospitaldb::tsql::script
