"""The observatory's pictures (the room above the clock room's hatch): the dome with its slit of night sky, the
shutter that closes it and the ball rack that is its catch, the telescope and its cap, the two star pictures' frame, their four constellations, lock and check buttons, the
star map of five lamps (its chart in three strips) with its token and path strokes, grandfather's chart of the point that the lit map
shows, the mirror board that brings the telescope the dome's light (frame, sockets, catcher, pipe, mirror,
beam), and the lens stand with grandfather's lens in four quarters in the box a magic square locks.
"""
import math
import os

from PIL import ImageDraw

from demo_art_clockroom import (BRASS, BRASS_DARK, IRON, OUTLINE, WOOD, canvas, darker, font, gradient, lighter,
                                planks, shaded_box, shaded_disc, title)

NIGHT = (16, 22, 54)
STAR = (250, 246, 200)

# Constellations in a 128 x 128 picture: stars and the lines joining them.
CONSTELLATIONS = {
    "plough": ([(18, 40), (40, 46), (60, 56), (78, 66), (84, 96), (112, 98), (110, 66)],
               [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 6), (6, 3)]),
    "swan": ([(64, 14), (64, 44), (64, 70), (64, 110), (26, 54), (102, 40)],
             [(0, 1), (1, 2), (2, 3), (4, 1), (1, 5)]),
    "lyre": ([(64, 16), (50, 50), (80, 50), (44, 100), (86, 96)], [(0, 1), (0, 2), (1, 2), (1, 3), (2, 4), (3, 4)]),
    "crown": ([(16, 52), (34, 76), (56, 88), (78, 88), (98, 76), (114, 52)], [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5)]),
}


def star(draw, x, y, r, colour=STAR):
    draw.polygon([(x - r, y), (x, y - r * 2), (x + r, y), (x, y + r * 2)], fill=colour)
    draw.ellipse((x - r, y - r, x + r, y + r), fill=colour)


