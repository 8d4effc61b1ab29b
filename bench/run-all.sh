#!/usr/bin/env bash
# Runs every benchmark program once in its short form and prints one line per target (its
# figure, the target, met or MISSED), then a count. Timings are noisy, so this is a report
# and never a gate: it exits non-zero only when a program failed to run or a target's figure
# was missing from its output.
#
#   bash bench/run-all.sh [build folder]      (default build/ci; configured as CI if new)
#
# The report goes to stdout; progress and failures go to stderr.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/ci}"
case "$build" in
  /*) ;;
  *) build="$PWD/$build" ;;
esac

programs=(qov_bench qov_engine_bench audiomodel_mirror audiomodel_peaks qov_oss_upload_bench
  synthesis_latency faceparam pianoroll_paint pianoroll_ruler pitch_brush timeline_paint
  arrangement_paint trackview_meters singerlib_list audioeditor_paint studio_frames projectio_save
  pitch_analyse bench_startup bridge_stream bridge_plugin exportimport_audio guide_card
  log_inspect idle_cpu)

note() { printf '%s\n' "$*" >&2; }

started=$SECONDS
work="$(mktemp -d "${TMPDIR:-/tmp}/qov-bench.XXXXXX")" || exit 1
keep_work=0
trap '[ "$keep_work" = 1 ] || rm -rf "$work"' EXIT

if [ ! -f "$build/CMakeCache.txt" ]; then
  note "configuring $build (CI)"
  if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=CI >"$work/configure.log" 2>&1; then
    tail -n 30 "$work/configure.log" >&2
    note "run-all: configuring $build failed"
    exit 1
  fi
fi
build_type="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
[ "$build_type" = CI ] || note "run-all: $build is a '${build_type:-typeless}' build, not CI; figures may not compare"

note "building the benchmarks in $build"
if ! CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-8}" \
  cmake --build "$build" --target "${programs[@]}" >"$work/build.log" 2>&1; then
  grep -E 'error|FAILED' "$work/build.log" | head -n 30 >&2
  note "run-all: building the benchmarks failed (log: $work/build.log)"
  keep_work=1
  exit 1
fi

# Every run gets a home and temporary folder of its own, never the real home, no sound card.
run() {
  local name="$1"
  shift
  local home="$work/home-$name"
  mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
  note "running $name"
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
    HOME="$home" TMPDIR="$home" XDG_RUNTIME_DIR="$home/runtime" \
    QT_QPA_PLATFORM=offscreen QOV_AUDIO_DEVICE_TYPE=Virtual "$@" \
    >"$work/$name.out" 2>"$work/$name.err" </dev/null
  echo $? >"$work/$name.rc"
}

# Google Benchmark programs: a short minimum time where iterations are not fixed, and the
# results as JSON for the targets that are counters.
gbench() {
  local name="$1"
  shift
  run "$name" "$@" timeout --kill-after=30 900 "$build/bin/$name" --benchmark_min_time=0.05 \
    --benchmark_color=false --benchmark_out="$work/$name.json" --benchmark_out_format=json
}
plain() {
  local name="$1"
  shift
  run "$name" "$@" timeout --kill-after=30 900 "$build/bin/$name"
}

# engine_export's and exportimport_audio's goals are stated for one core (their sox yardsticks
# inherit the pin).
pin=()
if command -v taskset >/dev/null 2>&1; then
  core="$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')"
  pin=(taskset -c "$core")
fi

gbench qov_bench
gbench qov_engine_bench "${pin[@]}"
gbench audiomodel_mirror
gbench audiomodel_peaks
gbench qov_oss_upload_bench
gbench synthesis_latency
# The painting programs' short form is their round and frame counts; three rounds keep a median.
plain faceparam QOV_BENCH_ROUNDS=3
plain pianoroll_paint QOV_BENCH_ROUNDS=3 QOV_BENCH_FRAMES=5
plain pianoroll_ruler QOV_BENCH_ROUNDS=3
plain pitch_brush QOV_BENCH_ROUNDS=3
plain timeline_paint
plain arrangement_paint QOV_BENCH_ROUNDS=3 QOV_BENCH_FRAMES=5
plain trackview_meters QOV_BENCH_ROUNDS=3 QOV_BENCH_FRAMES=10
plain singerlib_list
plain audioeditor_paint QOV_BENCH_ROUNDS=3 QOV_BENCH_FRAMES=5
plain studio_frames QOV_BENCH_ROUNDS=3 QOV_BENCH_FRAMES=10
plain projectio_save QOV_BENCH_ROUNDS=5
plain pitch_analyse
plain bench_startup QOV_BENCH_ROUNDS=3
plain bridge_stream
plain bridge_plugin QOV_BENCH_ROUNDS=3
plain exportimport_audio QOV_BENCH_ROUNDS=3 "${pin[@]}"
plain guide_card QOV_BENCH_ROUNDS=3
gbench log_inspect
plain idle_cpu

python3 - "$work" "${pin[*]:-}" "${programs[@]}" <<'PY'
import json
import math
import os
import re
import sys

work, pin, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
ONE_CORE = " (1 core)" if pin else ""
rows = []      # name, what, figure, target, verdict
problems = []  # what could not be run or found


def text(program):
    # A program's own console reporter colours its table whatever the flags say.
    try:
        with open(os.path.join(work, program + ".out"), errors="replace") as f:
            return re.sub(r"\x1b\[[0-9;]*m", "", f.read())
    except OSError:
        return ""


def benchmarks(program):
    try:
        with open(os.path.join(work, program + ".json")) as f:
            return json.load(f).get("benchmarks", [])
    except (OSError, ValueError):
        return []


def verdict(ok):
    return "met" if ok else "MISSED"


def add(name, what, figure, target, ok):
    rows.append((name, what, figure, target, verdict(ok)))


def missing(name, what, program, why="no figure in its output"):
    rows.append((name, what, "-", "-", "NOT MEASURED"))
    problems.append(f"{name} {what}: {why} ({program})")


# The programs' own target lines: (program, name, what, pattern, figure, target). The
# pattern's group v is the program's verdict; fig and lim fill the figure and target formats.
LINES = [
    ("qov_bench", "project_file", "open / zstd + fromJson",
     r"project_file target open / .*= (?P<fig>[\d.]+)x \(<= (?P<lim>[\d.]+)x\) (?P<v>PASS|FAIL)",
     "{fig}x", "<= {lim}x"),
    ("qov_bench", "project_file", "save / toJson + zstd",
     r"project_file target save / .*= (?P<fig>[\d.]+)x \(<= (?P<lim>[\d.]+)x\) (?P<v>PASS|FAIL)",
     "{fig}x", "<= {lim}x"),
] + [
    ("qov_bench", "sing_pattern", f"{sampler} / getEnergy, {notes} notes",
     rf"SingPattern target {sampler}/getEnergy at {notes} notes: .*= (?P<fig>[\d.]+)x "
     r"\(<= (?P<lim>[\d.]+)x\) (?P<v>PASS|FAIL)",
     "{fig}x", "<= {lim}x")
    for sampler in ("getFinalPitch", "getDefaultVUV") for notes in (1000, 10000)
] + [
    ("qov_bench", "sing_pattern", f"{sampler} 10000 / 1000 notes",
     rf"SingPattern target {sampler} 10000/1000 notes: .*= (?P<fig>[\d.]+)x "
     r"\(<= (?P<lim>[\d.]+)x\) (?P<v>PASS|FAIL)",
     "{fig}x", "<= {lim}x")
    for sampler in ("getFinalPitch", "getDefaultVUV")
] + [
    ("audiomodel_mirror", "audiomodel_mirror", "model / direct calls",
     r"^model .*: ratio (?P<fig>[\d.]+) \(target <= (?P<lim>[\d.]+)\) (?P<v>met|MISSED)",
     "{fig}x", "<= {lim}x"),
    ("audiomodel_mirror", "audiomodel_mirror", "GUI pause / one decode",
     r"^longest GUI pause .*: ratio (?P<fig>[\d.]+) \(target <= (?P<lim>[\d.]+)\) "
     r"(?P<v>met|MISSED)",
     "{fig}", "<= {lim}"),
    ("audiomodel_peaks", "audiomodel_peaks", "peaks time over decode",
     r"^FileWaveform .*peaks add (?P<fig>-?[\d.]+) of the time \(target <= (?P<lim>[\d.]+)\) "
     r"(?P<v>met|MISSED)",
     "{fig}", "<= {lim}"),
    ("audiomodel_peaks", "audiomodel_peaks", "peaks heap / decoded",
     r"^peaks heap .*: ratio (?P<fig>[\d.]+) \(target <= (?P<lim>[\d.]+)\) (?P<v>met|MISSED)",
     "{fig}", "<= {lim}"),
    ("audiomodel_peaks", "audiomodel_peaks", "getPeak / plain scan",
     r"^getPeak .*: ratio (?P<fig>[\d.]+) \(target <= (?P<lim>[\d.]+)\) (?P<v>met|MISSED)",
     "{fig}", "<= {lim}"),
    ("qov_oss_upload_bench", "oss_upload", "uploader / Qt PUT speed",
     r"^uploader .*, ratio (?P<fig>[\d.]+) \(target >= (?P<lim>[\d.]+)\) (?P<v>met|MISSED)",
     "{fig}", ">= {lim}"),
    ("qov_oss_upload_bench", "oss_upload", "peak RSS growth / file",
     r"^peak RSS growth (?P<fig>[\d.]+) % .*\(target < (?P<lim>[\d.]+) %\) (?P<v>met|MISSED)",
     "{fig} %", "< {lim} %"),
    ("synthesis_latency", "synthesis_latency", "edit to request, median",
     r"^edit to last request byte: median (?P<fig>[\d.]+) ms.*\(target median < "
     r"(?P<lim>[\d.]+) ms\) (?P<v>met|MISSED)",
     "{fig} ms", "< {lim} ms"),
    ("faceparam", "faceparam", "direct paint / baseline",
     r"^direct paint +[\d.]+ ms +(?P<fig>[\d.]+) x baseline +\(<= (?P<lim>[\d.]+): "
     r"(?P<v>PASS|FAIL)\)",
     "{fig}x", "<= {lim}x"),
    ("faceparam", "faceparam", "envelope paint / baseline",
     r"^envelope paint +[\d.]+ ms +(?P<fig>[\d.]+) x baseline +\(<= (?P<lim>[\d.]+): "
     r"(?P<v>PASS|FAIL)\)",
     "{fig}x", "<= {lim}x"),
    ("faceparam", "faceparam", "direct pen move / paint",
     r"^pen move, direct .* (?P<fig>[\d.]+) x its paint +\(<= (?P<lim>[\d.]+): "
     r"(?P<v>PASS|FAIL)\)",
     "{fig}x", "<= {lim}x"),
    ("faceparam", "faceparam", "envelope pen move / paint",
     r"^pen move, envelope .* (?P<fig>[\d.]+) x its paint +\(<= (?P<lim>[\d.]+): "
     r"(?P<v>PASS|FAIL)\)",
     "{fig}x", "<= {lim}x"),
    ("pianoroll_paint", "pianoroll_paint", "5000 notes frame",
     r"^5,000 notes +(?P<fig>[\d.]+) ms/frame +\(target < (?P<lim>[\d.]+) ms: "
     r"(?P<v>met|MISSED)\)",
     "{fig} ms", "< {lim} ms"),
    ("pianoroll_paint", "pianoroll_paint", "5000 notes / empty pattern",
     r"^notes / empty +(?P<fig>[\d.]+) +\(target < (?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "< {lim}x"),
    ("pianoroll_ruler", "pianoroll_ruler", "overlay / base ruler",
     r"^overlay / baseline +(?P<fig>[\d.]+) +\(target <= (?P<lim>[\d.]+): (?P<v>PASS|FAIL)\)",
     "{fig}x", "<= {lim}x"),
    ("pianoroll_ruler", "pianoroll_ruler", "2000 / 20 pieces",
     r"^2,000 / 20 pieces +(?P<fig>[\d.]+) +\(target <= (?P<lim>[\d.]+): (?P<v>PASS|FAIL)",
     "{fig}x", "<= {lim}x"),
    ("pitch_brush", "pitch_brush", "brush move, mean",
     r"^per move \(mean\) +(?P<fig>[\d.]+) ms +\(target <= (?P<lim>[\d.]+) ms: "
     r"(?P<v>met|MISSED)\)",
     "{fig} ms", "<= {lim} ms"),
    ("timeline_paint", "timeline_paint", "5000 items frame",
     r"^5,000 items +(?P<fig>[\d.]+) ms/frame +\(target < (?P<lim>[\d.]+) ms: "
     r"(?P<v>met|MISSED)\)",
     "{fig} ms", "< {lim} ms"),
    ("arrangement_paint", "arrangement_paint", "default zoom / empty scene",
     r"^default zoom +[\d.]+ ms/frame +(?P<fig>[\d.]+) x baseline +\(target <= (?P<lim>[\d.]+): "
     r"(?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("arrangement_paint", "arrangement_paint", "2000 / visible patterns",
     r"^2,000 / visible only +(?P<fig>[\d.]+) +\(target <= (?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("arrangement_paint", "arrangement_paint", "whole song / empty scene",
     r"^whole song +[\d.]+ ms/frame +(?P<fig>[\d.]+) x baseline +\(target <= (?P<lim>[\d.]+): "
     r"(?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("arrangement_paint", "arrangement_paint", "50-item drag step / frame",
     r"^drag step, \d+ items +[\d.]+ ms +(?P<fig>[\d.]+) x a default frame +\(target <= "
     r"(?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("arrangement_paint", "arrangement_paint", "delete-undo / load",
     r"^select all, delete, undo +[\d.]+ ms +(?P<fig>[\d.]+) x the load +\(target <= "
     r"(?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("audioeditor_paint", "audioeditor_paint", "area / waveform off",
     r"^area +[\d.]+ ms/frame +(?P<fig>[\d.]+) x baseline \(target <= (?P<lim>[\d.]+): "
     r"(?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("audioeditor_paint", "audioeditor_paint", "mixed styles / waveform off",
     r"^mixed styles +[\d.]+ ms/frame +(?P<fig>[\d.]+) x baseline \(target <= (?P<lim>[\d.]+): "
     r"(?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("audioeditor_paint", "audioeditor_paint", "dots at 16 px / waveform off",
     r"^lines, dots at 16 px +[\d.]+ ms/frame +(?P<fig>[\d.]+) x baseline \(target <= "
     r"(?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("audioeditor_paint", "audioeditor_paint", "10 s area / waveform off",
     r"^10 s area +[\d.]+ ms/frame +(?P<fig>[\d.]+) x baseline \(target <= (?P<lim>[\d.]+): "
     r"(?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("audioeditor_paint", "audioeditor_paint", "4 min / 10 s area",
     r"^4 min / 10 s area +(?P<fig>[\d.]+) \(target <= (?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("audioeditor_paint", "audioeditor_paint", "gain drag step / area frame",
     r"^gain drag step +[\d.]+ ms/frame +(?P<fig>[\d.]+) x an area frame \(target <= "
     r"(?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("trackview_meters", "trackview_meters", "meters / whole repaint",
     r"^meters +[\d.]+ ms/frame +(?P<fig>[\d.]+) x baseline +\(target <= (?P<lim>[\d.]+): "
     r"(?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("trackview_meters", "trackview_meters", "unchanged / whole repaint",
     r"^unchanged levels +[\d.]+ ms/frame +(?P<fig>[\d.]+) x baseline +\(target <= "
     r"(?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("singerlib_list", "singerlib_list", "keystroke / refresh",
     r"^keystroke +[\d.]+ ms +(?P<fig>[\d.]+) x refresh +\(target <= (?P<lim>[\d.]+): "
     r"(?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("singerlib_list", "singerlib_list", "warm paint / cold paint",
     r"^warm paint +[\d.]+ ms +(?P<fig>[\d.]+) x cold +\(target <= (?P<lim>[\d.]+): "
     r"(?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("pitch_analyse", "pitch_analyse", "Harvest / windowed FFT per frame",
     r"^Harvest / windowed FFT per frame: ratio (?P<fig>[\d.]+) \(target Harvest <= "
     r"(?P<lim>[\d.]+)x FFT\) (?P<v>met|MISSED)",
     "{fig}x", "<= {lim}x"),
    ("guide_card", "guide_card", "later loops / first loop",
     r"^later loops +[\d.]+ ms/frame +(?P<fig>[\d.]+) x first +\(target <= (?P<lim>[\d.]+): "
     r"(?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("studio_frames", "studio_frames", "playback position / repaint",
     r"^playback position +[\d.]+ ms/frame +(?P<fig>[\d.]+) x baseline +\(target <= "
     r"(?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("studio_frames", "studio_frames", "panel animation / repaint",
     r"^panel animation +[\d.]+ ms/frame +(?P<fig>[\d.]+) x baseline +\(target <= "
     r"(?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
] + [
    ("projectio_save", "projectio", f"{what} / saveProject",
     rf"^{what} +[\d.]+ ms +(?P<fig>[\d.]+) x baseline +\(target <= (?P<lim>[\d.]+): "
     r"(?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x")
    for what in ("user save in place", "auto-save tick to record", "tick on the GUI thread")
] + [
    ("bridge_stream", "bridge_stream", "return_audio MiB/s / bare socket pair",
     r"^service / bare socket pair: ratio (?P<fig>[\d.]+) \(target >= (?P<lim>[\d.]+)\) "
     r"(?P<v>met|MISSED)",
     "{fig}", ">= {lim}"),
] + [
    ("bridge_plugin", "bridge_plugin", f"LV2 block time / real time, {what}",
     rf"^block time / real time, {what}: (?P<fig>[\d.]+) \(target <= (?P<lim>[\d.]+)\) "
     r"(?P<v>met|MISSED)",
     "{fig}", "<= {lim}")
    for what in ("median", "99th percentile")
] + [
    ("exportimport_audio", "exportimport_audio", "command master rtf / engine's" + ONE_CORE,
     r"^master rtf / engine_export rtf: ratio (?P<fig>[\d.]+) \(target >= (?P<lim>[\d.]+)\) "
     r"(?P<v>met|MISSED)",
     "{fig}x", ">= {lim}x"),
    ("exportimport_audio", "exportimport_audio", "sox time / master time" + ONE_CORE,
     r"^sox_ratio, sox / master (?:wall|time): ratio (?P<fig>[\d.]+) \(target >= (?P<lim>[\d.]+)\) "
     r"(?P<v>met|MISSED)",
     "{fig}", ">= {lim}"),
    ("exportimport_audio", "exportimport_audio", "16 stems time / master time" + ONE_CORE,
     r"^stems / master (?:wall|time): ratio (?P<fig>[\d.]+) \(target <= (?P<lim>[\d.]+)\) "
     r"(?P<v>met|MISSED)",
     "{fig}x", "<= {lim}x"),
    ("log_inspect", "log_inspect", "decryptSegments / one-thread loop",
     r"^log_inspect: .*, (?P<cores>\d+) cores: ratio (?P<fig>[\d.]+) \(target <= (?P<lim>[\d.]+) "
     r"on 2\+ cores\) (?P<v>met|MISSED)",
     "{fig}x on {cores} cores", "<= {lim}x"),
    ("bench_startup", "startup", "warm start to studio / bare",
     r"^start to studio shown, warm +[\d.]+ ms +(?P<fig>[\d.]+) x bare +\(target <= "
     r"(?P<lim>[\d.]+): (?P<v>met|MISSED)\)",
     "{fig}x", "<= {lim}x"),
    ("idle_cpu", "idle_cpu", "idle studio, a song open, 30 s",
     r"^idle CPU (?P<fig>[\d.]+) % of one core .*\(target <= (?P<lim>[\d.]+) %\) "
     r"(?P<v>met|MISSED)",
     "{fig} %", "<= {lim} %"),
]


def own_lines(program):
    out = text(program)
    for prog, name, what, pattern, figure, target in LINES:
        if prog != program:
            continue
        m = re.search(pattern, out, re.M)
        if not m:
            missing(name, what, program)
            continue
        add(name, what, figure.format(**m.groupdict()), target.format(**m.groupdict()),
            m.group("v") in ("PASS", "met"))


def curve_sampling():
    # "Grows with points plus positions, not their product": the fitted exponent of time
    # against size is 1 for the first and 2 for the second; below 1.5 counts as linear.
    name, what = "curve_sampling", "time growth, 64-16384 points"
    points = []
    for b in benchmarks("qov_bench"):
        m = re.fullmatch(r"BM_MonotonicHermiteSampling/(\d+)", b.get("name", ""))
        if m and b.get("run_type") == "iteration" and not b.get("error_occurred"):
            points.append((math.log(int(m.group(1))), math.log(b["real_time"])))
    if len(points) < 2:
        return missing(name, what, "qov_bench", "no sampling runs in its JSON")
    mx = sum(x for x, _ in points) / len(points)
    my = sum(y for _, y in points) / len(points)
    slope = sum((x - mx) * (y - my) for x, y in points) / sum((x - mx) ** 2 for x, _ in points)
    add(name, what, f"N^{slope:.2f}", "< N^1.5 (linear)", slope < 1.5)


def language_dict_load():
    # One PASS/FAIL for two limits: each figure is judged against its own.
    name = "language_dict_load"
    m = re.search(r"language_dict_load: load [\d.]+ ms, qUncompress [\d.]+ ms, ratio "
                  r"(?P<ratio>[\d.]+) \(<= (?P<rlim>[\d.]+)\), resident growth "
                  r"(?P<growth>-?[\d.]+) MiB \(<= (?P<glim>[\d.]+)\) (?P<v>PASS|FAIL)",
                  text("qov_bench"))
    if not m:
        missing(name, "load / qUncompress", "qov_bench")
        missing(name, "resident growth", "qov_bench")
        return
    ratio_ok = float(m["ratio"]) <= float(m["rlim"])
    growth_ok = float(m["growth"]) <= float(m["glim"])
    add(name, "load / qUncompress", f"{m['ratio']}x", f"<= {m['rlim']}x", ratio_ok)
    add(name, "resident growth", f"{m['growth']} MiB", f"<= {m['glim']} MiB", growth_ok)
    if m["v"] == "FAIL" and ratio_ok and growth_ok:
        problems.append(f"{name}: FAIL with both figures within their limits (the load failed)")


def counter(program, bench, key):
    for b in benchmarks(program):
        if b.get("run_name", b.get("name")) == bench or b.get("name", "").startswith(bench + "/"):
            if b.get("error_occurred"):
                return None, b.get("error_message", "error")
            if key in b:
                return float(b[key]), None
    return None, "no counter in its JSON"


def engine():
    # Goals from the source's comments: rtf >= 300 (one core), sox_ratio >= 1, no allocation
    # per block once warmed up.
    program = "qov_engine_bench"
    core = " (1 core)" if pin else ""
    for name, bench, key, what, fmt, target, ok in [
        ("engine_export", "engine_export", "rtf", "export rtf" + core, "{:.0f}", ">= 300",
         lambda v: v >= 300),
        ("engine_export", "engine_export", "sox_ratio", "sox time / export time" + core,
         "{:.2f}", ">= 1", lambda v: v >= 1),
        ("engine_mix", "engine_mix", "allocs_per_block", "allocations per block", "{:g}",
         "== 0", lambda v: v == 0),
    ]:
        value, why = counter(program, bench, key)
        if value is None:
            missing(name, what, program, why)
        else:
            add(name, what, fmt.format(value), target, ok(value))


for program in programs:
    if program == "qov_bench":
        curve_sampling()
        language_dict_load()
    if program == "qov_engine_bench":
        engine()
    own_lines(program)
    try:
        with open(os.path.join(work, program + ".rc")) as f:
            rc = int(f.read().strip() or -1)
    except (OSError, ValueError):
        rc = -1
    if rc != 0:
        why = {124: "timed out", 137: "killed after its time-out", -1: "did not run"}.get(
            rc, f"exited with {rc}")
        problems.append(f"{program} {why} (stderr: {os.path.join(work, program + '.err')})")

widths = [max(len(r[i]) for r in rows) for i in range(4)]
for name, what, figure, target, result in rows:
    print(f"{name:<{widths[0]}}  {what:<{widths[1]}}  {figure:>{widths[2]}}  "
          f"target {target:<{widths[3]}}  {result}")
met = sum(r[4] == "met" for r in rows)
missed = sum(r[4] == "MISSED" for r in rows)
unmeasured = len(rows) - met - missed
summary = f"{len(rows)} targets: {met} met, {missed} missed"
print(summary + (f", {unmeasured} not measured" if unmeasured else ""))
for problem in problems:
    print("run-all: " + problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
status=$?
if [ "$status" != 0 ]; then
  keep_work=1
  note "run-all: outputs kept in $work"
fi
note "run-all: $((SECONDS - started)) s"
exit "$status"
