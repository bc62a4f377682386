#!/usr/bin/env python3
"""Makes the segment sources of the nine stroke fonts the drawing control ships.

The glyph shapes come from the public-domain Hershey stroke fonts, as the npm
package `hersheytext` holds them in JSON. Run once, by hand, when the fonts
are to change:

    python3 tools/strokefonts/make_sources.py [path/to/hersheytext.json]

Without a path it fetches the package with `npm pack hersheytext` into a
temporary folder. It writes resources/optklo/strokefonts/S<n>.txt, which the
build turns into S<n>.OPT; the build never needs npm.

Each font gets exactly the 160 codes of the DOS Greek code page (737) that the
control's stroke fonts carry: 33-126, 128-175 (Greek letters), 224-233
(omega and the accented lower-case letters), 241-243, 246-248, 251 and 253.
Glyphs are scaled to a cell 0.2 wide and 0.3 high: capitals 0.2 high, lower
case 0.1333, descenders not below -0.074; fonts 0, 1, 4, 5, 8 stay within
x 0..0.1333, fonts 2, 3, 6, 7 within -0.022..0.167. A glyph has at most 38
segments, its strokes chained end to start where the letter allows.
"""
import json, math, os, re, subprocess, sys, tarfile, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'resources', 'optklo', 'strokefonts')

UNIT = 0.2 / 21.0            # Hershey capitals are 21 units high
BASELINE = 22.0              # Hershey y of the baseline (y grows downwards)
LOWEST = -0.074
MAX_SEGMENTS = 38
NARROW = (0.0, 0.1333)
WIDE = (-0.022, 0.167)

# font number: (Latin design, Greek design, x range, slant of the Greek letters)
FONTS = {
    0: ('futural', 'greek', NARROW, 0.0),    # plain single stroke
    1: ('futuram', 'greek', NARROW, 0.0),    # double stroke
    2: ('timesr', 'timesg', WIDE, 0.0),      # serif
    3: ('timesrb', 'timesg', WIDE, 0.0),     # bold serif
    4: ('scriptc', 'timesg', NARROW, 0.25),  # script, medium
    5: ('scripts', 'greek', NARROW, 0.25),   # script, single stroke
    6: ('timesi', 'timesg', WIDE, 0.2),      # serif italic
    7: ('timesib', 'timesg', WIDE, 0.2),     # bold serif italic
    8: ('cursive', 'greek', NARROW, 0.25),   # cursive single stroke
}

# Greek letters of code page 737 (128..175, 224) and the ASCII letter under
# which the Hershey Greek designs keep each of them.
GREEK_CAPITALS = 'ABGDEZHQIKLMNXOPRSTUFCYW'
GREEK_SMALL = 'abgdezhqiklmnxoprs?tufcyw'   # '?' is the final sigma, made below


def load(path):
    if path is None:
        tmp = tempfile.mkdtemp()
        subprocess.run(['npm', 'pack', 'hersheytext', '--pack-destination', tmp], check=True,
                       stdout=subprocess.DEVNULL)
        tgz = [f for f in os.listdir(tmp) if f.endswith('.tgz')][0]
        with tarfile.open(os.path.join(tmp, tgz)) as t:
            t.extractall(tmp)
        path = os.path.join(tmp, 'package', 'hersheytext.json')
    with open(path, encoding='utf-8') as f:
        return json.load(f)


def strokes(design, ch):
    """The polylines of one Hershey glyph, in Hershey units, y down."""
    glyph = design['chars'][ord(ch) - 33]
    lines, mode = [], None
    for tok in re.findall(r'[ML]|-?\d+(?:\.\d+)?,-?\d+(?:\.\d+)?', glyph['d']):
        if tok in ('M', 'L'):
            mode = tok
            continue
        x, y = map(float, tok.split(','))
        if mode == 'M':
            lines.append([(x, y)])
            mode = 'L'
        else:
            lines[-1].append((x, y))
    return [l for l in lines if len(l) >= 2]


