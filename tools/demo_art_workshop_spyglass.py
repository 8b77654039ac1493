"""The workshop's spyglass by the quay door (tools/make-demo-art.py calls write_art): the brass spyglass on its
two pegs, the sea seen through it (a strip of sky, water and the far coast, the night ferry at its right
end with her name on the bow) and the eyepiece's round brass rim that frames it."""
import math
import os

from PIL import Image, ImageDraw, ImageFont

from demo_art_workshop_locks import BRASS, IRON, OAK, OUTLINE, shade

VIEW_WIDTH, VIEW_HEIGHT = 840, 300
RING_SIZE, WINDOW_SIZE = 400, 280
# Where the ferry lies in the strip: the control point of workshop.xml covers her.
FERRY_BOX = (630, 120, 750, 220)


def font(size):
    for name in ("DejaVuSerif-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            continue
    return ImageFont.load_default()


def spyglass():
    """The spyglass on its two pegs by the quay door (84 x 40): the brass tube lying across, drawn out in three
    sections that thicken towards the objective at the right, each lit along its top, with bright rims on its
    joints, a leather grip on the eyepiece's section and the pegs' oak ends under it."""
    image = Image.new("RGBA", (84, 40), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((6, 32, 80, 40), fill=(0, 0, 0, 70))
    for x in (22, 58):
        draw.rectangle((x - 4, 24, x + 4, 36), fill=shade(OAK, 1.1), outline=OUTLINE)
        draw.line([(x - 3, 25), (x + 3, 25)], fill=shade(OAK, 1.5))
    sections = ((4, 28, 6), (28, 54, 8), (54, 78, 10))
    middle = 18
    for left, right, half in sections:
        box = (left, middle - half, right, middle + half)
        for y in range(box[1], box[3] + 1):
            t = (y - box[1]) / max(1, box[3] - box[1])
            draw.line([(left, y), (right, y)], fill=shade(BRASS, 1.55 - 0.9 * t))
        draw.rectangle(box, outline=OUTLINE)
        draw.line([(right, middle - half + 1), (right, middle + half - 1)], fill=shade(BRASS, 1.8), width=2)
    draw.rectangle((8, middle - 5, 20, middle + 5), fill=(92, 52, 30, 255), outline=OUTLINE)
    draw.ellipse((76, middle - 10, 82, middle + 10), fill=(60, 90, 120, 255), outline=OUTLINE)
    draw.line([(78, middle - 6), (78, middle - 2)], fill=(200, 220, 240, 255))
    return image


def ferry(draw, left, top):
    """The night ferry (about 130 x 90) seen from the side: a dark hull with a white band and her name on the
    bow, a cream deckhouse with lit windows, a red funnel with a black top and a wisp of smoke."""
    hull = [(left, top + 50), (left + 130, top + 50), (left + 116, top + 78), (left + 10, top + 78)]
    draw.polygon(hull, fill=(34, 40, 58, 255), outline=OUTLINE)
    draw.line([(left + 4, top + 56), (left + 126, top + 56)], fill=(236, 232, 220, 255), width=3)
    draw.rectangle((left + 24, top + 30, left + 100, top + 50), fill=(232, 222, 196, 255), outline=OUTLINE)
    for x in range(left + 30, left + 96, 12):
        draw.rectangle((x, top + 36, x + 6, top + 42), fill=(250, 214, 110, 255), outline=OUTLINE)
    draw.rectangle((left + 56, top + 8, left + 70, top + 30), fill=(190, 40, 34, 255), outline=OUTLINE)
    draw.rectangle((left + 56, top + 8, left + 70, top + 13), fill=(20, 18, 16, 255))
    for i, r in enumerate((5, 7, 9)):
        cx, cy = left + 72 + i * 12, top + 2 - i * 6
        draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(200, 200, 206, 150 - i * 35))
    name_font = font(11)
    draw.text((left + 18, top + 62), "EVENING STAR", font=name_font, fill=(240, 236, 224, 255))
    # The bow wave.
    draw.arc((left - 10, top + 70, left + 30, top + 90), 200, 340, fill=(240, 246, 250, 255), width=2)


def sea_view():
    """What the spyglass sees (840 x 300, a little taller than the window, which must lie inside it): an evening sky fading from rose to blue, a far coast with a pale
    headland at the left, the sea darker towards the viewer with strokes of light, and the ferry at the right."""
    image = Image.new("RGBA", (VIEW_WIDTH, VIEW_HEIGHT), (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    horizon = 160
    for y in range(horizon):
        t = y / horizon
        colour = (int(120 + 110 * t), int(140 + 40 * t), int(196 - 40 * t))
        draw.line([(0, y), (VIEW_WIDTH, y)], fill=colour + (255,))
    for y in range(horizon, VIEW_HEIGHT):
        t = (y - horizon) / (VIEW_HEIGHT - horizon)
        draw.line([(0, y), (VIEW_WIDTH, y)], fill=(int(52 - 30 * t), int(92 - 40 * t), int(140 - 50 * t), 255))
    # The far coast and its headland.
    coast = [(0, horizon), (0, horizon - 34), (60, horizon - 46), (140, horizon - 28), (220, horizon - 12),
             (320, horizon - 6), (320, horizon)]
    draw.polygon(coast, fill=(84, 100, 96, 255), outline=(50, 60, 58, 255))
    draw.rectangle((58, horizon - 70, 66, horizon - 46), fill=(236, 232, 220, 255), outline=OUTLINE)
    draw.polygon([(56, horizon - 70), (68, horizon - 70), (62, horizon - 78)], fill=(190, 40, 34, 255))
    # A cloud or two.
    for cx, cy, w in ((200, 50, 90), (480, 36, 120), (740, 60, 80)):
        draw.ellipse((cx - w // 2, cy - 12, cx + w // 2, cy + 12), fill=(246, 226, 220, 200))
        draw.ellipse((cx - w // 4, cy - 22, cx + w // 4, cy + 6), fill=(250, 236, 230, 210))
    # Light on the water.
    for i in range(60):
        x = (i * 137) % VIEW_WIDTH
        y = horizon + 8 + (i * 53) % (VIEW_HEIGHT - horizon - 16)
        length = 10 + (i * 7) % 24
        draw.line([(x, y), (x + length, y)], fill=(150, 180, 210, 160), width=2)
    ferry(draw, FERRY_BOX[0] - 5, FERRY_BOX[1] + 20)
    return image


def eyepiece_ring():
    """The eyepiece seen close (400 x 400): a round window (280 across at 60, 60) in a thick brass rim lit from
    the top left, inside a dark vignette that fades to nothing at the corners of the close-up."""
    size = RING_SIZE
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    centre = size / 2
    inner = WINDOW_SIZE / 2 - 4
    outer = inner + 30
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - centre, y + 0.5 - centre
            r = math.hypot(dx, dy)
            if r < inner:
                continue
            if r < outer:
                # Brighter where the rim faces the light at the upper left.
                light = 1.0 - 0.45 * (dx + dy) / (r * 1.414)
                edge = 0.75 if r < inner + 3 or r > outer - 3 else 1.0
                pixels[x, y] = shade(BRASS, light * edge)
            elif r < 202 or (60 <= x < 60 + WINDOW_SIZE and 60 <= y < 60 + WINDOW_SIZE):
                # The tube's dark round the rim covers the window's square corners, outside the round view.
                pixels[x, y] = (16, 12, 8, 255)
            elif r < 232:
                alpha = int(255 * (1.0 - (r - 202) / 30))
                pixels[x, y] = (16, 12, 8, max(0, alpha))
            # And the rest of the close-up stays clear: the room shows round the eyepiece.
    draw = ImageDraw.Draw(image)
    draw.ellipse((centre - inner, centre - inner, centre + inner, centre + inner), outline=OUTLINE, width=3)
    draw.ellipse((centre - outer, centre - outer, centre + outer, centre + outer), outline=OUTLINE, width=3)
    draw.arc((centre - outer + 8, centre - outer + 8, centre + outer - 8, centre + outer - 8), 200, 250,
             fill=shade(BRASS, 1.8), width=4)
    return image


PICTURES = {
    "workshop_spyglass.png": spyglass,
    "workshop_spyglass_view.png": sea_view,
    "workshop_spyglass_ring.png": eyepiece_ring,
}


def write_art(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
