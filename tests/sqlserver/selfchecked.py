"""The main of a check that first proves itself on a small made-up tree: a
check that finds nothing on a tree made to hold faults proves nothing."""

import sys
import tempfile
from pathlib import Path


def run(argv, usage, self_check, check, passed):
    """Runs self_check(tmp) and check(argv[1]); prints each problem, or `passed`."""
    if len(argv) != 2:
        print(f"usage: {usage}", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as tmp:
        problems = self_check(Path(tmp))
    problems += check(Path(argv[1]))
    for p in problems:
        print(p)
    print(f"{len(problems)} problems" if problems else passed)
    return 1 if problems else 0
