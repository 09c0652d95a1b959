#!/usr/bin/env python3
"""Assembles PNG frames (frame_00.png, ...) into a transparent animated GIF.

usage: make_gif.py FRAME_DIR OUT.gif FRAME_MS once|loop
"""
import glob
import os
import sys

from PIL import Image

TRANSPARENT = 255


def to_palette(frame):
    """RGBA to a 255-colour palette with index 255 kept for the see-through pixels."""
    rgba = frame.convert("RGBA")
    alpha = rgba.getchannel("A")
    # Pixels mostly see-through become fully transparent; the rest keep their colour.
    rgb = rgba.convert("RGB")
    paletted = rgb.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    mask = alpha.point(lambda a: 255 if a < 96 else 0)
    paletted.paste(TRANSPARENT, mask=mask)
    palette = paletted.getpalette()[: 255 * 3] + [0, 0, 0]
    paletted.putpalette(palette)
    return paletted


def main():
    frame_dir, out, frame_ms, mode = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    files = sorted(glob.glob(os.path.join(frame_dir, "frame_*.png")))
    if len(files) < 2:
        sys.exit("make_gif: fewer than two frames")
    frames = [to_palette(Image.open(f)) for f in files]
    options = dict(save_all=True, append_images=frames[1:], duration=frame_ms, disposal=2,
                   transparency=TRANSPARENT, optimize=False)
    if mode == "loop":
        options["loop"] = 0  # for ever
    elif mode != "once":
        sys.exit("make_gif: mode is once or loop")
    frames[0].save(out, format="GIF", **options)


if __name__ == "__main__":
    main()
