"""The outer gallery's telescope (make-demo-art.py calls `write_art(folder)`): grandfather's brass telescope on
its wooden tripod by the railing, pointing out over the bay; the eyepiece's view, a round window in a dark
barrel; and the night bay it looks over, a wide panorama of sea under the moon with the far shore's lights and,
far out on the right, the ferry with her lamps lit.

Drawn with Pillow: every object is filled, shaded from the top left and outlined.
"""
import math
import os
import random

from demo_art_clockroom import BRASS, BRASS_DARK, OUTLINE, WOOD, canvas, darker, gradient, lighter, shaded_box

# The prop (outergallery.xml's "GalleryTelescope" at 640, 452).
PROP_SIZE = (130, 150)
# The view over the screen: the eyepiece's round window in its middle.
VIEW_SIZE = (1024, 768)
VIEW_RADIUS = 200
# The bay behind the window, and where the ferry lies on it (outergallery.xml's "TelescopeFerry").
BAY_SIZE = (1800, 800)
FERRY_CENTRE = (1470, 410)


def telescope_prop():
    """The telescope (130 x 150): three wooden legs spread under a brass yoke, and the long brass tube on it,
    its wide end up and out to the right, its eyepiece low on the left."""
    picture, draw = canvas(*PROP_SIZE)
    for foot in ((14, 146), (64, 148), (116, 146)):
        draw.line([(66, 78), foot], fill=OUTLINE, width=9)
        draw.line([(66, 78), foot], fill=WOOD, width=5)
        draw.line([(66, 80), (foot[0] - 1, foot[1] - 2)], fill=lighter(WOOD), width=1)
    shaded_box(draw, (56, 70, 76, 88), BRASS_DARK, radius=3)
    # The tube: a polygon along its axis, widening towards the objective.
    axis_from, axis_to = (16, 84), (124, 26)
    dx, dy = axis_to[0] - axis_from[0], axis_to[1] - axis_from[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    def band(t0, t1, r0, r1, colour):
        a = (axis_from[0] + dx * t0, axis_from[1] + dy * t0)
        b = (axis_from[0] + dx * t1, axis_from[1] + dy * t1)
        points = [(a[0] + nx * r0, a[1] + ny * r0), (b[0] + nx * r1, b[1] + ny * r1),
                  (b[0] - nx * r1, b[1] - ny * r1), (a[0] - nx * r0, a[1] - ny * r0)]
        draw.polygon(points, fill=colour, outline=OUTLINE)
        # The sheen along the tube's upper side.
        draw.line([(a[0] - nx * r0 * 0.5, a[1] - ny * r0 * 0.5), (b[0] - nx * r1 * 0.5, b[1] - ny * r1 * 0.5)],
                  fill=lighter(colour, 1.25), width=2)
    band(0.0, 0.16, 5, 5, darker(BRASS, 0.8))
    band(0.16, 0.62, 8, 10, BRASS)
    band(0.62, 0.7, 12, 12, BRASS_DARK)
    band(0.7, 1.0, 11, 14, BRASS)
    end = (axis_to[0], axis_to[1])
    draw.ellipse((end[0] - 7, end[1] - 14, end[0] + 5, end[1] + 14), fill=(40, 50, 70), outline=OUTLINE, width=2)
    return picture


def eyepiece_view():
    """The view (1024 x 768): the barrel's dark inside round a clear circle, a brass rim on its edge and a fine
    crosshair across it."""
    picture, draw = canvas(*VIEW_SIZE, fill=(12, 10, 8, 255))
    cx, cy = VIEW_SIZE[0] // 2, VIEW_SIZE[1] // 2
    r = VIEW_RADIUS
    for k in range(24, 0, -1):
        shade = 12 + k
        draw.ellipse((cx - r - k * 6, cy - r - k * 6, cx + r + k * 6, cy + r + k * 6), fill=(shade, shade - 2, shade - 4, 255))
    draw.ellipse((cx - r - 14, cy - r - 14, cx + r + 14, cy + r + 14), fill=BRASS_DARK + (255,), outline=OUTLINE + (255,), width=3)
    draw.ellipse((cx - r - 8, cy - r - 8, cx + r + 8, cy + r + 8), fill=BRASS + (255,))
    draw.arc((cx - r - 8, cy - r - 8, cx + r + 8, cy + r + 8), 200, 300, fill=lighter(BRASS) + (255,), width=4)
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(0, 0, 0, 0), outline=OUTLINE + (255,), width=2)
    for a, b in (((cx - r + 20, cy), (cx - 14, cy)), ((cx + 14, cy), (cx + r - 20, cy)),
                 ((cx, cy - r + 20), (cx, cy - 14)), ((cx, cy + 14), (cx, cy + r - 20))):
        draw.line([a, b], fill=(20, 16, 12, 200), width=2)
    return picture


