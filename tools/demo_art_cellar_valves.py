"""The lighthouse cellar's valve bank (make-demo-art.py calls `write(folder)`): the oil tank's three outlet
valves on the tank's face under its valve box, shut and open; their close-up, an iron plate with three upright
slots and a brass mark beside each where its valve stands open; and the red T-handle that slides in a slot.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import os

from demo_art_clockroom import BRASS, BRASS_DARK, IRON, IRON_DARK, OUTLINE, canvas, darker, font, lighter, shaded_box, shaded_disc

# lighthousecellar.xml: "TankValves" at (606, 438), 108 x 116, on the tank's face; the close-up's plate
# ("ValveBankPlate") at (312, 150), 400 x 420; the slots' middles 100 apart from x 100 of the plate, each rail
# from y 80 to y 320 of the plate; the handles ("ValveLeft", "ValveMiddle", "ValveRight") 72 x 44.
BANK_SIZE = (108, 116)
PLATE_SIZE = (400, 420)
SLOT_X = (100, 200, 300)
RAIL_TOP, RAIL_BOTTOM = 80, 320
# Where each handle starts and where its valve stands open, as fractions of its rail from the top.
STARTS = (0.0, 0.75, 0.25)
MARKS = (0.5, 0.25, 0.75)
HANDLE_SIZE = (72, 44)
RED = (176, 44, 36)
NUMERALS = ("I", "II", "III")


def rail_y(fraction, top=RAIL_TOP, bottom=RAIL_BOTTOM):
    return top + fraction * (bottom - top)


def slot(draw, x, top, bottom, width):
    """An upright slot cut through the plate: its dark groove, lit on its lower lip."""
    draw.rounded_rectangle((x - width // 2, top, x + width // 2, bottom), radius=width // 2, fill=IRON_DARK,
                           outline=OUTLINE, width=2)
    draw.line([(x - width // 2 + 3, bottom - 2), (x + width // 2 - 3, bottom - 2)], fill=lighter(IRON), width=1)


def mark(draw, x, y, half, size):
    """The brass mark beside a slot: an engraved line across and a small brass arrowhead pointing at it."""
    draw.line([(x - half - 4, y), (x + half + 4, y)], fill=BRASS, width=max(2, size // 4))
    tip = x - half - 6
    draw.polygon([(tip, y), (tip - size, y - size * 0.7), (tip - size, y + size * 0.7)], fill=BRASS,
                 outline=BRASS_DARK)


def handle_on(draw, x, y, width, height):
    """A T-handle seen on the plate: the red iron grip across the slot and its brass collar."""
    draw.rounded_rectangle((x - width / 2, y - height / 4, x + width / 2, y + height / 4), radius=height / 4,
                           fill=RED, outline=OUTLINE, width=2)
    draw.line([(x - width / 2 + 4, y - height / 4 + 3), (x + width / 2 - 4, y - height / 4 + 3)],
              fill=lighter(RED), width=2)
    shaded_disc(draw, (x, y), max(3, height // 4), BRASS, width=1)


def bank(opened):
    """The valve bank on the tank (108 x 116): a riveted iron plate with three short slots, their handles shut
    at their starts, or open at their marks with the plate's lamp lit."""
    picture, draw = canvas(*BANK_SIZE)
    shaded_box(draw, (4, 4, BANK_SIZE[0] - 4, BANK_SIZE[1] - 4), darker(IRON, 1.15), radius=6, bevel=3)
    for x, y in ((11, 11), (BANK_SIZE[0] - 11, 11), (11, BANK_SIZE[1] - 11), (BANK_SIZE[0] - 11, BANK_SIZE[1] - 11)):
        shaded_disc(draw, (x, y), 3, BRASS, width=1)
    top, bottom = 24, 100
    for index, x in enumerate((30, 54, 78)):
        slot(draw, x, top - 6, bottom + 6, 8)
        mark(draw, x, rail_y(MARKS[index], top, bottom), 4, 5)
    for index, x in enumerate((30, 54, 78)):
        fraction = MARKS[index] if opened else STARTS[index]
        handle_on(draw, x, rail_y(fraction, top, bottom), 20, 12)
    lamp = (120, 220, 110) if opened else (60, 50, 40)
    shaded_disc(draw, (54, 12), 5, lamp, width=1)
    return picture


def plate():
    """The close-up: the valves' iron plate, its stencilled name, three slots with their numerals and brass
    marks, and the rule at its foot."""
    picture, draw = canvas(*PLATE_SIZE)
    shaded_box(draw, (0, 0, PLATE_SIZE[0] - 1, PLATE_SIZE[1] - 1), IRON, radius=16, bevel=6)
    for x, y in ((18, 18), (PLATE_SIZE[0] - 18, 18), (18, PLATE_SIZE[1] - 18), (PLATE_SIZE[0] - 18, PLATE_SIZE[1] - 18)):
        shaded_disc(draw, (x, y), 8, BRASS)
    draw.text((PLATE_SIZE[0] // 2, 38), "OIL VALVES", font=font(26, bold=True), fill=(222, 202, 150), anchor="mm")
    draw.rounded_rectangle((50, RAIL_TOP - 28, PLATE_SIZE[0] - 50, RAIL_BOTTOM + 28), radius=10,
                           fill=darker(IRON, 0.7), outline=OUTLINE, width=3)
    for index, x in enumerate(SLOT_X):
        slot(draw, x, RAIL_TOP - 16, RAIL_BOTTOM + 16, 18)
        mark(draw, x, rail_y(MARKS[index]), 12, 12)
        draw.text((x, RAIL_BOTTOM + 46), NUMERALS[index], font=font(22, bold=True), fill=BRASS, anchor="mm")
    draw.text((PLATE_SIZE[0] // 2, PLATE_SIZE[1] - 28), "Each handle to its mark", font=font(16),
              fill=(200, 186, 150), anchor="mm")
    return picture


def handle():
    """A valve's T-handle (72 x 44): a red iron grip with a lit top edge, its brass collar and the stem's
    bolt, shaded and outlined."""
    picture, draw = canvas(*HANDLE_SIZE)
    w, h = HANDLE_SIZE
    shaded_box(draw, (4, 10, w - 4, h - 10), RED, radius=10, bevel=3)
    draw.line([(12, 14), (w - 12, 14)], fill=lighter(RED, 1.5), width=2)
    for x in (12, w - 12):
        draw.line([(x, 16), (x, h - 16)], fill=darker(RED), width=2)
    shaded_disc(draw, (w // 2, h // 2), 13, BRASS)
    shaded_disc(draw, (w // 2, h // 2), 5, darker(BRASS, 0.7), width=1)
    return picture


PICTURES = {
    "cellar_valves.png": lambda: bank(False),
    "cellar_valves_open.png": lambda: bank(True),
    "cellar_valves_plate.png": plate,
    "cellar_valve_handle.png": handle,
}


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
