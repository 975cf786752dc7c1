#!/usr/bin/env bash
# Every quendel-cli command that writes --out refuses a target that is there and is no regular
# file (a FIFO, a folder, a device, a link to a FIFO): one line on standard error naming it, exit
# status 2, and the target left as it was. A regular file is written over as before. Every target
# lives in a folder of its own: a writer that follows a link must never reach the system's own
# devices.
# Usage: cli_out_target.sh QUENDEL_CLI PROGRESSIONS_DIR BACKUPS_DIR
set -u
cli="$1"
progressions="$2"
backups="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$cli" restore --data-dir "$work/data" "$backups/setup.quendelbackup" >/dev/null 2>&1; then
    echo "cannot make the store to back up" >&2
    exit 1
fi

# The commands, each without its --out.
commands=("chart --copedent default-varo_e9_3p_5kl_1hs --root E --type 7"
    "render --notes A4"
    "render --progression $progressions/twelve_bar.cprog --copedent default-varo_e9_3p_5kl_1hs"
    "midi --progression $progressions/twelve_bar.cprog --copedent default-varo_e9_3p_5kl_1hs"
    "backup --data-dir $work/data")

# The targets: a name, how to make it, and the test that it is still what it was.
targets=(fifo folder link)
make_target() {
    case "$1" in
    fifo) mkfifo "$2" ;;
    folder) mkdir "$2" ;;
    link) mkfifo "$2.fifo" && ln -s "$2.fifo" "$2" ;;
    device) mknod "$2" c 1 3 2>/dev/null ;;
    esac
}
unchanged() {
    case "$1" in
    fifo) [ -p "$2" ] ;;
    folder) [ -d "$2" ] && [ -z "$(ls -A "$2")" ] ;;
    link) [ -L "$2" ] && [ "$(readlink "$2")" = "$2.fifo" ] && [ -p "$2.fifo" ] ;;
    device) [ -c "$2" ] ;;
    esac
}
# A device node of its own where this user may make one.
if make_target device "$work/probe"; then
    targets+=(device)
fi

echo old >"$work/old"
passed=0
failed=0
n=0
for command in "${commands[@]}"; do
    for kind in "${targets[@]}"; do
        n=$((n + 1))
        target="$work/target-$n-$kind"
        make_target "$kind" "$target"
        # shellcheck disable=SC2086  # the command is a list of words
        message=$(timeout 60 "$cli" $command --out "$target" 2>&1 >/dev/null)
        status=$?
        lines=$(printf '%s\n' "$message" | wc -l)
        if [ "$status" -eq 2 ] && [ "$lines" -eq 1 ] &&
            [[ "$message" == *"$target"*"is not a regular file"* ]] &&
            unchanged "$kind" "$target" &&
            [ -z "$(ls "$work" | grep -F "target-$n-$kind." | grep -vxF "target-$n-$kind.fifo")" ]; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
            echo "FAIL: $command --out <$kind>: status $status, '$message'" >&2
        fi
    done
    # A regular file is replaced by the new one.
    n=$((n + 1))
    target="$work/target-$n-regular"
    cp "$work/old" "$target"
    # shellcheck disable=SC2086
    if timeout 60 "$cli" $command --out "$target" >/dev/null 2>&1 && [ -f "$target" ] &&
        ! cmp -s "$work/old" "$target"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $command --out <regular file>: not written" >&2
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
