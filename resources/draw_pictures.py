#!/usr/bin/env python3
"""Redraws Toravell's toolbar buttons and application icon.

Only the Python standard library is used, so the pictures can be redrawn on
any machine without an imaging package:

    python3 resources/draw_pictures.py

Everything is drawn at SS x SS samples per pixel and averaged down, which
gives anti-aliased edges at the 1x size the buttons are shown at.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

SS = 6  # samples per pixel along each axis

BTN_W, BTN_H = 58, 49
# The glossy tile sits centred with white all around; the bottom-left pixel
# must stay pure white because the toolbar keys transparency on it.
TILE = (6.0, 1.0, 52.0, 47.0)
TILE_R = 8.0


# ---------------------------------------------------------------- colours

def rgba(c):
    return c if len(c) == 4 else (c[0], c[1], c[2], 1.0)


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(4))


def shade(c, f):
    """f < 1 darkens, f > 1 lightens towards white."""
    if f <= 1.0:
        return tuple(v * f for v in c[:3])
    t = f - 1.0
    return tuple(v + (255 - v) * t for v in c[:3])


def clamp01(t):
    return 0.0 if t < 0.0 else 1.0 if t > 1.0 else t


def smooth(t):
    t = clamp01(t)
    return t * t * (3.0 - 2.0 * t)


def ramp(stops, t):
    t = clamp01(t)
    for k in range(1, len(stops)):
        t1, c1 = stops[k]
        if t <= t1:
            t0, c0 = stops[k - 1]
            return mix(c0, c1, 0.0 if t1 == t0 else (t - t0) / (t1 - t0))
    return rgba(stops[-1][1])


def linear(p0, p1, stops):
    """Gradient along p0 -> p1; stops are (t, colour) pairs."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    ll = dx * dx + dy * dy

    def paint(x, y):
        return ramp(stops, ((x - p0[0]) * dx + (y - p0[1]) * dy) / ll)
    return paint


