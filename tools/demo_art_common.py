"""Drawing helpers the demo's art modules share."""


def gradient(draw, box, top, bottom):
    """Fills the box with rows running from the top colour to the bottom one."""
    left, upper, right, lower = box
    span = max(1, lower - upper - 1)
    for y in range(upper, lower):
        t = (y - upper) / span
        draw.line([(left, y), (right - 1, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
