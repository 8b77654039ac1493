#!/usr/bin/env python3
"""Writes the demo game's pictures into content/demo/Game: the scenes' art (drawn with Pillow and the DejaVu
fonts), the workshop's pictures, and the demo's font (its script, its description and its page).

The screenshot tests work out from these files which colour a pixel of the drawn screen must have. Run it
again after changing a drawing; the files are committed, so a build needs no Python.
"""

import math
import os
import struct
import sys
import zlib

from demo_art_common import gradient as scene_vertical_gradient

# name: (width, height, [(left, top, right, bottom, (r, g, b, a)), ...]); later blocks paint over earlier ones.
PICTURES = {
    # The splash screen's background: white, drawn in each splash's background colour.
    "splash_white.png": (8, 8, [(0, 0, 8, 8, (255, 255, 255, 255))]),
    # The texture a dialog's screen background is tinted from.
    "_whiteTex.png": (8, 8, [(0, 0, 8, 8, (255, 255, 255, 255))]),
    # The strip behind each line of the hover text: dark, so that the light text reads over the parchment of
    # the map, the diary's pages and the harbour's sky as over the dark rooms (the label fades it).
    "hover_backing.png": (8, 8, [(0, 0, 8, 8, (40, 24, 12, 255))]),
}

# The demo's font "DemoTitle": a static font generated at 32 from DejaVu Sans Bold, every printable ASCII
# letter drawn white on its page (a label tints it with its colour), with the metrics the engine's own
# generator would record: ascender and descender from the face, each glyph's box, bearings and advance. Its
# script names the source "demo.ttf"; only the description and the page ship, which is all a static font
# reads.
FONT_SIZE = 32
FONT_PAGE = "demo_font.png"
FONT_PAGE_SIZE = (512, 256)
FONT_GLYPHS = "".join(chr(code) for code in range(32, 127))
FONT_SCRIPT = """<fontscript>
  <font name="DemoTitle" source="demo.ttf" size="32" gensize="32"/>
  <font name="DemoNote" source="demo.ttf" size="22" gensize="32"/>
</fontscript>
"""


def font_glyphs():
    """The font's page and, for each letter, (letter, width, height, top, left, advance, x, y)."""
    from PIL import Image, ImageDraw
    font = scene_font(FONT_SIZE, bold=True)
    page = Image.new("RGBA", FONT_PAGE_SIZE, (255, 255, 255, 0))
    draw = ImageDraw.Draw(page)
    glyphs = []
    x, y, row_height = 1, 1, 0
    for letter in FONT_GLYPHS:
        # The letter's ink, found on a scratch image with its origin (pen and baseline) at (64, 64).
        scratch = Image.new("L", (128, 128), 0)
        ImageDraw.Draw(scratch).text((64, 64), letter, font=font, fill=255, anchor="ls")
        ink = scratch.getbbox()
        advance = int(round(font.getlength(letter)))
        if ink is None:
            glyphs.append((letter, 0, 0, 0, 0, advance, 0, 0))
            continue
        left, upper, right, lower = ink[0] - 64, ink[1] - 64, ink[2] - 64, ink[3] - 64
        width, height = right - left, lower - upper
        if x + width + 1 > FONT_PAGE_SIZE[0]:
            x, y, row_height = 1, y + row_height + 2, 0
        draw.text((x - left, y - upper), letter, font=font, fill=(255, 255, 255, 255), anchor="ls")
        glyphs.append((letter, width, height, -upper, left, advance, x, y))
        x += width + 2
        row_height = max(row_height, height)
    if y + row_height + 1 > FONT_PAGE_SIZE[1]:
        raise SystemExit("the demo font's letters do not fit on its page")
    return page, glyphs


def font_description(glyphs):
    page_width, page_height = FONT_PAGE_SIZE
    ascent, descent = scene_font(FONT_SIZE, bold=True).getmetrics()
    header = bytearray(284)
    struct.pack_into("<I", header, 0, len(glyphs))
    header[4:4 + len(FONT_PAGE)] = FONT_PAGE.encode()
    # Size, then ascender, descender (below the baseline, negative) and line height.
    struct.pack_into("<h", header, 260, FONT_SIZE)
    struct.pack_into("<hhh", header, 264, ascent, -descent, ascent + descent)
    entries = b""
    for letter, width, height, top, left, advance, x, y in glyphs:
        # State (finished), width, height, top, left, advance, x, y, page, reserved, then the UV corners.
        entries += struct.pack("<I", ord(letter)) + struct.pack(
            "<10h4f", 2, width, height, top, left, advance, x, y, 0, 0, x / page_width, y / page_height,
            (x + width) / page_width, (y + height) / page_height)
    return bytes(header) + entries


# The engine reads its built-in font script "nilo.nilofont" before the game's own: it names the "Default" font
# that texts and overlays use when content names none. The demo's is its title font.
BUILTIN_FONT_SCRIPT = """<fontscript>
  <font name="Default" source="demo.ttf" size="32" gensize="32"/>
</fontscript>
"""


def write_builtin_font_script(folder):
    with open(os.path.join(folder, "nilo.nilofont"), "w") as out:
        out.write(BUILTIN_FONT_SCRIPT)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, blocks):
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for left, top, right, bottom, colour in blocks:
        for y in range(top, bottom):
            for x in range(left, right):
                pixels[y][x] = colour
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "demo", "Game")
    for name, (width, height, blocks) in PICTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(png(width, height, blocks))
    page, glyphs = font_glyphs()
    page.save(os.path.join(folder, FONT_PAGE), optimize=True)
    with open(os.path.join(folder, "DEMO_TTF_%d.desc" % FONT_SIZE), "wb") as out:
        out.write(font_description(glyphs))
    with open(os.path.join(folder, "fonts.nilofont"), "w") as out:
        out.write(FONT_SCRIPT)
    write_workshop_art(folder)
    write_builtin_font_script(folder)
    write_scene_art(folder)
    write_cursor_art(folder)
    write_engine_curves(folder)
    write_workshop_effects(folder)
    write_motion_art(folder)
    write_zoom_art(folder)
    write_inventory_art(folder)
    write_desk_scene_art(folder)
    write_shelf_scene_art(folder)
    write_movie_frames(os.path.join(os.path.dirname(os.path.abspath(folder)), "movie"))
    write_guide_art(folder)
    write_book_art(folder)
    write_map_art(folder)
    write_gallery_art(folder)
    write_chain_art(folder)
    __import__("demo_art_links").write_art(folder)
    __import__("demo_art_options_connect").write_art(folder)
    __import__("demo_art_hall_safe").write_art(folder)
    __import__("demo_art_hall_cipher").write_art(folder)
    __import__("demo_art_hall_chest").write_art(folder)
    __import__("demo_art_hall_clock").write_art(folder)
    __import__("demo_art_attic_sewing").write_art(folder)
    __import__("demo_art_workshop_bench").write_art(folder)
    __import__("demo_art_workshop_locks").write_art(folder)
    __import__("demo_art_workshop_gauge").write_art(folder)
    __import__("demo_art_workshop_dial").write_art(folder)
    __import__("demo_art_workshop_spyglass").write_art(folder)
    __import__("demo_art_workshop_tile").write_art(folder)
    __import__("demo_art_workshop_net").write_art(folder)
    __import__("demo_art_workshop_tray").write_art(folder)
    __import__("demo_art_workshop_strongbox").write_art(folder)
    __import__("demo_art_workshop_junk").write_art(folder)
    __import__("demo_art_workshop_cupboard").write_art(folder)
    __import__("demo_art_lighthouse").write(folder)
    __import__("demo_art_crates").write(folder)
    __import__("demo_art_cottage").write(folder)
    __import__("demo_art_cottage_twins").write(folder)
    __import__("demo_art_cottage_supper").write(folder)
    __import__("demo_art_cottage_mantel").write(folder)
    __import__("demo_art_cottage_globe").write(folder)
    __import__("demo_art_cottage_mosaic").write(folder)
    __import__("demo_art_cottage_memo").write(folder)
    __import__("demo_art_cottage_teachest").write(folder)
    __import__("demo_art_courtyard").write_courtyard_art(folder)
    __import__("demo_art_courtyard_statue").write_art(folder)
    __import__("demo_art_courtyard_tilepath").write_art(folder)
    __import__("demo_art_garden").write_art(folder)
    __import__("demo_art_courtyard_bolt").write_art(folder)
    __import__("demo_art_courtyard_chart").write_art(folder)
    __import__("demo_art_courtyard_gems").write_art(folder)
    __import__("demo_art_chapel").write_art(folder)
    __import__("demo_art_boathouse").write_boathouse_art(folder)
    __import__("demo_art_boathouse_drinks").write(folder)
    __import__("demo_art_boathouse_nets").write(folder)
    __import__("demo_art_boathouse_oars").write(folder)
    __import__("demo_art_boathouse_claw").write(folder)
    __import__("demo_art_clockroom").write_clockroom_art(folder)
    __import__("demo_art_clockroom_gears").write(folder)
    __import__("demo_art_clockroom_picross").write(folder)
    __import__("demo_art_clockroom_musicbox").write(folder)
    __import__("demo_art_puzzlebox").write(folder)
    __import__("demo_art_observatory").write_observatory_art(folder)
    __import__("demo_art_observatory_portal").write(folder)
    __import__("demo_art_observatory_typemachine").write(folder)
    __import__("demo_art_observatory_bolt").write(folder)
    __import__("demo_art_lamproom").write_lamproom_art(folder)
    __import__("demo_art_cellar").write_cellar_art(folder)
    __import__("demo_art_cellar_fuserack").write(folder)
    __import__("demo_art_cellar_pipes").write_art(folder)
    __import__("demo_art_cellar_valves").write(folder)
    __import__("demo_art_switches").write_switches_art(folder)
    __import__("demo_art_dialogs_guide").write_art(folder)
    __import__("demo_art_desk_share").write_art(folder)
    __import__("demo_art_outergallery").write_outergallery_art(folder)
    __import__("demo_art_outergallery_lantern").write_art(folder)
    __import__("demo_art_outergallery_gate").write_art(folder)
    __import__("demo_art_outergallery_telescope").write_art(folder)
    __import__("demo_art_outergallery_fish").write_art(folder)
    __import__("demo_art_lighthouse_end").write(folder)
    __import__("demo_art_prey_path").write_art(folder)
    __import__("demo_art_circles_books").write_art(folder)
    __import__("demo_art_map_safe").write_art(folder)
    __import__("demo_art_yard").write_art(folder)
    __import__("demo_art_cables").write_art(folder)
    __import__("demo_art_lamproom_painttable").write_art(folder)
    __import__("demo_art_lamproom_beams").write_art(folder)
    __import__("demo_art_attic_window").write_art(folder)
    __import__("demo_art_attic_search").write_art(folder)
    __import__("demo_art_attic_tiles").write(folder)
    __import__("demo_art_workshop_bench_search").write_art(folder)
    __import__("demo_art_lighthouse_ladder").write_art(folder)
    __import__("demo_art_lighthouse_locker").write(folder)
    __import__("demo_art_lamproom_riddle").write_art(folder)
    __import__("demo_art_lamproom_battery").write_art(folder)
    __import__("demo_art_lamproom_letters").write_art(folder)
    __import__("demo_art_keeper_tea").write_art(folder)
    __import__("demo_art_lamproom_doorlock").write_art(folder)


# ---- The engine's curve pack, "engine.curves": Catmull-Rom splines by name, each record its type (1), the size
# field 52 + 8 per knot, the name, the sample count, the range and the knots.

ENGINE_CURVES = [
    ("ease_in_out", [(0.0, 0.0), (0.25, 0.1), (0.75, 0.9), (1.0, 1.0)]),
    ("coin_arc", [(0.0, 0.0), (0.5, 1.0), (1.0, 0.0)]),
    ("candle_pulse", [(0.0, 0.6), (0.3, 1.0), (0.6, 0.75), (1.0, 0.6)]),
]


def spline_record(name, knots):
    """One curve record: type 1 (a Catmull-Rom spline), its size, the name, 32 samples, the range, the knots."""
    ys = [y for _, y in knots]
    encoded = name.encode("ascii")
    data = struct.pack("<III", 1, 52 + 8 * len(knots), len(encoded)) + encoded
    data += struct.pack("<I4fI", 32, knots[0][0], knots[-1][0], min(ys), max(ys), len(knots))
    for x, y in knots:
        data += struct.pack("<2f", x, y)
    return data


def write_engine_curves(folder):
    data = struct.pack("<I", len(ENGINE_CURVES))
    for name, knots in ENGINE_CURVES:
        data += spline_record(name, knots)
    with open(os.path.join(folder, "engine.curves"), "wb") as out:
        out.write(data)


# ---- The workshop's particle effects: binary effect files of the current version (3): the mark 3, 0x37, 0xFF,
# 0xFF, the header (offset start time, GenMap size and name), the emitter count, then each emitter: four flags,
# the count, blend mode, direction type and shape, rotation, rate, start, duration, position, field size,
# texture, the float parameters (value, min, max, two flags) and the curve parameters (values, three flags,
# the mask of the components that have a curve, those curves).

def effect_string(text):
    encoded = text.encode("ascii")
    return struct.pack("<I", len(encoded)) + encoded


def effect_float(value, low=None, high=None, random=False):
    return struct.pack("<3f2B", value, value if low is None else low, value if high is None else high,
                       random, False)


def effect_curves(components, value, low=None, high=None, random=False, proportional=False, curves=()):
    """A curve parameter of `components` floats per value; `curves` holds a knot list or None per component."""
    low = value if low is None else low
    high = value if high is None else high
    data = struct.pack("<%df" % (3 * components), *(tuple(value) + tuple(low) + tuple(high)))
    mask = sum(1 << i for i, knots in enumerate(curves) if knots)
    data += struct.pack("<3BI", bool(mask), random, proportional, mask)
    for knots in curves:
        if knots:
            data += spline_record("", knots)
    return data


def effect_emitter(texture, shape, direction_type, rate, duration, most, position, field, speed, direction,
                   life, size, gravity, colour, edge=True, blend=1, size_curve=None, alpha_curve=None):
    data = struct.pack("<4Bi3I4f4f", False, edge, True, False, most, blend, direction_type, shape, 0.0, rate, 0.0,
                       duration, position[0], position[1], field[0], field[1])
    data += effect_string(texture)
    data += effect_float(*speed) + effect_float(*direction) + effect_float(*life) + effect_float(0.0)
    data += effect_curves(2, size[0], size[1], size[2], True, True, (size_curve, size_curve))
    data += effect_curves(2, gravity)
    data += effect_curves(2, (0.0, 0.0))
    data += effect_curves(1, (0.0,))
    data += effect_curves(4, colour, curves=(None, None, None, alpha_curve))
    return data


def workshop_fountain_effect():
    """The fountain: a spray thrown up from the spout that falls back into the bowl, and drops that spread over
    the water where it lands; six seconds of it, restarted by its effect object."""
    fade = [(0.0, 1.0), (0.75, 0.85), (1.0, 0.0)]
    grow = [(0.0, 0.7), (1.0, 1.2)]
    shrink = [(0.0, 1.0), (1.0, 0.3)]
    spray = effect_emitter("workshop_drop.png", 0, 2, 90.0, 6.0, 160, (0.0, 0.0), (8.0, 4.0), (200.0, 170.0, 230.0, True),
                           (math.pi, math.pi - 0.3, math.pi + 0.3, True), (1.0, 0.85, 1.1, True),
                           ((7.0, 7.0), (5.0, 5.0), (8.0, 8.0)), (0.0, 480.0), (0.85, 0.93, 1.0, 0.9),
                           size_curve=grow, alpha_curve=fade)
    ripple = effect_emitter("workshop_drop.png", 3, 0, 30.0, 6.0, 40, (0.0, 57.0), (150.0, 14.0), (15.0,),
                            (0.0,), (0.5, 0.4, 0.6, True), ((5.0, 5.0), (3.0, 3.0), (6.0, 6.0)), (0.0, -20.0),
                            (0.95, 0.98, 1.0, 0.8), size_curve=shrink, alpha_curve=fade)
    header = struct.pack("<4B3f", 3, 0x37, 0xFF, 0xFF, 0.0, 0.0, 0.0) + effect_string("")
    return header + struct.pack("<I", 2) + spray + ripple


WORKSHOP_EFFECTS = {
    "workshop_fountain.tovraeffect": workshop_fountain_effect,
}


def write_workshop_effects(folder):
    for name, write in WORKSHOP_EFFECTS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(write())


# ---- The workshop's pictures: a hanging wooden sign, an oil lamp with its halo and a brass bell, drawn with a
# few shading helpers of their own (no image library) so the pictures stay the same on every machine.

def workshop_canvas(width, height):
    return [[(0, 0, 0, 0)] * width for _ in range(height)]


def workshop_blend(canvas, x, y, colour, coverage=1.0):
    if not (0 <= y < len(canvas) and 0 <= x < len(canvas[0])) or coverage <= 0.0:
        return
    r, g, b, a = colour
    alpha = a / 255.0 * min(coverage, 1.0)
    dr, dg, db, da = canvas[y][x]
    out_alpha = alpha + da / 255.0 * (1.0 - alpha)
    if out_alpha <= 0.0:
        return
    mix = lambda s, d: int(round((s * alpha + d * (da / 255.0) * (1.0 - alpha)) / out_alpha))
    canvas[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(out_alpha * 255)))


def workshop_shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (colour[3],)


def workshop_fill(canvas, inside, colour_at):
    """Paints every pixel whose centre `inside` accepts, with 4 x 4 supersampling for smooth edges."""
    for y in range(len(canvas)):
        for x in range(len(canvas[0])):
            hits = sum(1 for sy in range(4) for sx in range(4) if inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4))
            if hits:
                workshop_blend(canvas, x, y, colour_at(x + 0.5, y + 0.5), hits / 16.0)


def workshop_outline(canvas, inside, colour, width=1.5):
    """A dark line along the edge of a shape: pixels inside it with a point outside within `width`."""
    steps = [(dx, dy) for dx in (-width, 0, width) for dy in (-width, 0, width) if dx or dy]
    workshop_fill(canvas, lambda x, y: inside(x, y) and any(not inside(x + dx, y + dy) for dx, dy in steps),
                  lambda x, y: colour)


