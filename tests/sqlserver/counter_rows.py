#!/usr/bin/env python3
"""00_tables.sql gives the counters' table of its own its one row.

INVENTORY..tbInvCounters holds the next credit-memo and adjustment-slip
numbers in one row; without it every return is refused. The embedded server
keeps its own tables (the table scripts never run there), so this reads the
script: after the batch that creates the table, a batch of INVENTORY inserts
the row whenever the table has none, so that a table an earlier install left
empty gets it as well as a new one; a row already there is left alone (the
insert is guarded by NOT EXISTS over the table); and the insert is limited to
the table this script created (its nsc_CreatedBy mark), never a table or view
of the hospital's own.

Usage: counter_rows.py <repository>. Exit status 0 when the script does so.
"""

import re
import sys
from pathlib import Path
import selfchecked

TABLE = "tbInvCounters"


def code_of(text):
    return re.sub(r"--[^\n]*|/\*.*?\*/", " ", text, flags=re.S)


def batches_of(script):
    """[(database, batch text)] in order, comments left out."""
    out, database = [], None
    for batch in re.split(r"^\s*GO\s*$", code_of(script), flags=re.M | re.I):
        m = re.search(r"\bUSE\s+(\w+)", batch, re.I)
        if m:
            database = m.group(1).upper()
        out.append((database, batch))
    return out


def check(repo):
    script = (repo / "sqlserver" / "00_tables.sql").read_text(encoding="utf-8")
    batches = [b for d, b in batches_of(script) if d == "INVENTORY"]
    creates = [i for i, b in enumerate(batches) if re.search(r"\bCREATE\s+TABLE\s+dbo\.%s\b" % TABLE, b, re.I)]
    inserts = [i for i, b in enumerate(batches) if re.search(r"\bINSERT\s+INTO\s+dbo\.%s\b" % TABLE, b, re.I)]
    if not creates:
        return [f"00_tables.sql no longer creates INVENTORY..{TABLE}"]
    if not inserts:
        return [f"00_tables.sql gives INVENTORY..{TABLE} no row: every return would be refused"]
    problems = []
    seeds = [i for i in inserts if i > creates[0] and i not in creates]
    if not seeds:
        problems.append(f"00_tables.sql gives INVENTORY..{TABLE} its row only as it creates the table: "
                        "a table an earlier install left empty keeps refusing every return")
    for i in seeds:
        batch = batches[i]
        if not re.search(r"\bNOT\s+EXISTS\s*\(\s*SELECT\b[^()]*\bFROM\s+dbo\.%s\s*\)" % TABLE, batch, re.I):
            problems.append(f"00_tables.sql inserts a row into INVENTORY..{TABLE} without looking for one first: "
                            "a second run would add a second row")
        if not re.search(r"nsc_CreatedBy", batch):
            problems.append(f"00_tables.sql inserts a row into INVENTORY..{TABLE} whoever owns the table: "
                            "a table of the hospital's is the hospital's to fill")
    return problems


def self_check(tmp):
    """A script per fault: no row, a row only at creation, a row without either guard (two problems)."""
    create = ("USE INVENTORY;\nGO\nIF OBJECT_ID(N'dbo.tbInvCounters', N'U') IS NULL\nBEGIN\n"
              "    CREATE TABLE dbo.tbInvCounters (CreditMemo int NOT NULL);\n%s"
              "    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'x';\nEND\nGO\n%s")
    insert = "INSERT INTO dbo.tbInvCounters (CreditMemo) VALUES (1);\n"
    cases = [(create % ("", ""), 1), (create % ("    " + insert, ""), 1),
             (create % ("", insert + "GO\n"), 2),
             (create % ("", "IF NOT EXISTS (SELECT 1 FROM dbo.tbInvCounters) AND EXISTS (SELECT 1 FROM "
                            "sys.extended_properties WHERE name = N'nsc_CreatedBy')\n    " + insert + "GO\n"), 0)]
    problems = []
    for n, (script, expected) in enumerate(cases):
        folder = tmp / str(n)
        (folder / "sqlserver").mkdir(parents=True)
        (folder / "sqlserver" / "00_tables.sql").write_text(script)
        found = check(folder)
        if len(found) != expected:
            problems.append(f"self-check {n}: {len(found)} problems found, expected {expected}: {found}")
    return problems


def main(argv):
    return selfchecked.run(argv, "counter_rows.py <repository>", self_check, check,
                           "00_tables.sql gives its counters' table its row")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
