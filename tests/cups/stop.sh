#!/usr/bin/env bash
# Stops the private CUPS scheduler that start.sh FOLDER LOGS started, by its process id, and
# removes FOLDER (the logs stay).
set -uo pipefail

dir=${1:?usage: stop.sh FOLDER}
pidfile="$dir/cupsd.pid"
if [ -f "$pidfile" ]; then
  pid=$(cat "$pidfile")
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
  fi
  echo "private CUPS scheduler stopped"
fi
# Only a folder that start.sh made (it holds the scheduler's configuration) is removed.
if [ -d "$dir" ] && [ ! -L "$dir" ] && [ -f "$dir/cupsd.conf" ]; then
  rm -rf "$dir"
fi
exit 0
