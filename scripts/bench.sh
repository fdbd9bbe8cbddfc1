#!/usr/bin/env bash
# Runs every benchmark in one go and writes docs/PERFORMANCE.md: each figure next to its peer's
# or budget's figure, the ratio, the goal, whether it is met, and the command that reproduces it.
# Engine rows (ray casts, transforms, tweens, routines, frame loop, scene load) and the save store
# are medians of 5 repetitions, our engine against its peer (Bullet, tweeny, a virtual call) or against itself at
# another size; whole-game rows run the shipped content headless, the program as a process, and
# the window under Xvfb with Mesa's llvmpipe on two threads.
#
#   scripts/bench.sh                       build the default preset, run, write the document
#   BENCH_BUILD=build/x scripts/bench.sh   run the benchmark programs of another build, unbuilt
#   BENCH_OUT=dir scripts/bench.sh         keep the JSON results in dir (default: a temporary folder)
#   BENCH_DOC=path scripts/bench.sh        write the document elsewhere (default docs/PERFORMANCE.md)
set -euo pipefail
cd "$(dirname "$0")/.."
# The machine's load when the run starts, for the document (with the load at its end).
BENCH_LOAD_START=$(cut -d' ' -f1-3 /proc/loadavg)
export BENCH_LOAD_START

build=${BENCH_BUILD:-}
if [[ -z "$build" ]]; then
    cmake --preset default >/dev/null
    cmake --build --preset default -j4 --target bench >/dev/null
    build=build/default
fi
out=${BENCH_OUT:-$(mktemp -d)}
doc=${BENCH_DOC:-docs/PERFORMANCE.md}
mkdir -p "$out" "$(dirname "$doc")"

# Nothing a benchmark plays may land in the real home folder.
bench_home=$(mktemp -d)
trap 'rm -rf "$bench_home"' EXIT
export HOME="$bench_home" XDG_DATA_HOME="$bench_home/share" XDG_STATE_HOME="$bench_home/state"

xvfb=()
if command -v xvfb-run >/dev/null; then
    xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