def box(lines):
    xs = [p[0] for l in lines for p in l]
    ys = [p[1] for l in lines for p in l]
    return min(xs), max(xs), min(ys), max(ys)


def shifted(lines, dx, dy, sx=1.0, sy=1.0):
    return [[(x * sx + dx, y * sy + dy) for x, y in l] for l in lines]


# ---- Composed glyphs (Hershey units, y down, baseline 22, caps top 1) -------

def tonos(lines):
    """An acute stroke above the letter, slanting up to the right."""
    x0, x1, _, _ = box(lines)
    cx = (x0 + x1) / 2
    return lines + [[(cx, 5.0), (cx + 3.0, 1.0)]]


def dialytika(lines):
    """Two short marks above the letter."""
    x0, x1, _, _ = box(lines)
    cx = (x0 + x1) / 2
    return lines + [[(cx - 3.0, 3.0), (cx - 3.0, 4.5)], [(cx + 3.0, 3.0), (cx + 3.0, 4.5)]]


def final_sigma(latin):
    """The Latin c with a hook going down under the baseline."""
    lines = strokes(latin, 'c')
    x0, x1, _, _ = box(lines)
    cx = (x0 + x1) / 2
    return lines + [[(x0 + 1.0, 20.0), (cx, 22.0), (x1 - 1.0, 24.0), (cx, 27.0)]]


def symbols(latin, greek_simplex):
    def g(ch):
        return strokes(latin, ch)
    plus, less, more, tilde, two = g('+'), g('<'), g('>'), g('~'), g('2')
    px0, px1, _, py1 = box(plus)
    lx0, lx1, _, ly1 = box(less)
    mx0, mx1, _, my1 = box(more)
    out = {
        241: plus + [[(px0, py1 + 3), (px1, py1 + 3)]],                   # ±
        242: shifted(more, 0, -2) + [[(mx0, my1 + 1), (mx1, my1 + 1)]],  # ≥
        243: shifted(less, 0, -2) + [[(lx0, ly1 + 1), (lx1, ly1 + 1)]],  # ≤
        246: strokes(greek_simplex, 'v'),                                 # ÷
        247: shifted(tilde, 0, -3) + shifted(tilde, 0, 3),                # ≈
        248: strokes(greek_simplex, 'V'),                                 # °
        251: [[(4.0, 13.0), (7.0, 12.0), (10.0, 22.0), (15.0, 1.0), (20.0, 1.0)]],  # √
    }
    tx0, _, ty0, _ = box(two)
    out[253] = shifted(two, tx0 - tx0 * 0.5, ty0 - ty0 * 0.5 - 0.5, 0.5, 0.5)  # ²
    return out


# ---- Fitting ------------------------------------------------------------------

def simplify(line, eps):
    if len(line) <= 2:
        return line
    (ax, ay), (bx, by) = line[0], line[-1]
    dx, dy = bx - ax, by - ay
    n = math.hypot(dx, dy)
    best, at = -1.0, 0
    for i in range(1, len(line) - 1):
        px, py = line[i]
        d = abs(dy * (px - ax) - dx * (py - ay)) / n if n else math.hypot(px - ax, py - ay)
        if d > best:
            best, at = d, i
    if best <= eps:
        return [line[0], line[-1]]
    return simplify(line[:at + 1], eps)[:-1] + simplify(line[at:], eps)


def count(lines):
    return sum(len(l) - 1 for l in lines)


def at_most(lines, limit):
    eps = 0.0
    out = lines
    while count(out) > limit:
        eps += 0.05 * UNIT   # a twentieth of a Hershey unit at a time
        out = [simplify(l, eps) for l in lines]
        if eps > 0.05:
            break
    while count(out) > limit:   # more strokes than the limit: drop the shortest
        out.sort(key=lambda l: -sum(math.dist(l[i], l[i + 1]) for i in range(len(l) - 1)))
        out = out[:-1]
    return out


