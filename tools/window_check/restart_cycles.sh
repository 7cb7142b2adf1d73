#!/usr/bin/env bash
# Starts Qorvel again and again under a real window manager (openbox on a virtual X screen) and checks that the
# main window comes back where it was closed: the frame's top-left corner, the client size and the values kept
# in dat/bzinit.ini stay the same from one start to the next, and the title bar lies on the screen.
#
#   restart_cycles.sh [qorvel-binary] [cycles]
#
# Defaults: build/src/app/qorvel of this tree and 10 cycles. Environment:
#   SCREEN=1366x768   size of the virtual screen
#   OUT=<dir>         also keep a screenshot of the first and the last start of each scenario there
#
# Three scenarios, each on a fresh copy of resources/program: no bzinit.ini (the first-start layout), a stored
# normal layout, and a stored position whose title bar lies off the screen (brought back on the first start,
# then kept). Each start is closed as a user does: the window manager's close, then Enter on the question.
#
# Prints one line per start and "PASS" or "FAIL" per scenario; exits 0 when every scenario passes, 1 when one
# fails, 2 when a tool is missing. Needs Xvfb, openbox, xdotool, wmctrl, xprop, xwininfo, import (ImageMagick, only with
# OUT), wmctrl and iconv. It starts its own X server and window manager and stops only those.

set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bin=${1:-$here/build/src/app/qorvel}
cycles=${2:-10}
screen=${SCREEN:-1366x768}
out=${OUT:-}

for tool in Xvfb openbox xdotool wmctrl xprop xwininfo iconv; do
    command -v "$tool" >/dev/null || {
        echo "missing: $tool (apt-get install -y xvfb openbox xdotool wmctrl x11-utils)"
        exit 2
    }
done
[ -x "$bin" ] || { echo "no program at $bin (build first)"; exit 2; }
[ -z "$out" ] || { command -v import >/dev/null || { echo "missing: import (imagemagick)"; exit 2; }; mkdir -p "$out"; }

work=$(mktemp -d)
xpid="" obpid=""
cleanup() {
    [ -n "$obpid" ] && kill "$obpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the fd.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 2; }
export DISPLAY=":$(head -1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
obpid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# The [window] key of the settings file, or "-" when missing.
ini_value() {
    local v
    v=$(iconv -f gbk -t utf-8 "$1" 2>/dev/null |
        awk -v key="$2" 'BEGIN{IGNORECASE=1} /^\[/{inw = tolower($0) ~ /^\[window\]/} inw && tolower($0) ~ "^"key"=" {sub(/^[^=]*=/,""); sub(/\r$/,""); print; exit}')
    echo "${v:--}"
}

# One start: waits for the window, prints "frame-x frame-y client-w client-h", then closes it.
one_start() {
    local home=$1 shot=$2 pid win box extents l r t b x y w h i
    QORVEL_HOME=$home "$bin" >>"$work/app.log" 2>&1 &
    pid=$!
    win=""
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --pid "$pid" --name 'Qorvel' 2>/dev/null | head -1)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "no window"; kill "$pid"; return 1; }
    # Let the window manager finish placing and decorating it.
    for _ in $(seq 50); do
        extents=$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')
        [ -n "$extents" ] && break
        sleep 0.1
    done
    sleep 1
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    x=$(xwininfo -id "$win" | awk '/Absolute upper-left X/{print $NF}')
    y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/{print $NF}')
    w=$(xwininfo -id "$win" | awk '/  Width:/{print $NF}')
    h=$(xwininfo -id "$win" | awk '/  Height:/{print $NF}')
    [ -n "$shot" ] && import -window root "$shot"
    echo "$((x - l)) $((y - t)) $w $h $t"
    # Close as a user does: the window manager's close button, then Enter on "确定要关闭软件吗？" (Yes).
    wmctrl -i -c "$win"
    for i in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        # The question is the program's other visible window.
        box=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$win" | head -1)
        [ -n "$box" ] && xdotool key --window "$box" Return 2>/dev/null
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then echo "did not close" >&2; kill "$pid"; return 1; fi
    wait "$pid" 2>/dev/null
    return 0
}

scenario() {
    local name=$1 settings=$2 home first="" line fx fy cw ch title saved ok=1 n shot sw sh
    home="$work/$name/"
    mkdir -p "$home"
    cp -r "$here/resources/program/." "$home"
    if [ -n "$settings" ]; then
        printf '%b' "$settings" >"$home/dat/bzinit.ini"
    else
        rm -f "$home/dat/bzinit.ini"
    fi
    sw=${screen%x*}
    sh=${screen#*x}
    echo "== $name (screen $screen)"
    printf '%-6s %-22s %-30s %s\n' start "frame x,y  client w×h" "saved left,top,width,height" note
    for n in $(seq "$cycles"); do
        shot=""
        [ -n "$out" ] && { [ "$n" = 1 ] || [ "$n" = "$cycles" ]; } && shot="$out/${name}_start$n.png"
        line=$(one_start "$home" "$shot") || { echo "start $n failed: $line"; ok=0; break; }
        read -r fx fy cw ch title <<<"$line"
        saved="$(ini_value "$home/dat/bzinit.ini" left),$(ini_value "$home/dat/bzinit.ini" top),$(ini_value "$home/dat/bzinit.ini" width),$(ini_value "$home/dat/bzinit.ini" height)"
        note=""
        if [ "$fy" -lt 0 ] || [ $((fy + title)) -gt "$sh" ] || [ "$fx" -ge "$sw" ] || [ $((fx + cw)) -le 0 ]; then
            note="title bar off the screen"
            ok=0
        fi
        if [ "$saved" != "$fx,$fy,$cw,$ch" ]; then
            note="$note saved differs from shown"
            ok=0
        fi
        if [ -z "$first" ]; then
            first="$fx,$fy,$cw,$ch"
        elif [ "$first" != "$fx,$fy,$cw,$ch" ]; then
            note="$note moved since start 1"
            ok=0
        fi
        printf '%-6s %-22s %-30s %s\n' "$n" "$fx,$fy ${cw}×$ch" "$saved" "$note"
    done
    if [ $ok = 1 ]; then echo "PASS $name: the same place after $cycles starts"; else echo "FAIL $name"; fi
    [ $ok = 1 ]
}

status=0
scenario no-settings-file "" || status=1
scenario stored-layout '[window]\r\nleft=60\r\ntop=40\r\nwidth=1180\r\nheight=600\r\nstate=0\r\n' || status=1
scenario title-bar-off-screen '[window]\r\nleft=-3000\r\ntop=-200\r\nwidth=900\r\nheight=600\r\nstate=0\r\n' ||
    status=1
exit $status
