"""The oil store's pressure gauge in the workshop's cellar (tools/make-demo-art.py calls write_art): a brass
plate whose window shows a strip of the scale, a red index over the window, the valve's pointer on its
slot under it, and two knobs, minus and plus, that move the pointer a notch."""
import os

from PIL import Image, ImageDraw, ImageFont

from demo_art_workshop_locks import BRASS, IRON, OUTLINE, knob_body, shade

# The strip: a number every 48 pixels from 60 on, so that the window's middle (60 of its 120) shows the
# number the meter's step names.
SCALE_WIDTH, SCALE_HEIGHT = 600, 40
SCALE_SPACING, SCALE_FIRST = 48, 60


def font(size):
    for name in ("DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            continue
    return ImageFont.load_default()


def gauge_frame():
    """The gauge's plate (240 x 180): riveted brass, shaded from the top left, a dark window (120 x 40 at
    60, 40) with a bevel round it, the red index above the window's middle, and the pointer's slot below."""
    image = Image.new("RGBA", (240, 180), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((4, 6, 239, 179), radius=18, fill=(0, 0, 0, 100))
    for y in range(0, 172):
        t = y / 171.0
        draw.line([(2, y + 2), (234, y + 2)], fill=shade(BRASS, 1.3 - 0.5 * t))
    mask = Image.new("L", (240, 180), 0)
    ImageDraw.Draw(mask).rounded_rectangle((2, 2, 234, 174), radius=18, fill=255)
    plate = Image.new("RGBA", (240, 180), (0, 0, 0, 0))
    plate.paste(image, (0, 0), mask)
    image = Image.alpha_composite(Image.new("RGBA", (240, 180), (0, 0, 0, 0)), plate)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((2, 2, 234, 174), radius=18, outline=OUTLINE, width=3)
    draw.line([(20, 8), (214, 8)], fill=shade(BRASS, 1.7), width=2)
    # The window and its bevel.
    draw.rectangle((54, 34, 186, 86), fill=shade(BRASS, 0.7), outline=OUTLINE, width=2)
    draw.rectangle((58, 38, 182, 82), fill=(24, 18, 10, 255))
    # The index: a red wedge over the window's middle and a thin line down into it.
    draw.polygon([(112, 22), (128, 22), (120, 36)], fill=(200, 30, 24, 255), outline=OUTLINE)
    # The pointer's slot.
    draw.rounded_rectangle((66, 108, 174, 120), radius=6, fill=(30, 22, 12, 255), outline=OUTLINE, width=2)
    for x in (80, 120, 160):
        draw.line([(x, 100), (x, 106)], fill=OUTLINE, width=2)
    # Rivets.
    for x, y in ((18, 20), (216, 20), (18, 156), (216, 156)):
        draw.ellipse((x - 5, y - 5, x + 5, y + 5), fill=shade(BRASS, 0.8), outline=OUTLINE)
        draw.ellipse((x - 3, y - 4, x + 1, y), fill=shade(BRASS, 1.6))
    return image


def gauge_scale():
    """The scale's strip (600 x 40): cream enamel, a tick every 24 pixels, the numbers 0 to 10 in black on
    the long ticks; what the window shows of it the meter scrolls."""
    image = Image.new("RGBA", (SCALE_WIDTH, SCALE_HEIGHT), (236, 226, 196, 255))
    draw = ImageDraw.Draw(image)
    for y in range(SCALE_HEIGHT):
        t = y / (SCALE_HEIGHT - 1)
        draw.line([(0, y), (SCALE_WIDTH, y)], fill=shade((236, 226, 196), 1.05 - 0.18 * abs(t - 0.3)))
    number_font = font(18)
    for i in range(0, 21):
        x = SCALE_FIRST + i * SCALE_SPACING // 2
        long_tick = i % 2 == 0
        draw.line([(x, 0), (x, 10 if long_tick else 6)], fill=(40, 30, 20, 255), width=2)
        if long_tick:
            text = str(i // 2)
            box = draw.textbbox((0, 0), text, font=number_font)
            draw.text((x - (box[2] - box[0]) / 2 - box[0], 14), text, font=number_font, fill=(30, 22, 14, 255))
    return image


def gauge_pointer():
    """The valve's pointer (24 x 30): a brass slide with a point above, riding in the plate's slot."""
    image = Image.new("RGBA", (24, 30), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.polygon([(12, 0), (20, 10), (4, 10)], fill=shade(BRASS, 1.3), outline=OUTLINE)
    draw.rounded_rectangle((2, 10, 22, 28), radius=5, fill=shade(BRASS, 1.05), outline=OUTLINE, width=2)
    draw.line([(6, 13), (18, 13)], fill=shade(BRASS, 1.6), width=2)
    draw.line([(12, 16), (12, 25)], fill=shade(IRON, 0.8), width=2)
    return image


def gauge_knob(plus, look):
    """A knob (40 x 40) with a minus or a plus cut in it; lighter under the pointer, pressed in when held."""
    image, draw, dy = knob_body(look)
    light = (250, 235, 190, 255)
    draw.rectangle((10, 17 + dy, 30, 22 + dy), fill=light, outline=OUTLINE)
    if plus:
        draw.rectangle((17, 9 + dy, 23, 29 + dy), fill=light, outline=OUTLINE)
        draw.rectangle((11, 18 + dy, 29, 21 + dy), fill=light)
    return image


PICTURES = {
    "workshop_gauge_frame.png": gauge_frame,
    "workshop_gauge_scale.png": gauge_scale,
    "workshop_gauge_pointer.png": gauge_pointer,
    "workshop_gauge_minus.png": lambda: gauge_knob(False, "up"),
    "workshop_gauge_minus_over.png": lambda: gauge_knob(False, "over"),
    "workshop_gauge_minus_down.png": lambda: gauge_knob(False, "down"),
    "workshop_gauge_plus.png": lambda: gauge_knob(True, "up"),
    "workshop_gauge_plus_over.png": lambda: gauge_knob(True, "over"),
    "workshop_gauge_plus_down.png": lambda: gauge_knob(True, "down"),
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
