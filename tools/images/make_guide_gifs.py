#!/usr/bin/env python3
"""Writes resources/images/welcome2.gif and welcome3.gif, the new-user guide's two demonstrations.

welcome2: text selected in a window brings up the quick-action toolbar, whose first action writes a result card.
welcome3: the quick-ask keys (Ctrl, Alt, Space) bring up the quick-ask panel, a question is typed and the answer appears.
Both 1000 x 540 pixels (the page shows them at 500 x 270 points, sharp at twice the pixel ratio), flat shapes in
16 colours, looping. Run from the repository root; the output is committed, the build does not run this script.
Pure Python: a small rasteriser and a GIF (LZW) encoder.
"""
import struct

W, H = 1000, 540

PALETTE = [
    (0xEE, 0xF1, 0xFB),  # 0 desk
    (0xFF, 0xFF, 0xFF),  # 1 window, card
    (0xF3, 0xF4, 0xF8),  # 2 title bar
    (0xD5, 0xD8, 0xE0),  # 3 window buttons, borders
    (0xC9, 0xCD, 0xD8),  # 4 text lines
    (0x9A, 0xA0, 0xAE),  # 5 heading lines
    (0xCF, 0xDA, 0xFF),  # 6 selection
    (0x7D, 0x92, 0xF0),  # 7 selected text
    (0x23, 0x26, 0x33),  # 8 toolbar, key caps pressed
    (0x4F, 0x6B, 0xF5),  # 9 accent
    (0x8E, 0x5C, 0xF7),  # 10 accent 2
    (0x1C, 0x1C, 0x1E),  # 11 pointer
    (0xE1, 0xE4, 0xEC),  # 12 card border, field
    (0xB7, 0xC4, 0xFB),  # 13 light accent lines
    (0x6B, 0x6E, 0x76),  # 14 dim text
    (0xDD, 0xE1, 0xF0),  # 15 dimmed desk window
]


