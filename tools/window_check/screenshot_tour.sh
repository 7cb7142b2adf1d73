#!/usr/bin/env bash
# Shows every window and message box of Qorvel under openbox on a virtual 1366×768 screen and takes a screenshot
# of the whole screen at each, to look at what a user sees (frames, captions, empty strips, cut controls).
#
#   screenshot_tour.sh <output-dir> [qorvel-binary]
#
# The main window starts from a stored layout (frame at 60,40, client 1180×660), so the controls of the main
# window lie at known places; the dialogs' buttons are found from their corners. Prints the path of each
# screenshot. Needs Xvfb, openbox, xdotool, wmctrl, xwininfo and import (ImageMagick). It starts its own X server,
# window manager and program and stops only those.

set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: screenshot_tour.sh <output-dir> [qorvel-binary]}
bin=${2:-$here/build/src/app/qorvel}
for tool in Xvfb openbox xdotool wmctrl xwininfo import; do
    command -v "$tool" >/dev/null || { echo "missing: $tool"; exit 2; }
done
[ -x "$bin" ] || { echo "no program at $bin (build first)"; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
xpid="" obpid="" pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$obpid" ] && kill "$obpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
obpid=$!
sleep 1

settle() { sleep "${1:-0.8}"; }
shot() {
    settle
    import -window root "$out/$1.png"
    echo "$out/$1.png"
}
click() { xdotool mousemove "$1" "$2" click 1; }
# The client rectangle "x y w h" of the program's newest visible window other than the main window.
dialog_rect() {
    local w
    w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$main" | tail -1)
    [ -n "$w" ] || return 1
    xwininfo -id "$w" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /  Width:/{w=$NF}
        /  Height:/{h=$NF} END{print x, y, w, h}'
}
# Clicks at an offset from a corner of the current dialog: corner is tl, tr, bl or br.
dialog_click() {
    local x y w h
    read -r x y w h <<<"$(dialog_rect)"
    case $1 in
    tl) click $((x + $2)) $((y + $3)) ;;
    tr) click $((x + w + $2)) $((y + $3)) ;;
    bl) click $((x + $2)) $((y + h + $3)) ;;
    br) click $((x + w + $2)) $((y + h + $3)) ;;
    esac
}
start() {
    QORVEL_HOME=$1 "$bin" >>"$work/app.log" 2>&1 &
    pid=$!
    main=""
    for _ in $(seq 100); do
        main=$(xdotool search --onlyvisible --pid "$pid" --name 'Qorvel' 2>/dev/null | head -1)
        [ -n "$main" ] && break
        sleep 0.1
    done
    settle 1
}

home="$work/home/"
mkdir -p "$home"
cp -r "$here/resources/program/." "$home"
printf '[window]\r\nleft=60\r\ntop=40\r\nwidth=1180\r\nheight=660\r\nstate=0\r\n' >"$home/dat/bzinit.ini"

start "$home"
shot 01_main
wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
shot 02_main_maximised
wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
settle
click 1130 595 # 排八字
shot 03_main_cast

# The coordinate editor, its question, its confirmation and its refusal.
xdotool key alt+t
settle 0.4
xdotool key Return
shot 04_coordinate_editor
dialog_click br -50 -25 # 修改
shot 05_coordinate_question
xdotool key y
shot 06_coordinate_done
xdotool key Return
settle 0.4
dialog_click tl 63 78 # longitude degrees
xdotool key ctrl+a
xdotool type 500
dialog_click br -50 -25
settle 0.5
xdotool key y
shot 07_coordinate_refused
xdotool key Return
settle 0.4
xdotool key Escape
settle 0.4

# The usual-place dialog through "未知地", its save notice and its refusal of an empty name.
click 1130 515
settle 0.5
xdotool key Home Return
settle 0.5
click 1130 515
settle 0.5
xdotool key End Return
shot 08_usual_place
dialog_click bl 50 -24 # 保存
shot 09_usual_place_saved
xdotool key Return
settle 0.4
dialog_click tl 165 22 # 地名
xdotool key ctrl+a BackSpace
dialog_click br -137 -24 # 确定
shot 10_usual_place_no_name
xdotool key Return
settle 0.4
xdotool key Escape
settle 0.4

# The main window's own questions and notices.
click 1130 103 # 新建
shot 11_new_case_question
xdotool key Escape
settle 0.4
click 1110 180 # year
xdotool key ctrl+a
xdotool type 0
click 1130 595
shot 12_year_refused
xdotool key Return
settle 0.4
click 1110 180
xdotool key ctrl+a
xdotool type 1990
click 1140 437 # name
xdotool key ctrl+a
xdotool type 'a*b'
click 1130 595
shot 13_name_cleaned
xdotool key Return
settle 0.4
click 1211 546 # the city search button
shot 14_city_search_input
xdotool key Escape
settle 0.4
wmctrl -i -c "$main"
shot 15_close_question
xdotool key Return
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
pid=""

# A case database that cannot be opened: the notice at start.
rm -rf "$home/dat/Vorn.db"
mkdir "$home/dat/Vorn.db"
QORVEL_HOME=$home "$bin" >>"$work/app.log" 2>&1 &
pid=$!
sleep 2
shot 16_database_notice
