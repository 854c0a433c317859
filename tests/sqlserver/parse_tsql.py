#!/usr/bin/env python3
"""Reads every script of the SQL Server folder with sqlglot's T-SQL dialect.

The scripts run on the hospital's SQL Server only, never in our tests, so a
second parser is the check that they are T-SQL at all. sqlglot turns a
statement it does not understand into an opaque Command without failing, so
each SELECT, INSERT, UPDATE, DELETE and WITH statement (of a view, of a
procedure's body, inside an IF) is parsed on its own and must come back as
that statement; control-of-flow lines are checked lexically. Text the
embedded server's dialect alone understands fails the file as well.

Usage: parse_tsql.py <folder>. Exit status 0 when every file passes.
"""

import re
import sys
from pathlib import Path

try:
    import sqlglot
    from sqlglot import exp
except ImportError:  # pragma: no cover - reported, not hidden
    print("python3-sqlglot is not installed (scripts/setup.sh installs it)", file=sys.stderr)
    sys.exit(2)

# The embedded server's own spellings, which SQL Server refuses or reads otherwise.
SQLITE_ONLY = [
    (re.compile(r"\bIFNULL\b", re.I), "IFNULL (ISNULL in T-SQL)"),
    (re.compile(r"\bGLOB\b", re.I), "GLOB (LIKE in T-SQL)"),
    (re.compile(r"\bprintf\b", re.I), "printf"),
    (re.compile(r"\bstrftime\b", re.I), "strftime (CONVERT in T-SQL)"),
    (re.compile(r"\bsubstr\b", re.I), "substr (SUBSTRING in T-SQL)"),
    (re.compile(r"\btsql_\w*", re.I), "an embedded server's tsql_ function"),
    (re.compile(r"\b(billing|inventory|station|laboratory|patient_data)\$", re.I), "a \"db$name\" view name"),
    (re.compile(r"\?\d"), "a ?n parameter"),
    (re.compile(r"\bTEMP\s+VIEW\b", re.I), "a TEMP VIEW"),
    (re.compile(r"\bWHERE\s+0\b", re.I), "WHERE 0"),
]

