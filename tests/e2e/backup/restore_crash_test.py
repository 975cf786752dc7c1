#!/usr/bin/env python3
"""quendel-cli restore killed with SIGKILL at random moments never leaves a damaged store.

    restore_crash_test.py QUENDEL_CLI [RUNS]

A store with the setup of setup.quendelbackup is restored from a large backup (some hundreds of
progressions and Voice Leader files) RUNS times (default 200), each time on a fresh copy and
killed after a random delay: half of the runs anywhere between nothing and a little more than a
whole restore takes, the other half while the restore writes to the store (once its write-ahead
log starts to fill, within a little more than the time whole restores spend from there to their
end). After every kill
the store must pass SQLite's integrity check and hold, in its kv table, exactly what it held
before or exactly what a restore that ran to its end leaves; an automatic backup beside it is
either whole or absent. The figures of both outcomes are printed.
"""
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
FIXTURE = HERE / "setup.quendelbackup"
PROGRESSIONS = HERE.parent / "progressions"
BIG_PROGRESSIONS = 250
BIG_VL_FILES = 150


def big_backup(path):
    """The fixture with many more progressions and Voice Leader files, some replacing its own."""
    backup = json.loads(FIXTURE.read_text())
    progression = json.loads((PROGRESSIONS / "twelve_bar.cprog").read_text())
    vl_file = json.loads((PROGRESSIONS / "turnaround.vlead").read_text())
    kept = backup["chordProgressions"][:1]
    backup["chordProgressions"] = kept + [
        dict(progression, name=f"Progression {i}") for i in range(BIG_PROGRESSIONS)]
    backup["voiceLeaderFiles"] = backup["voiceLeaderFiles"] + [
        dict(vl_file, name=f"Arrangement {i}") for i in range(BIG_VL_FILES)]
    path.write_text(json.dumps(backup, indent=2))


def kv_rows(store):
    """The kv table, row by row; the store must pass the integrity check first."""
    db = sqlite3.connect(store / "quendel.db")
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchall()
        if verdict != [("ok",)]:
            raise AssertionError(f"integrity check: {verdict}")
        return db.execute("SELECT seq, key, value FROM kv ORDER BY seq").fetchall()
    finally:
        db.close()


def restore(cli, store, backup):
    return subprocess.Popen([cli, "restore", "--data-dir", str(store), str(backup)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def whole_automatic_backups(store):
    """Every automatic backup beside the store reads as JSON (a cut one would not)."""
    folder = store / "backups"
    for file in folder.glob("*.quendelbackup") if folder.exists() else []:
        json.loads(file.read_text())


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    cli = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 200
    with tempfile.TemporaryDirectory(prefix="quendel-crash-") as work:
        work = Path(work)
        prepared = work / "prepared"
        subprocess.run([cli, "restore", "--data-dir", str(prepared), str(FIXTURE)], check=True,
                       stdout=subprocess.DEVNULL)
        shutil.rmtree(prepared / "backups")
        before = kv_rows(prepared)
        backup = work / "big.quendelbackup"
        big_backup(backup)

        # A restore that runs to its end: what it leaves, how long it takes, and how long it
        # writes to the store (from when its write-ahead log starts to fill until the store is
        # closed and the log gone).
        durations, writes = [], []
        after = None
        for i in range(3):
            reference = work / f"reference-{i}"
            shutil.copytree(prepared, reference)
            wal = reference / "quendel.db-wal"
            started = time.monotonic()
            process = restore(cli, reference, backup)
            writing = None
            while process.poll() is None:
                filled = wal.exists() and wal.stat().st_size > 0
                if filled and writing is None:
                    writing = time.monotonic()
                elif writing is not None and not wal.exists():
                    break
                time.sleep(0.0005)
            writes.append(time.monotonic() - writing if writing else 0)
            _, errors = process.communicate()
            durations.append(time.monotonic() - started)
            if process.returncode != 0:
                print(f"the reference restore failed: {errors.decode()}", file=sys.stderr)
                return 1
            rows = kv_rows(reference)
            if after is not None and rows != after:
                print("two whole restores left different stores", file=sys.stderr)
                return 1
            after = rows
            shutil.rmtree(reference)
        if after == before:
            print("the big backup changes nothing: the test would prove nothing", file=sys.stderr)
            return 1
        whole = sorted(durations)[1]
        tail = max(sorted(writes)[1], 0.005)
        print(f"a whole restore takes {whole * 1000:.0f} ms, {tail * 1000:.0f} ms of them "
              f"writing to the store; {runs} runs killed after 0 to {whole * 1.25 * 1000:.0f} ms, "
              f"or after 0 to {tail * 1.25 * 1000:.0f} ms of writing")

        rng = random.Random(int(os.environ.get("QUENDEL_CRASH_SEED", "20260101")))
        counts = {"before": 0, "after": 0}
        mid_write = {"before": 0, "after": 0}
        finished = 0
        for run in range(runs):
            store = work / f"run-{run}"
            shutil.copytree(prepared, store)
            wal = store / "quendel.db-wal"
            process = restore(cli, store, backup)
            started = time.monotonic()
            if run % 2:
                time.sleep(rng.uniform(0, whole * 1.25))
            else:
                while process.poll() is None and not (wal.exists() and wal.stat().st_size > 0):
                    time.sleep(0.0005)
                time.sleep(rng.uniform(0, tail * 1.25))
            delay = time.monotonic() - started
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
            else:
                finished += 1
            process.communicate()
            wrote = wal.exists() and wal.stat().st_size > 0
            try:
                rows = kv_rows(store)
                whole_automatic_backups(store)
            except (AssertionError, sqlite3.Error, ValueError) as error:
                print(f"run {run} (killed after {delay * 1000:.0f} ms): {error}", file=sys.stderr)
                return 1
            if rows == before:
                outcome = "before"
            elif rows == after:
                outcome = "after"
            else:
                changed = [key for (_, key, value) in rows
                           if (key, value) not in {(k, v) for (_, k, v) in before}]
                print(f"run {run} (killed after {delay * 1000:.0f} ms): the store is neither as "
                      f"before nor restored; changed keys: {changed[:5]}", file=sys.stderr)
                return 1
            counts[outcome] += 1
            if wrote:
                mid_write[outcome] += 1
            shutil.rmtree(store)

        print(f"{runs} runs: store as before {counts['before']}, fully restored "
              f"{counts['after']} ({finished} restores had finished before the kill)")
        print(f"killed with an unfinished write-ahead log: {mid_write['before']} rolled back, "
              f"{mid_write['after']} committed but not yet checkpointed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