def radial(cx, cy, r, stops, sy=1.0):
    def paint(x, y):
        return ramp(stops, math.hypot(x - cx, (y - cy) / sy) / r)
    return paint


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, w, h, bg=(255, 255, 255), ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.sw, self.sh = w * ss, h * ss
        n = self.sw * self.sh
        self.r = [float(bg[0])] * n
        self.g = [float(bg[1])] * n
        self.b = [float(bg[2])] * n

    # -- masks: one byte (0/1) per sample, combined as big integers

    def blank(self):
        return bytearray(self.sw * self.sh)

    def _span(self, v0, v1, limit):
        a = max(0, int(math.floor(v0 * self.ss)))
        b = min(limit, int(math.ceil(v1 * self.ss)) + 1)
        return a, b

    def where(self, box, inside):
        """Mask of samples inside box for which inside(x, y) holds."""
        m = self.blank()
        ss, sw = self.ss, self.sw
        i0, i1 = self._span(box[0], box[2], self.sw)
        j0, j1 = self._span(box[1], box[3], self.sh)
        for j in range(j0, j1):
            y = (j + 0.5) / ss
            row = j * sw
            for i in range(i0, i1):
                if inside((i + 0.5) / ss, y):
                    m[row + i] = 1
        return m

    def poly(self, *contours):
        """Even-odd scanline fill of one or more closed contours."""
        ss, sw = self.ss, self.sw
        edges = []
        ys = []
        for pts in contours:
            n = len(pts)
            for k in range(n):
                x0, y0 = pts[k]
                x1, y1 = pts[(k + 1) % n]
                ys.append(y0)
                if y0 != y1:
                    edges.append((x0, y0, x1, y1))
        m = self.blank()
        j0, j1 = self._span(min(ys), max(ys), self.sh)
        for j in range(j0, j1):
            y = (j + 0.5) / ss
            xs = []
            for x0, y0, x1, y1 in edges:
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            row = j * sw
            for k in range(0, len(xs) - 1, 2):
                a = max(0, int(math.ceil(xs[k] * ss - 0.5)))
                b = min(sw, int(math.ceil(xs[k + 1] * ss - 0.5)))
                if b > a:
                    m[row + a:row + b] = b'\x01' * (b - a)
        return m

    def circle(self, cx, cy, r):
        r2 = r * r
        return self.where((cx - r, cy - r, cx + r, cy + r),
                          lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r2)

    def ellipse(self, cx, cy, rx, ry):
        return self.where((cx - rx, cy - ry, cx + rx, cy + ry),
                          lambda x, y: ((x - cx) / rx) ** 2
                          + ((y - cy) / ry) ** 2 <= 1.0)

    def rrect(self, x0, y0, x1, y1, r):
        return self.where((x0, y0, x1, y1),
                          lambda x, y: rrect_sd(x, y, x0, y0, x1, y1, r) <= 0)

    def capsule(self, p0, p1, w):
        h = w / 2.0
        box = (min(p0[0], p1[0]) - h, min(p0[1], p1[1]) - h,
               max(p0[0], p1[0]) + h, max(p0[1], p1[1]) + h)
        return self.where(box, lambda x, y: seg_dist(x, y, p0, p1) <= h)

    def stroke(self, pts, w, closed=True):
        n = len(pts)
        last = n if closed else n - 1
        return union(*[self.capsule(pts[k], pts[(k + 1) % n], w)
                       for k in range(last)])

    def arc(self, cx, cy, r, a0, a1, w):
        """Ring segment from angle a0 to a1 (degrees, clockwise on screen)."""
        h = w / 2.0

        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            if abs(d - r) > h:
                return False
            a = math.degrees(math.atan2(y - cy, x - cx))
            return (a - a0) % 360.0 <= (a1 - a0) % 360.0
        return self.where((cx - r - h, cy - r - h, cx + r + h, cy + r + h),
                          inside)

    # -- painting

    def fill(self, m, paint, opacity=1.0):
        """Composite paint (colour or callable(x, y) -> colour) over m."""
        ss, sw = self.ss, self.sw
        R, G, B = self.r, self.g, self.b
        fixed = not callable(paint)
        if fixed:
            pr, pg, pb, pa = rgba(paint)
        i = m.find(1)
        while i != -1:
            if not fixed:
                pr, pg, pb, pa = rgba(paint((i % sw + 0.5) / ss,
                                            (i // sw + 0.5) / ss))
            a = pa * opacity
            if a >= 1.0:
                R[i], G[i], B[i] = pr, pg, pb
            elif a > 0.0:
                R[i] += (pr - R[i]) * a
                G[i] += (pg - G[i]) * a
                B[i] += (pb - B[i]) * a
            i = m.find(1, i + 1)

    def everything(self):
        return bytearray(b'\x01' * (self.sw * self.sh))

    def pixels(self):
        """Average the samples down to rows of (r, g, b), top row first."""
        ss, sw = self.ss, self.sw
        n = float(ss * ss)
        rows = []
        for py in range(self.h):
            row = []
            for px in range(self.w):
                acc = [0.0, 0.0, 0.0]
                for j in range(py * ss, py * ss + ss):
                    base = j * sw + px * ss
                    acc[0] += sum(self.r[base:base + ss])
                    acc[1] += sum(self.g[base:base + ss])
                    acc[2] += sum(self.b[base:base + ss])
                row.append(tuple(max(0, min(255, int(round(v / n))))
                                 for v in acc))
            rows.append(row)
        return rows

    def coverage(self, m, scale):
        """Fraction of m covering each cell of a grid `scale` cells/pixel."""
        step = self.ss // scale
        gw, gh = self.w * scale, self.h * scale
        out = [[0.0] * gw for _ in range(gh)]
        n = float(step * step)
        for gy in range(gh):
            for gx in range(gw):
                s = 0
                for j in range(gy * step, gy * step + step):
                    base = j * self.sw + gx * step
                    s += sum(m[base:base + step])
                out[gy][gx] = s / n
        return out


def _int(m):
    return int.from_bytes(m, 'little')


def _mask(v, n):
    return bytearray(v.to_bytes(n, 'little'))


def union(*ms):
    v = 0
    for m in ms:
        v |= _int(m)
    return _mask(v, len(ms[0]))


def inter(a, *ms):
    v = _int(a)
    for m in ms:
        v &= _int(m)
    return _mask(v, len(a))


def minus(a, *ms):
    v = _int(a)
    for m in ms:
        v &= ~_int(m)
    return _mask(v, len(a))


# ---------------------------------------------------------------- geometry

def rrect_sd(x, y, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    qx = abs(x - cx) - ((x1 - x0) / 2.0 - r)
    qy = abs(y - cy) - ((y1 - y0) / 2.0 - r)
    out = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return out + min(max(qx, qy), 0.0) - r


def seg_dist(x, y, p0, p1):
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else clamp01(((x - p0[0]) * dx + (y - p0[1]) * dy) / ll)
    return math.hypot(x - p0[0] - t * dx, y - p0[1] - t * dy)


def offset(pts, d):
    """Grow (d > 0) or shrink a simple polygon with mitred corners."""
    n = len(pts)
    area = sum(pts[k][0] * pts[(k + 1) % n][1] - pts[(k + 1) % n][0] * pts[k][1]
               for k in range(n))
    sign = 1.0 if area > 0 else -1.0
    normals = []
    for k in range(n):
        dx = pts[(k + 1) % n][0] - pts[k][0]
        dy = pts[(k + 1) % n][1] - pts[k][1]
        ll = math.hypot(dx, dy)
        normals.append((sign * dy / ll, -sign * dx / ll))
    out = []
    for k in range(n):
        n1, n2 = normals[k - 1], normals[k]
        f = d / (1.0 + n1[0] * n2[0] + n1[1] * n2[1])
        out.append((pts[k][0] + (n1[0] + n2[0]) * f,
                    pts[k][1] + (n1[1] + n2[1]) * f))
    return out


def rotate(pts, cx, cy, deg):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa,
             cy + (x - cx) * sa + (y - cy) * ca) for x, y in pts]


def move(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


# ---------------------------------------------------------------- writers

def write_bmp24(path, rows):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(rows):  # BMP rows run bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b'\x00' * (stride - len(line))
        body += line
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(body),
                       2835, 2835, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(body), 0, 0,
                       14 + len(info))
    with open(path, 'wb') as f:
        f.write(head + info + body)


def write_bmp32(path, rows):
    """A 32-bit BMP with an alpha channel (BITMAPV4HEADER, BI_BITFIELDS)."""
    h, w = len(rows), len(rows[0])
    body = bytearray()
    for row in reversed(rows):  # BMP rows run bottom-up
        for r, g, b, a in row:
            body += bytes((b, g, r, a))
    info = struct.pack('<IiiHHIIiiII', 108, w, h, 1, 32, 3, len(body),
                       2835, 2835, 0, 0)
    info += struct.pack('<IIII', 0x00FF0000, 0x0000FF00, 0x000000FF,
                        0xFF000000)
    info += b'BGRs' + b'\x00' * 36 + b'\x00' * 12  # sRGB; no endpoints, gamma
    head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(body), 0, 0,
                       14 + len(info))
    with open(path, 'wb') as f:
        f.write(head + info + body)


def png_bytes(rows):
    """An 8-bit PNG, RGB or RGBA as the rows are, compressed with zlib."""
    h, w = len(rows), len(rows[0])
    channels = len(rows[0][0])
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for p in row:
            raw += bytes(p)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + \
            struct.pack('>I', zlib.crc32(body) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8,
                                         6 if channels == 4 else 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9))
            + chunk(b'IEND', b''))


