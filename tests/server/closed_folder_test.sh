#!/usr/bin/env bash
# The private server started from a folder below a closed one (mode 0700, as a checkout in
# /root or in a `mktemp -d`), by a caller whose environment holds libpq settings that point
# elsewhere: the server starts, a client that has only the files the script wrote gets in
# over TCP and over the socket, and stop leaves nothing running and no folder behind.
# Usage: closed_folder_test.sh PG_SERVER_SCRIPT
set -euo pipefail
script=$(realpath "$1")

closed=$(mktemp -d)
chmod 700 "$closed"
dir=$closed/server
home=""
end_test() {
    "$script" stop "$dir" >/dev/null 2>&1 || true
    rm -rf "$closed"
    if [[ -n $home && $home != "$dir" ]]; then
        rm -rf "$home"
    fi
}
trap end_test EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Each would steer or break a connection that took it.
hostile=(PGPASSWORD=x PGHOST=/nonexistent PGHOSTADDR=192.0.2.1 PGPORT=1 PGSERVICE=nonexistent
    PGSERVICEFILE=/nonexistent PGDATABASE=nonexistent PGUSER=nonexistent
    PGPASSFILE=/nonexistent "PGOPTIONS=-c no_such.setting=1" PGSSLMODE=require
    PGTARGETSESSIONATTRS=read-only PGCONNECT_TIMEOUT=1)

env "${hostile[@]}" "$script" start "$dir" || fail "the server did not start"
for file in conninfo socket-conninfo pgpass server-home; do
    [[ -r $dir/$file ]] || fail "$dir/$file cannot be read by its caller"
done
home=$(<"$dir/server-home")
[[ -d $home/data ]] || fail "no cluster in $home"
if [[ $(id -u) -eq 0 ]]; then
    # The server's user cannot enter $closed: its cluster and socket live elsewhere.
    [[ $home != "$dir"* ]] || fail "the cluster is in $home, which user postgres cannot reach"
    [[ $(stat -c %U "$home") == postgres ]] || fail "$home is not the server user's"
fi
echo "cluster and socket in $home"

# A client with nothing but what the script wrote.
ask() {
    env -i PATH="$PATH" PGPASSFILE="$dir/pgpass" psql -X -q -A -t -v ON_ERROR_STOP=1 "$@"
}
[[ $(ask -c 'SELECT current_user' "$(<"$dir/conninfo")") == vocalert ]] ||
    fail "the role vocalert did not get in over TCP"
[[ $(ask -c 'SELECT current_user' "$(<"$dir/socket-conninfo")") == postgres ]] ||
    fail "the superuser did not get in over the socket"

pid=$(head -n 1 "$home/data/postmaster.pid")
env "${hostile[@]}" "$script" stop "$dir" || fail "stop failed"
# The postmaster and every backend it started have ended.
if [[ -e /proc/$pid ]] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -qF -- "$home/data"; then
    fail "the server ($pid) still runs"
fi
for p in /proc/[0-9]*; do
    if tr '\0' ' ' 2>/dev/null <"$p/cmdline" | grep -qF -- "$home/data" ||
        [[ $(awk '{ print $4 }' "$p/stat" 2>/dev/null) == "$pid" ]]; then
        fail "process ${p#/proc/} of the server still runs"
    fi
done
[[ ! -e $dir/server-home ]] || fail "stop left $dir/server-home"
if [[ $home != "$dir" ]]; then
    [[ ! -e $home ]] || fail "stop left $home"
    [[ -s $dir/server.log ]] || fail "the server's log was not kept in $dir"
fi
[[ -z $(compgen -G "$home/.s.PGSQL.*") ]] || fail "the socket is left in $home"
echo "stopped; nothing left running or behind"
