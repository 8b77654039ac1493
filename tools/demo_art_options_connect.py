"""The options dialog's connect button, drawn for tools/make-demo-art.py: eight panels, the "Connect" look's normal,
over and pressed plates (a plug held apart from its wall socket) and the "Disconnect" look's (the plug in the
socket, a green light lit), each with a spinner of dots drawn over the plate while a log-in waits. The engine writes
each caption over its plate from the dictionary, so the pictures carry no words.
"""

import math
import os

PLATE_SIZE = (190, 60)


def shaded_plate(draw, box, colour, outline, radius, pressed=False):
    """A plate lit from the top left (a light rim above and left, a dark one below and right), sunk when pressed."""
    left, top, right, bottom = box
    light = tuple(min(255, int(c * 1.35)) for c in colour)
    dark = tuple(int(c * 0.6) for c in colour)
    draw.rounded_rectangle(box, radius=radius, fill=dark)
    if pressed:
        draw.rounded_rectangle((left + 3, top + 3, right, bottom), radius=radius, fill=colour)
    else:
        draw.rounded_rectangle((left, top, right - 3, bottom - 3), radius=radius, fill=light)
        draw.rounded_rectangle((left + 3, top + 3, right - 3, bottom - 3), radius=radius, fill=colour)
    draw.rounded_rectangle(box, radius=radius, outline=outline, width=2)


def socket(draw, cx, cy, lit):
    """A round cream wall socket with its two holes and a small lamp beside it, green when lit."""
    draw.ellipse((cx - 15, cy - 15, cx + 17, cy + 17), fill=(30, 24, 20))
    draw.ellipse((cx - 16, cy - 16, cx + 15, cy + 15), fill=(232, 222, 196), outline=(90, 70, 50), width=2)
    draw.ellipse((cx - 10, cy - 10, cx + 9, cy + 9), fill=(206, 194, 166))
    for hx in (cx - 5, cx + 4):
        draw.ellipse((hx - 2, cy - 2, hx + 2, cy + 2), fill=(40, 30, 24))
    lamp = (70, 200, 90) if lit else (90, 60, 60)
    draw.ellipse((cx + 8, cy - 20, cx + 16, cy - 12), fill=lamp, outline=(30, 24, 20))
    if lit:
        draw.ellipse((cx + 10, cy - 19, cx + 12, cy - 17), fill=(200, 255, 210))


def plug(draw, tip_x, cy, shift):
    """A black plug with brass pins pointing left to tip_x, its cable trailing off to the right."""
    body_left = tip_x + 8 + shift
    for py in (cy - 4, cy + 3):
        draw.rectangle((tip_x + shift, py - 1, body_left, py + 1), fill=(212, 170, 70), outline=(120, 90, 30))
    draw.rounded_rectangle((body_left, cy - 9, body_left + 16, cy + 9), radius=4, fill=(40, 40, 46),
                           outline=(10, 10, 14), width=1)
    draw.line([(body_left + 3, cy - 6), (body_left + 12, cy - 6)], fill=(110, 110, 124), width=1)
    draw.line([(body_left + 16, cy), (body_left + 22, cy + 4), (body_left + 26, cy + 12)], fill=(30, 30, 36),
              width=3)


def spinner(size):
    """Eight dots round a ring, darkest to brightest: the wait for the service's answer, over the plate's icon."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    cx, cy = 30, size[1] // 2
    for index in range(8):
        angle = index * math.pi / 4
        x, y = cx + 18 * math.cos(angle), cy + 18 * math.sin(angle)
        shade = 90 + index * 20
        draw.ellipse((x - 4, y - 4, x + 4, y + 4), fill=(shade, shade, min(255, shade + 30), 230),
                     outline=(20, 20, 30, 255))
    return image


def plate(connected, colour, pressed=False):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", PLATE_SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    width, height = PLATE_SIZE
    shaded_plate(draw, (0, 0, width - 1, height - 1), colour, (30, 20, 40), radius=12, pressed=pressed)
    shift = 2 if pressed else 0
    cy = height // 2 + shift
    socket(draw, 20 + shift, cy, connected)
    # Apart, the plug waits to the right of the socket; connected, its pins are in the holes.
    plug(draw, 22 + shift if connected else 40 + shift, cy, 0)
    return image


PICTURES = {
    "options_connect_normal.png": lambda: plate(False, (60, 80, 120)),
    "options_connect_over.png": lambda: plate(False, (90, 120, 170)),
    "options_connect_push.png": lambda: plate(False, (50, 66, 100), pressed=True),
    "options_connect_spin.png": lambda: spinner(PLATE_SIZE),
    "options_disconnect_normal.png": lambda: plate(True, (70, 110, 70)),
    "options_disconnect_over.png": lambda: plate(True, (96, 150, 96)),
    "options_disconnect_push.png": lambda: plate(True, (56, 90, 56), pressed=True),
    "options_disconnect_spin.png": lambda: spinner(PLATE_SIZE),
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