def write_png(path, rows):
    with open(path, 'wb') as f:
        f.write(png_bytes(rows))


def ico_image(rows):
    """One icon image: BITMAPINFOHEADER (height doubled), BGRA, AND mask."""
    h, w = len(rows), len(rows[0])
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    # The AND mask marks the see-through pixels for whatever ignores alpha.
    and_stride = ((w + 31) // 32) * 4
    mask = bytearray(and_stride * h)
    for y, row in enumerate(reversed(rows)):
        for x, p in enumerate(row):
            if p[3] == 0:
                mask[y * and_stride + x // 8] |= 0x80 >> (x % 8)
    info = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 32, 0,
                       len(xor) + len(mask), 0, 0, 0, 0)
    return info + bytes(xor) + bytes(mask)


def write_ico(path, images):
    count = len(images)
    head = struct.pack('<HHH', 0, 1, count)
    entries = b''
    blobs = b''
    offset_at = 6 + 16 * count
    for rows in images:
        # 256 pixels as PNG, as Windows keeps its large icons; the rest as
        # bitmaps, which every version reads
        blob = png_bytes(rows) if len(rows) >= 256 else ico_image(rows)
        h, w = len(rows), len(rows[0])
        entries += struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 32,
                               len(blob), offset_at + len(blobs))
        blobs += blob
    with open(path, 'wb') as f:
        f.write(head + entries + blobs)


