#!/usr/bin/env python3
"""The station calls the hospital's procedures by their own names: no copy of
one of them under a name of this version's (nsc_ followed by the hospital's
name) is created by sqlserver/ or named by the program, its report files, its
tests or the benchmark.

The hospital's procedures are those the demo hospital stands in for
(hospitaldb/procedures/<DB>/<name>.sql). A copy would take the station's
writes away from the hospital's own body: its numbering, its audit, its rights.

Usage: no_twins.py <repository>. Exit status 0 when no copy is found.
"""
import re
import sys
from pathlib import Path

READ = ["sqlserver", "src", "Reports", "tests", "bench"]
SUFFIXES = {".sql", ".cpp", ".h", ".rpt", ".py", ".txt", ".md", ".json", ".csv"}


def main(argv):
    root = Path(argv[1])
    names = sorted({p.stem for p in (root / "hospitaldb" / "procedures").glob("*/*.sql")}, key=len, reverse=True)
    if not names:
        print("no stand-ins found under hospitaldb/procedures", file=sys.stderr)
        return 2
    twin = re.compile(r"\bnsc_(" + "|".join(map(re.escape, names)) + r")\b", re.I)
    this = Path(__file__).resolve()
    found = []
    for folder in READ:
        for path in sorted((root / folder).rglob("*")):
            if not path.is_file() or path.suffix.lower() not in SUFFIXES or path.resolve() == this:
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for m in twin.finditer(text):
                line = text.count("\n", 0, m.start()) + 1
                found.append(f"{path.relative_to(root)}:{line}: {m.group(0)} copies the hospital's {m.group(1)}")
    for f in found:
        print(f)
    print(f"{len(found)} copies of the hospital's procedures" if found
          else f"no copy of the hospital's {len(names)} procedures")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
