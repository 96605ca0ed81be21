# A throwaway PostgreSQL 15 cluster on 127.0.0.1 for the tests: own data folder, free
# port, trust authentication on loopback only. Source this file, then call
# pg_cluster_start (sets PG_URL) and pg_cluster_stop. A start that fails part-way
# stops what it started and removes its folder before it returns non-zero.

pg_bin=/usr/lib/postgresql/15/bin

pg_as_owner() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_free_port() {
  local port
  for port in $(seq 55432 55632); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return 0; fi
  done
  return 1
}

pg_cluster_start() {
  PG_DIR="$(mktemp -d /tmp/ralivo-pg.XXXXXX)" || return 1
  if [[ $(id -u) -eq 0 ]]; then chown postgres:postgres "$PG_DIR" || { pg_cluster_stop; return 1; }; fi
  PG_PORT="$(pg_free_port)" || { echo "Kein freier Port für PostgreSQL" >&2; pg_cluster_stop; return 1; }
  pg_as_owner "$pg_bin/initdb" -D "$PG_DIR/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >/dev/null &&
    pg_as_owner "$pg_bin/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/log" -w \
      -o "-c listen_addresses=127.0.0.1 -c port=$PG_PORT -c unix_socket_directories=$PG_DIR -c fsync=off" \
      start >/dev/null &&
    pg_as_owner "$pg_bin/createdb" -h 127.0.0.1 -p "$PG_PORT" -U postgres ralivo_test ||
    {
      echo "PostgreSQL-Testserver ließ sich nicht starten" >&2
      [[ -f $PG_DIR/log ]] && tail -n 20 "$PG_DIR/log" >&2
      pg_cluster_stop
      return 1
    }
  PG_URL="postgresql://postgres@127.0.0.1:$PG_PORT/ralivo_test"
  echo "PostgreSQL-Testserver: $PG_URL"
}

pg_cluster_stop() {
  [[ -n "${PG_DIR:-}" && -d "$PG_DIR" ]] || return 0
  # pg_ctl -w may give up while the server still comes up: its pid file tells.
  if [[ -f $PG_DIR/data/postmaster.pid ]]; then
    pg_as_owner "$pg_bin/pg_ctl" -D "$PG_DIR/data" -m fast -w stop >/dev/null || true
  fi
  rm -rf "$PG_DIR"
  PG_DIR=
}