DML_TYPES = (exp.Select, exp.Union, exp.Insert, exp.Update, exp.Delete)
DML_FIRST = {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"}
CONTROL_FIRST = {"DECLARE", "SET", "IF", "ELSE", "WHILE", "BEGIN", "END", "RETURN", "RAISERROR",
                 "THROW", "EXEC", "EXECUTE", "COMMIT", "ROLLBACK", "PRINT"}


class ScriptError(Exception):
    pass


def strip_comments(text):
    """The text with comments blanked out (strings and bracketed names kept)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == "'":
            j = i + 1
            while True:
                j = text.find("'", j)
                if j < 0:
                    raise ScriptError("unclosed string starting: " + text[i:i + 40])
                if j + 1 < n and text[j + 1] == "'":
                    j += 2
                    continue
                break
            out.append(text[i:j + 1])
            i = j + 1
        elif c == "[" or c == '"':
            close = "]" if c == "[" else '"'
            j = text.find(close, i + 1)
            if j < 0:
                raise ScriptError("unclosed quoted name starting: " + text[i:i + 40])
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("--", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" ")
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            if j < 0:
                raise ScriptError("unclosed comment")
            out.append(" ")
            i = j + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def mask_quoted(text):
    """The text with the inside of strings and quoted names replaced by x, same length:
    keywords, semicolons and parentheses found in it are the statement's own."""
    return re.sub(r"'(?:[^']|'')*'|\[[^\]]*\]|\"[^\"]*\"",
                  lambda m: m.group(0)[0] + "x" * (len(m.group(0)) - 2) + m.group(0)[-1], text)


def split_statements(body):
    masked = mask_quoted(body)
    parts, start = [], 0
    for m in re.finditer(";", masked):
        parts.append(body[start:m.start()])
        start = m.end()
    parts.append(body[start:])
    return [p.strip() for p in parts if p.strip()]


def check_balanced(stmt):
    depth = 0
    for c in mask_quoted(stmt):
        depth += (c == "(") - (c == ")")
        if depth < 0:
            raise ScriptError("unbalanced parentheses in: " + stmt[:80])
    if depth:
        raise ScriptError("unbalanced parentheses in: " + stmt[:80])


# FORMAT's third argument, the culture ('en-US'), is T-SQL that sqlglot 10 does
# not take: it is read without it.
FORMAT_CULTURE = re.compile(r"(\bFORMAT\s*\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*?),\s*'[A-Za-z]{2}-[A-Za-z]{2}'\s*\)", re.I)


def parse_dml(sql):
    try:
        trees = sqlglot.parse(FORMAT_CULTURE.sub(r"\1)", sql), read="tsql")
    except Exception as e:  # sqlglot's errors carry the position
        raise ScriptError(f"{type(e).__name__}: {e}\n    in: {sql[:200]}")
    trees = [t for t in trees if t is not None]
    if len(trees) != 1:
        raise ScriptError(f"expected one statement, read {len(trees)}: {sql[:200]}")
    tree = trees[0]
    # sqlglot forgives a comma before a clause and a SELECT with no column; SQL Server does not.
    dangling = re.search(r",\s*(,|\)|\b(FROM|WHERE|GROUP|HAVING|ORDER|UNION)\b)", mask_quoted(sql), re.I)
    if dangling:
        raise ScriptError(f"a comma before {dangling.group(1)!r}: {sql[:200]}")
    if not isinstance(tree, DML_TYPES):
        raise ScriptError(f"read as {type(tree).__name__}, not as a query: {sql[:200]}")
    for node in tree.walk():
        node = node[0] if isinstance(node, tuple) else node
        if isinstance(node, exp.Command):
            raise ScriptError(f"part of the statement was not understood: {sql[:200]}")
        if isinstance(node, exp.Select) and not node.expressions:
            raise ScriptError(f"a SELECT without columns: {sql[:200]}")
    return tree


def parenthesised_selects(stmt):
    """The text of every parenthesised group that holds a SELECT (outermost first)."""
    masked = mask_quoted(stmt)
    found, stack = [], []
    for i, c in enumerate(masked):
        if c == "(":
            stack.append(i)
        elif c == ")" and stack:
            start = stack.pop()
            inner = stmt[start + 1:i].strip()
            if not stack and re.match(r"SELECT\b", inner, re.I):
                found.append(inner)
    return found


def check_control(stmt):
    """A control-of-flow statement: balanced, known, and its queries and
    expressions parsed where they can be told apart."""
    check_balanced(stmt)
    for sub in parenthesised_selects(stmt):
        parse_dml(sub)
    m = re.match(r"DECLARE\s+@\w+\s+[\w]+(?:\s*\([\d,\s]+\))?\s*(?:=\s*(.*))?$", stmt, re.I | re.S)
    if stmt.upper().startswith("DECLARE"):
        if not m:
            raise ScriptError("not a DECLARE of one variable: " + stmt[:80])
        if m.group(1):
            parse_dml("SELECT " + m.group(1))
        return
    m = re.match(r"SET\s+@\w+\s*=\s*(.*)$", stmt, re.I | re.S)
    if m:
        parse_dml("SELECT " + m.group(1))
        return
    if re.match(r"SET\s+(NOCOUNT|XACT_ABORT|ANSI_NULLS|QUOTED_IDENTIFIER)\s+(ON|OFF)$", stmt, re.I):
        return
    if re.match(r"(BEGIN|COMMIT|ROLLBACK)\s+TRAN(SACTION)?$", stmt, re.I):
        return
    if re.match(r"RETURN(\s+-?\d+)?$", stmt, re.I):
        return
    value = r"(?:N?'(?:[^']|'')*'|@\w+|-?\d+)"
    if re.match(rf"RAISERROR\s*\(\s*{value}\s*,\s*{value}\s*,\s*{value}(\s*,\s*{value})*\s*\)$", stmt, re.I):
        return
    if re.match(rf"THROW(\s+{value}\s*,\s*{value}\s*,\s*{value})?$", stmt, re.I):
        return
    if re.match(r"(EXEC|EXECUTE)\s+(@\w+\s*=\s*)?[\w.]+", stmt, re.I):
        return
    m = re.match(r"IF\s+(.*)$", stmt, re.I | re.S)
    if m:
        # The condition up to the statement it guards.
        cond, rest = split_condition(m.group(1))
        parse_dml("SELECT CASE WHEN " + cond + " THEN 1 END")
        check_statement(rest)
        return
    raise ScriptError("statement not recognised: " + stmt[:80])


def split_condition(text):
    """IF's condition and the statement after it: the condition ends where a
    statement keyword starts at parenthesis depth 0."""
    masked = mask_quoted(text)
    depth = 0
    for i, c in enumerate(masked):
        depth += (c == "(") - (c == ")")
        if depth == 0 and (i == 0 or not (masked[i - 1].isalnum() or masked[i - 1] in "_@")):
            m = re.match(r"(BEGIN|RAISERROR|RETURN|THROW|ALTER|CREATE|DROP|INSERT|UPDATE|DELETE|SET|EXEC)\b",
                         masked[i:], re.I)
            if m and i > 0:
                return text[:i].strip(), text[i:].strip()
    raise ScriptError("IF without a statement: " + text[:80])


def check_statement(stmt):
    stmt = stmt.strip()
    # Block keywords left at a statement's start by the split on semicolons.
    while True:
        m = re.match(r"(END|BEGIN|ELSE)\b(?!\s+TRAN)", stmt, re.I)
        if not m or re.match(r"BEGIN\s+TRAN", stmt, re.I):
            break
        stmt = stmt[m.end():].strip()
    if not stmt:
        return
    first = re.match(r"\w+", stmt)
    word = first.group(0).upper() if first else ""
    if word in DML_FIRST:
        parse_dml(stmt)
    elif word == "ALTER" and re.match(r"ALTER\s+TABLE\b", stmt, re.I):
        # sqlglot 10 reads ALTER COLUMN's type only after TYPE, which T-SQL has
        # not: T-SQL's form (a type, then NULL or NOT NULL) is checked here and
        # the type read with TYPE before it.
        m = re.match(r"(ALTER\s+TABLE\s+[\w.]+\s+ALTER\s+COLUMN\s+\w+\s+)(\w+(?:\s*\(\s*(?:\d+|max)\s*\))?)"
                     r"(?:\s+(?:NOT\s+)?NULL)?$", stmt, re.I | re.S)
        if re.match(r"ALTER\s+TABLE\s+[\w.]+\s+ALTER\s+COLUMN\b", stmt, re.I) and not m:
            raise ScriptError("ALTER COLUMN not of T-SQL's form: " + stmt[:80])
        tree = sqlglot.parse_one(m.group(1) + "TYPE " + m.group(2) if m else stmt, read="tsql")
        if not isinstance(tree, exp.AlterTable):
            raise ScriptError("ALTER TABLE not understood: " + stmt[:80])
    elif word == "CREATE" and re.match(r"CREATE\s+INDEX\b", stmt, re.I):
        # sqlglot 10 reads no schema before CREATE INDEX's table: the table's
        # schema is taken off for the parse, the rest read as written.
        m = re.match(r"(CREATE\s+INDEX\s+\w+\s+ON\s+)\w+\.(\w+\s*\(.*\))$", stmt, re.I | re.S)
        tree = sqlglot.parse_one(m.group(1) + m.group(2) if m else stmt, read="tsql")
        if not isinstance(tree, exp.Create):
            raise ScriptError("CREATE INDEX not understood: " + stmt[:80])
    elif word == "CREATE" and re.match(r"CREATE\s+TABLE\b", stmt, re.I):
        # sqlglot 10 reads no IDENTITY(seed, step): the column is read without it.
        try:
            tree = sqlglot.parse_one(re.sub(r"\bIDENTITY\s*\(\s*\d+\s*,\s*\d+\s*\)", "", stmt, flags=re.I),
                                     read="tsql")
        except Exception as e:
            raise ScriptError(f"{type(e).__name__}: {e}\n    in: {stmt[:200]}")
        if not isinstance(tree, exp.Create):
            raise ScriptError("CREATE TABLE not understood: " + stmt[:80])
    elif word == "DROP":
        # sqlglot 10 reads no "ON table" after DROP INDEX: the index alone is read.
        m = re.match(r"(DROP\s+INDEX\s+(?:IF\s+EXISTS\s+)?\w+)\s+ON\s+[\w.]+$", stmt, re.I | re.S)
        tree = sqlglot.parse_one(m.group(1) if m else stmt, read="tsql")
        if not isinstance(tree, exp.Drop):
            raise ScriptError("DROP not understood: " + stmt[:80])
    elif word in CONTROL_FIRST:
        check_control(stmt)
    else:
        raise ScriptError("statement not recognised: " + stmt[:80])


def check_block_keywords(body):
    """Every BEGIN (and CASE) closed by an END."""
    words = re.findall(r"\b(BEGIN\s+TRAN(?:SACTION)?|BEGIN|CASE|END)\b", mask_quoted(body), re.I)
    depth = 0
    for w in words:
        w = w.upper()
        if w.startswith("BEGIN ") or w.startswith("BEGIN\t") or w.startswith("BEGIN\n"):
            continue
        depth += 1 if w in ("BEGIN", "CASE") else -1
        if depth < 0:
            raise ScriptError("END without BEGIN or CASE")
    if depth:
        raise ScriptError("BEGIN or CASE without END")


def top_level_items(text):
    """The comma-separated items of text, commas inside parentheses kept (decimal(18,4))."""
    items, depth, start = [], 0, 0
    for i, c in enumerate(text):
        depth += (c == "(") - (c == ")")
        if c == "," and depth == 0:
            items.append(text[start:i].strip())
            start = i + 1
    items.append(text[start:].strip())
    return items


PROC_RE = re.compile(
    r"CREATE\s+(?:OR\s+ALTER\s+)?PROC(?:EDURE)?\s+(?:\w+\.)?(\w+)\s*(.*?)\bAS\s+BEGIN\b(.*)\bEND\s*;?\s*$",
    re.I | re.S)
PARAM_RE = re.compile(r"@\w+\s+\w+(?:\s*\(\s*(?:\d+|max)(?:\s*,\s*\d+)?\s*\))?(?:\s*=\s*(?:'(?:[^']|'')*'|-?[\d.]+|NULL))?$", re.I)
VIEW_RE = re.compile(r"CREATE\s+(?:OR\s+ALTER\s+)?VIEW\s+(?:\w+\.)?(\w+)\s+AS\s+(.*?);?\s*$", re.I | re.S)


def check_batch(batch):
    if re.match(r"CREATE\s+(OR\s+ALTER\s+)?PROC", batch, re.I):
        m = PROC_RE.match(batch)
        if not m:
            raise ScriptError("a procedure is written CREATE OR ALTER PROCEDURE name params AS BEGIN ... END")
        params = m.group(2).strip()
        for p in top_level_items(mask_quoted(params)) if params else []:
            if not PARAM_RE.match(p):
                raise ScriptError(f"parameter not understood in {m.group(1)}: {p}")
        body = m.group(3)
        check_block_keywords(body)
        for stmt in split_statements(body):
            check_statement(stmt)
    elif re.match(r"CREATE\s+(OR\s+ALTER\s+)?VIEW", batch, re.I):
        m = VIEW_RE.match(batch)
        if not m:
            raise ScriptError("a view is written CREATE OR ALTER VIEW name AS SELECT ...")
        parse_dml(m.group(2))
    elif re.match(r"USE\s+\w+\s*;?\s*$", batch, re.I):
        pass
    else:
        for stmt in split_statements(batch):
            check_statement(stmt)


def check_file(path):
    text = path.read_text(encoding="utf-8")
    for pattern, what in SQLITE_ONLY:
        m = pattern.search(text)
        if m:
            line = text.count("\n", 0, m.start()) + 1
            raise ScriptError(f"line {line}: {what} left: {m.group(0)!r}")
    # sqlcmd's own directive (stop at the first error) is no T-SQL.
    text = re.sub(r"^[ \t]*:on[ \t]+error[ \t]+exit[ \t]*$", "", text, flags=re.I | re.M)
    code = strip_comments(text)
    # sqlcmd runs with QUOTED_IDENTIFIER OFF unless told otherwise, and a
    # procedure keeps the setting it was created with: "name" would be a string.
    quoted = re.search(r'"', mask_quoted(code))
    if quoted:
        raise ScriptError('a name in double quotes: sqlcmd reads it as a string (write [name])')
    # The session's settings may come first, in a batch of their own.
    settings = re.match(r"\s*(SET\s+(ANSI_NULLS|QUOTED_IDENTIFIER)\s+ON\s*;\s*)+^[ \t]*GO[ \t]*$", code, re.I | re.M)
    if not re.match(r"\s*USE\s+\w+\s*;", code[settings.end():] if settings else code, re.I):
        raise ScriptError("the script does not start with USE <database>;")
    batches = re.split(r"^[ \t]*GO[ \t]*$", code, flags=re.I | re.M)
    if batches[-1].strip():
        raise ScriptError("the last batch is not ended by GO")
    count = 0
    for batch in batches:
        if batch.strip():
            check_batch(batch.strip())
            count += 1
    return count


def main(argv):
    if len(argv) != 2:
        print("usage: parse_tsql.py <folder>", file=sys.stderr)
        return 2
    files = sorted(Path(argv[1]).glob("*.sql"))
    if not files:
        print(f"no *.sql in {argv[1]}", file=sys.stderr)
        return 1
    failed = 0
    for f in files:
        try:
            n = check_file(f)
            print(f"ok   {f.name}: {n} batches")
        except ScriptError as e:
            failed += 1
            print(f"FAIL {f.name}: {e}")
    print(f"sqlglot {sqlglot.__version__}: {len(files) - failed} of {len(files)} scripts read as T-SQL")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
