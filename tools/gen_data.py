#!/usr/bin/python3
"""Rebuilds every picture, the font atlas, the icon, the music and the sound
effects of data/ from nothing, plus the picture contact sheet in docs/.

    /usr/bin/python3 tools/gen_data.py            # everything
    /usr/bin/python3 tools/gen_data.py gfx sfx    # only some groups

Groups: gfx, music, sfx, sheet. Needs python3-numpy, python3-pil, lame and
fonts-dejavu-core. The output is the same on every run (fixed seeds).
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from orbigen import creatures, font, logo, music, sfx  # noqa: E402
from orbigen.synth import SR  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


DESKTOP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def save_png(path, rgba):
    mode = "RGBA" if rgba.shape[-1] == 4 else "RGB"
    Image.fromarray(rgba, mode).save(path, optimize=True)


def save_jpg(path, rgb, quality=92):
    Image.fromarray(rgb, "RGB").save(path, quality=quality, subsampling=0, optimize=True)


def save_wav(path, x):
    x = np.asarray(x)
    channels = 1 if x.ndim == 1 else x.shape[1]
    pcm = np.round(np.clip(x, -1.0, 1.0) * 32767.0).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def make_gfx(data):
    gfx = os.path.join(data, "gfx")
    os.makedirs(gfx, exist_ok=True)
    jobs = [
        ("orbivexlogo.jpg", logo.orbivex_logo),
        ("lefti.png", creatures.left_creature),
        ("bottomi.png", creatures.bottom_creature),
        ("righti.png", creatures.right_creature),
        ("eye.png", creatures.eye_disc),
        ("mouse1.png", lambda: creatures.pointer(False)),
        ("mouse2.png", lambda: creatures.pointer(True)),
        ("border.jpg", logo.border_texture),
        ("font.png", font.font_atlas),
        ("fill.png", logo.fill_texture),
    ]
    for name, make in jobs:
        img = make()
        path = os.path.join(gfx, name)
        if name.endswith(".jpg"):
            save_jpg(path, img)
        else:
            save_png(path, img)
        print("  gfx/%s %dx%d" % (name, img.shape[1], img.shape[0]))
    # 24-bit BMP; magenta marks the transparent pixels
    Image.fromarray(logo.icon(), "RGB").save(os.path.join(data, "icon.bmp"))
    print("  icon.bmp")
    # The installed game's icon for the desktop's menus (not loaded by the game).
    icons = os.path.join(os.path.dirname(data), "packaging", "icons")
    os.makedirs(icons, exist_ok=True)
    for size in DESKTOP_ICON_SIZES:
        save_png(os.path.join(icons, "orbivex-%d.png" % size), logo.desktop_icon(size))
        print("  packaging/icons/orbivex-%d.png" % size)


def make_music(data):
    out_dir = os.path.join(data, "music")
    os.makedirs(out_dir, exist_ok=True)
    for name, (title, compose) in music.TRACKS.items():
        start = time.time()
        x = compose()
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, name + ".wav")
            save_wav(wav, x)
            subprocess.run(["lame", "--quiet", "-b", "128", "-q", "2", "-m", "j",
                            "--tt", title, "--ta", "qoR", "--tl", "Orbivex",
                            wav, os.path.join(out_dir, name + ".mp3")], check=True)
        print("  music/%s.mp3 %.0f s of music in %.0f s" % (name, len(x) / SR, time.time() - start))


def make_sfx(data):
    out_dir = os.path.join(data, "fx")
    os.makedirs(out_dir, exist_ok=True)
    for i, name in enumerate(sfx.EFFECTS):
        x = sfx.render(name, 1000 + i)
        save_wav(os.path.join(out_dir, name + ".wav"), x)
        print("  fx/%s.wav %.2f s" % (name, len(x) / SR))


def make_sheet(data, docs):
    """All pictures on one page, over a dark backdrop, for a quick look."""
    os.makedirs(docs, exist_ok=True)
    names = ["orbivexlogo.jpg", "lefti.png", "bottomi.png", "righti.png", "border.jpg",
             "font.png", "fill.png", "eye.png", "mouse1.png", "mouse2.png"]
    thumbs = []
    for n in names:
        im = Image.open(os.path.join(data, "gfx", n)).convert("RGBA")
        im.thumbnail((380, 300))
        thumbs.append((n, im))
    icon = Image.open(os.path.join(data, "icon.bmp")).convert("RGB").resize((128, 128), Image.NEAREST)
    thumbs.append(("icon.bmp (x4)", icon.convert("RGBA")))
    cols, cw, chh = 4, 400, 340
    rows = (len(thumbs) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cw, rows * chh), (22, 22, 34, 255))
    draw = ImageDraw.Draw(sheet)
    label_font = ImageFont.truetype(logo.FONT_FILE, 16)
    for i, (n, im) in enumerate(thumbs):
        x, y = (i % cols) * cw, (i // cols) * chh
        ox, oy = x + (cw - im.width) // 2, y + 10 + (300 - im.height) // 2
        # checker behind the transparent pictures
        for cy in range(0, im.height, 16):
            for cx in range(0, im.width, 16):
                shade = (48, 48, 64, 255) if (cx // 16 + cy // 16) % 2 else (36, 36, 50, 255)
                draw.rectangle([ox + cx, oy + cy, ox + min(cx + 15, im.width - 1), oy + min(cy + 15, im.height - 1)],
                               fill=shade)
        sheet.alpha_composite(im, (ox, oy))
        draw.text((x + 10, y + chh - 26), n, font=label_font, fill=(220, 220, 230, 255))
    sheet.convert("RGB").save(os.path.join(docs, "data_contact_sheet.png"), optimize=True)
    print("  docs/data_contact_sheet.png")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("groups", nargs="*", default=["gfx", "music", "sfx", "sheet"])
    parser.add_argument("--data", default=os.path.join(ROOT, "data"))
    parser.add_argument("--docs", default=os.path.join(ROOT, "docs"))
    args = parser.parse_args()
    for group in args.groups:
        print(group)
        if group == "gfx":
            make_gfx(args.data)
        elif group == "music":
            make_music(args.data)
        elif group == "sfx":
            make_sfx(args.data)
        elif group == "sheet":
            make_sheet(args.data, args.docs)
        else:
            parser.error("unknown group %s" % group)


if __name__ == "__main__":
    main()
