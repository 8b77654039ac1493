"""The boathouse's drinks machine by the shooting range: the machine standing on the floor, its close-up front
of two shelves of four drinks behind the glass with a brass pointer under each shelf and an arrow knob either
side, the brass token it drops in its tray and the range's token slot on the counter. Called by
make-demo-art.py."""

import os

from PIL import Image, ImageDraw

from demo_art_courtyard import font, rgba, scaled, shaded_ball, shaded_box

# The shelves' drinks, left to right: the bottle's colour, its label's colour, and whether it is a stone jar.
TOP_DRINKS = [("lemonade", (236, 214, 80), (250, 250, 240), False),
              ("cola", (92, 52, 30), (200, 40, 40), False),
              ("cherry", (190, 30, 50), (250, 230, 230), False),
              ("ginger", (196, 150, 90), (90, 60, 30), True)]
LOW_DRINKS = [("milk", (246, 246, 240), (80, 140, 210), False),
              ("grog", (120, 70, 20), (40, 60, 90), True),
              ("tonic", (150, 200, 230), (250, 250, 255), False),
              ("apple", (120, 190, 70), (240, 60, 40), False)]


def drink(colour, label, jar, lit):
    """A bottle or a stone jar on its shelf (56 x 84); lit, it glows in the pointer's light."""
    image, draw = rgba(56, 84)
    if lit:
        glow = Image.new("RGBA", (56, 84), (0, 0, 0, 0))
        gd = ImageDraw.Draw(glow)
        for r in range(30, 6, -4):
            gd.ellipse((28 - r, 46 - r, 28 + r, 46 + r), fill=(255, 236, 160, 22))
        image.alpha_composite(glow)
        draw = ImageDraw.Draw(image)
    tone = 1.0 if lit else 0.62
    body = scaled(colour, tone)
    edge = scaled(colour, 0.35)
    if jar:
        draw.rounded_rectangle((12, 26, 44, 80), radius=8, fill=body, outline=edge, width=2)
        draw.rectangle((22, 12, 34, 28), fill=body, outline=edge, width=2)
        draw.ellipse((34, 16, 46, 30), outline=edge, width=3)
        draw.line([(16, 32), (16, 74)], fill=scaled(colour, 1.3 * tone), width=3)
    else:
        draw.polygon([(22, 8), (34, 8), (34, 26), (44, 40), (44, 80), (12, 80), (12, 40), (22, 26)],
                     fill=body, outline=edge)
        draw.rectangle((21, 4, 35, 10), fill=scaled((200, 40, 40), tone), outline=(40, 10, 10))
        draw.line([(16, 42), (16, 76)], fill=scaled((255, 255, 255), 0.9 * tone), width=3)
    draw.rectangle((14, 48, 42, 66), fill=scaled(label, tone), outline=scaled(label, 0.4))
    return image


def machine_front():
    """The close-up (400 x 460): a red cabinet, its glass over two shelf boards at 138 and 278, the token tray."""
    image, draw = rgba(400, 460)
    shaded_box(draw, (0, 0, 399, 459), (170, 34, 34), (50, 10, 10), radius=14, bevel=6)
    shaded_box(draw, (60, 14, 340, 48), (240, 220, 160), (80, 60, 30), radius=8, bevel=3)
    draw.text((200, 31), "DRINKS", font=font(24), fill=(120, 30, 30), anchor="mm")
    # The glass window with the two shelves behind it.
    draw.rounded_rectangle((56, 58, 344, 334), radius=6, fill=(40, 46, 56), outline=(20, 20, 24), width=3)
    for y in (160, 300):
        shaded_box(draw, (60, y, 340, y + 10), (150, 150, 160), (40, 40, 46), bevel=2)
    draw.line([(70, 66), (110, 326)], fill=(120, 130, 150), width=2)
    # The token tray and its flap.
    shaded_box(draw, (130, 370, 270, 430), (60, 60, 66), (20, 20, 24), radius=6, bevel=4)
    draw.rectangle((146, 380, 254, 420), fill=(24, 24, 28))
    draw.text((200, 446), "TOKENS", font=font(14), fill=(240, 220, 160), anchor="mm")
    return image


