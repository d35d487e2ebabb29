#!/usr/bin/env bash
# Stops the private CUPS scheduler that start.sh FOLDER started, by its process id.
set -uo pipefail

dir=${1:?usage: stop.sh FOLDER}
pidfile="$dir/cupsd.pid"
[ -f "$pidfile" ] || exit 0
pid=$(cat "$pidfile")
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
fi
rm -f "$pidfile" "$dir/cups.sock"
echo "private CUPS scheduler stopped"
