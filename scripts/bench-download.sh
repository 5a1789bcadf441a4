#!/usr/bin/env bash
# The download figures against a real web server: nginx from Debian, started
# here on free loopback ports (http, and https with the test root's
# certificate for localhost) and stopped at the end. Each round, for each
# size and scheme, runs curl, then download_bench.exe under Wine: the bare
# WinINet loop (the floor), TransferUrl, DownloadFile; rounds alternate, so
# that a slow moment of the machine falls on all of them. Prints medians,
# spread (lowest-highest) and the ratios to the floor.
#
#   scripts/bench-download.sh [rounds] [megabytes...]     (default: 5 rounds, 50 and 500 MB)
#
# Needs the win32 tree built (make win32, which makes the trust material).
# Wine takes its trusted roots from the host's certificate files: the rounds
# run inside tests/win32/launcher/with_test_root.sh, where the test root is
# the one trusted root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/build/win32/bin
trust=$bin/trust

if [ -n "${BENCH_DOWNLOAD_ROUNDS:-}" ]; then
  # Inside with_test_root.sh: the rounds themselves.
  results=$BENCH_DOWNLOAD_RESULTS
  for round in $(seq "$BENCH_DOWNLOAD_ROUNDS"); do
    for megabytes in $BENCH_DOWNLOAD_SIZES; do
      bytes=$((megabytes << 20))
      for scheme in http https; do
        if [ "$scheme" = http ]; then port=$BENCH_HTTP_PORT; else port=$BENCH_HTTPS_PORT; fi
        url="$scheme://localhost:$port/big-$megabytes.bin"
        curl_time=$(curl -s -o "$BENCH_DOWNLOAD_FOLDER/curl.bin" -w '%{time_total}' "$url")
        cmp -s "$BENCH_DOWNLOAD_FOLDER/curl.bin" "$BENCH_DOWNLOAD_FOLDER/www/big-$megabytes.bin" ||
          { echo "curl fetched another file from $url" >&2; exit 1; }
        rm -f "$BENCH_DOWNLOAD_FOLDER/curl.bin"
        line=$(WINE_UNMANAGED_WINDOWS=1 "$root/scripts/wine-run.sh" "$bin/download_bench.exe" \
          "$url" "$bytes" | tr -d '\r' | grep -E '^(bare|failed)')
        case $line in bare*) ;; *) echo "round $round $url: $line" >&2; exit 1 ;; esac
        echo "$megabytes $scheme curl $curl_time $line" | tee -a "$results"
      done
    done
  done
  exit 0
fi

rounds=${1:-5}
shift || true
sizes=${*:-50 500}
for file in "$bin/download_bench.exe" "$trust/localhost.pem" "$trust/localhost.key"; do
  [ -f "$file" ] || { echo "bench-download.sh: $file is missing: make win32 first" >&2; exit 1; }
done
command -v nginx >/dev/null || { echo "bench-download.sh: nginx is missing: make deps" >&2; exit 1; }

folder=$(mktemp -d)
chmod 755 "$folder"
nginx_pid=
cleanup() {
  if [ -n "$nginx_pid" ]; then kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT

mkdir -p "$folder/www" "$folder/nginx/logs"
for megabytes in $sizes; do
  head -c "$((megabytes << 20))" /dev/urandom >"$folder/www/big-$megabytes.bin"
done
echo warm >"$folder/www/warm.txt"
chmod -R a+rX "$folder/www"
read -r http_port https_port < <(python3 -c '
import socket
sockets = [socket.socket() for _ in range(2)]
for s in sockets: s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in sockets))')
cat >"$folder/nginx/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $folder/nginx/nginx.pid;
error_log $folder/nginx/logs/error.log;
events { worker_connections 64; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_timeout 65;
  types { application/octet-stream bin; text/plain txt; }
  server {
    listen 127.0.0.1:$http_port;
    listen 127.0.0.1:$https_port ssl;
    server_name localhost;
    ssl_certificate $trust/localhost.pem;
    ssl_certificate_key $trust/localhost.key;
    root $folder/www;
  }
}
CONF
nginx -p "$folder/nginx" -c "$folder/nginx/nginx.conf" &
nginx_pid=$!
for _ in $(seq 100); do
  curl -s -o /dev/null "http://127.0.0.1:$http_port/" && break
  kill -0 "$nginx_pid" 2>/dev/null || { echo "bench-download.sh: nginx did not start" >&2; cat "$folder/nginx/logs/error.log" >&2; exit 1; }
  sleep 0.1
done

results=$folder/results.txt
: >"$results"
echo "nginx $(nginx -v 2>&1 | sed 's/.*\///') on 127.0.0.1:$http_port (http) and :$https_port (https); $rounds rounds"
BENCH_DOWNLOAD_ROUNDS=$rounds BENCH_DOWNLOAD_SIZES=$sizes BENCH_DOWNLOAD_RESULTS=$results \
  BENCH_DOWNLOAD_FOLDER=$folder BENCH_HTTP_PORT=$http_port BENCH_HTTPS_PORT=$https_port \
  "$root/tests/win32/launcher/with_test_root.sh" "$trust" "$0"

python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    f = line.split()
    key = (int(f[0]), f[1])
    times = dict(zip(f[2::2], map(float, f[3::2])))
    rows.setdefault(key, []).append(times)
names = [("curl", "curl"), ("bare", "bare WinINet loop (floor)"),
         ("transfer", "TransferUrl"), ("download", "DownloadFile")]
print()
print("| file | scheme | program | median s | spread s | x floor |")
print("|---|---|---|---|---|---|")
for (megabytes, scheme), runs in sorted(rows.items()):
    floor = statistics.median(r["bare"] for r in runs)
    for key, name in names:
        values = [r[key] for r in runs]
        median = statistics.median(values)
        print(f"| {megabytes} MB | {scheme} | {name} | {median:.3f} | "
              f"{min(values):.3f}-{max(values):.3f} | {median / floor:.2f} |")
    overhead = statistics.median(r["download"] - r["transfer"] for r in runs)
    print(f"| {megabytes} MB | {scheme} | DownloadFile - TransferUrl (same round) | "
          f"{overhead:.3f} | | |")
PY
