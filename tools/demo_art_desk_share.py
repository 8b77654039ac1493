"""The desk scene's "Share" button (tools/make-demo-art.py calls write_art): a blue plate lit from the top left
with a white arrow curving up out of its top right corner, the sign of handing something on; lighter under the
pointer. The engine writes the caption, centred, from the dictionary."""
import os

from PIL import Image, ImageDraw

OUTLINE = (15, 25, 50, 255)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour[:3]) + (255,)


def share_button(over):
    image = Image.new("RGBA", (150, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    blue = (70, 110, 190) if over else (50, 85, 160)
    draw.rounded_rectangle((0, 0, 149, 47), radius=10, fill=shade(blue, 0.6))
    draw.rounded_rectangle((0, 0, 146, 44), radius=10, fill=shade(blue, 1.3))
    draw.rounded_rectangle((3, 3, 146, 44), radius=10, fill=shade(blue, 1.0))
    draw.rounded_rectangle((0, 0, 149, 47), radius=10, outline=OUTLINE, width=2)
    # A small arrow in the top right corner, clear of the centred caption, curving up and out.
    white, grey = (245, 248, 255, 255), (150, 165, 200, 255)
    draw.arc((128, 6, 148, 30), start=180, end=270, fill=white, width=2)
    draw.polygon([(136, 3), (143, 7), (136, 11)], fill=white, outline=grey)
    return image


def write_art(folder):
    share_button(False).save(os.path.join(folder, "deskho_share.png"))
    share_button(True).save(os.path.join(folder, "deskho_share_over.png"))
