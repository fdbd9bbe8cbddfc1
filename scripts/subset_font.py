#!/usr/bin/python3
"""Writes a copy of the interface font holding only the glyphs the game can show: every
character of every text in the content's JSON files, and printable ASCII (numbers, money and
names made at run time). The page downloads this instead of the whole font.

    scripts/subset_font.py CONTENT_DIR FONT.ttf OUT.ttf
"""
import json
import pathlib
import sys

from fontTools import subset


def texts(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from texts(v)
    elif isinstance(value, list):
        for v in value:
            yield from texts(v)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    content, font, out = map(pathlib.Path, sys.argv[1:])
    chars = {chr(c) for c in range(32, 127)}
    for path in sorted(content.rglob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            sys.exit(f"subset_font: {path}: {e}")
        for text in texts(data):
            chars.update(text)
    options = subset.Options()
    options.layout_features = ["kern", "liga"]
    options.hinting = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    loaded = subset.load_font(str(font), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(c for c in chars if c.isprintable())))
    subsetter.subset(loaded)
    out.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(loaded, str(out), options)


if __name__ == "__main__":
    main()
