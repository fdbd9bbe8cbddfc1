#!/usr/bin/env bash
# Runs the engine benchmarks (medians of 5 repetitions) and prints each goal as a ratio measured
# in the same run: our engine against its peer (Bullet, tweeny, a virtual call) or against
# itself at another size.
#
#   scripts/bench.sh                 build the default preset, then run
#   BENCH_BUILD=build/x scripts/bench.sh   run the benchmark programs of another build, unbuilt
#   BENCH_OUT=dir scripts/bench.sh   keep the JSON results in dir (default: a temporary folder)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-}
if [[ -z "$build" ]]; then
    cmake --preset default >/dev/null
    cmake --build --preset default -j6 >/dev/null
    build=build/default
fi
out=${BENCH_OUT:-$(mktemp -d)}
mkdir -p "$out"

programs=(raycasts transforms tweens routines frame_loop content_bench)
for p in "${programs[@]}"; do
    exe="$build/bench_$p"
    if [[ ! -x "$exe" ]]; then
        echo "bench.sh: $exe is missing (is Google Benchmark installed?)" >&2
        exit 1
    fi
    "$exe" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_format=json --benchmark_out="$out/$p.json" --benchmark_out_format=json \
        >/dev/null 2>"$out/$p.log" || { cat "$out/$p.log" >&2; exit 1; }
done

python3 - "$out" <<'PY'
import json, os, sys

out = sys.argv[1]
median = {}
for name in os.listdir(out):
    if not name.endswith(".json"):
        continue
    with open(os.path.join(out, name)) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("aggregate_name") == "median":
                scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}[b["time_unit"]]
                median[b["run_name"]] = (b["real_time"] * scale, b)

def ns(name):
    return median[name][0] if name in median else None

def per_item(name, items):
    t = ns(name)
    return None if t is None else t / items

rows = []
def row(what, ours, peer, goal, unit="x"):
    if ours is None or peer is None:
        rows.append((what, "n/a", "", "", goal))
        return
    ratio = ours / peer
    rows.append((what, f"{ratio:.2f}{unit}", f"{ours:,.1f} ns", f"{peer:,.1f} ns", goal))

for n in (16, 64, 200):
    row(f"nearest ray cast, {n} colliders, vs Bullet",
        ns(f"BM_RaycastNearest_Ours/{n}"), ns(f"BM_RaycastNearest_Bullet/{n}"), "<= 1.0x")
for n in (16, 64, 200):
    row(f"all-hits ray cast, {n} colliders, vs Bullet",
        ns(f"BM_RaycastAll_Ours/{n}"), ns(f"BM_RaycastAll_Bullet/{n}"), "(no goal)")
t = ns("BM_SetPositionOnChild")
rows.append(("Transform::SetPosition on a child", "", f"{t:,.1f} ns" if t else "n/a", "",
             "<= 10 ns"))
t = ns("BM_SetPositionOnChildOfMovingParent")
rows.append(("  ... parent moved each time", "", f"{t:,.1f} ns" if t else "n/a", "", "(no goal)"))
for n in (1000, 10000):
    row(f"tween step, {n} moves, vs tweeny (with the transform write)",
        per_item(f"BM_TidecatchStepRunningMoves/{n}", n),
        per_item(f"BM_TweenyStepRunningMoves/{n}", n), "<= 0.5x")
for n in (1000, 10000):
    row(f"tween step, {n}, engine alone vs tweeny's step alone",
        per_item(f"BM_TidecatchStepRunningLocalMoves/{n}", n),
        per_item(f"BM_TweenyStepOnly/{n}", n), "<= 0.25x")
for n in (1000, 10000):
    row(f"make, run and finish {n} tweens vs tweeny",
        per_item(f"BM_TidecatchMakeRunFinish/{n}", n),
        per_item(f"BM_TweenyMakeRunFinish/{n}", n), "(no goal)")
row("routine resume through the scheduler vs a virtual call",
    per_item("BM_RoutineResumeThroughScheduler", 1000),
    per_item("BM_VirtualCallInOtherUnit", 1000), "<= 2x")
row("bare coroutine resume vs a virtual call",
    per_item("BM_BareCoroutineResume", 1000), per_item("BM_VirtualCallInOtherUnit", 1000),
    "(floor)")
for n in (100, 1000, 10000):
    t = per_item(f"BM_FrameWithComponents/{n}", n)
    rows.append((f"frame loop, {n} components, per component", "",
                 f"{t:,.1f} ns" if t else "n/a", "", "<= 10 ns" if n == 10000 else ""))
for n in (300, 1000, 3000):
    row(f"scene load per object, {n} vs 100 objects",
        per_item(f"BM_LoadScene/{n}", n), per_item("BM_LoadScene/100", 100), "~1.0x (linear)")

w = max(len(r[0]) for r in rows)
print(f"{'what':<{w}}  {'ratio':>8}  {'ours':>12}  {'peer':>12}  goal")
for what, ratio, ours, peer, goal in rows:
    print(f"{what:<{w}}  {ratio:>8}  {ours:>12}  {peer:>12}  {goal}")
PY
