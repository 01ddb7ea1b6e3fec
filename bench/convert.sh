#!/usr/bin/env bash
# Converter benchmark: clipfolio-cli convert against the ffmpeg command with
# the same settings, side by side in one run, on a 20 s 1280x720 clip with
# sound: to ".mp4" (its preset: MPEG-4 picture, AAC sound) and to a PAL DVD
# target. Reports the median wall time and peak memory (GNU time -v) of
# RUNS runs of each, alternating the two tools, and their CPU time (user +
# system), which a busy machine disturbs less than the wall time.
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=${RUNS:-5}

# Benchmark-only packages.
need=()
command -v ffmpeg >/dev/null || need+=(ffmpeg)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
fi

[ -x build/src/cli/clipfolio-cli ] || scripts/build
cli=build/src/cli/clipfolio-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/source.mp4
ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25:duration=20 \
  -f lavfi -i sine=frequency=440:sample_rate=48000:duration=20 -ac 2 \
  -c:v libx264 -preset veryfast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 128k "$src"

# measure LABEL COMMAND... : appends "seconds kbytes cpu-seconds" to $work/LABEL
measure() {
  local label=$1; shift
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1 || { echo "$label failed" >&2; cat "$work/time.txt" >&2; exit 1; }
  local wall rss cpu
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,p,":"); s=0; for(i=1;i<=n;i++) s=s*60+p[i]; print s}' "$work/time.txt")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  cpu=$(awk -F': ' '/User time|System time/ {s+=$2} END {print s}' "$work/time.txt")
  echo "$wall $rss $cpu" >> "$work/$label"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

job() {
  local name=$1
  for i in $(seq "$RUNS"); do
    "run_$name" ours
    "run_$name" ffmpeg
  done
  local ot om oc ft fm fc
  ot=$(cut -d' ' -f1 "$work/${name}_ours" | median)
  om=$(cut -d' ' -f2 "$work/${name}_ours" | median)
  oc=$(cut -d' ' -f3 "$work/${name}_ours" | median)
  ft=$(cut -d' ' -f1 "$work/${name}_ffmpeg" | median)
  fm=$(cut -d' ' -f2 "$work/${name}_ffmpeg" | median)
  fc=$(cut -d' ' -f3 "$work/${name}_ffmpeg" | median)
  printf "%-4s clipfolio %6.2f s (cpu %6.2f s) %7d KB | ffmpeg %6.2f s (cpu %6.2f s) %7d KB | ratios: time %.3f cpu %.3f memory %.3f\n" \
    "$name" "$ot" "$oc" "$om" "$ft" "$fc" "$fm" \
    "$(echo "$ot / $ft" | bc -l)" "$(echo "$oc / $fc" | bc -l)" "$(echo "$om / $fm" | bc -l)"
}

run_mp4() {
  if [ "$1" = ours ]; then
    measure mp4_ours "$cli" convert "$src" "$work/ours.mp4"
  else
    measure mp4_ffmpeg ffmpeg -nostdin -v error -y -i "$src" -f mp4 -c:v mpeg4 -c:a aac "$work/ffmpeg.mp4"
  fi
}

run_dvd() {
  if [ "$1" = ours ]; then
    measure dvd_ours "$cli" convert "$src" "$work/ours.vob" --target dvd --norm pal
  else
    measure dvd_ffmpeg ffmpeg -nostdin -v error -y -i "$src" -target pal-dvd -aspect 16:9 "$work/ffmpeg.vob"
  fi
}

echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $RUNS runs each, medians"
job mp4
job dvd
