#!/usr/bin/env python3
"""Every write the program sends to a table (INSERT, UPDATE with the columns
it sets, DELETE) is one the earlier program made, or one that
sqlserver/admin/grant.sql grants the workstations' user; and grant.sql grants
no write the program does not need beyond the earlier program's.

The hospital's login holds the rights the earlier program needed and no more:
any other write fails on the first shift after the upgrade with SQL Server's
error 229 ("The UPDATE permission was denied ..."). The earlier program's
writes are listed in earlier_program_writes.txt beside this script, each as
the statement that program sends.

The writes are read from the program's C++ sources (src/, but the embedded
server's own src/hospitaldb and the client layer src/db): the string literals of one expression joined,
what is computed at run time standing as "?", and a function of the same file
that only returns a string read in place of its call. A write whose table
cannot be read that way fails, so that it is looked at. Writes through an
updatable recordset (openForUpdate) are read from the fields the code assigns.

Usage: hospital_writes.py <repository> [--list]. Exit status 0 when every write passes;
--list prints every write found first.
"""
import re
import sys
from pathlib import Path

DATABASES = ["STATION", "PATIENT_DATA", "BILLING", "INVENTORY", "BUILD_FILE", "MEDICARE", "RADIOLOGY",
             "LABORATORY", "HEMODIALYSIS", "SCHEDULE"]
TABLE = r"(" + "|".join(DATABASES) + r")\s*\.\s*(?:dbo\s*)?\.\s*\[?(\w+)\]?"
WRAPPERS = {"QStringLiteral", "QLatin1String", "QLatin1Char", "QLatin1StringView", "QStringView"}


# ---- C++ tokens -------------------------------------------------------------

