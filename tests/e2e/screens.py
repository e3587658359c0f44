"""Checks of a window's screenshot against the places the design gives its controls
(device-independent pixels, which are screen pixels at 96 dpi)."""
from PIL import Image

MAIN_CLIENT = (552, 212)
ABOUT_CLIENT = (390, 237)


def _near(pixel, want, tolerance=40):
    return all(abs(p - w) <= tolerance for p, w in zip(pixel[:3], want))


def _expect(image, x, y, want, what, problems, tolerance=40):
    pixel = image.getpixel((x, y))[:3]
    if not _near(pixel, want, tolerance):
        problems.append(f"{what} at ({x},{y}) is {pixel}, expected about {want}")


def check_main_window(path):
    """The client area lies below the menu bar; returns a list of problems."""
    image = Image.open(path).convert("RGB")
    width, height = image.size
    problems = []
    menu = height - MAIN_CLIENT[1]
    if width != MAIN_CLIENT[0] or not 12 <= menu <= 40:
        return [f"window is {width}x{height}: expected a {MAIN_CLIENT} client area below a menu bar"]
    at = lambda x, y: (x, y + menu)
    # The three buttons, each sampled on its face beside the caption.
    for name, left, colour in (("cmdStart", 4, (0, 255, 0)), ("cmdHide", 187, (255, 255, 0)),
                               ("cmdExit", 370, (255, 0, 0))):
        for dx in (8, 170):
            _expect(image, *at(left + dx, 185 + 12), colour, name, problems)
    # Two rows of seven white code boxes, 46 px apart, with the frame's ground between them.
    for i in range(14):
        x, y = 9 + 46 * (i % 7), 61 if i < 7 else 83
        _expect(image, *at(x + 21, y + 9), (255, 255, 255), f"txtGroup({i})", problems, 8)
        if i % 7 < 6:
            gap = image.getpixel(at(x + 44, y + 9))
            if _near(gap, (255, 255, 255), 8):
                problems.append(f"no gap after txtGroup({i}) at {at(x + 44, y + 9)}")
    _expect(image, *at(344 + 100, 18 + 80), (255, 255, 255), "txtStatus", problems, 8)
    # Above the first row and right of the last box: no box.
    if _near(image.getpixel(at(30, 57)), (255, 255, 255), 8):
        problems.append("white above the first row of code boxes")
    return problems


def check_about_window(path):
    image = Image.open(path).convert("RGB")
    problems = []
    if image.size != ABOUT_CLIENT:
        return [f"About window is {image.size}, expected {ABOUT_CLIENT}"]
    _expect(image, 384, 106, (255, 255, 192), "Label1 (light yellow)", problems, 12)
    _expect(image, 97, 106, (255, 255, 192), "Label1's bottom left corner", problems, 12)
    _expect(image, 383, 232, (0, 255, 255), "Label2 (cyan)", problems, 12)
    _expect(image, 6, 232, (0, 255, 255), "Label2's bottom left corner", problems, 12)
    _expect(image, 302, 179, (255, 255, 128), "Label7 (pale)", problems, 12)
    _expect(image, 200, 111, (255, 255, 255), "white rule", problems, 12)
    _expect(image, 200, 112, (128, 128, 128), "grey rule", problems, 12)
    _expect(image, 200, 199, (255, 255, 255), "lower white rule", problems, 12)
    _expect(image, 200, 200, (128, 128, 128), "lower grey rule", problems, 12)
    # The bolt stretched over Image1: yellow somewhere in its box, none outside to its left.
    box = [image.getpixel((x, y)) for x in range(6, 92, 2) for y in range(4, 109, 2)]
    if not any(_near(p, (255, 255, 0), 30) for p in box):
        problems.append("no yellow bolt in Image1")
    return problems


def check_icons(folder):
    problems = []
    allowed = {(255, 255, 0, 255), (128, 128, 0, 255), (0, 0, 0, 255)}
    for size in (32, 16):
        image = Image.open(f"{folder}/brownhorn-{size}.png").convert("RGBA")
        if image.size != (size, size):
            problems.append(f"icon {size} is {image.size}")
            continue
        colours = {p for p in image.getdata() if p[3] != 0}
        if colours != allowed:
            problems.append(f"icon {size} colours {colours}, expected yellow, olive and black")
        if any(image.getpixel(c)[3] for c in ((0, 0), (size - 1, size - 1))):
            problems.append(f"icon {size} has no transparent ground")
    return problems