def night_bay():
    """The bay (1800 x 800): the night sky with its stars, the far shore's dark hills and harbour lights, the
    sea with the moon's path on it, and far out on the right the ferry, white hull, funnel, lit windows."""
    picture, draw = canvas(*BAY_SIZE, fill=(10, 16, 40, 255))
    width, height = BAY_SIZE
    horizon = 380
    gradient(draw, (0, 0, width, horizon), (8, 12, 34), (30, 44, 86))
    rng = random.Random(41)
    for _ in range(260):
        x, y = rng.randrange(width), rng.randrange(horizon - 40)
        s = rng.choice((1, 1, 2))
        draw.ellipse((x, y, x + s, y + s), fill=(230, 230, 210))
    draw.ellipse((240, 70, 330, 160), fill=(246, 240, 206), outline=(200, 190, 150), width=2)
    # The far shore: low hills along the horizon with the lights of its houses.
    hills = [(0, horizon)]
    for x in range(0, width + 60, 60):
        hills.append((x, horizon - 18 - int(14 * math.sin(x / 170.0)) - rng.randrange(8)))
    hills.append((width, horizon))
    draw.polygon(hills, fill=(14, 18, 30), outline=OUTLINE)
    for _ in range(40):
        x = rng.randrange(20, width - 20)
        draw.ellipse((x, horizon - 10, x + 3, horizon - 7), fill=(250, 210, 110))
    gradient(draw, (0, horizon, width, height), (20, 34, 70), (6, 12, 30))
    # The moon's path on the water and the waves' glints.
    for y in range(horizon + 6, height, 9):
        spread = 10 + (y - horizon) // 6
        draw.line([(285 - spread, y), (285 + spread, y)], fill=(150, 150, 120), width=2)
    for _ in range(220):
        x, y = rng.randrange(width), rng.randrange(horizon + 10, height)
        draw.line([(x, y), (x + 14, y)], fill=(60, 80, 130), width=1)
    # The ferry far out: her hull, deck house, funnel and lamps, and her lamp's glow on the water.
    fx, fy = FERRY_CENTRE
    draw.ellipse((fx - 90, fy + 24, fx + 90, fy + 44), fill=(60, 70, 90))
    draw.polygon([(fx - 110, fy), (fx + 110, fy), (fx + 90, fy + 30), (fx - 94, fy + 30)], fill=(226, 226, 220),
                 outline=OUTLINE)
    draw.line([(fx - 104, fy + 8), (fx + 104, fy + 8)], fill=(170, 40, 30), width=4)
    shaded_box(draw, (fx - 60, fy - 34, fx + 50, fy), (200, 198, 186), radius=3)
    for x in range(fx - 50, fx + 44, 18):
        draw.rectangle((x, fy - 24, x + 9, fy - 14), fill=(252, 214, 110), outline=OUTLINE)
    shaded_box(draw, (fx + 4, fy - 70, fx + 30, fy - 34), (30, 30, 34))
    draw.rectangle((fx + 4, fy - 62, fx + 30, fy - 56), fill=(170, 40, 30))
    draw.line([(fx - 80, fy - 2), (fx - 80, fy - 80)], fill=OUTLINE, width=3)
    draw.ellipse((fx - 88, fy - 92, fx - 72, fy - 76), fill=(255, 236, 150), outline=OUTLINE)
    return picture


def write_art(folder):
    pictures = {
        "outergallery_telescope.png": telescope_prop(),
        "outergallery_telescope_view.png": eyepiece_view(),
        "outergallery_telescope_bay.png": night_bay(),
    }
    for name, picture in pictures.items():
        picture.save(os.path.join(folder, name))
