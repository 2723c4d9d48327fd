#!/usr/bin/env bash
# A private CUPS server for the print tests, kept entirely inside one folder.
#
#   cups-test-env.sh start <dir>        start cupsd with its configuration, spool,
#                                       cache, state and logs under <dir>, add the
#                                       PDF queue "velmora-pdf" and make it the
#                                       server's default; prints the value to use
#                                       as CUPS_SERVER (a unix socket under <dir>)
#   cups-test-env.sh queue <dir> <name> [option=value ...]
#                                       add one more PDF queue (not the default),
#                                       with options for lpadmin -o (for example
#                                       PageSize=Letter Resolution=300dpi)
#   cups-test-env.sh queue <dir> <name> --raw
#                                       add a raw queue: no printer description,
#                                       no media, no resolution, no filters
#   cups-test-env.sh stop <dir>         stop that cupsd (by its pid file)
#
# Every job printed on a queue of this server lands, once complete, as
# <dir>/out/job-<job id>.pdf: the PDF after the server's filter chain. The
# queues use the generic PDF printer description with a small backend of our
# own rather than the cups-pdf backend, which takes its output folder only from
# the machine's /etc/cups/cups-pdf.conf.
#
# The machine's own CUPS server, its configuration and its default printer are
# never touched: the server listens only on <dir>/run/cups.sock, and every
# lpadmin call below goes there.
set -euo pipefail

readonly ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
readonly default_queue=velmora-pdf
readonly backend_name=velmora-capture

usage()
{
    echo "usage: $0 start <dir> | queue <dir> <name> [--raw | option=value ...] | stop <dir>" >&2
    exit 2
}

die()
{
    echo "cups-test-env: $*" >&2
    exit 1
}

# Runs a CUPS client command against the private server only.
private_cups()
{
    CUPS_SERVER="$socket" "$@"
}

set_paths()
{
    dir=$(cd "$1" && pwd) || die "no folder $1"
    socket="$dir/run/cups.sock"
    pid_file="$dir/run/cupsd.pid"
}

find_cupsd()
{
    local candidate
    for candidate in "$(command -v cupsd 2>/dev/null || true)" /usr/sbin/cupsd; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            echo "$candidate"
            return 0
        fi
    done
    die "cupsd is not installed (package cups)"
}

write_configuration()
{
    # The job's user (lp, when cupsd runs as root) walks through <dir> to the spool.
    chmod 0711 "$dir"
    mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out" \
        "$dir/serverbin/backend" "$dir/run"
    chmod 0700 "$dir/run" "$dir/out"

    # The server's programs are the system's, except for the one backend it may use.
    local part
    for part in cgi-bin daemon driver filter monitor notifier; do
        ln -sfn "/usr/lib/cups/$part" "$dir/serverbin/$part"
    done

    # The capture backend: copies the finished job into out/. Closed to others,
    # so that a cupsd running as root runs it as root, the owner of out/.
    cat >"$dir/serverbin/backend/$backend_name" <<EOF
#!/bin/sh
if [ \$# -eq 0 ]; then
    echo 'direct $backend_name "Unknown" "Velmora test capture"'
    exit 0
fi
part="$dir/out/.job-\$1.part"
if [ \$# -ge 6 ]; then
    cat "\$6" >"\$part" || exit 1
else
    cat >"\$part" || exit 1
fi
mv "\$part" "$dir/out/job-\$1.pdf" || exit 1
exit 0
EOF
    chmod 0700 "$dir/serverbin/backend/$backend_name"

    local user_lines=""
    if [ "$(id -u)" -ne 0 ]; then
        user_lines="User $(id -un)
Group $(id -gn)"
    fi
    cat >"$dir/cups-files.conf" <<EOF
ServerRoot $dir/etc
ServerBin $dir/serverbin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice No
Printcap $dir/state/printcap
CreateSelfSignedCerts no
ServerKeychain $dir/etc/ssl
SystemGroup $(id -gn)
$user_lines
EOF

    # Only the owner of <dir> can reach the socket (run/ is closed to others), so
    # the server needs no authentication of its own.
    cat >"$dir/cupsd.conf" <<EOF
Listen $socket
LogLevel info
MaxLogSize 0
Browsing Off
BrowseLocalProtocols none
DefaultShared No
WebInterface No
JobRetryLimit 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

# True when the pid file names a cupsd started for this folder.
server_running()
{
    [ -f "$pid_file" ] || return 1
    local pid
    pid=$(cat "$pid_file")
    [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$dir/cupsd.conf"
}

wait_for_server()
{
    local pid
    pid=$(cat "$pid_file")
    for _ in $(seq 1 100); do
        # Alive is enough here: just after the start the child can still be the
        # shell that is about to become cupsd, whose command line is not yet the server's.
        kill -0 "$pid" 2>/dev/null || return 1
        if private_cups lpstat -r 2>/dev/null | grep -q "is running"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

add_queue()
{
    local name=$1
    shift
    if [ "${1:-}" = "--raw" ]; then
        # No printer description: the document goes to the backend untouched,
        # and the queue states neither media nor resolution.
        private_cups lpadmin -p "$name" -E -v "$backend_name:/" -m raw
        return
    fi
    local extra=() option
    for option in "$@"; do
        extra+=(-o "$option")
    done
    # The PDF passes through the server's filter chain (pdftopdf); should the
    # chain ever go through PostScript, the cairo renderer keeps the text as text.
    private_cups lpadmin -p "$name" -E -v "$backend_name:/" -P "$ppd" \
        -o PageSize=A4 -o pdftops-renderer-default=pdftocairo -o printer-error-policy=abort-job "${extra[@]}"
}

start()
{
    mkdir -p "$1"
    set_paths "$1"
    [ -f "$ppd" ] || die "no PDF printer description at $ppd (package cups-filters)"
    if server_running; then
        die "a server already runs for $dir"
    fi
    local cupsd
    cupsd=$(find_cupsd)
    write_configuration
    rm -f "$socket"

    "$cupsd" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >>"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$pid_file"
    if ! wait_for_server; then
        stop "$dir" || true
        die "cupsd did not start; see $dir/log/error_log and $dir/log/cupsd.out"
    fi
    if ! add_queue "$default_queue" >>"$dir/log/lpadmin.out" 2>&1 \
        || ! private_cups lpadmin -d "$default_queue" >>"$dir/log/lpadmin.out" 2>&1; then
        stop "$dir" || true
        die "could not add the queue; see $dir/log/lpadmin.out and $dir/log/error_log"
    fi
    echo "$socket"
}

queue()
{
    set_paths "$1"
    local name=$2
    shift 2
    add_queue "$name" "$@" >>"$dir/log/lpadmin.out" 2>&1 || die "could not add the queue $name; see $dir/log/lpadmin.out"
}

stop()
{
    set_paths "$1"
    local pid
    if server_running; then
        pid=$(cat "$pid_file")
        kill -TERM "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do
            server_running || break
            sleep 0.1
        done
        if server_running; then
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    rm -f "$pid_file" "$socket"
}

[ $# -ge 2 ] || usage
action=$1
case "$action" in
start) [ $# -eq 2 ] || usage; start "$2" ;;
queue) [ $# -ge 3 ] || usage; shift; queue "$@" ;;
stop) [ $# -eq 2 ] || usage; stop "$2" ;;
*) usage ;;
esac
