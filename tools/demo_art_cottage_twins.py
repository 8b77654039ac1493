"""The keeper's cottage's portrait wall (make-demo-art.py calls `write(folder)`): four small framed portraits
that hang in two rows right of the gable frame, the keeper's twin sons twice (the same face, the same striped
jersey), a cousin of theirs with red hair and their uncle with his moustache, and the gold glow that marks
the portrait chosen first. cottage.xml's "PortraitWall" lays them 56 x 84 at (890, 118) and its neighbours.
"""

import os

from demo_art_lighthouse import shade, vertical_gradient

WIDTH, HEIGHT = 56, 84

# Who each portrait shows: hair, jersey and whether he wears a moustache.
SITTERS = {
    "twin": {"hair": (92, 60, 34), "jersey": (40, 70, 130), "moustache": False, "sky": (170, 200, 226)},
    "cousin": {"hair": (186, 84, 36), "jersey": (40, 70, 130), "moustache": False, "sky": (200, 190, 220)},
    "uncle": {"hair": (92, 60, 34), "jersey": (110, 50, 44), "moustache": True, "sky": (190, 210, 190)},
}


def portrait(sitter):
    """One portrait: an oval picture of a head and shoulders in a carved gilt frame."""
    from PIL import Image, ImageDraw
    looks = SITTERS[sitter]
    image = Image.new("RGBA", (WIDTH, HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    gold = (196, 150, 60)
    draw.rounded_rectangle((0, 0, WIDTH - 1, HEIGHT - 1), radius=6, fill=shade(gold, 0.7), outline=(70, 48, 16),
                           width=2)
    draw.rounded_rectangle((3, 3, WIDTH - 5, HEIGHT - 5), radius=5, fill=shade(gold, 1.2))
    draw.rounded_rectangle((5, 5, WIDTH - 6, HEIGHT - 6), radius=4, fill=gold)
    # The picture: a sky darkening downwards inside an oval.
    picture = Image.new("RGBA", (WIDTH - 14, HEIGHT - 14), (0, 0, 0, 0))
    paint = ImageDraw.Draw(picture)
    vertical_gradient(paint, (0, 0, picture.width, picture.height), looks["sky"], shade(looks["sky"], 0.55))
    cx = picture.width // 2
    # Shoulders in the jersey, with its white stripes.
    paint.ellipse((cx - 20, 44, cx + 20, 84), fill=looks["jersey"], outline=shade(looks["jersey"], 0.5), width=1)
    for y in (54, 62):
        paint.line([(cx - 17, y), (cx + 17, y)], fill=(236, 236, 236), width=2)
    # Neck, face, shadow on the right cheek, eyes, mouth.
    paint.rectangle((cx - 4, 38, cx + 4, 48), fill=(214, 168, 130))
    paint.ellipse((cx - 11, 16, cx + 11, 44), fill=(236, 192, 154), outline=(120, 80, 56), width=1)
    paint.chord((cx + 1, 17, cx + 11, 43), 280, 80, fill=(214, 168, 130))
    for ex in (cx - 5, cx + 4):
        paint.ellipse((ex - 1, 27, ex + 2, 30), fill=(40, 30, 24))
    if looks["moustache"]:
        paint.polygon([(cx - 7, 36), (cx, 34), (cx + 7, 36), (cx, 38)], fill=shade(looks["hair"], 0.8))
    else:
        paint.arc((cx - 5, 32, cx + 5, 39), 20, 160, fill=(150, 80, 70), width=1)
    # Hair over the brow.
    paint.chord((cx - 12, 12, cx + 12, 32), 180, 360, fill=looks["hair"], outline=shade(looks["hair"], 0.6))
    mask = Image.new("L", picture.size, 0)
    ImageDraw.Draw(mask).ellipse((0, 0, picture.width - 1, picture.height - 1), fill=255)
    image.paste(picture, (7, 7), mask)
    draw.ellipse((7, 7, 7 + picture.width - 1, 7 + picture.height - 1), outline=(90, 62, 20), width=2)
    return image


def chosen_glow():
    """The glow over the portrait chosen first: a soft gold ring the size of a frame."""
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (WIDTH, HEIGHT), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for inset, alpha in ((0, 90), (2, 160), (4, 230)):
        draw.rounded_rectangle((inset, inset, WIDTH - 1 - inset, HEIGHT - 1 - inset), radius=7,
                               outline=(255, 226, 120, alpha), width=2)
    return image


PICTURES = {
    "cottage_twin.png": lambda: portrait("twin"),
    "cottage_cousin.png": lambda: portrait("cousin"),
    "cottage_uncle.png": lambda: portrait("uncle"),
    "cottage_portrait_glow.png": chosen_glow,
}


def write(folder):
    for name, draw in PICTURES.items():
        draw().save(os.path.join(folder, name), format="PNG", optimize=False, compress_level=9)
