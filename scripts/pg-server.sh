#!/usr/bin/env bash
# Starts or stops a private PostgreSQL 15 server in a folder of its own, for the tests of
# the PostgreSQL layer and for trying it without a shared server:
#
#   scripts/pg-server.sh start DIR   # prints what a client needs
#   scripts/pg-server.sh stop DIR
#
# The cluster lives in DIR/data and is made afresh by every start. The server listens on
# its Unix socket in DIR (trust, for the superuser "postgres") and on 127.0.0.1 at a free
# port it picks (scram-sha-256 password). It holds a role "vocalert" (LOGIN, CREATEDB) and
# a database "vocalert" that the role owns. A client finds:
#   DIR/conninfo         host=127.0.0.1 port=N dbname=vocalert user=vocalert (no password)
#   DIR/pgpass           the role's password, for PGPASSFILE (mode 0600)
#   DIR/socket-conninfo  the superuser over the socket
# initdb and the server refuse to run as root: started by root, they run as the system
# user "postgres" (made here when missing), which then owns DIR.
set -euo pipefail

usage() {
    echo "usage: $0 start|stop DIR" >&2
    exit 2
}

(($# == 2)) || usage
action=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
data=$dir/data
log=$dir/server.log
bin=/usr/lib/postgresql/15/bin
owner=postgres

# Runs a command as the user that owns the cluster, from DIR (the server user may not
# enter the caller's working folder).
as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        (cd "$dir" && runuser -u "$owner" -- "$@")
    else
        (cd "$dir" && "$@")
    fi
}

# The postmaster's process id, if one runs for DIR/data.
server_pid() {
    [[ -s $data/postmaster.pid ]] || return 1
    local pid
    pid=$(head -n 1 "$data/postmaster.pid")
    [[ $pid =~ ^[0-9]+$ ]] || return 1
    kill -0 "$pid" 2>/dev/null || return 1
    # A reused process id belongs to some other program.
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$data" || return 1
    echo "$pid"
}

stop_server() {
    local pid
    pid=$(server_pid) || return 0
    # Fast: the open sessions are ended at once, as a test that ends leaves them.
    if [[ $(id -u) -eq 0 ]]; then
        owner=$(stat -c %U "$data")
    fi
    as_owner "$bin/pg_ctl" -D "$data" stop -m fast -w -t 60 >/dev/null 2>&1 || true
    # pg_ctl returns once the pid file is gone; the process itself ends a moment later.
    for _ in $(seq 100); do
        alive "$pid" || return 0
        sleep 0.1
    done
    echo "$0: the server in $dir did not stop; killing it" >&2
    kill -KILL "$pid" 2>/dev/null || true
}

# Whether process $1 runs (a zombie that its parent has not yet reaped has ended).
alive() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z ]]
}

ensure_owner() {
    [[ $(id -u) -eq 0 ]] || return 0
    if ! id -u "$owner" >/dev/null 2>&1; then
        useradd --system --user-group --home-dir /nonexistent --no-create-home \
            --shell /usr/sbin/nologin "$owner"
    fi
    chown "$owner:" "$dir"
    chmod 700 "$dir"
    if ! runuser -u "$owner" -- test -w "$dir"; then
        echo "$0: user $owner cannot reach $dir (a folder above it is closed to others)" >&2
        return 1
    fi
}

# Tries to start the cluster on `port`; fails when the server does not come up (for a port
# that another program holds: "could not create any TCP/IP sockets").
try_port() {
    local port=$1
    # A socket path longer than a sockaddr_un holds is refused by the server.
    if ((${#dir} + ${#port} + 10 > 107)); then
        echo "$0: $dir is too long a path for the server's socket" >&2
        exit 1
    fi
    # The cluster is thrown away after the tests: nothing needs to survive a crash, and
    # without fsync the suite does not wait on the disk of a busy machine.
    as_owner tee "$data/vocalert.conf" >/dev/null <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir'
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 16MB
max_connections = 60
CONF
    rm -f "$log"
    as_owner "$bin/pg_ctl" -D "$data" -l "$log" -w -t 120 start >/dev/null 2>&1
}

start_server() {
    if [[ ! -x $bin/postgres ]]; then
        echo "$0: PostgreSQL 15 is not installed (scripts/setup.sh installs it)" >&2
        return 1
    fi
    # A cluster left over from an interrupted run holds its port and socket; start afresh.
    stop_server
    rm -rf "$data"
    rm -f "$dir/conninfo" "$dir/socket-conninfo" "$dir/pgpass" "$log"
    owner=postgres
    ensure_owner
    as_owner "$bin/initdb" -D "$data" -U postgres --auth-local=trust \
        --auth-host=scram-sha-256 --encoding=UTF8 --no-locale --no-sync >"$dir/initdb.log" 2>&1 || {
        echo "$0: initdb failed; see $dir/initdb.log" >&2
        return 1
    }
    echo "include_if_exists = 'vocalert.conf'" | as_owner tee -a "$data/postgresql.conf" >/dev/null

    # Below the kernel's ephemeral ports, so no outgoing connection already holds the pick;
    # a port that some other server holds is tried again with another.
    local port=""
    for _ in $(seq 10); do
        local candidate=$((20000 + RANDOM % 12000))
        if try_port "$candidate"; then
            port=$candidate
            break
        fi
        if ! grep -q -e "could not bind" -e "could not create any TCP/IP sockets" "$log"; then
            break
        fi
    done
    if [[ -z $port ]]; then
        echo "$0: the server in $dir did not start; see $log" >&2
        stop_server
        return 1
    fi

    local ready=no
    for _ in $(seq 600); do
        if pg_isready -q -h "$dir" -p "$port" && pg_isready -q -h 127.0.0.1 -p "$port"; then
            ready=yes
            break
        fi
        sleep 0.1
    done
    if [[ $ready == no ]]; then
        echo "$0: the server in $dir did not accept connections in 60 s; see $log" >&2
        stop_server
        return 1
    fi

    # No ':' or '\' in it, which a password file would need escaped.
    local password
    password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
    local superuser="host=$dir port=$port dbname=postgres user=postgres"
    if ! psql -X -q -v ON_ERROR_STOP=1 -v password="$password" "$superuser" >/dev/null <<'SQL'
CREATE ROLE vocalert LOGIN CREATEDB PASSWORD :'password';
CREATE DATABASE vocalert OWNER vocalert;
SQL
    then
        echo "$0: could not create the vocalert role and database in $dir" >&2
        stop_server
        return 1
    fi

    (
        umask 077
        echo "127.0.0.1:$port:*:vocalert:$password" >"$dir/pgpass"
    )
    echo "host=127.0.0.1 port=$port dbname=vocalert user=vocalert" >"$dir/conninfo"
    echo "host=$dir port=$port dbname=vocalert user=postgres" >"$dir/socket-conninfo"

    # Ready means: the role gets in over TCP with the password from the file.
    if ! PGPASSFILE=$dir/pgpass psql -X -q -A -t -c 'SELECT 1' "$(<"$dir/conninfo")" >/dev/null; then
        echo "$0: the vocalert role cannot log in to the server in $dir; see $log" >&2
        stop_server
        return 1
    fi
    echo "PGPASSFILE=$dir/pgpass"
    echo "conninfo: $(<"$dir/conninfo")"
}

case $action in
start) start_server ;;
stop) stop_server ;;
*) usage ;;
esac
