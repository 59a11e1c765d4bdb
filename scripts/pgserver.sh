# A private PostgreSQL 15 server for the tests of a server base. Sourced by the test script:
# start_pg_server initialises a cluster in a temporary folder, starts it on a Unix socket of its own
# and on a free loopback port, and exports ZARO_TEST_PG (the address of its maintenance base, which
# tests use to make bases of their own) and ZARO_TEST_PG_SOCKET. The server ends with the script.
# Without the server packages nothing is exported, and the tests that need a server skip.
pg_bin=/usr/lib/postgresql/15/bin
pg_folder=""
pg_owner=""

stop_pg_server() {
  [ -n "$pg_folder" ] || return 0
  if [ -f "$pg_folder/data/postmaster.pid" ]; then
    run_as_pg_owner "$pg_bin/pg_ctl" -D "$pg_folder/data" -m fast -w stop > /dev/null 2>&1 || true
  fi
  rm -rf "$pg_folder"
  pg_folder=""
}

# initdb and the server refuse to run as root: they run as an ordinary user who owns the folder.
run_as_pg_owner() {
  if [ -n "$pg_owner" ]; then
    runuser -u "$pg_owner" -- "$@"
  else
    "$@"
  fi
}

# Starts the server; on failure says why on stderr and returns 1, exporting nothing.
start_pg_server() {
  unset ZARO_TEST_PG ZARO_TEST_PG_SOCKET
  if [ ! -x "$pg_bin/initdb" ] || [ ! -x "$pg_bin/pg_ctl" ]; then
    echo "Нет сервера PostgreSQL 15 ($pg_bin): тесты базы на сервере пропускаются" >&2
    return 1
  fi
  pg_owner=""
  if [ "$(id -u)" -eq 0 ]; then
    for user in postgres nobody; do
      if id -u "$user" > /dev/null 2>&1; then pg_owner=$user; break; fi
    done
    [ -n "$pg_owner" ] || { echo "Нет обычного пользователя для сервера PostgreSQL" >&2; return 1; }
  fi
  pg_folder=$(mktemp -d /tmp/zaro-pg.XXXXXX)
  chmod 755 "$pg_folder"
  mkdir -p "$pg_folder/socket"
  [ -z "$pg_owner" ] || chown "$pg_owner" "$pg_folder" "$pg_folder/socket"
  if ! run_as_pg_owner "$pg_bin/initdb" -D "$pg_folder/data" --auth=trust -U postgres --encoding=UTF8 \
    --locale=C.UTF-8 > "$pg_folder/initdb.log" 2>&1; then
    echo "initdb не создал кластер:" >&2
    cat "$pg_folder/initdb.log" >&2
    stop_pg_server
    return 1
  fi
  # One login must give a password, for the tests of a server that asks for one.
  sed -i '1i host all zaro_password 127.0.0.1/32 scram-sha-256' "$pg_folder/data/pg_hba.conf"
  # A port another program holds makes the start fail: a few tries on different ports.
  local port
  for attempt in 1 2 3 4 5; do
    port=$((20000 + RANDOM % 20000))
    if run_as_pg_owner "$pg_bin/pg_ctl" -D "$pg_folder/data" -w -t 60 -l "$pg_folder/data/server.log" \
      -o "-k $pg_folder/socket -p $port -c listen_addresses=127.0.0.1 -c fsync=off" start > /dev/null 2>&1; then
      export ZARO_TEST_PG="postgresql://postgres@127.0.0.1:$port/postgres"
      export ZARO_TEST_PG_SOCKET="postgresql://postgres@/postgres?host=$pg_folder/socket&port=$port"
      return 0
    fi
  done
  echo "Сервер PostgreSQL не запустился:" >&2
  cat "$pg_folder/data/server.log" >&2 || true
  stop_pg_server
  return 1
}

# The server ends with the script, after whatever the script already does on exit.
pg_previous_exit=$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT$/\1/")
trap "stop_pg_server; ${pg_previous_exit}" EXIT
