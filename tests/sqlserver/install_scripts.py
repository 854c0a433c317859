#!/usr/bin/env python3
"""The installation's own scripts against what the numbered scripts create.

Read from the CREATE statements of sqlserver/*.sql (the database from the
USE before each), so that a renamed, added or removed object must be met in
sqlserver/admin/grant.sql (EXECUTE on each procedure, SELECT on each view and
table, nothing else) and in sqlserver/admin/remove.sql (a drop of each).
Every script stops at its first error and sets ANSI_NULLS and
QUOTED_IDENTIFIER on before anything else, and raises each of its checks at a
severity that stops sqlcmd -b (11 or more: Microsoft's sqlcmd page, -b).

Usage: install_scripts.py <sqlserver folder>. Exit status 0 when all agree.
"""

import re
import sys
from pathlib import Path
import selfchecked

OBJECT = r"(?:\[?dbo\]?\.)?\[?(\w+)\]?"


def code_of(path):
    return re.sub(r"--[^\n]*|/\*.*?\*/", " ", path.read_text(encoding="utf-8"), flags=re.S)


def by_database(code, pattern):
    """(database, *groups) of every match of pattern, the database from the USE before it."""
    found, database = set(), None
    for m in re.finditer(r"\bUSE\s+(\w+)|" + pattern, code, re.I):
        if m.group(1):
            database = m.group(1).upper()
        else:
            found.add((database,) + tuple(g.upper() if i == 0 else g.lower()
                                          for i, g in enumerate(m.groups()[1:])))
    return found


def created(folder):
    """(database, PROCEDURE|VIEW|TABLE, name) of every object the numbered scripts create."""
    objects = set()
    for path in sorted(folder.glob("*.sql")):
        for database, kind, name in by_database(
                code_of(path), r"\bCREATE\s+(?:OR\s+ALTER\s+)?(PROCEDURE|PROC|VIEW|TABLE)\s+" + OBJECT):
            objects.add((database, "PROCEDURE" if kind == "PROC" else kind, name))
    return objects


def header_problems(path):
    """A script must stop at its first error and set what stored modules keep, before anything else."""
    text = path.read_text(encoding="utf-8")
    head = re.match(r"\s*:on\s+error\s+exit\s*\n((?:\s*SET\s+\w+\s+ON\s*;\s*\n)+)\s*GO\s*\n", text, re.I)
    if not head:
        return [f"{path.name}: does not start with ':on error exit', its SET lines and GO"]
    settings = {s.upper() for s in re.findall(r"SET\s+(\w+)\s+ON", head.group(1), re.I)}
    missing = {"ANSI_NULLS", "QUOTED_IDENTIFIER"} - settings
    problems = [f"{path.name}: does not set {m} ON at its top" for m in sorted(missing)]
    if re.search(r"SET\s+(ANSI_NULLS|QUOTED_IDENTIFIER)\s+OFF", text, re.I):
        problems.append(f"{path.name}: turns ANSI_NULLS or QUOTED_IDENTIFIER off")
    return problems


def severity_problems(path):
    """A script's RAISERROR is one of its checks: below severity 11 sqlcmd -b goes on past it."""
    problems = []
    for m in re.finditer(r"\bRAISERROR\s*\(\s*N?'(?:[^']|'')*'\s*,\s*(\d+)", code_of(path), re.I):
        if int(m.group(1)) < 11:
            problems.append(f"{path.name}: a RAISERROR at severity {m.group(1)}, which does not stop sqlcmd -b")
    return problems


def compare(what, got, expected):
    problems = [f"{what} lacks {' '.join(x)}" for x in sorted(expected - got)]
    problems += [f"{what} has {' '.join(x)}, which no script creates" for x in sorted(got - expected)]
    return problems


def check(folder):
    objects = created(folder)
    problems = []
    for path in sorted(folder.glob("*.sql")) + sorted((folder / "admin").glob("*.sql")):
        problems += header_problems(path) + severity_problems(path)

    grants = by_database(code_of(folder / "admin" / "grant.sql"),
                         r"\bGRANT\s+(\w+)\s+ON\s+(?:OBJECT::)?" + OBJECT + r"\s+TO\b")
    wanted = {(db, "EXECUTE" if kind == "PROCEDURE" else "SELECT", name) for db, kind, name in objects}
    problems += compare("grant.sql", grants, wanted)
    if re.search(r"\b(DENY|REVOKE|ALTER\s+ROLE|sp_addrolemember|GRANT\s+\w+\s+TO)\b", code_of(folder / "admin" / "grant.sql"), re.I):
        problems.append("grant.sql gives or takes more than rights on this version's objects")

    drops = by_database(code_of(folder / "admin" / "remove.sql"),
                        r"\bDROP\s+(PROCEDURE|PROC|VIEW|TABLE)\s+(?:IF\s+EXISTS\s+)?" + OBJECT)
    drops = {(db, "PROCEDURE" if kind == "PROC" else kind, name) for db, kind, name in drops}
    # Views dropped by the scripts themselves (an earlier installation's) are not this version's.
    problems += compare("remove.sql", drops, objects)
    return problems


def self_check(tmp):
    """The comparison on a small folder: a procedure renamed in its script must be missed by both."""
    (tmp / "admin").mkdir(parents=True, exist_ok=True)
    head = ":on error exit\nSET ANSI_NULLS ON;\nSET QUOTED_IDENTIFIER ON;\nGO\n"
    (tmp / "10_a.sql").write_text(head + "USE STATION;\nGO\nCREATE OR ALTER PROCEDURE dbo.nsc_B AS BEGIN SELECT 1; END\nGO\n"
                                  "IF 1 = 1\n    RAISERROR(N'it''s missing: %s', 10, 1, N'x');\nGO\n"
                                  "IF 1 = 1\n    RAISERROR(N'stops', 16, 1);\nGO\n")
    (tmp / "admin" / "grant.sql").write_text(head + "USE STATION;\nGO\nGRANT EXECUTE ON dbo.nsc_A TO [$(StationUser)];\nGO\n")
    (tmp / "admin" / "remove.sql").write_text(head + "USE STATION;\nGO\nDROP PROCEDURE IF EXISTS dbo.nsc_A;\nGO\n")
    found = check(tmp)
    expected = 5  # each script lacks nsc_B and has nsc_A; a check raised at severity 10
    return [] if len(found) == expected else [f"self-check: {len(found)} problems found, expected {expected}: {found}"]


def main(argv):
    return selfchecked.run(argv, "install_scripts.py <sqlserver folder>", self_check, check,
                           "grant.sql and remove.sql cover exactly what the scripts create")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