def save_button(c, name):
    rows = c.pixels()
    # Pure white is the transparent key, so keep the tile's own pixels
    # a hair off white or they would punch holes in the button.
    x0, y0, x1, y1 = TILE
    for py, row in enumerate(rows):
        for px, p in enumerate(row):
            if p == (255, 255, 255) and \
                    rrect_sd(px + 0.5, py + 0.5, x0, y0, x1, y1, TILE_R) < 0:
                row[px] = (254, 254, 254)
    write_bmp24(os.path.join(HERE, name), rows)


# ---------------------------------------------------------------- shared art

def glossy_tile(c, top, bottom):
    x0, y0, x1, y1 = TILE
    r = TILE_R
    cx = (x0 + x1) / 2.0

    # soft drop shadow, a little lower than the tile
    def shadow(x, y):
        d = rrect_sd(x, y - 1.0, x0, y0, x1, y1, r)
        return (0, 0, 0, 0.22 * (1.0 - smooth((d + 0.6) / 2.2)))
    c.fill(c.rrect(x0 - 3, y0 - 2, x1 + 3, y1 + 3, r + 3), shadow)

    # dark rim, then the body gradient inside it
    edge = shade(bottom, 0.62)
    c.fill(c.rrect(x0, y0, x1, y1, r),
           linear((0, y0), (0, y1), [(0, shade(top, 0.7)), (1, edge)]))
    body = c.rrect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r - 1)
    c.fill(body, linear((0, y0), (0, y1),
                        [(0.0, shade(top, 1.25)), (0.48, top),
                         (0.52, mix(top, bottom, 0.55)[:3]), (1.0, bottom)]))

    # light bouncing back up from the lower edge
    c.fill(body, radial(cx, y1 + 2, 24,
                        [(0, shade(top, 1.3) + (0.55,)),
                         (1, shade(top, 1.3) + (0.0,))], sy=0.55))

    # the sheen across the upper half
    sheen = inter(c.rrect(x0 + 1.6, y0 + 1.4, x1 - 1.6, y1, r - 1.5),
                  c.ellipse(cx, y0 - 20, 38, 42))
    c.fill(sheen, linear((0, y0), (0, y0 + 22),
                         [(0, (255, 255, 255, 0.62)),
                          (1, (255, 255, 255, 0.12))]))
    # thin bright line along the top inner edge
    rim = minus(c.rrect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, r - 1),
                c.rrect(x0 + 1, y0 + 2.1, x1 - 1, y1 - 1, r - 1))
    c.fill(rim, (255, 255, 255, 0.55))


def glossy_shape(c, pts, light, dark, halo=(255, 255, 255, 0.85)):
    """Outlined, gradient-filled polygon with a gloss over its top half."""
    ys = [p[1] for p in pts]
    top, bot = min(ys), max(ys)
    if halo:
        c.fill(c.poly(offset(pts, 1.1)), halo)
    c.fill(c.poly(pts), shade(dark, 0.7))
    inner = c.poly(offset(pts, -1.0))
    c.fill(inner, linear((0, top), (0, bot), [(0, light), (1, dark)]))
    mid = (top + bot) / 2.0
    gloss = inter(inner, c.where((0, top, c.w, mid), lambda x, y: True))
    c.fill(gloss, linear((0, top), (0, mid),
                         [(0, (255, 255, 255, 0.55)),
                          (1, (255, 255, 255, 0.15))]))


# ---------------------------------------------------------------- buttons

BLUE_TEAL = ((64, 178, 214), (8, 92, 132))
DARK_TEAL = ((42, 128, 136), (4, 56, 64))
GREEN = ((104, 200, 86), (22, 112, 34))


def draw_install():
    c = Canvas(BTN_W, BTN_H)
    glossy_tile(c, *BLUE_TEAL)

    def arrow(x_tail, x_tip, cy, shaft, head, head_len):
        d = 1 if x_tip > x_tail else -1
        xb = x_tip - d * head_len
        return [(x_tail, cy - shaft), (xb, cy - shaft), (xb, cy - head),
                (x_tip, cy), (xb, cy + head), (xb, cy + shaft),
                (x_tail, cy + shaft)]

    # blue goes out to the right on top, orange comes back below
    glossy_shape(c, arrow(13, 46, 16.5, 4.0, 8.5, 12),
                 (120, 180, 255), (20, 70, 205))
    glossy_shape(c, arrow(45, 12, 31.5, 4.0, 8.5, 12),
                 (255, 206, 90), (232, 104, 8))
    save_button(c, 'install.bmp')


