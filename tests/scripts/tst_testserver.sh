#!/usr/bin/env bash
# scripts/fb-test-server: starts at the same moment each end with a server of their own; a
# server tied to a process stops when that process is killed or interrupted, also in the
# middle of the start. Both test servers' fixtures: a ctest that runs the fixture's start and
# stop twice (--repeat) runs them cleanly.
# Usage: tst_testserver.sh SOURCE_DIR
set -uo pipefail
fb=${1:?usage: tst_testserver.sh SOURCE_DIR}/scripts/fb-test-server
cups=$1/scripts/cups-test-server
work=$(mktemp -d "${TMPDIR:-/tmp}/kav-fbtest.XXXXXX")
cleanup() {
    local d
    for d in "$work"/*/; do [ -d "$d" ] && bash "$fb" stop "$d" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
pass() { echo "PASS: $*"; }
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port_of() { sed -n 's|^export KAV_FB_SERVER=127.0.0.1/||p' "$1/env"; }
# gone PID: whether the process ends within 10 s (a zombie has ended).
gone() {
    local state
    for _ in $(seq 100); do
        state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null)
        [ -z "$state" ] || [ "$state" = Z ] && return 0
        sleep 0.1
    done
    return 1
}

# Three at the same moment: three ports, and stopping one leaves the other two answering.
for x in a b c; do bash "$fb" start "$work/$x" >/dev/null 2>"$work/$x.log" & done
wait
ports=()
for x in a b c; do
    [ -s "$work/$x/env" ] || { fail "start $x: $(cat "$work/$x.log")"; continue; }
    ports+=("$(port_of "$work/$x")")
done
if [ "$(printf '%s\n' "${ports[@]}" | sort -u | wc -l)" != 3 ]; then
    fail "three starts at the same moment were given the ports ${ports[*]}"
else
    bash "$fb" stop "$work/a" 2>/dev/null
    if answers "${ports[0]}" || ! answers "${ports[1]}" || ! answers "${ports[2]}"; then
        fail "after stopping the first of ${ports[*]}, the wrong servers answer"
    else
        pass "starts at the same moment: a server and a port each"
    fi
fi
bash "$fb" stop "$work/b" 2>/dev/null &
bash "$fb" stop "$work/c" 2>/dev/null &

# Tied to a process that is killed.
{ sleep 300 & } 2>/dev/null
disown
owner=$!
if bash "$fb" start "$work/d" "$owner" >/dev/null 2>"$work/d.log"; then
    server=$(<"$work/d/firebird.pid")
    kill -KILL "$owner"
    gone "$server" && pass "the owner killed: the server stops" || fail "server $server outlived its killed owner"
else
    fail "start with an owner: $(cat "$work/d.log")"
    kill -KILL "$owner"
fi

# A process group interrupted (Ctrl-C) while its start is still waiting for the server; the
# owner ends on the interrupt as a test process does.
# (An asynchronous command starts with SIGINT ignored; a terminal's foreground job has it.)
setsid env --default-signal=INT bash -c 'trap "exit 130" INT; "$1" start "$2" $$ >/dev/null 2>&1; sleep 300 & wait' _ "$fb" "$work/e" &
group=$!
for _ in $(seq 200); do [ -s "$work/e/firebird.pid" ] && break; sleep 0.05; done
if [ -s "$work/e/firebird.pid" ]; then
    kill -INT -- "-$group"
    server=$(<"$work/e/firebird.pid")
    watcher=$(cat "$work/e/watch.pid" 2>/dev/null)
    if ! gone "$group"; then
        fail "the interrupted owner did not end"
    elif ! gone "$(<"$work/e/firebird.pid")" || ! gone "$server"; then
        fail "server $server outlived the interrupted start"
    elif [ -n "$watcher" ] && ! gone "$watcher"; then
        fail "the watcher $watcher outlived the server"
    else
        pass "interrupted during the start: nothing left"
    fi
else
    fail "the start in $work/e started no server"
fi
kill -KILL -- "-$group" 2>/dev/null
wait "$group" 2>/dev/null

wait
# ctest --repeat until-fail:2: the fixture's start twice, then its stop twice, from one ctest.
for kind in fb cups; do
    script=${!kind} d=$work/fixture-$kind
    out=$(bash -c 'set -e; f=$1 d=$2
        bash "$f" fixture "$d"; bash "$f" fixture "$d"; cat "$d"/*.pid
        bash "$f" fixture-stop "$d"; bash "$f" fixture-stop "$d"; exit 0' _ "$script" "$d" 2>&1)
    rc=$?
    pids=$(grep -E '^[0-9]+$' <<<"$out")
    left=
    for pid in $pids; do gone "$pid" || left="$left $pid"; done
    if [ "$rc" != 0 ]; then
        fail "$kind: the fixture twice from one ctest: exit $rc: $out"
    elif [ -z "$pids" ] || [ -n "$left" ] || [ -e "$d/env" ]; then
        fail "$kind: the fixture twice from one ctest left processes ($left): $out"
    else
        pass "$kind: the fixture's start and stop twice from one ctest"
    fi
done

exit "$failed"
