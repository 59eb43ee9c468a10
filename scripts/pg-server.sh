#!/usr/bin/env bash
# Starts or stops a private PostgreSQL 15 server in a folder of its own, for the tests of
# the PostgreSQL layer and for trying it without a shared server:
#
#   scripts/pg-server.sh start DIR   # prints what a client needs
#   scripts/pg-server.sh stop DIR
#
# The cluster is made afresh by every start. The server listens on its Unix socket (trust,
# for the superuser "postgres") and on 127.0.0.1 at a free port it picks (scram-sha-256
# password). It holds a role "vocalert" (LOGIN, CREATEDB) and a database "vocalert" that the
# role owns. A client finds, in DIR:
#   conninfo         host=127.0.0.1 port=N dbname=vocalert user=vocalert (no password)
#   pgpass           the role's password, for PGPASSFILE (mode 0600)
#   socket-conninfo  the superuser over the socket
#   server-home      the folder of the cluster (data/), its socket and its server.log
# The server's home is DIR itself, unless the server's user cannot reach DIR: initdb and the
# server refuse to run as root, so started by root they run as the system user "postgres"
# (made here when missing), which cannot enter a folder below a closed one (a checkout in
# /root, or in a folder of mode 0700). Its home is then a folder of its own made under /tmp,
# which stop removes; the client's files stay in DIR.
#
# Only what this script writes steers its clients: the caller's libpq settings (PGHOST,
# PGPASSWORD, PGSERVICE, PGOPTIONS, ...) are dropped first.
# VOCALERT_PG_MAX_CONNECTIONS sets the server's max_connections (60 unless told), for the
# figures that run a hundred stations at once.
set -euo pipefail
# shellcheck disable=SC2046 # each name a word of its own
unset $(compgen -e | grep '^PG') || true

usage() {
    echo "usage: $0 start|stop DIR" >&2
    exit 2
}

(($# == 2)) || usage
action=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
bin=/usr/lib/postgresql/15/bin
owner=postgres
# Where the server keeps its cluster and socket; set by start, or read from DIR by stop.
home=$dir
# The name of a home made under /tmp; stop removes no other folder that DIR names.
made_home_pattern='^/tmp/vocalert-pg-[A-Za-z0-9]+$'

data() { echo "$home/data"; }

# Runs a command as the user that owns the cluster, from its home (the server user may not
# enter the caller's working folder, nor DIR).
as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        (cd "$home" && runuser -u "$owner" -- "$@")
    else
        (cd "$home" && "$@")
    fi
}

# The postmaster's process id, if one runs for the home's cluster.
server_pid() {
    local pidfile
    pidfile=$(data)/postmaster.pid
    [[ -s $pidfile ]] || return 1
    local pid
    pid=$(head -n 1 "$pidfile")
    [[ $pid =~ ^[0-9]+$ ]] || return 1
    kill -0 "$pid" 2>/dev/null || return 1
    # A reused process id belongs to some other program.
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$(data)" || return 1
    echo "$pid"
}

# Whether process $1 runs (a zombie that its parent has not yet reaped has ended).
alive() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z ]]
}

# The home that the last start recorded in DIR (DIR itself when none is recorded).
recorded_home() {
    home=$dir
    [[ -s $dir/server-home ]] || return 0
    local recorded
    recorded=$(<"$dir/server-home")
    if [[ $recorded == "$dir" || ($recorded =~ $made_home_pattern && -d $recorded) ]]; then
        home=$recorded
    fi
}

stop_server() {
    recorded_home
    local pid
    if pid=$(server_pid); then
        # Fast: the open sessions are ended at once, as a test that ends leaves them.
        if [[ $(id -u) -eq 0 ]]; then
            owner=$(stat -c %U "$(data)")
        fi
        as_owner "$bin/pg_ctl" -D "$(data)" stop -m fast -w -t 60 >/dev/null 2>&1 || true
        # pg_ctl returns once the pid file is gone; the process itself ends a moment later.
        local stopped=no
        for _ in $(seq 100); do
            if ! alive "$pid"; then
                stopped=yes
                break
            fi
            sleep 0.1
        done
        if [[ $stopped == no ]]; then
            echo "$0: the server in $home did not stop; killing it" >&2
            kill -KILL "$pid" 2>/dev/null || true
        fi
    fi
    if [[ $home != "$dir" ]]; then
        # The server's own account of the run stays with the caller.
        if [[ -f $home/server.log ]]; then
            cp "$home/server.log" "$dir/server.log"
        fi
        rm -rf -- "$home"
        home=$dir
    fi
    rm -f "$dir/server-home"
}

# Whether the server's user can write in folder $1.
owner_can_write() {
    [[ $(id -u) -eq 0 ]] || return 0
    runuser -u "$owner" -- test -w "$1" 2>/dev/null
}