# Block capitals on a 1-pixel grid so the strokes land on whole pixels.
def glyph_e(x, y):
    return [[(x, y), (x + 6, y), (x + 6, y + 2), (x + 2, y + 2),
             (x + 2, y + 4), (x + 5, y + 4), (x + 5, y + 6), (x + 2, y + 6),
             (x + 2, y + 8), (x + 6, y + 8), (x + 6, y + 10), (x, y + 10)]]


def glyph_x(x, y):
    w, h, s = 8.0, 10.0, 1.6  # s: half stroke, measured across x
    return [[(x, y), (x + 2 * s, y), (x + w, y + h), (x + w - 2 * s, y + h)],
            [(x + w - 2 * s, y), (x + w, y), (x + 2 * s, y + h), (x, y + h)]]


def glyph_i(x, y):
    return [[(x, y), (x + 2, y), (x + 2, y + 10), (x, y + 10)]]


def glyph_t(x, y):
    return [[(x, y), (x + 8, y), (x + 8, y + 2), (x + 5, y + 2),
             (x + 5, y + 10), (x + 3, y + 10), (x + 3, y + 2), (x, y + 2)]]


def draw_exit():
    c = Canvas(BTN_W, BTN_H)
    glossy_tile(c, *DARK_TEAL)

    px0, py0, px1, py1 = 10.0, 14.0, 48.0, 34.0
    # shadow under the plate
    c.fill(c.rrect(px0 + 0.5, py0 + 1.5, px1 + 1, py1 + 1.8, 2.5),
           (0, 20, 25, 0.35))
    c.fill(c.rrect(px0, py0, px1, py1, 2.0), (150, 158, 160))
    c.fill(c.rrect(px0 + 1, py0 + 1, px1 - 1, py1 - 1, 1.2),
           linear((0, py0), (0, py1), [(0, (255, 255, 255)),
                                       (1, (222, 226, 228))]))

    ty = 19
    x = 14
    masks = []
    for g, w in ((glyph_e, 6), (glyph_x, 8), (glyph_i, 2), (glyph_t, 8)):
        for part in g(x, ty):
            masks.append(c.poly(part))
        x += w + 2
    text = union(*masks)
    c.fill(text, linear((0, ty), (0, ty + 10),
                        [(0, (232, 40, 32)), (1, (178, 12, 12))]))
    save_button(c, 'exit.bmp')


def draw_empty_cache():
    c = Canvas(BTN_W, BTN_H)
    glossy_tile(c, *BLUE_TEAL)

    cx = 29.0
    top, bottom = 12.5, 40.5
    tw, bw = 13.0, 9.5  # half widths at rim and at foot
    body_pts = [(cx - tw, top), (cx + tw, top), (cx + bw, bottom - 1.5),
                (cx - bw, bottom - 1.5)]
    body = union(c.poly(body_pts), c.ellipse(cx, bottom - 1.5, bw, 1.8))
    glass = (235, 248, 255)

    # faint shadow where the basket stands
    c.fill(c.ellipse(cx + 1, bottom + 0.8, bw + 3, 2.0), (0, 30, 50, 0.28))
    # see-through body: brighter on the left where the light hits
    c.fill(body, linear((cx - tw, 0), (cx + tw, 0),
                        [(0, glass + (0.55,)), (0.35, glass + (0.30,)),
                         (1, glass + (0.42,))]))
    # vertical ribs converging towards the foot
    ribs = []
    for k in (-2, -1, 0, 1, 2):
        f = k / 2.6
        ribs.append(c.capsule((cx + f * tw, top + 3), (cx + f * bw, bottom - 2.5),
                              1.0))
    c.fill(inter(union(*ribs), body), (255, 255, 255, 0.38))
    # outline of the body
    edge = c.stroke(body_pts[1:3], 1.3, closed=False)
    edge = union(edge, c.stroke([body_pts[3], body_pts[0]], 1.3, closed=False))
    foot = minus(c.ellipse(cx, bottom - 1.5, bw + 0.65, 2.45),
                 c.ellipse(cx, bottom - 1.5, bw - 0.65, 1.15),
                 c.where((0, 0, c.w, bottom - 1.5), lambda x, y: True))
    c.fill(union(edge, foot), (255, 255, 255, 0.85))

    # rim: the dark opening, then the bright lip around it
    c.fill(c.ellipse(cx, top, tw, 3.2), (20, 70, 100, 0.45))
    lip = minus(c.ellipse(cx, top, tw + 0.9, 4.1), c.ellipse(cx, top, tw - 0.9, 2.5))
    c.fill(lip, linear((cx - tw, 0), (cx + tw, 0),
                       [(0, (255, 255, 255, 0.95)), (1, (215, 236, 248, 0.9))]))

    # three chasing recycling arrows on the side
    rx, ry, rr = cx, 27.0, 6.3
    blue = (24, 96, 222)
    arrows = []
    heads = []
    for k in range(3):
        a0 = -90 + k * 120 + 12
        a1 = a0 + 70
        arrows.append(c.arc(rx, ry, rr, a0, a1, 2.2))
        # arrowhead at the clockwise end, pointing along the circle
        a = math.radians(a1 - 2)
        px, py = rx + rr * math.cos(a), ry + rr * math.sin(a)
        tx, ty = -math.sin(a), math.cos(a)   # clockwise tangent
        nx, ny = math.cos(a), math.sin(a)
        L, W = 4.6, 3.4
        heads.append(c.poly([(px + tx * L, py + ty * L),
                             (px + nx * W, py + ny * W),
                             (px - nx * W, py - ny * W)]))
    sym = union(*arrows, *heads)
    halo = c.where((rx - 12, ry - 12, rx + 12, ry + 12),
                   lambda x, y: math.hypot(x - rx, y - ry) <= rr + 3.6)
    c.fill(inter(halo, body), (255, 255, 255, 0.35))
    c.fill(sym, blue)
    save_button(c, 'empty_cache.bmp')


