#!/usr/bin/env bash
# A throw-away PostgreSQL server for local test runs (run as root; the server runs as postgres).
#   scripts/dev-pg.sh start   starts it (if not running) and prints its admin URL
#   scripts/dev-pg.sh url     prints the URL of the running server
#   scripts/dev-pg.sh stop    stops it and removes its files
# Then: export KELVO_TEST_PG_URL=$(scripts/dev-pg.sh url)
# KELVO_DEV_PG_PORT (default 55433) and KELVO_DEV_PG_DIR (default /tmp/kelvo-dev-pg) choose where.
set -euo pipefail
port=${KELVO_DEV_PG_PORT:-55433}
dir=${KELVO_DEV_PG_DIR:-/tmp/kelvo-dev-pg}
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)

as_postgres() { runuser -u postgres -- "$@"; }
running() { [ -f "$dir/data/postmaster.pid" ] && as_postgres "$pgbin/pg_ctl" -D "$dir/data" status > /dev/null 2>&1; }
url() { printf 'postgresql://postgres:%s@127.0.0.1:%s/postgres\n' "$(cat "$dir/pw")" "$(cat "$dir/port")"; }

case "${1:-}" in
  start)
    if ! running; then
      rm -rf "$dir"
      mkdir -p "$dir" && chmod 700 "$dir" && chown postgres "$dir"
      head -c 18 /dev/urandom | base64 | tr -d '/+=' > "$dir/pw"
      echo "$port" > "$dir/port"
      chown postgres "$dir/pw" && chmod 600 "$dir/pw"
      as_postgres "$pgbin/initdb" -D "$dir/data" -U postgres --auth=scram-sha-256 --pwfile="$dir/pw" \
        -E UTF8 --locale=C.UTF-8 > "$dir/initdb.log"
      as_postgres "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c max_connections=200 -c fsync=off" start > /dev/null
    fi
    url
    ;;
  url)
    running || { echo "El servidor de pruebas no está en marcha: scripts/dev-pg.sh start" >&2; exit 1; }
    url
    ;;
  stop)
    if running; then as_postgres "$pgbin/pg_ctl" -D "$dir/data" -m fast stop > /dev/null; fi
    rm -rf "$dir"
    ;;
  *)
    echo "uso: $0 start|url|stop" >&2
    exit 2
    ;;
esac