TOKEN = re.compile(r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\s\\"]{0,16})\((?P<rawtext>.*?)\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?P<strtext>(?:[^"\\\n]|\\.)*)")
  | (?P<chr>(?:u8|u|U|L)?'(?P<chrtext>(?:[^'\\\n]|\\.)+)')
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<num>\d[\w.']*)
  | (?P<scope>::)
  | (?P<punct>[^\s\w])
""", re.S | re.X)


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def tokens(source):
    """(kind, text) of a C++ source: 'lit' for a string or character literal
    (adjacent ones, and one wrapped in QStringLiteral(...) and the like, as one),
    'id', 'p' for punctuation; comments dropped."""
    out = []
    for m in TOKEN.finditer(source):
        if m.group("comment"):
            continue
        if m.group("raw") is not None:
            out.append(("lit", m.group("rawtext")))
        elif m.group("str") is not None:
            out.append(("lit", unescape(m.group("strtext"))))
        elif m.group("chr") is not None:
            out.append(("lit", unescape(m.group("chrtext"))))
        elif m.group("ident"):
            out.append(("id", m.group("ident")))
        elif m.group("num"):
            out.append(("num", m.group("num")))
        else:
            out.append(("p", m.group(0)))
    # QStringLiteral("x") and its kin are the literal itself.
    merged = []
    i = 0
    while i < len(out):
        if (out[i][0] == "id" and out[i][1] in WRAPPERS and i + 3 < len(out) and out[i + 1] == ("p", "(")
                and out[i + 2][0] == "lit" and out[i + 3] == ("p", ")")):
            merged.append(out[i + 2])
            i += 4
            continue
        if out[i][0] == "lit" and merged and merged[-1][0] == "lit":
            merged[-1] = ("lit", merged[-1][1] + out[i][1])
        else:
            merged.append(out[i])
        i += 1
    return merged


OPEN, CLOSE = {"(", "[", "{"}, {")", "]", "}"}


def matching(toks, i):
    """Index of the bracket closing the one at i."""
    depth = 0
    for j in range(i, len(toks)):
        if toks[j][0] == "p" and toks[j][1] in OPEN:
            depth += 1
        elif toks[j][0] == "p" and toks[j][1] in CLOSE:
            depth -= 1
            if depth == 0:
                return j
    return len(toks) - 1


def returning_functions(toks):
    """{name: index of the first token of its returned expression} of the
    functions of a file whose body is one `return <expression>;`."""
    found = {}
    for i in range(len(toks) - 2):
        if toks[i][0] == "id" and toks[i + 1] == ("p", "(") and i > 0 and toks[i - 1][0] == "id":
            close = matching(toks, i + 1)
            k = close + 1
            while k < len(toks) and toks[k][0] == "id" and toks[k][1] in ("const", "noexcept", "override"):
                k += 1
            if k + 1 < len(toks) and toks[k] == ("p", "{") and toks[k + 1] == ("id", "return"):
                end = matching(toks, k)
                if toks[end - 1] == ("p", ";") and sum(1 for t in toks[k + 1:end] if t == ("p", ";")) == 1:
                    found[toks[i][1]] = k + 2
    return found


def expression_text(toks, start, functions, depth_limit=3):
    """The text of the expression that starts at `start`: its literals joined,
    a run of anything else as "?", a call of a returning function of the file
    read in place. It ends at a ',' or ';' of its own level or the bracket
    closing around it; the branch of a conditional that the literal is in
    runs on after the conditional's closing bracket."""
    parts, depth, i = [], 0, start
    in_conditional = start > 0 and toks[start - 1] in (("p", "?"), ("p", ":"))
    skipping = False
    while i < len(toks):
        kind, text = toks[i]
        if kind == "p" and text in OPEN:
            depth += 1
        elif kind == "p" and text in CLOSE:
            depth -= 1
            if depth < 0:
                if not in_conditional:
                    break
                in_conditional, skipping, depth = False, False, 0
                i += 1
                continue
        elif depth == 0 and kind == "p" and text in (",", ";"):
            break
        elif depth == 0 and kind == "p" and text == ":" and in_conditional:
            skipping = True  # the other branch
        if skipping:
            i += 1
            continue
        if kind == "lit":
            parts.append(text)
        elif kind == "p" and text == "+":
            pass  # joins what stands on either side
        elif (kind == "id" and text in functions and depth_limit > 0 and i + 1 < len(toks)
              and toks[i + 1] == ("p", "(")):
            parts.append(expression_text(toks, functions[text], functions, depth_limit - 1))
            i = matching(toks, i + 1) + 1
            continue
        elif not parts or parts[-1] != "?":
            parts.append("?")
        i += 1
    return "".join(p if p != "?" else " ? " for p in parts)


# ---- SQL ----------------------------------------------------------------------

VERB = re.compile(r"^\s*(INSERT\s+INTO|INSERT|UPDATE|DELETE\s+FROM|DELETE)\b\s*(.*)$", re.I | re.S)


def write_of(sql):
    """(verb, 'DB..table', frozenset of UPPER columns an UPDATE sets or an INSERT
    names) of a statement; (verb, None, None) when its table cannot be read;
    None when the text is no write."""
    m = VERB.match(sql)
    if not m:
        return None
    verb, rest = m.group(1).split()[0].upper(), m.group(2)
    t = re.match(TABLE + r"(.*)$", rest, re.I | re.S)
    if not t:
        # "Update" and "Delete" are also words of captions and log texts: a
        # write is the verb followed by something that is not a plain word.
        if rest.strip() == "" or re.match(r"[A-Za-z_]\w*\s*(:|$)", rest.strip()):
            return None
        return verb, None, None
    table, tail = f"{t.group(1).upper()}..{t.group(2)}", t.group(3)
    # A table hint (With (READPAST)) asks for no other right.
    tail = re.sub(r"^\s*WITH\s*\([^)]*\)", "", tail, flags=re.I)
    columns = frozenset()
    if verb == "UPDATE":
        s = re.match(r"\s*SET\b(.*?)(?:\bWHERE\b|$)", tail, re.I | re.S)
        if not s:
            return verb, table, None
        columns = frozenset(c.upper() for c in assignments(s.group(1)))
        if not columns:
            return verb, table, None
    elif verb == "INSERT":
        c = re.match(r"\s*\(([^)]*)\)", tail)
        columns = frozenset(x.strip().strip("[]").upper() for x in c.group(1).split(",")) if c else frozenset()
    return verb, table, columns


def assignments(text):
    """The columns of `a = x, b = f(y, z)`: split at the commas outside brackets."""
    out, depth, current = [], 0, ""
    for ch in text + ",":
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        if ch == "," and depth == 0:
            m = re.match(r"\s*\[?(\w+)\]?\s*=", current)
            if m:
                out.append(m.group(1))
            current = ""
        else:
            current += ch
    return out


# ---- the program's writes -------------------------------------------------------

def program_writes(source):
    """(write, the text it was read from) of one C++ source."""
    toks = tokens(source)
    functions = returning_functions(toks)
    found = []
    for i, (kind, text) in enumerate(toks):
        if kind == "lit" and VERB.match(text):
            sql = expression_text(toks, i, functions)
            w = write_of(sql)
            if w:
                found.append((w, sql.strip()[:120]))
    found += recordset_writes(toks)
    return found


def recordset_writes(toks):
    """Writes through updatable recordsets: `rs = x.openForUpdate("Select ... from DB..T")`,
    then rs.setValue("Column", ...) (an UPDATE of it) and rs.addNew() (an INSERT)
    in the same block."""
    found = []
    for i in range(len(toks) - 3):
        if toks[i] == ("id", "openForUpdate") and toks[i + 1] == ("p", "("):
            var = toks[i - 4][1] if i >= 4 and toks[i - 3] == ("p", "=") else None
            query = toks[i + 2][1] if toks[i + 2][0] == "lit" and toks[i + 3] == ("p", ")") else ""
            t = re.search(r"\bFROM\s+" + TABLE, query, re.I)
            if not var or not t:
                found.append((("UPDATE", None, None), f"openForUpdate at token {i}: {query!r}"))
                continue
            table = f"{t.group(1).upper()}..{t.group(2)}"
            # The block the recordset lives in ends where its depth falls below the opening's.
            depth, j = 0, i
            while j < len(toks) and depth >= 0:
                if toks[j] == ("p", "{"):
                    depth += 1
                elif toks[j] == ("p", "}"):
                    depth -= 1
                elif toks[j] == ("id", var) and toks[j + 1] == ("p", ".") and j + 3 < len(toks):
                    member = toks[j + 2]
                    if member == ("id", "setValue") and toks[j + 4][0] == "lit":
                        found.append((("UPDATE", table, frozenset({toks[j + 4][1].upper()})),
                                      f"{var}.setValue({toks[j + 4][1]!r}) on {query!r}"))
                    elif member == ("id", "setValue"):
                        found.append((("UPDATE", table, None), f"{var}.setValue(<computed>) on {query!r}"))
                    elif member == ("id", "addNew"):
                        found.append((("INSERT", table, frozenset()), f"{var}.addNew() on {query!r}"))
                j += 1
    return found


# ---- what the login may do --------------------------------------------------------

def earlier_writes(path):
    """The earlier program's writes: the statements of the list file."""
    writes = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        w = write_of(line)
        if not w or w[1] is None or w[2] is None:
            raise SystemExit(f"{path.name}:{number}: not a statement the test can read: {line}")
        writes.append(w)
    return writes


GRANT = re.compile(r"\bGRANT\s+(.*?)\s+ON\s+(?:OBJECT\s*::\s*)?(?:\[?dbo\]?\.)?\[?(\w+)\]?\s+TO\b", re.I | re.S)
USE = re.compile(r"^\s*USE\s+(\w+)", re.I | re.M)


def granted_writes(text):
    """{(verb, 'DB..table'): None for the whole table, or the set of columns}."""
    text = re.sub(r"--[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    granted, database = {}, None
    for m in re.finditer(USE.pattern + "|" + GRANT.pattern, text, re.I | re.M | re.S):
        if m.group(1):
            database = m.group(1).upper()
            continue
        table = f"{database}..{m.group(3)}".upper()
        for p in re.finditer(r"(INSERT|UPDATE|DELETE|SELECT|EXECUTE|ALL)\s*(\(([^)]*)\))?", m.group(2), re.I):
            verb = p.group(1).upper()
            if verb not in ("INSERT", "UPDATE", "DELETE"):
                continue
            cols = {c.strip().strip("[]").upper() for c in p.group(3).split(",")} if p.group(3) else None
            key = (verb, table)
            if key in granted and (granted[key] is None or cols is None):
                granted[key] = None
            else:
                granted[key] = (granted.get(key) or set()) | cols if cols is not None else None
    return granted


def allowed(write, earlier, granted):
    verb, table, columns = write
    if table is None or columns is None:
        return False
    key = (verb, table.upper())
    if verb == "UPDATE":
        before = set()
        for v, t, c in earlier:
            if v == verb and t.upper() == key[1]:
                before |= c
        g = granted.get(key, set())
        return columns <= before | (g if g is not None else columns)
    return any(v == verb and t.upper() == key[1] for v, t, _ in earlier) or key in granted


def problems_of(writes, earlier, granted):
    out = []
    for (verb, table, columns), where in writes:
        if table is None:
            out.append(f"a {verb} whose table cannot be read: {where}")
        elif columns is None:
            out.append(f"an UPDATE of {table} whose columns cannot be read: {where}")
        elif not allowed((verb, table, columns), earlier, granted):
            what = f"{verb} {table}" + (f" ({', '.join(sorted(columns))})" if verb == "UPDATE" else "")
            out.append(f"{what}: neither the earlier program's nor granted by grant.sql: {where}")
    return out


def unneeded_grants(granted, writes, earlier):
    """A write grant.sql grants that no write of the program needs: the user
    is given no more than the program makes beyond the earlier program."""
    needed = {}
    for (verb, table, columns), _ in writes:
        if table is None or columns is None:
            continue
        key = (verb, table.upper())
        before = set().union(*[c for v, t, c in earlier if v == verb and t.upper() == key[1]])
        if verb == "UPDATE":
            needed.setdefault(key, set()).update(columns - before)
        elif not any(v == verb and t.upper() == key[1] for v, t, _ in earlier):
            needed.setdefault(key, set())
    out = []
    for (verb, table), columns in sorted(granted.items()):
        if (verb, table) not in needed:
            out.append(f"grant.sql grants {verb} on {table}, which the program needs no right for")
        elif columns is None and verb == "UPDATE":
            out.append(f"grant.sql grants UPDATE on the whole of {table}; the program sets "
                       f"{', '.join(sorted(needed[(verb, table)]))} only")
        elif columns is not None and columns - needed[(verb, table)]:
            out.append(f"grant.sql grants UPDATE ({', '.join(sorted(columns - needed[(verb, table)]))}) "
                       f"on {table}, which the program does not set beyond the earlier program")
    return out


def self_check():
    """The reader on small texts: what it must flag and what it must let pass."""
    earlier = [write_of("Update STATION..tbA Set X = '1' Where K = 1"), write_of("Delete STATION..tbA Where K = 1")]
    granted = granted_writes("USE STATION;\nGO\nGRANT UPDATE (Y, Z) ON dbo.tbA TO [u];\nGRANT INSERT ON dbo.tbB TO [u];")
    cases = [
        ('c.execute(QStringLiteral("Update STATION..tbA Set X = ") + v + QStringLiteral(" Where K = 1"));', 0),
        ('c.execute(QStringLiteral("Update STATION..tbA Set X = ") + v + QStringLiteral(", Y = getdate(), z = ") + w);', 0),
        ('c.execute(QStringLiteral("Update STATION..tbA Set X = 1, W = ") + v);', 1),
        ('c.execute(QStringLiteral("Update STATION..tbA Set ") + col + QStringLiteral(" = 1"));', 1),
        ('c.execute(QStringLiteral("Delete  STATION..tbA Where K = ") + k);', 0),
        ('c.execute("Delete From STATION..tbB Where K = " + k);', 1),
        ('c.execute("INSERT INTO STATION..tbB (K) VALUES (1)"); c.execute("INSERT STATION..tbC (K) VALUES (1)");', 1),
        # The table of a helper of the same file; and one computed elsewhere.
        ('QString own(const QString& s)\n{\n    return QStringLiteral(" STATION..tbB Where S = ") + s;\n}\n'
         'void f() { c.execute(QStringLiteral("Delete") + own(s)); }', 1),
        ('void f() { c.execute(QStringLiteral("Delete") + elsewhere(s)); }', 1),
        # A conditional's branches share what follows the conditional.
        ('c.execute((a ? QStringLiteral(" Update STATION..tbA ") : QStringLiteral(" Update STATION..tbD ")) + '
         'QStringLiteral(" Set X = 0 ") + QStringLiteral(" Where K =") + k);', 1),
        ('db::Recordset rs = c.openForUpdate(QStringLiteral("Select * from STATION..tbA"));\n'
         'rs.setValue(QStringLiteral("Y"), 1); rs.update();', 0),
        ('db::Recordset rs = c.openForUpdate(QStringLiteral("Select * from STATION..tbA"));\nrs.setValue(QStringLiteral("W"), 1);', 1),
        ('db::Recordset rs = c.openForUpdate(query);', 1),
        # Captions, log texts and comments are no writes.
        ('b = button(this, QStringLiteral("cmdUpdate"), QStringLiteral("Update"), 1);\n'
         'log(QStringLiteral("UPDATE PRECAUTIONS: ") + t); // Update STATION..tbZ Set Q = 1', 0),
    ]
    failed = []
    for text, expected in cases:
        got = problems_of(program_writes(text), earlier, granted)
        if len(got) != expected:
            failed.append(f"self-check: {text!r} gave {got}, expected {expected} problem(s)")
    # Y is needed; Z, the insert into tbB and the update of tbC are not.
    writes = program_writes('c.execute(QStringLiteral("Update STATION..tbA Set X = 1, Y = 2"));')
    more = granted_writes("USE STATION;\nGO\nGRANT UPDATE (Y, Z) ON dbo.tbA TO [u];\nGRANT INSERT ON dbo.tbB TO [u];\n"
                          "GRANT UPDATE ON dbo.tbC TO [u];")
    if len(unneeded_grants(more, writes, earlier)) != 3:
        failed.append(f"self-check: unneeded grants {unneeded_grants(more, writes, earlier)}, expected 3")
    if unneeded_grants(granted_writes("USE STATION;\nGO\nGRANT UPDATE (Y) ON dbo.tbA TO [u];"), writes, earlier):
        failed.append("self-check: a grant the program needs was taken for an unneeded one")
    return failed


def main(argv):
    if len(argv) not in (2, 3):
        print("usage: hospital_writes.py <repository> [--list]", file=sys.stderr)
        return 2
    root = Path(argv[1])
    earlier = earlier_writes(Path(__file__).resolve().parent / "earlier_program_writes.txt")
    granted = granted_writes((root / "sqlserver" / "admin" / "grant.sql").read_text(encoding="utf-8"))
    problems = self_check()
    listed, all_writes = [], []
    for path in sorted((root / "src").rglob("*")):
        # The embedded server's own sources send nothing to the hospital's
        # server; the client layer's recordsets write what their users assign.
        if path.suffix in (".cpp", ".h") and path.relative_to(root / "src").parts[0] not in ("hospitaldb", "db"):
            writes = program_writes(path.read_text(encoding="utf-8"))
            listed += [(w, path.relative_to(root)) for w, _ in writes]
            all_writes += writes
            problems += [f"{path.relative_to(root)}: {p}" for p in problems_of(writes, earlier, granted)]
    problems += unneeded_grants(granted, all_writes, earlier)
    if "--list" in argv[2:]:
        for (verb, table, columns), path in listed:
            print(verb, table, sorted(columns or []), path)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