def floppy(c, x0, y0, size, light, dark):
    s = size
    cut = 3.5
    outline = [(x0, y0), (x0 + s - cut, y0), (x0 + s, y0 + cut),
               (x0 + s, y0 + s), (x0, y0 + s)]
    # shadow onto whatever is below
    c.fill(c.poly(move(outline, 1.2, 1.5)), (0, 15, 20, 0.35))
    c.fill(c.poly(outline), shade(dark, 0.6))
    inner = offset(outline, -1.0)
    c.fill(c.poly(inner), linear((x0, y0), (x0 + s, y0 + s),
                                 [(0, light), (1, dark)]))
    # metal shutter at the top with its window
    sx0, sx1 = x0 + s * 0.26, x0 + s * 0.74
    c.fill(c.poly([(sx0, y0 + 1), (sx1, y0 + 1), (sx1, y0 + s * 0.36),
                   (sx0, y0 + s * 0.36)]), (90, 96, 104))
    c.fill(c.poly([(sx0 + 0.8, y0 + 1), (sx1 - 0.8, y0 + 1),
                   (sx1 - 0.8, y0 + s * 0.36 - 0.8),
                   (sx0 + 0.8, y0 + s * 0.36 - 0.8)]),
           linear((sx0, 0), (sx1, 0), [(0, (236, 240, 244)),
                                       (1, (168, 176, 186))]))
    wx = sx0 + (sx1 - sx0) * 0.62
    c.fill(c.poly([(wx, y0 + 2.6), (wx + 2.6, y0 + 2.6),
                   (wx + 2.6, y0 + s * 0.36 - 2.2), (wx, y0 + s * 0.36 - 2.2)]),
           (48, 52, 60))
    # paper label
    lx0, ly0, lx1, ly1 = x0 + 3.5, y0 + s * 0.5, x0 + s - 3.5, y0 + s - 1.5
    c.fill(c.poly([(lx0, ly0), (lx1, ly0), (lx1, ly1), (lx0, ly1)]),
           linear((0, ly0), (0, ly1), [(0, (255, 255, 255)),
                                       (1, (226, 230, 236))]))
    for k in range(2):
        ly = ly0 + 3.5 + k * 3.5
        c.fill(c.poly([(lx0 + 2, ly), (lx1 - 2, ly), (lx1 - 2, ly + 1),
                       (lx0 + 2, ly + 1)]), (150, 160, 185))
    # gloss over the upper-left of the plastic
    c.fill(c.poly(inner), linear((x0, y0), (x0 + s * 0.6, y0 + s * 0.6),
                                 [(0, (255, 255, 255, 0.35)),
                                  (1, (255, 255, 255, 0.0))]))


