#!/usr/bin/env python3
"""00_tables.sql against what the program, its report files and the scripts read.

00_tables.sql creates a table only where no table or view of its name exists
(the hospital may put a view over its own data in its place), and then checks
that what is there gives every column read. A column of a created table counts
as read when its name stands as a word in a source file, report file or script
that names the table; each such column must be in the script's list of read
columns for that table's database, and each creation must look for a view of
the name as well as a table.

Usage: table_checks.py <repository>. Exit status 0 when all agree.
"""

import re
import sys
from pathlib import Path
import selfchecked


def code_of(text):
    return re.sub(r"--[^\n]*|/\*.*?\*/", " ", text, flags=re.S)


def created_tables(script):
    """{(database, table): [columns]} of the tables the script creates."""
    tables, database = {}, None
    pattern = r"\bUSE\s+(\w+)|\bCREATE\s+TABLE\s+(?:dbo\.)?(\w+)\s*\((.*?)\n\s*\);"
    for m in re.finditer(pattern, code_of(script), re.I | re.S):
        if m.group(1):
            database = m.group(1).upper()
            continue
        columns = [line.split()[0] for line in m.group(3).strip().splitlines() if line.strip()]
        tables[(database, m.group(2))] = columns
    return tables


def checked_columns(script):
    """{(database, table, column)} of the script's lists of read columns."""
    checked, database = set(), None
    for m in re.finditer(r"\bUSE\s+(\w+)|\(N'(\w+)',\s*N'(\w+)',\s*[01]\)", code_of(script), re.I):
        if m.group(1):
            database = m.group(1).upper()
        else:
            checked.add((database, m.group(2).lower(), m.group(3).lower()))
    return checked


def readers(repo):
    """The text of every source file, report file and script but the table scripts themselves."""
    files = [p for p in (repo / "src").rglob("*") if p.suffix in (".cpp", ".h")]
    files += [p for p in (repo / "Reports").iterdir() if p.is_file()]
    files += [p for p in (repo / "sqlserver").glob("*.sql") if p.name not in ("00_tables.sql", "01_tables.sql")]
    return [p.read_text(encoding="utf-8", errors="replace") for p in files]


def check(repo):
    script = (repo / "sqlserver" / "00_tables.sql").read_text(encoding="utf-8")
    checked = checked_columns(script)
    texts = readers(repo)
    problems = []
    for (database, table), columns in sorted(created_tables(script).items()):
        if not re.search(r"OBJECT_ID\(N'dbo\.%s',\s*N'V'\)" % table, script, re.I):
            problems.append(f"00_tables.sql creates {database}..{table} without looking for a view of the name")
        naming = [t for t in texts if re.search(r"\b%s\b" % table, t, re.I)]
        for column in columns:
            read = any(re.search(r"\b%s\b" % re.escape(column), t, re.I) for t in naming)
            if read and (database, table.lower(), column.lower()) not in checked:
                problems.append(f"00_tables.sql does not check {database}..{table}.{column}, which is read")
    return problems


def self_check(tmp):
    """A report reading a column the list leaves out, and a creation blind to views: two problems."""
    for folder in ("src", "Reports", "sqlserver"):
        (tmp / folder).mkdir(parents=True, exist_ok=True)
    (tmp / "sqlserver" / "00_tables.sql").write_text(
        "USE STATION;\nGO\nIF OBJECT_ID(N'dbo.tbA', N'U') IS NULL\nBEGIN\n    CREATE TABLE dbo.tbA (\n"
        "        Code varchar(5) NULL,\n        Name varchar(50) NULL,\n        Unread int NULL\n    );\nEND\nGO\n"
        "SELECT @Missing = N'' FROM (VALUES\n    (N'tbA', N'Code', 0)\n) AS r (TableName, ColumnName, AddedLater);\nGO\n")
    (tmp / "Reports" / "a.rpt").write_text("SELECT Code, Name FROM STATION..tbA\n")
    found = check(tmp)
    expected = 2
    return [] if len(found) == expected else [f"self-check: {len(found)} problems found, expected {expected}: {found}"]


def main(argv):
    return selfchecked.run(argv, "table_checks.py <repository>", self_check, check,
                           "00_tables.sql checks every column read, on a table or a view")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