# Chooses the server's home and gives it to the server's user.
make_home() {
    home=$dir
    [[ $(id -u) -eq 0 ]] || return 0
    if ! id -u "$owner" >/dev/null 2>&1; then
        useradd --system --user-group --home-dir /nonexistent --no-create-home \
            --shell /usr/sbin/nologin "$owner"
    fi
    if runuser -u "$owner" -- test -x "$(dirname "$dir")" 2>/dev/null; then
        chown "$owner:" "$dir"
        chmod 700 "$dir"
    else
        # A folder above DIR is closed to the server's user.
        home=$(mktemp -d /tmp/vocalert-pg-XXXXXX)
        chown "$owner:" "$home"
        chmod 700 "$home"
    fi
    # Recorded before anything runs there, so that a stop finds whatever started.
    echo "$home" >"$dir/server-home"
    if ! owner_can_write "$home"; then
        echo "$0: user $owner cannot reach $home (a folder above it is closed to others)" >&2
        return 1
    fi
}

# Tries to start the cluster on `port`; fails when the server does not come up (for a port
# that another program holds: "could not create any TCP/IP sockets").
try_port() {
    local port=$1
    # The cluster is thrown away after the tests: nothing needs to survive a crash, and
    # without fsync the suite does not wait on the disk of a busy machine.
    as_owner tee "$(data)/vocalert.conf" >/dev/null <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$home'
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 16MB
max_connections = ${VOCALERT_PG_MAX_CONNECTIONS:-60}
CONF
    rm -f "$home/server.log"
    as_owner "$bin/pg_ctl" -D "$(data)" -l "$home/server.log" -w -t 120 start >/dev/null 2>&1
}

start_server() {
    if [[ ! -x $bin/postgres ]]; then
        echo "$0: PostgreSQL 15 is not installed (scripts/setup.sh installs it)" >&2
        return 1
    fi
    # A cluster left over from an interrupted run holds its port and socket; start afresh.
    stop_server
    rm -rf "$dir/data"
    rm -f "$dir/conninfo" "$dir/socket-conninfo" "$dir/pgpass" "$dir/server.log"
    owner=postgres
    make_home || {
        stop_server
        return 1
    }
    # A socket path longer than a sockaddr_un holds is refused by the server
    # (HOME/.s.PGSQL.PORT, the port at most five digits).
    if ((${#home} + 15 > 107)); then
        echo "$0: $home is too long a path for the server's socket" >&2
        stop_server
        return 1
    fi
    as_owner "$bin/initdb" -D "$(data)" -U postgres --auth-local=trust \
        --auth-host=scram-sha-256 --encoding=UTF8 --no-locale --no-sync >"$dir/initdb.log" 2>&1 || {
        echo "$0: initdb failed; see $dir/initdb.log" >&2
        stop_server
        return 1
    }
    echo "include_if_exists = 'vocalert.conf'" | as_owner tee -a "$(data)/postgresql.conf" >/dev/null

    # Below the kernel's ephemeral ports, so no outgoing connection already holds the pick;
    # a port that some other server holds is tried again with another.
    local port=""
    for _ in $(seq 10); do
        local candidate=$((20000 + RANDOM % 12000))
        if try_port "$candidate"; then
            port=$candidate
            break
        fi
        if ! grep -q -e "could not bind" -e "could not create any TCP/IP sockets" "$home/server.log"; then
            break
        fi
    done
    if [[ -z $port ]]; then
        stop_server
        echo "$0: the server in $dir did not start; see $dir/server.log" >&2
        return 1
    fi

    local ready=no
    for _ in $(seq 600); do
        if pg_isready -q -h "$home" -p "$port" && pg_isready -q -h 127.0.0.1 -p "$port"; then
            ready=yes
            break
        fi
        sleep 0.1
    done
    if [[ $ready == no ]]; then
        stop_server
        echo "$0: the server in $dir did not accept connections in 60 s; see $dir/server.log" >&2
        return 1
    fi

    # No ':' or '\' in it, which a password file would need escaped.
    local password
    password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
    local superuser="host=$home port=$port dbname=postgres user=postgres"
    if ! psql -X -q -v ON_ERROR_STOP=1 -v password="$password" "$superuser" >/dev/null <<'SQL'
CREATE ROLE vocalert LOGIN CREATEDB PASSWORD :'password';
CREATE DATABASE vocalert OWNER vocalert;
SQL
    then
        stop_server
        echo "$0: could not create the vocalert role and database in $dir" >&2
        return 1
    fi

    (
        umask 077
        echo "127.0.0.1:$port:*:vocalert:$password" >"$dir/pgpass"
    )
    echo "host=127.0.0.1 port=$port dbname=vocalert user=vocalert" >"$dir/conninfo"
    echo "host=$home port=$port dbname=vocalert user=postgres" >"$dir/socket-conninfo"

    # Ready means: the role gets in over TCP with the password from the file.
    if ! PGPASSFILE=$dir/pgpass psql -X -q -A -t -c 'SELECT 1' "$(<"$dir/conninfo")" >/dev/null; then
        stop_server
        echo "$0: the vocalert role cannot log in to the server in $dir; see $dir/server.log" >&2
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
