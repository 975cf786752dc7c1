#!/usr/bin/env python3
"""The app's store survives its writer being killed with SIGKILL at random moments.

    store_crash_test.py STORE_WRITER [RUNS]

store_writer adds custom copedents and favourites to one store, a change at a time, and reports
each change once it is committed. It is killed RUNS times (default 200) after a random delay, on
the same store, so that the store grows across the runs. After every kill the store must pass
SQLite's integrity check, both values must read as JSON, and they must hold at least what the
writer had reported as committed (at most one change more: the kill may fall between the commit
and its report). The figures are printed.
"""
import json
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def stored(db_path):
    db = sqlite3.connect(db_path)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchall()
        if verdict != [("ok",)]:
            raise AssertionError(f"integrity check: {verdict}")
        rows = dict(db.execute("SELECT key, value FROM kv").fetchall())
    finally:
        db.close()
    copedents = json.loads(rows.get("customCopedents", "[]"))
    favourites = json.loads(rows.get("favoriteChords", "{}"))
    mine = favourites.get("custom-1", {}).get("favorites", [])
    return len(copedents), len(mine)


def main():
    writer = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    rng = random.Random(17)
    killed_while_writing = 0
    with tempfile.TemporaryDirectory() as tmp:
        db_path = Path(tmp) / "quendel.db"
        reported = {"copedents": 0, "favourites": 0}
        for run in range(runs):
            process = subprocess.Popen([writer, str(db_path)], stdout=subprocess.PIPE, text=True)
            time.sleep(rng.uniform(0.0, 0.25))
            process.send_signal(signal.SIGKILL)
            output, _ = process.communicate()
            if process.returncode == -signal.SIGKILL:
                killed_while_writing += 1
            for line in output.splitlines():
                kind, count = line.split()
                reported[kind] = max(reported[kind], int(count))
            copedents, favourites = stored(db_path)
            for kind, count in (("copedents", copedents), ("favourites", favourites)):
                if count < reported[kind]:
                    raise AssertionError(
                        f"run {run}: {kind} {count} stored, {reported[kind]} reported committed")
                # A commit whose report the kill cut off counts from now on.
                reported[kind] = count
        print(f"{runs} kills ({killed_while_writing} while the writer ran): integrity ok every "
              f"time, no committed change lost; the store ended with {reported['copedents']} "
              f"copedents and {reported['favourites']} favourites")


if __name__ == "__main__":
    main()
