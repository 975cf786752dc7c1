#!/usr/bin/env python3
"""quendel-cli backup and restore as a user runs them, on data folders made afresh.

    backup_restore_test.py CASE QUENDEL_CLI [QUENDEL_APP]

CASE is one of:
  round_trip  a setup restored into an empty folder, backed up, restored into another empty
              folder and backed up again: both backups hold the setup as the fixture has it
  dry_run     --dry-run previews the figures and leaves the store and the folder as they were
  store_lock  restore is refused while a live process holds the app's lock file, and goes
              ahead once the lock is stale
  data_folder without --data-dir the commands find the folder the app uses
  unreadable  a stored value that cannot be read is left out with a warning; the rest is
              backed up
  too_large   a file over the size a backup may have is refused unread
  app_lock    restore is refused while the app (QUENDEL_APP, started off screen) runs on the
              data folder, and goes ahead once the app has been killed
"""
import hashlib
import json
import os
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
FIXTURE = HERE / "setup.quendelbackup"
# The backup's sections that hold the user's data (the metadata and the context of the backup
# are made anew by every backup).
DATA_SECTIONS = ["userCopedents", "chordProgressions", "voiceLeaderFiles", "favoriteChords"]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(cli, *args):
    """Runs quendel-cli, which must succeed."""
    result = subprocess.run([cli, *map(str, args)], capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(
            f"quendel-cli {' '.join(map(str, args))} exited {result.returncode}\n"
            f"stdout: {result.stdout}\nstderr: {result.stderr}")
    return result


def data_of(backup_file):
    """The user's data in a backup: its data sections and its preferences without the context."""
    backup = json.loads(Path(backup_file).read_text())
    data = {name: backup[name] for name in DATA_SECTIONS}
    preferences = dict(backup["userPreferences"])
    preferences.pop("migrationContext", None)
    data["userPreferences"] = preferences
    return data


def without_dates(backup_file):
    backup = json.loads(Path(backup_file).read_text())
    backup["metadata"].pop("exportDate")
    backup["userPreferences"]["migrationContext"].pop("migrationDate")
    return backup


def sha256(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


def folder_listing(folder):
    return sorted(str(p.relative_to(folder)) for p in Path(folder).rglob("*"))


def round_trip(cli, work):
    first, second = work / "first", work / "second"
    restored = run(cli, "restore", "--data-dir", first, FIXTURE)
    check(restored.stdout.startswith("Import successful: "), restored.stdout)
    run(cli, "backup", "--data-dir", first, "--out", work / "first.quendelbackup")
    run(cli, "restore", work / "first.quendelbackup", "--data-dir", second)
    answer = run(cli, "backup", "--data-dir", second, "--out", work / "second.quendelbackup")
    summary = json.loads(FIXTURE.read_text())["metadata"]["totalItems"]
    check(answer.stdout == f"Backed up {summary} items to {work / 'second.quendelbackup'}\n",
          f"backup answered {answer.stdout!r}")
    check(answer.stderr == "", f"backup warned: {answer.stderr}")

    expected = data_of(FIXTURE)
    for made in ("first", "second"):
        check(data_of(work / f"{made}.quendelbackup") == expected,
              f"the {made} backup does not hold the fixture's data")
    check(without_dates(work / "first.quendelbackup") ==
          without_dates(work / "second.quendelbackup"),
          "the two backups differ in more than their dates")

    # Restoring the same file again changes nothing in the store.
    run(cli, "restore", "--data-dir", second, work / "first.quendelbackup")
    run(cli, "backup", "--data-dir", second, "--out", work / "again.quendelbackup")
    check(without_dates(work / "again.quendelbackup") ==
          without_dates(work / "second.quendelbackup"),
          "restoring the same backup twice changed the store")


def preview_rows(text):
    """The preview's table: each kind's six figures."""
    rows = {}
    for line in text.splitlines():
        parts = line.split()
        if len(parts) >= 7 and all(p.isdigit() for p in parts[-6:]):
            rows[" ".join(parts[:-6])] = [int(p) for p in parts[-6:]]
    return rows


def dry_run(cli, work):
    store = work / "store"
    run(cli, "restore", "--data-dir", store, FIXTURE)

    # A backup that renames one progression, adds a damaged one, and brings one new favourite.
    backup = json.loads(FIXTURE.read_text())
    check(len(backup["chordProgressions"]) >= 2 and backup["userCopedents"]
          and backup["favoriteChords"], "the fixture lacks the data this case needs")
    backup["chordProgressions"][0]["name"] = "A progression not yet stored"
    backup["chordProgressions"].append({"name": "damaged"})
    some_list = next(iter(backup["favoriteChords"].values()))
    new_favorite = dict(some_list["favorites"][0])
    new_favorite["id"] = "a-favourite-not-yet-stored"
    some_list["favorites"].append(new_favorite)
    changed = work / "changed.quendelbackup"
    changed.write_text(json.dumps(backup, indent=2))

    db = store / "quendel.db"
    hash_before, listing_before = sha256(db), folder_listing(store)
    answer = run(cli, "restore", "--data-dir", store, changed, "--dry-run")
    check(sha256(db) == hash_before, "--dry-run changed the store")
    check(folder_listing(store) == listing_before, "--dry-run changed the data folder")
    check("Dry run: nothing was changed." in answer.stdout, answer.stdout)

    favourites = sum(len(v["favorites"]) for v in backup["favoriteChords"].values())
    progressions = len(backup["chordProgressions"])
    copedents = len(backup["userCopedents"])
    vl_files = len(backup["voiceLeaderFiles"])
    #                          total         new  overwrites  conflicts  duplicates  refused
    expected = {
        "copedents": [copedents, 0, 0, copedents, 0, 0],
        "progressions": [progressions, 1, progressions - 2, 0, 0, 1],
        "Voice Leader files": [vl_files, 0, vl_files, 0, 0, 0],
        "favourite chords": [favourites, 1, 0, 0, favourites - 1, 0],
    }
    rows = preview_rows(answer.stdout)
    check(rows == expected, f"the preview shows {rows}, not {expected}:\n{answer.stdout}")
    conflicts = copedents + progressions - 2 + vl_files
    check(f"Conflicts in total: {conflicts}\n" in answer.stdout, answer.stdout)
    check("Import finished with problems: " in answer.stdout, answer.stdout)

    # A dry run into a folder without a store creates none.
    empty = work / "nothing-here"
    answer = run(cli, "restore", "--dry-run", FIXTURE, "--data-dir", empty)
    check(not empty.exists(), "--dry-run created the data folder")
    check(preview_rows(answer.stdout)["copedents"][:2] == [copedents, copedents],
          answer.stdout)

    # The real restore then does what the preview said.
    answer = run(cli, "restore", "--data-dir", store, changed)
    check(answer.stdout.startswith("Import finished with problems: "), answer.stdout)
    check("1 damaged progressions refused" in answer.stdout, answer.stdout)
    check(sha256(db) != hash_before, "the restore changed nothing")
    check(len(list((store / "backups").glob("Quendel-Auto-Backup-*.quendelbackup"))) == 2,
          "the restore left no automatic backup beside the first one")


def finished_pid():
    process = subprocess.Popen(["true"])
    process.wait()
    return process.pid


def store_lock(cli, work):
    store = work / "store"
    run(cli, "restore", "--data-dir", store, FIXTURE)
    host = socket.gethostname()
    lock = store / "quendel.lock"
    cases = [
        # what, lock file text, whether restore is refused
        ("this test's live process", f"{os.getpid()}\nquendel\n{host}\n", True),
        ("a live process, no host named", f"{os.getpid()}\n", True),
        ("a process on another host", f"{finished_pid()}\nquendel\nelsewhere.invalid\n", True),
        ("a process that has ended", f"{finished_pid()}\nquendel\n{host}\n", False),
        ("an empty lock file", "", False),
        ("no lock file", None, False),
    ]
    for what, text, refused in cases:
        if text is None:
            lock.unlink(missing_ok=True)
        else:
            lock.write_text(text)
        db_hash = sha256(store / "quendel.db")
        for args in ([], ["--dry-run"]):
            result = subprocess.run([cli, "restore", "--data-dir", store, FIXTURE, *args],
                                    capture_output=True, text=True)
            if refused:
                check(result.returncode == 2 and result.stdout == "" and
                      result.stderr.count("\n") == 1 and "is in use by" in result.stderr,
                      f"{what} {args}: not refused in one line: {result.returncode} "
                      f"{result.stdout!r} {result.stderr!r}")
                check(sha256(store / "quendel.db") == db_hash, f"{what}: the store changed")
            else:
                check(result.returncode == 0, f"{what} {args}: refused: {result.stderr}")
    # A running app's lock is never taken away.
    lock.write_text(f"{os.getpid()}\nquendel\n{host}\n")
    subprocess.run([cli, "restore", "--data-dir", store, FIXTURE], capture_output=True)
    check(lock.read_text() == f"{os.getpid()}\nquendel\n{host}\n", "the lock file was touched")


def data_folder(cli, work):
    home = work / "home"
    env = {k: v for k, v in os.environ.items()
           if k not in ("QUENDEL_DATA_DIR", "XDG_DATA_HOME", "HOME")}
    cases = [
        # what, environment, the folder the commands use
        ("the app's variable", {"QUENDEL_DATA_DIR": str(work / "mine"), "HOME": str(home),
                                "XDG_DATA_HOME": str(work / "xdg")}, work / "mine"),
        ("the XDG data home", {"HOME": str(home), "XDG_DATA_HOME": str(work / "xdg")},
         work / "xdg" / "Quendel" / "Quendel"),
        ("a relative XDG data home", {"HOME": str(home), "XDG_DATA_HOME": "relative"},
         home / ".local" / "share" / "Quendel" / "Quendel"),
        ("the home folder", {"HOME": str(home)}, home / ".local" / "share" / "Quendel" / "Quendel"),
    ]
    for what, extra, folder in cases:
        result = subprocess.run([cli, "restore", FIXTURE], capture_output=True, text=True,
                                env={**env, **extra})
        check(result.returncode == 0, f"{what}: {result.stderr}")
        check((folder / "quendel.db").is_file(), f"{what}: no store in {folder}")
        out = work / "out.quendelbackup"
        result = subprocess.run([cli, "backup", "--out", out], capture_output=True, text=True,
                                env={**env, **extra})
        check(result.returncode == 0 and data_of(out) == data_of(FIXTURE),
              f"{what}: backup of another folder: {result.stderr}")
        shutil.rmtree(folder)
    check(not (Path.cwd() / "relative").exists(), "a relative XDG data home was used")


def unreadable(cli, work):
    store = work / "store"
    run(cli, "restore", "--data-dir", store, FIXTURE)
    db = sqlite3.connect(store / "quendel.db")
    with db:
        db.execute("UPDATE kv SET value = '{damaged' WHERE key = 'customCopedents'")
    db.close()
    out = work / "out.quendelbackup"
    answer = run(cli, "backup", "--data-dir", store, "--out", out)
    check(answer.stdout.startswith("Backed up ") and answer.stdout.count("\n") == 1,
          answer.stdout)
    check(answer.stderr.count("\n") == 1 and "could not read customCopedents" in answer.stderr,
          f"no warning naming the damaged value: {answer.stderr!r}")
    data = data_of(out)
    check(data["userCopedents"] == [], "the damaged value went into the backup")
    expected = data_of(FIXTURE)
    check(data["chordProgressions"] == expected["chordProgressions"],
          "the readable values did not go into the backup")


def too_large(cli, work):
    # A sparse file one byte over the 64 MiB a backup may have: refused before it is read.
    big = work / "big.quendelbackup"
    with open(big, "wb") as file:
        file.truncate(64 * 1024 * 1024 + 1)
    result = subprocess.run([cli, "restore", "--data-dir", work / "store", big],
                            capture_output=True, text=True)
    check(result.returncode == 2 and result.stderr.count("\n") == 1 and
          "larger than 64 MiB" in result.stderr, f"not refused: {result.stderr!r}")


def app_lock(cli, work, app):
    store = work / "store"
    run(cli, "restore", "--data-dir", store, FIXTURE)
    lock = store / "quendel.lock"
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([app, "--data-dir", str(store)], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 60
        while not lock.exists() and process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.1)
        check(lock.exists(), "the app made no lock file")
        check(lock.read_text().split("\n")[0] == str(process.pid),
              f"the lock file does not name the app's process: {lock.read_text()!r}")
        result = subprocess.run([cli, "restore", "--data-dir", store, FIXTURE],
                                capture_output=True, text=True)
        check(result.returncode == 2 and f"process {process.pid}" in result.stderr,
              f"restore went ahead while the app ran: {result.returncode} {result.stderr!r}")
    finally:
        process.kill()
        process.wait()
    # The lock of an app that was killed is stale.
    check(lock.exists(), "the killed app's lock file is gone: the case proves less")
    run(cli, "restore", "--data-dir", store, FIXTURE)


CASES = {"round_trip": round_trip, "dry_run": dry_run, "store_lock": store_lock,
         "data_folder": data_folder, "unreadable": unreadable, "too_large": too_large,
         "app_lock": app_lock}


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="quendel-backup-") as work:
        try:
            CASES[sys.argv[1]](sys.argv[2], Path(work), *sys.argv[3:])
        except Failure as failure:
            print(f"FAILED {sys.argv[1]}: {failure}", file=sys.stderr)
            return 1
    print(f"{sys.argv[1]}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