def draw_save():
    c = Canvas(BTN_W, BTN_H)
    glossy_tile(c, *DARK_TEAL)
    floppy(c, 11, 7, 25, (176, 120, 236), (96, 40, 168))
    floppy(c, 22, 17, 25, (104, 168, 255), (22, 72, 196))
    save_button(c, 'save.bmp')


def draw_schedule():
    c = Canvas(BTN_W, BTN_H)
    glossy_tile(c, *GREEN)
    cx, cy = 29.0, 24.0
    R = 17.0

    c.fill(c.circle(cx + 0.6, cy + 1.2, R + 0.6), (0, 40, 0, 0.35))
    # bezel, light at the top, dark at the bottom
    c.fill(c.circle(cx, cy, R), linear((0, cy - R), (0, cy + R),
                                       [(0, (245, 250, 245)), (0.5, (150, 165, 155)),
                                        (1, (60, 75, 66))]))
    c.fill(c.circle(cx, cy, R - 1.2), linear((0, cy - R), (0, cy + R),
                                             [(0, (70, 86, 76)),
                                              (1, (190, 200, 194))]))
    dial_r = R - 2.2
    c.fill(c.circle(cx, cy, dial_r), radial(cx, cy - 3, dial_r + 3,
                                            [(0, (255, 255, 255)),
                                             (1, (226, 232, 228))]))

    # twelve to three in orange
    wedge = [(cx, cy)] + [(cx + dial_r * math.cos(math.radians(a)),
                           cy + dial_r * math.sin(math.radians(a)))
                          for a in range(-90, 1, 3)]
    c.fill(c.poly(wedge), linear((cx, cy - dial_r), (cx + dial_r, cy),
                                 [(0, (255, 178, 64)), (1, (244, 124, 20))]))

    # hour marks: long at the quarters, dots between
    ticks = []
    for h in range(12):
        a = math.radians(h * 30 - 90)
        ca, sa = math.cos(a), math.sin(a)
        if h % 3 == 0:
            ticks.append(c.capsule((cx + ca * (dial_r - 1.3), cy + sa * (dial_r - 1.3)),
                                   (cx + ca * (dial_r - 4.3), cy + sa * (dial_r - 4.3)),
                                   1.7))
        else:
            ticks.append(c.circle(cx + ca * (dial_r - 2.0), cy + sa * (dial_r - 2.0),
                                  0.85))
    c.fill(union(*ticks), (40, 52, 46))

    # three o'clock: hands bound the orange quarter
    hand = (24, 32, 28)
    c.fill(c.capsule((cx, cy), (cx + 8.5, cy), 2.4), hand)
    c.fill(c.capsule((cx, cy + 2.0), (cx, cy - 11.5), 1.7), hand)
    c.fill(c.circle(cx, cy, 2.0), (200, 30, 20))
    c.fill(c.circle(cx, cy, 0.8), (255, 220, 200))

    # glass reflection across the upper dial
    glass = inter(c.circle(cx, cy, dial_r),
                  c.ellipse(cx - 2, cy - dial_r * 0.75, dial_r * 1.0, dial_r * 0.65))
    c.fill(glass, linear((0, cy - dial_r), (0, cy),
                         [(0, (255, 255, 255, 0.55)), (1, (255, 255, 255, 0.0))]))
    save_button(c, 'schedule.bmp')


# ---------------------------------------------------------------- app icon

def biohazard(c, cx, cy, unit, ring=True):
    """The three-crescent biohazard sign; unit is the classic grid step."""
    def p(d, ang):
        a = math.radians(ang)
        return cx + d * unit * math.cos(a), cy + d * unit * math.sin(a)

    dirs = (-90, 30, 150)
    outer = union(*[c.circle(*p(11, a), 15 * unit) for a in dirs])
    holes = union(*[c.circle(*p(15, a), 10.5 * unit) for a in dirs])
    shape = minus(outer, holes, c.circle(cx, cy, 3 * unit))
    # the thin slits running out from the centre to each crescent's mouth
    slit_w = max(1.0 * unit, 0.55)
    slits = union(*[c.capsule((cx, cy), p(6.5, a), slit_w) for a in dirs])
    shape = minus(shape, slits)
    if not ring:
        return shape
    # the ring shows only inside the crescent mouths, clear of the horns
    ring = minus(c.circle(cx, cy, 14.5 * unit), c.circle(cx, cy, 11.0 * unit))
    mouths = union(*[c.circle(*p(15, a), 9.5 * unit) for a in dirs])
    return union(shape, inter(ring, mouths))


