#!/usr/bin/env python3
"""Every column of a hospital's table that this version's scripts read or
write is one that every installation of the hospital's databases has, one
that 01_tables.sql adds, or one that the script checks for before it creates
anything (COL_LENGTH, stopping with the column's name) and that the README
lists among the columns the hospital's tables must have.

A column of none of these kinds stops the install on a hospital whose table
lacks it, or reads and writes what the hospital's own programs never fill.
The tables of this version's own (created by 00_tables.sql) and its views
are not the hospital's and are not checked; a hospital's table the list below
does not know fails, so that its columns are looked at before it is used.

Usage: hospital_columns.py <repository>. Exit status 0 when every column passes.
"""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import parse_tsql as t  # noqa: E402  (the scripts' own reader: batches, statements, sqlglot)
from sqlglot import exp  # noqa: E402

# The columns of the hospital's tables that every installation has, as the
# hospital's database catalogue gives them, for the tables the scripts touch.
BILL = """IDNum HospNum Refnum RevenueID ItemID Description Quantity Amount TransDate UserID StationID
          RoomID ARCode DoctorCode DoctorName PackageID DrCr"""
HOSPITAL = {
    "BILLING.tbBillDailyBill": BILL,
    "BILLING.tbBillOPDailyOut": BILL + " ChargeSlip",
    "INVENTORY.tbInvStockCard": """SequenceNumber IdNum HospNum ItemId RefNum PackageID CreditMemoNum
        QuantityRec HomeMeds Remarks TransDate Quantity QuantityIssued Amount UserID LocationID RoomID
        RevenueID TransType PatientType DoctorCode""",
    "INVENTORY.tbInvItem": "ItemID ItemName Description",
    "PATIENT_DATA.tbPatient": """IDNum HospNum AccountNum AttendingDr1 AdmissionDate DischargeDate BillingDate
        RoomID RoomRate StationID""",
    "PATIENT_DATA.tbRoomStay": "",
    "BUILD_FILE.tbCoLabExam": "LabexamID LabExam",
}
HOSPITAL = {k.upper(): {c.upper() for c in v.split()} for k, v in HOSPITAL.items()}

CREATE_TABLE = re.compile(r"CREATE\s+TABLE\s+(?:dbo\.)?(\w+)", re.I)
ADD_COLUMN = re.compile(r"ALTER\s+TABLE\s+(?:dbo\.)?(\w+)\s+ADD\s+(\w+)", re.I)
COL_LENGTH = re.compile(r"COL_LENGTH\s*\(\s*'(?:dbo\.)?(\w+)'\s*,\s*'(\w+)'\s*\)", re.I)
USE = re.compile(r"^\s*USE\s+(\w+)\s*;?\s*$", re.I)
VIEW = re.compile(r"CREATE\s+(?:OR\s+ALTER\s+)?VIEW\s+(?:dbo\.)?(\w+)", re.I)


def batches(path):
    """(database, batch text without comments) of a script, in order."""
    text = re.sub(r"^[ \t]*:on[ \t]+error[ \t]+exit[ \t]*$", "", path.read_text(encoding="utf-8"), flags=re.I | re.M)
    database = None
    for batch in re.split(r"^[ \t]*GO[ \t]*$", t.strip_comments(text), flags=re.I | re.M):
        m = USE.match(batch)
        if m:
            database = m.group(1).upper()
            continue
        if batch.strip():
            yield database, batch.strip()


def statements(batch):
    """The DML statements of a view's or procedure's batch, parsed."""
    if re.match(r"CREATE\s+(OR\s+ALTER\s+)?VIEW", batch, re.I):
        yield t.parse_dml(t.VIEW_RE.match(batch).group(2))
        return
    m = t.PROC_RE.match(batch)
    if not m:
        return
    for stmt in t.split_statements(m.group(3)):
        while True:
            b = re.match(r"(END|BEGIN|ELSE)\b(?!\s+TRAN)", stmt, re.I)
            if not b:
                break
            stmt = stmt[b.end():].strip()
        first = re.match(r"\w+", stmt)
        if first and first.group(0).upper() in t.DML_FIRST:
            yield t.parse_dml(stmt)
        else:  # IF EXISTS (SELECT ...), SET @x = (SELECT ...): the queries in parentheses
            for query in t.parenthesised_selects(stmt):
                yield t.parse_dml(query)


def table_key(table, database):
    db = (table.args.get("catalog").name if table.args.get("catalog") else database) or ""
    return f"{db.upper()}.{table.name.upper()}"


def columns_used(tree, database):
    """(table key, column) for every column a statement reads or writes of a named table."""
    used = set()
    ctes = {c.alias.upper() for c in tree.find_all(exp.CTE)}
    for scope in [tree] + list(tree.find_all(exp.Select)):
        aliases, tables = {}, []
        for table in scope.find_all(exp.Table):
            key = table_key(table, database)
            tables.append(key)
            aliases.setdefault((table.alias or table.name).upper(), set()).add(key)
        for col in scope.find_all(exp.Column):
            if col.table:
                keys = aliases.get(col.table.upper(), set())
                if len(keys) == 1:
                    used.add((next(iter(keys)), col.name.upper()))
            elif len(set(tables)) == 1 and isinstance(tree, (exp.Update, exp.Delete, exp.Insert)):
                used.add((tables[0], col.name.upper()))
    if isinstance(tree, exp.Insert) and isinstance(tree.this, exp.Schema):
        key = table_key(tree.this.this, database)
        used |= {(key, c.name.upper()) for c in tree.this.expressions}
    return {(key, col) for key, col in used if not col.startswith("@") and key.split(".")[1] not in ctes}


def main(argv):
    root = Path(argv[1])
    scripts = sorted((root / "sqlserver").glob("*.sql"))
    readme = (root / "README.md").read_text(encoding="utf-8")
    own, views, added, checked, used = set(), set(), set(), {}, []
    for path in scripts:
        for database, batch in batches(path):
            for m in CREATE_TABLE.finditer(batch):
                own.add(f"{database}.{m.group(1).upper()}")
            for m in COL_LENGTH.finditer(batch):
                checked.setdefault((f"{database}.{m.group(1).upper()}", m.group(2).upper()), path.name)
            if path.name.startswith("01_"):
                for m in ADD_COLUMN.finditer(batch):
                    added.add((f"{database}.{m.group(1).upper()}", m.group(2).upper()))
            v = VIEW.match(batch)
            if v:
                views.add(f"{database}.{v.group(1).upper()}")
            for tree in statements(batch):
                used += [(path.name, key, col) for key, col in sorted(columns_used(tree, database))]
    problems = set()
    for script, key, col in used:
        if key in own or key in views or (key, col) in added:
            continue
        if key not in HOSPITAL:
            problems.add(f"{script}: {key} is the hospital's, and its columns are not listed here")
            continue
        if col in HOSPITAL[key]:
            continue
        where = checked.get((key, col))
        table = key.split(".")[1]
        if where != script:
            problems.add(f"{script}: {key}.{col} is not checked for at the start of {script}")
        if not re.search(rf"`{re.escape(key.split('.')[0])}\.\.{table}`[^\n]*(\n  [^\n]*)*?`{col}`", readme, re.I):
            problems.add(f"{script}: {key}.{col} is not among the README's columns the hospital's tables must have")
    for p in sorted(problems):
        print(p)
    print(f"{len(problems)} problems" if problems else f"{len(used)} column uses of {len(scripts)} scripts pass")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
