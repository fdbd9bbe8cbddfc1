#!/usr/bin/env python3
"""Reads every line of the analytics outboxes in a data folder as JSON, the way any JSON tool
(python3 -m json.tool) would, and checks the fields every line carries.

    scripts/check_outbox.py <data folder> [--min-lines N]

Exit code 0 when every line of every <data folder>/analytics/*.jsonl is one JSON object with
"seq" (an integer), "time" and "session" (texts) and either "name" and "params" (an event) or
"status" and "name" (a progression report); 1 otherwise, naming the file and line.
"""
import glob
import json
import os
import sys


def check_line(text):
    value = json.loads(text)
    if not isinstance(value, dict):
        return "not a JSON object"
    if not isinstance(value.get("seq"), int) or isinstance(value.get("seq"), bool):
        return '"seq" is not an integer'
    for key in ("time", "session", "name"):
        if not isinstance(value.get(key), str):
            return f'"{key}" is not a text'
    if "params" in value:
        if not isinstance(value["params"], dict):
            return '"params" is not an object'
    elif value.get("status") not in ("start", "complete", "fail"):
        return 'neither "params" nor a known "status"'
    return None


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--min-lines"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = os.path.join(argv[1], "analytics")
    wanted = int(argv[3]) if len(argv) == 4 else 0
    lines = 0
    for path in sorted(glob.glob(os.path.join(folder, "*.jsonl"))):
        with open(path, "rb") as f:
            for number, raw in enumerate(f.read().split(b"\n"), start=1):
                if raw == b"":
                    continue
                try:
                    problem = check_line(raw.decode("utf-8"))
                except (UnicodeDecodeError, json.JSONDecodeError) as e:
                    problem = f"does not read as JSON: {e}"
                if problem:
                    print(f"{path}:{number}: {problem}", file=sys.stderr)
                    return 1
                lines += 1
    print(f"check_outbox: {lines} lines read in {folder}")
    if lines < wanted:
        print(f"check_outbox: expected at least {wanted} lines", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