class Canvas:
    def __init__(self, color=0):
        self.px = bytearray([color]) * (W * H)

    def copy(self):
        c = Canvas.__new__(Canvas)
        c.px = bytearray(self.px)
        return c

    def rect(self, x, y, w, h, color):
        x0, y0, x1, y1 = max(0, x), max(0, y), min(W, x + w), min(H, y + h)
        if x1 <= x0:
            return
        row = bytes([color]) * (x1 - x0)
        for yy in range(y0, y1):
            self.px[yy * W + x0:yy * W + x1] = row

    def round_rect(self, x, y, w, h, r, color):
        r = min(r, w // 2, h // 2)
        self.rect(x + r, y, w - 2 * r, h, color)
        self.rect(x, y + r, r, h - 2 * r, color)
        self.rect(x + w - r, y + r, r, h - 2 * r, color)
        for cx, cy in ((x + r, y + r), (x + w - r - 1, y + r), (x + r, y + h - r - 1), (x + w - r - 1, y + h - r - 1)):
            self.quarter(cx, cy, r, color, x, y, w, h)

    def quarter(self, cx, cy, r, color, x, y, w, h):
        # The corner pixels of a rounded rectangle around one corner centre.
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if dx * dx + dy * dy <= r * r:
                    px, py = cx + dx, cy + dy
                    inside_corner = (px < x + r or px >= x + w - r) and (py < y + r or py >= y + h - r)
                    if inside_corner and 0 <= px < W and 0 <= py < H and x <= px < x + w and y <= py < y + h:
                        self.px[py * W + px] = color

    def circle(self, cx, cy, r, color):
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if dx * dx + dy * dy <= r * r and 0 <= cx + dx < W and 0 <= cy + dy < H:
                    self.px[(cy + dy) * W + cx + dx] = color

    def polygon(self, points, color):
        ys = [p[1] for p in points]
        for yy in range(max(0, int(min(ys))), min(H, int(max(ys)) + 1)):
            xs = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= yy < y1) or (y1 <= yy < y0):
                    xs.append(x0 + (yy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                self.rect(int(round(a)), yy, int(round(b)) - int(round(a)), 1, color)

    def pointer(self, x, y):
        arrow = [(0, 0), (0, 34), (9, 26), (15, 40), (21, 37), (15, 24), (26, 24)]
        self.polygon([(x + px * 1.15 - 2, y + py * 1.15 - 2) for px, py in arrow], 1)
        self.polygon([(x + px, y + py) for px, py in arrow], 11)


def window(c, x, y, w, h):
    c.round_rect(x - 2, y - 2, w + 4, h + 4, 22, 3)
    c.round_rect(x, y, w, h, 20, 1)
    c.rect(x, y + 20, w, 36, 2)
    c.round_rect(x, y, w, 56, 20, 2)
    c.rect(x, y + 54, w, 2, 3)
    for i in range(3):
        c.circle(x + 30 + i * 26, y + 28, 8, 3)


# Lines of the text in welcome2's window: (x, y, width).
TEXT = [(140, 186, 620), (140, 222, 700), (140, 258, 560), (140, 294, 680), (140, 330, 400)]


def text_window():
    c = Canvas(0)
    window(c, 100, 60, 800, 420)
    c.round_rect(140, 136, 320, 24, 12, 5)
    for x, y, w in TEXT:
        c.round_rect(x, y, w, 16, 8, 4)
    return c


def toolbar(c, x, y, scale, hot=None):
    w, h = int(300 * scale), int(64 * scale)
    c.round_rect(x - w // 2, y - h // 2, w, h, h // 2, 8)
    if scale < 1:
        return
    for i in range(4):
        cx = x - 105 + i * 70
        if hot == i:
            c.circle(cx, y, 24, 9)
        c.circle(cx, y, 11, 13 if i else 1)


def welcome2():
    frames = []
    base = text_window()

    def shot(c, delay):
        frames.append((c, delay))

    for step in range(4):
        c = base.copy()
        c.pointer(420 + (140 - 420) * step // 3, 420 + (266 - 420) * step // 3)
        shot(c, 12)
    sel_end = [140 + 560 * i // 6 for i in range(1, 7)]
    for end in sel_end:
        c = base.copy()
        c.rect(134, 250, end - 134 + 6, 32, 6)
        c.round_rect(140, 258, end - 140, 16, 8, 7)
        c.pointer(end, 266)
        shot(c, 8)
    selected = base.copy()
    selected.rect(134, 250, 572, 32, 6)
    selected.round_rect(140, 258, 560, 16, 8, 7)
    for scale, delay in ((0.6, 6), (1.0, 40)):
        c = selected.copy()
        toolbar(c, 420, 206, scale)
        c.pointer(700, 266)
        shot(c, delay)
    for step in range(1, 4):
        c = selected.copy()
        toolbar(c, 420, 206, 1.0, hot=0 if step == 3 else None)
        c.pointer(700 + (315 - 700) * step // 3, 266 + (210 - 266) * step // 3)
        shot(c, 10 if step < 3 else 30)
    card = [(0, 20)]
    for lines in range(1, 5):
        card.append((lines, 14))
    for lines, delay in card:
        c = selected.copy()
        c.round_rect(278, 298, 524, 176, 18, 12)
        c.round_rect(280, 300, 520, 172, 16, 1)
        c.round_rect(304, 318, 140, 18, 9, 9)
        for i in range(lines):
            c.round_rect(304, 352 + i * 28, [460, 420, 470, 300][i], 14, 7, 13)
        c.pointer(315, 210)
        shot(c, delay)
    frames[-1] = (frames[-1][0], 180)
    return frames


# Key cap letters, 5 x 7 cells each.
GLYPHS = {
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "t": [".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
}
CELL = 4


def label(c, cx, cy, text, colour):
    width = len(text) * 5 * CELL + (len(text) - 1) * CELL
    x0 = cx - width // 2
    y0 = cy - 7 * CELL // 2
    for n, letter in enumerate(text):
        for row, line in enumerate(GLYPHS[letter]):
            for col, cell in enumerate(line):
                if cell == "#":
                    c.rect(x0 + n * 6 * CELL + col * CELL, y0 + row * CELL, CELL, CELL, colour)


def keycap(c, x, y, w, pressed, symbol):
    c.round_rect(x, y + (6 if pressed else 0), w, 70, 14, 3 if not pressed else 8)
    c.round_rect(x + 3, y + 3 + (6 if pressed else 0), w - 6, 60, 12, 1 if not pressed else 8)
    colour = 14 if not pressed else 1
    yy = y + 33 + (6 if pressed else 0)
    if symbol == "space":
        c.rect(x + 40, yy + 6, w - 80, 4, colour)
        c.rect(x + 40, yy - 4, 4, 12, colour)
        c.rect(x + w - 44, yy - 4, 4, 12, colour)
    else:
        label(c, x + w // 2, yy, symbol, colour)


def desk():
    c = Canvas(0)
    c.round_rect(120, 50, 760, 440, 20, 15)
    c.rect(120, 100, 760, 2, 3)
    for i in range(6):
        c.round_rect(170, 150 + i * 40, [520, 600, 460, 560, 380, 500][i], 14, 7, 12)
    return c


def panel(c, y, grow, typed, answer_lines):
    h = 100 + grow
    c.round_rect(198, y - 2, 604, h + 4, 26, 3)
    c.round_rect(200, y, 600, h, 24, 1)
    c.round_rect(226, y + 22, 548, 56, 18, 12)
    c.circle(258, y + 50, 12, 9)
    c.circle(258, y + 50, 6, 12)
    if typed:
        c.round_rect(286, y + 42, typed, 16, 8, 5)
    c.rect(290 + typed, y + 36, 4, 28, 9)
    if answer_lines:
        c.round_rect(226, y + 100, 120, 18, 9, 10)
        for i in range(answer_lines):
            c.round_rect(226, y + 134 + i * 28, [520, 480, 540, 360][i], 14, 7, 13)


def welcome3():
    frames = []
    base = desk()
    for pressed, delay in ((False, 40), (True, 30)):
        c = base.copy()
        keycap(c, 250, 400, 140, pressed, "Ctrl")
        keycap(c, 410, 400, 120, pressed, "Alt")
        keycap(c, 550, 400, 200, pressed, "space")
        frames.append((c, delay))
    for y in (40, 80, 110):
        c = base.copy()
        panel(c, y, 0, 0, 0)
        frames.append((c, 6))
    frames[-1] = (frames[-1][0], 30)
    for typed in range(40, 321, 40):
        c = base.copy()
        panel(c, 110, 0, typed, 0)
        frames.append((c, 7))
    for lines in range(0, 5):
        c = base.copy()
        panel(c, 110, 150 if lines else 40, 320, lines)
        frames.append((c, 14))
    frames[-1] = (frames[-1][0], 200)
    return frames


def lzw(indices, min_size):
    """The GIF variant of LZW: codes grow from min_size + 1 to 12 bits, the table clears when full."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, bits, nbits = bytearray(), 0, 0
    size = min_size + 1

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    table = {bytes([i]): i for i in range(clear)}
    nxt = end + 1
    emit(clear)
    w = bytes([indices[0]])
    for k in indices[1:]:
        wk = w + bytes([k])
        if wk in table:
            w = wk
            continue
        emit(table[w])
        if nxt < 4096:
            table[wk] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            nxt = end + 1
            size = min_size + 1
        w = bytes([k])
    emit(table[w])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def changed_box(prev, cur):
    if prev is None:
        return 0, 0, W, H
    x0, y0, x1, y1 = W, H, -1, -1
    for y in range(H):
        a, b = prev.px[y * W:(y + 1) * W], cur.px[y * W:(y + 1) * W]
        if a == b:
            continue
        y0, y1 = min(y0, y), y
        first = next(i for i in range(W) if a[i] != b[i])
        last = next(i for i in range(W - 1, -1, -1) if a[i] != b[i])
        x0, x1 = min(x0, first), max(x1, last)
    if x1 < 0:
        return 0, 0, 1, 1
    return x0, y0, x1 - x0 + 1, y1 - y0 + 1


def write_gif(path, frames):
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", W, H, 0xF3, 0, 0)  # global table of 16 colours
    for r, g, b in PALETTE:
        data += bytes((r, g, b))
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    prev = None
    for canvas, delay in frames:
        x, y, w, h = changed_box(prev, canvas)
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x04, delay, 0, 0)  # keep the previous frame under it
        data += b"\x2C" + struct.pack("<HHHHB", x, y, w, h, 0)
        pixels = bytearray()
        for yy in range(y, y + h):
            pixels += canvas.px[yy * W + x:yy * W + x + w]
        data.append(4)
        code = lzw(pixels, 4)
        for i in range(0, len(code), 255):
            block = code[i:i + 255]
            data.append(len(block))
            data += block
        data.append(0)
        prev = canvas
    data.append(0x3B)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    write_gif("resources/images/welcome2.gif", welcome2())
    write_gif("resources/images/welcome3.gif", welcome3())
