#!/usr/bin/env python3
"""What keeps two workstations apart on SQL Server, read from the scripts' text.

The embedded server runs one writing transaction at a time, so two sessions
never interleave there and no run shows what a lock does; these rules are held
on the text, read with sqlglot's T-SQL parser, after Microsoft's pages:

- The discharge's guard, the read that refuses a stay discharged already,
  reads the stay WITH (UPDLOCK, HOLDLOCK) inside the procedure's transaction
  and before its writes ("Table Hints (Transact-SQL)": UPDLOCK takes update
  locks held to the end of the transaction, HOLDLOCK holds them as SERIALIZABLE
  does, the range included). Without them, under READ COMMITTED the guard's
  shared locks go as soon as the row is read, two workstations discharging one
  stay at once both pass it, and the second is told its discharge went through.
- nsc_LockLine waits for another save of its line as long as the README tells
  IT it does, 10 seconds ("sp_getapplock (Transact-SQL)": @LockTimeout in
  milliseconds; -1 timed out).

Usage: locking_reads.py <repository>. Exit status 0 when all hold.
"""

import re
import sys
from pathlib import Path
import selfchecked

try:
    import sqlglot
    from sqlglot import exp
except ImportError:  # pragma: no cover - reported, not hidden
    print("python3-sqlglot is not installed (scripts/setup.sh installs it)", file=sys.stderr)
    sys.exit(2)

LINE_LOCK_SECONDS = 10  # the README's figure, by hand


def code_of(text):
    return re.sub(r"--[^\n]*|/\*.*?\*/", " ", text, flags=re.S)


def procedure(text, name):
    """The batch that creates procedure `name`, comments blanked, or None."""
    for batch in re.split(r"^\s*GO\s*$", code_of(text), flags=re.M | re.I):
        if re.search(r"\bCREATE\s+(?:OR\s+ALTER\s+)?PROC(?:EDURE)?\s+(?:dbo\.)?" + name + r"\b", batch, re.I):
            return batch
    return None


def parenthesised(text, start):
    """The text inside the parenthesis that opens at text[start]."""
    depth = 0
    for i in range(start, len(text)):
        depth += {"(": 1, ")": -1}.get(text[i], 0)
        if depth == 0:
            return text[start + 1:i]
    return None


def discharge_problems(script):
    body = procedure(script, "nsc_Adm_DischargePatient")
    if body is None:
        return ["14_component_procedures.sql: no nsc_Adm_DischargePatient"]
    begin = re.search(r"\bBEGIN\s+TRAN(?:SACTION)?\b", body, re.I)
    write = re.search(r"\bUPDATE\s+(?:dbo\.)?tbPatient\b", body, re.I)
    guard = re.search(r"\bIF\s+NOT\s+EXISTS\s*\(", body, re.I)
    if not (begin and write and guard):
        return ["nsc_Adm_DischargePatient: no transaction, guard and update of tbPatient to read"]
    problems = []
    if not begin.start() < guard.start() < write.start():
        problems.append("nsc_Adm_DischargePatient: the guard does not read inside the transaction before the update")
    select = sqlglot.parse_one(parenthesised(body, guard.end() - 1), read="tsql")
    tables = [t for t in select.find_all(exp.Table) if t.name.lower() == "tbpatient"]
    if not tables:
        return problems + ["nsc_Adm_DischargePatient: the guard does not read tbPatient"]
    if not any(c.name.lower() == "dischargedate" for c in select.find_all(exp.Column)):
        problems.append("nsc_Adm_DischargePatient: the guard does not look at DischargeDate")
    for t in tables:
        hints = {h.name.upper() if hasattr(h, "name") and h.name else h.sql().upper() for h in t.args.get("hints") or []}
        if "UPDLOCK" not in hints:
            problems.append("nsc_Adm_DischargePatient: the guard's read of tbPatient takes no UPDLOCK")
        if not hints & {"HOLDLOCK", "SERIALIZABLE"}:
            problems.append("nsc_Adm_DischargePatient: the guard's read of tbPatient holds no HOLDLOCK")
    return problems