run() {  # run <program> <how: repeated|once|window> [results name] [extra benchmark flags...]
    local p=$1 how=$2 name=${3:-$1}
    shift 2
    [[ $# -gt 0 ]] && shift
    local exe="$build/bench_$p" flags=()
    if [[ ! -x "$exe" ]]; then
        echo "bench.sh: $exe is missing (is Google Benchmark installed?)" >&2
        exit 1
    fi
    [[ $how == repeated ]] && flags=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
    local runner=()
    if [[ $how == window ]]; then
        if [[ ${#xvfb[@]} -eq 0 && -z "${DISPLAY:-}" ]]; then
            echo "bench.sh: no xvfb-run and no display; the window rows are left out" >&2
            return 0
        fi
        [[ -z "${DISPLAY:-}" ]] && runner=("${xvfb[@]}")
    fi
    echo "bench.sh: bench_$p" >&2
    "${runner[@]}" "$exe" "${flags[@]}" "$@" --benchmark_format=json \
        --benchmark_out="$out/$name.json" --benchmark_out_format=json \
        >/dev/null 2>"$out/$name.log" || { cat "$out/$name.log" >&2; exit 1; }
}

for p in raycasts transforms tweens routines frame_loop content_bench save_store; do
    run "$p" repeated
done
# The whole game once: its set-ups (a room of 10,000 fish, a new dive after every shot that ends
# one) take far longer than what they measure.
run game_frames once
run game_process window
# Each draw case opens its own window: one process per case.
run desktop_draw window draw_room --benchmark_filter=BM_DrawRoomOfEveryShape
run desktop_draw window draw_dive --benchmark_filter=BM_DrawShippedDiveUnderWater

python3 - "$out" "$doc" "$build" <<'PY'
import json, os, platform, subprocess, sys, time

out, doc, build = sys.argv[1:4]
results = {}  # run name -> benchmark entry (the median when repeated)
context = {}
for name in sorted(os.listdir(out)):
    if not name.endswith(".json"):
        continue
    with open(os.path.join(out, name)) as f:
        data = json.load(f)
    context = context or data.get("context", {})
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            results[b["run_name"]] = dict(b, error=b.get("error_message", "error"))
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("run_type") == "iteration" and b["run_name"] in results:
            continue
        results[b["run_name"]] = b

SCALE = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

def get(name):
    b = results.get(name)
    return None if b is None or "error" in b else b

def ns(name):
    b = get(name)
    return None if b is None else b["real_time"] * SCALE[b["time_unit"]]

def counter(name, key):
    b = get(name)
    return None if b is None else b.get(key)

def fmt_time(t):
    if t is None:
        return "n/a"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if t >= scale:
            return f"{t / scale:,.2f} {unit}"
    return f"{t:,.1f} ns"

FRAME = 1e9 / 60.0  # 16.67 ms in ns
rows = []  # (group, what, figure, peer, ratio, goal, verdict, command)

def verdict(ok):
    return "n/a" if ok is None else ("met" if ok else "**missed**")

def cmd(program, flt=None, window=False):
    c = f"{build}/bench_{program}"
    if flt:
        c += f" --benchmark_filter='{flt}'"
    if window:
        c = "xvfb-run -a " + c
    return f"`{c}`"

def add(group, what, figure, peer, ratio, goal, ok, command):
    rows.append((group, what, figure, peer, ratio, goal, verdict(ok), command))

# --- whole game, headless
g = "game frame"
locations = ["Lagoon", "Reef", "Wreck", "Trench"]
for i, loc in enumerate(locations):
    name = f"BM_UnderWaterFrame/{i}"
    t = ns(name)
    fish = counter(name, "fish")
    share = None if t is None else t / FRAME
    add(g, f"headless frame under water mid-dive, {loc} ({fish:.0f} fish)" if fish is not None
        else f"headless frame under water mid-dive, {loc}",
        fmt_time(t), "16.67 ms", "n/a" if share is None else f"{share * 100:.2f} %",
        "≤ 0.5 %", None if share is None else share <= 0.005, cmd("game_frames", f"BM_UnderWaterFrame/{i}$"))
for i, loc in enumerate(locations):
    name = f"BM_UnderWaterShotFrame/{i}/min_time:0.050/manual_time"
    t = ns(name)
    per_shot = counter(name, "frames_per_shot")
    share = None if t is None else t / FRAME
    add(g, f"the same with a shot under way, {loc} (spear, rope, haul; mean of "
        f"{per_shot:.0f} frames a shot)" if per_shot else f"the same with a shot under way, {loc}",
        fmt_time(t), "16.67 ms", "n/a" if share is None else f"{share * 100:.2f} %",
        "≤ 0.25 %", None if share is None else share <= 0.0025,
        cmd("game_frames", f"BM_UnderWaterShotFrame/{i}/"))
fish_t = {}
for n in (100, 1000, 10000):
    name = f"BM_UnderWaterFrameWithFish/{n}"
    t = ns(name)
    fish_t[n] = t
    share = None if t is None else t / FRAME
    add(g, f"the same frame (Lagoon) with {n:,} fish", fmt_time(t), "16.67 ms",
        "n/a" if share is None else f"{share * 100:.2f} %", "≤ 10 %" if n == 1000 else "",
        (share <= 0.10) if (n == 1000 and share is not None) else None,
        cmd("game_frames", f"WithFish/{n}$"))
if all(fish_t.get(n) for n in (100, 1000, 10000)):
    low = (fish_t[1000] - fish_t[100]) / 900
    high = (fish_t[10000] - fish_t[1000]) / 9000
    add(g, "slope per fish, 100→1,000 fish", fmt_time(low), "", "", "", None, "from the rows above")
    add(g, "slope per fish, 1,000→10,000 fish (vs 100→1,000)", fmt_time(high), fmt_time(low),
        f"{high / low:.2f}x", "~1x (linear)", high / low <= 1.5, "from the rows above")

empty_t = {}
for n in (100, 1000, 10000):
    t = ns(f"BM_EmptyRoomOfFish/{n}/iterations:5")
    empty_t[n] = t
    add(g, f"leaving a room of {n:,} fish (the room emptied, the shipped Lagoon loaded)",
        fmt_time(t), "", "", "", None, cmd("game_frames", f"EmptyRoomOfFish/{n}/"))
if all(empty_t.get(n) for n in (100, 1000, 10000)):
    low = (empty_t[1000] - empty_t[100]) / 900
    high = (empty_t[10000] - empty_t[1000]) / 9000
    add(g, "emptying: slope per fish, 100→1,000 fish", fmt_time(low), "", "", "", None,
        "from the rows above")
    add(g, "emptying: slope per fish, 1,000→10,000 fish (vs 100→1,000)", fmt_time(high),
        fmt_time(low), f"{high / low:.2f}x", "~1x (linear)", high / low <= 1.5,
        "from the rows above")

for i, place in enumerate(locations):
    name = f"BM_BotDive/{i}/iterations:20/real_time"
    t = ns(name)
    bot = get(name)
    if bot and t:
        sim = bot["sim_s"] * 1e9
        add("bot", f"a whole dive played by the bot, headless, new game in the {place} "
            f"({bot['sim_s']:.1f} s of play, {bot['frames']:.0f} frames)", fmt_time(t),
            fmt_time(sim), f"{sim / t:,.0f}x real time", "≥ 2,000x", sim / t >= 2000,
            cmd("game_frames", f"BM_BotDive/{i}/"))

t = ns("BM_SetOneKeySerialised")
add("save", "save store: one set with a dozen keys (record serialised)", fmt_time(t), "5 µs",
    "n/a" if t is None else f"{t / 5e3:.2f}x", "≤ 1x", None if t is None else t <= 5e3,
    cmd("save_store", "Serialised"))
t = ns("BM_SetOneKeyCrashSafe/real_time")
b = get("BM_SetOneKeyCrashSafe/real_time")
add("save", f"the same set with the crash-safe write and its fsyncs ({b.get('label', '') if b else ''})",
    fmt_time(t), "", "", "reported", None, cmd("save_store", "CrashSafe"))

t = ns("BM_LaunchToFirstFrame/real_time")
add("start-up", "headless launch to first frame, in process (host, save store, start-up scene)",
    fmt_time(t), "20 ms", "n/a" if t is None else f"{t / 20e6:.2f}x", "≤ 1x",
    None if t is None else t <= 20e6, cmd("game_frames", "Launch"))
t = ns("BM_HeadlessLaunch/real_time")
add("start-up", "headless program: start, first frame, quit with its save, exit",
    fmt_time(t), "10 ms", "n/a" if t is None else f"{t / 10e6:.2f}x", "≤ 1x",
    None if t is None else t <= 10e6, cmd("game_process", "HeadlessLaunch"))
t = ns("BM_WindowLaunch/real_time")
add("start-up", "window program under Xvfb + llvmpipe: start to first drawn frame and exit",
    fmt_time(t), "1 s", "n/a" if t is None else f"{t / 1e9:.2f}x", "≤ 1x",
    None if t is None else t <= 1e9, cmd("game_process", "WindowLaunch", window=True))

for case, what in (("BM_DrawShippedDiveUnderWater", "shipped game under water, bot diving"),
                   ("BM_DrawRoomOfEveryShape", "room of every shape (test scene)")):
    b = get(f"{case}/iterations:300") or get(case)
    med = b.get("median_ms") if b else None
    calls = b.get("draw_calls") if b else None
    label = b.get("label", "") if b else ""
    add("drawing", f"720×1280 frame under llvmpipe, LP_NUM_THREADS=2: {what}",
        "n/a" if med is None else f"{med:.2f} ms median", "16.67 ms",
        "n/a" if med is None else f"{med / 16.667:.2f}x", "≤ 1x", None if med is None else med <= 16.667,
        cmd("desktop_draw", case, window=True) + (f" ({label})" if label else ""))
    add("drawing", f"draw calls per frame: {what}", "n/a" if calls is None else f"{calls:.0f}", "100",
        "n/a" if calls is None else f"{calls / 100:.2f}x", "≤ 1x", None if calls is None else calls <= 100,
        cmd("desktop_draw", case, window=True))

mem = {}
for name, what in (("BM_HeadlessLaunch/real_time", "headless, one frame"),
                   ("BM_HeadlessPeakMemory/30/iterations:1/real_time", "headless bot"),
                   ("BM_HeadlessPeakMemory/300/iterations:1/real_time", "headless bot")):
    mb = counter(name, "peak_rss_mb")
    dives = counter(name, "dives")
    mem[name] = mb
    label = f"{what}, {dives:.0f} dives" if dives else what
    add("memory", f"peak resident set, {label}", "n/a" if mb is None else f"{mb:.1f} MB", "8 MB",
        "n/a" if mb is None else f"{mb / 8:.2f}x", "≤ 1x", None if mb is None else mb <= 8,
        cmd("game_process", name.split("/iterations")[0].split("/real_time")[0] + "$"))
a, b = (mem["BM_HeadlessPeakMemory/30/iterations:1/real_time"],
        mem["BM_HeadlessPeakMemory/300/iterations:1/real_time"])
if a and b:
    add("memory", "growth of the peak, 30 → 300 dives", f"{b - a:+.1f} MB", f"{a:.1f} MB",
        f"{b / a:.2f}x", "no growth", None, cmd("game_process", "PeakMemory"))
mb = counter("BM_WindowPeakMemory/iterations:1/real_time", "peak_rss_mb")
add("memory", "peak resident set in the window (a bot dive with its pictures)",
    "n/a" if mb is None else f"{mb:.1f} MB", "150 MB", "n/a" if mb is None else f"{mb / 150:.2f}x",
    "≤ 1x", None if mb is None else mb <= 150, cmd("game_process", "WindowPeakMemory", window=True))

per_object = []
for i, loc in enumerate(locations):
    name = f"BM_SceneChangeTo/{i}"
    t = ns(name)
    objects = counter(name, "objects")
    if t and objects:
        per_object.append(t / objects)
    add("scene load", f"scene change to {loc} ({objects:.0f} objects: old scene out, read, built, "
        "first frame)" if objects else f"scene change to {loc}",
        fmt_time(t), "5 ms", "n/a" if t is None else f"{t / 5e6:.2f}x", "≤ 1x",
        None if t is None else t <= 5e6, cmd("game_frames", f"SceneChangeTo/{i}$"))

# --- engine
e = "engine"
def ratio_row(what, ours, peer, goal, test, command):
    if ours is None or peer is None:
        add(e, what, fmt_time(ours), fmt_time(peer), "n/a", goal, None, command)
        return
    r = ours / peer
    add(e, what, fmt_time(ours), fmt_time(peer), f"{r:.2f}x", goal,
        None if test is None else test(r), command)

def per_item(name, items):
    t = ns(name)
    return None if t is None else t / items

for n in (16, 64, 200):
    ratio_row(f"nearest ray cast, {n} colliders, vs Bullet", ns(f"BM_RaycastNearest_Ours/{n}"),
              ns(f"BM_RaycastNearest_Bullet/{n}"), "≤ 1x", lambda r: r <= 1.0,
              cmd("raycasts", f"Nearest.*/{n}$"))
for n in (16, 64, 200):
    ratio_row(f"all-hits ray cast, {n} colliders, vs Bullet", ns(f"BM_RaycastAll_Ours/{n}"),
              ns(f"BM_RaycastAll_Bullet/{n}"), "", None, cmd("raycasts", f"All.*/{n}$"))
t = ns("BM_SetPositionOnChild")
add(e, "Transform::SetPosition on a child", fmt_time(t), "10 ns",
    "n/a" if t is None else f"{t / 10:.2f}x", "≤ 1x", None if t is None else t <= 10,
    cmd("transforms", "BM_SetPositionOnChild$"))
t = ns("BM_SetPositionOnChildOfMovingParent")
add(e, "  … parent moved each time", fmt_time(t), "", "", "", None,
    cmd("transforms", "MovingParent"))
for n in (1000, 10000):
    ratio_row(f"tween step, {n} moves, vs tweeny (with the transform write)",
              per_item(f"BM_TidecatchStepRunningMoves/{n}", n),
              per_item(f"BM_TweenyStepRunningMoves/{n}", n), "≤ 0.5x", lambda r: r <= 0.5,
              cmd("tweens", f"StepRunningMoves/{n}$"))
for n in (1000, 10000):
    ratio_row(f"tween step, {n}, engine alone vs tweeny's step alone",
              per_item(f"BM_TidecatchStepRunningLocalMoves/{n}", n),
              per_item(f"BM_TweenyStepOnly/{n}", n), "≤ 0.25x", lambda r: r <= 0.25,
              cmd("tweens", f"(LocalMoves|StepOnly)/{n}$"))
for n in (1000, 10000):
    ratio_row(f"make, run and finish {n} tweens vs tweeny",
              per_item(f"BM_TidecatchMakeRunFinish/{n}", n),
              per_item(f"BM_TweenyMakeRunFinish/{n}", n), "", None,
              cmd("tweens", f"MakeRunFinish/{n}$"))
ratio_row("routine resume through the scheduler vs a virtual call",
          per_item("BM_RoutineResumeThroughScheduler", 1000),
          per_item("BM_VirtualCallInOtherUnit", 1000), "≤ 2x", lambda r: r <= 2.0,
          cmd("routines"))
ratio_row("bare coroutine resume vs a virtual call (the floor)",
          per_item("BM_BareCoroutineResume", 1000), per_item("BM_VirtualCallInOtherUnit", 1000),
          "", None, cmd("routines"))
for n in (100, 1000, 10000):
    t = per_item(f"BM_FrameWithComponents/{n}", n)
    add(e, f"frame loop, {n} components, per component", fmt_time(t),
        "10 ns" if n == 10000 else "", "n/a" if t is None or n != 10000 else f"{t / 10:.2f}x",
        "≤ 1x" if n == 10000 else "", None if (t is None or n != 10000) else t <= 10,
        cmd("frame_loop", f"/{n}$"))
for n in (300, 1000, 3000):
    ratio_row(f"scene load per object, {n} vs 100 objects", per_item(f"BM_LoadScene/{n}", n),
              per_item("BM_LoadScene/100", 100), "~1x (linear)", lambda r: r <= 1.5,
              cmd("content_bench", "LoadScene"))

# --- the document
def sh(*args):
    try:
        return subprocess.run(args, capture_output=True, text=True, check=True).stdout.strip()
    except Exception:
        return "?"

cpu = "?"
with open("/proc/cpuinfo") as f:
    for line in f:
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
with open("/proc/loadavg") as f:
    load = " ".join(f.read().split()[:3])
load_start = os.environ.get("BENCH_LOAD_START", "?")
renderer = next((r.get("label") for k, r in results.items()
                 if k.startswith("BM_Draw") and r.get("label")), "not measured")

lines = []
lines.append("# Performance")
lines.append("")
lines.append("Every figure below comes from one run of `scripts/bench.sh` (it builds the `bench` "
             "target, runs every benchmark and writes this file). A frame at 60 fps is 16.67 ms; "
             "headless rows are shares of it or ratios to a peer measured in the same run. "
             "Engine and save-store rows are medians of 5 repetitions; whole-game rows play the shipped "
             "content once.")
lines.append("")
lines.append("## Machine")
lines.append("")
lines.append(f"- {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {platform.node() or 'host'}")
lines.append(f"- CPU: {cpu}; `nproc` {os.cpu_count() and sh('nproc')}; load average at the start {load_start}, at the end {load}"
             " (the machine is shared: figures carry its noise)")
lines.append(f"- {sh('uname', '-sr')}; {sh('c++', '--version').splitlines()[0] if sh('c++', '--version') != '?' else 'c++ ?'}; "
             f"build `{build}` ({context.get('library_build_type', '?')} Google Benchmark library)")
lines.append(f"- window rows: Xvfb, Mesa {renderer}, LP_NUM_THREADS=2")
lines.append("")
lines.append("## Figures")
lines.append("")
lines.append("| | what | figure | budget or peer | ratio | goal | | reproduce |")
lines.append("|---|---|---|---|---|---|---|---|")
def cell(text):
    return str(text).replace("|", "\\|")  # a regex alternative must not end the cell
for row in rows:
    lines.append("| " + " | ".join(cell(c) for c in row) + " |")
lines.append("")
errors = [(k, r["error"]) for k, r in results.items() if "error" in r]
if errors:
    lines.append("Benchmarks that could not run in this run:")
    lines.append("")
    for k, msg in errors:
        lines.append(f"- `{k}`: {msg}")
    lines.append("")

# Hand-written: the profiles behind the fixes and the misses, and the engine's own history.
for notes in ("performance_notes.md", "performance_engine.md", "performance_web.md"):
    notes_path = os.path.join("docs", notes)
    if os.path.exists(notes_path):
        with open(notes_path) as f:
            lines.append(f.read().rstrip())
        lines.append("")

with open(doc, "w") as f:
    f.write("\n".join(lines))
print("\n".join(f"{r[1]}: {r[2]} ({r[4]}, goal {r[5]}) {r[6]}" for r in rows))
print(f"bench.sh: wrote {doc}", file=sys.stderr)
PY
