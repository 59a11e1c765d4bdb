# A private X session as on a user's machine: the Xvfb server, the openbox window manager and the
# trayer tray. Sourced by the scripts that show windows: start_x_session starts it (three tries),
# exports DISPLAY, and the session ends with the script. Whatever the session's programs keep
# (openbox's log and cache) stays in its temporary folder, never in the user's home.
session_pids=()
session_log=$(mktemp -d)
end_session_processes() {
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  session_pids=()
}
end_session() {
  end_session_processes
  rm -rf "$session_log"
}
trap end_session EXIT

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" > /dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Runs a program of the session with its per-user folders inside the session's temporary folder
# (and the system's own configuration, the same on every machine).
in_session_home() {
  XDG_CACHE_HOME="$session_log/home/cache" XDG_CONFIG_HOME="$session_log/home/config" \
    XDG_DATA_HOME="$session_log/home/data" XDG_STATE_HOME="$session_log/home/state" "$@"
}

# Starts Xvfb, openbox and trayer; on failure says why in session_error and returns 1.
start_session() {
  end_session_processes
  rm -rf "${session_log:?}"/*
  mkdir -p "$session_log/home/cache" "$session_log/home/config" "$session_log/home/data" "$session_log/home/state"
  # The X server picks a free display itself and tells its number.
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> "$session_log/display" > "$session_log/xvfb.log" 2>&1 &
  session_pids+=($!)
  wait_for 100 test -s "$session_log/display" || { session_error="Xvfb не сообщил номер экрана"; return 1; }
  export DISPLAY=":$(head -n1 "$session_log/display")"
  wait_for 100 xdpyinfo || { session_error="экран $DISPLAY не отвечает"; return 1; }
  in_session_home openbox --sm-disable > "$session_log/openbox.log" 2>&1 &
  session_pids+=($!)
  wait_for 100 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { session_error="openbox не запустился"; return 1; }
  in_session_home trayer --edge bottom --align right --SetDockType true > "$session_log/trayer.log" 2>&1 &
  session_pids+=($!)
  wait_for 100 sh -c 'xwininfo -root -tree | grep -q "(\"panel\" \"trayer\")"' ||
    { session_error="trayer не запустился"; return 1; }
  # Keys that tests press through xdotool can miss their release in Xvfb; with auto-repeat on, such a
  # key (Escape, say) would keep pressing itself into whatever window comes next, even the next
  # program's. Set last: the window manager resets the keyboard when it starts.
  xset r off
  xset q | grep -q "auto repeat:  off" || { session_error="не удалось выключить автоповтор клавиш"; return 1; }
}

# A session that fails to come up once (a display taken meanwhile, a slow start) gets two more tries.
start_x_session() {
  session_error=""
  for attempt in 1 2 3; do
    start_session && return 0
    echo "Сеанс X не запустился ($attempt): $session_error" >&2
    cat "$session_log"/*.log >&2 || true
  done
  return 1
}
