#!/usr/bin/env bash
# kav-fensterwache on a private Xvfb with openbox: a window of the watched command passes, a
# window started by the window manager or by anyone else ends the run at once with its name
# and class, and the command's exit code comes through otherwise.
# Usage: tst_fensterwache.sh PATH_TO_KAV_FENSTERWACHE
set -uo pipefail
watch=${1:?usage: tst_fensterwache.sh KAV_FENSTERWACHE}
work=$(mktemp -d "${TMPDIR:-/tmp}/kav-fensterwache.XXXXXX")
xvfb= wm= stray=
cleanup() {
    for pid in $stray $wm $xvfb; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# -noreset: between the two window managers no client is connected, and a server that resets
# then refuses the next one for a moment.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
export HOME=$work XDG_CONFIG_HOME=$work/config DBUS_SESSION_BUS_ADDRESS=unix:path=$work/kein-bus

# start_wm [STARTUP_COMMAND]: openbox, optionally starting a program of its own.
start_wm() {
    [ -n "$wm" ] && { kill "$wm"; wait "$wm" 2>/dev/null; }
    openbox --sm-disable --startup "${1:-true}" >"$work/wm.log" 2>&1 &
    wm=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    cat "$work/wm.log" >&2
    echo "FAIL: openbox did not start" >&2
    exit 1
}

# run NAME EXPECTED_CODE EXPECTED_TEXT COMMAND...: the watcher's code and what it said.
run() {
    local name=$1 want=$2 text=$3; shift 3
    local start=$SECONDS rc=0
    "$watch" "$wm" "$@" >"$work/out" 2>&1 || rc=$?
    if [ "$rc" != "$want" ]; then
        fail "$name: exit code $rc, expected $want; it said: $(cat "$work/out")"
    elif [ -n "$text" ] && ! grep -qF -- "$text" "$work/out"; then
        fail "$name: expected \"$text\" in: $(cat "$work/out")"
    elif [ $((SECONDS - start)) -gt 15 ]; then
        fail "$name: took $((SECONDS - start)) s, the command was not stopped at once"
    else
        echo "PASS: $name"
    fi
}

start_wm
run "the command's own window, framed by the window manager" 0 "" \
    xmessage -name eigenes -timeout 1 "Fenster der Tests"
run "the command's exit code" 5 "" sh -c 'exit 5'

xmessage -name fremdes "Von niemandem" >/dev/null 2>&1 &
stray=$!
run "a window of another program" 3 '"fremdes" (WM_CLASS fremdes, Xmessage)' sleep 60
kill "$stray" 2>/dev/null; wait "$stray" 2>/dev/null; stray=

# As a wallpaper helper of the window manager would: a message window of its own.
start_wm "xmessage -name hintergrund 'Kein Programm für das Hintergrundbild'"
run "a window a program of the window manager opened" 3 '"hintergrund" (WM_CLASS hintergrund, Xmessage)' sleep 60
grep -qF "started by the window manager" "$work/out" || fail "not said who started it: $(cat "$work/out")"

exit "$failed"