def workshop_png(canvas):
    height, width = len(canvas), len(canvas[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in canvas)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def workshop_sign():
    """A wooden board on two ropes: planks with grain, lit from the top left, a dark rim and iron nails."""
    w, h = 160, 120
    canvas = workshop_canvas(w, h)
    rope = (150, 120, 80, 255)
    for x0 in (40, 120):
        workshop_fill(canvas, lambda x, y, x0=x0: abs(x - (80 + (x0 - 80) * y / 40.0)) < 2.0 and y < 42,
                      lambda x, y: workshop_shade(rope, 0.8 + 0.2 * ((int(y) // 3) % 2)))
    board = lambda x, y: 8 <= x <= 152 and 40 <= y <= 112
    wood = (168, 110, 58, 255)

    def grain(x, y):
        plank = int((y - 40) // 24)
        light = 1.15 - 0.35 * (x - 8) / 144.0 - 0.15 * (y - 40) / 72.0
        light += 0.06 * ((int(x * 0.7 + plank * 13) % 9) / 9.0 - 0.5)
        if int(y - 40) % 24 in (0, 23):
            light *= 0.7
        return workshop_shade(wood, light)

    workshop_fill(canvas, board, grain)
    workshop_outline(canvas, board, (60, 35, 15, 255), 2.0)
    for nx, ny in ((16, 48), (144, 48), (16, 104), (144, 104)):
        workshop_fill(canvas, lambda x, y, nx=nx, ny=ny: (x - nx) ** 2 + (y - ny) ** 2 < 9,
                      lambda x, y, nx=nx, ny=ny: workshop_shade((110, 110, 120, 255),
                                                                1.3 - 0.15 * ((x - nx) + (y - ny))))
    # A carved hammer on the board: the workshop's mark.
    workshop_fill(canvas, lambda x, y: 60 <= x <= 104 and 64 <= y <= 76, lambda x, y: (70, 70, 80, 255))
    workshop_fill(canvas, lambda x, y: 78 <= x <= 86 and 76 <= y <= 102, lambda x, y: (95, 58, 28, 255))
    return canvas


def workshop_lamp():
    """An oil lamp: brass base and cap, a glass chimney with a flame inside."""
    w, h = 64, 112
    canvas = workshop_canvas(w, h)
    brass = (190, 150, 60, 255)
    base = lambda x, y: 86 <= y <= 108 and abs(x - 32) <= 14 + (y - 86) * 0.4
    workshop_fill(canvas, base, lambda x, y: workshop_shade(brass, 1.25 - 0.5 * abs(x - 26) / 20.0))
    workshop_outline(canvas, base, (80, 60, 20, 255))
    glass = lambda x, y: 30 <= y <= 86 and ((x - 32) / 16.0) ** 2 + ((y - 62) / 26.0) ** 2 <= 1.0
    workshop_fill(canvas, glass, lambda x, y: (230, 240, 255, 90 + int(60 * (1 - abs(x - 26) / 20.0))))
    workshop_outline(canvas, glass, (120, 130, 150, 255), 1.0)
    flame = lambda x, y: 50 <= y <= 80 and abs(x - 32) <= 6 * (1 - ((y - 70) / 12.0) ** 2) and y <= 80
    workshop_fill(canvas, flame, lambda x, y: (255, int(170 + 80 * (y - 50) / 30.0), 60, 255))
    cap = lambda x, y: 20 <= y <= 30 and abs(x - 32) <= 12
    workshop_fill(canvas, cap, lambda x, y: workshop_shade(brass, 1.2 - 0.5 * abs(x - 26) / 14.0))
    workshop_outline(canvas, cap, (80, 60, 20, 255))
    ring = lambda x, y: 4 <= y <= 20 and 4.0 <= ((x - 32) ** 2 + (y - 14) ** 2) ** 0.5 <= 7.5
    workshop_fill(canvas, ring, lambda x, y: workshop_shade(brass, 0.9))
    return canvas


def workshop_glow():
    """The lamp's halo: warm light fading to nothing at the rim."""
    size = 128
    canvas = workshop_canvas(size, size)
    for y in range(size):
        for x in range(size):
            d = (((x + 0.5 - 64) ** 2 + (y + 0.5 - 64) ** 2) ** 0.5) / 64.0
            if d < 1.0:
                canvas[y][x] = (255, 210, 120, int(150 * (1.0 - d) ** 2))
    return canvas


def workshop_bell():
    """A brass bell on its bracket: a flared body shaded from the left, a clapper below and a dark outline."""
    w, h = 96, 112
    canvas = workshop_canvas(w, h)
    bracket = lambda x, y: 0 <= y <= 10 and 16 <= x <= 80
    workshop_fill(canvas, bracket, lambda x, y: (90, 60, 35, 255))
    workshop_outline(canvas, bracket, (40, 25, 10, 255))

    def body(x, y):
        if not 18 <= y <= 90:
            return False
        t = (y - 18) / 72.0
        half = 14 + 20 * t ** 1.6 + (6 if y >= 84 else 0)
        return abs(x - 48) <= half

    workshop_fill(canvas, body, lambda x, y: workshop_shade((205, 160, 55, 255),
                                                           1.35 - 0.8 * abs(x - 38) / 40.0))
    workshop_outline(canvas, body, (90, 60, 15, 255), 2.0)
    workshop_fill(canvas, lambda x, y: 10 <= y <= 18 and abs(x - 48) <= 5, lambda x, y: (120, 90, 40, 255))
    clapper = lambda x, y: (x - 48) ** 2 + (y - 98) ** 2 <= 49
    workshop_fill(canvas, clapper, lambda x, y: workshop_shade((150, 110, 40, 255), 1.2 - 0.06 * (x - 44)))
    workshop_outline(canvas, clapper, (70, 45, 10, 255), 1.0)
    return canvas


# The workshop's quay door, out to the harbour: its switcher covers exactly this box (workshop.xml).
WORKSHOP_QUAY_DOOR = (840, 350, 980, 600)


def workshop_porthole(radius):
    """The quay door's round window: the evening sky over the sea, in a brass ring."""
    from PIL import Image, ImageDraw
    size = 2 * radius + 16
    window = Image.new("RGB", (size, size))
    draw = ImageDraw.Draw(window)
    scene_vertical_gradient(draw, (0, 0, size, size // 2), (250, 170, 110), (150, 110, 150))
    scene_vertical_gradient(draw, (0, size // 2, size, size), (40, 70, 120), (20, 35, 70))
    draw.line([(0, size // 2), (size, size // 2)], fill=(255, 220, 170), width=2)
    mask = Image.new("L", (size, size), 0)
    mask_draw = ImageDraw.Draw(mask)
    mask_draw.ellipse((0, 0, size - 1, size - 1), fill=255)
    ring = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    ring_draw = ImageDraw.Draw(ring)
    ring_draw.ellipse((0, 0, size - 1, size - 1), fill=(190, 150, 60), outline=(80, 55, 15), width=3)
    inner = Image.new("L", (size, size), 0)
    ImageDraw.Draw(inner).ellipse((8, 8, size - 9, size - 9), fill=255)
    ring.paste(window, (0, 0), inner)
    ring_draw.ellipse((8, 8, size - 9, size - 9), outline=(80, 55, 15), width=3)
    return ring


def workshop_background():
    """The workshop: a wall of warm planks above a stone floor, a cork board where the notes hang, the rail of
    the tool drawer, and on the right the iron-banded quay door with a round window onto the sea."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    wall_bottom = 600
    for x in range(0, 1024, 64):
        light = 0.78 + 0.22 * (1 - abs(x + 32 - 512) / 512.0)
        plank = tuple(int(c * light) for c in (120, 82, 50))
        draw.rectangle((x, 0, x + 63, wall_bottom), fill=plank)
        for grain in range(6):
            gx = x + 8 + grain * 9 + (x // 64) % 5
            draw.line([(gx, 0), (gx + 3, wall_bottom)], fill=tuple(int(c * 0.93) for c in plank), width=1)
        draw.line([(x, 0), (x, wall_bottom)], fill=tuple(int(c * 0.55) for c in plank), width=3)
    # The floor: flagstones running away from the wall, darker towards the back.
    scene_vertical_gradient(draw, (0, wall_bottom, 1024, 768), (78, 74, 68), (112, 108, 100))
    for index, y in enumerate((wall_bottom + 18, wall_bottom + 44, wall_bottom + 78, wall_bottom + 122)):
        draw.line([(0, y), (1023, y)], fill=(52, 50, 46), width=2)
    for x in range(-512, 1536, 110):
        draw.line([(512 + (x - 512) * 0.55, wall_bottom), (x, 768)], fill=(52, 50, 46), width=2)
    draw.rectangle((0, wall_bottom - 10, 1023, wall_bottom), fill=(70, 44, 24), outline=(35, 20, 10))
    # The cork board behind the notes.
    scene_shaded_box(draw, (28, 46, 314, 274), (110, 70, 38), (40, 24, 10), radius=4, bevel=5)
    draw.rectangle((38, 56, 304, 264), fill=(176, 128, 80))
    for index in range(90):
        draw.point((40 + (index * 53) % 262, 58 + (index * 31) % 204), fill=(150, 104, 62))
    # The rail the tool drawer hangs from.
    draw.rectangle((770, 12, 996, 20), fill=(70, 70, 78), outline=(30, 30, 34))
    # The quay door in its stone frame, standing on the floor.
    left, top, right, bottom = WORKSHOP_QUAY_DOOR
    scene_shaded_box(draw, (left - 14, top - 18, right + 14, bottom), (128, 122, 112), (44, 40, 36), radius=6,
                     bevel=6)
    scene_shaded_box(draw, (left, top, right, bottom), (96, 70, 44), (30, 18, 8), radius=4, bevel=4)
    for band in (top + 30, bottom - 44):
        draw.rectangle((left + 2, band, right - 2, band + 12), fill=(60, 60, 66), outline=(25, 25, 28))
        for rivet in range(left + 14, right - 8, 26):
            draw.ellipse((rivet - 3, band + 3, rivet + 3, band + 9), fill=(140, 140, 150))
    porthole = workshop_porthole(36)
    image.paste(porthole, ((left + right - porthole.width) // 2, top + 58), porthole)
    draw.ellipse((right - 32, top + 150, right - 14, top + 168), fill=(60, 60, 66), outline=(20, 20, 24),
                 width=2)
    # The room's name across the top of the wall, between the bell and the tool drawer's rail.
    scene_text(draw, (580, 40), "The Workshop", scene_font(40, bold=True), (250, 235, 205), anchor="mm")
    return image


def workshop_shelf():
    """One length of a wall shelf, tiled along the wall: a lit top edge, a grained front board with a dark
    joint at each end of the length, and the shadow the shelf casts just under itself."""
    w, h = 64, 24
    canvas = workshop_canvas(w, h)
    wood = (150, 98, 52, 255)
    top = lambda x, y: y < 5
    workshop_fill(canvas, top, lambda x, y: workshop_shade(wood, 1.35 - 0.04 * y))

    def front(x, y):
        light = 1.0 - 0.3 * (y - 5) / 13.0 + 0.07 * ((int(x * 0.6 + y * 0.3) % 7) / 7.0 - 0.5)
        if int(x) in (0, 63):
            light *= 0.6
        return workshop_shade(wood, light)

    workshop_fill(canvas, lambda x, y: 5 <= y < 18, front)
    workshop_fill(canvas, lambda x, y: 4.5 <= y < 5.5, lambda x, y: workshop_shade(wood, 0.55))
    workshop_fill(canvas, lambda x, y: 18 <= y, lambda x, y: (30, 18, 8, int(150 * (1.0 - (y - 18) / 6.0))))
    return canvas


def workshop_bell_shadow():
    """The bell's shadow on the wall: its outline in soft, see-through dark, fading towards the mouth."""
    w, h = 96, 112
    canvas = workshop_canvas(w, h)

    def body(x, y):
        if not 14 <= y <= 96:
            return False
        t = (y - 14) / 82.0
        return abs(x - 48) <= 16 + 22 * t ** 1.6

    workshop_fill(canvas, body, lambda x, y: (25, 15, 8, int(130 - 50 * (y - 14) / 82.0)))
    workshop_fill(canvas, lambda x, y: (x - 48) ** 2 + (y - 102) ** 2 <= 36, lambda x, y: (25, 15, 8, 70))
    return canvas


def workshop_fountain():
    """A stone fountain on the floor: a wide bowl of grey stone lit from the top left with water in it, on a short
    pedestal, and a column in the middle that ends in a brass spout."""
    w, h = 200, 160
    canvas = workshop_canvas(w, h)
    stone = (150, 146, 138, 255)
    pedestal = lambda x, y: 118 <= y <= 156 and abs(x - 100) <= 26 + (y - 118) * 0.35
    workshop_fill(canvas, pedestal, lambda x, y: workshop_shade(stone, 1.15 - 0.5 * (x - 74) / 70.0))
    workshop_outline(canvas, pedestal, (60, 58, 54, 255), 1.5)
    bowl = lambda x, y: 66 <= y <= 122 and ((x - 100) / 96.0) ** 2 + ((y - 66) / 56.0) ** 2 <= 1.0
    workshop_fill(canvas, bowl, lambda x, y: workshop_shade(stone, 1.25 - 0.55 * (x - 4) / 192.0 - 0.25 * (y - 66) / 56.0))
    workshop_outline(canvas, bowl, (60, 58, 54, 255), 2.0)
    rim = lambda x, y: ((x - 100) / 96.0) ** 2 + ((y - 66) / 14.0) ** 2 <= 1.0
    workshop_fill(canvas, rim, lambda x, y: workshop_shade(stone, 1.3 - 0.4 * (x - 4) / 192.0))
    water = lambda x, y: ((x - 100) / 84.0) ** 2 + ((y - 67) / 9.0) ** 2 <= 1.0
    workshop_fill(canvas, water, lambda x, y: (70 + int(60 * (1 - abs(x - 80) / 90.0)), 120, 170, 255))
    for cx, cy in ((70, 65), (128, 69)):
        workshop_fill(canvas, lambda x, y, cx=cx, cy=cy: ((x - cx) / 12.0) ** 2 + ((y - cy) / 1.5) ** 2 <= 1.0,
                      lambda x, y: (210, 230, 250, 200))
    workshop_outline(canvas, rim, (60, 58, 54, 255), 1.5)
    column = lambda x, y: 20 <= y <= 68 and abs(x - 100) <= 7
    workshop_fill(canvas, column, lambda x, y: workshop_shade(stone, 1.2 - 0.6 * (x - 93) / 14.0))
    workshop_outline(canvas, column, (60, 58, 54, 255), 1.0)
    spout = lambda x, y: 10 <= y <= 22 and abs(x - 100) <= 9 - (22 - y) * 0.35
    workshop_fill(canvas, spout, lambda x, y: workshop_shade((200, 150, 60, 255), 1.3 - 0.6 * (x - 91) / 18.0))
    workshop_outline(canvas, spout, (90, 60, 20, 255), 1.0)
    return canvas


def workshop_drop():
    """A drop of water for the fountain's spray: a pale blue bead, see-through at its rim, with a bright glint."""
    size = 16
    canvas = workshop_canvas(size, size)
    for y in range(size):
        for x in range(size):
            d = (((x + 0.5 - 8) ** 2 + (y + 0.5 - 8) ** 2) ** 0.5) / 8.0
            if d < 1.0:
                canvas[y][x] = (170 + int(60 * (1 - d)), 210 + int(40 * (1 - d)), 255, int(255 * (1.0 - d ** 3)))
    workshop_fill(canvas, lambda x, y: (x - 6) ** 2 + (y - 5.5) ** 2 <= 3.0, lambda x, y: (255, 255, 255, 230))
    return canvas


def workshop_sparkle():
    """A twinkle: a four-pointed star of warm white light with a soft halo, for the lamp's sparkle."""
    size = 32
    canvas = workshop_canvas(size, size)
    for y in range(size):
        for x in range(size):
            dx, dy = abs(x + 0.5 - 16) / 16.0, abs(y + 0.5 - 16) / 16.0
            halo = max(0.0, 1.0 - (dx * dx + dy * dy) ** 0.5) ** 2
            star = max(0.0, 1.0 - dx * 5.0 - dy) + max(0.0, 1.0 - dy * 5.0 - dx)
            alpha = min(1.0, 0.5 * halo + star)
            if alpha > 0.0:
                canvas[y][x] = (255, 240, 190 + int(60 * min(1.0, star)), int(255 * alpha))
    return canvas


# ---- The workshop's cloth, hose, spring lamp and cellar: a velvet curtain on its rod and a pennant banner (both
# drawn as large as their widgets, which bend them), the hose's ribbon (u along the hose, v across it), its brass
# nozzle, its reel and the floor tap it screws onto, a small lantern hanging from the ceiling on a chain and a
# coil spring, and the cellar: a plank door leaf (the 3-D door's texture, hinge on its left), the dark doorway
# it closes and the lever beside it. The doorway's opening is the closed leaf's outline on the screen.

def workshop_curtain():
    """A deep red velvet curtain hanging from a brass rod: soft vertical folds, darker towards the hem, a gold
    fringe along the bottom."""
    w, h = 96, 360
    canvas = workshop_canvas(w, h)
    velvet = (150, 24, 36, 255)

    def fold(x, y):
        ripple = 0.5 + 0.5 * math.sin((x / w) * 2.0 * math.pi * 3.5 + 0.6)
        return workshop_shade(velvet, 0.55 + 0.55 * ripple - 0.25 * (y / h))

    cloth = lambda x, y: 8 <= y <= 340 and 3 <= x <= w - 3
    workshop_fill(canvas, cloth, fold)
    workshop_outline(canvas, cloth, (60, 8, 14, 255), 1.5)
    fringe = lambda x, y: 336 <= y <= 352 and 3 <= x <= w - 3 and (y <= 342 or int(x) % 4 != 0)
    workshop_fill(canvas, fringe, lambda x, y: workshop_shade((214, 170, 70, 255), 1.2 - 0.4 * (y - 336) / 16.0))
    rod = lambda x, y: y <= 8 and 0 <= x <= w
    workshop_fill(canvas, rod, lambda x, y: workshop_shade((200, 155, 60, 255), 1.35 - 0.09 * y))
    workshop_outline(canvas, rod, (90, 60, 20, 255), 1.0)
    return canvas


def workshop_banner():
    """A cream pennant with a red border and a brass gear in its middle; its bottom edge is cut in a V."""
    w, h = 200, 100
    canvas = workshop_canvas(w, h)
    notch = lambda x: 100 - 24 * (1.0 - abs(x - w / 2.0) / (w / 2.0))
    cloth = lambda x, y: 0 <= x <= w and 0 <= y <= notch(x)
    workshop_fill(canvas, cloth, lambda x, y: workshop_shade((236, 224, 196, 255), 1.05 - 0.15 * y / h))
    border = lambda x, y: cloth(x, y) and not (7 <= x <= w - 7 and 7 <= y <= notch(x) - 7)
    workshop_fill(canvas, border, lambda x, y: (170, 36, 40, 255))

    def gear(x, y):
        dx, dy = x - w / 2.0, y - 40.0
        r = (dx * dx + dy * dy) ** 0.5
        teeth = 20.0 + (5.0 if math.cos(8 * math.atan2(dy, dx)) > 0.2 else 0.0)
        return 7.0 <= r <= teeth

    workshop_fill(canvas, gear, lambda x, y: workshop_shade((200, 150, 60, 255), 1.3 - 0.5 * (x - 75) / 50.0))
    workshop_outline(canvas, gear, (90, 60, 20, 255), 1.0)
    return canvas


def workshop_hose():
    """The hose's ribbon: green rubber, bright along its middle and dark at both sides, with faint rings."""
    w, h = 64, 16
    canvas = workshop_canvas(w, h)
    for y in range(h):
        for x in range(w):
            across = 1.0 - abs(y + 0.5 - h / 2.0) / (h / 2.0)
            light = 0.35 + 0.85 * across ** 0.6 - (0.12 if x % 8 == 0 else 0.0)
            canvas[y][x] = workshop_shade((60, 140, 60, 255), light)
    return canvas


def workshop_nozzle():
    """A brass nozzle pointing right, the hose's collar at its left where the rope ends (its pivot 2, 14)."""
    w, h = 40, 28
    canvas = workshop_canvas(w, h)
    brass = (205, 160, 60, 255)
    collar = lambda x, y: 0 <= x <= 10 and 4 <= y <= 24
    workshop_fill(canvas, collar, lambda x, y: workshop_shade((110, 110, 120, 255), 1.3 - 0.05 * abs(y - 10)))
    workshop_outline(canvas, collar, (40, 40, 50, 255), 1.0)
    body = lambda x, y: 10 <= x <= 38 and abs(y - 14) <= 8 - (x - 10) * 0.18
    workshop_fill(canvas, body, lambda x, y: workshop_shade(brass, 1.35 - 0.07 * abs(y - 10)))
    workshop_outline(canvas, body, (90, 60, 20, 255), 1.0)
    return canvas


def workshop_reel():
    """A hose reel on the wall: a dark iron disc with green hose wound round its hub, on a wooden bracket."""
    size = 80
    canvas = workshop_canvas(size, size)
    bracket = lambda x, y: 34 <= x <= 46 and y <= 40
    workshop_fill(canvas, bracket, lambda x, y: (100, 66, 36, 255))
    disc = lambda x, y: (x - 40) ** 2 + (y - 40) ** 2 <= 38 ** 2
    workshop_fill(canvas, disc, lambda x, y: workshop_shade((70, 70, 78, 255), 1.3 - 0.01 * ((x - 40) + (y - 40))))
    workshop_outline(canvas, disc, (30, 30, 34, 255), 1.5)

    def wound(x, y):
        r = ((x - 40) ** 2 + (y - 40) ** 2) ** 0.5
        return 12 <= r <= 33

    workshop_fill(canvas, wound, lambda x, y: workshop_shade(
        (60, 140, 60, 255), 0.6 + 0.5 * abs(math.sin(((x - 40) ** 2 + (y - 40) ** 2) ** 0.5 * 0.55))))
    hub = lambda x, y: (x - 40) ** 2 + (y - 40) ** 2 <= 64
    workshop_fill(canvas, hub, lambda x, y: workshop_shade((190, 150, 60, 255), 1.2 - 0.04 * (x - 36)))
    workshop_outline(canvas, hub, (80, 60, 20, 255), 1.0)
    return canvas


def workshop_tap():
    """The floor tap the hose screws onto: a brass inlet on a short pipe with a red valve wheel."""
    size = 40
    canvas = workshop_canvas(size, size)
    pipe = lambda x, y: 14 <= x <= 26 and 14 <= y <= 40
    workshop_fill(canvas, pipe, lambda x, y: workshop_shade((130, 130, 140, 255), 1.3 - 0.05 * (x - 14)))
    workshop_outline(canvas, pipe, (50, 50, 60, 255), 1.0)
    inlet = lambda x, y: ((x - 20) / 13.0) ** 2 + ((y - 14) / 6.0) ** 2 <= 1.0
    workshop_fill(canvas, inlet, lambda x, y: workshop_shade((205, 160, 60, 255), 1.3 - 0.03 * (x - 8)))
    workshop_outline(canvas, inlet, (90, 60, 20, 255), 1.0)
    workshop_fill(canvas, lambda x, y: ((x - 20) / 6.0) ** 2 + ((y - 14) / 2.5) ** 2 <= 1.0,
                  lambda x, y: (30, 22, 12, 255))
    wheel = lambda x, y: 3.0 <= ((x - 30) ** 2 + (y - 28) ** 2) ** 0.5 <= 7.0
    workshop_fill(canvas, wheel, lambda x, y: (190, 40, 40, 255))
    return canvas


def workshop_spring_lamp():
    """A small lantern hanging from the ceiling: a chain of iron links, a coil spring, a brass cage round warm
    glass. The chain's top is hidden behind the screen's top bar, so the lantern seems to hang from the ceiling."""
    w, h = 48, 200
    canvas = workshop_canvas(w, h)
    iron = (80, 80, 88, 255)
    for top in range(0, 110, 12):
        link = lambda x, y, top=top: 2.0 <= (((x - 24) / 4.0) ** 2 + ((y - top - 6) / 7.0) ** 2) ** 0.5 * 4.0 <= 5.0
        workshop_fill(canvas, link, lambda x, y: workshop_shade(iron, 1.3 - 0.06 * (x - 20)))

    def coil(x, y):
        if not 110 <= y <= 140:
            return False
        centre = 24 + 9 * math.sin((y - 110) / 30.0 * 2.0 * math.pi * 4.0)
        return abs(x - centre) <= 2.2

    workshop_fill(canvas, coil, lambda x, y: workshop_shade((160, 160, 170, 255), 1.2 - 0.03 * (x - 15)))
    cap = lambda x, y: 140 <= y <= 150 and abs(x - 24) <= 12 - (150 - y) * 0.6
    workshop_fill(canvas, cap, lambda x, y: workshop_shade((190, 150, 60, 255), 1.25 - 0.04 * (x - 14)))
    glass = lambda x, y: 150 <= y <= 188 and abs(x - 24) <= 13
    workshop_fill(canvas, glass, lambda x, y: (255, int(200 + 40 * (1 - abs(y - 170) / 20.0)), 110, 235))
    for bar in (11, 24, 37):
        workshop_fill(canvas, lambda x, y, bar=bar: 150 <= y <= 188 and abs(x - bar) <= 1.2,
                      lambda x, y: (120, 90, 30, 255))
    base = lambda x, y: 188 <= y <= 196 and abs(x - 24) <= 15
    workshop_fill(canvas, base, lambda x, y: workshop_shade((190, 150, 60, 255), 1.2 - 0.03 * (x - 9)))
    workshop_outline(canvas, base, (80, 60, 20, 255), 1.0)
    return canvas


def workshop_cellar_door():
    """The cellar door's leaf, the 3-D door's texture: vertical planks, two iron bands and a ring handle on the
    free (right) edge, the hinges on the left."""
    w, h = 128, 280
    canvas = workshop_canvas(w, h)
    wood = (120, 78, 42, 255)

    def planks(x, y):
        plank = int(x // 32)
        light = 1.0 + 0.06 * ((int(y * 0.5 + plank * 17) % 11) / 11.0 - 0.5) - 0.12 * (plank % 2)
        if int(x) % 32 in (0, 31):
            light *= 0.65
        return workshop_shade(wood, light)

    workshop_fill(canvas, lambda x, y: True, planks)
    for band in (50, 230):
        workshop_fill(canvas, lambda x, y, band=band: abs(y - band) <= 7,
                      lambda x, y, band=band: workshop_shade((70, 70, 78, 255), 1.2 - 0.05 * (y - band)))
        for nail in range(10, w, 27):
            workshop_fill(canvas, lambda x, y, band=band, nail=nail: (x - nail) ** 2 + (y - band) ** 2 <= 5,
                          lambda x, y: (150, 150, 160, 255))
    ring = lambda x, y: 5.0 <= ((x - 108) ** 2 + (y - 150) ** 2) ** 0.5 <= 9.0
    workshop_fill(canvas, ring, lambda x, y: workshop_shade((60, 60, 66, 255), 1.4 - 0.04 * (x - 99)))
    workshop_outline(canvas, lambda x, y: True, (45, 28, 12, 255), 3.0)
    return canvas


# The cellar door's camera and widget, as workshop.xml gives them: the leaf's corners on the widget, closed.
WORKSHOP_CELLAR_SIZE = (140, 280)
WORKSHOP_CELLAR_EYE = (-0.5, -3.0, 1.2)
WORKSHOP_CELLAR_TARGET = (0.0, 0.0, 0.95)


def workshop_cellar_corners():
    """The closed leaf's corners (bottom left, bottom right, top right, top left) on the door's widget: the
    3-D object's look-at view (up along z), its 60-degree vertical perspective and the widget's mapping."""
    eye, target = WORKSHOP_CELLAR_EYE, WORKSHOP_CELLAR_TARGET
    sub = lambda a, b: [a[i] - b[i] for i in range(3)]
    dot = lambda a, b: sum(a[i] * b[i] for i in range(3))
    unit = lambda a: [c / dot(a, a) ** 0.5 for c in a]
    cross = lambda a, b: [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]
    z = unit(sub(eye, target))
    x = unit(cross([0.0, 0.0, 1.0], z))
    y = cross(z, x)
    w, h = WORKSHOP_CELLAR_SIZE
    scale_y = 1.0 / math.tan(math.radians(30.0))
    corners = []
    for px, pz in ((-0.457, 0.0), (0.457, 0.0), (0.457, 1.981), (-0.457, 1.981)):
        d = sub([px, 0.0, pz], eye)
        vx, vy, vz = dot(x, d), dot(y, d), dot(z, d)
        corners.append(((scale_y / (w / h) * vx / -vz + 1.0) * w / 2.0, (1.0 - scale_y * vy / -vz) * h / 2.0))
    return corners


def workshop_cellar_doorway():
    """The doorway the cellar door closes: dark steps going down inside the closed leaf's outline, in a frame of
    grey stones; the rest of the picture is clear."""
    w, h = WORKSHOP_CELLAR_SIZE
    canvas = workshop_canvas(w, h)
    quad = workshop_cellar_corners()

    def inside(px, py, grow):
        # Left of every edge of the quad, walked with the screen's y down (a clockwise outline), grown outwards.
        for i in range(4):
            (ax, ay), (bx, by) = quad[i], quad[(i + 1) % 4]
            ex, ey = bx - ax, by - ay
            if (ex * (py - ay) - ey * (px - ax)) / (ex * ex + ey * ey) ** 0.5 > grow:
                return False
        return True

    frame = lambda x, y: inside(x, y, 7.0) and not inside(x, y, 0.5)
    workshop_fill(canvas, frame, lambda x, y: workshop_shade((130, 126, 118, 255),
                                                             0.8 + 0.3 * ((int(x) // 6 + int(y) // 9) % 2)))
    workshop_outline(canvas, lambda x, y: inside(x, y, 7.0), (50, 48, 44, 255), 1.0)
    top, bottom = min(p[1] for p in quad), max(p[1] for p in quad)
    workshop_fill(canvas, lambda x, y: inside(x, y, 0.5), lambda x, y: workshop_shade(
        (40, 32, 26, 255), 0.4 + 0.5 * max(0.0, (y - top) / (bottom - top)) * (0.7 + 0.3 * ((int(y) // 12) % 2))))
    return canvas


def workshop_lever():
    """The cellar's lever: an iron plate on the wall and a rod with a red knob standing up from its pivot."""
    w, h = 32, 90
    canvas = workshop_canvas(w, h)
    plate = lambda x, y: 4 <= x <= 28 and 58 <= y <= 88
    workshop_fill(canvas, plate, lambda x, y: workshop_shade((90, 90, 98, 255), 1.25 - 0.015 * (x + y - 62)))
    workshop_outline(canvas, plate, (40, 40, 46, 255), 1.0)
    rod = lambda x, y: abs(x - 16) <= 2.5 and 12 <= y <= 70
    workshop_fill(canvas, rod, lambda x, y: workshop_shade((150, 150, 160, 255), 1.3 - 0.1 * (x - 13)))
    knob = lambda x, y: (x - 16) ** 2 + (y - 10) ** 2 <= 64
    workshop_fill(canvas, knob, lambda x, y: workshop_shade((200, 40, 40, 255), 1.4 - 0.05 * ((x - 12) + (y - 6))))
    workshop_outline(canvas, knob, (90, 15, 15, 255), 1.0)
    return canvas


WORKSHOP_PICTURES = {
    "workshop_sign.png": workshop_sign,
    "workshop_lamp.png": workshop_lamp,
    "workshop_glow.png": workshop_glow,
    "workshop_bell.png": workshop_bell,
    "workshop_shelf.png": workshop_shelf,
    "workshop_bell_shadow.png": workshop_bell_shadow,
    "workshop_fountain.png": workshop_fountain,
    "workshop_drop.png": workshop_drop,
    "workshop_sparkle.png": workshop_sparkle,
    "workshop_curtain.png": workshop_curtain,
    "workshop_banner.png": workshop_banner,
    "workshop_hose.png": workshop_hose,
    "workshop_nozzle.png": workshop_nozzle,
    "workshop_reel.png": workshop_reel,
    "workshop_tap.png": workshop_tap,
    "workshop_spring_lamp.png": workshop_spring_lamp,
    "workshop_cellar_door.png": workshop_cellar_door,
    "workshop_cellar_doorway.png": workshop_cellar_doorway,
    "workshop_lever.png": workshop_lever,
}


def write_workshop_art(folder):
    for name, draw in WORKSHOP_PICTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(workshop_png(draw()))



# ---- The scenes' pictures: the main menu, locations A and B and the HUD, drawn with Pillow and the DejaVu
# fonts. Each is as large as the panel that shows it, so every pixel lands on one screen pixel and a
# screenshot test reads its expected colours straight from the file.

SCENE_FONT_FOLDER = "/usr/share/fonts/truetype/dejavu"


def scene_font(size, bold=False):
    from PIL import ImageFont
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    return ImageFont.truetype(os.path.join(SCENE_FONT_FOLDER, name), size)


def scene_shaded_box(draw, box, colour, outline, radius=0, bevel=3):
    """A box lit from the top left: a light rim above and left, a dark rim below and right, a dark outline."""
    left, top, right, bottom = box
    light = tuple(min(255, int(c * 1.35)) for c in colour)
    dark = tuple(int(c * 0.6) for c in colour)
    draw.rounded_rectangle(box, radius=radius, fill=dark)
    draw.rounded_rectangle((left, top, right - bevel, bottom - bevel), radius=radius, fill=light)
    draw.rounded_rectangle((left + bevel, top + bevel, right - bevel, bottom - bevel), radius=radius, fill=colour)
    draw.rounded_rectangle(box, radius=radius, outline=outline, width=2)


def scene_text(draw, position, text, font, fill, shadow=(0, 0, 0), anchor="la"):
    x, y = position
    draw.text((x + 2, y + 2), text, font=font, fill=shadow, anchor=anchor)
    draw.text((x, y), text, font=font, fill=fill, anchor=anchor)


def scene_candle(draw, x, y, scale=1.0):
    """A candle on a brass holder with a flame: (x, y) is the bottom centre of the holder."""
    s = scale
    draw.ellipse((x - 34 * s, y - 12 * s, x + 34 * s, y + 6 * s), fill=(150, 110, 40), outline=(70, 50, 15), width=2)
    draw.ellipse((x - 26 * s, y - 14 * s, x + 26 * s, y - 2 * s), fill=(205, 165, 70))
    body = (x - 12 * s, y - 92 * s, x + 12 * s, y - 8 * s)
    draw.rectangle(body, fill=(238, 232, 210), outline=(120, 110, 90), width=2)
    draw.rectangle((x - 12 * s, y - 92 * s, x - 5 * s, y - 8 * s), fill=(250, 248, 236))
    draw.rectangle((x + 5 * s, y - 92 * s, x + 12 * s, y - 8 * s), fill=(214, 206, 182))
    draw.line([(x, y - 92 * s), (x, y - 100 * s)], fill=(40, 30, 20), width=2)
    draw.ellipse((x - 8 * s, y - 128 * s, x + 8 * s, y - 98 * s), fill=(255, 170, 40), outline=(200, 90, 20))
    draw.ellipse((x - 4 * s, y - 118 * s, x + 4 * s, y - 102 * s), fill=(255, 240, 170))


def scene_key(draw, x, y):
    """A brass key lying flat: a ring bow, a shaft and two bits."""
    draw.ellipse((x, y, x + 40, y + 40), fill=(200, 160, 50), outline=(90, 65, 15), width=3)
    draw.ellipse((x + 12, y + 12, x + 28, y + 28), fill=(120, 80, 45), outline=(90, 65, 15), width=2)
    draw.rectangle((x + 38, y + 15, x + 120, y + 25), fill=(210, 170, 60), outline=(90, 65, 15), width=2)
    draw.rectangle((x + 98, y + 25, x + 106, y + 40), fill=(210, 170, 60), outline=(90, 65, 15), width=2)
    draw.rectangle((x + 110, y + 25, x + 118, y + 36), fill=(210, 170, 60), outline=(90, 65, 15), width=2)
    draw.line([(x + 42, y + 17), (x + 116, y + 17)], fill=(245, 215, 120), width=2)


def scene_book(draw, box, colour, title_colour=(230, 200, 120)):
    left, top, right, bottom = box
    scene_shaded_box(draw, box, colour, (30, 20, 15), radius=2, bevel=3)
    for band in (top + 10, bottom - 14):
        draw.rectangle((left + 3, band, right - 4, band + 3), fill=title_colour)


def scene_menu_background():
    """The main menu: a night sky over dark hills and the title; the buttons are the menu's own widgets."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 1024, 768), (18, 24, 64), (70, 60, 110))
    for index in range(60):
        sx = (index * 389) % 1024
        sy = (index * 157) % 420
        size = 1 + index % 3
        draw.ellipse((sx, sy, sx + size, sy + size), fill=(235, 235, 255))
    draw.ellipse((850, 240, 950, 340), fill=(245, 240, 210), outline=(200, 190, 150), width=3)
    draw.ellipse((880, 265, 902, 287), fill=(225, 218, 186))
    draw.polygon([(0, 640), (180, 540), (360, 610), (560, 520), (780, 600), (1024, 530), (1024, 768), (0, 768)],
                 fill=(30, 40, 50), outline=(12, 16, 22))
    scene_text(draw, (512, 100), "The Clockmaker's Lantern", scene_font(58, bold=True), (250, 220, 140),
               anchor="mm")
    scene_text(draw, (512, 180), "a hidden-object adventure", scene_font(30), (210, 210, 235), anchor="mm")
    # A lamp post on the hill on the right, its lantern dark: the one the player lights at the end.
    draw.rectangle((702, 430, 710, 590), fill=(22, 26, 32), outline=(8, 10, 14))
    draw.line([(706, 440), (736, 440)], fill=(22, 26, 32), width=6)
    draw.polygon([(724, 444), (748, 444), (744, 482), (728, 482)], fill=(60, 56, 50), outline=(10, 10, 12))
    draw.polygon([(722, 444), (736, 430), (750, 444)], fill=(30, 30, 36), outline=(10, 10, 12))
    return image


def scene_menu_picture():
    """The menu's picture (224 x 168): a framed painting of a candle on a table."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (224, 168))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 223, 167), (150, 105, 45), (60, 35, 10), bevel=6)
    scene_vertical_gradient(draw, (14, 14, 210, 154), (60, 40, 30), (110, 70, 40))
    draw.rectangle((14, 120, 209, 153), fill=(90, 55, 30), outline=(50, 30, 15))
    scene_candle(draw, 112, 126, 0.8)
    draw.rectangle((14, 14, 209, 153), outline=(50, 30, 15), width=2)
    return image


def scene_location_a_background():
    """Location A, the hall: papered wall, wooden floor, a window at night, a door, and a table with a candle
    (the key lying on it is a picture of its own, gone once the key is taken)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 1024, 520), (110, 60, 55), (80, 40, 38))
    for x in range(0, 1024, 48):
        draw.line([(x, 0), (x, 519)], fill=(95, 50, 46), width=3)
    scene_vertical_gradient(draw, (0, 520, 1024, 768), (150, 100, 55), (105, 65, 35))
    for y in range(540, 768, 36):
        draw.line([(0, y), (1023, y)], fill=(80, 50, 25), width=2)
    draw.rectangle((0, 510, 1023, 524), fill=(60, 35, 20))
    # The window.
    scene_shaded_box(draw, (380, 60, 560, 300), (130, 90, 50), (50, 30, 15), bevel=6)
    scene_vertical_gradient(draw, (394, 74, 546, 286), (20, 30, 70), (50, 60, 110))
    draw.line([(470, 74), (470, 286)], fill=(110, 75, 40), width=8)
    draw.line([(394, 180), (546, 180)], fill=(110, 75, 40), width=8)
    draw.ellipse((500, 90, 532, 122), fill=(240, 235, 200))
    # The door.
    scene_shaded_box(draw, (820, 180, 990, 520), (120, 75, 40), (45, 25, 10), radius=6, bevel=6)
    for panel in ((840, 205, 970, 330), (840, 360, 970, 500)):
        scene_shaded_box(draw, panel, (105, 65, 35), (55, 32, 15), radius=4, bevel=4)
    draw.ellipse((838, 345, 856, 363), fill=(215, 175, 70), outline=(90, 65, 15), width=2)
    # The table with a candle and a key.
    scene_shaded_box(draw, (340, 470, 760, 500), (130, 80, 40), (50, 28, 10), bevel=4)
    for leg in (360, 720):
        scene_shaded_box(draw, (leg, 500, leg + 24, 640), (115, 70, 35), (50, 28, 10), bevel=3)
    # The candle stands at the table's left end: the hall clock (MG1, 430-550 across) stands on the table's
    # middle and would hide it.
    scene_candle(draw, 385, 470)
    scene_text(draw, (60, 300), "The Hall", scene_font(44, bold=True), (245, 225, 170), anchor="la")
    return image


def scene_location_a_picture():
    """Location A's picture (200 x 150): a framed landscape with a lake and a mountain."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (200, 150))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 199, 149), (185, 150, 60), (80, 60, 15), bevel=6)
    scene_vertical_gradient(draw, (12, 12, 188, 138), (120, 170, 230), (200, 225, 245))
    draw.polygon([(12, 110), (80, 40), (130, 95), (188, 60), (188, 138), (12, 138)], fill=(80, 110, 80),
                 outline=(40, 60, 40))
    draw.polygon([(64, 57), (80, 40), (96, 57)], fill=(245, 245, 250))
    draw.rectangle((12, 115, 188, 138), fill=(60, 110, 170))
    draw.ellipse((140, 22, 166, 48), fill=(255, 225, 120))
    draw.rectangle((12, 12, 188, 138), outline=(80, 60, 15), width=2)
    return image


# The library's two ways on: the side door to the workshop and the staircase up to the study; their switchers
# cover exactly these boxes (locationb.xml).
LIBRARY_SIDE_DOOR = (212, 240, 342, 536)
LIBRARY_STAIRS = (760, 120, 1000, 536)


def scene_location_b_background():
    """Location B, the library: a bookshelf, a side door, a reading lamp, a staircase up to the study, and a
    television whose screen is where the movie plays (384, 288)-(640, 480)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 1024, 540), (45, 70, 60), (30, 48, 42))
    scene_vertical_gradient(draw, (0, 540, 1024, 768), (90, 60, 45), (60, 38, 28))
    draw.rectangle((0, 532, 1023, 546), fill=(35, 24, 16))
    # The bookshelf.
    shelf_left, shelf_right = 20, 196
    scene_shaded_box(draw, (shelf_left, 80, shelf_right, 540), (100, 62, 32), (40, 24, 10), bevel=6)
    for row in range(4):
        top = 100 + row * 110
        draw.rectangle((shelf_left + 10, top + 92, shelf_right - 10, top + 100), fill=(70, 42, 20))
        x = shelf_left + 14
        for index in range(6):
            width = 18 + (index * 7 + row * 5) % 10
            colour = ((150, 40, 40), (40, 80, 140), (50, 120, 60), (160, 130, 50))[(index + row) % 4]
            scene_book(draw, (x, top + 20 + (index % 3) * 6, x + width, top + 92), colour)
            x += width + 3
    scene_library_side_door(draw, LIBRARY_SIDE_DOOR)
    scene_library_stairs(draw, LIBRARY_STAIRS)
    # The television around the movie's panel.
    scene_shaded_box(draw, (364, 268, 660, 500), (60, 60, 66), (15, 15, 18), radius=12, bevel=6)
    draw.rectangle((384, 288, 640, 480), fill=(10, 10, 12))
    scene_shaded_box(draw, (470, 500, 554, 540), (55, 55, 60), (15, 15, 18), bevel=4)
    # The reading lamp.
    draw.rectangle((698, 300, 706, 520), fill=(150, 120, 60), outline=(70, 55, 20))
    draw.polygon([(672, 300), (732, 300), (716, 240), (688, 240)], fill=(230, 200, 120), outline=(110, 85, 30))
    draw.ellipse((680, 510, 724, 530), fill=(150, 120, 60), outline=(70, 55, 20), width=2)
    # A window onto a stormy night above the television; its panes are where the lightning flashes.
    scene_shaded_box(draw, (404, 92, 620, 256), (110, 70, 38), (40, 24, 10), bevel=5)
    scene_library_night(draw, LIBRARY_PANES)
    scene_library_mullions(draw, LIBRARY_PANES)
    # A candle on the floor before the television, its flame at about (330, 492).
    scene_candle(draw, 330, 610, scale=0.9)
    # The notice board (a frame made by the game) hangs on the wall above the side door, pinned at its top: the
    # floor's right corner is left to the HUD's compass and hint button.
    # Clear of the HUD's guide and tool slot at the top left, and of the shelf's labels at the top right.
    scene_text(draw, (380, 50), "The Library", scene_font(44, bold=True), (235, 230, 190), anchor="mm")
    return image


def scene_library_side_door(draw, box):
    """A narrow oak door in a stone frame, a brass handle on its right and light under it."""
    left, top, right, bottom = box
    scene_shaded_box(draw, (left - 10, top - 14, right + 10, bottom), (120, 115, 108), (40, 38, 34), radius=4,
                     bevel=5)
    scene_shaded_box(draw, (left, top, right, bottom), (118, 74, 36), (35, 18, 6), radius=3, bevel=4)
    for panel in ((left + 14, top + 18, right - 14, top + 130), (left + 14, top + 150, right - 14, bottom - 20)):
        scene_shaded_box(draw, panel, (104, 64, 30), (50, 28, 10), radius=2, bevel=3)
    draw.ellipse((right - 26, top + 132, right - 12, top + 146), fill=(215, 175, 70), outline=(90, 65, 15),
                 width=2)
    draw.rectangle((left + 4, bottom - 4, right - 4, bottom), fill=(230, 190, 110))


def scene_library_stairs(draw, box):
    """A wooden staircase climbing to the right to a landing in the dark above, with a banister."""
    left, top, right, bottom = box
    # The stairwell's darker wall and the landing's opening at the top.
    scene_vertical_gradient(draw, (left, top, right, bottom), (34, 52, 46), (26, 40, 36))
    draw.rectangle((right - 90, top, right, top + 70), fill=(14, 18, 20), outline=(10, 12, 12))
    steps = 9
    rise = (bottom - top - 70) / steps
    run = (right - left) / steps
    for step in range(steps):
        x = left + step * run
        y = bottom - (step + 1) * rise
        # Each step's tread, lit from above, and its riser in shadow.
        draw.polygon([(x, y), (x + run, y), (x + run, bottom), (x, bottom)], fill=(92, 60, 32))
        draw.rectangle((x, y, x + run, y + 8), fill=(150, 100, 54), outline=(60, 38, 18))
        draw.line([(x, y + 8), (x, bottom)], fill=(60, 38, 18), width=2)
    # The banister: a rail along the nosings on posts.
    rail = [(left + 6, bottom - rise - 90), (right - 20, top + 70 - 60)]
    for index in range(steps + 1):
        t = index / steps
        px = rail[0][0] + (rail[1][0] - rail[0][0]) * t
        py = rail[0][1] + (rail[1][1] - rail[0][1]) * t
        draw.line([(px, py), (px, py + 90)], fill=(70, 44, 20), width=5)
    draw.line(rail, fill=(45, 26, 10), width=12)
    draw.line(rail, fill=(140, 92, 48), width=7)


# The window's panes in the library: the lightning panel covers exactly this box.
LIBRARY_PANES = (414, 102, 610, 246)


def scene_library_night(draw, box):
    """Rain over a dark blue sky."""
    left, top, right, bottom = box
    scene_vertical_gradient(draw, (left, top, right, bottom), (18, 22, 40), (38, 44, 70))
    for index in range(40):
        x = left + (index * 37) % (right - left)
        y = top + (index * 53) % (bottom - top - 14)
        draw.line([(x, y), (x - 3, y + 12)], fill=(90, 105, 140), width=1)


def scene_library_mullions(draw, box):
    """The window's cross of wooden bars."""
    left, top, right, bottom = box
    middle_x = (left + right) // 2
    middle_y = (top + bottom) // 2
    draw.rectangle((middle_x - 3, top, middle_x + 3, bottom), fill=(96, 60, 32), outline=(40, 24, 10))
    draw.rectangle((left, middle_y - 3, right, middle_y + 3), fill=(96, 60, 32), outline=(40, 24, 10))


def scene_library_flash():
    """The same panes lit by lightning: a pale sky, a jagged white bolt with a blue edge, the bars dark
    against it. The thunder fader shows it over the night sky for a moment now and then."""
    from PIL import Image, ImageDraw
    left, top, right, bottom = LIBRARY_PANES
    image = Image.new("RGBA", (right - left, bottom - top))
    draw = ImageDraw.Draw(image)
    box = (0, 0, right - left, bottom - top)
    scene_vertical_gradient(draw, box, (160, 176, 230), (96, 110, 170))
    bolt = [(120, 0), (92, 52), (112, 54), (80, 104), (100, 106), (70, 144)]
    draw.line(bolt, fill=(150, 175, 255), width=13, joint="curve")
    draw.line(bolt, fill=(215, 228, 255), width=8, joint="curve")
    draw.line(bolt, fill=(255, 255, 255), width=4, joint="curve")
    scene_library_mullions(draw, box)
    return image


def frame_corner():
    """A brass corner of the notice board's frame: a bevelled square with a rivet."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (20, 20))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 19, 19), (190, 150, 60), (70, 50, 15), radius=3, bevel=2)
    draw.ellipse((6, 6, 13, 13), fill=(120, 90, 30), outline=(60, 40, 10))
    draw.ellipse((7, 7, 10, 10), fill=(240, 215, 140))
    return image


def frame_edge(width, height):
    """A strip of the frame's dark wood, grain running along its length, outlined on both long sides."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height))
    draw = ImageDraw.Draw(image)
    horizontal = width >= height
    length, thickness = (width, height) if horizontal else (height, width)
    for across in range(thickness):
        shade = 0.75 + 0.45 * (1.0 - abs(across - thickness / 2.0) / (thickness / 2.0))
        colour = tuple(min(255, int(c * shade)) for c in (110, 70, 36))
        if across in (0, thickness - 1):
            colour = (40, 24, 10)
        if horizontal:
            draw.line([(0, across), (length - 1, across)], fill=colour)
        else:
            draw.line([(across, 0), (across, length - 1)], fill=colour)
    return image


def notice_paper():
    """The notice's yellowed paper; the library's rules are a text written on it (locationb.xml)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (160, 110))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 160, 110), (245, 232, 196), (226, 206, 160))
    return image


def notice_pin():
    """A red drawing pin with a highlight."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (14, 14))
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, 13, 13), fill=(190, 30, 30), outline=(90, 10, 10))
    draw.ellipse((3, 3, 6, 6), fill=(255, 170, 170))
    return image





def scene_hud_bar():
    """The HUD's bar (1024 x 60): a wooden strip with a groove along its middle, where the inventory's tray
    lies; its buttons and the tray are widgets of their own."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 60))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 1023, 59), (90, 55, 30), (30, 18, 8), bevel=4)
    scene_shaded_box(draw, (200, 10, 830, 50), (62, 38, 20), (25, 15, 5), radius=8, bevel=3)
    return image


# The study's door: its switcher covers exactly this box.
STUDY_DOOR = (792, 232, 952, 540)


def scene_study_background():
    """The study: panelled walls, a writing desk under a window with a globe and an inkwell, a rug, and on the
    right a panelled door with a brass handle, where the door switcher lies (STUDY_DOOR)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 1024, 300), (120, 96, 70), (98, 76, 54))
    # Wainscot: a rail and raised panels below it.
    scene_vertical_gradient(draw, (0, 300, 1024, 540), (92, 56, 30), (70, 42, 22))
    draw.rectangle((0, 292, 1023, 304), fill=(60, 36, 18))
    for left in range(20, 760, 120):
        scene_shaded_box(draw, (left, 330, left + 100, 510), (104, 64, 34), (45, 26, 12), bevel=4)
    scene_vertical_gradient(draw, (0, 540, 1024, 768), (110, 74, 44), (74, 48, 28))
    for x in range(0, 1024, 64):
        draw.line([(x, 540), (x - 80, 767)], fill=(88, 58, 34), width=2)
    draw.rectangle((0, 532, 1023, 546), fill=(45, 28, 14))
    # A rug before the desk.
    draw.ellipse((170, 600, 650, 740), fill=(120, 30, 36), outline=(60, 14, 18), width=4)
    draw.ellipse((210, 620, 610, 720), outline=(200, 160, 80), width=3)
    # The window above the desk, dusk outside.
    scene_shaded_box(draw, (250, 70, 530, 270), (110, 70, 38), (40, 24, 10), bevel=5)
    scene_vertical_gradient(draw, (264, 84, 516, 256), (60, 70, 130), (200, 120, 90))
    draw.line([(390, 84), (390, 256)], fill=(90, 56, 30), width=8)
    draw.line([(264, 170), (516, 170)], fill=(90, 56, 30), width=8)
    # The writing desk: a top, two pedestals with drawers and brass knobs.
    scene_shaded_box(draw, (180, 400, 620, 430), (130, 80, 40), (50, 30, 12), bevel=4)
    for left in (196, 484):
        scene_shaded_box(draw, (left, 430, left + 120, 600), (116, 70, 34), (50, 30, 12), bevel=4)
        for row in range(3):
            top = 440 + row * 52
            scene_shaded_box(draw, (left + 10, top, left + 110, top + 44), (128, 78, 38), (50, 30, 12), bevel=3)
            draw.ellipse((left + 54, top + 18, left + 66, top + 30), fill=(210, 170, 60), outline=(90, 65, 15))
    # On the desk: a globe on its stand, an inkwell with a quill, and a stack of books.
    draw.line([(300, 398), (300, 360)], fill=(150, 120, 60), width=6)
    draw.ellipse((268, 300, 332, 364), fill=(60, 110, 170), outline=(30, 50, 80), width=3)
    draw.polygon([(282, 318), (304, 310), (312, 330), (292, 346), (280, 334)], fill=(90, 150, 80))
    draw.arc((262, 294, 338, 370), start=200, end=340, fill=(200, 160, 70), width=4)
    draw.ellipse((268, 300, 290, 322), fill=(110, 160, 215))
    draw.rectangle((420, 378, 446, 400), fill=(30, 30, 40), outline=(10, 10, 14), width=2)
    draw.line([(434, 378), (470, 318)], fill=(235, 230, 215), width=4)
    scene_book(draw, (520, 378, 600, 398), (40, 80, 140))
    scene_book(draw, (526, 360, 594, 378), (150, 40, 40))
    # Grandfather's bookshelf between the window and the door: a frame, a dark back and three shelf boards, on
    # which the bookshelf puzzle's books stand (study.xml's "Bookshelf" at 578, 70: columns 594, 650 and 706,
    # shelves under 140, 210 and 280).
    scene_shaded_box(draw, (580, 66, 762, 294), (96, 58, 28), (35, 20, 8), bevel=5)
    scene_vertical_gradient(draw, (590, 76, 752, 284), (52, 32, 18), (40, 24, 12))
    for x in range(610, 752, 28):
        draw.line([(x, 76), (x, 284)], fill=(46, 28, 14), width=1)
    for board in (140, 210, 280):
        scene_shaded_box(draw, (586, board, 756, board + 10), (124, 78, 38), (45, 26, 12), bevel=3)
        draw.rectangle((590, board + 10, 752, board + 13), fill=(30, 18, 8))
    # The door: a frame, four raised panels, a brass handle and its keyhole.
    left, top, right, bottom = STUDY_DOOR
    scene_shaded_box(draw, (left - 14, top - 14, right + 14, bottom), (80, 48, 24), (35, 20, 8), bevel=5)
    scene_shaded_box(draw, (left, top, right, bottom), (126, 78, 40), (45, 26, 12), bevel=5)
    for row in range(2):
        for column in range(2):
            x = left + 16 + column * 70
            y = top + 20 + row * 140
            scene_shaded_box(draw, (x, y, x + 58, y + 120), (140, 88, 46), (60, 36, 16), bevel=4)
    draw.ellipse((right - 34, top + 150, right - 16, top + 168), fill=(215, 175, 65), outline=(90, 65, 15), width=2)
    draw.ellipse((right - 30, top + 153, right - 24, top + 159), fill=(250, 225, 140))
    draw.rectangle((right - 28, top + 176, right - 22, top + 190), fill=(30, 20, 10))
    scene_text(draw, (512, 30), "The Study", scene_font(40, bold=True), (240, 230, 200), anchor="mm")
    return image


def scene_study_sign():
    """A brass plate on a dark wooden board, hung on two chains, reading "Welcome": the study is open."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (240, 150), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for x in (60, 180):
        for y in range(0, 44, 10):
            draw.ellipse((x - 5, y, x + 5, y + 12), outline=(170, 150, 90), width=3)
    scene_shaded_box(draw, (8, 44, 232, 146), (72, 44, 24), (25, 14, 6), radius=8, bevel=5)
    scene_shaded_box(draw, (26, 60, 214, 130), (200, 160, 70), (90, 65, 15), radius=6, bevel=4)
    for x, y in ((36, 70), (204, 70), (36, 120), (204, 120)):
        draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=(120, 95, 40), outline=(70, 50, 15))
    scene_text(draw, (120, 95), "WELCOME", scene_font(26, bold=True), (60, 34, 16), shadow=(235, 205, 120),
               anchor="mm")
    return image


# ---- The input controls: the menu's "Play" button in its three states (up as the menu's drawn button, over lit
# and golden, down darker and pressed in), location A's slider (a wooden track with three notches and a brass
# knob) and its card, and the workshop's progress bar (a dark frame, an amber bar and a glass foreground that
# lets the bar show through).
def controls_play_button(colour, pressed=False):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (240, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if pressed:
        dark = tuple(int(c * 0.6) for c in colour)
        draw.rounded_rectangle((0, 0, 239, 79), radius=14, fill=dark)
        draw.rounded_rectangle((5, 5, 239, 79), radius=14, fill=colour)
        draw.rounded_rectangle((0, 0, 239, 79), radius=14, outline=(40, 20, 10), width=2)
    else:
        scene_shaded_box(draw, (0, 0, 239, 79), colour, (40, 20, 10), radius=14, bevel=5)
    # The word is the button's caption, drawn by the engine in the demo's font over whichever image shows.
    return image


def controls_slider_track():
    """A wooden board 48 x 224 with a groove down its middle and notches where the knob's three states put
    its centre (12, 112 and 212: the knob is 24 high and its top runs along the slider's 200)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (48, 224), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 47, 223), (110, 72, 40), (40, 25, 12), radius=8, bevel=3)
    draw.rectangle((20, 8, 27, 215), fill=(40, 26, 14))
    for y in (12, 112, 212):
        draw.rectangle((6, y - 3, 41, y + 3), fill=(230, 200, 120), outline=(70, 50, 20))
    return image


def controls_slider_knob():
    """A brass knob 48 x 24, lit from the top left."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (48, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 47, 23), (200, 160, 60), (80, 55, 15), radius=8, bevel=3)
    draw.line([(10, 11), (37, 11)], fill=(110, 80, 25), width=3)
    return image


def controls_card():
    """A playing card 90 x 120 with a brass key on it."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (90, 120), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 89, 119), (236, 228, 205), (70, 55, 35), radius=8, bevel=3)
    draw.rectangle((8, 8, 81, 111), outline=(150, 40, 40), width=2)
    draw.ellipse((18, 24, 46, 52), fill=(200, 160, 50), outline=(90, 65, 15), width=3)
    draw.ellipse((27, 33, 37, 43), fill=(236, 228, 205), outline=(90, 65, 15))
    draw.rectangle((44, 34, 72, 42), fill=(210, 170, 60), outline=(90, 65, 15))
    draw.rectangle((60, 42, 65, 56), fill=(210, 170, 60), outline=(90, 65, 15))
    scene_text(draw, (45, 90), "KEY", scene_font(18, bold=True), (150, 40, 40), shadow=(200, 190, 170), anchor="mm")
    return image


def controls_progress_background():
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (212, 33))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 211, 32), (70, 50, 35), (20, 12, 6), radius=6, bevel=2)
    draw.rectangle((3, 2, 208, 30), fill=(25, 18, 12))
    return image


def controls_progress_bar():
    """The bar's texture: amber, lighter along its top, with darker ticks every 20 pixels."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (206, 29))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 206, 29), (255, 215, 110), (200, 120, 30))
    for x in range(20, 206, 20):
        draw.line([(x, 2), (x, 26)], fill=(170, 95, 25), width=2)
    return image


def controls_progress_foreground():
    """A glass rim over the bar: an outline and a thin highlight, transparent inside."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (212, 33), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 211, 32), radius=6, outline=(30, 18, 8, 255), width=3)
    draw.line([(8, 5), (203, 5)], fill=(255, 255, 255, 90), width=2)
    return image


# ---- The workshop's notes and drawer: a strip of four notes pinned one under another (each 100 high, so the
# scroll area's four sections land on a note's top), a wooden drawer tray with two tool slots, and its brass
# pull.

WORKSHOP_NOTES = ("Oil the bell", "Trim the lamp", "Sand the shelf", "Ring at noon")


def workshop_notes():
    """240 x 400: four paper notes on a dark cork strip, each with a red pin and a handwritten-looking line."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (240, 400), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 239, 399), fill=(120, 84, 52, 255), outline=(60, 40, 22, 255), width=2)
    for index, text in enumerate(WORKSHOP_NOTES):
        top = index * 100
        draw.rectangle((18, top + 14, 228, top + 92), fill=(0, 0, 0, 90))
        scene_shaded_box(draw, (12, top + 8, 222, top + 86), (236, 226, 190), (110, 95, 60), radius=3, bevel=3)
        for rule in range(top + 42, top + 84, 14):
            draw.line([(22, rule), (212, rule)], fill=(170, 190, 215), width=1)
        draw.ellipse((108, top + 2, 124, top + 18), fill=(200, 40, 35), outline=(90, 15, 10), width=2)
        draw.ellipse((112, top + 5, 117, top + 10), fill=(250, 160, 150))
        scene_text(draw, (117, top + 52), text, scene_font(22, bold=True), (40, 40, 90), shadow=(200, 190, 160),
                   anchor="mm")
    return image


def workshop_drawer_slot(label, tool):
    """200 x 60: one compartment of the drawer with a tool lying in it and its name burnt into the wood."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (200, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 199, 59), (150, 100, 55), (60, 35, 15), radius=4, bevel=4)
    draw.rectangle((10, 8, 120, 52), fill=(85, 55, 30), outline=(50, 30, 12), width=2)
    if tool == "hammer":
        draw.rectangle((22, 26, 100, 34), fill=(150, 95, 45), outline=(60, 35, 15), width=1)
        draw.rectangle((92, 14, 110, 46), fill=(140, 140, 150), outline=(50, 50, 60), width=2)
        draw.line([(94, 16), (94, 44)], fill=(200, 200, 210), width=2)
    else:
        draw.line([(22, 44), (96, 18)], fill=(150, 150, 160), width=8)
        draw.ellipse((88, 10, 114, 36), fill=(150, 150, 160), outline=(50, 50, 60), width=2)
        draw.ellipse((98, 16, 108, 26), fill=(85, 55, 30))
        draw.line([(24, 42), (94, 18)], fill=(210, 210, 220), width=2)
    scene_text(draw, (160, 30), label, scene_font(18, bold=True), (255, 235, 190), shadow=(50, 30, 10), anchor="mm")
    return image


def workshop_drawer_pull():
    """80 x 28: the drawer's brass pull, a rounded bar on two posts."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (80, 28), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for post in (10, 62):
        draw.rectangle((post, 0, post + 8, 12), fill=(150, 110, 40), outline=(80, 55, 15), width=1)
    scene_shaded_box(draw, (0, 8, 79, 27), (210, 165, 60), (90, 60, 15), radius=9, bevel=3)
    return image


def workshop_scroll_piece(kind):
    """The notes' scroll bar, 17 wide: an up arrow, a round brass slider and the groove it runs in."""
    from PIL import Image, ImageDraw
    height = 200 if kind == "track" else 17
    image = Image.new("RGBA", (17, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if kind == "track":
        draw.rounded_rectangle((4, 0, 12, height - 1), radius=4, fill=(60, 40, 22), outline=(30, 20, 10), width=1)
        draw.line([(6, 2), (6, height - 3)], fill=(95, 70, 45), width=1)
    elif kind == "arrow":
        scene_shaded_box(draw, (0, 0, 16, 16), (170, 125, 50), (80, 55, 15), radius=3, bevel=2)
        draw.polygon([(8, 4), (13, 12), (3, 12)], fill=(60, 40, 15))
    else:
        draw.ellipse((0, 0, 16, 16), fill=(120, 85, 25), outline=(70, 45, 10), width=1)
        draw.ellipse((2, 2, 13, 13), fill=(225, 180, 70))
        draw.ellipse((4, 4, 8, 8), fill=(255, 235, 160))
    return image


def library_medallion():
    """72 x 72: grandfather's brass medallion, a ring with a raised rim lit from the top left, a cog engraved in
    the middle and a hole for its cord at the top."""
    import math
    from PIL import Image, ImageDraw
    size = 72
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((3, 5, 69, 71), fill=(0, 0, 0, 90))
    draw.ellipse((2, 2, 66, 66), fill=(120, 84, 24), outline=(60, 40, 10), width=2)
    for ring in range(10):
        shade = 1.25 - ring * 0.05
        inset = 5 + ring
        colour = tuple(min(255, int(c * shade)) for c in (200, 158, 62))
        draw.ellipse((inset - 1, inset - 2, 68 - inset - 1, 68 - inset - 2), fill=colour)
    draw.ellipse((14, 14, 52, 52), fill=(176, 134, 48), outline=(96, 66, 18), width=2)
    cog = []
    for tooth in range(24):
        angle = tooth * math.pi / 12
        radius = 13 if tooth % 2 else 9
        cog.append((33 + radius * math.cos(angle), 33 + radius * math.sin(angle)))
    draw.polygon(cog, fill=(120, 84, 28), outline=(70, 46, 12))
    draw.ellipse((29, 29, 37, 37), fill=(230, 196, 110), outline=(70, 46, 12))
    draw.ellipse((30, 5, 36, 11), fill=(40, 28, 10))
    draw.arc((10, 8, 40, 38), 190, 260, fill=(255, 236, 170), width=3)
    return image


def library_stone(width, height, colour, seed):
    """A rounded stone on the floor: darker below, a light patch where the lamp catches it, a few speckles."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, height // 3, width - 1, height - 1), fill=(0, 0, 0, 80))
    draw.ellipse((0, 0, width - 4, height - 6), fill=tuple(int(c * 0.6) for c in colour), outline=(30, 30, 32),
                 width=2)
    draw.ellipse((4, 3, width - 10, height - 12), fill=colour)
    draw.ellipse((width // 5, 6, width // 2, height // 3), fill=tuple(min(255, int(c * 1.3)) for c in colour))
    for index in range(9):
        x = 8 + (index * 17 + seed * 7) % (width - 20)
        y = 8 + (index * 11 + seed * 5) % (height - 22)
        draw.point((x, y), fill=tuple(int(c * 0.7) for c in colour))
    return image


def library_cabinet():
    """300 x 420: grandfather's puzzle cabinet, a walnut case lit from the top left with a round dark recess
    for the two rings above and a framed window for the three picture strips below."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (300, 420), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (4, 4, 296, 416), (104, 64, 32), (36, 20, 8), radius=8, bevel=6)
    draw.rectangle((20, 24, 280, 236), fill=(84, 50, 24), outline=(44, 26, 10), width=2)
    draw.ellipse((46, 6, 254, 214), fill=(30, 20, 12), outline=(150, 110, 50), width=3)
    scene_shaded_box(draw, (50, 262, 250, 398), (70, 44, 22), (30, 18, 6), radius=4, bevel=4)
    draw.rectangle((58, 270, 242, 390), fill=(20, 14, 10))
    for x in (120, 180):
        draw.line([(x, 270), (x, 390)], fill=(120, 84, 36), width=2)
    draw.polygon([(150, 226), (142, 242), (158, 242)], fill=(220, 180, 80), outline=(90, 60, 16))
    return image


def library_ring(size, inner, colour, seed):
    """A brass ring of the cabinet, size x size: an annulus (or a disc when inner is 0) lit from the top left,
    engraved with twelve marks and one bright arrow at the top, so its turn shows."""
    import math
    import random
    from PIL import Image, ImageDraw
    rng = random.Random(seed)
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    centre = size / 2
    outer = size / 2 - 2
    draw.ellipse((2, 2, size - 2, size - 2), fill=colour, outline=tuple(int(c * 0.45) for c in colour), width=2)
    for step in range(8):
        shade = 1.2 - step * 0.04
        inset = 5 + step
        tone = tuple(min(255, int(c * shade)) for c in colour)
        draw.arc((inset, inset, size - inset, size - inset), 200, 250, fill=tone, width=2)
    if inner > 0:
        draw.ellipse((centre - inner, centre - inner, centre + inner, centre + inner), fill=(0, 0, 0, 0),
                     outline=tuple(int(c * 0.45) for c in colour), width=2)
    for mark in range(12):
        angle = mark * math.pi / 6
        start = outer - 4
        end = max(inner + 4, outer - (14 if mark % 3 == 0 else 9))
        draw.line([(centre + start * math.sin(angle), centre - start * math.cos(angle)),
                   (centre + end * math.sin(angle), centre - end * math.cos(angle))],
                  fill=tuple(int(c * 0.5) for c in colour), width=2)
    tip = outer - 3
    base = max(inner + 6, outer - 22)
    draw.polygon([(centre, centre - tip), (centre - 7, centre - base), (centre + 7, centre - base)],
                 fill=(250, 232, 160), outline=(90, 60, 16))
    for _ in range(24):
        angle = rng.uniform(0, 2 * math.pi)
        radius = rng.uniform(inner + 3, outer - 3)
        x = centre + radius * math.cos(angle)
        y = centre + radius * math.sin(angle)
        draw.point((x, y), fill=tuple(int(c * 0.8) for c in colour))
    return image


def library_strip_picture():
    """180 x 120: the picture the cabinet's three strips show when they stand right, a lantern on a night
    sky with a moon, cut into three strips 60 wide."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (180, 120), (24, 30, 60, 255))
    draw = ImageDraw.Draw(image)
    for star in ((14, 12), (40, 30), (150, 18), (168, 46), (120, 8), (30, 70)):
        draw.point(star, fill=(240, 240, 200))
    draw.ellipse((136, 8, 164, 36), fill=(240, 230, 180))
    draw.rectangle((0, 104, 180, 120), fill=(40, 32, 24))
    draw.rectangle((84, 18, 96, 30), fill=(60, 44, 20))
    draw.polygon([(70, 30), (110, 30), (116, 40), (64, 40)], fill=(90, 62, 24), outline=(40, 26, 8))
    draw.rectangle((68, 40, 112, 92), fill=(250, 210, 100), outline=(70, 46, 14), width=3)
    draw.ellipse((82, 52, 98, 80), fill=(255, 245, 200))
    draw.polygon([(64, 92), (116, 92), (110, 104), (70, 104)], fill=(90, 62, 24), outline=(40, 26, 8))
    return image


def library_strip(index):
    """60 x 120: one of the three strips of the cabinet's picture."""
    return library_strip_picture().crop((index * 60, 0, index * 60 + 60, 120))


def library_book(colour, leaning):
    """48 x 80: a loose book of the bookcase puzzle, upright at the right of its box or leaning over to the left
    on its bottom corner; the board it stands on is the picture's bottom edge."""
    from PIL import Image, ImageDraw
    book = Image.new("RGBA", (48, 80), (0, 0, 0, 0))
    scene_book(ImageDraw.Draw(book), (24, 6, 46, 79), colour)
    if not leaning:
        return book
    # It pivots on its bottom-left corner, so its foot stays on the board and its top stays in the box.
    return book.rotate(15, resample=Image.BICUBIC, center=(24, 79))

SCENE_PICTURES = {
    "menu_background.png": scene_menu_background,
    "menu_picture.png": scene_menu_picture,
    "locationa_background.png": scene_location_a_background,
    "locationa_picture.png": scene_location_a_picture,
    "locationb_background.png": scene_location_b_background,
    "locationb_flash.png": scene_library_flash,
    "frame_corner.png": frame_corner,
    "frame_edge_h.png": lambda: frame_edge(16, 10),
    "frame_edge_v.png": lambda: frame_edge(10, 16),
    "notice_paper.png": notice_paper,
    "notice_pin.png": notice_pin,
    "hud_bar.png": scene_hud_bar,
    "study_background.png": scene_study_background,
    "study_sign.png": scene_study_sign,
    "play_up.png": lambda: controls_play_button((120, 70, 40)),
    "play_over.png": lambda: controls_play_button((190, 130, 50)),
    "play_down.png": lambda: controls_play_button((90, 50, 28), pressed=True),
    "slider_track.png": controls_slider_track,
    "slider_knob.png": controls_slider_knob,
    "card_key.png": controls_card,
    "progress_background.png": controls_progress_background,
    "progress_bar.png": controls_progress_bar,
    "progress_foreground.png": controls_progress_foreground,
    "workshop_notes.png": workshop_notes,
    "workshop_drawer_hammer.png": lambda: workshop_drawer_slot("Hammer", "hammer"),
    "workshop_drawer_wrench.png": lambda: workshop_drawer_slot("Wrench", "wrench"),
    "workshop_drawer_pull.png": workshop_drawer_pull,
    "workshop_scroll_arrow.png": lambda: workshop_scroll_piece("arrow"),
    "workshop_scroll_slider.png": lambda: workshop_scroll_piece("slider"),
    "workshop_scroll_track.png": lambda: workshop_scroll_piece("track"),
    "library_medallion.png": library_medallion,
    "library_stone_wide.png": lambda: library_stone(120, 70, (128, 124, 116), 1),
    "library_stone_round.png": lambda: library_stone(90, 80, (110, 112, 118), 2),
    "library_cabinet.png": library_cabinet,
    "library_ring_outer.png": lambda: library_ring(200, 60, (196, 150, 64), 3),
    "library_ring_inner.png": lambda: library_ring(120, 0, (170, 120, 52), 4),
    "library_strip_left.png": lambda: library_strip(0),
    "library_strip_middle.png": lambda: library_strip(1),
    "library_strip_right.png": lambda: library_strip(2),
    "library_book_upper1.png": lambda: library_book((150, 40, 40), False),
    "library_book_upper1_leaning.png": lambda: library_book((150, 40, 40), True),
    "library_book_upper2.png": lambda: library_book((40, 80, 140), False),
    "library_book_upper2_leaning.png": lambda: library_book((40, 80, 140), True),
    "library_book_upper3.png": lambda: library_book((50, 120, 60), False),
    "library_book_upper3_leaning.png": lambda: library_book((50, 120, 60), True),
    "library_book_lower1.png": lambda: library_book((160, 130, 50), False),
    "library_book_lower1_leaning.png": lambda: library_book((160, 130, 50), True),
    "library_book_lower2.png": lambda: library_book((120, 60, 120), False),
    "library_book_lower2_leaning.png": lambda: library_book((120, 60, 120), True),
    "library_book_lower3.png": lambda: library_book((40, 110, 120), False),
    "library_book_lower3_leaning.png": lambda: library_book((40, 110, 120), True),
}


# ---- The harbour: a quay at dusk with a wooden chest (closed and open), a painted ship in a frame, a sign that a
# "game.json" switch puts up, an owl on a post whose pupils follow the pointer, and a bell button.

def harbour_background():
    """Dusk over the water: a sky from orange to violet, dark waves, a stone quay with its edge lit."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 1024, 360), (250, 170, 90), (90, 60, 120))
    # Low over the water between the lantern and the owl, clear of the notice board on the right.
    draw.ellipse((430, 220, 530, 320), fill=(255, 210, 120))
    scene_vertical_gradient(draw, (0, 360, 1024, 520), (40, 60, 100), (15, 25, 50))
    for y in range(372, 520, 14):
        for x in range((y * 7) % 40, 1024, 80):
            draw.arc((x, y, x + 40, y + 10), 200, 340, fill=(110, 140, 190), width=2)
    scene_vertical_gradient(draw, (0, 520, 1024, 768), (120, 110, 100), (60, 55, 50))
    draw.line([(0, 520), (1024, 520)], fill=(200, 190, 170), width=4)
    for x in range(0, 1024, 64):
        for row, y in enumerate(range(530, 768, 40)):
            shift = 32 if row % 2 else 0
            draw.rectangle((x + shift, y, x + shift + 60, y + 36), outline=(45, 40, 36), width=2)
    scene_text(draw, (512, 30), "The Harbour", scene_font(40, bold=True), (250, 235, 210), anchor="mm")
    return image


def harbour_chest(open_lid):
    """A wooden chest with iron bands, seen from the front; open, its lid stands up and gold shows inside."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (200, 160), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if open_lid:
        scene_shaded_box(draw, (14, 4, 186, 60), (110, 66, 30), (30, 16, 6), radius=6, bevel=4)
        draw.rectangle((22, 56, 178, 74), fill=(40, 24, 10))
        for x in range(30, 172, 14):
            draw.ellipse((x, 60, x + 14, 76), fill=(240, 200, 60), outline=(150, 110, 20))
    else:
        scene_shaded_box(draw, (14, 30, 186, 78), (120, 72, 34), (30, 16, 6), radius=10, bevel=4)
    scene_shaded_box(draw, (10, 72, 190, 156), (130, 80, 38), (30, 16, 6), radius=4, bevel=5)
    for x in (40, 160):
        draw.rectangle((x - 6, 72 if open_lid else 30, x + 6, 156), fill=(70, 70, 76), outline=(20, 20, 24))
    draw.rectangle((88, 84, 112, 110), fill=(200, 170, 60), outline=(80, 60, 10), width=2)
    draw.ellipse((96, 92, 104, 100), fill=(40, 30, 10))
    return image


def harbour_painting():
    """A ship under sail in a gilt frame."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (180, 140), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 180, 140), (190, 150, 60), (70, 50, 10), radius=4, bevel=6)
    scene_vertical_gradient(draw, (16, 16, 164, 124), (150, 190, 230), (60, 90, 150))
    draw.polygon([(40, 100), (140, 100), (125, 116), (55, 116)], fill=(90, 50, 20), outline=(30, 15, 5))
    draw.line([(90, 40), (90, 100)], fill=(60, 35, 15), width=3)
    draw.polygon([(92, 42), (130, 92), (92, 92)], fill=(245, 240, 225), outline=(120, 110, 90))
    draw.polygon([(88, 48), (60, 92), (88, 92)], fill=(235, 230, 210), outline=(120, 110, 90))
    return image


def harbour_easel():
    """200 x 250: a painter's easel standing on the quay, its feet on the picture's bottom edge; the painting
    (180 x 140) rests on its ledge, over (10, 0)-(190, 140)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (200, 250), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    wood, dark = (120, 80, 40), (50, 30, 12)
    # The mast behind the painting and the two front legs splayed out from under the ledge.
    draw.rectangle((95, 0, 105, 160), fill=wood, outline=dark)
    draw.polygon([(26, 150), (40, 150), (14, 249), (0, 249)], fill=wood, outline=dark)
    draw.polygon([(160, 150), (174, 150), (200, 249), (186, 249)], fill=wood, outline=dark)
    draw.rectangle((0, 138, 199, 150), fill=(140, 95, 48), outline=dark)
    return image


def harbour_notice_board():
    """280 x 440: the harbour's notice board, a planked board on two posts that stand on the quay (the picture's
    bottom edge); the chart's frame (240 x 180) hangs on it at (20, 20)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (280, 440), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    dark = (45, 30, 15)
    for post in (24, 240):
        draw.rectangle((post, 200, post + 16, 439), fill=(90, 60, 30), outline=dark)
        draw.rectangle((post - 4, 428, post + 20, 439), fill=(70, 70, 74), outline=(30, 30, 32))
    for plank in range(5):
        top = plank * 44
        shade = 125 + (plank % 2) * 12
        draw.rectangle((0, top, 279, top + 43), fill=(shade, shade * 3 // 4, shade // 2), outline=dark)
    draw.rectangle((0, 0, 279, 219), outline=dark, width=3)
    return image


def harbour_sign():
    """A painted board on a post: "FERRY" with an arrow."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (200, 120), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((92, 60, 108, 120), fill=(80, 50, 25), outline=(30, 15, 5))
    scene_shaded_box(draw, (4, 6, 196, 70), (40, 90, 120), (10, 25, 40), radius=6, bevel=4)
    scene_text(draw, (90, 38), "FERRY", scene_font(28, bold=True), (245, 235, 200), anchor="mm")
    draw.polygon([(160, 26), (186, 38), (160, 50)], fill=(245, 235, 200), outline=(10, 25, 40))
    return image


def harbour_owl():
    """A brown owl on a post, its eyes two white discs (the pupils are separate pictures)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (120, 160), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((50, 120, 70, 160), fill=(80, 50, 25), outline=(30, 15, 5))
    draw.ellipse((14, 30, 106, 136), fill=(120, 80, 45), outline=(40, 25, 10), width=3)
    draw.ellipse((30, 70, 90, 132), fill=(190, 150, 100))
    draw.polygon([(20, 34), (34, 10), (44, 36)], fill=(100, 65, 35), outline=(40, 25, 10))
    draw.polygon([(100, 34), (86, 10), (76, 36)], fill=(100, 65, 35), outline=(40, 25, 10))
    for cx in (40, 80):
        draw.ellipse((cx - 18, 36, cx + 18, 72), fill=(250, 245, 230), outline=(40, 25, 10), width=2)
    draw.polygon([(54, 72), (66, 72), (60, 86)], fill=(230, 170, 40), outline=(90, 60, 10))
    return image


def harbour_pupil():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (14, 14), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, 13, 13), fill=(20, 15, 10))
    draw.ellipse((3, 3, 6, 6), fill=(240, 240, 240))
    return image


def harbour_lamp_post():
    """24 x 344: the iron post the harbour lantern hangs from, standing on the quay's edge: a round shaft
    lit from the left, a collar near the top and a foot plate bolted to the stones."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (24, 344), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((6, 2, 18, 330), fill=(48, 50, 58), outline=(20, 20, 26))
    draw.rectangle((8, 4, 10, 328), fill=(96, 100, 112))
    draw.rectangle((3, 14, 21, 22), fill=(60, 62, 72), outline=(20, 20, 26))
    draw.rectangle((0, 328, 23, 343), fill=(60, 62, 72), outline=(20, 20, 26))
    for x in (4, 19):
        draw.ellipse((x - 2, 333, x + 2, 337), fill=(130, 130, 140))
    return image


def harbour_lamp_arm():
    """76 x 36: the post's arm over the water, a curled iron bracket ending in the hook the lantern's ring
    hangs on."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (76, 36), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((4, 6, 70, 13), fill=(48, 50, 58), outline=(20, 20, 26))
    draw.line([(6, 8), (68, 8)], fill=(96, 100, 112), width=2)
    draw.arc((4, 12, 30, 34), 180, 300, fill=(48, 50, 58), width=4)
    draw.line([(62, 13), (62, 30)], fill=(48, 50, 58), width=3)
    draw.arc((56, 26, 68, 35), 0, 180, fill=(48, 50, 58), width=3)
    return image


def harbour_bell(pressed):
    """96 x 96: the quay's ship's bell, brass, hanging from an iron arm on a short wooden post; pressed, it
    swings out to the right, its clapper striking its rim."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((8, 6, 20, 95), fill=(96, 64, 34), outline=(44, 26, 10), width=2)
    draw.rectangle((10, 8, 13, 93), fill=(124, 86, 46))
    draw.rectangle((14, 8, 72, 14), fill=(70, 70, 78), outline=(30, 30, 36))
    draw.ellipse((5, 2, 23, 12), fill=(70, 70, 78), outline=(30, 30, 36))
    bell = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    bell_draw = ImageDraw.Draw(bell)
    bell_draw.rectangle((54, 14, 58, 22), fill=(70, 70, 78))
    rim, face, shine = ((150, 112, 40), (196, 150, 56), (240, 208, 120))
    bell_draw.polygon([(46, 26), (66, 26), (76, 70), (36, 70)], fill=face, outline=(90, 60, 15))
    bell_draw.ellipse((44, 18, 68, 36), fill=face, outline=(90, 60, 15))
    bell_draw.rectangle((45, 26, 67, 34), fill=face)
    bell_draw.line([(48, 28), (42, 66)], fill=shine, width=3)
    bell_draw.ellipse((32, 64, 80, 76), fill=rim, outline=(90, 60, 15))
    clapper_x = 62 if pressed else 56
    bell_draw.line([(56, 66), (clapper_x, 78)], fill=(60, 44, 20), width=2)
    bell_draw.ellipse((clapper_x - 5, 76, clapper_x + 5, 86), fill=(120, 88, 30), outline=(60, 40, 10))
    if pressed:
        bell = bell.rotate(18, resample=Image.BICUBIC, center=(56, 16))
    image.alpha_composite(bell)
    return image


SCENE_PICTURES.update({
    "harbour_background.png": harbour_background,
    "harbour_chest_closed.png": lambda: harbour_chest(False),
    "harbour_chest_open.png": lambda: harbour_chest(True),
    "harbour_painting.png": harbour_painting,
    "harbour_easel.png": harbour_easel,
    "harbour_notice_board.png": harbour_notice_board,
    "harbour_sign.png": harbour_sign,
    "harbour_owl.png": harbour_owl,
    "harbour_pupil.png": harbour_pupil,
    "harbour_lamp_post.png": harbour_lamp_post,
    "harbour_lamp_arm.png": harbour_lamp_arm,
    "harbour_bell_out.png": lambda: harbour_bell(False),
    "harbour_bell_press.png": lambda: harbour_bell(True),
})


def harbour_spot():
    """The highlight's spot: an opaque dark strip along the top (v 0.05 to 0.1) for the dark overlay, and a
    round hole soft at its rim in the square 0.1 to 0.9."""
    from PIL import Image
    size = 128
    image = Image.new("RGBA", (size, size), (0, 0, 0, 255))
    pixels = image.load()
    low, high = 0.1 * size, 0.9 * size
    centre, radius = size / 2.0, (high - low) / 2.0
    for y in range(size):
        for x in range(size):
            if low <= x < high and low <= y < high:
                d = ((x + 0.5 - centre) ** 2 + (y + 0.5 - centre) ** 2) ** 0.5 / radius
                alpha = 0 if d < 0.6 else int(255 * min(1.0, (d - 0.6) / 0.4))
                pixels[x, y] = (0, 0, 0, alpha)
    return image


def harbour_lantern():
    """A ship's lantern on a hook: a brass cage round a warm glass, a ring on top."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (64, 112), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((22, 0, 42, 18), outline=(90, 70, 30), width=4)
    scene_shaded_box(draw, (14, 16, 50, 28), (170, 130, 50), (60, 40, 10), radius=4, bevel=2)
    scene_vertical_gradient(draw, (18, 28, 46, 92), (255, 230, 140), (230, 150, 50))
    for x in (18, 31, 44):
        draw.rectangle((x, 28, x + 3, 92), fill=(150, 110, 40), outline=(60, 40, 10))
    draw.rectangle((17, 27, 47, 93), outline=(60, 40, 10), width=2)
    scene_shaded_box(draw, (10, 92, 54, 106), (170, 130, 50), (60, 40, 10), radius=4, bevel=2)
    return image


def harbour_boat():
    """A small rowing boat seen from the side: a dark hull with a light stripe, two oars up."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (160, 70), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([(50, 8), (70, 44)], fill=(120, 80, 40), width=4)
    draw.line([(110, 8), (90, 44)], fill=(120, 80, 40), width=4)
    hull = [(4, 30), (156, 30), (132, 64), (28, 64)]
    draw.polygon(hull, fill=(110, 60, 30), outline=(30, 14, 4))
    draw.polygon([(10, 34), (150, 34), (146, 40), (14, 40)], fill=(230, 220, 190))
    draw.line(hull + [hull[0]], fill=(30, 14, 4), width=2)
    return image


def harbour_whirlpool():
    """A whirlpool from above: rings of foam on dark water spiralling in, darkest at the heart."""
    from PIL import Image, ImageDraw
    import math
    image = Image.new("RGBA", (160, 160), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, 159, 159), fill=(30, 60, 100, 220), outline=(150, 190, 230, 255), width=3)
    for turn in range(5):
        points = []
        for step in range(60):
            t = step / 59.0
            r = 76 * (1.0 - t) + 6
            a = t * 2.5 * math.pi + turn * 2 * math.pi / 5
            points.append((80 + r * math.cos(a), 80 + r * math.sin(a)))
        draw.line(points, fill=(200, 225, 250, 255), width=3)
    draw.ellipse((68, 68, 92, 92), fill=(5, 15, 30, 255))
    return image


def harbour_map():
    """A sea chart: old paper, a coast, a dotted route and a red cross, wider than the window it shows in."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (400, 200), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 400, 200), (225, 205, 160), (110, 80, 40), radius=6, bevel=4)
    draw.polygon([(20, 20), (150, 30), (180, 90), (120, 170), (20, 180)], fill=(150, 180, 110),
                 outline=(80, 90, 50))
    for x in range(180, 340, 14):
        draw.ellipse((x, 100 - (x - 180) // 4, x + 5, 105 - (x - 180) // 4), fill=(90, 60, 30))
    draw.line([(340, 50), (370, 80)], fill=(200, 30, 20), width=6)
    draw.line([(370, 50), (340, 80)], fill=(200, 30, 20), width=6)
    return image


# ---- The hall's lever, door and hidden key: a floor lever on an iron base, and a panelled door shut and
# standing open on a dark passage; the key is the card key of the controls.

def hall_lever():
    """A floor lever: an iron base plate with rivets and a wooden handle with a brass knob, leaning right."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (80, 120), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([(40, 96), (62, 22)], fill=(40, 22, 8), width=12)
    draw.line([(40, 96), (62, 22)], fill=(140, 88, 40), width=8)
    draw.line([(38, 94), (59, 24)], fill=(185, 125, 65), width=2)
    draw.ellipse((52, 8, 74, 30), fill=(215, 175, 70), outline=(90, 65, 15), width=2)
    draw.ellipse((57, 12, 64, 19), fill=(250, 230, 160))
    scene_shaded_box(draw, (6, 92, 74, 116), (95, 95, 104), (25, 25, 30), radius=5, bevel=3)
    for x in (16, 64):
        draw.ellipse((x - 4, 100, x + 4, 108), fill=(160, 160, 170), outline=(30, 30, 36))
    return image


def hall_door(open_door):
    """A panelled oak door in a stone frame; open, it swings aside on a dark passage with a lit floor."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (170, 340), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 170, 340), (120, 115, 108), (40, 38, 34), radius=6, bevel=6)
    if open_door:
        scene_vertical_gradient(draw, (16, 16, 154, 332), (20, 18, 26), (60, 52, 44))
        draw.polygon([(16, 332), (154, 332), (126, 262), (44, 262)], fill=(110, 95, 70))
        draw.polygon([(16, 16), (48, 34), (48, 314), (16, 332)], fill=(110, 66, 30), outline=(35, 18, 6))
        draw.line([(32, 50), (32, 300)], fill=(150, 95, 48), width=2)
    else:
        scene_shaded_box(draw, (16, 16, 154, 332), (120, 72, 34), (35, 18, 6), radius=3, bevel=4)
        for box in ((32, 34, 138, 160), (32, 184, 138, 314)):
            scene_shaded_box(draw, box, (105, 62, 28), (50, 28, 10), radius=2, bevel=3)
        draw.ellipse((126, 164, 144, 182), fill=(215, 175, 70), outline=(90, 65, 15), width=2)
    return image


def harbour_ferry():
    """The night ferry from the side: a dark blue hull with a white stripe and portholes, a cabin with lit
    windows, a red funnel with a smoke puff and a mast light, all outlined."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (240, 130), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((150, 4, 178, 24), fill=(200, 200, 205), outline=(110, 110, 120), width=2)
    draw.ellipse((166, 0, 188, 16), fill=(220, 220, 225), outline=(120, 120, 130), width=2)
    scene_shaded_box(draw, (140, 22, 168, 62), (190, 40, 30), (60, 10, 6), radius=2, bevel=3)
    draw.rectangle((140, 30, 168, 36), fill=(30, 30, 30))
    draw.line([(60, 6), (60, 62)], fill=(70, 50, 30), width=3)
    draw.ellipse((54, 0, 66, 12), fill=(255, 230, 120), outline=(120, 80, 20), width=2)
    scene_shaded_box(draw, (44, 56, 196, 86), (225, 215, 190), (70, 55, 35), radius=3, bevel=3)
    for x in range(56, 190, 26):
        draw.rectangle((x, 63, x + 14, 77), fill=(255, 215, 110), outline=(90, 60, 20), width=2)
    hull = [(0, 84), (240, 84), (214, 126), (22, 126)]
    draw.polygon(hull, fill=(30, 50, 95))
    for y in range(84, 126):
        shade = 1.0 - 0.45 * (y - 84) / 42.0
        draw.line([(max(0, int((y - 84) * 22 / 42)), y), (min(239, 240 - int((y - 84) * 26 / 42)), y)],
                  fill=(int(40 * shade), int(65 * shade), int(120 * shade)))
    draw.polygon([(4, 88), (236, 88), (231, 96), (9, 96)], fill=(235, 235, 230))
    for x in range(40, 210, 34):
        draw.ellipse((x, 102, x + 12, 114), fill=(250, 220, 120), outline=(15, 20, 40), width=2)
    draw.line(hull + [hull[0]], fill=(10, 15, 30), width=3)
    return image


def harbour_grandfather():
    """Grandfather Tobiah walking: a brown coat, a grey beard under a dark hat, a stick in his hand,
    outlined and shaded from the left."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (48, 100), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([(40, 46), (46, 98)], fill=(90, 60, 30), width=3)
    draw.polygon([(16, 80), (22, 80), (20, 98), (12, 98)], fill=(50, 40, 35), outline=(15, 10, 8))
    draw.polygon([(26, 80), (32, 80), (36, 98), (28, 98)], fill=(60, 48, 40), outline=(15, 10, 8))
    coat = [(14, 34), (34, 34), (38, 84), (10, 84)]
    draw.polygon(coat, fill=(120, 75, 40))
    draw.polygon([(24, 34), (34, 34), (38, 84), (24, 84)], fill=(95, 58, 30))
    draw.line(coat + [coat[0]], fill=(40, 22, 10), width=2)
    draw.line([(34, 40), (40, 50)], fill=(40, 22, 10), width=4)
    draw.ellipse((14, 12, 34, 32), fill=(235, 195, 160), outline=(90, 55, 35), width=2)
    draw.polygon([(14, 24), (34, 24), (30, 42), (18, 42)], fill=(215, 215, 215), outline=(110, 110, 110))
    draw.rectangle((10, 8, 38, 12), fill=(35, 30, 30), outline=(10, 8, 8))
    draw.rectangle((16, 0, 32, 9), fill=(45, 38, 38), outline=(10, 8, 8))
    draw.ellipse((18, 18, 21, 21), fill=(30, 20, 10))
    draw.ellipse((27, 18, 30, 21), fill=(30, 20, 10))
    return image


def tutorial_arrow():
    """A tutorial's pointing arrow, 96 x 32, pointing right: a gold shaft with a rounded tail and a broad head,
    lit from above, dark-outlined. Its middle (a quarter to three fifths of its width) is plain shaft, so that
    it stretches to any length."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (96, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shaft = (4, 10, 62, 22)
    draw.rounded_rectangle(shaft, radius=6, fill=(220, 160, 40), outline=(70, 40, 5), width=2)
    draw.line([(8, 13), (60, 13)], fill=(255, 225, 130), width=2)
    head = [(58, 2), (94, 16), (58, 30)]
    draw.polygon(head, fill=(230, 170, 45))
    draw.polygon([(60, 6), (88, 16), (60, 16)], fill=(255, 215, 110))
    draw.line(head + [head[0]], fill=(70, 40, 5), width=2)
    return image


def objective_pointer():
    """The diary's pointer at an objective, 56 x 32, pointing left at the line it stands beside: the tutorial
    arrow's gold, short and unstretched, its tip at the middle of its left edge."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (56, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    shaft = (24, 10, 52, 22)
    draw.rounded_rectangle(shaft, radius=6, fill=(220, 160, 40), outline=(70, 40, 5), width=2)
    draw.line([(28, 13), (50, 13)], fill=(255, 225, 130), width=2)
    head = [(28, 2), (1, 16), (28, 30)]
    draw.polygon(head, fill=(230, 170, 45))
    draw.polygon([(26, 6), (7, 16), (26, 16)], fill=(255, 215, 110))
    draw.line(head + [head[0]], fill=(70, 40, 5), width=2)
    return image


SCENE_PICTURES.update({
    "harbour_spot.png": harbour_spot,
    "tutorial_arrow.png": tutorial_arrow,
    "objective_pointer.png": objective_pointer,
    "harbour_ferry.png": harbour_ferry,
    "harbour_grandfather.png": harbour_grandfather,
    "harbour_lantern.png": harbour_lantern,
    "harbour_boat.png": harbour_boat,
    "harbour_whirlpool.png": harbour_whirlpool,
    "harbour_map.png": harbour_map,
    "hall_lever.png": hall_lever,
    "hall_door_closed.png": lambda: hall_door(False),
    "hall_door_open.png": lambda: hall_door(True),
})


def motion_coin():
    """A gold coin 32 x 32: shaded rim, a lighter face with a struck star, outlined."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((1, 1, 30, 30), fill=(190, 140, 30), outline=(90, 60, 10), width=2)
    draw.ellipse((5, 5, 26, 26), fill=(240, 200, 70), outline=(160, 115, 25), width=1)
    draw.polygon([(16, 8), (18, 14), (24, 14), (19, 18), (21, 24), (16, 20), (11, 24), (13, 18), (8, 14), (14, 14)],
                 fill=(255, 230, 120), outline=(170, 120, 30))
    draw.arc((7, 7, 24, 24), 200, 260, fill=(255, 250, 200), width=2)
    return image


def motion_jar():
    """A glass jar 72 x 96 with a cork: a see-through body with a highlight, outlined."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (72, 96), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((4, 16, 67, 94), radius=14, fill=(150, 200, 210, 110), outline=(40, 70, 80, 255), width=3)
    draw.rectangle((14, 10, 57, 20), fill=(150, 200, 210, 140), outline=(40, 70, 80, 255), width=2)
    draw.rounded_rectangle((16, 0, 55, 11), radius=3, fill=(165, 120, 70), outline=(70, 45, 20), width=2)
    draw.line([(14, 30), (14, 80)], fill=(255, 255, 255, 170), width=4)
    draw.ellipse((20, 70, 52, 90), fill=(200, 150, 40, 200), outline=(110, 75, 15, 255))
    return image


def motion_cat_frame(draw, left, lift, stretch, tail):
    """One 96 x 72 cat frame at x = left: lift raises the head, stretch lengthens the body, tail swings."""
    body = (210, 130, 60)
    dark = (90, 45, 15)
    x0 = left + 14 - stretch
    draw.ellipse((x0, 34, left + 66 + stretch // 2, 66), fill=body, outline=dark, width=2)
    draw.line([(left + 20, 46), (left + 56, 46)], fill=(230, 160, 90), width=3)
    for leg in (x0 + 6, left + 52 + stretch // 2):
        draw.rounded_rectangle((leg, 58, leg + 8, 70), radius=3, fill=body, outline=dark, width=2)
    head_y = 22 - lift
    draw.polygon([(left + 60, head_y + 6), (left + 64, head_y - 8), (left + 70, head_y + 2)], fill=body, outline=dark)
    draw.polygon([(left + 76, head_y + 2), (left + 82, head_y - 8), (left + 86, head_y + 6)], fill=body, outline=dark)
    draw.ellipse((left + 56, head_y, left + 90, head_y + 28), fill=body, outline=dark, width=2)
    draw.ellipse((left + 64, head_y + 9, left + 69, head_y + 14), fill=(40, 120, 40))
    draw.ellipse((left + 77, head_y + 9, left + 82, head_y + 14), fill=(40, 120, 40))
    draw.polygon([(left + 71, head_y + 17), (left + 75, head_y + 17), (left + 73, head_y + 20)], fill=(200, 80, 90))
    draw.line([(x0 + 2, 50), (x0 - 8, 40 - tail), (x0 - 4, 24 - tail)], fill=dark, width=6, joint="curve")
    draw.line([(x0 + 2, 50), (x0 - 8, 40 - tail), (x0 - 4, 24 - tail)], fill=body, width=3, joint="curve")


def motion_cat_strip(poses):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (96 * len(poses), 72), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for index, (lift, stretch, tail) in enumerate(poses):
        motion_cat_frame(draw, 96 * index, lift, stretch, tail)
    return image


CAT_IDLE_POSES = [(0, 0, 0), (1, 0, 6)]
CAT_STRETCH_POSES = [(0, 0, 0), (-4, 6, 4), (-6, 12, 10), (-2, 4, 4)]


def write_motion_art(folder):
    pictures = {
        "workshop_coin.png": motion_coin,
        "workshop_jar.png": motion_jar,
        "cat_idle.png": lambda: motion_cat_strip(CAT_IDLE_POSES),
        "cat_stretch.png": lambda: motion_cat_strip(CAT_STRETCH_POSES),
    }
    for name, draw in pictures.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
    # The cat's stop-motion descriptors: one strip each, a quarter of a second a frame.
    for name, poses in (("cat_idle", CAT_IDLE_POSES), ("cat_stretch", CAT_STRETCH_POSES)):
        count = len(poses)
        frames = "".join(
            '<frame source="%s.png" left="%g" right="%g" top="0" bottom="1"/>\n' % (name, i / count, (i + 1) / count)
            for i in range(count))
        with open(os.path.join(folder, name + ".niloimage"), "w") as out:
            out.write('<animatedimage fps="4" width="96" height="72">\n%s</animatedimage>\n' % frames)


# ---- The workshop's "More games" carousel: a card per game (180 x 270, drawn at twice the size it shows), a
# "New" badge the descriptor puts on some of them, and the "next" button beside the ring.

MORE_GAMES = (
    ("clockmaker", "Clockmaker", (70, 90, 150), "clock"),
    ("harbour", "Harbour Lights", (40, 120, 130), "lighthouse"),
    ("owl", "Owl Manor", (110, 70, 120), "owl"),
    ("train", "Night Train", (150, 80, 50), "train"),
)


def more_games_icon(draw, kind, cx, cy):
    """A simple emblem of the game, lit from the top left and outlined dark."""
    ink = (30, 25, 20)
    if kind == "clock":
        draw.ellipse((cx - 44, cy - 44, cx + 44, cy + 44), fill=(235, 215, 150), outline=ink, width=4)
        draw.ellipse((cx - 36, cy - 40, cx + 20, cy - 8), fill=(250, 240, 200))
        for hour in range(12):
            import math
            a = hour * math.pi / 6
            draw.line([(cx + 34 * math.sin(a), cy - 34 * math.cos(a)), (cx + 40 * math.sin(a), cy - 40 * math.cos(a))],
                      fill=ink, width=3)
        draw.line([(cx, cy), (cx, cy - 30)], fill=ink, width=5)
        draw.line([(cx, cy), (cx + 22, cy + 8)], fill=ink, width=4)
    elif kind == "lighthouse":
        draw.polygon([(cx - 24, cy + 50), (cx + 24, cy + 50), (cx + 14, cy - 30), (cx - 14, cy - 30)],
                     fill=(235, 235, 225), outline=ink)
        for band in (cy - 6, cy + 24):
            draw.rectangle((cx - 20, band, cx + 20, band + 12), fill=(200, 50, 40))
        draw.rectangle((cx - 16, cy - 50, cx + 16, cy - 30), fill=(255, 225, 110), outline=ink, width=3)
        draw.polygon([(cx - 20, cy - 50), (cx + 20, cy - 50), (cx, cy - 66)], fill=(60, 60, 70), outline=ink)
        draw.polygon([(cx + 16, cy - 44), (cx + 70, cy - 60), (cx + 70, cy - 28)], fill=(255, 240, 160))
    elif kind == "owl":
        draw.ellipse((cx - 40, cy - 40, cx + 40, cy + 52), fill=(150, 110, 70), outline=ink, width=4)
        draw.ellipse((cx - 28, cy - 20, cx + 28, cy + 40), fill=(200, 170, 120))
        for eye in (-16, 16):
            draw.ellipse((cx + eye - 14, cy - 34, cx + eye + 14, cy - 6), fill=(250, 220, 90), outline=ink, width=3)
            draw.ellipse((cx + eye - 6, cy - 26, cx + eye + 6, cy - 14), fill=ink)
        draw.polygon([(cx - 6, cy - 6), (cx + 6, cy - 6), (cx, cy + 6)], fill=(230, 150, 40), outline=ink)
    else:
        draw.rounded_rectangle((cx - 56, cy - 26, cx + 50, cy + 30), radius=8, fill=(70, 70, 80), outline=ink,
                               width=4)
        for window in (-42, -14, 14):
            draw.rectangle((cx + window, cy - 16, cx + window + 20, cy + 2), fill=(255, 220, 120), outline=ink)
        draw.polygon([(cx + 50, cy - 26), (cx + 66, cy + 30), (cx + 50, cy + 30)], fill=(90, 90, 100), outline=ink)
        for wheel in (-38, -4, 30):
            draw.ellipse((cx + wheel - 11, cy + 22, cx + wheel + 11, cy + 44), fill=(40, 40, 45), outline=ink,
                         width=3)


def more_games_card(title, colour, icon):
    """A game's card: a framed panel in the game's colour, a night sky fading into it, the emblem and the title
    on a light ribbon."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (180, 270), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 179, 269), colour, (25, 20, 15), radius=10, bevel=5)
    scene_vertical_gradient(draw, (10, 10, 170, 170), (15, 20, 45), colour)
    for star, (x, y) in enumerate(((30, 28), (140, 22), (60, 50), (120, 60), (155, 90), (24, 96))):
        draw.ellipse((x - 2, y - 2, x + 2, y + 2), fill=(255, 250, 220))
    draw.rectangle((10, 10, 170, 170), outline=(25, 20, 15), width=2)
    more_games_icon(draw, icon, 90, 100)
    scene_shaded_box(draw, (8, 184, 171, 250), (240, 228, 196), (70, 55, 35), radius=6, bevel=3)
    words = title.split(" ")
    font = scene_font(24 if len(title) < 11 else 20, bold=True)
    if len(words) == 1:
        scene_text(draw, (90, 217), title, font, (50, 35, 25), shadow=(210, 195, 160), anchor="mm")
    else:
        scene_text(draw, (90, 203), words[0], font, (50, 35, 25), shadow=(210, 195, 160), anchor="mm")
        scene_text(draw, (90, 231), " ".join(words[1:]), font, (50, 35, 25), shadow=(210, 195, 160), anchor="mm")
    return image


def more_games_badge():
    """The "New" badge: a red rosette with the word in white."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (80, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    import math
    points = []
    for i in range(24):
        r = 38 if i % 2 == 0 else 31
        a = i * math.pi / 12
        points.append((40 + r * math.cos(a), 40 + r * math.sin(a)))
    draw.polygon(points, fill=(200, 40, 35), outline=(90, 15, 10))
    draw.ellipse((14, 14, 66, 66), fill=(225, 60, 50), outline=(120, 20, 15), width=2)
    scene_text(draw, (40, 40), "New", scene_font(20, bold=True), (255, 255, 255), shadow=(90, 15, 10), anchor="mm")
    return image


def more_games_shade():
    """The darkening laid over a card as it turns away: the card's rounded shape in plain black."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (180, 270), (0, 0, 0, 0))
    ImageDraw.Draw(image).rounded_rectangle((0, 0, 179, 269), radius=10, fill=(0, 0, 0, 255))
    return image


def more_games_next():
    """The carousel's "next" button, 56 x 40: a brass plate with an arrow pointing right."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (56, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 55, 39), (200, 150, 60), (80, 55, 15), radius=8, bevel=3)
    draw.polygon([(16, 9), (42, 20), (16, 31)], fill=(70, 45, 15))
    draw.polygon([(18, 13), (34, 20), (18, 20)], fill=(120, 85, 35))
    return image


SCENE_PICTURES.update({"moregames_%s.png" % key: (lambda t=title, c=colour, i=icon: more_games_card(t, c, i))
                       for key, title, colour, icon in MORE_GAMES})
SCENE_PICTURES.update({
    "moregames_new.png": more_games_badge,
    "moregames_next.png": more_games_next,
    "moregames_shade.png": more_games_shade,
})


# ---- The main menu's extras: an "Extras" button opens a page tree of a small menu, a gallery of three
# thumbnails and one large picture page for each, all with readable titles drawn in.

EXTRAS_GALLERY = [
    ("chest", "The Chest", lambda: harbour_chest(True)),
    ("boat", "The Boat", harbour_boat),
    ("lantern", "The Lantern", harbour_lantern),
]


def extras_button(colour, pressed=False):
    """A 220 x 56 button face; the engine writes the caption over it."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (220, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if pressed:
        draw.rounded_rectangle((0, 0, 219, 55), radius=12, fill=tuple(int(c * 0.6) for c in colour))
        draw.rounded_rectangle((4, 4, 219, 55), radius=12, fill=colour)
        draw.rounded_rectangle((0, 0, 219, 55), radius=12, outline=(30, 20, 40), width=2)
    else:
        scene_shaded_box(draw, (0, 0, 219, 55), colour, (30, 20, 40), radius=12, bevel=4)
    return image


def extras_backdrop(title, subtitle):
    """A page filling the screen: a deep violet card with a gold rim and the page's title on top."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 1024, 768), (40, 26, 70), (16, 12, 34))
    draw.rounded_rectangle((40, 40, 983, 727), radius=24, outline=(210, 170, 80), width=4)
    scene_text(draw, (512, 100), title, scene_font(64, bold=True), (250, 220, 140), anchor="mm")
    scene_text(draw, (512, 160), subtitle, scene_font(26), (210, 200, 235), anchor="mm")
    return image


def extras_object(key, size):
    """The demo object drawn on the harbour's dusk water, fitted into size (width, height)."""
    from PIL import Image, ImageDraw
    width, height = size
    image = Image.new("RGB", size)
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, width, height * 2 // 3), (250, 170, 90), (90, 60, 120))
    scene_vertical_gradient(draw, (0, height * 2 // 3, width, height), (40, 60, 100), (15, 25, 50))
    thing = dict((k, d) for k, _, d in EXTRAS_GALLERY)[key]()
    scale = min((width * 0.7) / thing.width, (height * 0.7) / thing.height)
    thing = thing.resize((max(1, int(thing.width * scale)), max(1, int(thing.height * scale))), Image.LANCZOS)
    image.paste(thing, ((width - thing.width) // 2, (height - thing.height) // 2 + height // 12), thing)
    return image


def extras_thumbnail(key, title):
    """A 200 x 190 gallery card: the object's picture in a gold frame over its title."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (200, 190), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 199, 189), (150, 110, 50), (60, 40, 10), radius=8, bevel=4)
    image.paste(extras_object(key, (176, 132)), (12, 12))
    draw.rectangle((11, 11, 188, 144), outline=(60, 40, 10), width=2)
    scene_text(draw, (100, 166), title, scene_font(22, bold=True), (255, 240, 200), anchor="mm")
    return image


def extras_picture(key, title):
    """A picture page: the object large in a frame, its title above."""
    image = extras_backdrop(title, "from the harbour")
    from PIL import ImageDraw
    draw = ImageDraw.Draw(image)
    draw.rectangle((206, 206, 817, 667), fill=(150, 110, 50), outline=(60, 40, 10), width=3)
    image.paste(extras_object(key, (580, 430)), (222, 222))
    return image


# ---- Starting a game: the loading screen shown while the game loads (a dark hall with the title and
# "Loading..."), and the difficulty question a new game asks: a framed wooden panel that reads "Choose
# difficulty" above the three levels, and its OK button.
def loading_background():
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 1024, 768), (14, 16, 40), (48, 36, 70))
    scene_text(draw, (512, 300), "Tovra Demo", scene_font(80, bold=True), (250, 220, 140), anchor="mm")
    scene_text(draw, (512, 420), "Loading...", scene_font(44), (225, 225, 240), anchor="mm")
    scene_candle(draw, 512, 640, 1.0)
    return image


def framed_panel(width, height, title, title_size, title_y):
    """A dialog's panel: a wooden frame round a page of paper with the title at the top; answers the picture
    and its drawing context for what goes on the page."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, width - 1, height - 1), (110, 70, 38), (35, 20, 8), radius=18, bevel=6)
    draw.rounded_rectangle((16, 16, width - 17, height - 17), radius=12, fill=(236, 222, 186),
                           outline=(90, 60, 25), width=2)
    scene_text(draw, (width // 2, title_y), title, scene_font(title_size, bold=True), (70, 40, 15),
               shadow=(200, 180, 140), anchor="mm")
    return image, draw


def dialog_difficulty_panel():
    image, draw = framed_panel(480, 320, "Choose difficulty", 34, 52)
    levels = (("Casual", "hints recharge fast"), ("Advanced", "hints recharge slowly"),
              ("Expert", "no sparkles, slow hints"))
    for index, (name, note) in enumerate(levels):
        top = 90 + index * 52
        draw.rounded_rectangle((40, top, 439, top + 42), radius=8, fill=(214, 194, 150), outline=(120, 85, 40),
                               width=2)
        # The level's check box (32 x 32) stands at the row's left, the name right of it.
        scene_text(draw, (96, top + 21), name, scene_font(26, bold=True), (60, 35, 12), shadow=(235, 220, 190),
                   anchor="lm")
        scene_text(draw, (425, top + 21), note, scene_font(16), (90, 60, 30), shadow=(235, 220, 190), anchor="rm")
    return image


def dialog_ok_button():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (120, 44), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 119, 43), (120, 70, 40), (40, 20, 10), radius=10, bevel=3)
    scene_text(draw, (60, 22), "OK", scene_font(26, bold=True), (255, 240, 200), anchor="mm")
    return image


# ---- The stock dialogs over the game: a framed panel with its question or message painted in, and a
# Cancel button beside the OK one; the minigame help leaves room below its title for the help text.
def dialog_message_panel(title, note, size=(480, 240)):
    from PIL import Image, ImageDraw
    width, height = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, width - 1, height - 1), (110, 70, 38), (35, 20, 8), radius=18, bevel=6)
    draw.rounded_rectangle((16, 16, width - 17, height - 17), radius=12, fill=(236, 222, 186),
                           outline=(90, 60, 25), width=2)
    scene_text(draw, (width // 2, 60), title, scene_font(36, bold=True), (70, 40, 15), shadow=(200, 180, 140),
               anchor="mm")
    if note:
        scene_text(draw, (width // 2, 112), note, scene_font(22), (90, 60, 30), shadow=(235, 220, 190),
                   anchor="mm")
    return image


def dialog_well_done_panel(words="The hall clock ticks again."):
    """"Well done" with a gold star beside it, over the words of what was done."""
    image = dialog_message_panel("Well done!", words)
    from PIL import ImageDraw
    import math
    draw = ImageDraw.Draw(image)
    star = []
    for index in range(10):
        radius = 26 if index % 2 == 0 else 11
        angle = -math.pi / 2 + index * math.pi / 5
        star.append((405 + radius * math.cos(angle), 60 + radius * math.sin(angle)))
    draw.polygon(star, fill=(240, 190, 60), outline=(120, 80, 20))
    return image


def dialog_cancel_button():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (120, 44), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 119, 43), (90, 80, 70), (30, 25, 20), radius=10, bevel=3)
    scene_text(draw, (60, 22), "Cancel", scene_font(24, bold=True), (255, 240, 200), anchor="mm")
    return image


def menu_wallpaper_button(colour):
    """The menu's "Wallpaper" button (220 x 56): it saves the menu's picture as a desktop wallpaper."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (220, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 219, 55), colour, (40, 20, 10), radius=12, bevel=4)
    scene_text(draw, (110, 28), "Wallpaper", scene_font(28, bold=True), (255, 240, 200), anchor="mm")
    return image


SCENE_PICTURES.update({
    "extras_up.png": lambda: extras_button((70, 50, 120)),
    "extras_over.png": lambda: extras_button((120, 90, 180)),
    "extras_down.png": lambda: extras_button((60, 40, 100), pressed=True),
    "extras_menu.png": lambda: extras_backdrop("Extras", "bonus material of the demo"),
    "extras_gallery.png": lambda: extras_backdrop("Gallery", "pictures of the harbour's things"),
})
SCENE_PICTURES.update({"extras_thumb_%s.png" % key: (lambda k=key, t=title: extras_thumbnail(k, t))
                       for key, title, _ in EXTRAS_GALLERY})
SCENE_PICTURES.update({"extras_picture_%s.png" % key: (lambda k=key, t=title: extras_picture(k, t))
                       for key, title, _ in EXTRAS_GALLERY})

SCENE_PICTURES.update({
    "wallpaper_up.png": lambda: menu_wallpaper_button((70, 80, 120)),
    "wallpaper_over.png": lambda: menu_wallpaper_button((100, 115, 170)),
    "loading_background.png": loading_background,
    "dialog_difficulty.png": dialog_difficulty_panel,
    "dialog_ok.png": dialog_ok_button,
    "dialog_cancel.png": dialog_cancel_button,
    "dialog_quit.png": lambda: dialog_message_panel("Quit the game?", "Grandfather's lantern can wait."),
    "dialog_skip.png": lambda: dialog_message_panel("Skip this puzzle?", "It counts as solved."),
    "dialog_well_done.png": dialog_well_done_panel,
    "dialog_cabinet_done.png": lambda: dialog_well_done_panel("The cabinet opens on his notes."),
    "dialog_help.png": lambda: dialog_message_panel("How to play", "", (480, 300)),
})


# ---- The player dialogs: the profile box with its three name rows, the highlight of the picked row and its
# buttons; the new-player dialog with the frame of its name field; the notices of the start-up checks and of
# the profile box; the options with their slider track, knob and check box; the in-game menu with its
# buttons, the back-to-menu question and the help; the main menu's Options and Players buttons.
def dialog_button(text, colour=(120, 70, 40), size=(120, 44)):
    from PIL import Image, ImageDraw
    width, height = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, width - 1, height - 1), colour, (40, 20, 10), radius=10, bevel=3)
    scene_text(draw, (width // 2, height // 2), text, scene_font(24 if len(text) > 5 else 26, bold=True),
               (255, 240, 200), anchor="mm")
    return image


def dialog_profiles_panel():
    """The profile box (480 x 380): "Players" over three name rows, "Playing as" and room for its buttons."""
    image = dialog_message_panel("Players", "", (480, 380))
    from PIL import ImageDraw
    draw = ImageDraw.Draw(image)
    for index in range(3):
        top = 82 + index * 52
        draw.rounded_rectangle((40, top - 2, 439, top + 41), radius=8, fill=(214, 194, 150), outline=(120, 85, 40),
                               width=2)
    scene_text(draw, (44, 256), "Playing as:", scene_font(22, bold=True), (90, 60, 30), shadow=(235, 220, 190),
               anchor="lm")
    return image


def profile_highlight():
    """The picked row's highlight (380 x 40): a translucent gold band."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (380, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 379, 39), radius=8, fill=(250, 210, 90, 90), outline=(200, 150, 40, 200),
                           width=3)
    return image


def dialog_new_profile_panel():
    """The new-player dialog (480 x 260): its title, "Type your name" and the frame of the name field."""
    image = dialog_message_panel("New player", "Type your name:", (480, 260))
    from PIL import ImageDraw
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((60, 130, 419, 176), radius=6, fill=(250, 244, 226), outline=(90, 60, 25), width=2)
    return image


def options_panel():
    """The options (560 x 500): the title and the name of each row, the slider rows above the switches."""
    image = dialog_message_panel("Options", "", (560, 500))
    from PIL import ImageDraw
    draw = ImageDraw.Draw(image)
    for top, text in ((116, "Music"), (166, "Sounds"), (216, "Voices"), (272, "Custom cursor"),
                      (322, "Voice-overs"), (376, "Difficulty")):
        scene_text(draw, (44, top), text, scene_font(24, bold=True), (70, 40, 15), shadow=(235, 220, 190),
                   anchor="lm")
    return image


def options_track():
    """A slider's track (260 x 32): a dark groove along a wooden board."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (260, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 4, 259, 27), (150, 105, 60), (60, 35, 15), radius=8, bevel=2)
    draw.rectangle((10, 14, 249, 17), fill=(50, 30, 14))
    return image


def options_knob():
    """A slider's brass knob (24 x 32)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (24, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 23, 31), (210, 170, 70), (80, 55, 15), radius=6, bevel=3)
    draw.line([(11, 7), (11, 24)], fill=(110, 80, 25), width=3)
    return image


def check_box(marked):
    """A check box (32 x 32): the empty box, or the tick alone, drawn over the box."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if marked:
        draw.line([(7, 16), (13, 24), (26, 7)], fill=(40, 110, 30), width=5)
    else:
        draw.rounded_rectangle((1, 1, 30, 30), radius=5, fill=(250, 244, 226), outline=(90, 60, 25), width=3)
    return image


def menu_panel():
    """The in-game menu (360 x 530): "Menu" over the room of its five buttons."""
    return dialog_message_panel("Menu", "", (360, 530))


def menu_button(colour):
    """A button of the in-game menu (240 x 52); its word is the button's caption, drawn by the engine."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (240, 52), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 239, 51), colour, (40, 20, 10), radius=12, bevel=4)
    return image


def players_button(colour):
    """The main menu's "Players" button (220 x 56), which opens the profile box."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (220, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 219, 55), colour, (40, 20, 10), radius=12, bevel=4)
    scene_text(draw, (110, 28), "Players", scene_font(28, bold=True), (255, 240, 200), anchor="mm")
    return image


def help_panel():
    """The help of the in-game menu (480 x 300): how the game is played, in three lines."""
    image = dialog_message_panel("How to play", "", (480, 300))
    from PIL import ImageDraw
    draw = ImageDraw.Draw(image)
    for index, line in enumerate(("Look for what the rooms hide.", "The hint button shows the way.",
                                  "Escape brings this menu.")):
        scene_text(draw, (240, 112 + index * 36), line, scene_font(22), (90, 60, 30), shadow=(235, 220, 190),
                   anchor="mm")
    return image


def help_pages_panel():
    """The help of the in-game menu when it has pages (480 x 300): "How to play" over the room of its pages."""
    return dialog_message_panel("How to play", "", (480, 300))


SCENE_PICTURES.update({
    "dialog_profiles.png": dialog_profiles_panel,
    "profile_highlight.png": profile_highlight,
    "profile_new.png": lambda: dialog_button("New"),
    "profile_delete.png": lambda: dialog_button("Delete", (90, 80, 70)),
    "profile_select.png": lambda: dialog_button("Play as"),
    "dialog_new_profile.png": dialog_new_profile_panel,
    "dialog_no_sound.png": lambda: dialog_message_panel("No sound output", "The game plays on in silence."),
    "dialog_corrupted.png": lambda: dialog_message_panel("Damaged players", "These were set aside:", (480, 320)),
    "dialog_bad_name.png": lambda: dialog_message_panel("Pick another name", "That one is empty or taken."),
    "dialog_list_full.png": lambda: dialog_message_panel("No room for more", "Delete a player first."),
    "dialog_delete_profile.png": lambda: dialog_message_panel("Delete a player", ""),
    "dialog_bad_screen.png": lambda: dialog_message_panel("Screen too small", "The game stays full screen."),
    "dialog_options.png": options_panel,
    "options_track.png": options_track,
    "options_knob.png": options_knob,
    "check_box.png": lambda: check_box(False),
    "check_mark.png": lambda: check_box(True),
    "dialog_change.png": lambda: dialog_button("Change"),
    "dialog_menu.png": menu_panel,
    "menu_button.png": lambda: menu_button((120, 70, 40)),
    "menu_button_over.png": lambda: menu_button((190, 130, 50)),
    "dialog_back_to_menu.png": lambda: dialog_message_panel("Back to the menu?", "Your game is saved."),
    "dialog_how_to_play.png": help_panel,
    "dialog_help_pages.png": help_pages_panel,
    "players_up.png": lambda: players_button((70, 100, 80)),
    "players_over.png": lambda: players_button((100, 150, 115)),
})
# ---- The diary: a leather-bound book for the HUD's button, the open book the diary shows, the letter that lies
# in the hall and the page-turn arrows.

def diary_book():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (56, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((12, 8, 47, 49), fill=(238, 228, 200), outline=(120, 100, 70))
    for y in range(12, 48, 4):
        draw.line([(44, y), (47, y)], fill=(190, 175, 140))
    scene_shaded_box(draw, (6, 5, 44, 51), (120, 58, 32), (45, 22, 10), radius=3, bevel=3)
    draw.rectangle((9, 5, 13, 51), fill=(88, 40, 20))
    draw.rectangle((18, 16, 38, 30), outline=(215, 180, 90), width=2)
    draw.rectangle((38, 24, 47, 32), fill=(200, 160, 60), outline=(90, 65, 15))
    return image


def diary_panel():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (800, 560), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 799, 559), (110, 52, 30), (40, 20, 10), radius=12, bevel=5)
    for left in (24, 404):
        scene_vertical_gradient(draw, (left, 24, left + 372, 536), (246, 238, 214), (226, 214, 184))
        draw.rectangle((left, 24, left + 371, 535), outline=(150, 130, 96), width=2)
        for y in range(90, 520, 28):
            draw.line([(left + 20, y), (left + 352, y)], fill=(200, 196, 210))
    scene_vertical_gradient(draw, (392, 20, 408, 540), (70, 34, 18), (50, 24, 12))
    return image


def diary_letter():
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (80, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(4, 10), (76, 6), (74, 54), (6, 56)], fill=(60, 50, 40))
    draw.polygon([(2, 6), (74, 2), (72, 50), (4, 52)], fill=(240, 230, 204), outline=(140, 120, 90))
    draw.line([(2, 6), (38, 30), (74, 2)], fill=(180, 165, 130), width=2)
    draw.ellipse((30, 22, 48, 40), fill=(170, 30, 30), outline=(90, 10, 10), width=2)
    draw.ellipse((35, 27, 41, 33), fill=(210, 70, 60))
    return image


def diary_arrow(direction):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = [(8, 14), (28, 14), (28, 4), (44, 24), (28, 44), (28, 34), (8, 34)]
    if direction < 0:
        points = [(48 - x, y) for x, y in points]
    draw.polygon([(x + 2, y + 2) for x, y in points], fill=(40, 25, 10))
    draw.polygon(points, fill=(200, 150, 70), outline=(90, 55, 20))
    return image


def objective_mark(done):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (24, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((3, 3, 20, 20), fill=(246, 238, 214), outline=(90, 55, 20), width=2)
    if done:
        draw.line([(6, 12), (10, 17), (19, 5)], fill=(40, 120, 40), width=3)
    return image


SCENE_PICTURES.update({
    "diary_book.png": diary_book,
    "diary_panel.png": diary_panel,
    "diary_letter.png": diary_letter,
    "diary_next.png": lambda: diary_arrow(1),
    "diary_previous.png": lambda: diary_arrow(-1),
    "objective_open.png": lambda: objective_mark(False),
    "objective_done.png": lambda: objective_mark(True),
})


# ---- The game's own buttons and pages: the HUD's buttons at the two free ends of its bar, the dialogs'
# buttons and the in-game menu's panel, the options page with its faders, the page of the studio's other
# games, and the arrow at the bottom of a location that leads back.

def wooden_button(width, height, colour, outline, radius, bevel, state):
    """A wooden button's face: "up" and "over" stand out (their colours lighter for "over"), "down" is pressed
    in by the bevel's width. Answers the picture and its drawing context."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    box = (0, 0, width - 1, height - 1)
    if state == "down":
        draw.rounded_rectangle(box, radius=radius, fill=tuple(int(c * 0.6) for c in colour))
        draw.rounded_rectangle((bevel, bevel, width - 1, height - 1), radius=radius, fill=colour)
        draw.rounded_rectangle(box, radius=radius, outline=outline, width=2)
    else:
        scene_shaded_box(draw, box, colour, outline, radius=radius, bevel=bevel)
    return image, draw


def hud_button(label, width, height, state):
    """A bar button with its word: "up" lies on the bar, "over" is lit, "down" is pressed in."""
    colour = {"up": (140, 90, 40), "over": (185, 125, 55), "down": (110, 68, 28)}[state]
    image, draw = wooden_button(width, height, colour, (45, 25, 10), 8, 3, state)
    offset = 2 if state == "down" else 0
    scene_text(draw, (width // 2 + offset, height // 2 + offset), label, scene_font(22, bold=True),
               (255, 240, 200) if state != "over" else (255, 250, 225), anchor="mm")
    return image


def back_arrow():
    """The way back (120 x 64): a brass arrow pointing down on a dark wooden plaque."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (120, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((10, 2, 109, 61), radius=14, fill=(60, 38, 20, 200), outline=(25, 14, 6, 255), width=2)
    arrow = [(44, 10), (76, 10), (76, 30), (94, 30), (60, 56), (26, 30), (44, 30)]
    draw.polygon([(x + 2, y + 2) for x, y in arrow], fill=(0, 0, 0, 110))
    draw.polygon(arrow, fill=(215, 175, 70, 255), outline=(90, 60, 15, 255))
    draw.line([(48, 14), (48, 32)], fill=(250, 230, 160, 255), width=3)
    return image


SCENE_PICTURES.update({
    "workshop_background.png": workshop_background,
    "hud_inventory_up.png": lambda: hud_button("Inventory", 140, 48, "up"),
    "hud_inventory_over.png": lambda: hud_button("Inventory", 140, 48, "over"),
    "hud_inventory_down.png": lambda: hud_button("Inventory", 140, 48, "down"),
    "hud_menu_up.png": lambda: hud_button("Menu", 112, 44, "up"),
    "hud_menu_over.png": lambda: hud_button("Menu", 112, 44, "over"),
    "hud_menu_down.png": lambda: hud_button("Menu", 112, 44, "down"),
    "moregames_page.png": lambda: extras_backdrop("More games", "from the makers of this demo"),
    "back_arrow.png": back_arrow,
})

# ---- The splash: the studio's mark, a lit lantern beside the word TOVRA, on the splash's black.

def splash_logo():
    """The studio's logo (480 x 200): a brass lantern with its glow, TOVRA and a line under it."""
    from PIL import Image, ImageDraw, ImageFilter
    image = Image.new("RGBA", (480, 200), (0, 0, 0, 0))
    glow = Image.new("RGBA", (480, 200), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse((20, 30, 160, 170), fill=(255, 190, 80, 150))
    image = Image.alpha_composite(image, glow.filter(ImageFilter.GaussianBlur(18)))
    draw = ImageDraw.Draw(image)
    # The lantern: a ring, a cap, glass with a flame, a base.
    draw.ellipse((78, 26, 102, 50), outline=(200, 160, 60, 255), width=5)
    draw.polygon([(60, 62), (90, 44), (120, 62)], fill=(170, 130, 45, 255), outline=(70, 50, 15, 255))
    draw.rectangle((64, 62, 116, 138), fill=(255, 236, 170, 255), outline=(70, 50, 15, 255), width=3)
    draw.ellipse((80, 84, 100, 124), fill=(255, 170, 40, 255), outline=(210, 100, 20, 255), width=2)
    draw.ellipse((86, 96, 94, 118), fill=(255, 245, 200, 255))
    for x in (64, 90, 113):
        draw.line([(x, 62), (x, 138)], fill=(150, 110, 35, 255), width=3)
    draw.rectangle((56, 138, 124, 154), fill=(170, 130, 45, 255), outline=(70, 50, 15, 255), width=2)
    scene_text(draw, (176, 92), "TOVRA", scene_font(76, bold=True), (250, 220, 140), shadow=(60, 35, 10),
               anchor="lm")
    draw.line([(184, 150), (462, 150)], fill=(200, 160, 60, 255), width=3)
    scene_text(draw, (184, 172), "hidden-object games", scene_font(22), (220, 210, 190), shadow=(0, 0, 0),
               anchor="lm")
    return image


# ---- The library's clock movie: the frames of a clock whose hand goes round once in two seconds (sixteen
# frames at eight a second), drawn here and made into a VP8 movie by the build (content/demo/movie/).
# The hand stands in the face's right half for the first eight frames and in its left half for the last
# eight, so a picture of the movie tells its halves apart.
MOVIE_SIZE = (128, 96)
MOVIE_FRAMES = 16


def movie_frame(index):
    import math
    from PIL import Image, ImageDraw
    width, height = MOVIE_SIZE
    image = Image.new("RGB", MOVIE_SIZE)
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, width, height), (70, 44, 24), (44, 26, 14))
    cx, cy, r = width // 2, height // 2, 40
    draw.ellipse((cx - r - 4, cy - r - 4, cx + r + 4, cy + r + 4), fill=(190, 150, 60), outline=(70, 50, 15),
                 width=2)
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(244, 232, 200), outline=(120, 90, 40), width=1)
    for tick in range(12):
        a = tick * math.pi / 6
        inner = r - (8 if tick % 3 == 0 else 5)
        draw.line([(cx + inner * math.sin(a), cy - inner * math.cos(a)),
                   (cx + (r - 2) * math.sin(a), cy - (r - 2) * math.cos(a))], fill=(60, 40, 20),
                  width=3 if tick % 3 == 0 else 1)
    # The hand turns clockwise from twelve; it keeps to one half of the face in each half of the turn.
    a = (index + 0.5) * 2 * math.pi / MOVIE_FRAMES
    draw.line([(cx, cy), (cx + (r - 8) * math.sin(a), cy - (r - 8) * math.cos(a))], fill=(30, 20, 12), width=4)
    draw.ellipse((cx - 4, cy - 4, cx + 4, cy + 4), fill=(150, 40, 30), outline=(30, 20, 12))
    return image


def write_movie_frames(folder):
    os.makedirs(folder, exist_ok=True)
    for index in range(MOVIE_FRAMES):
        movie_frame(index).save(os.path.join(folder, "clock_%02d.png" % index), format="PNG", optimize=False,
                                compress_level=9)


# ---- The harbour's water: the sphere map its mesh samples by reflection and the ripples laid over it.

def harbour_water():
    """The sphere map the water reflects (128 x 128): what a ball on the sea would show, the dusk sky round
    its rim (where the surface, seen low, reflects the sky) going into deep blue water at its heart, with the
    setting sun's glitter on the far side."""
    import math
    from PIL import Image
    size = 128
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            u = (x + 0.5) / size * 2 - 1
            v = (y + 0.5) / size * 2 - 1
            d = min(1.0, math.hypot(u, v))
            # Deep water near the middle, the lit sky only at the very rim.
            sky = max(0.0, (d - 0.62) / 0.38) ** 1.6
            water = (34 + 46 * d, 66 + 62 * d, 118 + 70 * d)
            dusk = (240, 160, 120) if v < 0 else (150, 110, 160)
            colour = [water[i] * (1 - sky) + dusk[i] * sky for i in range(3)]
            # The sun's glitter: a warm streak above the middle.
            glitter = max(0.0, 1 - abs(u) / 0.12) * max(0.0, 1 - abs(v + 0.45) / 0.25)
            colour = [min(255, c + g) for c, g in zip(colour, (180 * glitter, 120 * glitter, 40 * glitter))]
            pixels[x, y] = tuple(int(c) for c in colour)
    return image


def harbour_ripples():
    """The water's detail (64 x 64, tiled across the surface): soft light ripple lines on mid grey, so that
    laid over the reflection it lightens and darkens it in bands."""
    import math
    from PIL import Image
    size = 64
    image = Image.new("RGB", (size, size))
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            wave = math.sin((y + 3 * math.sin(x * 2 * math.pi / size)) * 2 * math.pi / 16)
            level = 128 + int(72 * wave * wave * (1 if wave > 0 else -1))
            pixels[x, y] = (level, level, level)
    return image


# ---- The ending: the harbour lantern's wick, and its flame once the matchbox has lit it (a child of the
# swaying lantern, 40 x 60 over its glass); "The End" notice; the gallery's card for a picture still locked.
def harbour_lantern_wick():
    """A cold wick on its brass burner, at the bottom of the lantern's glass."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (40, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (10, 46, 29, 55), (170, 130, 50), (60, 40, 10), radius=3, bevel=2)
    draw.rectangle((18, 36, 21, 46), fill=(50, 40, 30), outline=(20, 15, 10))
    return image


def harbour_lantern_flame():
    """The lit wick: a tall flame, white at its heart and orange at its rim, in a soft yellow glow."""
    from PIL import Image, ImageDraw
    image = harbour_lantern_wick()
    glow = Image.new("RGBA", (40, 60), (0, 0, 0, 0))
    draw = ImageDraw.Draw(glow)
    for radius, alpha in ((19, 50), (14, 80), (10, 110)):
        draw.ellipse((20 - radius, 26 - radius, 20 + radius, 26 + radius), fill=(255, 220, 120, alpha))
    image = Image.alpha_composite(glow, image)
    draw = ImageDraw.Draw(image)
    draw.polygon([(20, 6), (29, 28), (26, 38), (14, 38), (11, 28)], fill=(245, 140, 40), outline=(170, 70, 20))
    draw.polygon([(20, 14), (25, 29), (23, 36), (17, 36), (15, 29)], fill=(255, 220, 110))
    draw.ellipse((17, 26, 23, 36), fill=(255, 252, 235))
    return image


def dialog_the_end_panel():
    """"The End": the lantern burns and the ferry brings grandfather home; the game is over."""
    image = dialog_message_panel("The End", "The lantern burns: the ferry comes in", size=(480, 300))
    from PIL import ImageDraw
    draw = ImageDraw.Draw(image)
    for row, line in enumerate(("and grandfather steps ashore.", "You have finished the game;",
                                "the gallery has a new picture.")):
        scene_text(draw, (240, 146 + row * 30), line, scene_font(22), (90, 60, 30), shadow=(235, 220, 190),
                   anchor="mm")
    return image


def extras_thumb_locked():
    """A gallery card still locked: a padlock on dark cloth, and what opens it."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (200, 190), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 199, 189), (110, 100, 90), (40, 35, 30), radius=8, bevel=4)
    draw.rectangle((12, 12, 187, 143), fill=(36, 30, 52), outline=(40, 35, 30), width=2)
    draw.arc((76, 36, 124, 96), 180, 360, fill=(200, 170, 90), width=8)
    draw.line([(80, 66), (80, 76)], fill=(200, 170, 90), width=8)
    draw.line([(120, 66), (120, 76)], fill=(200, 170, 90), width=8)
    scene_shaded_box(draw, (68, 74, 131, 124), (210, 170, 80), (90, 60, 20), radius=6, bevel=3)
    draw.ellipse((94, 90, 105, 101), fill=(60, 40, 15))
    draw.rectangle((98, 98, 101, 112), fill=(60, 40, 15))
    scene_text(draw, (100, 166), "Light the lantern", scene_font(20, bold=True), (240, 225, 190), anchor="mm")
    return image


SCENE_PICTURES.update({
    "harbour_lantern_wick.png": harbour_lantern_wick,
    "harbour_lantern_flame.png": harbour_lantern_flame,
    "dialog_the_end.png": dialog_the_end_panel,
    "extras_thumb_locked.png": extras_thumb_locked,
})


SCENE_PICTURES.update({
    "splash_logo.png": splash_logo,
    "harbour_water.png": harbour_water,
    "harbour_ripples.png": harbour_ripples,
})

# ---- The harbour's fireflies, the achievements page of the main menu and its marks.

def firefly():
    """A firefly (40 x 40): a dark body with two pale wings and a glowing tail, in a soft halo."""
    from PIL import Image, ImageDraw, ImageFilter
    halo = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
    ImageDraw.Draw(halo).ellipse((6, 10, 34, 38), fill=(255, 230, 90, 120))
    image = halo.filter(ImageFilter.GaussianBlur(4))
    draw = ImageDraw.Draw(image)
    draw.ellipse((7, 6, 21, 18), fill=(225, 235, 245, 190), outline=(120, 130, 150, 220))
    draw.ellipse((19, 6, 33, 18), fill=(225, 235, 245, 190), outline=(120, 130, 150, 220))
    draw.ellipse((15, 8, 25, 22), fill=(60, 45, 30), outline=(25, 15, 5))
    draw.ellipse((14, 19, 26, 33), fill=(255, 236, 110), outline=(200, 150, 30))
    draw.ellipse((17, 23, 23, 29), fill=(255, 252, 210))
    draw.ellipse((17, 4, 23, 10), fill=(40, 30, 20))
    return image


def achievement_lock():
    """The mark of an achievement not yet earned (40 x 40): a shaded padlock."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.arc((10, 3, 30, 25), 180, 360, fill=(90, 90, 100), width=5)
    draw.line([(10, 14), (10, 19)], fill=(90, 90, 100), width=5)
    draw.line([(30, 14), (30, 19)], fill=(90, 90, 100), width=5)
    scene_shaded_box(draw, (5, 17, 35, 37), (190, 150, 60), (80, 55, 15), radius=4, bevel=3)
    draw.ellipse((17, 22, 23, 28), fill=(60, 40, 10))
    draw.rectangle((19, 27, 21, 32), fill=(60, 40, 10))
    return image


def achievement_bar(filled):
    """The achievements page's progress bar (300 x 24): the groove, or the gold that fills it."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (300, 24), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if filled:
        scene_vertical_gradient(draw, (3, 3, 296, 20), (250, 215, 110), (190, 140, 40))
    else:
        scene_shaded_box(draw, (0, 0, 299, 23), (70, 50, 35), (30, 20, 10), radius=8, bevel=2)
    return image


SCENE_PICTURES.update({
    "firefly.png": firefly,
    "achievements_page.png": lambda: extras_backdrop("Achievements", "what the player has done so far"),
    "achievement_lock.png": achievement_lock,
    "achievement_bar_back.png": lambda: achievement_bar(False),
    "achievement_bar.png": lambda: achievement_bar(True),
})

def write_scene_art(folder):
    for name, draw in SCENE_PICTURES.items():
        # Without metadata and with fixed settings the file is the same on every run.
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
# ---- The game's cursors: a 48 x 48 arrow (larger than the system cursor, so the cursor object draws it) and a
# pointing hand, shaded and outlined with the workshop's helpers. The arrow's tip is its pixel (2, 2).

def cursor_inside_polygon(points, x, y):
    inside = False
    for i, (x1, y1) in enumerate(points):
        x2, y2 = points[i - 1]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


CURSOR_ARROW_OUTLINE = [(2, 2), (2, 40), (12, 31), (19, 46), (27, 42), (20, 28), (32, 28)]


def cursor_arrow():
    """A pointer arrow: a warm gold body, lighter towards the tip, with a dark brown rim and a soft shadow."""
    canvas = workshop_canvas(48, 48)
    shadow = [(x + 2, y + 2) for x, y in CURSOR_ARROW_OUTLINE]
    workshop_fill(canvas, lambda x, y: cursor_inside_polygon(shadow, x, y), lambda x, y: (0, 0, 0, 70))
    body = lambda x, y: cursor_inside_polygon(CURSOR_ARROW_OUTLINE, x, y)
    workshop_fill(canvas, body, lambda x, y: (255, int(235 - 1.2 * y), int(150 - 2.2 * y), 255))
    workshop_outline(canvas, body, (60, 30, 10, 255), 1.5)
    return canvas


def cursor_hand():
    """A hand pointing up with its index finger: skin shaded from the left, brown outlines, a cuff."""
    canvas = workshop_canvas(48, 48)
    finger = lambda x, y: (19 <= x <= 27 and 6 <= y <= 26) or (x - 23) ** 2 + (y - 6) ** 2 <= 16
    knuckles = lambda x, y: any((x - cx) ** 2 + (y - 23) ** 2 <= 16 for cx in (30, 35))
    palm = lambda x, y: (13 <= x <= 38 and 22 <= y <= 40) or knuckles(x, y)
    thumb = lambda x, y: (x - 12) ** 2 / 30.0 + (y - 30) ** 2 / 12.0 <= 1.0
    hand = lambda x, y: finger(x, y) or palm(x, y) or thumb(x, y)
    skin = lambda x, y: workshop_shade((246, 204, 160, 255), 1.05 - 0.006 * x)
    workshop_fill(canvas, hand, skin)
    workshop_outline(canvas, hand, (100, 55, 25, 255), 1.5)
    for cx in (30, 35):
        workshop_fill(canvas, lambda x, y, cx=cx: abs(x - cx + 2.5) < 0.6 and 20 <= y <= 27,
                      lambda x, y: (150, 95, 60, 255))
    workshop_fill(canvas, lambda x, y: 14 <= x <= 37 and 40 < y <= 46, lambda x, y: (70, 90, 160, 255))
    workshop_outline(canvas, lambda x, y: 14 <= x <= 37 and 40 < y <= 46, (30, 40, 80, 255), 1.0)
    return canvas


def cursor_close_up():
    """A magnifying glass: a brass rim around a pale blue lens with a glint, and a dark wooden handle."""
    canvas = workshop_canvas(48, 48)
    workshop_fill(canvas, lambda x, y: (x - 20) ** 2 + (y - 20) ** 2 <= 225 and (x - 20) ** 2 + (y - 20) ** 2 > 144,
                  lambda x, y: workshop_shade((220, 175, 70, 255), 1.15 - 0.01 * (x + y)))
    workshop_fill(canvas, lambda x, y: (x - 20) ** 2 + (y - 20) ** 2 <= 144, lambda x, y: (190, 225, 245, 200))
    workshop_fill(canvas, lambda x, y: (x - 15) ** 2 + (y - 14) ** 2 <= 9, lambda x, y: (255, 255, 255, 230))
    handle = lambda x, y: abs((x - y)) <= 3 and 30 <= x <= 45 and 30 <= y <= 45
    workshop_fill(canvas, handle, lambda x, y: (90, 55, 25, 255))
    workshop_outline(canvas, lambda x, y: (x - 20) ** 2 + (y - 20) ** 2 <= 225 or handle(x, y), (50, 30, 10, 255), 1.5)
    return canvas


def cursor_nav_back():
    """An arrow pointing down and back: the way out of a location, gold with a brown rim."""
    canvas = workshop_canvas(48, 48)
    arrow = [(16, 4), (32, 4), (32, 26), (42, 26), (24, 44), (6, 26), (16, 26)]
    body = lambda x, y: cursor_inside_polygon(arrow, x, y)
    workshop_fill(canvas, body, lambda x, y: (255, int(230 - 1.5 * y), int(140 - 2.0 * y), 255))
    workshop_outline(canvas, body, (60, 30, 10, 255), 1.5)
    return canvas


CURSOR_PICTURES = {
    "cursor_arrow.png": cursor_arrow,
    "cursor_hand.png": cursor_hand,
    "cursor_closeup.png": cursor_close_up,
    "cursor_back.png": cursor_nav_back,
}


def write_cursor_art(folder):
    for name, draw in CURSOR_PICTURES.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(workshop_png(draw()))

# ---- The hall's close-ups: the desk seen from above (its drawer, a lamp and the brass key that ends the close-up),
# the frame and the round close button around it, the dark veil behind, the letter as a small folded note on the
# hall's picture and as the opened card; and the library's window, whose night view a sudden zoom flashes.

def zoom_desk():
    """The desk close-up (400 x 300): a wooden top with its grain, a drawer with a brass pull and an inkwell."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (400, 300))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 400, 300), (150, 95, 50), (95, 58, 30))
    for y in range(14, 300, 23):
        draw.arc((-60, y - 30, 460, y + 30), 10, 170, fill=(120, 75, 38), width=2)
    scene_shaded_box(draw, (40, 190, 360, 280), (130, 82, 42), (45, 28, 12), radius=4, bevel=5)
    draw.rounded_rectangle((180, 226, 220, 242), radius=6, fill=(215, 175, 70), outline=(90, 65, 15), width=2)
    draw.ellipse((300, 40, 360, 100), fill=(40, 40, 60), outline=(15, 15, 25), width=3)
    draw.ellipse((314, 52, 346, 72), fill=(80, 80, 120))
    draw.line([(330, 40), (365, 5)], fill=(235, 230, 215), width=4)
    scene_book(draw, (40, 40, 150, 120), (120, 40, 40))
    return image


def zoom_drawer():
    """The desk's drawer pulled open (400 x 300): its wooden sides, a folded map and a few coins inside."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (400, 300))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 400, 300), (110, 68, 34), (70, 42, 20))
    draw.polygon([(30, 30), (370, 30), (340, 270), (60, 270)], fill=(60, 36, 18), outline=(30, 18, 8))
    scene_vertical_gradient(draw, (70, 50, 330, 250), (150, 100, 55), (120, 78, 40))
    draw.polygon([(90, 80), (230, 70), (240, 170), (100, 180)], fill=(230, 215, 170), outline=(120, 100, 60))
    draw.line([(160, 75), (170, 175)], fill=(180, 160, 120), width=2)
    for x, y in ((270, 190), (292, 204), (262, 214)):
        draw.ellipse((x, y, x + 22, y + 22), fill=(215, 175, 70), outline=(100, 70, 20), width=2)
    draw.rounded_rectangle((180, 276, 220, 292), radius=6, fill=(215, 175, 70), outline=(90, 65, 15), width=2)
    return image


def zoom_key():
    """The brass key on the desk (128 x 48), on a clear ground."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (128, 48), (0, 0, 0, 0))
    scene_key(ImageDraw.Draw(image), 2, 3)
    return image


def zoom_frame():
    """The close-up's frame (440 x 340): a dark wooden border with a gold inner edge, open in the middle."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (440, 340), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 439, 339), radius=10, fill=(70, 40, 20, 255), outline=(25, 12, 5, 255), width=3)
    draw.rounded_rectangle((8, 8, 431, 331), radius=6, fill=(110, 68, 34, 255))
    draw.rectangle((18, 18, 421, 321), fill=(215, 175, 70, 255))
    draw.rectangle((20, 20, 419, 319), fill=(0, 0, 0, 0))
    return image


def zoom_close(over):
    """The round close button (44 x 44): a red disc with a white cross, lighter under the pointer."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (44, 44), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    red = (230, 80, 60, 255) if over else (180, 40, 30, 255)
    draw.ellipse((1, 1, 42, 42), fill=(60, 10, 5, 255))
    draw.ellipse((3, 2, 40, 39), fill=red)
    draw.ellipse((9, 6, 26, 18), fill=(255, 255, 255, 70))
    for (a, b) in (((13, 13), (30, 30)), ((30, 13), (13, 30))):
        draw.line([a, b], fill=(255, 250, 240, 255), width=5)
    return image


def zoom_background():
    """The veil behind a close-up: the location darkened."""
    from PIL import Image
    return Image.new("RGBA", (64, 64), (10, 8, 20, 150))


def note_letter(width, height, lines):
    """Grandfather's letter: yellowed paper, a folded corner and lines of handwriting in brown ink."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(0, 0), (width - height // 5, 0), (width - 1, height // 5), (width - 1, height - 1), (0, height - 1)],
                 fill=(238, 222, 180, 255), outline=(120, 95, 55, 255))
    draw.polygon([(width - height // 5, 0), (width - height // 5, height // 5), (width - 1, height // 5)],
                 fill=(210, 190, 145, 255), outline=(120, 95, 55, 255))
    step = (height - 20) / (lines + 1)
    for row in range(lines):
        y = 12 + step * (row + 1)
        length = width - 24 - (row * 37) % (width // 4)
        draw.line([(12, y), (12 + length, y)], fill=(110, 70, 35, 255), width=2 if height > 100 else 1)
    return image


def note_card():
    """The opened letter (360 x 260) with its first line written out."""
    from PIL import ImageDraw
    image = note_letter(360, 260, 7)
    draw = ImageDraw.Draw(image)
    draw.rectangle((10, 30, 340, 60), fill=(238, 222, 180, 255))
    draw.text((14, 32), "Light the lantern tonight. T.", font=scene_font(20), fill=(90, 50, 20, 255))
    return image


def library_window():
    """The library's window (160 x 200): a night sky with the moon behind mullions, in a stone frame."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (160, 200))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 159, 199), (120, 115, 110), (40, 38, 35), radius=0, bevel=5)
    scene_vertical_gradient(draw, (12, 12, 148, 188), (15, 20, 55), (45, 60, 110))
    draw.ellipse((96, 28, 132, 64), fill=(240, 235, 200))
    for x, y in ((30, 40), (60, 90), (120, 120), (40, 150)):
        draw.point((x, y), fill=(255, 255, 255))
    draw.rectangle((77, 12, 83, 188), fill=(60, 55, 50))
    draw.rectangle((12, 97, 148, 103), fill=(60, 55, 50))
    return image


def hud_skip_button(over):
    """The minigame's skip button (120 x 44): a wooden plate with "Skip" and a double arrow, brighter under the
    pointer."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (120, 44), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 119, 43), (170, 120, 60) if over else (130, 88, 45), (50, 30, 12), radius=10, bevel=3)
    draw.text((16, 9), "Skip", font=scene_font(22, bold=True), fill=(255, 240, 200))
    for x in (82, 96):
        draw.polygon([(x, 12), (x + 12, 22), (x, 32)], fill=(255, 240, 200), outline=(60, 35, 15))
    return image


ZOOM_PICTURES = {
    "zoom_desk.png": zoom_desk,
    "zoom_drawer.png": zoom_drawer,
    "zoom_key.png": zoom_key,
    "zoom_frame.png": zoom_frame,
    "zoom_close.png": lambda: zoom_close(False),
    "zoom_close_over.png": lambda: zoom_close(True),
    "zoom_background.png": zoom_background,
    "note_thumb.png": lambda: note_letter(64, 48, 3),
    "note.png": note_card,
    "library_window.png": library_window,
    "hud_skip.png": lambda: hud_skip_button(False),
    "hud_skip_over.png": lambda: hud_skip_button(True),
}


def write_zoom_art(folder):
    for name, draw in ZOOM_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


# ---- The inventory: the tray that slides up from the HUD's bottom bar, its slots, the leather tab that pulls it
# up, and the matchbox the study gives. Drawn with alpha, lit from the top left and outlined.

def inventory_bar():
    """A walnut tray (600 x 90) with a brass rim and rounded corners, darker towards its bottom."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (600, 90), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 599, 89), radius=14, fill=(120, 85, 35, 255), outline=(60, 40, 12, 255), width=3)
    inner = Image.new("RGBA", (580, 74), (0, 0, 0, 0))
    inner_draw = ImageDraw.Draw(inner)
    scene_vertical_gradient(inner_draw, (0, 0, 580, 74), (112, 70, 38), (62, 38, 20))
    for x in range(8, 580, 23):
        inner_draw.line([(x, 4), (x + 9, 70)], fill=(90, 56, 30), width=1)
    mask = Image.new("L", (580, 74), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, 579, 73), radius=10, fill=255)
    image.paste(inner, (10, 8), mask)
    draw.arc((4, 3, 596, 40), 185, 355, fill=(230, 195, 110, 255), width=2)
    for x in (16, 584):
        draw.ellipse((x - 5, 40, x + 5, 50), fill=(215, 175, 80, 255), outline=(80, 55, 15, 255))
    return image


def inventory_slot():
    """A recessed slot (80 x 80): dark green velvet inside a bevelled brass frame."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (80, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 79, 79), radius=10, fill=(150, 110, 40, 255), outline=(70, 48, 12, 255), width=2)
    draw.rounded_rectangle((3, 3, 76, 40), radius=9, fill=(210, 170, 80, 255))
    draw.rounded_rectangle((6, 6, 73, 73), radius=7, fill=(28, 52, 38, 255))
    scene_vertical_gradient(draw, (8, 8, 72, 72), (18, 36, 26), (42, 76, 54))
    draw.rounded_rectangle((6, 6, 73, 73), radius=7, outline=(20, 14, 6, 255), width=2)
    return image


def inventory_handle():
    """The tab that pulls the tray up (50 x 50): tan leather, stitched, with a brass chevron pointing up."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (50, 50), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((2, 2, 47, 47), radius=12, fill=(150, 95, 50, 255), outline=(60, 35, 15, 255), width=2)
    draw.rounded_rectangle((5, 5, 44, 24), radius=10, fill=(180, 120, 70, 255))
    for x in range(9, 42, 5):
        draw.line([(x, 8), (x + 2, 8)], fill=(235, 210, 160, 255), width=1)
        draw.line([(x, 41), (x + 2, 41)], fill=(235, 210, 160, 255), width=1)
    draw.polygon([(25, 13), (38, 30), (31, 30), (25, 22), (19, 30), (12, 30)], fill=(225, 185, 90, 255),
                 outline=(90, 60, 15, 255))
    draw.polygon([(25, 25), (36, 39), (30, 39), (25, 33), (20, 39), (14, 39)], fill=(205, 160, 70, 255),
                 outline=(90, 60, 15, 255))
    return image


def inventory_matchbox(width, height):
    """A red matchbox lying at an angle: a striker strip on its side, a label with a flame, a match peeking out."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = width / 64.0
    box = [(6 * s, 14 * s), (50 * s, 6 * s), (58 * s, 30 * s), (14 * s, 38 * s)]
    draw.polygon([(x + 2 * s, y + 3 * s) for x, y in box], fill=(0, 0, 0, 80))
    draw.polygon(box, fill=(185, 45, 35, 255), outline=(70, 15, 10, 255))
    draw.polygon([(6 * s, 14 * s), (50 * s, 6 * s), (51 * s, 10 * s), (7 * s, 18 * s)], fill=(120, 80, 60, 255))
    draw.polygon([(20 * s, 16 * s), (42 * s, 12 * s), (46 * s, 26 * s), (24 * s, 30 * s)], fill=(245, 225, 170, 255),
                 outline=(120, 70, 30, 255))
    draw.ellipse((29 * s, 15 * s, 37 * s, 26 * s), fill=(255, 160, 30, 255), outline=(200, 80, 20, 255))
    draw.line([(52 * s, 8 * s), (62 * s, 3 * s)], fill=(235, 210, 150, 255), width=max(1, int(2 * s)))
    draw.ellipse((59 * s, 0, 64 * s - 1, 6 * s), fill=(150, 30, 25, 255))
    return image


def study_key(width, height):
    """A brass key lying on its side: a ring bow with a hole, a shank, and a bit with two teeth."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = height / 20.0
    brass, dark, light = (205, 160, 60, 255), (105, 75, 20, 255), (250, 220, 130, 255)
    draw.ellipse((1 * s, 2 * s, 17 * s, 18 * s), fill=brass, outline=dark, width=max(1, int(s)))
    draw.ellipse((6 * s, 7 * s, 12 * s, 13 * s), fill=(0, 0, 0, 0), outline=dark)
    draw.rectangle((16 * s, 8 * s, width - 3 * s, 12 * s), fill=brass, outline=dark)
    for x in (width - 11 * s, width - 6 * s):
        draw.rectangle((x, 12 * s, x + 3 * s, 17 * s), fill=brass, outline=dark)
    draw.line([(3 * s, 6 * s), (8 * s, 3 * s)], fill=light, width=max(1, int(s)))
    draw.line([(18 * s, 9 * s), (width - 4 * s, 9 * s)], fill=light)
    return image


def study_drawer(open_):
    """The right desk drawer (100 x 45) as the background draws it, or pulled out with a candle inside."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (100, 45), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if not open_:
        draw.rectangle((0, 0, 99, 44), fill=(128, 78, 38, 255), outline=(50, 30, 12, 255), width=2)
        draw.ellipse((45, 18, 54, 27), fill=(215, 175, 80, 255), outline=(90, 60, 15, 255))
        return image
    draw.rectangle((0, 0, 99, 16), fill=(40, 24, 10, 255), outline=(50, 30, 12, 255), width=2)
    draw.rectangle((4, 4, 95, 14), fill=(70, 44, 20, 255))
    draw.rectangle((0, 14, 99, 44), fill=(140, 88, 44, 255), outline=(50, 30, 12, 255), width=2)
    draw.line([(2, 16), (97, 16)], fill=(185, 125, 70, 255))
    draw.ellipse((45, 25, 54, 34), fill=(215, 175, 80, 255), outline=(90, 60, 15, 255))
    return image


def study_candle(lying):
    """A white wax candle with a dark wick: lying (34 x 12) or standing (14 x 36)."""
    from PIL import Image, ImageDraw
    size = (34, 12) if lying else (14, 36)
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    wax, shade, wick = (245, 240, 225, 255), (200, 190, 165, 255), (40, 30, 20, 255)
    if lying:
        draw.rounded_rectangle((0, 2, 29, 11), radius=3, fill=wax, outline=shade)
        draw.line([(2, 9), (27, 9)], fill=shade)
        draw.line([(29, 6), (33, 5)], fill=wick, width=2)
    else:
        draw.rounded_rectangle((2, 6, 11, 35), radius=3, fill=wax, outline=shade)
        draw.line([(9, 8), (9, 33)], fill=shade)
        draw.line([(6, 6), (7, 1)], fill=wick, width=2)
    return image


def study_candle_holder():
    """A brass candle holder (44 x 26): a dish with a rim, a socket and a ring handle."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (44, 26), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    brass, dark, light = (200, 155, 55, 255), (100, 70, 20, 255), (245, 215, 125, 255)
    draw.ellipse((33, 8, 43, 20), outline=dark, width=3)
    draw.ellipse((2, 14, 38, 25), fill=brass, outline=dark)
    draw.rectangle((14, 4, 26, 18), fill=brass, outline=dark)
    draw.ellipse((12, 1, 28, 8), fill=(90, 60, 20, 255), outline=dark)
    draw.line([(5, 17), (20, 15)], fill=light, width=2)
    return image


def study_coin(size):
    """An old gold coin seen from above: a milled rim, a raised ring and a crowned "T" struck in its face."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = size / 32.0
    gold, dark, light = (222, 178, 58, 255), (110, 75, 15, 255), (255, 236, 150, 255)
    draw.ellipse((1 * s, 2 * s, 31 * s, 32 * s - 1), fill=(0, 0, 0, 70))
    draw.ellipse((0, 0, 30 * s, 30 * s), fill=gold, outline=dark, width=max(1, int(1.5 * s)))
    draw.ellipse((4 * s, 4 * s, 26 * s, 26 * s), outline=(170, 125, 30, 255), width=max(1, int(s)))
    draw.arc((3 * s, 3 * s, 27 * s, 27 * s), 200, 290, fill=light, width=max(1, int(1.5 * s)))
    draw.rectangle((10 * s, 10 * s, 20 * s, 12.5 * s), fill=dark)
    draw.rectangle((13.8 * s, 10 * s, 16.2 * s, 21 * s), fill=dark)
    draw.polygon([(10 * s, 8.5 * s), (12 * s, 6 * s), (15 * s, 8 * s), (18 * s, 6 * s), (20 * s, 8.5 * s)],
                 fill=dark)
    return image


def study_chest(open_):
    """A small iron-bound oak chest (100 x 80) with a coin slot in its lid; opened, the lid stands up and a
    glimmer of gold shows inside."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (100, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    oak, dark, iron, brass = (120, 74, 36, 255), (48, 28, 12, 255), (70, 70, 78, 255), (215, 175, 70, 255)
    draw.ellipse((4, 68, 96, 79), fill=(0, 0, 0, 80))
    draw.rectangle((6, 34, 93, 73), fill=oak, outline=dark, width=2)
    for y in (46, 60):
        draw.line([(8, y), (91, y)], fill=(98, 58, 26, 255))
    for x in (14, 80):
        draw.rectangle((x, 34, x + 6, 73), fill=iron, outline=(30, 30, 36, 255))
    if open_:
        draw.rectangle((8, 30, 91, 40), fill=(30, 18, 8, 255))
        draw.ellipse((30, 30, 70, 42), fill=(230, 190, 70, 255), outline=(120, 80, 20, 255))
        draw.polygon([(8, 32), (91, 32), (84, 2), (15, 2)], fill=(106, 64, 30, 255), outline=dark)
        draw.line([(20, 8), (80, 8)], fill=(140, 90, 46, 255), width=2)
        for x in (18, 78):
            draw.polygon([(x - 2, 32), (x + 4, 32), (x + 3, 2), (x - 1, 2)], fill=iron)
    else:
        draw.chord((6, 8, 93, 60), 180, 360, fill=(132, 82, 40, 255), outline=dark, width=2)
        draw.rectangle((6, 32, 93, 36), fill=dark)
        draw.arc((12, 12, 86, 56), 200, 260, fill=(170, 115, 60, 255), width=2)
        for x in (14, 80):
            draw.chord((x - 1, 10, x + 7, 60), 180, 360, fill=iron)
        draw.rounded_rectangle((38, 18, 62, 23), radius=2, fill=(20, 12, 6, 255), outline=brass)
    draw.rectangle((43, 36, 57, 50), fill=brass, outline=(100, 70, 20, 255))
    draw.rectangle((48, 41, 52, 47), fill=(40, 26, 10, 255))
    return image


def hud_pocket():
    """The coat pocket at the screen's right edge (64 x 264): brown leather, stitched, with four round sunk
    places where the second-generation items rest."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (64, 264), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 63, 263), radius=14, fill=(112, 68, 36, 255), outline=(50, 28, 12, 255), width=3)
    draw.rounded_rectangle((4, 4, 22, 259), radius=10, fill=(134, 84, 46, 255))
    for y in range(10, 256, 7):
        draw.line([(6, y), (6, y + 3)], fill=(230, 200, 150, 255))
        draw.line([(57, y), (57, y + 3)], fill=(230, 200, 150, 255))
    for i in range(4):
        top = 4 + 66 * i
        draw.ellipse((5, top + 1, 59, top + 55), fill=(62, 36, 18, 255), outline=(40, 22, 8, 255), width=2)
        draw.arc((7, top + 3, 57, top + 53), 20, 160, fill=(150, 100, 60, 255), width=2)
    return image


def attic_background():
    """The attic under the roof: two sloping rafters meeting at the ridge, boards on the floor, a round window
    with moonlight, the hatch of the ladder at the bottom left, and cobwebs in the corners."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 1024, 520), (58, 44, 34), (92, 70, 50))
    # The roof's underside: planks between the rafters, darker towards the ridge.
    for x in range(0, 1024, 48):
        draw.line([(x, 0), (x, 520)], fill=(70, 52, 38), width=2)
    draw.polygon([(0, 0), (512, 0), (0, 420)], fill=(44, 32, 24))
    draw.polygon([(1024, 0), (512, 0), (1024, 420)], fill=(44, 32, 24))
    for offset in (0, 22):
        draw.line([(0, 420 - offset), (512, 0 - offset)], fill=(110, 76, 44), width=18)
        draw.line([(1024, 420 - offset), (512, 0 - offset)], fill=(110, 76, 44), width=18)
    draw.rectangle((0, 500, 1023, 530), fill=(80, 54, 32))
    # Floor boards in perspective.
    scene_vertical_gradient(draw, (0, 530, 1024, 768), (120, 88, 56), (86, 60, 38))
    for x in range(-400, 1500, 90):
        draw.line([(512 + (x - 512) * 0.55, 530), (x, 767)], fill=(70, 48, 30), width=2)
    # The round window with the moon.
    draw.ellipse((432, 120, 592, 280), fill=(70, 46, 28))
    draw.ellipse((446, 134, 578, 266), fill=(40, 56, 100))
    draw.ellipse((520, 160, 556, 196), fill=(235, 230, 200))
    draw.line([(512, 134), (512, 266)], fill=(70, 46, 28), width=6)
    draw.line([(446, 200), (578, 200)], fill=(70, 46, 28), width=6)
    # Moonlight on the floor.
    draw.polygon([(470, 280), (560, 280), (640, 700), (360, 700)], fill=(110, 96, 78))
    # The ladder's hatch in the floor, bottom left.
    scene_shaded_box(draw, (130, 620, 290, 700), (50, 34, 22), (24, 14, 6), bevel=3)
    for x in (160, 260):
        draw.line([(x, 624), (x, 698)], fill=(150, 110, 60), width=8)
    # Cobwebs.
    for cx, cy, sx in ((40, 40, 1), (984, 40, -1)):
        for r in (20, 40, 60):
            draw.arc((cx - r, cy - r, cx + r, cy + r), 0 if sx > 0 else 90, 90 if sx > 0 else 180,
                     fill=(190, 190, 180))
        for angle in (0, 30, 60, 90):
            import math
            a = math.radians(angle)
            draw.line([(cx - 40 * sx, cy - 40), (cx - 40 * sx + 80 * sx * math.cos(a), cy - 40 + 80 * math.sin(a))],
                      fill=(170, 170, 160))
    scene_text(draw, (512, 40), "The Attic", scene_font(40, bold=True), (240, 230, 200), anchor="mm")
    return image


def attic_rag(size):
    """A crumpled grey dust rag with a frayed edge."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = size / 48.0
    cloth, dark, light = (170, 165, 150, 255), (90, 86, 76, 255), (215, 210, 195, 255)
    draw.polygon([(6 * s, 14 * s), (24 * s, 6 * s), (42 * s, 12 * s), (44 * s, 34 * s), (26 * s, 42 * s),
                  (8 * s, 36 * s)], fill=cloth, outline=dark)
    draw.line([(12 * s, 18 * s), (30 * s, 30 * s)], fill=dark, width=max(1, int(2 * s)))
    draw.line([(24 * s, 10 * s), (36 * s, 20 * s)], fill=light, width=max(1, int(2 * s)))
    for x in range(10, 40, 5):
        draw.line([(x * s, 40 * s), (x * s + 1, 46 * s)], fill=dark)
    return image


def attic_feather(size):
    """A long white quill feather with a dark shaft, lying diagonally."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = size / 48.0
    draw.polygon([(8 * s, 40 * s), (14 * s, 24 * s), (30 * s, 8 * s), (42 * s, 4 * s), (36 * s, 18 * s),
                  (20 * s, 34 * s)], fill=(245, 245, 240, 255), outline=(150, 150, 160, 255))
    draw.line([(6 * s, 44 * s), (40 * s, 6 * s)], fill=(90, 80, 70, 255), width=max(1, int(2 * s)))
    for t in range(3, 10):
        x, y = (6 + 34 * t / 10) * s, (44 - 38 * t / 10) * s
        draw.line([(x, y), (x + 5 * s, y + 2 * s)], fill=(200, 200, 205, 255))
    return image


def attic_key(size):
    """An old iron key with a cloverleaf bow and a heavy bit, lying across the middle of a square picture: the
    search list's card stretches each item's picture to the card on each axis, so a picture the shape of the
    key alone would come out twice as tall there as the key on the floor (the rag's and the feather's are
    square too)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    band = Image.new("RGBA", (size, size // 2), (0, 0, 0, 0))
    draw = ImageDraw.Draw(band)
    s = size / 48.0
    iron, dark, light = (120, 120, 130, 255), (50, 50, 60, 255), (190, 190, 200, 255)
    for cx, cy in ((8, 8), (8, 16), (14, 12)):
        draw.ellipse(((cx - 5) * s, (cy - 5) * s, (cx + 5) * s, (cy + 5) * s), fill=iron, outline=dark)
    draw.ellipse((6 * s, 10 * s, 10 * s, 14 * s), fill=(0, 0, 0, 0), outline=dark)
    draw.rectangle((16 * s, 10 * s, 44 * s, 14 * s), fill=iron, outline=dark)
    draw.rectangle((34 * s, 14 * s, 38 * s, 21 * s), fill=iron, outline=dark)
    draw.rectangle((40 * s, 14 * s, 44 * s, 19 * s), fill=iron, outline=dark)
    draw.line([(18 * s, 11 * s), (42 * s, 11 * s)], fill=light)
    image.paste(band, (0, size // 4))
    return image


def attic_chest(state):
    """The old sea chest (180 x 130): dusty and shut, wiped clean and shut, or open and dark inside (the lantern
    glass lying in it is an item of its own, gone once taken)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (180, 130), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    wood, dark, band = (96, 60, 34, 255), (40, 24, 12, 255), (60, 60, 66, 255)
    draw.ellipse((6, 112, 174, 129), fill=(0, 0, 0, 90))
    draw.rectangle((10, 56, 169, 120), fill=wood, outline=dark, width=3)
    for x in (34, 140):
        draw.rectangle((x, 56, x + 8, 120), fill=band)
    if state == "open":
        draw.rectangle((14, 48, 165, 62), fill=(24, 14, 6, 255))
        draw.polygon([(12, 50), (167, 50), (150, 6), (29, 6)], fill=(84, 52, 30, 255), outline=dark)
    else:
        draw.chord((10, 14, 169, 100), 180, 360, fill=(108, 68, 38, 255), outline=dark, width=3)
        draw.rectangle((10, 52, 169, 58), fill=dark)
        for x in (34, 140):
            draw.chord((x - 2, 16, x + 10, 100), 180, 360, fill=band)
        plate = (74, 24, 106, 44)
        draw.rectangle(plate, fill=(210, 175, 80, 255), outline=(100, 70, 20, 255))
        if state == "dusty":
            draw.rectangle(plate, fill=(150, 140, 120, 255))
            for x in range(76, 106, 4):
                draw.line([(x, 26), (x + 2, 42)], fill=(120, 112, 96, 255))
        else:
            draw.text((80, 27), "T.", fill=(90, 60, 15, 255))
    draw.rectangle((82, 60, 98, 78), fill=(200, 160, 70, 255), outline=(90, 60, 20, 255))
    draw.rectangle((88, 66, 92, 74), fill=dark)
    return image


def search_slot():
    """A parchment card (100 x 90) with a thin ink border: a place of the search list."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (100, 90), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((2, 2, 97, 87), radius=8, fill=(230, 214, 170, 240), outline=(110, 80, 40, 255), width=2)
    draw.rounded_rectangle((8, 8, 91, 81), radius=6, outline=(160, 130, 80, 255))
    return image


def hud_tool_slot():
    """A round brass-rimmed place for the lantern (64 x 64), its empty shape drawn faintly inside."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (64, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((1, 1, 62, 62), fill=(70, 44, 24, 255), outline=(200, 160, 70, 255), width=4)
    draw.ellipse((8, 8, 55, 55), fill=(50, 30, 16, 255))
    faint = (120, 96, 60, 255)
    draw.arc((24, 10, 40, 24), 180, 360, fill=faint, width=2)
    draw.rectangle((22, 20, 42, 24), outline=faint)
    draw.rounded_rectangle((24, 24, 40, 44), radius=4, outline=faint, width=2)
    draw.rectangle((20, 44, 44, 49), outline=faint)
    return image


def study_ladder():
    """The folding ladder (96 x 470) from the study's floor up to the attic's hatch in the ceiling. It is narrow
    enough to come down between the HUD's map button and the desk's left end, its hatch clear of both."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (96, 470), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 95, 26), fill=(40, 26, 14, 255), outline=(20, 12, 6, 255), width=2)
    for x0, x1 in ((16, 6), (80, 90)):
        draw.line([(x0, 20), (x1, 468)], fill=(150, 100, 52, 255), width=10)
        draw.line([(x0 + 3, 20), (x1 + 3, 468)], fill=(100, 64, 30, 255), width=2)
    for i in range(1, 10):
        y = 20 + i * 46
        t = (y - 20) / 448.0
        left, right = 16 + (6 - 16) * t, 80 + (90 - 80) * t
        draw.line([(left, y), (right, y)], fill=(140, 92, 48, 255), width=8)
        draw.line([(left, y - 3), (right, y - 3)], fill=(185, 130, 75, 255), width=2)
    return image


def cursor_pick_up():
    """An open hand reaching down to pick something up (48 x 48): four fingers, a thumb and a sparkle."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    skin, outline = (246, 204, 160, 255), (100, 55, 25, 255)
    draw.rounded_rectangle((12, 8, 36, 30), radius=8, fill=skin, outline=outline, width=2)
    for x in (13, 19, 25, 31):
        draw.rounded_rectangle((x, 24, x + 5, 40), radius=2, fill=skin, outline=outline)
    draw.polygon([(12, 16), (4, 26), (8, 29), (15, 22)], fill=skin, outline=outline)
    draw.rectangle((14, 2, 34, 8), fill=(70, 90, 160, 255), outline=(30, 40, 80, 255))
    for a, b in (((40, 34), (46, 34)), ((43, 31), (43, 37))):
        draw.line([a, b], fill=(255, 230, 120, 255), width=2)
    return image


def cursor_use():
    """A brass cog (48 x 48): the cursor over something a held item can be used on."""
    import math
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = []
    for i in range(32):
        angle = math.pi * 2 * i / 32
        radius = 20 if (i // 2) % 2 == 0 else 15
        points.append((24 + radius * math.cos(angle), 24 + radius * math.sin(angle)))
    draw.polygon(points, fill=(210, 165, 60, 255), outline=(95, 65, 15, 255))
    draw.ellipse((16, 16, 32, 32), fill=(0, 0, 0, 0), outline=(95, 65, 15, 255), width=3)
    draw.arc((8, 8, 40, 40), 200, 260, fill=(250, 225, 140, 255), width=2)
    return image


INVENTORY_PICTURES = {
    "inventory_bar.png": inventory_bar,
    "inventory_slot.png": inventory_slot,
    "inventory_handle.png": inventory_handle,
    "matchbox.png": lambda: inventory_matchbox(128, 80),
    "matchbox_icon.png": lambda: inventory_matchbox(64, 44),
    "study_key.png": lambda: study_key(44, 20),
    "study_key_icon.png": lambda: study_key(64, 29),
    "study_drawer_closed.png": lambda: study_drawer(False),
    "study_drawer_open.png": lambda: study_drawer(True),
    "study_candle.png": lambda: study_candle(True),
    "study_candle_icon.png": lambda: study_candle(False),
    "study_candle_holder.png": study_candle_holder,
    "study_coin.png": lambda: study_coin(32),
    "study_coin_pocket.png": lambda: study_coin(48),
    "study_chest_closed.png": lambda: study_chest(False),
    "study_chest_open.png": lambda: study_chest(True),
    "hud_pocket.png": hud_pocket,
    "attic_background.png": attic_background,
    "attic_rag.png": lambda: attic_rag(48),
    "attic_feather.png": lambda: attic_feather(48),
    "attic_key.png": lambda: attic_key(48),
    "attic_chest_dusty.png": lambda: attic_chest("dusty"),
    "attic_chest_clean.png": lambda: attic_chest("clean"),
    "attic_chest_open.png": lambda: attic_chest("open"),
    "search_slot.png": search_slot,
    "hud_tool_slot.png": hud_tool_slot,
    "study_ladder.png": study_ladder,
    "cursor_pickup.png": cursor_pick_up,
    "cursor_use.png": cursor_use,
}


def ferry_ticket(width, height):
    """Grandfather's ferry ticket: a cream card with a torn, perforated stub at its left, a red band along its
    top, a little black ferry on the waves and two printed lines; shaded at its lower edge, outlined dark."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    sx, sy = width / 44.0, height / 24.0
    card, shade, ink, red = (238, 226, 190, 255), (196, 178, 132, 255), (50, 36, 24, 255), (170, 40, 30, 255)
    draw.rectangle((2 * sx, 3 * sy, 44 * sx - 1, 24 * sy - 1), fill=(0, 0, 0, 60))
    draw.rectangle((0, 0, 42 * sx, 21 * sy), fill=card, outline=ink, width=max(1, int(sx)))
    draw.rectangle((1 * sx, 17 * sy, 41 * sx, 20 * sy), fill=shade)
    draw.rectangle((1 * sx, 1 * sy, 41 * sx, 5 * sy), fill=red)
    stub = 10 * sx
    for y in range(int(3 * sy), int(20 * sy), max(2, int(3 * sy))):
        draw.ellipse((stub - sx, y - 0.7 * sy, stub + sx, y + 0.7 * sy), fill=shade, outline=ink)
    # The ferry: a hull, a cabin and a funnel over two waves.
    draw.polygon([(16 * sx, 12 * sy), (30 * sx, 12 * sy), (28 * sx, 15 * sy), (18 * sx, 15 * sy)], fill=ink)
    draw.rectangle((20 * sx, 9 * sy, 26 * sx, 12 * sy), fill=ink)
    draw.rectangle((22 * sx, 7 * sy, 24 * sx, 9 * sy), fill=red)
    draw.arc((15 * sx, 15 * sy, 23 * sx, 18 * sy), 200, 340, fill=(60, 90, 150, 255), width=max(1, int(sx)))
    draw.arc((23 * sx, 15 * sy, 31 * sx, 18 * sy), 200, 340, fill=(60, 90, 150, 255), width=max(1, int(sx)))
    for y in (8, 12):
        draw.line([(33 * sx, y * sy), (39 * sx, y * sy)], fill=ink, width=max(1, int(sy)))
    return image


def harbour_fare_box(paid):
    """The ferry's fare box by the berth (52 x 96): a green-painted iron box with a brass ticket slot and a
    domed lid on a short iron post with a foot; paid, a ticket's red-banded corner shows in the slot and a brass
    flag stands up beside the lid."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (52, 96), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    iron, dark, green, light = (60, 62, 66, 255), (22, 24, 28, 255), (46, 96, 64, 255), (96, 150, 110, 255)
    brass, brass_dark = (214, 172, 70, 255), (110, 76, 20, 255)
    draw.ellipse((8, 86, 46, 95), fill=(0, 0, 0, 80))
    draw.rectangle((22, 44, 30, 90), fill=iron, outline=dark)
    draw.line([(24, 46), (24, 88)], fill=(110, 112, 118, 255))
    draw.rectangle((14, 84, 38, 91), fill=iron, outline=dark)
    draw.rectangle((6, 18, 46, 48), fill=green, outline=dark, width=2)
    draw.line([(9, 21), (9, 45)], fill=light, width=2)
    draw.line([(43, 21), (43, 45)], fill=(28, 60, 40, 255), width=2)
    draw.chord((5, 8, 47, 28), 180, 360, fill=green, outline=dark, width=2)
    draw.arc((10, 11, 40, 25), 200, 260, fill=light, width=2)
    draw.rectangle((13, 26, 39, 31), fill=brass, outline=brass_dark)
    draw.rectangle((16, 27, 36, 30), fill=dark)
    draw.rectangle((20, 36, 32, 44), fill=brass, outline=brass_dark)
    draw.line([(22, 40), (30, 40)], fill=brass_dark, width=2)
    if paid:
        draw.polygon([(18, 27), (30, 27), (29, 22), (19, 23)], fill=(238, 226, 190, 255), outline=dark)
        draw.line([(19, 24), (29, 23)], fill=(170, 40, 30, 255), width=2)
        draw.line([(45, 30), (45, 2)], fill=brass_dark, width=2)
        draw.polygon([(45, 2), (51, 5), (45, 9)], fill=brass, outline=brass_dark)
    return image


INVENTORY_PICTURES.update({
    "ferry_ticket.png": lambda: ferry_ticket(44, 24),
    "ferry_ticket_icon.png": lambda: ferry_ticket(88, 48),
    "harbour_fare_box.png": lambda: harbour_fare_box(False),
    "harbour_fare_box_paid.png": lambda: harbour_fare_box(True),
    "lantern_glass_belt.png": lambda: lantern_glass_belt(),
    "ferry_ticket_pocket.png": lambda: ferry_ticket_pocket(),
})


def ferry_ticket_pocket():
    """The ferry ticket as the coat pocket's round place shows it (60 x 60): the card across its middle."""
    from PIL import Image
    image = Image.new("RGBA", (60, 60), (0, 0, 0, 0))
    ticket = ferry_ticket(48, 26)
    image.paste(ticket, (6, 17), ticket)
    return image


def lantern_glass_belt():
    """The lantern glass as the tool belt's slot shows it (60 x 60): the glass drawn smaller, upright in the
    middle, so that it sits inside the slot's brass ring."""
    from PIL import Image
    image = Image.new("RGBA", (60, 60), (0, 0, 0, 0))
    glass = chain_glass(30, 42)
    image.paste(glass, (15, 9), glass)
    return image


# ---- The gallery: a long room on a scroller, the butler who walks it, his bell and the chat panel's parchment.

def gallery_background():
    """The gallery (2048 x 768): a long panelled wall with four framed paintings under picture lamps, a
    wainscot, a parquet floor, the archway back to the hall at the left end and the tall door at the right."""
    from PIL import Image, ImageDraw
    import math
    image = Image.new("RGB", (2048, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 2048, 520), (54, 70, 60), (86, 104, 88))
    for x in range(0, 2048, 128):
        draw.line([(x, 0), (x, 520)], fill=(62, 80, 68), width=3)
        draw.line([(x + 3, 0), (x + 3, 520)], fill=(98, 118, 100), width=1)
    # The wainscot and its rail.
    scene_vertical_gradient(draw, (0, 420, 2048, 520), (90, 56, 32), (64, 38, 20))
    for x in range(20, 2048, 160):
        scene_shaded_box(draw, (x, 432, x + 130, 510), (98, 62, 36), (40, 24, 12), bevel=3)
    draw.rectangle((0, 414, 2047, 424), fill=(140, 96, 52), outline=(60, 36, 18))
    # Parquet in perspective.
    scene_vertical_gradient(draw, (0, 520, 2048, 768), (150, 104, 60), (104, 70, 40))
    for x in range(-600, 2700, 80):
        draw.line([(1024 + (x - 1024) * 0.6, 520), (x, 767)], fill=(96, 62, 34), width=2)
    for y in (560, 610, 670, 740):
        draw.line([(0, y), (2047, y)], fill=(120, 82, 46), width=1)
    # Four paintings in gilt frames, each with a lamp above it.
    scenes = [((58, 84, 126), (220, 200, 120)), ((110, 60, 40), (240, 170, 90)), ((40, 90, 70), (200, 220, 160)),
              ((90, 70, 110), (230, 200, 220))]
    for index, (sky, sun) in enumerate(scenes):
        left = 330 + index * 360
        box = (left, 130, left + 200, 300)
        scene_shaded_box(draw, (box[0] - 14, box[1] - 14, box[2] + 14, box[3] + 14), (196, 156, 64), (90, 64, 20),
                         bevel=4)
        scene_vertical_gradient(draw, box, sky, tuple(min(255, c + 60) for c in sky))
        draw.ellipse((left + 130, 150, left + 170, 190), fill=sun)
        draw.polygon([(left, 300), (left + 70, 220), (left + 120, 260), (left + 200, 200), (left + 200, 300)],
                     fill=tuple(int(c * 0.6) for c in sky))
        draw.rectangle((left + 80, 92, left + 120, 102), fill=(180, 150, 70), outline=(80, 60, 20))
        draw.polygon([(left + 70, 102), (left + 130, 102), (left + 150, 120), (left + 50, 120)],
                     fill=(250, 240, 200))
    # The archway to the hall, left.
    draw.rectangle((30, 160, 210, 520), fill=(120, 110, 96))
    draw.pieslice((30, 70, 210, 250), 180, 360, fill=(120, 110, 96))
    draw.rectangle((52, 170, 188, 520), fill=(34, 26, 20))
    draw.pieslice((52, 92, 188, 228), 180, 360, fill=(34, 26, 20))
    for y in range(170, 520, 40):
        draw.line([(30, y), (52, y)], fill=(80, 72, 62), width=2)
        draw.line([(188, y), (210, y)], fill=(80, 72, 62), width=2)
    # The tall door at the right end, where the butler receives callers.
    scene_shaded_box(draw, (1780, 150, 1960, 522), (110, 66, 34), (40, 22, 10), bevel=4)
    for top in (170, 350):
        scene_shaded_box(draw, (1800, top, 1940, top + 150), (124, 76, 40), (50, 28, 12), bevel=3)
    draw.ellipse((1790, 330, 1806, 346), fill=(220, 190, 90), outline=(90, 70, 20))
    scene_text(draw, (512, 40), "The Gallery", scene_font(40, bold=True), (240, 230, 200), anchor="mm")
    return image


def gallery_archway():
    """The hall's archway to the gallery (160 x 175): a stone arch, the dim gallery behind it with a framed
    picture and its lamp."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (160, 175), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    stone, dark = (150, 140, 124, 255), (70, 62, 52, 255)
    draw.rectangle((0, 70, 159, 174), fill=stone, outline=dark, width=2)
    draw.pieslice((0, 0, 159, 150), 180, 360, fill=stone, outline=dark, width=2)
    draw.rectangle((20, 75, 139, 174), fill=(60, 78, 66, 255))
    draw.pieslice((20, 20, 139, 130), 180, 360, fill=(60, 78, 66, 255))
    draw.rectangle((20, 140, 139, 174), fill=(120, 84, 48, 255))
    draw.rectangle((56, 70, 104, 110), fill=(196, 156, 64, 255), outline=(90, 64, 20, 255), width=2)
    draw.rectangle((62, 76, 98, 104), fill=(80, 100, 140, 255))
    draw.polygon([(66, 62), (94, 62), (100, 68), (60, 68)], fill=(250, 240, 200, 255))
    for y in range(84, 174, 24):
        draw.line([(0, y), (20, y)], fill=dark, width=2)
        draw.line([(139, y), (159, y)], fill=dark, width=2)
    return image


def gallery_bell():
    """The butler's brass hand bell (70 x 90) on its round wooden stand."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (70, 90), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((6, 76, 64, 89), fill=(70, 44, 24, 255), outline=(30, 18, 8, 255), width=2)
    draw.rectangle((29, 6, 41, 30), fill=(60, 36, 20, 255), outline=(24, 12, 4, 255), width=2)
    draw.ellipse((27, 0, 43, 12), fill=(80, 50, 28, 255), outline=(24, 12, 4, 255), width=2)
    draw.polygon([(22, 30), (48, 30), (58, 74), (12, 74)], fill=(200, 160, 60, 255), outline=(100, 70, 20, 255))
    draw.polygon([(26, 34), (32, 34), (24, 70), (17, 70)], fill=(245, 220, 140, 255))
    draw.ellipse((10, 68, 60, 80), fill=(170, 130, 40, 255), outline=(100, 70, 20, 255), width=2)
    draw.ellipse((31, 74, 39, 84), fill=(90, 64, 20, 255))
    return image


def butler(pose):
    """The butler (90 x 200): bald with grey side hair, a black tailcoat over a white shirt and waistcoat,
    standing to the front ("idle"), walking in profile ("walk_left", "walk_right", mirrored) or turning from
    the walk to the front ("turn")."""
    from PIL import Image, ImageDraw, ImageOps
    image = Image.new("RGBA", (90, 200), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    coat, coat_light, outline = (30, 30, 38, 255), (60, 60, 72, 255), (8, 8, 12, 255)
    skin, shirt = (232, 190, 160, 255), (240, 240, 236, 255)
    draw.ellipse((18, 188, 72, 199), fill=(0, 0, 0, 80))
    if pose == "idle" or pose == "turn":
        narrow = 6 if pose == "turn" else 0
        # Legs, then the coat with its tails, the shirt front and bow tie, arms at the sides.
        draw.rectangle((30 + narrow, 130, 43, 190), fill=coat, outline=outline)
        draw.rectangle((47, 130, 60 - narrow, 190), fill=coat, outline=outline)
        draw.ellipse((26 + narrow, 184, 46, 196), fill=outline)
        draw.ellipse((44, 184, 64 - narrow, 196), fill=outline)
        draw.polygon([(20 + narrow, 56), (70 - narrow, 56), (74 - narrow, 150), (16 + narrow, 150)], fill=coat,
                     outline=outline)
        draw.polygon([(36, 56), (54, 56), (50, 120), (40, 120)], fill=shirt, outline=(150, 150, 150, 255))
        draw.polygon([(39, 80), (51, 80), (49, 118), (41, 118)], fill=(120, 30, 40, 255))
        draw.polygon([(38, 58), (45, 62), (52, 58), (52, 66), (45, 62), (38, 66)], fill=outline)
        draw.rectangle((22 + narrow, 60, 30 + narrow, 130), fill=coat_light, outline=outline)
        draw.rectangle((60 - narrow, 60, 68 - narrow, 130), fill=coat_light, outline=outline)
        draw.ellipse((21 + narrow, 126, 31 + narrow, 138), fill=(250, 250, 250, 255), outline=outline)
        draw.ellipse((59 - narrow, 126, 69 - narrow, 138), fill=(250, 250, 250, 255), outline=outline)
        draw.rectangle((39, 44, 51, 58), fill=skin, outline=outline)
        draw.ellipse((28, 8, 62, 48), fill=skin, outline=outline, width=2)
        draw.arc((28, 14, 62, 44), 140, 220, fill=(170, 170, 170, 255), width=5)
        draw.arc((28, 14, 62, 44), 320, 40, fill=(170, 170, 170, 255), width=5)
        draw.ellipse((37, 24, 41, 29), fill=outline)
        draw.ellipse((49, 24, 53, 29), fill=outline)
        draw.arc((38, 30, 52, 40), 20, 160, fill=(120, 60, 50, 255), width=2)
        draw.line([(40, 22), (52, 20)] if pose == "turn" else [(36, 21), (42, 20)], fill=(120, 120, 120, 255))
        return image
    # In profile, facing left: one leg forward, the other back, the coat's tails behind.
    draw.polygon([(40, 130), (50, 130), (34, 190), (22, 190)], fill=coat, outline=outline)
    draw.polygon([(44, 130), (54, 130), (66, 190), (54, 190)], fill=coat_light, outline=outline)
    draw.ellipse((14, 184, 38, 196), fill=outline)
    draw.ellipse((50, 184, 72, 196), fill=outline)
    draw.polygon([(30, 56), (60, 56), (70, 150), (56, 160), (30, 140)], fill=coat, outline=outline)
    draw.polygon([(28, 58), (36, 58), (38, 110), (30, 110)], fill=shirt, outline=(150, 150, 150, 255))
    draw.polygon([(40, 62), (52, 62), (40, 110), (30, 116)], fill=coat_light, outline=outline)
    draw.ellipse((26, 106, 38, 118), fill=(250, 250, 250, 255), outline=outline)
    draw.rectangle((38, 44, 50, 58), fill=skin, outline=outline)
    draw.ellipse((26, 8, 58, 48), fill=skin, outline=outline, width=2)
    draw.polygon([(27, 26), (20, 32), (27, 34)], fill=skin, outline=outline)
    draw.arc((34, 14, 62, 44), 300, 60, fill=(170, 170, 170, 255), width=6)
    draw.ellipse((32, 22, 36, 27), fill=outline)
    draw.line([(30, 38), (36, 38)], fill=(120, 60, 50, 255), width=2)
    if pose == "walk_right":
        image = ImageOps.mirror(image)
    return image


def chat_panel():
    """The chat panel's parchment (640 x 240) in a dark wooden frame: a darker band where the header's two lines
    sit, faint rules under the three options."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (640, 240), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 639, 239), radius=14, fill=(70, 44, 24, 240), outline=(30, 18, 8, 255), width=3)
    draw.rounded_rectangle((10, 10, 629, 229), radius=10, fill=(236, 220, 180, 245), outline=(150, 120, 70, 255),
                           width=2)
    draw.rounded_rectangle((16, 14, 623, 90), radius=8, fill=(214, 192, 144, 255))
    draw.line([(30, 93), (610, 93)], fill=(150, 120, 70, 255), width=2)
    for y in (138, 182):
        draw.line([(40, y), (600, y)], fill=(220, 200, 160, 255), width=1)
    return image


GALLERY_PICTURES = {
    "gallery_background.png": gallery_background,
    "gallery_archway.png": gallery_archway,
    "gallery_bell.png": gallery_bell,
    "butler_idle.png": lambda: butler("idle"),
    "butler_walk_left.png": lambda: butler("walk_left"),
    "butler_walk_right.png": lambda: butler("walk_right"),
    "butler_walk_right_to_idle.png": lambda: butler("turn"),
    "chat_panel.png": chat_panel,
}


def write_gallery_art(folder):
    for name, draw in GALLERY_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)


def write_inventory_art(folder):
    for name, draw in INVENTORY_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


# ---- The strategy guide: grandfather's walkthrough notebook lying open on his desk, its page-turn arrows and
# plaques, the HUD's button that opens it (a small green notebook with a gold question mark), and the step
# picture of the hall's big door swung open by its lever, full size for the pop-up and as a thumbnail.

def guide_background():
    """The guide's screen (1024 x 768): a dark desk with one parchment notebook page on it, a red ribbon
    marker and the binding's rings along the top, ruled faintly."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 1024, 768), (70, 42, 24), (40, 22, 12))
    for y in range(20, 768, 37):
        draw.arc((-200, y - 40, 1224, y + 40), 10, 170, fill=(84, 52, 30), width=2)
    draw.rounded_rectangle((190, 48, 850, 708), radius=10, fill=(25, 14, 8))
    scene_vertical_gradient(draw, (182, 40, 842, 700), (246, 238, 214), (222, 208, 176))
    draw.rounded_rectangle((182, 40, 842, 700), radius=10, outline=(120, 95, 60), width=3)
    for y in range(176, 590, 40):
        draw.line([(214, y), (810, y)], fill=(214, 206, 214))
    draw.line([(632, 130), (632, 580)], fill=(200, 150, 140), width=2)
    for x in range(222, 820, 44):
        draw.ellipse((x, 28, x + 16, 52), outline=(110, 110, 118), width=4)
        draw.arc((x + 2, 30, x + 14, 50), 180, 300, fill=(220, 220, 230), width=2)
    draw.polygon([(198, 40), (222, 40), (222, 118), (210, 106), (198, 118)], fill=(160, 30, 30), outline=(80, 10, 10))
    return image


def guide_button(over):
    """The HUD's guide button (56 x 56): a small green cloth notebook with a gold question mark, brighter under
    the pointer."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (56, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((14, 9, 48, 50), fill=(238, 228, 200), outline=(120, 100, 70))
    scene_shaded_box(draw, (6, 5, 44, 51), (60, 130, 75) if over else (40, 100, 55), (15, 40, 20), radius=3, bevel=3)
    for y in range(9, 50, 7):
        draw.ellipse((3, y, 11, y + 5), outline=(190, 190, 200), width=2)
    draw.text((17, 10), "?", font=scene_font(30, bold=True), fill=(60, 35, 10))
    draw.text((15, 8), "?", font=scene_font(30, bold=True), fill=(235, 200, 90) if over else (215, 175, 70))
    return image


def guide_arrow(direction, over):
    """A page-turn arrow (48 x 48) in brown ink and gold, lighter under the pointer."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = [(6, 16), (26, 16), (26, 5), (44, 24), (26, 43), (26, 32), (6, 32)]
    if direction < 0:
        points = [(48 - x, y) for x, y in points]
    draw.polygon([(x + 2, y + 2) for x, y in points], fill=(60, 40, 20, 160))
    draw.polygon(points, fill=(230, 185, 90) if over else (190, 140, 60), outline=(90, 55, 20))
    draw.line([points[0], points[1]], fill=(250, 225, 150), width=2)
    return image


def guide_plaque(width, height, over):
    """A wooden plaque with a gold rim that the engine writes a caption on; lighter under the pointer."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, width - 1, height - 1), (150, 100, 55) if over else (120, 78, 40), (50, 30, 12),
                     radius=10, bevel=3)
    draw.rounded_rectangle((5, 5, width - 7, height - 7), radius=8, outline=(215, 175, 70), width=1)
    return image


def guide_door(width, height):
    """The hall's big door swung open by its lever: the stone frame, the open oak leaf, the lit passage behind,
    and the lever pulled over on the floor beside it (drawn at 360 x 260 and scaled for the thumbnail)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (360, 260), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 359, 259), fill=(238, 222, 180), outline=(120, 95, 55), width=3)
    scene_vertical_gradient(draw, (6, 6, 354, 200), (160, 150, 135), (120, 110, 98))
    draw.rectangle((6, 200, 354, 254), fill=(110, 80, 50))
    door = hall_door(True).resize((102, 204))
    image.alpha_composite(door, (150, 10))
    lever = hall_lever().transpose(0).resize((60, 90))
    image.alpha_composite(lever, (60, 140))
    draw.line([(120, 190), (150, 150)], fill=(200, 40, 30), width=3)
    draw.polygon([(150, 150), (138, 156), (146, 162)], fill=(200, 40, 30))
    draw.rectangle((0, 0, 359, 259), outline=(120, 95, 55), width=3)
    return image if (width, height) == (360, 260) else image.resize((width, height))


GUIDE_PICTURES = {
    "guide_background.png": guide_background,
    "guide_button.png": lambda: guide_button(False),
    "guide_button_over.png": lambda: guide_button(True),
    "guide_previous.png": lambda: guide_arrow(-1, False),
    "guide_previous_over.png": lambda: guide_arrow(-1, True),
    "guide_next.png": lambda: guide_arrow(1, False),
    "guide_next_over.png": lambda: guide_arrow(1, True),
    "guide_plaque.png": lambda: guide_plaque(200, 44, False),
    "guide_plaque_over.png": lambda: guide_plaque(200, 44, True),
    "guide_chapter.png": lambda: guide_plaque(400, 56, False),
    "guide_chapter_over.png": lambda: guide_plaque(400, 56, True),
    "door.png": lambda: guide_door(360, 260),
    "door_thumb.png": lambda: guide_door(150, 108),
}


def write_guide_art(folder):
    for name, draw in GUIDE_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


# ---- The study's desk seen from above, the "Desk" hidden-object scene: a leather blotter on the wood, letters,
# a candle stub, an inkpot and grandfather's clutter, among which lie the ten things to find (a pocket watch, a
# magnifying glass, a fountain pen and seven more blended into the picture, each its own picture at
# DESK_SCENE_ITEMS), the covers lying over parts of some, and the parchment strip of the scene's list.

DESK_SCENE_ITEMS = {
    "deskho_watch.png": (210, 260, 72, 88),
    "deskho_glass.png": (590, 430, 110, 64),
    "deskho_pen.png": (760, 200, 120, 28),
    # The seven found among the clutter: each turned, scaled and tinted towards what lies around it (the
    # angle in degrees, the tint and how much of it) by desk_scene_blend.
    "deskho_cog.png": (420, 150, 56, 56),
    "deskho_spectacles.png": (300, 420, 84, 44),
    "deskho_thimble.png": (882, 330, 36, 42),
    "deskho_stamp.png": (478, 330, 46, 54),
    "deskho_scissors.png": (640, 112, 74, 52),
    "deskho_knight.png": (108, 470, 42, 58),
    "deskho_shell.png": (842, 518, 56, 46),
}
# How each of the seven is laid into the picture: turned by degrees, tinted towards a colour by a share.
DESK_SCENE_BLENDS = {
    "deskho_cog.png": (25, (52, 90, 60), 0.35),
    "deskho_spectacles.png": (-14, (235, 225, 200), 0.15),
    "deskho_thimble.png": (8, (126, 78, 40), 0.3),
    "deskho_stamp.png": (12, (235, 225, 200), 0.2),
    "deskho_scissors.png": (-28, (52, 90, 60), 0.3),
    "deskho_knight.png": (-6, (110, 66, 34), 0.35),
    "deskho_shell.png": (20, (126, 78, 40), 0.25),
}
# The things drawn over parts of items (covers, no input): the letter's torn corner over the stamp, a closed
# book over the scissors' blades, a leaf of blotting paper over the knight's foot.
DESK_SCENE_COVERS = {
    "deskho_cover_paper.png": (496, 360, 70, 48),
    "deskho_cover_book.png": (676, 100, 110, 70),
    "deskho_cover_blotting.png": (92, 512, 90, 40),
}


def desk_scene_background():
    """The desk top filling the screen: wood grain, a green blotter, a letter, a sealed envelope, an inkpot and
    a candle stub, with the list strip's and the way back's place left plain below the blotter."""
    import random
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (1024, 768))
    draw = ImageDraw.Draw(image)
    scene_vertical_gradient(draw, (0, 0, 1024, 768), (126, 78, 40), (96, 58, 28))
    rng = random.Random(75)
    for _ in range(90):
        y = rng.randrange(0, 768)
        draw.arc((rng.randrange(-400, 900), y - 30, rng.randrange(400, 1500), y + 30), 180, 360,
                 fill=(108, 64, 32), width=1)
    draw.rectangle((0, 0, 1023, 767), outline=(50, 30, 12), width=6)
    scene_shaded_box(draw, (140, 100, 880, 580), (52, 90, 60), (20, 40, 24), radius=6, bevel=5)
    draw.rectangle((152, 112, 868, 568), outline=(150, 120, 60), width=2)
    # A letter at a slant and an envelope with a red seal.
    draw.polygon([(330, 160), (520, 140), (545, 380), (355, 400)], fill=(235, 225, 200), outline=(120, 100, 70))
    for row in range(9):
        y = 180 + row * 22
        draw.line([(350, y + 2 - row * 0.1), (515, y - 16 + 0.5 * row)], fill=(90, 80, 110), width=1)
    draw.polygon([(610, 150), (720, 150), (720, 220), (610, 220)], fill=(225, 210, 175), outline=(110, 90, 60))
    draw.line([(610, 150), (665, 190), (720, 150)], fill=(110, 90, 60), width=2)
    draw.ellipse((654, 180, 676, 202), fill=(170, 30, 30), outline=(90, 10, 10))
    # An inkpot and a candle stub on a dish.
    draw.ellipse((430, 470, 500, 500), fill=(20, 20, 30))
    scene_shaded_box(draw, (438, 430, 492, 490), (30, 30, 45), (10, 10, 14), radius=6, bevel=3)
    draw.ellipse((448, 424, 482, 440), fill=(60, 60, 80), outline=(10, 10, 14))
    draw.ellipse((240, 440, 330, 480), fill=(190, 150, 60), outline=(90, 65, 15), width=2)
    draw.rounded_rectangle((272, 412, 298, 462), radius=4, fill=(240, 232, 210), outline=(190, 180, 150))
    draw.line([(285, 412), (286, 404)], fill=(30, 20, 10), width=2)
    desk_scene_clutter(draw, rng)
    scene_text(draw, (512, 46), "Grandfather's desk", scene_font(34, bold=True), (240, 230, 200), anchor="mm")
    return image


def desk_scene_clutter(draw, rng):
    """Grandfather's clutter on and around the blotter, drawn into the background (outlined, shaded from the
    top left): coins, buttons, paper clips, pencils, spent matches, screws, stamps' torn paper, a ruler, a
    teacup's ring, string, a cork, a few books and cards; it keeps clear of the list strip and of the three
    places the screenshot test reads the picture at."""
    keep_clear = [(40, 280, 80, 320), (680, 400, 720, 440), (492, 570, 532, 610)]

    def clear(box):
        return all(box[2] < k[0] or box[0] > k[2] or box[3] < k[1] or box[1] > k[3] for k in keep_clear)

    placed = 0
    # Books lying flat, outlined, with a lighter top edge.
    for box, colour in (((890, 120, 990, 250), (120, 40, 36)), ((20, 120, 120, 240), (40, 70, 120)),
                        ((900, 400, 1000, 470), (70, 100, 50))):
        scene_shaded_box(draw, box, colour, (20, 12, 6), radius=3, bevel=4)
        draw.line([(box[0] + 6, box[1] + 8), (box[2] - 6, box[1] + 8)], fill=(230, 210, 150), width=2)
        placed += 1
    # Coins and buttons.
    for _ in range(9):
        x, y, r = rng.randrange(160, 860), rng.randrange(110, 560), rng.randrange(7, 13)
        box = (x - r, y - r, x + r, y + r)
        if not clear(box):
            continue
        if rng.random() < 0.5:
            draw.ellipse(box, fill=(200, 160, 60), outline=(90, 60, 15), width=2)
            draw.arc((x - r + 3, y - r + 3, x + r - 3, y + r - 3), 200, 260, fill=(250, 225, 140), width=2)
        else:
            colour = rng.choice([(150, 40, 40), (40, 60, 120), (230, 225, 210), (40, 40, 40)])
            draw.ellipse(box, fill=colour, outline=(20, 15, 10), width=2)
            for dx, dy in ((-3, -3), (3, -3), (-3, 3), (3, 3)):
                draw.ellipse((x + dx - 1, y + dy - 1, x + dx + 1, y + dy + 1), fill=(20, 15, 10))
        placed += 1
    # Pencils, matches and screws at angles.
    import math
    for _ in range(10):
        x, y = rng.randrange(170, 850), rng.randrange(120, 550)
        angle = rng.uniform(0, math.pi)
        length = rng.choice([26, 40, 70])
        x2, y2 = x + length * math.cos(angle), y + length * math.sin(angle)
        box = (min(x, x2), min(y, y2), max(x, x2), max(y, y2))
        if not clear(box):
            continue
        if length == 70:
            draw.line([(x, y), (x2, y2)], fill=(40, 30, 10), width=8)
            draw.line([(x, y), (x2, y2)], fill=(220, 180, 60), width=5)
            draw.ellipse((x2 - 3, y2 - 3, x2 + 3, y2 + 3), fill=(60, 50, 50))
        elif length == 40:
            draw.line([(x, y), (x2, y2)], fill=(230, 210, 160), width=3)
            draw.ellipse((x - 3, y - 3, x + 3, y + 3), fill=(40, 30, 30))
        else:
            draw.line([(x, y), (x2, y2)], fill=(60, 60, 66), width=5)
            draw.line([(x, y), (x2, y2)], fill=(170, 170, 180), width=2)
        placed += 1
    # Paper clips, string and torn scraps of paper.
    for _ in range(6):
        x, y = rng.randrange(180, 840), rng.randrange(130, 540)
        box = (x, y, x + 30, y + 14)
        if not clear(box):
            continue
        draw.rounded_rectangle(box, radius=6, outline=(120, 125, 135), width=2)
        draw.rounded_rectangle((x + 5, y + 3, x + 24, y + 11), radius=4, outline=(170, 175, 185), width=1)
        placed += 1
    for _ in range(4):
        x, y = rng.randrange(180, 820), rng.randrange(130, 520)
        box = (x, y, x + 50, y + 40)
        if not clear(box):
            continue
        draw.polygon([(x, y + 6), (x + 44, y), (x + 50, y + 34), (x + 8, y + 40)], fill=(228, 218, 190),
                     outline=(130, 110, 80))
        draw.line([(x + 8, y + 16), (x + 40, y + 12)], fill=(110, 100, 130))
        placed += 1
    points = [(150, 540), (210, 520), (260, 548), (330, 530), (380, 556)]
    draw.line(points, fill=(200, 190, 160), width=3, joint="curve")
    # A ruler along the blotter's top edge, a teacup's ring, a cork and a playing card.
    scene_shaded_box(draw, (160, 96, 420, 112), (215, 190, 120), (100, 80, 40), radius=2, bevel=2)
    for x in range(166, 416, 10):
        draw.line([(x, 96), (x, 102 if (x - 166) % 50 else 106)], fill=(80, 60, 30))
    draw.ellipse((740, 300, 800, 330), outline=(90, 55, 30), width=3)
    scene_shaded_box(draw, (640, 500, 666, 530), (190, 150, 100), (90, 60, 30), radius=5, bevel=2)
    draw.polygon([(780, 360), (830, 352), (840, 420), (790, 428)], fill=(245, 240, 230), outline=(60, 50, 40))
    draw.text((792, 366), "7", fill=(170, 30, 30))
    return placed + 6


# The list strip's width: from beside the way back (140) to short of the HUD's compass (882), which with the
# hint button stands over every scene's bottom right.
DESK_LIST_WIDTH = 736


def desk_scene_list():
    """The scene's list strip (DESK_LIST_WIDTH x 100, above the HUD's bar, between the way back and the HUD's
    compass): parchment with rolled ends and a thin brown rule."""
    from PIL import Image, ImageDraw
    width = DESK_LIST_WIDTH
    image = Image.new("RGBA", (width, 100), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((18, 8, width - 19, 95), fill=(232, 214, 170, 255), outline=(120, 90, 50, 255), width=2)
    for x in (2, width - 20):
        draw.rounded_rectangle((x, 2, x + 18, 99), radius=9, fill=(210, 186, 136, 255), outline=(120, 90, 50, 255),
                               width=2)
    draw.line([(34, 20), (width - 34, 20)], fill=(170, 130, 80, 255), width=1)
    return image


def desk_scene_watch():
    """A brass pocket watch on its chain: a case with a crown, a white dial with two hands and twelve marks."""
    import math
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", DESK_SCENE_ITEMS["deskho_watch.png"][2:], (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    brass, dark = (210, 165, 60, 255), (95, 65, 15, 255)
    draw.rectangle((32, 4, 40, 14), fill=brass, outline=dark)
    draw.ellipse((4, 12, 68, 76), fill=brass, outline=dark, width=2)
    draw.ellipse((11, 19, 61, 69), fill=(250, 246, 232, 255), outline=dark)
    for hour in range(12):
        angle = math.pi * 2 * hour / 12
        draw.line([(36 + 20 * math.cos(angle), 44 + 20 * math.sin(angle)),
                   (36 + 23 * math.cos(angle), 44 + 23 * math.sin(angle))], fill=(40, 30, 20, 255), width=2)
    draw.line([(36, 44), (36, 28)], fill=(30, 20, 10, 255), width=2)
    draw.line([(36, 44), (48, 50)], fill=(30, 20, 10, 255), width=2)
    draw.arc((8, 16, 64, 72), 200, 250, fill=(250, 225, 140, 255), width=2)
    for i in range(5):
        draw.ellipse((30 - i * 6, 76 + (i % 2) * 3, 36 - i * 6, 82 + (i % 2) * 3), outline=dark, width=2)
    return image


def desk_scene_glass():
    """A magnifying glass: a brass-rimmed lens with a highlight and a turned wooden handle."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", DESK_SCENE_ITEMS["deskho_glass.png"][2:], (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([(56, 34), (104, 52)], fill=(90, 50, 20, 255), width=12)
    draw.line([(58, 32), (102, 48)], fill=(150, 95, 50, 255), width=4)
    draw.ellipse((2, 2, 62, 62), fill=(200, 160, 60, 255), outline=(95, 65, 15, 255), width=2)
    draw.ellipse((9, 9, 55, 55), fill=(190, 220, 235, 200), outline=(120, 90, 30, 255))
    draw.arc((14, 14, 50, 50), 200, 260, fill=(255, 255, 255, 255), width=4)
    return image


def desk_scene_pen():
    """A black fountain pen lying across the desk: a gold nib, a barrel with a gold band and a clip."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", DESK_SCENE_ITEMS["deskho_pen.png"][2:], (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(0, 14), (18, 8), (18, 20)], fill=(220, 180, 70, 255), outline=(100, 70, 15, 255))
    draw.line([(2, 14), (16, 14)], fill=(80, 55, 10, 255))
    draw.rounded_rectangle((18, 6, 116, 22), radius=7, fill=(25, 25, 32, 255), outline=(5, 5, 8, 255))
    draw.rectangle((62, 6, 68, 22), fill=(220, 180, 70, 255))
    draw.line([(72, 4), (108, 4)], fill=(220, 180, 70, 255), width=3)
    draw.line([(24, 9), (110, 9)], fill=(90, 90, 110, 255), width=2)
    return image


def desk_scene_blend(name, draw_item):
    """The item drawn at twice its size, turned, brought to its box and tinted towards the colour around it,
    so that it sits in the picture rather than on it (its outline still reads)."""
    from PIL import Image
    angle, tint, share = DESK_SCENE_BLENDS[name]
    width, height = DESK_SCENE_ITEMS[name][2:]
    big = draw_item(2 * width, 2 * height).rotate(angle, resample=Image.BICUBIC, expand=True)
    big = big.crop(big.getbbox()) if big.getbbox() else big
    scale = min(width / float(big.width), height / float(big.height))
    small = big.resize((max(1, int(big.width * scale)), max(1, int(big.height * scale))), Image.LANCZOS)
    pixels = small.load()
    for y in range(small.height):
        for x in range(small.width):
            r, g, b, a = pixels[x, y]
            pixels[x, y] = (int(r + (tint[0] - r) * share), int(g + (tint[1] - g) * share),
                            int(b + (tint[2] - b) * share), a)
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    image.alpha_composite(small, ((width - small.width) // 2, (height - small.height) // 2))
    return image


def desk_item_cog(width, height):
    """A clock's brass cog: twelve teeth, a rim, four spokes and a hub, shaded from the top left."""
    import math
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    cx, cy, r = width / 2.0, height / 2.0, min(width, height) / 2.0 - 2
    teeth = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        radius = r if (i // 2) % 2 == 0 else r * 0.82
        teeth.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    draw.polygon(teeth, fill=(205, 160, 60, 255), outline=(90, 60, 15, 255))
    draw.ellipse((cx - r * 0.62, cy - r * 0.62, cx + r * 0.62, cy + r * 0.62), fill=(0, 0, 0, 0),
                 outline=(90, 60, 15, 255), width=max(1, int(r * 0.08)))
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        draw.line([(cx, cy), (cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a))], fill=(180, 135, 45, 255),
                  width=max(2, int(r * 0.14)))
    draw.ellipse((cx - r * 0.18, cy - r * 0.18, cx + r * 0.18, cy + r * 0.18), fill=(230, 195, 100, 255),
                 outline=(90, 60, 15, 255))
    draw.arc((cx - r * 0.9, cy - r * 0.9, cx + r * 0.9, cy + r * 0.9), 200, 250, fill=(250, 225, 140, 255),
             width=max(1, int(r * 0.08)))
    return image


def desk_item_spectacles(width, height):
    """Round wire spectacles: two rims with pale lenses and glints, a bridge and folded temples."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = width / 84.0
    for x0 in (4, 46):
        draw.ellipse((x0 * s, 6 * s, (x0 + 34) * s, 38 * s), fill=(200, 220, 230, 110), outline=(60, 50, 40, 255),
                     width=max(1, int(3 * s)))
        draw.arc(((x0 + 6) * s, 11 * s, (x0 + 24) * s, 28 * s), 200, 260, fill=(255, 255, 255, 255),
                 width=max(1, int(2 * s)))
    draw.arc((36 * s, 12 * s, 48 * s, 26 * s), 180, 360, fill=(60, 50, 40, 255), width=max(1, int(3 * s)))
    draw.line([(4 * s, 16 * s), (0, 30 * s)], fill=(60, 50, 40, 255), width=max(1, int(2 * s)))
    draw.line([(80 * s, 16 * s), (width - 1, 30 * s)], fill=(60, 50, 40, 255), width=max(1, int(2 * s)))
    return image


def desk_item_thimble(width, height):
    """A silver thimble: a tapered cup dimpled in rows, shaded from the left, with a rolled rim."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    sx, sy = width / 36.0, height / 42.0
    for i in range(24):
        shade = 1.2 - 0.6 * i / 24.0
        x = 6 + i
        draw.line([(x * sx, (6 + abs(i - 12) * 0.2) * sy), (x * sx - (i - 12) * 0.15 * sx, 36 * sy)],
                  fill=(int(190 * shade), int(195 * shade), int(205 * shade), 255), width=max(1, int(sx) + 1))
    draw.chord((6 * sx, 0, 30 * sx, 14 * sy), 180, 360, fill=(200, 205, 215, 255), outline=(60, 62, 70, 255))
    draw.polygon([(6 * sx, 7 * sy), (30 * sx, 7 * sy), (33 * sx, 36 * sy), (3 * sx, 36 * sy)], outline=(60, 62, 70, 255))
    for row in range(4):
        for col in range(5):
            x, y = (9 + col * 4.5) * sx, (11 + row * 6) * sy
            draw.ellipse((x, y, x + 2 * sx, y + 2 * sy), fill=(100, 104, 112, 255))
    draw.rounded_rectangle((1 * sx, 34 * sy, 35 * sx, 41 * sy), radius=int(3 * sx), fill=(175, 180, 190, 255),
                           outline=(60, 62, 70, 255))
    return image


def desk_item_stamp(width, height):
    """A postage stamp: a perforated white edge round a red picture of a lighthouse, outlined."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    sx, sy = width / 46.0, height / 54.0
    draw.rectangle((2 * sx, 2 * sy, 44 * sx, 52 * sy), fill=(245, 240, 225, 255), outline=(120, 110, 90, 255))
    for i in range(9):
        for x, y in (((4 + i * 4.6) * sx, 2 * sy), ((4 + i * 4.6) * sx, 52 * sy)):
            draw.ellipse((x - 1.5 * sx, y - 1.5 * sy, x + 1.5 * sx, y + 1.5 * sy), fill=(0, 0, 0, 0))
    draw.rectangle((7 * sx, 7 * sy, 39 * sx, 40 * sy), fill=(190, 50, 40, 255), outline=(90, 20, 15, 255))
    draw.polygon([(20 * sx, 36 * sy), (26 * sx, 36 * sy), (24.5 * sx, 14 * sy), (21.5 * sx, 14 * sy)],
                 fill=(245, 235, 215, 255))
    draw.rectangle((20.5 * sx, 10 * sy, 25.5 * sx, 14 * sy), fill=(255, 220, 90, 255))
    draw.text((10 * sx, 42 * sy), "2d", fill=(90, 20, 15, 255))
    return image


def desk_item_scissors(width, height):
    """A pair of steel scissors, open: two blades crossing at a screw and two black finger loops."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    sx, sy = width / 74.0, height / 52.0
    for blade in (((30, 26), (72, 6), (74, 10)), ((30, 26), (72, 46), (74, 42))):
        draw.polygon([(x * sx, y * sy) for x, y in blade], fill=(185, 190, 200, 255), outline=(50, 52, 60, 255))
    for cy in (12, 40):
        draw.ellipse((2 * sx, (cy - 10) * sy, 24 * sx, (cy + 10) * sy), outline=(25, 25, 30, 255),
                     width=max(2, int(4 * sx)))
        draw.line([(22 * sx, cy * sy), (32 * sx, 26 * sy)], fill=(25, 25, 30, 255), width=max(2, int(4 * sx)))
    draw.ellipse((27 * sx, 23 * sy, 33 * sx, 29 * sy), fill=(220, 190, 90, 255), outline=(80, 60, 20, 255))
    return image


def desk_item_knight(width, height):
    """A chess knight in dark wood: a horse's head on a round turned base, outlined, lit from the left."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    sx, sy = width / 42.0, height / 58.0
    head = [(12, 44), (10, 30), (14, 16), (22, 6), (26, 2), (28, 8), (36, 14), (38, 22), (30, 22), (26, 26),
            (32, 44)]
    draw.polygon([(x * sx, y * sy) for x, y in head], fill=(90, 52, 28, 255), outline=(30, 16, 6, 255))
    draw.line([(14 * sx, 18 * sy), (12 * sx, 40 * sy)], fill=(150, 100, 60, 255), width=max(1, int(2 * sx)))
    draw.ellipse((26 * sx, 10 * sy, 29 * sx, 13 * sy), fill=(20, 10, 4, 255))
    draw.rounded_rectangle((6 * sx, 44 * sy, 38 * sx, 56 * sy), radius=int(4 * sx), fill=(100, 60, 32, 255),
                           outline=(30, 16, 6, 255))
    draw.line([(9 * sx, 47 * sy), (35 * sx, 47 * sy)], fill=(160, 110, 70, 255))
    return image


def desk_item_shell(width, height):
    """A scallop shell: ribs fanning from its hinge, pink and cream, with a dark outline."""
    import math
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    cx, cy = width / 2.0, height * 0.86
    r = min(width / 2.0, height * 0.82) - 1
    draw.pieslice((cx - r, cy - r, cx + r, cy + r), 200, 340, fill=(240, 200, 180, 255), outline=(110, 60, 50, 255))
    for k in range(9):
        a = math.radians(205 + k * 16.5)
        draw.line([(cx, cy), (cx + r * math.cos(a), cy + r * math.sin(a))], fill=(200, 130, 110, 255),
                  width=max(1, int(r / 14)))
    draw.polygon([(cx - r * 0.25, cy), (cx + r * 0.25, cy), (cx + r * 0.12, cy - r * 0.2), (cx - r * 0.12, cy - r * 0.2)],
                 fill=(230, 180, 160, 255), outline=(110, 60, 50, 255))
    return image


def desk_cover(name):
    """What lies over part of an item: a torn corner of a letter, a closed green book, a leaf of blotting
    paper; each outlined and shaded so the item under it reads as hidden, not cut."""
    from PIL import Image, ImageDraw
    width, height = DESK_SCENE_COVERS[name][2:]
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if name == "deskho_cover_paper.png":
        draw.polygon([(0, 8), (width - 8, 0), (width - 1, height - 12), (20, height - 1), (8, height - 20)],
                     fill=(235, 225, 200, 255), outline=(120, 100, 70, 255))
        for row in range(3):
            draw.line([(14, 16 + row * 10), (width - 14, 10 + row * 10)], fill=(90, 80, 110, 255))
    elif name == "deskho_cover_book.png":
        scene_shaded_box(draw, (2, 2, width - 3, height - 3), (40, 90, 50), (14, 30, 16), radius=4, bevel=4)
        draw.line([(10, 10), (width - 10, 10)], fill=(220, 200, 130, 255), width=2)
        draw.rectangle((width // 2 - 20, height // 2 - 8, width // 2 + 20, height // 2 + 8), outline=(220, 200, 130, 255))
    else:
        draw.rounded_rectangle((0, 0, width - 1, height - 1), radius=6, fill=(215, 200, 200, 255),
                               outline=(120, 100, 100, 255), width=2)
        draw.line([(8, height // 2), (width - 8, height // 2 - 4)], fill=(80, 70, 110, 160), width=3)
    return image


def desk_scene_label_glow():
    """The soft golden glow behind a hovered name of the list (240 x 48): a rounded band fading to its edges."""
    from PIL import Image, ImageDraw, ImageFilter
    image = Image.new("RGBA", (240, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((8, 8, 231, 39), radius=14, fill=(255, 210, 110, 150))
    return image.filter(ImageFilter.GaussianBlur(4))


DESK_SCENE_PICTURES = {
    "deskho_label_glow.png": desk_scene_label_glow,
    "deskho_background.png": desk_scene_background,
    "deskho_list.png": desk_scene_list,
    "deskho_watch.png": desk_scene_watch,
    "deskho_glass.png": desk_scene_glass,
    "deskho_pen.png": desk_scene_pen,
    "deskho_cog.png": lambda: desk_scene_blend("deskho_cog.png", desk_item_cog),
    "deskho_spectacles.png": lambda: desk_scene_blend("deskho_spectacles.png", desk_item_spectacles),
    "deskho_thimble.png": lambda: desk_scene_blend("deskho_thimble.png", desk_item_thimble),
    "deskho_stamp.png": lambda: desk_scene_blend("deskho_stamp.png", desk_item_stamp),
    "deskho_scissors.png": lambda: desk_scene_blend("deskho_scissors.png", desk_item_scissors),
    "deskho_knight.png": lambda: desk_scene_blend("deskho_knight.png", desk_item_knight),
    "deskho_shell.png": lambda: desk_scene_blend("deskho_shell.png", desk_item_shell),
    "deskho_cover_paper.png": lambda: desk_cover("deskho_cover_paper.png"),
    "deskho_cover_book.png": lambda: desk_cover("deskho_cover_book.png"),
    "deskho_cover_blotting.png": lambda: desk_cover("deskho_cover_blotting.png"),
}


def write_desk_scene_art(folder):
    for name, draw in DESK_SCENE_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


# ---- The study desk's second scene, "Shelf": two small framed pictures torn in halves, whose four halves lie
# among the desk's things (SHELF_SCENE_PIECES); the list shows each picture's empty frame with a slot per half,
# and the two pictures together make the final image, the night ferry coming in under the lit lantern.

SHELF_SCENE_PIECES = {
    "shelfho_ship_left.png": (170, 128, 60, 80),
    "shelfho_ship_right.png": (768, 470, 60, 80),
    "shelfho_lamp_left.png": (560, 248, 50, 90),
    "shelfho_lamp_right.png": (352, 490, 50, 90),
}


def shelf_ship_picture():
    """The ferry picture (120 x 80): a gilt frame round a night sea, a two-masted ship with lit portholes."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (120, 80), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 119, 79), fill=(190, 150, 60, 255), outline=(90, 60, 15, 255), width=2)
    draw.rectangle((7, 7, 112, 72), fill=(25, 40, 80, 255), outline=(110, 80, 25, 255))
    for y in range(52, 72, 5):
        draw.line([(8, y), (111, y + 1)], fill=(50, 80, 130, 255), width=2)
    draw.polygon([(24, 50), (96, 50), (86, 62), (32, 62)], fill=(90, 50, 25, 255), outline=(30, 15, 5, 255))
    for x in (42, 76):
        draw.line([(x, 50), (x, 16)], fill=(60, 35, 15, 255), width=2)
        draw.polygon([(x + 2, 18), (x + 2, 46), (x + 20, 44)], fill=(235, 228, 205, 255), outline=(120, 110, 90, 255))
    for x in (40, 56, 72):
        draw.ellipse((x, 54, x + 5, 59), fill=(255, 210, 90, 255))
    draw.ellipse((96, 12, 106, 22), fill=(245, 240, 200, 255))
    return image


def shelf_lamp_picture():
    """The lantern picture (100 x 90): a gilt frame round a dusk sky, the harbour lantern on its post, lit."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (100, 90), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, 99, 89), fill=(190, 150, 60, 255), outline=(90, 60, 15, 255), width=2)
    draw.rectangle((7, 7, 92, 82), fill=(70, 50, 90, 255), outline=(110, 80, 25, 255))
    draw.ellipse((28, 18, 72, 62), fill=(150, 110, 80, 255))
    draw.rectangle((47, 46, 53, 82), fill=(40, 30, 25, 255))
    draw.polygon([(38, 26), (62, 26), (58, 20), (42, 20)], fill=(30, 30, 35, 255))
    draw.rectangle((40, 26, 60, 46), fill=(255, 200, 80, 255), outline=(30, 30, 35, 255), width=2)
    draw.ellipse((46, 31, 54, 42), fill=(255, 245, 190, 255))
    draw.rectangle((36, 46, 64, 50), fill=(30, 30, 35, 255))
    return image


def shelf_half(picture, left):
    """One torn half of a picture: the left or right half with a ragged inner edge."""
    import random
    from PIL import Image, ImageDraw
    whole = picture()
    width, height = whole.size
    half = whole.crop((0, 0, width // 2, height) if left else (width // 2, 0, width, height))
    mask = Image.new("L", half.size, 255)
    draw = ImageDraw.Draw(mask)
    rng = random.Random(width + (1 if left else 2))
    edge = half.size[0] - 1 if left else 0
    for y in range(0, height, 4):
        bite = rng.randrange(0, 4)
        draw.rectangle((edge - bite, y, edge, y + 3) if left else (0, y, bite, y + 3), fill=0)
    half.putalpha(Image.composite(half.getchannel("A"), Image.new("L", half.size, 0), mask))
    return half


def shelf_frame(size):
    """A picture's empty place in the list: a dark wooden frame with a dashed line where the halves meet."""
    from PIL import Image, ImageDraw
    width, height = size
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle((0, 0, width - 1, height - 1), fill=(120, 80, 40, 255), outline=(50, 30, 10, 255), width=2)
    draw.rectangle((7, 7, width - 8, height - 8), fill=(215, 195, 150, 255), outline=(80, 55, 25, 255))
    for y in range(10, height - 10, 8):
        draw.line([(width // 2, y), (width // 2, y + 4)], fill=(120, 90, 50, 255), width=1)
    return image


def shelf_final():
    """The final image (320 x 180): both pictures hung side by side on a brass-edged plaque with its caption."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (320, 180), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    scene_shaded_box(draw, (0, 0, 319, 179), (110, 70, 35), (40, 22, 8), radius=10, bevel=4)
    draw.rounded_rectangle((8, 8, 311, 171), radius=8, outline=(220, 180, 90), width=2)
    image.alpha_composite(shelf_ship_picture().resize((150, 100)), (22, 22))
    image.alpha_composite(shelf_lamp_picture().resize((112, 100)), (190, 22))
    scene_text(draw, (160, 148), "The night ferry", scene_font(20, bold=True), (245, 230, 190), anchor="mm")
    return image


SHELF_SCENE_PICTURES = {
    "shelfho_ship_left.png": lambda: shelf_half(shelf_ship_picture, True),
    "shelfho_ship_right.png": lambda: shelf_half(shelf_ship_picture, False),
    "shelfho_lamp_left.png": lambda: shelf_half(shelf_lamp_picture, True),
    "shelfho_lamp_right.png": lambda: shelf_half(shelf_lamp_picture, False),
    "shelfho_ship.png": shelf_ship_picture,
    "shelfho_lamp.png": shelf_lamp_picture,
    "shelfho_frame_ship.png": lambda: shelf_frame((120, 80)),
    "shelfho_frame_lamp.png": lambda: shelf_frame((100, 90)),
    "shelfho_final.png": shelf_final,
}


def write_shelf_scene_art(folder):
    for name, draw in SHELF_SCENE_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)

# ---- The hint: a brass magnifying glass on the HUD above the Menu button (lit when the pointer is over it,
# pressed in when clicked), a groove under it that fills while it recharges, the sparkle that flies to what
# the hint is about and a small compass whose needle turns toward it.

def hint_button(state):
    """The hint button (68 x 68): a magnifying glass over a round wooden plate."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (68, 68), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    plate = {"up": (130, 84, 38), "over": (180, 122, 55), "down": (100, 64, 28)}[state]
    offset = 2 if state == "down" else 0
    draw.ellipse((2, 4, 65, 67), fill=(30, 18, 8, 160))
    draw.ellipse((1, 1, 63, 63), fill=plate, outline=(45, 25, 10), width=2)
    draw.arc((6, 6, 58, 58), 200, 290, fill=tuple(min(255, c + 60) for c in plate), width=3)
    lens = (14 + offset, 12 + offset, 44 + offset, 42 + offset)
    draw.line([(40 + offset, 38 + offset), (54 + offset, 54 + offset)], fill=(60, 35, 15), width=9)
    draw.line([(40 + offset, 38 + offset), (53 + offset, 53 + offset)], fill=(150, 95, 40), width=5)
    glass = (190, 225, 240) if state != "over" else (225, 245, 255)
    draw.ellipse(lens, fill=glass, outline=(215, 170, 70), width=4)
    draw.ellipse((lens[0] - 1, lens[1] - 1, lens[2] + 1, lens[3] + 1), outline=(90, 60, 15), width=1)
    draw.arc((lens[0] + 6, lens[1] + 6, lens[2] - 6, lens[3] - 6), 190, 250, fill=(255, 255, 255), width=3)
    return image


def hint_sparkle():
    """What the hint shows on its object (48 x 48): a four-pointed golden star in a soft glow."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for radius, alpha in ((22, 40), (16, 70), (10, 110)):
        draw.ellipse((24 - radius, 24 - radius, 24 + radius, 24 + radius), fill=(255, 230, 140, alpha))
    star = [(24, 2), (28, 20), (46, 24), (28, 28), (24, 46), (20, 28), (2, 24), (20, 20)]
    draw.polygon(star, fill=(255, 244, 190, 255), outline=(200, 150, 40, 255))
    draw.ellipse((19, 19, 29, 29), fill=(255, 255, 240, 255))
    return image


def hint_compass_face():
    """The compass (56 x 56): a brass case, a pale dial with its four marks."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (56, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 3, 55, 56), fill=(30, 18, 8, 150))
    draw.ellipse((0, 0, 53, 53), fill=(190, 145, 55), outline=(80, 55, 15), width=2)
    draw.ellipse((6, 6, 47, 47), fill=(240, 232, 205), outline=(120, 90, 30), width=2)
    for x0, y0, x1, y1 in ((26, 8, 27, 13), (26, 40, 27, 45), (8, 26, 13, 27), (40, 26, 45, 27)):
        draw.rectangle((x0, y0, x1, y1), fill=(90, 70, 40))
    return image


def hint_compass_needle():
    """The needle (12 x 40), pointing up: red to the tip, dark to the tail, its pivot at the centre."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (12, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(6, 0), (11, 20), (1, 20)], fill=(200, 40, 30), outline=(100, 15, 10))
    draw.polygon([(6, 39), (11, 20), (1, 20)], fill=(60, 55, 60), outline=(25, 20, 25))
    draw.ellipse((3, 17, 8, 22), fill=(215, 175, 70), outline=(90, 60, 15))
    return image


SCENE_PICTURES.update({
    "hud_hint_up.png": lambda: hint_button("up"),
    "hud_hint_over.png": lambda: hint_button("over"),
    "hud_hint_down.png": lambda: hint_button("down"),
    "hint_sparkle.png": hint_sparkle,
    "hint_compass.png": hint_compass_face,
    "hint_needle.png": hint_compass_needle,
})


# ---- The study's book: grandfather's notebook lying on the rug, six pages of 150 x 190 (a green leather
# front cover, four parchment pages in his hand, a back cover), the two ink arrows in the pages' outer
# corners that turn it, and the red ribbon of its bookmark.

BOOK_PAGE_SIZE = (150, 190)


def book_cover(front):
    """A cover of green leather with a gold frame; the front has a title plate and a clock face."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", BOOK_PAGE_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    width, height = BOOK_PAGE_SIZE
    scene_shaded_box(draw, (0, 0, width - 1, height - 1), (40, 95, 60), (15, 35, 20), radius=4, bevel=4)
    draw.rectangle((10, 10, width - 11, height - 11), outline=(215, 180, 80), width=2)
    spine = 0 if front else width - 12
    draw.rectangle((spine, 0, spine + 11, height - 1), fill=(28, 70, 42))
    if front:
        draw.rounded_rectangle((30, 34, 120, 64), radius=4, fill=(215, 180, 80), outline=(120, 90, 30), width=2)
        draw.text((75, 49), "NOTES", font=scene_font(16, bold=True), fill=(60, 40, 15), anchor="mm")
        draw.ellipse((45, 90, 105, 150), fill=(235, 225, 190), outline=(215, 180, 80), width=3)
        draw.line([(75, 120), (75, 98)], fill=(40, 30, 20), width=3)
        draw.line([(75, 120), (92, 128)], fill=(40, 30, 20), width=2)
    else:
        draw.ellipse((60, 85, 90, 115), outline=(215, 180, 80), width=3)
    return image


def book_parchment(right):
    """A page of the notebook: parchment, darker at the spine, ruled faintly."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", BOOK_PAGE_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    width, height = BOOK_PAGE_SIZE
    scene_vertical_gradient(draw, (0, 0, width, height), (246, 236, 208), (226, 210, 172))
    for x in range(14):
        shade = 70 - 5 * x
        column = x if right else width - 1 - x
        draw.line([(column, 0), (column, height - 1)], fill=(200 - shade, 180 - shade, 140 - shade))
    for y in range(46, height - 20, 18):
        draw.line([(18, y), (width - 18, y)], fill=(214, 200, 180))
    draw.rectangle((0, 0, width - 1, height - 1), outline=(140, 110, 70), width=1)
    return image, draw


def book_page(number):
    """The four written pages: his name, the hall clock, where the chest's padlock key lies, the lantern."""
    from PIL import Image, ImageDraw
    image, draw = book_parchment(number % 2 == 0)
    ink = (50, 35, 25)
    hand = scene_font(13)
    draw.text((75, 22), str(number), font=scene_font(11), fill=(120, 95, 60), anchor="mm")
    if number == 1:
        draw.text((75, 70), "Tobiah", font=scene_font(20, bold=True), fill=ink, anchor="mm")
        draw.text((75, 96), "clockmaker", font=hand, fill=ink, anchor="mm")
        draw.line([(40, 110), (110, 110)], fill=ink, width=2)
    elif number == 2:
        draw.ellipse((40, 60, 110, 130), outline=ink, width=3)
        for hour in range(12):
            angle = hour * math.pi / 6
            draw.line([(75 + 30 * math.sin(angle), 95 - 30 * math.cos(angle)),
                       (75 + 34 * math.sin(angle), 95 - 34 * math.cos(angle))], fill=ink, width=2)
        draw.line([(75, 95), (75, 70)], fill=ink, width=3)
        draw.line([(75, 95), (95, 105)], fill=ink, width=2)
        draw.text((75, 150), "the hall clock", font=hand, fill=ink, anchor="mm")
    elif number == 3:
        draw.text((75, 50), "the chest's", font=hand, fill=ink, anchor="mm")
        draw.text((75, 68), "key lies on", font=hand, fill=ink, anchor="mm")
        draw.text((75, 86), "the desk", font=hand, fill=ink, anchor="mm")
        key = Image.new("RGBA", (124, 44), (0, 0, 0, 0))
        scene_key(ImageDraw.Draw(key), 1, 1)
        image.alpha_composite(key.resize((93, 33)), (28, 120))
    else:
        draw.polygon([(60, 60), (90, 60), (98, 72), (52, 72)], fill=(70, 70, 80), outline=ink)
        draw.rectangle((56, 72, 94, 130), outline=ink, width=3)
        draw.ellipse((68, 88, 82, 112), fill=(255, 180, 60), outline=(200, 100, 20))
        draw.rectangle((50, 130, 100, 138), fill=(70, 70, 80), outline=ink)
        draw.text((75, 160), "light it", font=hand, fill=ink, anchor="mm")
    return image


def book_arrow(direction):
    """A small arrow (28 x 28) drawn in ink in a page's outer corner."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (28, 28), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = [(4, 10), (15, 10), (15, 4), (25, 14), (15, 24), (15, 18), (4, 18)]
    if direction < 0:
        points = [(28 - x, y) for x, y in points]
    draw.polygon(points, fill=(120, 60, 30), outline=(50, 25, 10))
    return image


def book_bookmark():
    """The bookmark: a red silk ribbon (16 x 56) with a forked end."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (16, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(1, 0), (14, 0), (14, 55), (8, 46), (1, 55)], fill=(180, 30, 35), outline=(90, 10, 15))
    draw.line([(4, 2), (4, 48)], fill=(225, 90, 90), width=2)
    return image


BOOK_PICTURES = {
    "book_cover_front.png": lambda: book_cover(True),
    "book_page_1.png": lambda: book_page(1),
    "book_page_2.png": lambda: book_page(2),
    "book_page_3.png": lambda: book_page(3),
    "book_page_4.png": lambda: book_page(4),
    "book_cover_back.png": lambda: book_cover(False),
    "book_next.png": lambda: book_arrow(1),
    "book_previous.png": lambda: book_arrow(-1),
    "book_bookmark.png": book_bookmark,
}


def write_book_art(folder):
    for name, draw in BOOK_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


# ---- The travel map in the HUD: a parchment with the coast, the three places the player travels between
# (the hall's house, the library's domed tower, the harbour's lighthouse on its pier), each in its full
# colours once visited, greyed before and darkened when out of reach, with a golden glow under the mouse;
# the paths between them (the one to the harbour ends in an arrow: it goes one way), the you-are-here pin,
# the something-to-do star, the tick of the finished house, the HUD's map button and the library's lane door.

def map_shaded_ellipse(draw, box, colour, light=1.25, dark=0.7, steps=10):
    """An ellipse lit from its top left: rings from dark at the rim to light at the centre, then an outline."""
    x0, y0, x1, y1 = box
    for i in range(steps):
        t = i / float(steps)
        inset_x = (x1 - x0) * 0.5 * t * 0.8
        inset_y = (y1 - y0) * 0.5 * t * 0.8
        factor = dark + (light - dark) * t
        shade = tuple(max(0, min(255, int(c * factor))) for c in colour[:3])
        draw.ellipse((x0 + inset_x - t * 4, y0 + inset_y - t * 4, x1 - inset_x - t * 4, y1 - inset_y - t * 4),
                     fill=shade)
    draw.ellipse(box, outline=(50, 35, 20), width=2)


def map_tone(image, tone):
    """The place's state: "normal" as drawn, "grey" faded towards the parchment, "locked" darkened to sepia."""
    from PIL import Image
    if tone == "normal":
        return image
    pixels = image.load()
    out = Image.new("RGBA", image.size, (0, 0, 0, 0))
    target = out.load()
    for y in range(image.size[1]):
        for x in range(image.size[0]):
            r, g, b, a = pixels[x, y]
            grey = int(0.3 * r + 0.59 * g + 0.11 * b)
            if tone == "grey":
                target[x, y] = (int(grey * 0.5 + 115), int(grey * 0.5 + 108), int(grey * 0.5 + 90), int(a * 0.8))
            else:
                target[x, y] = (int(grey * 0.45 + 30), int(grey * 0.35 + 20), int(grey * 0.25 + 12), a)
    return out


def map_parchment():
    """The map's sheet (600 x 440): warm parchment darkening towards its edges, the sea in the right third with
    its coastline, dotted fields, a compass rose and a double border."""
    from PIL import Image, ImageDraw
    w, h = 600, 440
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(24):
        t = i / 24.0
        colour = (int(150 + 90 * t), int(120 + 92 * t), int(80 + 84 * t))
        draw.rounded_rectangle((i, i, w - 1 - i, h - 1 - i), radius=18, fill=colour)
    coast = [(420, 0), (400, 60), (430, 130), (395, 210), (420, 290), (390, 360), (415, 440), (600, 440), (600, 0)]
    draw.polygon(coast, fill=(120, 160, 175))
    for k in range(6):
        draw.line([(p[0] + 8 + k * 14, p[1]) for p in coast[:7]], fill=(140, 180, 192), width=2)
    draw.line(coast[:7], fill=(70, 60, 45), width=3)
    for y in range(40, 400, 26):
        for x in range(40, 380, 30):
            if (x * 7 + y * 3) % 5 == 0:
                draw.ellipse((x, y, x + 3, y + 3), fill=(150, 130, 80))
    cx, cy = 70, 370
    draw.ellipse((cx - 34, cy - 34, cx + 34, cy + 34), outline=(90, 60, 30), width=2)
    draw.polygon([(cx, cy - 40), (cx + 8, cy), (cx, cy + 40), (cx - 8, cy)], fill=(140, 40, 30), outline=(60, 30, 15))
    draw.polygon([(cx - 40, cy), (cx, cy - 8), (cx + 40, cy), (cx, cy + 8)], fill=(200, 175, 120), outline=(60, 30, 15))
    # The sea stops at the sheet's rounded edge.
    sheet = Image.new("L", (w, h), 0)
    ImageDraw.Draw(sheet).rounded_rectangle((0, 0, w - 1, h - 1), radius=18, fill=255)
    image.putalpha(sheet)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((4, 4, w - 5, h - 5), radius=18, outline=(90, 60, 30), width=4)
    draw.rounded_rectangle((14, 14, w - 15, h - 15), radius=12, outline=(120, 85, 45), width=2)
    return image


def map_hall(tone):
    """The hall: a stone house with a red roof, a lit door and two windows (120 x 100)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (120, 100), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((8, 82, 112, 98), fill=(60, 45, 25, 110))
    for i in range(20):
        shade = 1.2 - 0.5 * i / 20.0
        draw.rectangle((20 + i * 4, 44, 23 + i * 4, 88), fill=(int(200 * shade), int(185 * shade), int(160 * shade)))
    draw.rectangle((20, 44, 100, 88), outline=(50, 35, 20), width=2)
    draw.polygon([(12, 46), (60, 8), (108, 46)], fill=(170, 50, 35))
    draw.polygon([(60, 8), (108, 46), (84, 46)], fill=(120, 32, 22))
    draw.polygon([(12, 46), (60, 8), (108, 46)], outline=(50, 20, 10), width=2)
    draw.rectangle((50, 60, 70, 88), fill=(250, 210, 110), outline=(60, 35, 15), width=2)
    for wx in (28, 78):
        draw.rectangle((wx, 54, wx + 14, 68), fill=(130, 170, 200), outline=(50, 35, 20), width=2)
        draw.line([(wx + 7, 54), (wx + 7, 68)], fill=(50, 35, 20))
    return map_tone(image, tone)


def map_library(tone):
    """The library: a tall tower with a green dome, rows of arched windows and a flight of steps (100 x 130)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (100, 130), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((6, 112, 94, 128), fill=(60, 45, 25, 110))
    for i in range(15):
        shade = 1.2 - 0.5 * i / 15.0
        draw.rectangle((20 + i * 4, 40, 23 + i * 4, 120), fill=(int(175 * shade), int(150 * shade), int(120 * shade)))
    draw.rectangle((20, 40, 80, 120), outline=(50, 35, 20), width=2)
    map_shaded_ellipse(draw, (18, 14, 82, 66), (70, 140, 100))
    draw.rectangle((16, 38, 84, 44), fill=(120, 100, 75), outline=(50, 35, 20))
    draw.line([(50, 14), (50, 2)], fill=(60, 40, 20), width=3)
    for row in (52, 78):
        for wx in (28, 44, 60):
            draw.rounded_rectangle((wx, row, wx + 11, row + 18), radius=5, fill=(240, 200, 110), outline=(50, 35, 20))
    draw.rectangle((40, 102, 60, 120), fill=(90, 55, 30), outline=(40, 25, 10), width=2)
    return map_tone(image, tone)


def map_harbour(tone):
    """The harbour: a striped lighthouse with its lantern lit, on a wooden pier over the water (110 x 130)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (110, 130), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((2, 104, 108, 128), fill=(70, 120, 140, 200))
    draw.rectangle((10, 106, 100, 114), fill=(140, 95, 55), outline=(60, 35, 15), width=2)
    for px in (18, 50, 82):
        draw.rectangle((px, 114, px + 5, 126), fill=(100, 65, 35))
    tower = [(38, 106), (44, 40), (66, 40), (72, 106)]
    draw.polygon(tower, fill=(235, 230, 220))
    for k, y in enumerate(range(50, 106, 14)):
        left = 44 - (y - 40) * 6 / 66.0
        right = 66 + (y - 40) * 6 / 66.0
        draw.polygon([(left, y), (right, y), (right + 1, y + 7), (left - 1, y + 7)], fill=(190, 45, 40))
    draw.polygon([(55, 40), (66, 40), (72, 106), (55, 106)], fill=(0, 0, 0, 40))
    draw.polygon(tower, outline=(50, 30, 20), width=2)
    draw.ellipse((36, 10, 74, 44), fill=(255, 230, 120, 120))
    draw.rectangle((46, 24, 64, 40), fill=(255, 220, 90), outline=(50, 30, 20), width=2)
    draw.polygon([(42, 24), (55, 10), (68, 24)], fill=(60, 60, 70), outline=(30, 30, 35))
    return map_tone(image, tone)


def map_grounds(tone):
    """The house's grounds, the region that stands for the hall and the gallery together: a lawn inside a low
    stone wall with a gate, a gravel walk and two clipped trees (180 x 240)."""
    from PIL import Image, ImageDraw
    w, h = 180, 240
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(14):
        t = i / 14.0
        colour = (int(80 + 50 * t), int(120 + 50 * t), int(60 + 30 * t), 230)
        draw.rounded_rectangle((6 + i, 6 + i, w - 7 - i, h - 7 - i), radius=22, fill=colour)
    draw.line([(18, 200), (60, 150), (40, 110), (70, 60)], fill=(200, 185, 150), width=7)
    draw.line([(18, 200), (60, 150), (40, 110), (70, 60)], fill=(120, 100, 70), width=1)
    for cx, cy in ((24, 150), (160, 215)):
        draw.rectangle((cx - 2, cy + 8, cx + 2, cy + 18), fill=(90, 60, 30))
        map_shaded_ellipse(draw, (cx - 11, cy - 12, cx + 11, cy + 10), (60, 120, 50))
    draw.rounded_rectangle((4, 4, w - 5, h - 5), radius=22, outline=(120, 110, 95), width=6)
    draw.rounded_rectangle((4, 4, w - 5, h - 5), radius=22, outline=(50, 40, 30), width=2)
    for y in range(20, h - 20, 18):
        draw.line([(4, y), (10, y)], fill=(70, 60, 45))
        draw.line([(w - 11, y), (w - 5, y)], fill=(70, 60, 45))
    draw.rectangle((8, 196, 20, 214), fill=(140, 95, 55), outline=(50, 30, 15), width=2)
    return map_tone(image, tone)


def map_gallery(tone):
    """The gallery: a long low wing with a row of columns and a flat lead roof (100 x 50)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (100, 50), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((4, 40, 96, 49), fill=(60, 45, 25, 110))
    for i in range(20):
        shade = 1.2 - 0.5 * i / 20.0
        draw.rectangle((8 + i * 4, 16, 11 + i * 4, 44), fill=(int(215 * shade), int(200 * shade), int(175 * shade)))
    draw.rectangle((8, 16, 92, 44), outline=(50, 35, 20), width=2)
    draw.polygon([(4, 18), (10, 6), (90, 6), (96, 18)], fill=(95, 105, 120), outline=(40, 40, 50), width=2)
    for cx in range(16, 90, 12):
        draw.rectangle((cx, 22, cx + 4, 42), fill=(245, 240, 225), outline=(90, 80, 65))
    draw.rectangle((44, 28, 56, 44), fill=(250, 210, 110), outline=(60, 35, 15), width=2)
    return map_tone(image, tone)


def map_path_up(height):
    """A short path on the map running up the sheet, brown dashes as on the long ones (40 wide)."""
    return map_path(height, False).rotate(90, expand=True)


def map_setoff():
    """Set off: a wooden signpost on the map's corner, its board an arrow with a painted boot (96 x 64)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (96, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((26, 54, 70, 63), fill=(60, 45, 25, 110))
    for i in range(3):
        draw.rectangle((44 + i * 3, 20, 46 + i * 3, 60), fill=(int(130 - 20 * i), int(85 - 12 * i), int(45 - 6 * i)))
    draw.rectangle((44, 20, 52, 60), outline=(45, 28, 12), width=2)
    board = [(4, 8), (76, 8), (92, 22), (76, 36), (4, 36)]
    draw.polygon(board, fill=(190, 140, 80))
    for y in range(12, 34, 6):
        draw.line([(8, y), (74, y)], fill=(165, 115, 60))
    draw.polygon([(4, 28), (76, 28), (84, 29), (76, 36), (4, 36)], fill=(150, 105, 55))
    draw.polygon(board, outline=(60, 35, 15), width=2)
    draw.polygon([(22, 14), (32, 14), (32, 26), (42, 26), (42, 31), (20, 31)], fill=(80, 50, 30), outline=(40, 25, 10))
    for x, y in ((10, 14), (66, 14)):
        draw.ellipse((x, y, x + 4, y + 4), fill=(90, 90, 95))
    return image


def map_glow(width, height):
    """The place's glow under the mouse: warm gold fading out towards the rim, drawn additively."""
    from PIL import Image
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    pixels = image.load()
    for y in range(height):
        for x in range(width):
            d = ((x - width / 2.0) / (width / 2.0)) ** 2 + ((y - height / 2.0) / (height / 2.0)) ** 2
            if d < 1.0:
                pixels[x, y] = (255, 210, 110, int(150 * (1.0 - d)))
    return image


def map_path(length, arrow):
    """A path on the map: brown dashes along a gentle curve, with an arrow head at its end for a one-way path."""
    from PIL import Image, ImageDraw
    import math
    image = Image.new("RGBA", (length, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    points = [(x, 20 + 8 * math.sin(x / float(length) * math.pi)) for x in range(0, length, 2)]
    for i in range(0, len(points) - 4, 8):
        draw.line(points[i:i + 5], fill=(40, 25, 10), width=6)
        draw.line(points[i:i + 5], fill=(150, 95, 45), width=3)
    if arrow:
        tip = (length - 2, 20)
        draw.polygon([tip, (length - 20, 8), (length - 20, 32)], fill=(150, 60, 35), outline=(40, 20, 10))
    return image


def map_pin():
    """You are here: a red pin with a white glint and a dark rim (28 x 40)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (28, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(6, 18), (14, 39), (22, 18)], fill=(140, 20, 20), outline=(50, 10, 10))
    map_shaded_ellipse(draw, (2, 2, 26, 26), (210, 40, 35))
    draw.ellipse((8, 7, 13, 12), fill=(255, 230, 230))
    return image


def map_star():
    """Something to do here: a golden five-pointed star with a darker rim (28 x 28)."""
    from PIL import Image, ImageDraw
    import math
    image = Image.new("RGBA", (28, 28), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    star = []
    for k in range(10):
        r = 13 if k % 2 == 0 else 5.5
        a = -math.pi / 2 + k * math.pi / 5
        star.append((14 + r * math.cos(a), 14 + r * math.sin(a)))
    draw.polygon(star, fill=(250, 200, 60), outline=(110, 70, 10))
    draw.polygon([(14, 14)] + star[0:3], fill=(255, 235, 140))
    return image


def map_tick():
    """The finished house: a green tick in a brass ring (36 x 36)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (36, 36), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    map_shaded_ellipse(draw, (1, 1, 35, 35), (200, 160, 70))
    draw.ellipse((6, 6, 30, 30), fill=(245, 235, 205))
    draw.line([(11, 18), (16, 24), (26, 11)], fill=(30, 120, 40), width=4)
    return image


def map_button(over):
    """The HUD's map button: a rolled map tied with a red ribbon, brighter under the mouse (56 x 56)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (56, 56), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    light = 1.15 if over else 1.0
    shade = lambda c: tuple(min(255, int(v * light)) for v in c)
    map_shaded_ellipse(draw, (2, 2, 54, 54), shade((120, 85, 50)))
    draw.polygon([(12, 16), (44, 12), (46, 40), (14, 44)], fill=shade((235, 215, 170)), outline=(70, 45, 20))
    draw.line([(16, 22), (28, 30), (40, 24)], fill=(150, 95, 45), width=2)
    draw.ellipse((36, 20, 42, 26), fill=(190, 45, 40))
    draw.line([(12, 30), (46, 26)], fill=(180, 30, 30), width=3)
    return image


def library_lane_door():
    """The library's lane door to the harbour: a narrow oak door in a stone arch with an anchor painted on it
    (90 x 150)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (90, 150), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, 89, 149), radius=40, fill=(150, 140, 125), outline=(60, 50, 40), width=3)
    for i in range(16):
        shade = 1.2 - 0.5 * i / 16.0
        draw.rectangle((12 + i * 4, 20, 15 + i * 4, 149), fill=(int(130 * shade), int(85 * shade), int(45 * shade)))
    draw.rounded_rectangle((12, 14, 77, 160), radius=30, outline=(45, 28, 12), width=3)
    for x in (33, 55):
        draw.line([(x, 30), (x, 149)], fill=(80, 50, 25), width=2)
    draw.line([(45, 60), (45, 100)], fill=(220, 210, 180), width=4)
    draw.arc((28, 80, 62, 108), start=0, end=180, fill=(220, 210, 180), width=4)
    draw.line([(36, 66), (54, 66)], fill=(220, 210, 180), width=4)
    draw.ellipse((64, 88, 72, 96), fill=(200, 170, 80), outline=(80, 60, 20))
    return image


# ---- The lantern's three parts and where they are earned: the glass from the attic's chest, the oil from the
# workshop's store behind the cellar door (opened by the store key in grandfather's chest, whose padlock the
# key that the study's picture search gives frees), and
# the lantern's own glass and oil seen on it at the harbour.

def chain_glass(width, height):
    """The lantern's glass chimney: a tall pale-blue cylinder with a brass rim top and bottom and a white glint,
    outlined, on its own (an item lying in the chest and its icon in the bar)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    sx, sy = width / 40.0, height / 56.0
    draw.ellipse((6 * sx, 48 * sy, 36 * sx, 55 * sy), fill=(0, 0, 0, 70))
    draw.rounded_rectangle((9 * sx, 6 * sy, 31 * sx, 50 * sy), radius=int(6 * sx), fill=(185, 220, 235, 210),
                           outline=(60, 90, 110, 255), width=max(1, int(2 * sx)))
    for y0, y1 in ((3, 9), (46, 52)):
        draw.rounded_rectangle((7 * sx, y0 * sy, 33 * sx, y1 * sy), radius=int(2 * sx), fill=(200, 155, 60, 255),
                               outline=(90, 60, 15, 255))
    draw.line([(13 * sx, 12 * sy), (13 * sx, 42 * sy)], fill=(255, 255, 255, 230), width=max(1, int(3 * sx)))
    draw.line([(26 * sx, 14 * sy), (26 * sx, 30 * sy)], fill=(120, 160, 180, 255), width=max(1, int(sx)))
    return image


def chain_oil_can(width, height):
    """A tin oil can with a long spout and a handle, shaded from the left, a red label with a drop on it."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    sx, sy = width / 48.0, height / 56.0
    draw.ellipse((4 * sx, 50 * sy, 40 * sx, 55 * sy), fill=(0, 0, 0, 80))
    for i in range(28):
        shade = 1.25 - 0.6 * i / 28.0
        draw.rectangle(((6 + i) * sx, 22 * sy, (7 + i) * sx, 52 * sy),
                       fill=(int(150 * shade), int(150 * shade), int(140 * shade), 255))
    draw.rectangle((6 * sx, 22 * sy, 34 * sx, 52 * sy), outline=(40, 40, 36, 255), width=max(1, int(sx)))
    draw.polygon([(10 * sx, 22 * sy), (30 * sx, 22 * sy), (24 * sx, 12 * sy), (16 * sx, 12 * sy)],
                 fill=(120, 120, 112, 255), outline=(40, 40, 36, 255))
    draw.line([(24 * sx, 14 * sy), (46 * sx, 2 * sy)], fill=(40, 40, 36, 255), width=max(2, int(4 * sx)))
    draw.line([(24 * sx, 14 * sy), (46 * sx, 2 * sy)], fill=(160, 160, 150, 255), width=max(1, int(2 * sx)))
    draw.arc((0, 26 * sy, 12 * sx, 46 * sy), 90, 270, fill=(40, 40, 36, 255), width=max(2, int(3 * sx)))
    draw.rectangle((11 * sx, 30 * sy, 29 * sx, 44 * sy), fill=(170, 40, 30, 255), outline=(70, 15, 10, 255))
    draw.polygon([(20 * sx, 32 * sy), (16 * sx, 39 * sy), (24 * sx, 39 * sy)], fill=(235, 200, 80, 255))
    draw.ellipse((16 * sx, 36 * sy, 24 * sx, 42 * sy), fill=(235, 200, 80, 255))
    return image


def chain_store_key(size):
    """The oil store's key: a small steel key with a round bow and a tag on a string, across a square
    picture."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    s = size / 48.0
    steel, dark, light = (150, 160, 175, 255), (45, 50, 60, 255), (225, 230, 240, 255)
    draw.ellipse((4 * s, 14 * s, 20 * s, 30 * s), fill=steel, outline=dark, width=max(1, int(s)))
    draw.ellipse((9 * s, 19 * s, 15 * s, 25 * s), fill=(0, 0, 0, 0), outline=dark)
    draw.rectangle((19 * s, 20 * s, 44 * s, 24 * s), fill=steel, outline=dark)
    for x in (34, 40):
        draw.rectangle((x * s, 24 * s, (x + 3) * s, 30 * s), fill=steel, outline=dark)
    draw.line([(21 * s, 21 * s), (42 * s, 21 * s)], fill=light)
    draw.line([(8 * s, 15 * s), (14 * s, 6 * s)], fill=(110, 80, 40, 255), width=max(1, int(s)))
    draw.polygon([(10 * s, 2 * s), (24 * s, 2 * s), (24 * s, 10 * s), (10 * s, 10 * s)], fill=(240, 225, 180, 255),
                 outline=(110, 80, 40, 255))
    draw.line([(13 * s, 6 * s), (21 * s, 6 * s)], fill=(150, 60, 30, 255))
    return image


def chain_oil_store(open_):
    """The oil store in the cellar's doorway (100 x 120): a plank cupboard with iron bands and a padlock, or
    standing open on its empty shelf."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (100, 120), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    dark = (40, 24, 12, 255)
    draw.rectangle((0, 0, 99, 119), fill=(70, 44, 24, 255), outline=dark, width=3)
    if open_:
        draw.rectangle((8, 8, 91, 111), fill=(28, 18, 10, 255))
        draw.rectangle((8, 80, 91, 86), fill=(110, 72, 40, 255), outline=dark)
        draw.polygon([(0, 4), (-1, 116), (0, 116)], fill=dark)
        return image
    for i, x in enumerate(range(6, 94, 22)):
        shade = 1.15 - 0.08 * i
        draw.rectangle((x, 6, x + 20, 113), fill=(int(120 * shade), int(78 * shade), int(42 * shade), 255),
                       outline=dark)
    for y in (22, 92):
        draw.rectangle((4, y, 95, y + 6), fill=(70, 70, 78, 255), outline=(30, 30, 36, 255))
    draw.arc((40, 44, 60, 66), 180, 360, fill=(90, 90, 100, 255), width=4)
    draw.rounded_rectangle((36, 54, 64, 78), radius=4, fill=(200, 160, 70, 255), outline=(90, 60, 20, 255), width=2)
    draw.rectangle((48, 62, 52, 72), fill=dark)
    return image


def chain_lantern_glass():
    """The glass fitted in the harbour lantern's cage (64 x 112, laid over harbour_lantern.png): pale panes
    between the cage's bars with a glint, so the lantern shows that its glass is in."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (64, 112), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for x0 in (21, 34):
        draw.rectangle((x0, 29, x0 + 9, 91), fill=(190, 225, 240, 120))
    draw.line([(23, 34), (23, 84)], fill=(255, 255, 255, 200), width=2)
    return image


def chain_lantern_oil():
    """The lantern's oil (64 x 112, over the lantern): the burner's reservoir in the base filled amber."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (64, 112), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((14, 95, 50, 104), radius=3, fill=(215, 150, 40, 255), outline=(90, 55, 10, 255))
    draw.line([(17, 97), (46, 97)], fill=(255, 215, 120, 255))
    return image


def chain_candle_top(lit):
    """The top of the candle standing in the study's holder (28 x 44): its black wick, or the wick burning with
    a flame white at the heart and orange at the rim in a soft glow."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (28, 44), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if lit:
        for radius, alpha in ((13, 50), (10, 80), (7, 110)):
            draw.ellipse((14 - radius, 22 - radius, 14 + radius, 22 + radius), fill=(255, 220, 120, alpha))
        draw.polygon([(14, 6), (19, 24), (14, 34), (9, 24)], fill=(255, 150, 40, 255), outline=(200, 80, 20, 255))
        draw.polygon([(14, 14), (16, 25), (14, 31), (12, 25)], fill=(255, 250, 220, 255))
    draw.line([(14, 34), (14, 43)], fill=(30, 22, 16, 255), width=2)
    return image


def cursor_punish():
    """The cursor of a hidden-object scene's punishment (48 x 48): the search's magnifying glass, greyed, under
    a red bar, and a small hourglass: too many wrong clicks, wait a moment."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.line([(28, 28), (42, 42)], fill=(70, 60, 50, 255), width=7)
    draw.line([(28, 28), (42, 42)], fill=(130, 120, 110, 255), width=3)
    draw.ellipse((4, 4, 32, 32), fill=(170, 180, 190, 200), outline=(60, 60, 70, 255), width=3)
    draw.arc((9, 9, 27, 27), 200, 260, fill=(240, 240, 250, 255), width=2)
    draw.line([(6, 30), (30, 6)], fill=(120, 10, 10, 255), width=7)
    draw.line([(6, 30), (30, 6)], fill=(225, 40, 35, 255), width=4)
    draw.polygon([(34, 30), (46, 30), (40, 38)], fill=(240, 220, 160, 255), outline=(90, 60, 20, 255))
    draw.polygon([(34, 46), (46, 46), (40, 38)], fill=(220, 180, 90, 255), outline=(90, 60, 20, 255))
    return image


def chain_nothing():
    """An empty picture: the lantern part not yet fitted shows nothing over the lantern."""
    from PIL import Image
    return Image.new("RGBA", (8, 8), (0, 0, 0, 0))


CHAIN_PICTURES = {
    "lantern_glass.png": lambda: chain_glass(40, 56),
    "lantern_glass_icon.png": lambda: chain_glass(64, 112).rotate(90, expand=True),
    "oil_can.png": lambda: chain_oil_can(48, 56),
    "oil_can_icon.png": lambda: chain_oil_can(96, 88),
    "store_key.png": lambda: chain_store_key(48),
    "store_key_icon.png": lambda: chain_store_key(128).crop((0, 0, 128, 80)),
    "workshop_oil_store_closed.png": lambda: chain_oil_store(False),
    "workshop_oil_store_open.png": lambda: chain_oil_store(True),
    "harbour_lantern_glass.png": chain_lantern_glass,
    "harbour_lantern_oil.png": chain_lantern_oil,
    "harbour_lantern_empty_part.png": chain_nothing,
    "cursor_punish.png": cursor_punish,
    "study_candle_wick.png": lambda: chain_candle_top(False),
    "study_candle_flame.png": lambda: chain_candle_top(True),
}


def write_chain_art(folder):
    for name, draw in CHAIN_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


MAP_PICTURES = {
    "map_parchment.png": map_parchment,
    "map_hall.png": lambda: map_hall("normal"),
    "map_hall_grey.png": lambda: map_hall("grey"),
    "map_hall_locked.png": lambda: map_hall("locked"),
    "map_library.png": lambda: map_library("normal"),
    "map_library_grey.png": lambda: map_library("grey"),
    "map_library_locked.png": lambda: map_library("locked"),
    "map_harbour.png": lambda: map_harbour("normal"),
    "map_harbour_grey.png": lambda: map_harbour("grey"),
    "map_harbour_locked.png": lambda: map_harbour("locked"),
    "map_glow.png": lambda: map_glow(120, 130),
    "map_path.png": lambda: map_path(180, False),
    "map_path_oneway.png": lambda: map_path(180, True),
    "map_pin.png": map_pin,
    "map_star.png": map_star,
    "map_tick.png": map_tick,
    "map_button.png": lambda: map_button(False),
    "map_button_over.png": lambda: map_button(True),
    "library_lane_door.png": library_lane_door,
    "map_grounds.png": lambda: map_grounds("normal"),
    "map_grounds_grey.png": lambda: map_grounds("grey"),
    "map_grounds_locked.png": lambda: map_grounds("locked"),
    "map_grounds_glow.png": lambda: map_glow(180, 240),
    "map_gallery.png": lambda: map_gallery("normal"),
    "map_gallery_grey.png": lambda: map_gallery("grey"),
    "map_gallery_locked.png": lambda: map_gallery("locked"),
    "map_path_up.png": lambda: map_path_up(60),
    "map_setoff.png": map_setoff,
}


def write_map_art(folder):
    for name, draw in MAP_PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    main()
