#!/usr/bin/env python3
"""Checks what `tidecatch --report-balance --plot F.svg --csv F.csv` wrote, as a reader would.

    check_balance_plot.py PLOT.svg DATA.csv --seeds 3,4

The SVG must parse as XML, be an SVG document and hold one money line per seed (a polyline of
class "seed" whose data-seed names it) with points inside the picture. The CSV must have the
header and five fields in every row, rows only of the given seeds and "median", minutes that
never go back within a seed, numbers where numbers belong, and a median row for every location
a seed reached. Exits 1 and names the first problem otherwise.
"""
import argparse
import csv
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
HEADER = ["seed", "minutes", "money", "location_number", "location"]


def fail(message):
    print(f"check_balance_plot: {message}", file=sys.stderr)
    sys.exit(1)


def check_svg(path, seeds):
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError) as e:
        fail(f"{path} is not XML: {e}")
    if root.tag != SVG + "svg":
        fail(f"{path}: the root element is {root.tag}, not an SVG document")
    width, height = float(root.get("width")), float(root.get("height"))
    lines = [p for p in root.iter(SVG + "polyline") if p.get("class") == "seed"]
    named = sorted(p.get("data-seed") for p in lines)
    if named != sorted(seeds):
        fail(f"{path}: money lines for seeds {named}, expected one each for {sorted(seeds)}")
    for p in lines:
        points = p.get("points", "").split()
        if not points:
            fail(f"{path}: the line of seed {p.get('data-seed')} has no points")
        for point in points:
            x, y = (float(v) for v in point.split(","))
            if not (0 <= x <= width and 0 <= y <= height):
                fail(f"{path}: seed {p.get('data-seed')} has a point {point} outside the picture")


def check_csv(path, seeds):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != HEADER:
        fail(f"{path}: the header is {rows[:1]}, expected {HEADER}")
    last = {}
    reached, medians = set(), set()
    for number, row in enumerate(rows[1:], start=2):
        if len(row) != len(HEADER):
            fail(f"{path}:{number}: {len(row)} fields, expected {len(HEADER)}")
        seed, minutes, money, location_number, location = row
        if seed == "median":
            medians.add(location_number)
            if minutes:
                float(minutes)
            continue
        if seed not in seeds:
            fail(f"{path}:{number}: seed {seed} was not asked for")
        try:
            t, m = float(minutes), float(money)
        except ValueError:
            fail(f"{path}:{number}: minutes and money must be numbers: {row}")
        if t < last.get(seed, 0.0) or m < 0:
            fail(f"{path}:{number}: time goes back or money is negative: {row}")
        last[seed] = t
        if location_number:
            reached.add(location_number)
            if not location:
                fail(f"{path}:{number}: a location number without its name")
    if set(last) != set(seeds):
        fail(f"{path}: rows for seeds {sorted(last)}, expected {sorted(seeds)}")
    if reached != medians:
        fail(f"{path}: median rows for locations {sorted(medians)}, reached {sorted(reached)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("svg")
    parser.add_argument("csv")
    parser.add_argument("--seeds", required=True)
    args = parser.parse_args()
    seeds = args.seeds.split(",")
    check_svg(args.svg, seeds)
    check_csv(args.csv, seeds)
    print(f"balance plot OK: {len(seeds)} seeds")


if __name__ == "__main__":
    main()
