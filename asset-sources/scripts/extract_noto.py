#!/usr/bin/env python3
"""Writes chosen icons of the Noto emoji set (iconify JSON) as standalone SVG files.

usage: extract_noto.py ICONS_JSON OUT_DIR NAME...
"""
import json
import os
import sys


def main():
    icons_json, out_dir, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(icons_json, encoding="utf-8") as f:
        data = json.load(f)
    default_w, default_h = data.get("width", 16), data.get("height", 16)
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        icon = data["icons"].get(name)
        if icon is None:
            sys.exit(f"extract_noto: no icon named {name}")
        w, h = icon.get("width", default_w), icon.get("height", default_h)
        left, top = icon.get("left", 0), icon.get("top", 0)
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
               f'viewBox="{left} {top} {w} {h}">{icon["body"]}</svg>\n')
        with open(os.path.join(out_dir, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg)


if __name__ == "__main__":
    main()
