// A table's hints as SQL Server reads them ("Table Hints (Transact-SQL)"):
// WITH ( hint [[,] hint]... ) after a table's name or alias, or the old form
// without WITH, one hint alone in parentheses. The embedded server writes one
// transaction at a time, so no hint changes what a statement does here; but a
// list SQL Server refuses is refused here too, with its message, so that a
// script's typo shows in the suite rather than at the hospital's install.
#include "hospitaldb/tsql/parse/Parser.h"
#include "hospitaldb/tsql/Unsupported.h"

#include <string>

namespace hospitaldb::tsql::script {

namespace {

enum class Shape { Plain, Arguments, Unsupported };

// The groups of which a table takes one hint at most; NOLOCK and its equal
// READUNCOMMITTED stand in both.
constexpr unsigned kGranularity = 1, kIsolation = 2;

struct Hint {
    std::string_view name;
    unsigned groups;
    bool withoutWith; // allowed in the old form, alone: FROM t (TABLOCK)
    Shape shape = Shape::Plain;
};

constexpr Hint kHints[] = {
    {"NOEXPAND", 0, true},
    {"INDEX", 0, false, Shape::Arguments},
    {"FORCESEEK", 0, false, Shape::Arguments},
    {"FORCESCAN", 0, false},
    {"HOLDLOCK", kIsolation, false},
    {"NOLOCK", kGranularity | kIsolation, true},
    {"NOWAIT", 0, true},
    {"PAGLOCK", kGranularity, true},
    {"READCOMMITTED", kIsolation, true},
    {"READCOMMITTEDLOCK", kGranularity, false},
    {"READPAST", 0, true},
    {"READUNCOMMITTED", kGranularity | kIsolation, true},
    {"REPEATABLEREAD", kIsolation, true},
    {"ROWLOCK", kGranularity, true},
    {"SERIALIZABLE", kIsolation, true},
    {"SPATIAL_WINDOW_MAX_CELLS", 0, false, Shape::Arguments},
    {"TABLOCK", kGranularity, true},
    {"TABLOCKX", kGranularity, true},
    {"UPDLOCK", 0, true},
    {"XLOCK", 0, true},
    // Memory-optimized tables and OPENROWSET(BULK ...) alone take these.
    {"SNAPSHOT", 0, true, Shape::Unsupported},
    {"KEEPIDENTITY", 0, false, Shape::Unsupported},
    {"KEEPDEFAULTS", 0, false, Shape::Unsupported},
    {"IGNORE_CONSTRAINTS", 0, false, Shape::Unsupported},
    {"IGNORE_TRIGGERS", 0, false, Shape::Unsupported},
};

const Hint* hintNamed(const Token& t)
{
    if (t.kind != Token::Kind::Name)
        return nullptr;
    for (const Hint& h : kHints)
        if (equalsNoCase(t.text, h.name))
            return &h;
    return nullptr;
}

bool is(const Hint* h, std::string_view name) { return h && h->name == name; }
bool dirtyRead(const Hint* h) { return is(h, "NOLOCK") || is(h, "READUNCOMMITTED"); }

[[noreturn]] void unrecognized(std::string_view name)
{
    fail("\"" + std::string(name) + "\" is not a recognized table hints option. If it is intended as a parameter to a "
         "table-valued function or to the CHANGETABLE function, ensure that your database compatibility mode is set "
         "to 90.");
}

[[noreturn]] void withRequired(std::string_view near)
{
    fail("Incorrect syntax near '" + std::string(near) + "'. If this is intended as a part of a table hint, A WITH "
         "keyword and parenthesis are now required. See SQL Server Books Online for proper syntax.");
}

// The hints of one list so far, checked as each joins it.
class HintSet {
public:
    explicit HintSet(bool target) : target_(target) {}