def line_lock_problems(script, readme):
    body = procedure(script, "nsc_LockLine")
    if body is None:
        return ["21_STATION_locks.sql: no nsc_LockLine"]
    waits = re.findall(r"\bsp_getapplock\b[^;]*?@LockTimeout\s*=\s*(-?\d+)", body, re.I | re.S)
    if len(waits) != 1:
        return [f"nsc_LockLine: {len(waits)} sp_getapplock calls with a @LockTimeout, expected 1"]
    stated = re.findall(r"nsc_LockLine(?:(?!\n\n).)*?waiting at most (\d+) seconds", readme, re.S)
    problems = []
    if len(stated) != 1:
        problems.append(f"README: {len(stated)} statements of nsc_LockLine's wait, expected 1")
    elif int(stated[0]) != LINE_LOCK_SECONDS:
        problems.append(f"README: nsc_LockLine waits {stated[0]} seconds, not {LINE_LOCK_SECONDS}")
    if int(waits[0]) != LINE_LOCK_SECONDS * 1000:
        problems.append(f"nsc_LockLine: @LockTimeout = {waits[0]} ms, the README states {LINE_LOCK_SECONDS} seconds")
    return problems


def check(repo):
    sql = repo / "sqlserver"
    return (discharge_problems((sql / "14_component_procedures.sql").read_text(encoding="utf-8"))
            + line_lock_problems((sql / "21_STATION_locks.sql").read_text(encoding="utf-8"),
                                 (repo / "README.md").read_text(encoding="utf-8")))


GOOD_GUARD = ("CREATE OR ALTER PROCEDURE dbo.nsc_Adm_DischargePatient @ID varchar(15) AS\nBEGIN\n"
              "    BEGIN TRANSACTION;\n"
              "    IF NOT EXISTS (SELECT 1 FROM dbo.tbPatient AS p WITH (UPDLOCK, HOLDLOCK)\n"
              "                   WHERE p.IDNum = @ID AND p.DischargeDate IS NULL)\n"
              "    BEGIN\n        COMMIT TRANSACTION;\n        RETURN;\n    END\n"
              "    UPDATE dbo.tbPatient SET DischargeDate = GETDATE() WHERE IDNum = @ID;\n"
              "    COMMIT TRANSACTION;\nEND\nGO\n")
GOOD_LOCK = ("CREATE OR ALTER PROCEDURE dbo.nsc_LockLine @Resource nvarchar(255) AS\nBEGIN\n"
             "    DECLARE @Result int;\n"
             "    EXEC @Result = sp_getapplock @Resource = @Resource, @LockMode = 'Exclusive', "
             "@LockOwner = 'Transaction', @LockTimeout = 10000;\nEND\nGO\n")
GOOD_README = "`STATION..nsc_LockLine '<line>'` first: `sp_getapplock`, exclusive, waiting at most 10 seconds.\n"


def self_check(tmp):
    """Each fault made alone in a small tree must be found; the tree unchanged must pass."""
    faults = [
        ("", "", 0),
        ("WITH (UPDLOCK, HOLDLOCK)", "", 2),  # no hints at all
        ("WITH (UPDLOCK, HOLDLOCK)", "WITH (UPDLOCK)", 1),
        ("WITH (UPDLOCK, HOLDLOCK)", "WITH (HOLDLOCK)", 1),
        ("WITH (UPDLOCK, HOLDLOCK)", "WITH (UPDLOCK, SERIALIZABLE)", 0),
        ("    BEGIN TRANSACTION;\n    IF NOT", "    IF NOT", 1),
        ("@LockTimeout = 10000", "@LockTimeout = 1000", 1),
        ("waiting at most 10 seconds", "waiting at most 1 seconds", 1),
        ("waiting at most 10 seconds", "waiting as long as it takes", 1),
    ]
    problems = []
    for n, (text, changed, expected) in enumerate(faults):
        root = tmp / f"tree{n}"
        (root / "sqlserver").mkdir(parents=True)
        guard, lock, readme = (s.replace(text, changed) if text else s for s in (GOOD_GUARD, GOOD_LOCK, GOOD_README))
        (root / "sqlserver" / "14_component_procedures.sql").write_text(guard)
        (root / "sqlserver" / "21_STATION_locks.sql").write_text(lock)
        (root / "README.md").write_text(readme)
        found = check(root)
        if len(found) != expected:
            problems.append(f"self-check ({text!r} -> {changed!r}): {len(found)} problems, expected {expected}: {found}")
    return problems


def main(argv):
    return selfchecked.run(argv, "locking_reads.py <repository>", self_check, check,
                           "the discharge's guard holds its read and the line lock waits as the README says")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
