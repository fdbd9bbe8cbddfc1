#!/usr/bin/env python3
"""Runs `tidecatch --headless --bot --json` with the given arguments and checks its output: every
line is one JSON object, there is a line per dive with the dive fields, dive numbers count up,
and the last line is the summary with as many dives as there were dive lines."""
import json
import subprocess
import sys

DIVE_FIELDS = {"dive", "location", "rooms", "fish", "gold", "diamond", "shots", "misses",
               "coins", "balance", "levelDepth", "levelCapacity", "levelEarning", "bought",
               "seconds"}


def main():
    program, args = sys.argv[1], sys.argv[2:]
    run = subprocess.run([program, "--headless", "--bot", "--json", *args],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit(f"tidecatch exited with {run.returncode}: {run.stderr.strip()[-500:]}")
    lines = run.stdout.splitlines()
    objects = []
    for number, line in enumerate(lines, 1):
        try:
            value = json.loads(line)
        except json.JSONDecodeError as e:
            sys.exit(f"line {number} is not JSON ({e}): {line!r}")
        if not isinstance(value, dict):
            sys.exit(f"line {number} is not a JSON object: {line!r}")
        objects.append(value)
    dives = [o for o in objects if "dive" in o]
    for o in dives:
        missing = DIVE_FIELDS - o.keys()
        if missing:
            sys.exit(f"dive line lacks {sorted(missing)}: {o}")
    numbers = [o["dive"] for o in dives]
    if numbers != sorted(numbers) or len(set(numbers)) != len(numbers):
        sys.exit(f"dive numbers do not count up: {numbers}")
    if not objects or not objects[-1].get("summary"):
        sys.exit("the last line is not the summary")
    if objects[-1]["dives"] != len(dives):
        sys.exit(f"the summary counts {objects[-1]['dives']} dives, the lines {len(dives)}")
    print(f"{len(dives)} dive lines and a summary, all JSON")


if __name__ == "__main__":
    main()