def machine(lit=True):
    """The machine standing by the range (62 x 140), its window lit, or dark until a bottle is returned."""
    image, draw = rgba(62, 140)
    shaded_box(draw, (0, 0, 61, 139), (170, 34, 34), (50, 10, 10), radius=6, bevel=3)
    draw.rectangle((8, 6, 53, 16), fill=(240, 220, 160), outline=(80, 60, 30))
    draw.rectangle((8, 22, 53, 94), fill=(40, 46, 56), outline=(20, 20, 24), width=2)
    for y, drinks in ((30, TOP_DRINKS), (62, LOW_DRINKS)):
        for k, (_, colour, _, _) in enumerate(drinks):
            draw.rectangle((11 + k * 11, y, 18 + k * 11, y + 22), fill=colour, outline=scaled(colour, 0.4))
        draw.line([(9, y + 24), (52, y + 24)], fill=(150, 150, 160), width=2)
    draw.rectangle((18, 108, 44, 126), fill=(24, 24, 28), outline=(90, 90, 96), width=2)
    if not lit:
        shade = Image.new("RGBA", (46, 74), (10, 12, 18, 200))
        image.alpha_composite(shade, (8, 22))
    return image


def pointer():
    """The brass pointer under a shelf (56 x 20), pointing up at its drink."""
    image, draw = rgba(56, 20)
    draw.polygon([(28, 1), (44, 18), (12, 18)], fill=(214, 170, 70), outline=(90, 60, 20))
    draw.line([(22, 12), (28, 6)], fill=(255, 230, 150), width=2)
    return image


def arrow_knob(right, state):
    """A brass arrow knob beside a shelf (40 x 40): up, pointed at and pressed."""
    image, draw = rgba(40, 40)
    colour = {"up": (196, 150, 60), "over": (230, 190, 90), "down": (150, 110, 40)}[state]
    shaded_ball(draw, (2, 2, 37, 37), colour, (70, 44, 14))
    if right:
        points = [(14, 10), (28, 20), (14, 30)]
    else:
        points = [(26, 10), (12, 20), (26, 30)]
    draw.polygon(points, fill=(70, 30, 20), outline=(30, 10, 6))
    return image


def token(size=36):
    """The machine's brass token: a milled rim and an anchor stamped in it."""
    image, draw = rgba(size, size)
    shaded_ball(draw, (1, 1, size - 2, size - 2), (214, 170, 70), (90, 60, 20))
    c = size / 2
    draw.ellipse((c - 12, c - 12, c + 12, c + 12), outline=(140, 100, 30), width=2)
    draw.line([(c, c - 8), (c, c + 8)], fill=(110, 76, 20), width=2)
    draw.line([(c - 5, c - 4), (c + 5, c - 4)], fill=(110, 76, 20), width=2)
    draw.arc((c - 7, c, c + 7, c + 10), 0, 180, fill=(110, 76, 20), width=2)
    return image


def token_slot():
    """The range's token slot on its counter (40 x 44): a brass plate with its slit."""
    image, draw = rgba(40, 44)
    shaded_box(draw, (0, 0, 39, 43), (196, 150, 60), (70, 44, 14), radius=4, bevel=3)
    draw.rectangle((16, 6, 23, 28), fill=(30, 20, 10))
    draw.ellipse((12, 32, 27, 40), fill=(150, 110, 40), outline=(70, 44, 14))
    return image


def token_slot_paid():
    image = token_slot()
    draw = ImageDraw.Draw(image)
    draw.rectangle((16, 6, 23, 28), fill=(214, 170, 70), outline=(90, 60, 20))
    return image


PICTURES = {
    "boathouse_drinks_machine.png": machine,
    "boathouse_drinks_machine_dark.png": lambda: machine(False),
    "boathouse_drinks_front.png": machine_front,
    "boathouse_drinks_pointer.png": pointer,
    "boathouse_token.png": token,
    "boathouse_token_slot.png": token_slot,
    "boathouse_token_slot_paid.png": token_slot_paid,
}
for _side in ("left", "right"):
    for _state in ("up", "over", "down"):
        PICTURES["boathouse_drinks_%s_%s.png" % (_side, _state)] = (
            lambda r, s: lambda: arrow_knob(r, s))(_side == "right", _state)
for _name, _colour, _label, _jar in TOP_DRINKS + LOW_DRINKS:
    for _lit in (False, True):
        PICTURES["boathouse_drink_%s_%s.png" % (_name, "lit" if _lit else "idle")] = (
            lambda c, l, j, on: lambda: drink(c, l, j, on))(_colour, _label, _jar, _lit)


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)


if __name__ == "__main__":
    import sys
    write(sys.argv[1] if len(sys.argv) > 1 else
          os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "demo", "Game"))
