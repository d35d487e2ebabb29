#!/usr/bin/env bash
# Starts a private CUPS scheduler for the tests: every folder under FOLDER, listening only on
# FOLDER/cups.sock, with a cups-pdf queue as its default destination whose PDFs go to
# FOLDER/pdf, and its logs in LOGS. The system's queues, sockets and configuration are never
# touched: cups-pdf reads only /etc/cups/cups-pdf.conf, so the scheduler runs in a mount
# namespace of its own in which a private copy of that file lies over it.
#
# The print filters run as user lp: FOLDER must be reachable by lp through all its parents
# (a folder under /tmp is; one inside a checkout under /root is not), which is checked here.
#
# Usage: start.sh FOLDER LOGS       (stop.sh FOLDER stops it again and removes FOLDER)
set -euo pipefail

dir=${1:?usage: start.sh FOLDER LOGS}
logs=${2:?usage: start.sh FOLDER LOGS}
here=$(cd "$(dirname "$0")" && pwd)
queue=zorbel-pdf

# Root comes first: as another user the checks below would name the wrong cause.
[ "$(id -u)" -eq 0 ] || { echo "the private CUPS scheduler needs root (a mount namespace, the cups-pdf backend): run the printing tests with sudo" >&2; exit 1; }
for tool in cupsd lpadmin lpstat cupsreject unshare setsid timeout runuser mount gs; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (run scripts/install-packages test)" >&2; exit 1; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "missing: printer-driver-cups-pdf (run scripts/install-packages test)" >&2; exit 1; }

# A scheduler left over from an interrupted run goes first, and with it its folder. The new
# folder is made afresh (never reused), so nobody else's folder of that name is trusted.
"$here/stop.sh" "$dir" >/dev/null 2>&1 || true
rm -rf "$dir"
mkdir -m 0700 "$dir"
mkdir -p "$dir"/{spool,cache,state,tmp,ppd,pdf,cups-pdf-spool,cups-pdf-log} "$logs"
rm -f "$logs"/*_log
# The scheduler's user (lp) writes its temporary files and reads its folders.
chgrp -R lp "$dir"
chmod 0775 "$dir" "$dir"/{cache,state,tmp,ppd,pdf,cups-pdf-log}
chmod 0710 "$dir/spool"
chmod 1777 "$dir/cups-pdf-spool"

# Every filter of a job runs as lp: a folder it cannot reach yields an empty page later, so
# it is checked now and named.
for folder in "$dir/tmp" "$dir/pdf"; do
  runuser -u lp -- sh -c 'probe="$1/.lp-can-write" && : >"$probe" && rm -f "$probe"' probe "$folder" 2>/dev/null \
    || { echo "user lp cannot write to $folder (check the modes of its parent folders)" >&2; exit 1; }
done
runuser -u lp -- test -x "$dir/spool" \
  || { echo "user lp cannot reach $dir/spool (check the modes of its parent folders)" >&2; exit 1; }

cat > "$dir/cupsd.conf" <<EOF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultShared No
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

cat > "$dir/cups-files.conf" <<EOF
ServerRoot $dir
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $logs/access_log
ErrorLog $logs/error_log
PageLog $logs/page_log
Printcap $dir/printcap
User lp
Group lp
SystemGroup root lpadmin
FileDevice No
EOF

# Job numbers in the names ("job_12-Zorbel_05.pdf") keep several jobs of one test apart.
cat > "$dir/cups-pdf.conf" <<EOF
Out $dir/pdf
AnonDirName $dir/pdf
Spool $dir/cups-pdf-spool
Log $dir/cups-pdf-log
Label 1
Grp lp
DecodeHexStrings 1
EOF

# A watchdog ends the scheduler after two hours should stop.sh never run.
setsid unshare -m sh -c '
  mount --make-rprivate / 2>/dev/null || true
  mount --bind "$1/cups-pdf.conf" /etc/cups/cups-pdf.conf || exit 1
  exec timeout 7200 cupsd -f -c "$1/cupsd.conf" -s "$1/cups-files.conf"
' start-cups "$dir" </dev/null >"$logs/cupsd.out" 2>&1 &
echo $! >"$dir/cupsd.pid"

for _ in $(seq 1 100); do
  [ -S "$dir/cups.sock" ] && lpstat -h "$dir/cups.sock" -r >/dev/null 2>&1 && break
  kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || { cat "$logs/cupsd.out" "$logs/error_log" >&2 2>/dev/null; exit 1; }
  sleep 0.1
done
lpstat -h "$dir/cups.sock" -r >/dev/null || { echo "the private scheduler did not answer" >&2; exit 1; }

lpadmin -h "$dir/cups.sock" -p "$queue" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd
lpadmin -h "$dir/cups.sock" -d "$queue"
for extra in zorbel-letter zorbel-reject zorbel-paused; do
  lpadmin -h "$dir/cups.sock" -p "$extra" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd
done
lpadmin -h "$dir/cups.sock" -p zorbel-letter -o PageSize=Letter
cupsreject -h "$dir/cups.sock" zorbel-reject
echo "private CUPS scheduler on $dir/cups.sock, default destination $queue, PDFs in $dir/pdf"
