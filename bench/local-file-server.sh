# Sourced by the transfer benchmarks: installs the tools they need, serves
# one file of random bytes from a local nginx and measures a download of it.
#
#   start_file_server SIZE_MIB   sets $work, $source (the served file) and $url
#   measure OUT COMMAND...       runs COMMAND (which must write $source's bytes
#                                to OUT) under /usr/bin/time -v after a sync;
#                                prints "seconds peak_kib"; fails on a wrong copy
#   summarize SIZE_MIB NAME SECONDS KIBS CURL_SECONDS CURL_KIBS
#                                prints both rates and the goals (throughput at
#                                least 0.9 of curl's, peak memory under 64 MiB)
# Downloads should land in $out_dir, a tmpfs when there is one, so that the
# disk's write-back does not decide the race. Everything goes on exit.

bench_packages=(nginx-light curl time)
missing=()
for p in "${bench_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
out_dir=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
nginx_pid=""
cleanup_file_server() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$work" "$out_dir"
}
trap cleanup_file_server EXIT

start_file_server() {
  local size_mib=$1
  mkdir -p "$work/www" "$work/nginx"
  chmod a+rx "$work" "$work/www" # nginx workers may run as another user
  echo "Making a ${size_mib} MiB file ..."
  source="$work/www/video.bin"
  head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$source"
  chmod a+r "$source"
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 64; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  client_body_temp_path $work/nginx;
  proxy_temp_path $work/nginx;
  fastcgi_temp_path $work/nginx;
  uwsgi_temp_path $work/nginx;
  scgi_temp_path $work/nginx;
  server {
    listen 127.0.0.1:$port;
    root $work/www;
  }
}
CONF
  /usr/sbin/nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" &
  nginx_pid=$!
  url="http://127.0.0.1:$port/video.bin"
  for _ in $(seq 100); do
    curl -sfI "$url" >/dev/null && return 0
    sleep 0.1
  done
  echo "nginx did not start" >&2
  return 1
}

measure() {
  local out=$1
  shift
  local report="$work/time.txt"
  rm -f "$out"
  sync
  /usr/bin/time -v -o "$report" "$@" >/dev/null 2>"$work/stderr.txt" || {
    echo "failed: $*" >&2
    cat "$work/stderr.txt" >&2
    exit 1
  }
  cmp -s "$out" "$source" || { echo "wrong content from: $*" >&2; exit 1; }
  rm -f "$out"
  local elapsed peak
  elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$report" \
    | awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$report")
  echo "$elapsed $peak"
}

summarize() {
  python3 - "$@" <<'PY'
import statistics, sys
size = float(sys.argv[1])
name = sys.argv[2]
ours_s, ours_k, curl_s, curl_k = ([float(v) for v in a.split()] for a in sys.argv[3:7])
def row(label, secs, kib):
    med = statistics.median(secs)
    print(f"{label:24} {size / med:9.1f} MiB/s  (median of {len(secs)}: {med:.2f} s)   peak {max(kib) / 1024:7.1f} MiB")
    return size / med, max(kib) / 1024
print()
ours_rate, ours_peak = row(name, ours_s, ours_k)
curl_rate, curl_peak = row("curl -o", curl_s, curl_k)
ratio = ours_rate / curl_rate
print(f"\nthroughput ratio {name} / curl: {ratio:.2f}  (goal >= 0.90: {'met' if ratio >= 0.9 else 'NOT met'})")
print(f"{name} peak memory: {ours_peak:.1f} MiB  (goal < 64 MiB: {'met' if ours_peak < 64 else 'NOT met'})")
PY
}