def night_sky(draw, box, seed=5):
    left, top, right, bottom = box
    gradient(draw, box, (10, 14, 40), (30, 40, 84))
    state = seed
    for _ in range((right - left) * (bottom - top) // 900):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        x = left + state % max(1, right - left)
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        y = top + state % max(1, bottom - top)
        draw.point((x, y), fill=STAR)


# The slit of the dome, which its shutter closes until the ball rack's catch lets it go.
SLIT = (430, 0, 594, 560)


def shutter(draw):
    """The dome's shutter over the slit: two leaves of tarred planks with iron bands and rivets, meeting at the
    middle rib."""
    left, top, right, bottom = SLIT
    for leaf in ((left, 512), (512, right)):
        gradient(draw, (leaf[0], top, leaf[1], bottom), (62, 44, 30), (92, 64, 40))
        for x in range(leaf[0] + 20, leaf[1], 20):
            draw.line([(x, top), (x, bottom)], fill=(40, 28, 20), width=2)
    for y in range(60, bottom, 90):
        draw.rectangle((left, y, right, y + 10), fill=IRON, outline=OUTLINE)
        for x in range(left + 10, right, 28):
            draw.ellipse((x - 2, y + 3, x + 2, y + 7), fill=lighter(IRON, 1.6))
    draw.line([(left + 1, top), (left + 1, bottom)], fill=OUTLINE, width=3)
    draw.line([(right - 2, top), (right - 2, bottom)], fill=OUTLINE, width=3)


def observatory_background(shut=False):
    picture, draw = canvas(1024, 768, (0, 0, 0, 255))
    # The dome: dark ribs of timber curving over a plastered vault, with the open slit of sky up its middle.
    gradient(draw, (0, 0, 1024, 560), (58, 48, 66), (96, 84, 96))
    night_sky(draw, SLIT, seed=9)
    if shut:
        shutter(draw)
    for x in range(0, 1025, 128):
        bend = (x - 512) * 0.12
        draw.line([(x, 560), (x + bend, 280), (512 + (x - 512) * 0.4, 0)], fill=darker(WOOD, 0.7), width=12)
        draw.line([(x, 560), (x + bend, 280), (512 + (x - 512) * 0.4, 0)], fill=OUTLINE, width=2)
    shaded_box(draw, (0, 540, 1024, 566), WOOD)
    planks(draw, (0, 566, 1024, 768))
    # The open hatch in the floor, down to the clock room.
    draw.polygon([(420, 636), (604, 636), (630, 740), (394, 740)], fill=(26, 20, 16), outline=OUTLINE)
    # Grandfather's star chart, which the code machine gives, is pinned by the star pictures (StarChart).
    title(draw, "The Observatory")
    return picture


def dome_shutter():
    """The shutter as the wipe mask draws it (164 x 560): the slit of the shut dome, ribs and title over it as
    the room's picture has them, so that each cell wiped away shows the same place under the night sky."""
    return observatory_background(shut=True).crop(SLIT)


# The ball rack on its bracket across the slit: the shutter's catch. Three grooved rows of 32 pixel cells, a
# steel ball, an iron peg and the brass arrow buttons either side of each row.
RACK_CELL = 32


def rack_frame():
    """The rack's bracket (164 x 120): a brass plate with three dark grooves for the rows and the bolts that hold
    it across the slit."""
    picture, draw = canvas(164, 120)
    shaded_box(draw, (0, 0, 164, 120), BRASS, radius=8, bevel=4)
    draw.rectangle((34, 10, 130, 108), fill=darker(WOOD, 0.45), outline=OUTLINE, width=2)
    for x in (12, 152):
        for y in (12, 108):
            shaded_disc(draw, (x, y), 4, IRON, width=1)
    return picture


def rack_row():
    """A row's groove (96 x 32): a rail it slides on, so that the row's shift shows."""
    picture, draw = canvas(96, 32)
    draw.rectangle((1, 26, 94, 30), fill=BRASS_DARK, outline=OUTLINE)
    for x in range(8, 96, 32):
        draw.line([(x + 8, 27), (x + 8, 29)], fill=lighter(BRASS, 1.2))
    return picture


def rack_ball():
    picture, draw = canvas(32, 32)
    shaded_disc(draw, (16, 16), 13, (176, 184, 196))
    draw.ellipse((9, 8, 15, 14), fill=(250, 252, 255))
    return picture


def rack_peg(edge):
    """An iron peg filling its cell (32 x 32); the edge one has its bolt on the rack's side."""
    picture, draw = canvas(32, 32)
    shaded_box(draw, (2, 2, 30, 30), IRON, radius=4, bevel=3)
    shaded_disc(draw, (9 if edge else 16, 16), 4, lighter(IRON, 1.5), width=1)
    return picture


def rack_arrow(left, pressed):
    """A row's brass button (32 x 32) with its arrow, pressed in a little when held."""
    picture, draw = canvas(32, 32)
    shaded_box(draw, (1, 1, 31, 31), BRASS_DARK if pressed else BRASS, radius=7, bevel=2)
    y = 17 if pressed else 16
    tip, back = (8, 23) if left else (24, 9)
    draw.polygon([(tip, y), (back, y - 8), (back, y + 8)], fill=(90, 30, 24), outline=OUTLINE)
    return picture


# Grandfather's box on the lens stand, whose lid a brass magic square locks: nine numbered tiles in a 3 x 3
# recess; open, it shows the lens's four quarters on velvet.
SQUARE_CELL = 36


def square_box(open_box):
    """The box (124 x 124): its lid with the square's recess, or opened on the velvet inside."""
    picture, draw = canvas(124, 124)
    shaded_box(draw, (0, 0, 124, 124), darker(WOOD, 0.9), radius=6, bevel=4)
    if open_box:
        draw.rectangle((6, 6, 117, 117), fill=(70, 22, 34), outline=OUTLINE, width=2)
        for y in range(14, 116, 12):
            draw.line([(10, y), (114, y)], fill=(86, 30, 44), width=1)
        return picture
    draw.rectangle((6, 6, 117, 117), fill=BRASS_DARK, outline=OUTLINE, width=2)
    for k in range(1, 3):
        draw.line([(8 + SQUARE_CELL * k, 8), (8 + SQUARE_CELL * k, 116)], fill=OUTLINE, width=1)
        draw.line([(8, 8 + SQUARE_CELL * k), (116, 8 + SQUARE_CELL * k)], fill=OUTLINE, width=1)
    return picture


def square_tile(number):
    """A tile (34 x 34): a brass square with its numeral engraved."""
    picture, draw = canvas(34, 34)
    shaded_box(draw, (0, 0, 34, 34), BRASS, radius=4, bevel=3)
    face = font(22, bold=True)
    draw.text((18, 18), str(number), font=face, fill=lighter(BRASS, 1.3), anchor="mm")
    draw.text((17, 17), str(number), font=face, fill=(70, 40, 14), anchor="mm")
    return picture


def telescope():
    """The brass telescope (260 x 360) on its tripod, its tube raised towards the slit; the lens end is at the
    top right, where the cap sits until the star pictures are set."""
    picture, draw = canvas(260, 360)
    # The tripod's three legs.
    for foot in ((40, 356), (130, 356), (220, 356)):
        draw.line([(130, 220), foot], fill=OUTLINE, width=12)
        draw.line([(130, 220), foot], fill=darker(WOOD, 0.9), width=8)
    shaded_disc(draw, (130, 220), 16, IRON)
    # The tube, tapering towards the eyepiece at the lower left.
    tube = [(40, 250), (60, 270), (236, 70), (206, 40)]
    draw.polygon(tube, fill=BRASS, outline=OUTLINE)
    draw.polygon([(46, 254), (58, 264), (228, 72), (214, 58)], fill=lighter(BRASS, 1.25))
    for t in (0.3, 0.55, 0.8):
        x1, y1 = 40 + (206 - 40) * t, 250 + (40 - 250) * t
        x2, y2 = 60 + (236 - 60) * t, 270 + (70 - 270) * t
        draw.line([(x1, y1), (x2, y2)], fill=BRASS_DARK, width=4)
    # The lens mount, empty: grandfather's lens lies in four pieces on its stand until it is made whole.
    draw.ellipse((198, 30, 246, 78), fill=(26, 20, 16), outline=OUTLINE, width=3)
    draw.ellipse((206, 38, 238, 70), outline=BRASS_DARK, width=2)
    shaded_box(draw, (26, 256, 54, 284), IRON, radius=6)
    return picture


def telescope_cap():
    picture, draw = canvas(60, 60)
    shaded_disc(draw, (30, 30), 27, (40, 30, 24))
    shaded_disc(draw, (30, 30), 8, BRASS)
    return picture


def starlight():
    """The beam of starlight (300 x 140) from the telescope's eyepiece across to the star map."""
    picture, draw = canvas(300, 140)
    for k in range(30, 0, -1):
        alpha = int(70 * (1 - k / 30))
        draw.polygon([(0, 120 - k * 0.3), (300, 40 - k), (300, 40 + k * 1.6), (0, 124 + k * 0.3)],
                     fill=(255, 250, 200, alpha))
    return picture


def star_picture(name):
    picture, draw = canvas(128, 128)
    draw.rectangle((0, 0, 127, 127), fill=NIGHT)
    night_sky(draw, (0, 0, 128, 128), seed=len(name))
    stars, lines = CONSTELLATIONS[name]
    for a, b in lines:
        draw.line([stars[a], stars[b]], fill=(150, 170, 230), width=2)
    for x, y in stars:
        star(draw, x, y, 4)
    return picture


def star_frame():
    """The brass frame (320 x 250) holding the two star pictures side by side, their lock buttons under them and
    the check button's eye below between them."""
    picture, draw = canvas(320, 250)
    shaded_box(draw, (0, 0, 320, 250), BRASS, radius=12, bevel=5)
    for left in (20, 172):
        draw.rectangle((left - 4, 16, left + 132, 152), fill=OUTLINE)
    draw.rectangle((100, 204, 220, 246), fill=BRASS_DARK, outline=OUTLINE, width=2)
    return picture


def lock_button(pressed):
    picture, draw = canvas(64, 36)
    colour = (150, 40, 34) if pressed else (200, 62, 50)
    shaded_box(draw, (0, 0, 64, 36), BRASS_DARK, radius=8, bevel=2)
    shaded_box(draw, (6, 6 if pressed else 3, 58, 32 if pressed else 28), colour, radius=6, bevel=2)
    draw.polygon([(26, 12 if pressed else 9), (40, 18 if pressed else 15), (26, 24 if pressed else 21)],
                 fill=(250, 230, 210))
    return picture


def check_button(pressed):
    """The check button (112 x 36): a brass push plate with an eye, pressed down a little."""
    picture, draw = canvas(112, 36)
    shaded_box(draw, (0, 0, 112, 36), BRASS_DARK, radius=10, bevel=2)
    top = 6 if pressed else 3
    shaded_box(draw, (6, top, 106, top + 26), (70, 110, 170) if not pressed else (50, 80, 130), radius=8, bevel=2)
    draw.ellipse((40, top + 6, 72, top + 20), fill=(240, 240, 230), outline=OUTLINE, width=2)
    draw.ellipse((51, top + 8, 61, top + 18), fill=OUTLINE)
    return picture


def star_map():
    """The star map's wooden frame (320 x 320); its chart, inside, is the three strips'."""
    picture, draw = canvas(320, 320)
    shaded_box(draw, (0, 0, 320, 320), WOOD, radius=8, bevel=5)
    draw.rectangle((14, 14, 306, 306), fill=NIGHT, outline=OUTLINE, width=2)
    return picture


# The chart inside the frame (288 x 288, from 16 pixels in) is cut into three strips of 96 that slide up and
# down, linked; in line, its circles and lines join and the date of grandfather's last log reads along its foot.
CHART = 288
STRIP = 96


def star_chart():
    picture, draw = canvas(CHART, CHART)
    draw.rectangle((0, 0, CHART - 1, CHART - 1), fill=NIGHT)
    night_sky(draw, (0, 0, CHART, CHART), seed=31)
    centre = CHART // 2
    for r in (60, 110):
        draw.ellipse((centre - r, centre - r, centre + r, centre + r), outline=(90, 110, 180), width=2)
    for k in range(6):
        angle = k * math.pi / 6
        draw.line([(centre - 140 * math.cos(angle), centre - 140 * math.sin(angle)),
                   (centre + 140 * math.cos(angle), centre + 140 * math.sin(angle))], fill=(60, 80, 140), width=1)
    draw.rectangle((6, 266, CHART - 7, 286), fill=(226, 208, 160), outline=OUTLINE)
    draw.text((centre, 276), "Last log: 14 October", font=font(15, bold=True), fill=(80, 30, 20), anchor="mm")
    return picture


def star_strip(index):
    return star_chart().crop((STRIP * index, 0, STRIP * index + STRIP, CHART))


def lamp(state):
    """A lamp of the star map (40 x 40): a brass cup with its glass out, glowing where the token may go next,
    or lit where it has been."""
    picture, draw = canvas(40, 40)
    if state == "lit":
        for r in range(20, 8, -2):
            draw.ellipse((20 - r, 20 - r, 20 + r, 20 + r), fill=(255, 220, 90, int(200 * (1 - r / 20)) + 30))
    shaded_disc(draw, (20, 20), 11, BRASS)
    glass = {"dark": (60, 60, 70), "glow": (150, 200, 255), "lit": (255, 240, 150)}[state]
    shaded_disc(draw, (20, 20), 7, glass)
    if state == "glow":
        draw.ellipse((2, 2, 38, 38), outline=(150, 200, 255), width=3)
    return picture


def map_token():
    picture, draw = canvas(28, 28)
    star(draw, 14, 14, 6, (255, 200, 60))
    draw.ellipse((9, 9, 19, 19), outline=OUTLINE, width=1)
    return picture


def path(colour):
    picture, draw = canvas(64, 6)
    draw.rectangle((0, 0, 63, 5), fill=colour)
    draw.line([(0, 0), (63, 0)], fill=lighter(colour[:3], 1.3) + (colour[3],))
    return picture


def chart_of_the_point():
    """Grandfather's chart of the point (300 x 170): the coast, the lighthouse on its point, the boathouse in
    its cove, and his note of the lamp's hours."""
    picture, draw = canvas(300, 170)
    shaded_box(draw, (0, 0, 300, 170), (226, 208, 160), radius=4, bevel=2)
    draw.polygon([(10, 160), (60, 110), (120, 120), (170, 70), (200, 86), (150, 160)], fill=(170, 190, 120),
                 outline=(90, 80, 50))
    draw.line([(10, 60), (290, 60)], fill=(150, 170, 200), width=1)
    for x in range(20, 290, 40):
        draw.arc((x, 130, x + 24, 146), 200, 340, fill=(90, 110, 160), width=2)
    # The lighthouse on the point and the boathouse in the cove.
    draw.polygon([(176, 74), (186, 74), (184, 40), (178, 40)], fill=(230, 230, 230), outline=OUTLINE)
    draw.rectangle((176, 34, 186, 40), fill=(240, 60, 40), outline=OUTLINE)
    draw.rectangle((70, 104, 94, 118), fill=(140, 90, 50), outline=OUTLINE)
    face = font(15, bold=True)
    draw.text((230, 96), "Lamp lit at IX,", font=face, fill=(80, 30, 20), anchor="mm")
    draw.text((230, 118), "out at III", font=face, fill=(80, 30, 20), anchor="mm")
    draw.text((80, 20), "The Point", font=font(16, bold=True), fill=(60, 40, 20), anchor="mm")
    return picture


# The mirror board under the star pictures: grandfather's brass frame of six sockets, the catcher that takes the
# dome's light in at the upper left, the eyepiece's pipe at the lower right and the one mirror on its stand.
MOONLIGHT = (255, 244, 190)


def mirror_board():
    """The board's brass frame (228 x 180): a name plate along its top, then two rows of three sockets."""
    picture, draw = canvas(228, 180)
    shaded_box(draw, (0, 0, 228, 180), BRASS, radius=10, bevel=4)
    shaded_box(draw, (50, 6, 178, 30), BRASS_DARK, radius=6, bevel=2)
    draw.text((114, 18), "Mirrors", font=font(15, bold=True), fill=(250, 236, 190), anchor="mm")
    draw.rectangle((10, 34, 218, 172), fill=darker(WOOD, 0.5), outline=OUTLINE, width=2)
    return picture


def mirror_socket():
    """One socket (64 x 64): a recessed wooden square with a brass ring where a stand can be set."""
    picture, draw = canvas(64, 64)
    shaded_box(draw, (0, 0, 64, 64), darker(WOOD, 0.8), radius=4, bevel=2)
    draw.rectangle((6, 6, 57, 57), fill=darker(WOOD, 0.55))
    draw.ellipse((22, 40, 42, 52), outline=BRASS_DARK, width=2)
    return picture


def mirror():
    """The mirror on its stand (64 x 64): a silvered pane leaning from upper left to lower right in a brass
    rim, on a round foot, so that light coming from the left leaves downwards."""
    picture, draw = canvas(64, 64)
    shaded_disc(draw, (32, 48), 10, BRASS)
    draw.line([(32, 46), (32, 34)], fill=OUTLINE, width=5)
    draw.line([(32, 46), (32, 34)], fill=BRASS_DARK, width=3)
    pane = [(8, 14), (16, 6), (56, 46), (48, 54)]
    draw.polygon(pane, fill=BRASS, outline=OUTLINE)
    draw.polygon([(13, 14), (16, 11), (51, 46), (48, 49)], fill=(196, 212, 226))
    draw.line([(17, 15), (40, 38)], fill=(250, 252, 255), width=2)
    return picture


def light_catcher():
    """The catcher (64 x 64) under the dome's slit: a brass horn open to the sky that sends its light right."""
    picture, draw = canvas(64, 64)
    for r in range(26, 6, -4):
        draw.ellipse((20 - r, 18 - r, 20 + r, 18 + r), fill=MOONLIGHT + (int(90 * (1 - r / 26)) + 20,))
    draw.polygon([(6, 8), (30, 8), (58, 28), (58, 38), (30, 40), (6, 40)], fill=BRASS, outline=OUTLINE)
    draw.polygon([(10, 12), (28, 12), (54, 30), (30, 30), (10, 30)], fill=lighter(BRASS, 1.2))
    draw.ellipse((50, 26, 62, 40), fill=MOONLIGHT, outline=OUTLINE, width=2)
    shaded_box(draw, (18, 42, 34, 60), IRON, radius=3, bevel=2)
    return picture


def eyepiece_pipe():
    """The pipe's mouth (64 x 64) that takes the light up to the telescope's eyepiece: a brass ring with a
    dark glass, open to the top."""
    picture, draw = canvas(64, 64)
    shaded_box(draw, (22, 0, 42, 30), BRASS_DARK, radius=4, bevel=2)
    shaded_disc(draw, (32, 36), 20, BRASS)
    shaded_disc(draw, (32, 36), 11, (40, 60, 110))
    draw.ellipse((26, 30, 32, 36), fill=(150, 180, 230))
    return picture


def mirror_laser():
    """A piece of the beam (16 x 8), nearly white so that the catcher's colour tints it; bright in its middle."""
    picture, draw = canvas(16, 8)
    for y, alpha in ((0, 60), (1, 130), (2, 210), (3, 255), (4, 255), (5, 210), (6, 130), (7, 60)):
        draw.line([(0, y), (15, y)], fill=(255, 255, 255, alpha))
    return picture


def pipe_light():
    """The dome's light going up the pipe from the board to the telescope's eyepiece (200 x 240): a pale
    shaft from the lower left to the upper right."""
    picture, draw = canvas(200, 240)
    for k in range(12, 0, -1):
        alpha = int(150 * (1 - k / 12)) + 20
        draw.line([(10, 230), (190, 10)], fill=MOONLIGHT + (alpha,), width=k * 2)
    return picture


# The lens stand by the star map: grandfather's telescope lens lies on it in four quarters beside the brass ring
# it is put together in; whole, it goes into the telescope.
def lens(size):
    """The whole lens (size x size): blue glass in a brass rim, lit from the top left, a crack-free shine."""
    picture, draw = canvas(size, size)
    half = size // 2
    shaded_disc(draw, (half, half), half - 1, BRASS)
    shaded_disc(draw, (half, half), half - max(4, size // 12), (70, 110, 180), width=1)
    r = size // 5
    draw.ellipse((half - r * 2, half - r * 2, half - r // 2, half - r // 2), fill=(190, 215, 250))
    draw.arc((size // 6, size // 6, size - size // 6, size - size // 6), 200, 260, fill=(240, 248, 255),
             width=max(2, size // 24))
    return picture


def lens_quarter(column, row):
    """One quarter (48 x 48) of the 96 lens, cut along its two diameters, its cut edges outlined."""
    whole = lens(96)
    piece = whole.crop((48 * column, 48 * row, 48 * column + 48, 48 * row + 48))
    draw = ImageDraw.Draw(piece)
    edge_x = 47 if column == 0 else 0
    edge_y = 47 if row == 0 else 0
    for y in range(48):
        if piece.getpixel((edge_x, y))[3]:
            draw.point((edge_x, y), fill=OUTLINE)
    for x in range(48):
        if piece.getpixel((x, edge_y))[3]:
            draw.point((x, edge_y), fill=OUTLINE)
    return piece


def lens_stand():
    """The lens stand (300 x 150): a shelf of planks on two brackets, the brass ring the lens is made whole in
    at its left, and a name plate under the ring."""
    picture, draw = canvas(300, 150)
    for x in (40, 250):
        draw.polygon([(x - 8, 120), (x + 8, 120), (x + 2, 150), (x - 2, 150)], fill=IRON, outline=OUTLINE)
    shaded_box(draw, (0, 10, 300, 124), WOOD, radius=6, bevel=4)
    for y in (48, 86):
        draw.line([(6, y), (294, y)], fill=darker(WOOD, 0.7), width=2)
    shaded_disc(draw, (80, 75), 54, BRASS)
    draw.ellipse((32, 27, 128, 123), fill=(24, 20, 18), outline=OUTLINE, width=2)
    draw.line([(80, 30), (80, 120)], fill=(60, 50, 40), width=1)
    draw.line([(35, 75), (125, 75)], fill=(60, 50, 40), width=1)
    shaded_box(draw, (30, 128, 130, 148), BRASS_DARK, radius=5, bevel=2)
    draw.text((80, 138), "The lens", font=font(13, bold=True), fill=(250, 236, 190), anchor="mm")
    return picture


def stand_light():
    """The dome's light falling on the lens stand (300 x 150) once the mirrors send it there."""
    picture, draw = canvas(300, 150)
    for r in range(140, 10, -10):
        draw.ellipse((150 - r, 75 - r // 2, 150 + r, 75 + r // 2), fill=MOONLIGHT + (int(60 * (1 - r / 140)) + 6,))
    return picture


OBSERVATORY_PICTURES = {
    "observatory_background.png": observatory_background,
    "telescope.png": telescope,
    "telescope_cap.png": telescope_cap,
    "telescope_starlight.png": starlight,
    "star_frame.png": star_frame,
    "star_plough.png": lambda: star_picture("plough"),
    "star_swan.png": lambda: star_picture("swan"),
    "star_lyre.png": lambda: star_picture("lyre"),
    "star_crown.png": lambda: star_picture("crown"),
    "star_lock_up.png": lambda: lock_button(False),
    "star_lock_down.png": lambda: lock_button(True),
    "star_check_up.png": lambda: check_button(False),
    "star_check_down.png": lambda: check_button(True),
    "starmap.png": star_map,
    "starmap_strip_0.png": lambda: star_strip(0),
    "starmap_strip_1.png": lambda: star_strip(1),
    "starmap_strip_2.png": lambda: star_strip(2),
    "dome_shutter.png": dome_shutter,
    "rack_frame.png": rack_frame,
    "rack_row.png": rack_row,
    "rack_ball.png": rack_ball,
    "rack_peg.png": lambda: rack_peg(False),
    "rack_peg_edge.png": lambda: rack_peg(True),
    "rack_left.png": lambda: rack_arrow(True, False),
    "rack_left_down.png": lambda: rack_arrow(True, True),
    "rack_right.png": lambda: rack_arrow(False, False),
    "rack_right_down.png": lambda: rack_arrow(False, True),
    "square_box.png": lambda: square_box(False),
    "square_box_open.png": lambda: square_box(True),
    "starmap_lamp_dark.png": lambda: lamp("dark"),
    "starmap_lamp_glow.png": lambda: lamp("glow"),
    "starmap_lamp_lit.png": lambda: lamp("lit"),
    "starmap_token.png": map_token,
    "starmap_path_visited.png": lambda: path((255, 210, 90, 255)),
    "starmap_path_available.png": lambda: path((150, 200, 255, 150)),
    "starmap_path_blocked.png": lambda: path((120, 40, 50, 200)),
    "chart_of_the_point.png": chart_of_the_point,
    "mirror_board.png": mirror_board,
    "mirror_socket.png": mirror_socket,
    "mirror.png": mirror,
    "mirror_catcher.png": light_catcher,
    "mirror_eyepiece_pipe.png": eyepiece_pipe,
    "mirror_laser.png": mirror_laser,
    "mirror_pipe_light.png": pipe_light,
    "lens_stand.png": lens_stand,
    "lens_stand_light.png": stand_light,
    "lens_whole.png": lambda: lens(60),
    "lens_piece_tl.png": lambda: lens_quarter(0, 0),
    "lens_piece_tr.png": lambda: lens_quarter(1, 0),
    "lens_piece_bl.png": lambda: lens_quarter(0, 1),
    "lens_piece_br.png": lambda: lens_quarter(1, 1),
}
OBSERVATORY_PICTURES.update({"square_tile_%d.png" % n: (lambda n=n: square_tile(n)) for n in range(1, 10)})


def write_observatory_art(folder):
    for name, draw in OBSERVATORY_PICTURES.items():
        draw().save(os.path.join(folder, name), optimize=True)
