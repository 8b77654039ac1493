"""The great lamp's shutter and its keeper's letter board: a brass plate riveted over the lens's shutter, a cream
cartouche at its top for the engraved words, and two recessed rows of round typewriter keys, each key a
brass rim round a cream face with its letter, up, lit under the pointer, and pressed down into its collar
with the amber glow of a key that has taken.
"""
import os

from demo_art_clockroom import BRASS, BRASS_DARK, OUTLINE, canvas, darker, font, lighter, shaded_box, shaded_disc

CREAM = (236, 224, 190)
INK = (48, 30, 14)
AMBER = (232, 160, 60)
PLATE_SIZE = (560, 320)
KEY_SIZE = 64
# The board's two rows: the upper one for the keeper's first name, the lower for his family name.
LETTERS = "TAMROSVLANDE"


def letters_plate():
    """The letter board (560 x 320): a bevelled brass plate, its cartouche, and a dark recess along each row
    where the keys sit in their collars."""
    width, height = PLATE_SIZE
    picture, draw = canvas(width, height)
    shaded_box(draw, (0, 0, width - 1, height - 1), BRASS_DARK, radius=18, bevel=5)
    shaded_box(draw, (10, 10, width - 11, height - 11), BRASS, radius=14, bevel=4)
    draw.rounded_rectangle((36, 20, width - 37, 96), radius=12, fill=CREAM, outline=OUTLINE, width=2)
    draw.rounded_rectangle((42, 26, width - 43, 90), radius=9, outline=darker(CREAM, 0.8), width=1)
    for top in (110, 210):
        draw.rounded_rectangle((36, top, width - 37, top + 84), radius=10, fill=darker(BRASS, 0.35),
                               outline=OUTLINE, width=2)
        draw.line([(40, top + 4), (width - 41, top + 4)], fill=darker(BRASS, 0.2), width=3)
        for k in range(6):
            centre = (48 + 80 * k + 32, top + 42)
            draw.ellipse((centre[0] - 34, centre[1] - 34, centre[0] + 34, centre[1] + 34),
                         fill=darker(BRASS, 0.25), outline=darker(BRASS, 0.55), width=2)
    for x in (22, width // 2, width - 23):
        for y in (22, height - 23):
            shaded_disc(draw, (x, y), 6, BRASS)
    return picture


def letter_key(letter, state):
    """One key (64 x 64) in a state: "up" stands proud in its collar, "over" is lit by the pointer, "down" sits
    sunk in with an amber glow round its face."""
    picture, draw = canvas(KEY_SIZE, KEY_SIZE)
    sunk = 3 if state == "down" else 0
    rim = lighter(BRASS, 1.12) if state == "over" else BRASS
    if state == "down":
        draw.ellipse((1, 1, 62, 62), fill=AMBER + (150,))
    else:
        # The key's shadow on its collar.
        draw.ellipse((6, 8, 62, 63), fill=(20, 14, 6, 120))
    draw.ellipse((4 + sunk, 4 + sunk, 58, 58), fill=darker(rim, 0.75), outline=OUTLINE, width=2)
    draw.ellipse((6 + sunk, 5 + sunk, 56, 54), fill=rim)
    draw.arc((8 + sunk, 7 + sunk, 54, 52), 200, 320, fill=lighter(rim, 1.3), width=2)
    face = darker(CREAM, 0.88) if state == "down" else CREAM
    draw.ellipse((13 + sunk, 12 + sunk, 50, 48), fill=face, outline=darker(BRASS, 0.6), width=2)
    draw.arc((15 + sunk, 14 + sunk, 48, 46), 200, 300, fill=(255, 255, 255), width=1)
    text = font(24, bold=True)
    box = draw.textbbox((0, 0), letter, font=text)
    x = 31 + sunk / 2 - (box[2] - box[0]) / 2 - box[0]
    y = 30 + sunk / 2 - (box[3] - box[1]) / 2 - box[1]
    draw.text((x, y), letter, font=text, fill=INK)
    return picture


def write_art(folder):
    letters_plate().save(os.path.join(folder, "lamproom_letters_plate.png"), optimize=True)
    for letter in sorted(set(LETTERS)):
        for state in ("up", "over", "down"):
            name = "lamproom_letter_%s_%s.png" % (letter.lower(), state)
            letter_key(letter, state).save(os.path.join(folder, name), optimize=True)