    void add(const Hint* h)
    {
        if (target_ && dirtyRead(h))
            fail("The NOLOCK and READUNCOMMITTED lock hints are not allowed for target tables of INSERT, UPDATE, "
                 "DELETE or MERGE statements.");
        // A dirty read takes no locks, so it cannot take the update or
        // exclusive ones asked for beside it.
        const bool locking = is(h, "UPDLOCK") || is(h, "XLOCK");
        if ((h->groups & groups_) || (dirtyRead(h) && locks_) || (locking && dirty_))
            fail("Conflicting locking hints specified.");
        const bool levelWithoutReadPast = dirtyRead(h) || is(h, "SERIALIZABLE") || is(h, "HOLDLOCK");
        if ((is(h, "READPAST") && isolationBarsReadPast_) || (levelWithoutReadPast && readPast_))
            fail("You can only specify the READPAST lock in the READ COMMITTED or REPEATABLE READ isolation levels.");
        groups_ |= h->groups;
        locks_ = locks_ || locking;
        dirty_ = dirty_ || dirtyRead(h);
        readPast_ = readPast_ || is(h, "READPAST");
        isolationBarsReadPast_ = isolationBarsReadPast_ || levelWithoutReadPast;
        onlyReadPast_ = onlyReadPast_ && (is(h, "READPAST") || is(h, "READCOMMITTEDLOCK"));
    }

    // READPAST, alone or with READCOMMITTEDLOCK (which SQL Server wants
    // beside it where the database reads committed rows from snapshots): the
    // one list the client's own statements carry.
    bool readPastOnly() const { return readPast_ && onlyReadPast_; }

private:
    bool target_;
    unsigned groups_ = 0;
    bool locks_ = false, dirty_ = false, readPast_ = false, isolationBarsReadPast_ = false;
    bool onlyReadPast_ = true;
};

// One hint of a WITH list and what it takes after its name.
void readHint(Parser& p, HintSet& set)
{
    const Token word = p.peek();
    const Hint* h = hintNamed(word);
    if (!h) {
        if (word.kind == Token::Kind::Name || word.kind == Token::Kind::Quoted)
            unrecognized(word.text);
        p.syntax(); // an empty entry: "WITH (, READPAST)", "WITH (READPAST,)"
    }
    p.next();
    // INDEX (...), FORCESEEK [(...)], SPATIAL_WINDOW_MAX_CELLS = n: nothing
    // here has indexes to force; SNAPSHOT and the bulk load's hints go with
    // tables and loads the embedded server lacks.
    if (h->shape != Shape::Plain)
        unsupported("the " + std::string(h->name) + " table hint");
    set.add(h);
}

} // namespace

bool Parser::tableHints(size_t& at, bool& readPastHints, bool target)
{
    readPastHints = false;
    if (!(peekWord("WITH") && peekOp("(", 1)))
        return false;
    at = peek().pos;
    i_ += 2;
    HintSet set(target);
    // The hints stand apart by commas or blanks alone, as SQL Server allows;
    // an empty entry (two commas, or one at either end) is a syntax error.
    bool comma = false;
    do {
        readHint(*this, set);
        comma = acceptOp(",");
    } while (comma || !peekOp(")"));
    expectOp(")");
    readPastHints = set.readPastOnly();
    return true;
}

// FROM t (TABLOCK), FROM t AS x (TABLOCK): the old form without WITH takes
// one hint alone, of those the page lists for it. Right after a table's name
// the parentheses are a hint only when they open with a hint's name (else a
// function's arguments follow); after an alias they are hints whatever they hold.
bool Parser::hintsWithoutWith(size_t& at, bool& readPastHints, bool afterAlias)
{
    readPastHints = false;
    if (!peekOp("(") || !(afterAlias || hintNamed(peek(1))))
        return false;
    at = peek().pos;
    ++i_;
    const Token word = peek();
    const Hint* h = hintNamed(word);
    if (!h && word.kind == Token::Kind::Name)
        unrecognized(word.text);
    if (!h)
        syntax();
    if (!h->withoutWith)
        withRequired(word.text);
    ++i_;
    if (acceptOp(",") || peek().kind == Token::Kind::Name)
        withRequired(peek().text);
    if (h->shape == Shape::Unsupported)
        unsupported("the " + std::string(h->name) + " table hint");
    expectOp(")");
    readPastHints = is(h, "READPAST");
    return true;
}

} // namespace hospitaldb::tsql::script