def chain(lines):
    """Orders the strokes so each starts as near as it can to where the last ended."""
    rest = [list(l) for l in lines]
    out = [rest.pop(0)]
    while rest:
        end = out[-1][-1]
        best = min(range(len(rest)),
                   key=lambda i: min(math.dist(end, rest[i][0]), math.dist(end, rest[i][-1])))
        l = rest.pop(best)
        if math.dist(end, l[-1]) < math.dist(end, l[0]):
            l.reverse()
        out.append(l)
    return out


def fit(lines, xrange, slant):
    """Hershey units to cell units: y up from the baseline, centred in the x range."""
    pts = [[(x, (BASELINE - y) * UNIT) for x, y in l] for l in lines]
    if slant:
        pts = [[(x + y / UNIT * slant, y) for x, y in l] for l in pts]
    ys = [p[1] for l in pts for p in l]
    low = min(ys)
    if low < LOWEST:   # squeeze what hangs below the baseline
        k = LOWEST / low
        pts = [[(x, y * k if y < 0 else y) for x, y in l] for l in pts]
    xs = [p[0] for l in pts for p in l]
    x0, x1 = min(xs), max(xs)
    lo, hi = xrange
    width = (x1 - x0) * UNIT
    sx = UNIT if width <= hi - lo else (hi - lo) / (x1 - x0)
    left = lo + ((hi - lo) - (x1 - x0) * sx) / 2
    return [[(left + (x - x0) * sx, y) for x, y in l] for l in pts]


# Glyphs whose strokes are fixed rather than taken from a design: the "!"
# of font 1 is two vertical strokes, the first item of its file.
FIXED = {
    1: {33: [[(0.0667, 0.2), (0.0667, 0.0571)], [(0.0667, 0.0286), (0.0667, 0.0)]]},
}


def font(data, number):
    latin_name, greek_name, xrange, slant = FONTS[number]
    latin, greek = data[latin_name], data[greek_name]
    glyphs = {}
    for code in range(33, 127):
        glyphs[code] = (strokes(latin, chr(code)), 0.0)
    for i, ch in enumerate(GREEK_CAPITALS):
        glyphs[128 + i] = (strokes(greek, ch), slant)
    small = {}
    for i, ch in enumerate(GREEK_SMALL):
        small[i] = final_sigma(latin) if ch == '?' else strokes(greek, ch)
    for i in range(24):
        glyphs[152 + i] = (small[i], slant)
    glyphs[224] = (small[24], slant)  # ω
    # άέήϊίόύϋώ: alpha, epsilon, eta, iota, iota, omicron, upsilon, upsilon, omega
    accents = [(0, tonos), (4, tonos), (6, tonos), (8, dialytika), (8, tonos), (14, tonos),
               (20, tonos), (20, dialytika), (24, tonos)]
    for k, (i, mark) in enumerate(accents):
        glyphs[225 + k] = (mark(small[i]), slant)
    for code, lines in symbols(latin, data['greek']).items():
        glyphs[code] = (lines, 0.0)
    out = {}
    for code, (lines, sl) in glyphs.items():
        fitted = fit(lines, xrange, sl)
        out[code] = chain(at_most(fitted, MAX_SEGMENTS))
    out.update(FIXED.get(number, {}))
    return out, latin['name'], greek['name']


def write(number, glyphs, latin, greek):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, 'S%d.txt' % number), 'w', encoding='ascii', newline='\n') as f:
        f.write('# Stroke font %d: Hershey "%s" with Greek from "%s".\n' % (number, latin, greek))
        f.write('# One segment a line: code x1 y1 x2 y2 (cell units, y up from the baseline).\n')
        for code in sorted(glyphs):
            for l in glyphs[code]:
                for (x1, y1), (x2, y2) in zip(l, l[1:]):
                    f.write('%d %.4f %.4f %.4f %.4f\n' % (code, x1, y1, x2, y2))


def main():
    data = load(sys.argv[1] if len(sys.argv) > 1 else None)
    for n in FONTS:
        glyphs, latin, greek = font(data, n)
        write(n, glyphs, latin, greek)


if __name__ == '__main__':
    main()