def blurred(c, m, radius, scale=2):
    """Box-blurred coverage of m, returned as a smooth lookup f(x, y)."""
    grid = c.coverage(m, scale)
    gh, gw = len(grid), len(grid[0])
    r = max(1, int(round(radius * scale / 1.7)))
    for _ in range(3):  # three box passes approximate a gaussian
        grid = [[sum(row[max(0, x - r):x + r + 1]) / (2 * r + 1)
                 for x in range(gw)] for row in grid]
        cols = list(zip(*grid))
        cols = [[sum(col[max(0, y - r):y + r + 1]) / (2 * r + 1)
                 for y in range(gh)] for col in cols]
        grid = [list(row) for row in zip(*cols)]

    def at(x, y):
        gx, gy = x * scale - 0.5, y * scale - 0.5
        x0, y0 = int(math.floor(gx)), int(math.floor(gy))
        fx, fy = gx - x0, gy - y0

        def g(ix, iy):
            ix = min(max(ix, 0), gw - 1)
            iy = min(max(iy, 0), gh - 1)
            return grid[iy][ix]
        top = g(x0, y0) * (1 - fx) + g(x0 + 1, y0) * fx
        bot = g(x0, y0 + 1) * (1 - fx) + g(x0 + 1, y0 + 1) * fx
        return top * (1 - fy) + bot * fy
    return at


ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
# The window icon of the Linux program, built into it: the sizes window
# managers and task bars ask for.
WINDOW_ICON_SIZES = (16, 24, 32, 48, 64)


def draw_icon(size):
    """The icon as rows of (r, g, b, a): a black tile with rounded corners,
    see-through around it, so it sits on light menus and task bars too."""
    # Large icons have pixels enough of their own: fewer samples each keep
    # the pure-Python drawing quick.
    ss = SS if size <= 48 else 4 if size <= 64 else 2
    c = Canvas(size, size, bg=(0, 0, 0), ss=ss)
    cx = size / 2.0
    unit = (size - 2.2) / 49.0  # the sign is 49 units wide
    cy = cx + 2.75 * unit        # its centre sits below the middle
    # at 16 px the ring only muddies the crescents, so leave it out there
    sign = biohazard(c, cx, cy, unit, ring=size >= 24)
    tile = c.rrect(0, 0, size, size, size * 0.2)

    # faint green haze on the black field, then the glow around the sign;
    # nothing outside the tile, which stays black there and see-through
    c.fill(tile, radial(cx, cy, size * 0.75,
                        [(0, (0, 60, 10, 1)), (1, (0, 0, 0, 1))]))
    glow = blurred(c, sign, max(1.0, size / 18.0), scale=2 if size <= 64 else 1)
    strength = 0.6 if size >= 24 else 0.4
    c.fill(tile, lambda x, y: (40, 230, 30, min(1.0, glow(x, y) * strength)))
    c.fill(inter(sign, tile), radial(cx, cy, size * 0.5,
                                     [(0, (230, 255, 150)), (0.45, (120, 255, 60)),
                                      (1, (40, 200, 20))]))
    # The tile's coverage is each pixel's alpha; the colour, averaged with the
    # black outside, is divided by it again.
    cover = c.coverage(tile, 1)
    rows = []
    for y, row in enumerate(c.pixels()):
        out = []
        for x, (r, g, b) in enumerate(row):
            a = cover[y][x]
            if a <= 0.0:
                out.append((0, 0, 0, 0))
                continue
            out.append(tuple(min(255, int(round(v / a))) for v in (r, g, b))
                       + (int(round(a * 255)),))
        rows.append(out)
    return rows


def main():
    draw_install()
    draw_exit()
    draw_empty_cache()
    draw_save()
    draw_schedule()
    # Each size drawn on its own pixel grid, so every one is sharp.
    icons = {s: draw_icon(s) for s in ICON_SIZES}
    write_ico(os.path.join(HERE, 'toravell.ico'), [icons[s] for s in ICON_SIZES])
    for s in WINDOW_ICON_SIZES:
        write_bmp32(os.path.join(HERE, 'toravell_%d.bmp' % s), icons[s])
    os.makedirs(os.path.join(HERE, 'icons'), exist_ok=True)
    for s in ICON_SIZES:
        write_png(os.path.join(HERE, 'icons', 'toravell_%d.png' % s), icons[s])


if __name__ == '__main__':
    main()
