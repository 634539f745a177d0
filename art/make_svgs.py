#!/usr/bin/env python3
"""Writes every SVG source of Tovik's artwork.

One parametric owl is assembled from shared parts (body, belly, head, face
disc, eyes, beak, wings, feet, props), so every pose is the same bird at the
same scale standing on the same ground line (y = 530 in a 560 x 560 frame).

Standard library only.  Run:  python3 art/make_svgs.py   (render.sh does it)
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

CX = 280.0      # horizontal centre of every owl frame
GROUND = 530.0  # y where the feet touch the ground in every owl frame


# --------------------------------------------------------------------------
# small geometry helpers
# --------------------------------------------------------------------------

def fm(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(p):
    return f"{fm(p[0])},{fm(p[1])}"


def smooth_closed(pts):
    """Catmull-Rom through the points, as a closed cubic Bezier path."""
    n = len(pts)
    d = ["M" + pt(pts[0])]
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append("C" + pt(c1) + " " + pt(c2) + " " + pt(p2))
    d.append("Z")
    return "".join(d)


def smooth_open(pts):
    n = len(pts)
    ext = [pts[0]] + list(pts) + [pts[-1]]
    d = ["M" + pt(pts[0])]
    for i in range(1, n):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append("C" + pt(c1) + " " + pt(c2) + " " + pt(p2))
    return "".join(d)


class Wobble:
    """Deterministic smooth periodic noise: a hand-drawn wobble for outlines."""

    def __init__(self, seed, amp):
        rnd = random.Random(seed)
        self.terms = [(k, rnd.uniform(0, 2 * math.pi), rnd.uniform(0.5, 1.0) / k)
                      for k in (2, 3, 4, 5, 7, 9)]
        total = sum(a for _, _, a in self.terms)
        self.scale = amp / total * 1.8

    def __call__(self, t):
        return self.scale * sum(a * math.sin(k * t + ph) for k, ph, a in self.terms)


def blob(cx, cy, rx, ry, seed, amp=1.6, n=44, egg=0.0, squish_top=0.0, floor=None):
    """A slightly irregular ellipse; egg > 0 widens the bottom half; floor
    flattens the bottom onto a line (a bird sitting on the ground)."""
    w = Wobble(seed, amp)
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        c, s = math.cos(t), math.sin(t)
        widen = 1 + egg * s
        if s < 0:
            widen *= 1 - squish_top * (-s)
        x = cx + rx * c * widen
        y = cy + ry * s
        r = w(t)
        px, py = x + r * c, y + r * s
        if floor is not None and py > floor:
            py = floor - (py - floor) * 0.08
        pts.append((px, py))
    return smooth_closed(pts)


def affine(pts, a=1, b=0, c=0, d=1, e=0, f=0):
    return [(a * x + c * y + e, b * x + d * y + f) for x, y in pts]


def rot(p, deg, about=(0, 0)):
    r = math.radians(deg)
    x, y = p[0] - about[0], p[1] - about[1]
    return (about[0] + x * math.cos(r) - y * math.sin(r),
            about[1] + x * math.sin(r) + y * math.cos(r))


def bez_path(segs, fn=lambda p: p):
    """segs: ('M', p) ('L', p) ('Q', c, p) ('C', c1, c2, p) ('Z',)."""
    out = []
    for s in segs:
        out.append(s[0] + " ".join(pt(fn(p)) for p in s[1:]))
    return "".join(out)


def star4(x, y, s):
    k = 0.16 * s
    return (f"M{fm(x)},{fm(y - s)}"
            f"C{fm(x + k)},{fm(y - k)} {fm(x + k)},{fm(y - k)} {fm(x + s)},{fm(y)}"
            f"C{fm(x + k)},{fm(y + k)} {fm(x + k)},{fm(y + k)} {fm(x)},{fm(y + s)}"
            f"C{fm(x - k)},{fm(y + k)} {fm(x - k)},{fm(y + k)} {fm(x - s)},{fm(y)}"
            f"C{fm(x - k)},{fm(y - k)} {fm(x - k)},{fm(y - k)} {fm(x)},{fm(y - s)}Z")


def star5(x, y, r, rot_deg=0.0, inner=0.45):
    pts = []
    for i in range(10):
        a = math.radians(-90 + rot_deg + i * 36)
        rr = r if i % 2 == 0 else r * inner
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    return "M" + " L".join(pt(p) for p in pts) + "Z"


# --------------------------------------------------------------------------
# paint: the watercolour wash filter and a few gradients
# --------------------------------------------------------------------------

def wash_filter(fid, seed=3, freq=0.011, grain=0.09, edge=6.0, edge_k=0.5,
                mottle=0.7):
    """Watercolour wash: mottled pigment, fine paper grain and darker pooled
    edges.  All multiplies, so it never lightens anything and never paints
    outside the shape (no halo on transparent backgrounds)."""
    m = mottle
    g = 1.0 + 0.5 * m - 0.02
    return f"""
<filter id="{fid}" x="-4%" y="-4%" width="108%" height="108%" color-interpolation-filters="sRGB">
  <feTurbulence type="fractalNoise" baseFrequency="{freq}" numOctaves="3" seed="{seed}" result="n1"/>
  <feColorMatrix in="n1" type="matrix" values="-{m} 0 0 0 {fm(g)}  -{m} 0 0 0 {fm(g)}  -{fm(m * 1.15)} 0 0 0 {fm(g + 0.075 * m)}  0 0 0 0 1" result="g1"/>
  <feTurbulence type="fractalNoise" baseFrequency="{grain}" numOctaves="2" seed="{seed + 11}" result="n2"/>
  <feColorMatrix in="n2" type="matrix" values="-0.14 0 0 0 1.06  -0.14 0 0 0 1.06  -0.14 0 0 0 1.06  0 0 0 0 1" result="g2"/>
  <feComposite in="g1" in2="g2" operator="arithmetic" k1="1" result="g"/>
  <feComposite in="SourceGraphic" in2="g" operator="arithmetic" k1="1" result="tex"/>
  <feGaussianBlur in="SourceAlpha" stdDeviation="{fm(edge)}" result="sb"/>
  <feComposite in="SourceAlpha" in2="sb" operator="arithmetic" k2="1" k3="-1" result="e"/>
  <feColorMatrix in="e" type="matrix" values="0 0 0 -{fm(edge_k)} 1  0 0 0 -{fm(edge_k * 1.1)} 1  0 0 0 -{fm(edge_k * 1.2)} 1  0 0 0 0 1" result="ef"/>
  <feComposite in="tex" in2="ef" operator="arithmetic" k1="1"/>
</filter>"""


def radial(gid, stops, cx="50%", cy="50%", r="50%", fx=None, fy=None, user=False):
    fxs = f' fx="{fx}"' if fx is not None else ""
    fys = f' fy="{fy}"' if fy is not None else ""
    units = ' gradientUnits="userSpaceOnUse"' if user else ""
    st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{fxs}{fys}{units}>{st}</radialGradient>'


def linear(gid, stops, x1="0", y1="0", x2="0", y2="1", user=False):
    units = ' gradientUnits="userSpaceOnUse"' if user else ""
    st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{units}>'
            f'{st}</linearGradient>')


def svg_doc(w, h, defs, body, vb=None):
    vb = vb or f"0 0 {w} {h}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{vb}">\n'
            f'<defs>{"".join(defs)}\n</defs>\n{body}\n</svg>\n')


# --------------------------------------------------------------------------
# the owl
# --------------------------------------------------------------------------

PAL_DAY = dict(
    ink="#4a3426", ink2="#5b4030", soft="#6e4a33",
    body_hi="#c9975f", body="#a87442", body_lo="#82532f",
    spot="#ead2a2", tuft_tip="#6a4128",
    belly_hi="#fcf3de", belly="#f3e2bf", belly_lo="#e0c594", chevron="#b07d50",
    disc_hi="#f8ead0", disc="#eed8ab", disc_lo="#dcbb85", lid="#d7b07c",
    brow="#7a4f31",
    wing_hi="#a97346", wing="#8c5a35", wing_lo="#6b4026", wing_band="#c79a69",
    sclera="#fffaf0", sclera_lo="#efe3cc", iris_hi="#fad468", iris="#eda134",
    iris_lo="#bd6c1c", pupil="#2a1b12", glint="#ffffff",
    beak_hi="#f7b860", beak="#e8893a", beak_lo="#c4632a",
    foot_hi="#f2bd66", foot="#dc963e", foot_lo="#bf7a2c",
    cheek="#ec8574", mouth="#7e2e24", tongue="#e88576",
    tear="#9fd0ee", tear_lo="#5f9fcc",
    shadow="#4a3426", prop_fill="#fbf6ea", z="#38405C", z_hi="#9aa6cf", sparkle="#f5c84a",
    sparkle_lo="#e39b2a",
)

PAL_NIGHT = dict(PAL_DAY)
PAL_NIGHT.update(
    ink="#1f2440", ink2="#2b3152", soft="#2f3659",
    body_hi="#6f7fae", body="#4f5d8c", body_lo="#37426d",
    spot="#a9b6da", tuft_tip="#2c355b",
    belly_hi="#dfe4f3", belly="#c7cfe8", belly_lo="#a6b1d6", chevron="#5d6a98",
    disc_hi="#d7def0", disc="#b9c3e1", disc_lo="#98a5cf", lid="#8d9ac6",
    brow="#2f3862",
    wing_hi="#4c5a8a", wing="#3c4875", wing_lo="#2a3358", wing_band="#6f7eae",
    shadow="#1f2440",
)

BASE_POSE = dict(
    # body
    body_rx=118.0, body_ry=122.0, body_bottom=522.0, egg=0.10,
    # head (relative to its rest place above the body) and ear tufts
    head_dx=0.0, head_dy=0.0, tilt=0.0, tuft_droop=0.0, tuft_len=1.0,
    # face
    eye_l="open", eye_r="open", look=(0.0, 0.0), eye_size=1.0,
    brow_in=0.0, brow_dy=0.0, brow_l_dy=0.0, brow_r_dy=0.0,
    beak="closed", cheeks=0.0, sparkle_eyes=False, tear=False,
    # wings: raise in degrees (0 = folded, 90 = held out, 150 = up high,
    # negative = across the body), drop moves the shoulder down
    wing_l=dict(raise_=4.0), wing_r=dict(raise_=4.0),
    # feet offsets and visibility
    foot_l=(0.0, 0.0), foot_r=(0.0, 0.0), feet_spread=40.0,
    # whole-body motion
    lean=0.0, bob=0.0, scale=1.0, scale_y=None, floor=None, toes_only=False,
    ruffle=False, props=(), zphase=0,
)


def pose(**kw):
    p = dict(BASE_POSE)
    for k, v in kw.items():
        if k in ("wing_l", "wing_r"):
            w = dict(raise_=4.0)
            w.update(v)
            p[k] = w
        else:
            p[k] = v
    return p


# Wing, drawn for the owl's left side as seen by the viewer mirrored; local
# coordinates: shoulder at (0, 0), pointing down, outer edge towards +x.
WING = [("M", (-8, -20)),
        ("C", (20, -26), (44, 4), (47, 44)),
        ("C", (50, 84), (40, 122), (12, 157)),
        ("C", (2, 141), (-12, 121), (-20, 99)),
        ("C", (-28, 73), (-30, 35), (-27, 7)),
        ("C", (-25, -10), (-18, -18), (-8, -20)), ("Z",)]
WING_COVERT = [("M", (-40, -40)), ("L", (70, -40)), ("L", (70, 44)),
               ("Q", (56, 56), (44, 46)), ("Q", (32, 60), (20, 50)),
               ("Q", (8, 62), (-4, 52)), ("Q", (-16, 62), (-30, 50)),
               ("L", (-40, 50)), ("Z",)]
WING_LINES = [[(-4, 58), (-6, 92), (2, 128), (10, 150)],
              [(12, 56), (14, 94), (18, 130)],
              [(28, 54), (32, 86), (30, 112)]]

TUFT = [("M", (-28, 14)),
        ("C", (-24, -14), (-6, -36), (18, -56)),
        ("C", (22, -34), (27, -12), (26, 16)), ("Z",)]


class Owl:
    def __init__(self, P, pal, pid):
        self.P, self.pal, self.pid = P, pal, pid
        self.defs = []

    def d(self, s):
        self.defs.append(s)

    # -- geometry -----------------------------------------------------------
    def frame(self):
        P = self.P
        rx, ry, bb = P["body_rx"], P["body_ry"], P["body_bottom"]
        self.bcy = bb - ry
        self.btop = bb - 2 * ry
        self.hx = CX + P["head_dx"]
        self.hy = self.btop - 28 + P["head_dy"]
        self.head_tf = f'translate({fm(self.hx)},{fm(self.hy)}) rotate({fm(P["tilt"])})'

    def tuft(self, side):
        P = self.P
        L = P["tuft_len"]
        droop = P["tuft_droop"]

        def fn(p):
            x, y = p[0], p[1] * L if p[1] < 0 else p[1]
            x, y = rot((x, y), droop)
            return (side * (x + 90), y - 76)
        return bez_path(TUFT, fn)

    def spikes(self):
        """Ruffled feathers sticking out: (head-local list, world list)."""
        def spike(L):
            return [("M", (-9, 8)), ("Q", (-7, -L * 0.45), (3, -L)),
                    ("Q", (3, -L * 0.4), (9, 8)), ("Z",)]

        head, world = [], []
        for ang, L in ((196, 22), (212, 18), (344, 22), (328, 18), (262, 20), (282, 18), (160, 16), (20, 16)):
            t = math.radians(ang)
            a, b = 132, 102
            x, y = a * math.cos(t) * 0.95, b * math.sin(t) * 0.95
            nrm = math.degrees(math.atan2(math.sin(t) / b, math.cos(t) / a)) + 90
            head.append(bez_path(spike(L), lambda p, x=x, y=y, nrm=nrm: (lambda q: (q[0] + x, q[1] + y))(rot(p, nrm))))
        P = self.P
        for side in (-1, 1):
            for dy, L, ang in ((-30, 20, 64), (10, 17, 78)):
                x = CX + side * P["body_rx"] * 0.97
                y = self.bcy + dy
                world.append(bez_path(spike(L), lambda p, x=x, y=y, a=ang * side: (lambda q: (q[0] + x, q[1] + y))(rot(p, a))))
        return head, world

    # -- pieces ---------------------------------------------------------------
    def silhouette(self):
        P, pal, pid = self.P, self.pal, self.pid
        body = blob(CX, self.bcy, P["body_rx"], P["body_ry"], "body", amp=1.8, egg=P["egg"], floor=P["floor"])
        head = blob(0, 0, 132, 102, "head", amp=1.6, egg=0.05)
        tl, tr = self.tuft(-1), self.tuft(1)
        hs, ws = self.spikes() if P["ruffle"] else ([], [])
        self.d(radial(f"{pid}gBody", [(0, pal["body_hi"]), (0.5, pal["body"]), (1, pal["body_lo"])],
                      cx=fm(CX - 40), cy=fm(self.bcy - 40), r=fm(P["body_rx"] * 1.55), user=True))
        self.d(radial(f"{pid}gHead", [(0, pal["body_hi"]), (0.55, pal["body"]), (1, pal["body_lo"])],
                      cx="-40", cy="-58", r="205", user=True))
        self.d(linear(f"{pid}gTuft", [(0, pal["tuft_tip"]), (0.75, pal["body"])],
                      x1="0", y1="-132", x2="0", y2="-70", user=True))
        ink = pal["ink"]
        out = []
        # ink layer: the union outline (fill covers the inner half of it)
        spikes_h = "".join(f'<path d="{s}"/>' for s in hs)
        spikes_w = "".join(f'<path d="{s}"/>' for s in ws)
        out.append(f'<g fill="{ink}" stroke="{ink}" stroke-width="8" stroke-linejoin="round">'
                   f'<path d="{body}"/>{spikes_w}<g transform="{self.head_tf}">'
                   f'<path d="{tl}"/><path d="{tr}"/>{spikes_h}<path d="{head}"/></g></g>')
        out.append(f'<g filter="url(#{pid}wash)">'
                   f'<path d="{body}" fill="url(#{pid}gBody)"/>'
                   f'<g fill="url(#{pid}gBody)">{spikes_w}</g>'
                   f'<g transform="{self.head_tf}">'
                   f'<g fill="url(#{pid}gTuft)"><path d="{tl}"/><path d="{tr}"/>{spikes_h}</g>'
                   f'<path d="{head}" fill="url(#{pid}gHead)"/></g></g>')
        # feather strokes on the tufts
        marks = []
        for side in (-1, 1):
            for (a, b) in (((-6, -8), (10, -40)), ((6, -2), (16, -30))):
                def fn(p, side=side):
                    x, y = p[0], p[1] * P["tuft_len"] if p[1] < 0 else p[1]
                    x, y = rot((x, y), P["tuft_droop"])
                    return (side * (x + 90), y - 76)
                p1, p2 = fn(a), fn(b)
                mid = ((p1[0] + p2[0]) / 2 + side * 3, (p1[1] + p2[1]) / 2)
                marks.append(f"M{pt(p1)}Q{pt(mid)} {pt(p2)}")
        out.append(f'<g transform="{self.head_tf}" fill="none" stroke="{pal["soft"]}" stroke-width="2.4" '
                   f'stroke-linecap="round" opacity="0.55"><path d="{"".join(marks)}"/></g>')
        return "".join(out)

    def body_marks(self):
        P, pal = self.P, self.pal
        rnd = random.Random("scallops")
        rx, ry = P["body_rx"], P["body_ry"]
        marks = []
        for _ in range(70):
            u, v = rnd.uniform(-1, 1), rnd.uniform(-0.55, 0.95)
            if u * u + v * v > 0.8:
                continue
            x, y = CX + u * rx * 0.98, self.bcy + v * ry * 0.98
            s = rnd.uniform(5.5, 8)
            marks.append(f"M{fm(x - s)},{fm(y - 2)}Q{fm(x)},{fm(y + 6)} {fm(x + s)},{fm(y - 2)}")
        return (f'<path d="{"".join(marks)}" fill="none" stroke="{pal["body_lo"]}" stroke-width="2.4" '
                f'stroke-linecap="round" opacity="0.6"/>')

    def belly(self):
        P, pal, pid = self.P, self.pal, self.pid
        rx, ry = P["body_rx"] * 0.68, P["body_ry"] * 0.70
        cy = self.bcy + P["body_ry"] * 0.20
        if P["floor"] is not None:   # keep the wash inside a flattened seat
            over = cy + ry - (P["floor"] - 14)
            if over > 0:
                cy -= over / 2
                ry -= over / 2
        path = blob(CX, cy, rx, ry, "belly", amp=2.2, egg=0.06)
        self.d(radial(f"{pid}gBelly", [(0, pal["belly_hi"]), (0.6, pal["belly"]), (1, pal["belly_lo"])],
                      cx="45%", cy="38%", r="62%"))
        out = [f'<path d="{path}" fill="url(#{pid}gBelly)" filter="url(#{pid}wash)"/>']
        # chevron feather marks
        rnd = random.Random("chevrons")
        marks = []
        row = 0
        y = cy - ry + 30
        while y < cy + ry - 22:
            off = 13 if row % 2 else 0
            x = CX - rx + 22 + off
            while x < CX + rx - 18:
                dx, dy = (x - CX) / (rx - 16), (y - cy) / (ry - 14)
                if dx * dx + dy * dy < 1.0:
                    jx, jy = rnd.uniform(-2, 2), rnd.uniform(-2, 2)
                    s = 6.5 + rnd.uniform(-0.8, 0.8)
                    marks.append(f"M{fm(x + jx - s)},{fm(y + jy - 3)}Q{fm(x + jx)},{fm(y + jy + 5)} {fm(x + jx + s)},{fm(y + jy - 3)}")
                x += 26
            y += 23
            row += 1
        out.append(f'<path d="{"".join(marks)}" fill="none" stroke="{pal["chevron"]}" stroke-width="2.6" '
                   f'stroke-linecap="round" opacity="0.85"/>')
        return "".join(out)

    def eye(self, side, state):
        """One eye in head-local coordinates; side -1 = viewer's left."""
        P, pal, pid = self.P, self.pal, self.pid
        R = 40.0 * P["eye_size"]
        if state == "wide":
            R *= 1.1
        ex, ey = side * 54.0, 6.0
        ink = pal["ink"]
        o = [f'<g transform="translate({fm(ex)},{fm(ey)})">']
        if state in ("closed", "happy", "wink"):
            if state == "closed":
                d = f"M{fm(-0.7 * R)},{fm(-0.06 * R)}Q0,{fm(0.46 * R)} {fm(0.7 * R)},{fm(-0.06 * R)}"
                o.append(f'<path d="{d}" fill="none" stroke="{ink}" stroke-width="5" stroke-linecap="round"/>')
                ox = side * 0.7 * R
                lash = (f"M{fm(ox)},{fm(-0.06 * R)}l{fm(side * 8)},{fm(-4)}"
                        f"M{fm(ox - side * 9)},{fm(0.14 * R)}l{fm(side * 5)},{fm(7)}")
                o.append(f'<path d="{lash}" fill="none" stroke="{ink}" stroke-width="3.2" stroke-linecap="round"/>')
            else:
                d = f"M{fm(-0.68 * R)},{fm(0.16 * R)}Q0,{fm(-0.62 * R)} {fm(0.68 * R)},{fm(0.16 * R)}"
                o.append(f'<path d="{d}" fill="none" stroke="{ink}" stroke-width="6" stroke-linecap="round"/>')
            o.append("</g>")
            return "".join(o)

        look = P["look"]
        clip = f"{pid}eyeclip{'L' if side < 0 else 'R'}"
        self.d(f'<clipPath id="{clip}"><circle r="{fm(R - 1)}"/></clipPath>')
        o.append(f'<circle r="{fm(R)}" fill="url(#{pid}gSclera)"/>')
        o.append(f'<g clip-path="url(#{clip})">')
        ir = R * (0.6 if state == "wide" else 0.76)
        pr = R * (0.19 if state == "wide" else 0.42)
        lx, ly = look[0] * R, look[1] * R
        if state == "sad":
            ly += 0.24 * R
        ix, iy = lx * 0.75, ly * 0.75
        o.append(f'<circle cx="{fm(ix)}" cy="{fm(iy)}" r="{fm(ir)}" fill="url(#{pid}gIris)" '
                 f'stroke="{pal["iris_lo"]}" stroke-width="1.6"/>')
        # a few soft iris streaks
        streaks = []
        for k in range(10):
            a = 2 * math.pi * k / 10 + 0.3
            streaks.append(f"M{fm(ix + math.cos(a) * pr * 1.2)},{fm(iy + math.sin(a) * pr * 1.2)}"
                           f"L{fm(ix + math.cos(a) * ir * 0.9)},{fm(iy + math.sin(a) * ir * 0.9)}")
        o.append(f'<path d="{"".join(streaks)}" stroke="{pal["iris_lo"]}" stroke-width="1.3" opacity="0.35"/>')
        o.append(f'<circle cx="{fm(lx)}" cy="{fm(ly)}" r="{fm(pr)}" fill="{pal["pupil"]}"/>')
        # lids
        if state == "half":
            d = (f"M{fm(-R - 4)},{fm(-R - 4)}L{fm(R + 4)},{fm(-R - 4)}L{fm(R + 4)},{fm(-0.02 * R)}"
                 f"Q0,{fm(0.2 * R)} {fm(-R - 4)},{fm(-0.02 * R)}Z")
            o.append(f'<path d="{d}" fill="url(#{pid}gLid)"/>')
            o.append(f'<path d="M{fm(-R)},{fm(-0.02 * R)}Q0,{fm(0.2 * R)} {fm(R)},{fm(-0.02 * R)}" '
                     f'fill="none" stroke="{ink}" stroke-width="4.2" stroke-linecap="round"/>')
        elif state == "sad":
            inner_y, outer_y = -0.74 * R, 0.02 * R
            xi, xo = -side * (R + 4), side * (R + 4)
            d = (f"M{fm(xi)},{fm(-R - 6)}L{fm(xo)},{fm(-R - 6)}L{fm(xo)},{fm(outer_y)}"
                 f"Q{fm(side * 0.1 * R)},{fm((inner_y + outer_y) / 2 + 0.1 * R)} {fm(xi)},{fm(inner_y)}Z")
            o.append(f'<path d="{d}" fill="url(#{pid}gLid)"/>')
            o.append(f'<path d="M{fm(xo)},{fm(outer_y)}Q{fm(side * 0.1 * R)},{fm((inner_y + outer_y) / 2 + 0.1 * R)} {fm(xi)},{fm(inner_y)}" '
                     f'fill="none" stroke="{ink}" stroke-width="4.2" stroke-linecap="round"/>')
        o.append("</g>")
        # glints
        if state not in ("half",):
            g1 = 0.2 * R if state != "wide" else 0.12 * R
            gx, gy = ix - 0.28 * R, iy - 0.3 * R
            if state == "sad":
                gy = iy - 0.05 * R
            o.append(f'<circle cx="{fm(gx)}" cy="{fm(gy)}" r="{fm(g1)}" fill="{pal["glint"]}"/>')
            o.append(f'<circle cx="{fm(ix + 0.24 * R)}" cy="{fm(iy + 0.26 * R)}" r="{fm(0.08 * R)}" fill="{pal["glint"]}"/>')
            if P["sparkle_eyes"]:
                o.append(f'<path d="{star4(ix + 0.3 * R, iy - 0.34 * R, 0.2 * R)}" fill="{pal["glint"]}"/>')
            if state == "sad":
                o.append(f'<path d="M{fm(-0.5 * R)},{fm(0.55 * R)}Q0,{fm(0.72 * R)} {fm(0.5 * R)},{fm(0.55 * R)}" '
                         f'fill="none" stroke="{pal["glint"]}" stroke-width="3" stroke-linecap="round" opacity="0.8"/>')
        else:
            o.append(f'<circle cx="{fm(ix - 0.3 * R)}" cy="{fm(iy + 0.16 * R)}" r="{fm(0.11 * R)}" fill="{pal["glint"]}"/>')
        o.append(f'<circle r="{fm(R)}" fill="none" stroke="{ink}" stroke-width="3.4"/>')
        o.append("</g>")
        return "".join(o)

    def brow(self, side, extra_dy):
        P, pal = self.P, self.pal
        R = 40.0 * P["eye_size"]
        x, y = side * 54.0, 6.0 - R - 14 + P["brow_dy"] + extra_dy
        a = side * P["brow_in"]
        d = "M-19,3Q0,-7 19,3"
        return (f'<path d="{d}" transform="translate({fm(x)},{fm(y)}) rotate({fm(a)})" fill="none" '
                f'stroke="{pal["brow"]}" stroke-width="5.5" stroke-linecap="round" opacity="0.9"/>')

    def beak(self):
        P, pal, pid = self.P, self.pal, self.pid
        ink = pal["ink"]
        kind = P["beak"]
        o = ['<g transform="translate(0,50)">']
        up = "M-14,-10Q0,-16 14,-10Q10,8 0,24Q-10,8 -14,-10Z"
        if kind == "open":
            o.append(f'<ellipse cx="0" cy="15" rx="9.5" ry="10" fill="{pal["mouth"]}" stroke="{ink}" stroke-width="3"/>')
            o.append(f'<path d="M-8,20Q0,31 8,20Q0,25 -8,20Z" fill="url(#{pid}gBeak)" stroke="{ink}" stroke-width="2.6" stroke-linejoin="round"/>')
            up = "M-14,-10Q0,-16 14,-10Q9,3 0,12Q-9,3 -14,-10Z"
        elif kind == "grin":
            o.append(f'<path d="M-19,0Q0,42 19,0Q0,8 -19,0Z" fill="{pal["mouth"]}" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>')
            o.append(f'<path d="M-10,21Q0,13 10,21Q0,31 -10,21Z" fill="{pal["tongue"]}"/>')
            up = "M-15,-10Q0,-16 15,-10Q10,5 0,15Q-10,5 -15,-10Z"
        o.append(f'<path d="{up}" fill="url(#{pid}gBeak)" stroke="{ink}" stroke-width="3" stroke-linejoin="round"/>')
        o.append(f'<path d="M-7,-8Q-6,0 -2,6" fill="none" stroke="{pal["beak_hi"]}" stroke-width="2.4" stroke-linecap="round" opacity="0.9"/>')
        o.append("</g>")
        return "".join(o)

    def face(self):
        P, pal, pid = self.P, self.pal, self.pid
        self.d(radial(f"{pid}gDisc", [(0, pal["disc_hi"]), (0.65, pal["disc"]), (1, pal["disc_lo"])],
                      cx="50%", cy="42%", r="60%"))
        self.d(radial(f"{pid}gSclera", [(0, pal["sclera"]), (0.8, pal["sclera"]), (1, pal["sclera_lo"])]))
        self.d(radial(f"{pid}gIris", [(0, pal["iris_hi"]), (0.55, pal["iris"]), (1, pal["iris_lo"])],
                      fx="42%", fy="38%"))
        self.d(linear(f"{pid}gLid", [(0, pal["disc_lo"]), (1, pal["lid"])]))
        self.d(linear(f"{pid}gBeak", [(0, pal["beak_hi"]), (0.5, pal["beak"]), (1, pal["beak_lo"])]))
        self.d(f'<filter id="{pid}soft" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="3.2"/></filter>')
        o = [f'<g transform="{self.head_tf}">']
        # forehead spots
        spots = []
        for i in range(-3, 4):
            x = i * 21
            y = -86 + 0.0042 * x * x
            spots.append(f'<ellipse cx="{fm(x)}" cy="{fm(y)}" rx="4.2" ry="3.4"/>')
        for i in (-2, -1, 0, 1, 2):
            x = i * 21 + 10.5
            if abs(x) < 60:
                spots.append(f'<ellipse cx="{fm(x)}" cy="{fm(-72 + 0.005 * x * x)}" rx="3.2" ry="2.6"/>')
        o.append(f'<g fill="{pal["spot"]}" opacity="0.75">{"".join(spots)}</g>')
        # facial disc: two rounds and a chin, with a union outline
        disc = [blob(-54, 6, 60, 58, "discL", amp=1.4), blob(54, 6, 60, 58, "discR", amp=1.4),
                blob(0, 46, 36, 26, "discC", amp=1.0)]
        dp = "".join(f'<path d="{d}"/>' for d in disc)
        o.append(f'<g fill="{pal["soft"]}" stroke="{pal["soft"]}" stroke-width="5" opacity="0.9">{dp}</g>')
        o.append(f'<g fill="url(#{pid}gDisc)" filter="url(#{pid}wash)">{dp}</g>')
        # feathery rays on the disc
        rays = []
        for side in (-1, 1):
            for k in range(9):
                a = math.radians(100 + k * 20)
                cx0 = side * 54
                r0, r1 = 46, 55
                x0, y0 = cx0 + side * -math.cos(a) * r0, 6 + math.sin(a) * r0 * 0.95
                x1, y1 = cx0 + side * -math.cos(a) * r1, 6 + math.sin(a) * r1 * 0.95
                if abs(x1) > 14:
                    rays.append(f"M{fm(x0)},{fm(y0)}L{fm(x1)},{fm(y1)}")
        o.append(f'<path d="{"".join(rays)}" stroke="{pal["disc_lo"]}" stroke-width="2" stroke-linecap="round" opacity="0.7"/>')
        # cheeks
        if P["cheeks"] > 0:
            o.append(f'<g fill="{pal["cheek"]}" opacity="{fm(P["cheeks"])}" filter="url(#{pid}soft)">'
                     f'<ellipse cx="-92" cy="50" rx="19" ry="11"/><ellipse cx="92" cy="50" rx="19" ry="11"/></g>')
        o.append(self.brow(-1, P["brow_l_dy"]))
        o.append(self.brow(1, P["brow_r_dy"]))
        o.append(self.eye(-1, P["eye_l"]))
        o.append(self.eye(1, P["eye_r"]))
        o.append(self.beak())
        if P["tear"]:
            o.append('<g transform="translate(-82,52)">'
                     f'<path d="M0,-17Q10,-2 10,6A10,10 0 0 1 -10,6Q-10,-2 0,-17Z" fill="{pal["tear"]}" '
                     f'stroke="{pal["tear_lo"]}" stroke-width="2.2" stroke-linejoin="round"/>'
                     f'<ellipse cx="-3.5" cy="4" rx="2.6" ry="3.6" fill="#ffffff" opacity="0.9"/></g>')
        o.append("</g>")
        return "".join(o)

    def wing(self, side, w):
        P, pal, pid = self.P, self.pal, self.pid
        raise_ = w.get("raise_", 6.0)
        ln = w.get("len", 1.0)
        curl = w.get("curl", 0.0)
        drop = w.get("drop", 0.0)
        inset = w.get("inset", 8.0)
        wd = w.get("width", 1.0)

        def fn(p):
            x, y = p
            t = max(0.0, y) / 157.0
            return (x * wd + curl * t * t * 30, y * ln)

        sx = CX + side * (P["body_rx"] * 0.86 - inset)
        sy = self.btop + P["body_ry"] * 0.52 + drop
        tf = f"translate({fm(sx)},{fm(sy)})" + (" scale(-1,1)" if side < 0 else "") + f" rotate({fm(-raise_)})"
        cid = f"{pid}wclip{'L' if side < 0 else 'R'}"
        shape = bez_path(WING, fn)
        self.d(f'<clipPath id="{cid}"><path d="{shape}"/></clipPath>')
        lines = "".join(smooth_open([fn(p) for p in ln_]) for ln_ in WING_LINES)
        return (f'<g transform="{tf}">'
                f'<path d="{shape}" fill="url(#{pid}gWing)" stroke="{pal["ink"]}" stroke-width="3.6" stroke-linejoin="round" filter="url(#{pid}wash)"/>'
                f'<g clip-path="url(#{cid})"><path d="{bez_path(WING_COVERT, fn)}" fill="{pal["wing_band"]}" opacity="0.55"/>'
                f'<path d="{bez_path([("M", (70, 44))] + WING_COVERT[3:7], fn)}" fill="none" stroke="{pal["wing_lo"]}" stroke-width="2.2" opacity="0.8"/></g>'
                f'<path d="{lines}" fill="none" stroke="{pal["wing_lo"]}" stroke-width="2.4" stroke-linecap="round" opacity="0.9"/>'
                f'<path d="{shape}" fill="none" stroke="{pal["ink"]}" stroke-width="3.6" stroke-linejoin="round"/>'
                f'</g>')

    def foot(self, side, off):
        pal, pid = self.pal, self.pid
        x = CX + side * self.P["feet_spread"] + off[0]
        y = GROUND - 4 + off[1]
        toes = [blob(-13, -9, 8, 9.5, f"toe{side}a", amp=0.5), blob(0, -10, 8.5, 11, f"toe{side}b", amp=0.5),
                blob(13, -9, 8, 9.5, f"toe{side}c", amp=0.5)]
        if not self.P["toes_only"]:
            toes.append(blob(0, -20, 17, 10, f"toe{side}d", amp=0.6))
        tp = "".join(f'<path d="{t}"/>' for t in toes)
        return (f'<g transform="translate({fm(x)},{fm(y)})">'
                f'<g fill="{pal["ink"]}" stroke="{pal["ink"]}" stroke-width="6" stroke-linejoin="round">{tp}</g>'
                f'<g fill="url(#{pid}gFoot)">{tp}</g>'
                f'<path d="M-6.5,-14Q-7,-6 -6.5,-1M6.5,-14Q7,-6 6.5,-1" fill="none" stroke="{pal["foot_lo"]}" stroke-width="2.2" stroke-linecap="round"/>'
                f'</g>')

    # -- props ----------------------------------------------------------------
    def props(self):
        P, pal = self.P, self.pal
        ink = pal["ink"]
        o = []
        for name in P["props"]:
            if name == "think":
                for (x, y, r) in ((148, 198, 9), (120, 154, 13), (90, 100, 19)):
                    o.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{pal["prop_fill"]}" stroke="{ink}" stroke-width="3.2"/>')
            elif name == "sparkles":
                for (x, y, s) in ((66, 118, 24), (494, 112, 20), (56, 300, 14), (506, 286, 16), (284, 72, 15)):
                    o.append(f'<path d="{star4(x, y, s)}" fill="{pal["sparkle"]}" stroke="{pal["sparkle_lo"]}" stroke-width="2.4" stroke-linejoin="round"/>')
                for (x, y) in ((124, 70), (440, 58), (40, 206), (520, 200)):
                    o.append(f'<circle cx="{x}" cy="{y}" r="4.5" fill="{pal["sparkle"]}" stroke="{pal["sparkle_lo"]}" stroke-width="1.6"/>')
            elif name == "zzz":
                ph = P["zphase"]
                for i, (x, y, s) in enumerate(((396, 206, 20), (432, 150, 28), (474, 84, 36))):
                    x += 3 * ph
                    y -= 7 * ph + (2 * ph if i == 2 else 0)
                    op = 1.0 - (0.12 * ph if i == 2 else 0)
                    d = f"M{fm(x)},{fm(y)}h{fm(s)}l{fm(-s)},{fm(s)}h{fm(s)}"
                    w = 6 + s * 0.16
                    o.append(f'<g opacity="{fm(op)}" fill="none" stroke-linecap="round" stroke-linejoin="round">'
                             f'<path d="{d}" stroke="{pal["z"]}" stroke-width="{fm(w)}"/>'
                             f'<path d="{d}" stroke="{pal["z_hi"]}" stroke-width="{fm(w - 5)}"/></g>')
            elif name == "shock":
                for side in (-1, 1):
                    bx = CX + side * 150
                    d = "".join(f"M{fm(bx + side * dx)},{fm(by)}l{fm(side * lx)},{fm(ly)}"
                                for dx, by, lx, ly in ((0, 150, 16, -16), (14, 182, 22, -4), (6, 118, 6, -20)))
                    o.append(f'<path d="{d}" fill="none" stroke="{ink}" stroke-width="4" stroke-linecap="round"/>')
        return "".join(o)

    # -- assemble -------------------------------------------------------------
    def render(self, with_shadow=True):
        P, pal, pid = self.P, self.pal, self.pid
        self.frame()
        self.d(wash_filter(f"{pid}wash"))
        self.d(linear(f"{pid}gWing", [(0, pal["wing_hi"]), (0.55, pal["wing"]), (1, pal["wing_lo"])]))
        self.d(linear(f"{pid}gFoot", [(0, pal["foot_hi"]), (1, pal["foot"])]))
        o = []
        if with_shadow:
            self.d(radial(f"{pid}gShadow", [(0, pal["shadow"]), (1, pal["shadow"])]))
            self.d(f'<radialGradient id="{pid}gShadowA"><stop offset="0" stop-color="{pal["shadow"]}" stop-opacity="0.22"/>'
                   f'<stop offset="0.6" stop-color="{pal["shadow"]}" stop-opacity="0.12"/>'
                   f'<stop offset="1" stop-color="{pal["shadow"]}" stop-opacity="0"/></radialGradient>')
            srx = 118 * (P["scale"] if P["scale"] < 0.95 else 1.0)
            o.append(f'<ellipse cx="{fm(CX)}" cy="{fm(GROUND + 1)}" rx="{fm(srx)}" ry="9" fill="url(#{pid}gShadowA)"/>')
        sy = P["scale_y"] if P["scale_y"] is not None else P["scale"]
        o.append(f'<g transform="translate({fm(CX)},{fm(GROUND)}) scale({fm(P["scale"])},{fm(sy)}) translate({fm(-CX)},{fm(-GROUND)})">')
        o.append(f'<g transform="translate(0,{fm(P["bob"])}) rotate({fm(P["lean"])},{fm(CX)},{fm(GROUND - 2)})">')
        behind = [s for s in ("l", "r") if P["wing_" + s].get("behind")]
        for s in behind:
            o.append(self.wing(-1 if s == "l" else 1, P["wing_" + s]))
        o.append(self.silhouette())
        o.append(self.body_marks())
        o.append(self.belly())
        o.append(self.face())
        for s in ("l", "r"):
            if s not in behind:
                o.append(self.wing(-1 if s == "l" else 1, P["wing_" + s]))
        o.append("</g>")
        o.append(self.foot(-1, P["foot_l"]))
        o.append(self.foot(1, P["foot_r"]))
        o.append("</g>")
        o.append(self.props())
        return "".join(o)


# --------------------------------------------------------------------------
# the poses
# --------------------------------------------------------------------------

SIT = dict(body_rx=150.0, body_ry=106.0, body_bottom=540.0, floor=525.0, egg=0.16, head_dy=22.0,
           feet_spread=30.0, toes_only=True,
           wing_l=dict(raise_=-2.0, drop=8.0, inset=12.0, len=0.84), wing_r=dict(raise_=-2.0, drop=8.0, inset=12.0, len=0.84))


def sleep_pose(k):
    s = (1.0, 1.02, 1.04)[k]
    p = dict(SIT)
    p.update(eye_l="closed", eye_r="closed", head_dy=32.0, tilt=4.0, tuft_droop=12.0,
             brow_dy=4.0, cheeks=0.25, scale=s, scale_y=s, props=("zzz",), zphase=k,
             wing_l=dict(raise_=-4.0, drop=10.0, inset=14.0, len=0.84), wing_r=dict(raise_=-4.0, drop=10.0, inset=14.0, len=0.84))
    return pose(**p)


def walk_pose(phase):
    # contact (both feet down, squashed), pass (one foot up, stretched),
    # contact, pass: the body rocks over the foot that carries the weight.
    if phase == 0:    # right foot lands
        return pose(lean=0.0, tilt=-2.5, bob=4.0, body_rx=121.0, body_ry=120.0,
                    foot_l=(-4.0, 0.0), foot_r=(8.0, 0.0),
                    wing_l=dict(raise_=22.0), wing_r=dict(raise_=16.0))
    if phase == 1:    # left foot passes, weight on the right
        return pose(lean=6.0, tilt=-3.0, bob=-5.0, body_ry=123.5,
                    foot_l=(4.0, -20.0), foot_r=(2.0, 0.0),
                    wing_l=dict(raise_=30.0), wing_r=dict(raise_=12.0))
    if phase == 2:    # left foot lands
        return pose(lean=0.0, tilt=2.5, bob=4.0, body_rx=121.0, body_ry=120.0,
                    foot_l=(-8.0, 0.0), foot_r=(4.0, 0.0),
                    wing_l=dict(raise_=16.0), wing_r=dict(raise_=22.0))
    return pose(lean=-6.0, tilt=3.0, bob=-5.0, body_ry=123.5,   # right foot passes
                foot_l=(-2.0, 0.0), foot_r=(-4.0, -20.0),
                wing_l=dict(raise_=12.0), wing_r=dict(raise_=30.0))


POSES = {
    "idle": pose(),
    "idle-happy3": pose(eye_l="happy", eye_r="happy", cheeks=0.75, brow_dy=-4.0, brow_in=-4.0,
                        wing_l=dict(raise_=14.0), wing_r=dict(raise_=14.0), beak="grin"),
    "idle-playful1": pose(tilt=-13.0, head_dx=-6.0, eye_l="open", eye_r="happy", look=(-0.08, 0.0),
                          cheeks=0.55, beak="grin", brow_l_dy=-6.0, lean=-2.0,
                          wing_l=dict(raise_=4.0), wing_r=dict(raise_=108.0, curl=-0.5, inset=0.0)),
    "idle-relaxed": pose(eye_l="half", eye_r="half", look=(0.0, 0.08), head_dy=5.0, cheeks=0.35,
                         brow_dy=4.0, body_rx=121.0,
                         wing_l=dict(raise_=1.0, drop=16.0), wing_r=dict(raise_=1.0, drop=16.0)),
    "walking": walk_pose(0),
    "walking-1": walk_pose(1),
    "walking-left-left": walk_pose(2),
    "walking-left-right": walk_pose(3),
    "thinking": pose(look=(-0.3, -0.34), brow_l_dy=-7.0, brow_in=-6.0, tilt=5.0, props=("think",),
                     wing_r=dict(raise_=-128.0, len=0.74, width=0.8, curl=-0.8, drop=42.0, inset=18.0)),
    "coaching": pose(beak="grin", cheeks=0.5, brow_dy=-6.0, tilt=4.0, sparkle_eyes=True,
                     wing_l=dict(raise_=16.0), wing_r=dict(raise_=144.0, inset=0.0, drop=-12.0, curl=-1.2)),
    "idle-excited": pose(beak="grin", cheeks=0.7, brow_dy=-8.0, sparkle_eyes=True, eye_size=1.04,
                         tuft_len=1.1, tuft_droop=-6.0, props=("sparkles",),
                         wing_l=dict(raise_=142.0, inset=0.0), wing_r=dict(raise_=142.0, inset=0.0)),
    "idle_surprised04": pose(eye_l="wide", eye_r="wide", beak="open", brow_dy=-10.0, ruffle=True,
                             tuft_len=1.18, tuft_droop=-8.0, props=("shock",),
                             wing_l=dict(raise_=40.0, inset=2.0), wing_r=dict(raise_=40.0, inset=2.0)),
    "sad": pose(eye_l="sad", eye_r="sad", brow_in=20.0, brow_dy=2.0, head_dy=10.0, tilt=-3.0,
                tuft_droop=34.0, tuft_len=0.9,
                wing_l=dict(raise_=-4.0, drop=18.0), wing_r=dict(raise_=-4.0, drop=18.0)),
    "idle-small-sad-01": pose(eye_l="sad", eye_r="sad", brow_in=22.0, brow_dy=2.0, head_dy=22.0, tilt=4.0,
                              tuft_droop=40.0, tuft_len=0.85, tear=True, scale=0.8,
                              body_rx=124.0, body_ry=116.0, body_bottom=524.0, feet_spread=34.0,
                              wing_l=dict(raise_=-14.0, drop=14.0, inset=4.0),
                              wing_r=dict(raise_=-14.0, drop=14.0, inset=4.0)),
    "sitting": pose(**SIT),
    "sitting-1": pose(**dict(SIT, eye_l="closed", eye_r="closed")),
    "sleeping": sleep_pose(0),
    "sleeping-1": sleep_pose(1),
    "sleeping-2": sleep_pose(2),
}


def owl_svg(name, pal=PAL_DAY):
    owl = Owl(POSES[name], pal, "o")
    body = owl.render()
    return svg_doc(560, 560, owl.defs, body)


def app_icon_svg():
    """The application icon: the happy owl without its ground shadow, framed square."""
    owl = Owl(POSES["idle-happy3"], PAL_DAY, "i")
    body = owl.render(with_shadow=False)
    return svg_doc(128, 128, owl.defs, body, vb="62 106 436 436")



# --------------------------------------------------------------------------
# ring-menu pictures (drawn in a 100 x 100 box)
# --------------------------------------------------------------------------

INK = "#4a3426"
INK2 = "#5b4030"
PARCHMENT = "#F2EBD9"
SLATE = "#38405C"


def crescent(c1, r1, c2, r2):
    """Outline of disc 1 minus disc 2 (the discs must overlap)."""
    dx, dy = c2[0] - c1[0], c2[1] - c1[1]
    dist = math.hypot(dx, dy)
    a = (r1 * r1 - r2 * r2 + dist * dist) / (2 * dist)
    h = math.sqrt(max(0.0, r1 * r1 - a * a))
    mx, my = c1[0] + a * dx / dist, c1[1] + a * dy / dist
    p1 = (mx + h * dy / dist, my - h * dx / dist)
    p2 = (mx - h * dy / dist, my + h * dx / dist)
    # outer arc on circle 1 away from circle 2 (large), inner arc on circle 2
    return (f"M{pt(p1)}A{fm(r1)},{fm(r1)} 0 1 0 {pt(p2)}"
            f"A{fm(r2)},{fm(r2)} 0 0 1 {pt(p1)}Z")


def pic_sit(p):
    defs = [linear(f"{p}fab", [(0, "#e0906c"), (1, "#b4573f")]),
            linear(f"{p}wood", [(0, "#a8764a"), (1, "#74492b")])]
    o = [f'<g stroke="{INK}" stroke-width="2.6" stroke-linejoin="round" stroke-linecap="round">',
         f'<rect x="26" y="72" width="7" height="16" rx="2.5" fill="url(#{p}wood)"/>',
         f'<rect x="67" y="72" width="7" height="16" rx="2.5" fill="url(#{p}wood)"/>',
         f'<path d="M28,64V32Q28,14 50,14Q72,14 72,32V64Z" fill="url(#{p}fab)" filter="url(#{p}wash)"/>',
         f'<rect x="19" y="64" width="62" height="11" rx="4" fill="url(#{p}wood)"/>',
         f'<rect x="27" y="53" width="46" height="15" rx="6" fill="#e69a74" filter="url(#{p}wash)"/>',
         f'<rect x="14" y="42" width="18" height="30" rx="8" fill="url(#{p}fab)" filter="url(#{p}wash)"/>',
         f'<rect x="68" y="42" width="18" height="30" rx="8" fill="url(#{p}fab)" filter="url(#{p}wash)"/>',
         '</g>',
         f'<g fill="none" stroke="#8e4330" stroke-width="1.8" stroke-linecap="round" opacity="0.8">'
         f'<path d="M40,30l5,6M60,30l-5,6M50,40v7M33,58h34"/></g>',
         f'<g fill="#7a3a2a"><circle cx="40" cy="30" r="2.2"/><circle cx="60" cy="30" r="2.2"/><circle cx="50" cy="40" r="2.2"/></g>',
         f'<path d="M17,47Q23,43 29,47M71,47Q77,43 83,47" fill="none" stroke="#f2b08e" stroke-width="2.2" stroke-linecap="round"/>',
         f'<path d="M33,18Q42,15 48,16" fill="none" stroke="#f2b08e" stroke-width="2.4" stroke-linecap="round"/>']
    return defs, "".join(o)


def gear_path(cx, cy, n=8, ro=38, ri=29, hole=12):
    pts = []
    step = 360.0 / n
    for i in range(n):
        a0 = i * step
        for a, r in ((a0 - step / 2 + 4, ri), (a0 - 10, ri), (a0 - 6.5, ro), (a0 + 6.5, ro), (a0 + 10, ri)):
            t = math.radians(a - 90)
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    d = "M" + " L".join(pt(q) for q in pts) + "Z"
    d += (f"M{fm(cx + hole)},{fm(cy)}A{fm(hole)},{fm(hole)} 0 1 0 {fm(cx - hole)},{fm(cy)}"
          f"A{fm(hole)},{fm(hole)} 0 1 0 {fm(cx + hole)},{fm(cy)}Z")
    return d


def pic_settings(p):
    defs = [linear(f"{p}brass", [(0, "#f1cc6a"), (0.55, "#d9a441"), (1, "#a8722a")], x1="0", y1="0", x2="1", y2="1")]
    o = [f'<path d="{gear_path(50, 50)}" fill="url(#{p}brass)" fill-rule="evenodd" stroke="{INK}" stroke-width="3" '
         f'stroke-linejoin="round" filter="url(#{p}wash)"/>',
         f'<circle cx="50" cy="50" r="20" fill="none" stroke="#9a6a26" stroke-width="2"/>',
         f'<circle cx="50" cy="50" r="12" fill="none" stroke="{INK}" stroke-width="3"/>',
         f'<path d="M34,36Q40,28 50,27" fill="none" stroke="#fbe6a6" stroke-width="3" stroke-linecap="round" opacity="0.9"/>']
    return defs, "".join(o)


def pic_sleep(p):
    defs = [linear(f"{p}moon", [(0, "#f9e08a"), (1, "#e3a93c")], x1="0", y1="0", x2="1", y2="1"),
            linear(f"{p}star", [(0, "#fbe7a0"), (1, "#eab84a")])]
    moon = crescent((44, 52), 33, (60, 38), 28)
    o = [f'<path d="{moon}" fill="url(#{p}moon)" stroke="{INK}" stroke-width="3" stroke-linejoin="round" filter="url(#{p}wash)"/>',
         f'<path d="M24,64Q26,76 38,82" fill="none" stroke="#fbeab8" stroke-width="3" stroke-linecap="round" opacity="0.9"/>',
         f'<g fill="url(#{p}star)" stroke="{INK}" stroke-width="2.2" stroke-linejoin="round">'
         f'<path d="{star5(74, 62, 11, 8)}"/><path d="{star5(80, 26, 7, -10)}"/>'
         f'<path d="{star4(60, 82, 6)}"/></g>',
         f'<circle cx="88" cy="44" r="2.2" fill="#eab84a" stroke="{INK}" stroke-width="1.2"/>']
    return defs, "".join(o)


def pic_notes(p):
    defs = [linear(f"{p}page", [(0, "#fffaf0"), (1, "#efe1c2")]),
            linear(f"{p}feather", [(0, "#d98a55"), (1, "#9c4f2c")], x1="1", y1="0", x2="0", y2="1")]
    lines = []
    for i, y in enumerate((44, 51, 58, 65)):
        lines.append(f"M17,{y + 1}Q31,{y - 5} 45,{y + 1}")
        if i < 3:
            lines.append(f"M55,{y + 1}Q66,{y - 4} 76,{y - 1}")
    o = [f'<path d="M6,40Q28,31 50,40Q72,31 94,40L94,84Q72,77 50,86Q28,77 6,84Z" fill="{SLATE}" stroke="{INK}" stroke-width="2.6" stroke-linejoin="round"/>',
         f'<g stroke="{INK}" stroke-width="2.6" stroke-linejoin="round" fill="url(#{p}page)" filter="url(#{p}wash)">'
         f'<path d="M11,35Q31,26 50,35L50,80Q31,72 11,79Z"/>'
         f'<path d="M50,35Q69,26 89,35L89,79Q69,72 50,80Z"/></g>',
         f'<path d="{"".join(lines)}" fill="none" stroke="#9aa3c0" stroke-width="1.8" stroke-linecap="round"/>',
         f'<path d="M50,35V80" stroke="{INK2}" stroke-width="2"/>',
         # quill
         f'<path d="M60,70L90,10" stroke="{INK}" stroke-width="2.2" stroke-linecap="round"/>',
         f'<path d="M64,60C66,40 76,22 91,9C90,26 84,44 68,64Z" fill="url(#{p}feather)" stroke="{INK}" '
         f'stroke-width="2.4" stroke-linejoin="round" filter="url(#{p}wash)"/>',
         f'<path d="M70,50l-5,-3M75,40l-5,-3M80,30l-5,-3M72,52l4,-4M78,41l4,-4M83,31l4,-4" stroke="#f3c49a" stroke-width="1.6" stroke-linecap="round"/>',
         f'<path d="M60,70L64,61" stroke="{INK}" stroke-width="3.2" stroke-linecap="round"/>',
         f'<circle cx="59" cy="72" r="2" fill="{SLATE}"/>']
    return defs, "".join(o)


def pic_quit(p):
    defs = [linear(f"{p}door", [(0, "#b57a45"), (1, "#7d4d2a")], x1="0", y1="0", x2="1", y2="0"),
            linear(f"{p}stone", [(0, "#d4c4a4"), (1, "#a8977a")])]
    door = "M30,88V38Q30,16 50,16Q70,16 70,38V88Z"
    o = [f'<path d="M20,90V36Q20,6 50,6Q80,6 80,36V90Z" fill="url(#{p}stone)" stroke="{INK}" stroke-width="2.8" stroke-linejoin="round" filter="url(#{p}wash)"/>',
         f'<path d="M26,14l5,5M74,14l-5,5M50,6v4M20,50h6M74,50h6M20,70h6M74,70h6" stroke="{INK2}" stroke-width="1.8" opacity="0.6"/>',
         f'<clipPath id="{p}dclip"><path d="{door}"/></clipPath>',
         f'<path d="{door}" fill="url(#{p}door)" filter="url(#{p}wash)"/>',
         f'<g clip-path="url(#{p}dclip)" stroke="#5e3a20" stroke-width="1.8" opacity="0.8"><path d="M40,10V90M50,10V90M60,10V90"/></g>',
         f'<g stroke="#3b3430" stroke-width="4.2" stroke-linecap="round"><path d="M31,32H52M31,72H52"/></g>',
         f'<g fill="#3b3430"><circle cx="44" cy="32" r="1.5"/><circle cx="44" cy="72" r="1.5"/></g>',
         f'<path d="{door}" fill="none" stroke="{INK}" stroke-width="2.8" stroke-linejoin="round"/>',
         f'<circle cx="63" cy="56" r="4" fill="#e7b94c" stroke="{INK}" stroke-width="2"/>',
         f'<rect x="14" y="87" width="72" height="7" rx="2.5" fill="#9b8a6e" stroke="{INK}" stroke-width="2.4"/>']
    return defs, "".join(o)


def pic_showcase(p):
    defs = [linear(f"{p}sky", [(0, "#9dbfd9"), (1, "#eef1df")]),
            linear(f"{p}gold", [(0, "#f0c964"), (1, "#b98530")], x1="0", y1="0", x2="1", y2="1"),
            linear(f"{p}wood", [(0, "#a8764a"), (1, "#74492b")])]
    o = [f'<g stroke-linecap="round">'
         f'<path d="M50,12L50,92" stroke="{INK}" stroke-width="6.5"/><path d="M50,12L50,92" stroke="#74492b" stroke-width="3.2"/>'
         f'<path d="M48,10L22,93M52,10L78,93" stroke="{INK}" stroke-width="7"/>'
         f'<path d="M48,10L22,93M52,10L78,93" stroke="#a8764a" stroke-width="3.8"/></g>',
         f'<rect x="17" y="22" width="66" height="48" rx="3" fill="url(#{p}gold)" stroke="{INK}" stroke-width="2.8" filter="url(#{p}wash)"/>',
         f'<clipPath id="{p}cclip"><rect x="24" y="29" width="52" height="34"/></clipPath>',
         f'<g clip-path="url(#{p}cclip)"><rect x="24" y="29" width="52" height="34" fill="url(#{p}sky)"/>'
         f'<circle cx="63" cy="39" r="5.5" fill="#f4c84a"/>'
         f'<path d="M20,58Q36,44 52,54Q64,46 80,54V66H20Z" fill="#7f9f55"/>'
         f'<path d="M20,62Q40,54 80,62V66H20Z" fill="#5f7d45"/>'
         f'<path d="M36,52V44" stroke="#5e3a20" stroke-width="2"/><circle cx="36" cy="42" r="5" fill="#5f7d45"/></g>',
         f'<rect x="24" y="29" width="52" height="34" fill="none" stroke="{INK2}" stroke-width="1.8"/>',
         f'<rect x="12" y="69" width="76" height="7" rx="2.5" fill="url(#{p}wood)" stroke="{INK}" stroke-width="2.4"/>']
    return defs, "".join(o)


PICTURES = {"sit": pic_sit, "settings": pic_settings, "sleep": pic_sleep,
            "notes": pic_notes, "quit": pic_quit, "showcase": pic_showcase}


def small_wash(p):
    return wash_filter(f"{p}wash", seed=5, freq=0.035, grain=0.22, edge=2.6, edge_k=0.55, mottle=0.6)


def medallion_svg(name):
    p = "m"
    defs, pic = PICTURES[name](p)
    defs = [small_wash(p),
            radial(f"{p}disc", [(0, "#fbf6ea"), (0.7, PARCHMENT), (1, "#e2d3b1")], cx="45%", cy="40%", r="62%")] + defs
    body = (f'<circle cx="64" cy="64" r="58.5" fill="url(#{p}disc)" stroke="{INK}" stroke-width="4.5"/>'
            f'<circle cx="64" cy="64" r="52" fill="none" stroke="#b8925c" stroke-width="1.6" stroke-dasharray="1 4.2" stroke-linecap="round"/>'
            f'<g transform="translate(64,64) scale(0.87) translate(-50,-50)">{pic}</g>')
    return svg_doc(128, 128, defs, body)


def header_icon_svg(name):
    p = "h"
    defs, pic = PICTURES[name](p)
    defs = [small_wash(p)] + defs
    return svg_doc(108, 108, defs, f'<g transform="translate(54,54) scale(1.06) translate(-50,-50)">{pic}</g>')


# --------------------------------------------------------------------------
# the bough across the top of the ring menu (1044 x 350)
# --------------------------------------------------------------------------

LEAF_GREENS = ["#7f9f55", "#93b063", "#6c8b47", "#a4b86a", "#86a65a", "#5f7d45"]
LEAF_WARM = ["#c9b458", "#cf9a4a"]


def leaf(x, y, ang, ln, wd, color, vein, ink=INK, sw=2.6):
    pts = [("M", (0, 0)), ("Q", (wd, -ln * 0.42), (0, -ln)), ("Q", (-wd, -ln * 0.5), (0, 0)), ("Z",)]

    def fn(q):
        r = rot(q, ang)
        return (r[0] + x, r[1] + y)
    shape = bez_path(pts, fn)
    a, b = fn((0, -ln * 0.06)), fn((0, -ln * 0.86))
    c = fn((wd * 0.12, -ln * 0.5))
    return (f'<path d="{shape}" fill="{color}" stroke="{ink}" stroke-width="{sw}" stroke-linejoin="round"/>',
            f'M{pt(a)}Q{pt(c)} {pt(b)}')


def branch_svg():
    W, H = 1044, 350
    rnd = random.Random("bough")
    p = "b"
    defs = [wash_filter(f"{p}wash", seed=9, freq=0.008, grain=0.07, edge=5, edge_k=0.45, mottle=0.7),
            linear(f"{p}bark", [(0, "#a67548"), (0.45, "#7e5233"), (1, "#553622")])]

    def cy(x):
        return 206 - 52 * math.sin(math.pi * (x + 20) / 1040)

    def thick(x):
        return max(8.0, 78 - 66 * max(0.0, (x + 20)) / 1030)

    top, bot = [], []
    w1, w2 = Wobble("btop", 2.0), Wobble("bbot", 2.0)
    xs = [-24 + i * 12 for i in range(86)]
    xs = [x for x in xs if x <= 990]
    xs[0] = -30
    for x in xs:
        t = x / 160.0
        th = thick(x)
        top.append((x, cy(x) - th / 2 + w1(t)))
        bot.append((x, cy(x) + th / 2 + w2(t)))
    tip = (1004, cy(1004) - 6)
    outline = smooth_open(top + [tip] + bot[::-1])[0:] + "Z"

    twigs, back_leaves, front_leaves, veins_b, veins_f = [], [], [], [], []

    def twig(x0, ang, ln, w0):
        """A tapered twig from the bough at x0; returns its end point."""
        y0 = cy(x0)
        a = math.radians(ang)
        bend = rnd.uniform(-0.25, 0.25)
        pts = []
        for i in range(9):
            t = i / 8
            aa = a + bend * t
            pts.append((x0 + math.cos(aa) * ln * t, y0 + math.sin(aa) * ln * t))
        left, right = [], []
        for i, (px, py) in enumerate(pts):
            t = i / 8
            w = w0 * (1 - 0.8 * t) / 2
            nx, ny = -math.sin(a + bend * t), math.cos(a + bend * t)
            left.append((px + nx * w, py + ny * w))
            right.append((px - nx * w, py - ny * w))
        twigs.append(smooth_open(left + right[::-1]) + "Z")
        return pts[-1], a + bend

    def cluster(cx_, cy_, base_ang, n, spread, ln, front):
        for i in range(n):
            ang = base_ang + rnd.uniform(-spread, spread)
            L = ln * rnd.uniform(0.8, 1.15)
            # keep every leaf inside the picture
            tx, ty = rot((0, -L), ang)
            bx, by = cx_ + 6, cy_ + 6
            for _ in range(12):
                tx, ty = rot((0, -L), ang)
                ex, ey = bx + tx, by + ty
                if 12 < ey < 338 and -40 < ex < 1030 and 12 < by + ty * 0.5 < 338:
                    break
                L *= 0.88
            else:
                continue
            col = rnd.choice(LEAF_WARM) if rnd.random() < 0.12 else rnd.choice(LEAF_GREENS)
            sh, vn = leaf(cx_ + rnd.uniform(-6, 6), cy_ + rnd.uniform(-6, 6), ang, L, L * 0.3, col, None)
            (front_leaves if front else back_leaves).append(sh)
            (veins_f if front else veins_b).append(vn)

    # twigs with leaf sprays (angles: 0 = right, -90 = up, 90 = down)
    twig_plan = [(70, -62, 70, 18), (120, 70, 80, 16), (205, -110, 78, 16), (280, 100, 84, 15),
             (360, -60, 72, 14), (440, 70, 88, 14), (520, -115, 70, 13), (600, 110, 80, 12),
             (680, -65, 66, 12), (760, 68, 76, 11), (840, -112, 58, 10), (905, 100, 60, 9)]
    for x0, ang, ln, w0 in twig_plan:
        (ex, ey), a = twig(x0, ang, ln, w0)
        cluster(ex, ey, math.degrees(a) + 90, 10, 62, 62, front=rnd.random() < 0.5)
        mx, my = x0 + math.cos(a) * ln * 0.5, cy(x0) + math.sin(a) * ln * 0.5
        cluster(mx, my, math.degrees(a) + 90 + (50 if rnd.random() < 0.5 else -50), 3, 25, 52, front=True)
    # leaves sitting along the bough
    for x0 in range(10, 1000, 42):
        up = rnd.random() < 0.5
        cluster(x0 + rnd.uniform(-14, 14), cy(x0) + (-0.3 if up else 0.3) * thick(x0), (0 if up else 180) + rnd.uniform(-55, 55), 2, 35, 50, front=rnd.random() < 0.5)
    cluster(1000, cy(1000) - 4, 75, 6, 50, 54, front=True)

    # bark texture along the bough
    bark = []
    for k in range(7):
        f = -0.36 + k * 0.12
        x = -20
        while x < 960:
            ln = rnd.uniform(40, 140)
            seg = [(xx, cy(xx) + f * thick(xx) + rnd.uniform(-1.5, 1.5)) for xx in (x, x + ln / 2, x + ln)]
            bark.append(smooth_open(seg))
            x += ln + rnd.uniform(20, 70)
    knots = [(210, 0.1), (520, -0.15), (770, 0.12)]
    knot_s = "".join(f'<ellipse cx="{fm(x)}" cy="{fm(cy(x) + f * thick(x))}" rx="{fm(thick(x) * 0.22)}" ry="{fm(thick(x) * 0.13)}"/>' for x, f in knots)

    o = [f'<g filter="url(#{p}wash)" opacity="0.92">{"".join(back_leaves)}</g>',
         f'<path d="{"".join(veins_b)}" fill="none" stroke="#4f6a38" stroke-width="1.6" opacity="0.7"/>',
         f'<g fill="url(#{p}bark)" stroke="{INK}" stroke-width="3.2" stroke-linejoin="round">'
         + "".join(f'<path d="{t}"/>' for t in twigs) + '</g>',
         f'<path d="{outline}" fill="url(#{p}bark)" stroke="{INK}" stroke-width="4" stroke-linejoin="round" filter="url(#{p}wash)"/>',
         f'<clipPath id="{p}clip"><path d="{outline}"/></clipPath>',
         f'<path d="{"".join(bark)}" fill="none" stroke="#4a2f1d" stroke-width="2.4" stroke-linecap="round" opacity="0.55" clip-path="url(#{p}clip)"/>',
         f'<g fill="#5a3a24" stroke="{INK}" stroke-width="2.2">{knot_s}</g>',
         f'<path d="{smooth_open([(x, cy(x) - thick(x) * 0.28) for x in range(-20, 900, 60)])}" fill="none" stroke="#c99a68" stroke-width="3" stroke-linecap="round" opacity="0.5"/>',
         f'<g filter="url(#{p}wash)">{"".join(front_leaves)}</g>',
         f'<path d="{"".join(veins_f)}" fill="none" stroke="#4f6a38" stroke-width="1.8" opacity="0.75"/>']
    return svg_doc(W, H, defs, "".join(o))


# --------------------------------------------------------------------------
# the little night owl at the centre of the ring menu (168 x 144)
# --------------------------------------------------------------------------

def night_owl_svg():
    owl = Owl(pose(eye_l="open", eye_r="open", look=(0.05, 0.0), tilt=-4.0), PAL_NIGHT, "n")
    body = owl.render(with_shadow=False)
    defs = owl.defs + [linear("nmoon", [(0, "#fbefbf"), (1, "#e8c766")], x1="0", y1="0", x2="1", y2="1"),
                       linear("ntwig", [(0, "#7a5a44"), (1, "#4a3426")])]
    moon = crescent((128, 44), 30, (142, 30), 25)
    o = [f'<path d="{moon}" fill="url(#nmoon)" stroke="#2b3152" stroke-width="2" stroke-linejoin="round"/>',
         f'<g fill="#f3dc8a" stroke="#2b3152" stroke-width="1.2" stroke-linejoin="round">'
         f'<path d="{star4(22, 24, 6)}"/><path d="{star4(38, 52, 4)}"/><path d="{star4(150, 94, 4.5)}"/></g>',
         '<path d="M4,130Q40,124 84,127Q126,130 164,122" fill="none" stroke="#2e2119" stroke-width="9" stroke-linecap="round"/>',
         '<path d="M4,130Q40,124 84,127Q126,130 164,122" fill="none" stroke="url(#ntwig)" stroke-width="5.6" stroke-linecap="round"/>',
         '<path d="M136,127Q146,134 152,141" fill="none" stroke="#2e2119" stroke-width="5" stroke-linecap="round"/>',
         '<path d="M136,127Q146,134 152,141" fill="none" stroke="#6b4e3a" stroke-width="2.4" stroke-linecap="round"/>']
    for (x, y, a, c) in ((20, 126, -120, "#4f6b5a"), (30, 126, -60, "#5f7d68"), (150, 121, -50, "#4f6b5a"), (156, 124, 40, "#5f7d68")):
        sh, vn = leaf(x, y, a, 15, 5, c, None, ink="#1f2440", sw=1.4)
        o.append(sh)
    o.append(f'<g transform="translate(84,128.5) scale(0.27) translate(-280,-530)">{body}</g>')
    return svg_doc(168, 144, defs, "".join(o))



# --------------------------------------------------------------------------
# preview scenes (500 x 288, opaque)
# --------------------------------------------------------------------------

def tile_glyph(kind, x, y, c="#fbf4e2"):
    """A simple cream glyph centred on (x, y) for an app tile."""
    if kind == "star":
        return f'<path d="{star5(x, y, 12, 0, 0.46)}" fill="{c}"/>'
    if kind == "heart":
        return (f'<path d="M{x},{y + 10}C{x - 16},{y - 1} {x - 10},{y - 13} {x},{y - 5}'
                f'C{x + 10},{y - 13} {x + 16},{y - 1} {x},{y + 10}Z" fill="{c}"/>')
    if kind == "note":
        return (f'<path d="M{x - 3},{y + 7}V{y - 11}L{x + 9},{y - 14}V{y + 4}" fill="none" stroke="{c}" stroke-width="3.4" stroke-linejoin="round"/>'
                f'<ellipse cx="{x - 7}" cy="{y + 8}" rx="5.5" ry="4.2" fill="{c}"/><ellipse cx="{x + 5}" cy="{y + 5}" rx="5.5" ry="4.2" fill="{c}"/>')
    if kind == "leaf":
        return (f'<path d="M{x - 10},{y + 10}Q{x - 12},{y - 10} {x + 11},{y - 11}Q{x + 12},{y + 10} {x - 10},{y + 10}Z" fill="{c}"/>'
                f'<path d="M{x - 10},{y + 10}L{x + 4},{y - 4}" stroke="#5f7d45" stroke-width="1.8"/>')
    if kind == "camera":
        return (f'<rect x="{x - 13}" y="{y - 8}" width="26" height="18" rx="4" fill="{c}"/>'
                f'<rect x="{x - 6}" y="{y - 12}" width="12" height="6" rx="2" fill="{c}"/>'
                f'<circle cx="{x}" cy="{y + 1}" r="6" fill="#6f89b8"/><circle cx="{x}" cy="{y + 1}" r="3" fill="{c}"/>')
    if kind == "chat":
        return (f'<path d="M{x - 13},{y - 9}h26a3,3 0 0 1 3,3v12a3,3 0 0 1 -3,3h-14l-7,6v-6h-5a3,3 0 0 1 -3,-3v-12a3,3 0 0 1 3,-3Z" fill="{c}"/>')
    if kind == "sun":
        rays = "".join(f"M{fm(x + 9 * math.cos(a))},{fm(y + 9 * math.sin(a))}L{fm(x + 14 * math.cos(a))},{fm(y + 14 * math.sin(a))}"
                       for a in [i * math.pi / 4 for i in range(8)])
        return f'<circle cx="{x}" cy="{y}" r="6.5" fill="{c}"/><path d="{rays}" stroke="{c}" stroke-width="2.6" stroke-linecap="round"/>'
    if kind == "book":
        return (f'<path d="M{x - 13},{y - 9}Q{x - 6},{y - 12} {x},{y - 8}Q{x + 6},{y - 12} {x + 13},{y - 9}V{y + 10}Q{x + 6},{y + 7} {x},{y + 11}Q{x - 6},{y + 7} {x - 13},{y + 10}Z" fill="{c}"/>'
                f'<path d="M{x},{y - 8}V{y + 11}" stroke="#8c5a35" stroke-width="1.6"/>')
    if kind == "gear":
        return f'<path d="{gear_path(x, y, 8, 13, 9.5, 4.5)}" fill="{c}" fill-rule="evenodd"/>'
    if kind == "puzzle":
        return (f'<path d="M{x - 11},{y - 11}h7a4,4 0 1 1 8,0h7v7a4,4 0 1 1 0,8v7h-22Z" fill="{c}"/>')
    if kind == "moon":
        return f'<path d="{crescent((x - 1, y + 1), 12, (x + 6, y - 5), 10)}" fill="{c}"/>'
    if kind == "pencil":
        return (f'<path d="M{x - 11},{y + 11}l3,-9l13,-13l6,6l-13,13Z" fill="{c}"/>')
    return ""


def hub_svg():
    W, H = 500, 288
    p = "s"
    defs = [wash_filter(f"{p}wash", seed=21, freq=0.02, grain=0.12, edge=3, edge_k=0.45, mottle=0.6),
            linear(f"{p}wall", [(0, "#f4ead3"), (1, "#e6d3ae")]),
            linear(f"{p}wood", [(0, "#a5714a"), (1, "#6f4529")]),
            linear(f"{p}back", [(0, "#cfa57a"), (1, "#b88a5e")]),
            linear(f"{p}floor", [(0, "#9a6a44"), (1, "#7a4f31")]),
            f'<radialGradient id="{p}glow"><stop offset="0" stop-color="#ffe3a0" stop-opacity="0.75"/>'
            f'<stop offset="1" stop-color="#ffe3a0" stop-opacity="0"/></radialGradient>']
    o = [f'<rect width="{W}" height="{H}" fill="url(#{p}wall)"/>']
    # wallpaper stripes and a lamp glow
    o.append('<g fill="#e9dbbb" opacity="0.6">' + "".join(f'<rect x="{x}" y="0" width="10" height="250"/>' for x in range(6, W, 34)) + '</g>')
    o.append(f'<ellipse cx="250" cy="40" rx="260" ry="150" fill="url(#{p}glow)"/>')
    o.append(f'<rect x="0" y="248" width="{W}" height="40" fill="url(#{p}floor)" filter="url(#{p}wash)"/>')
    o.append('<path d="M0,262H500M0,276H500M60,248V262M190,262V276M320,248V262M440,262V276M120,276V288M380,276V288" stroke="#5c3b24" stroke-width="1.6" opacity="0.6"/>')
    o.append(f'<path d="M0,248H500" stroke="{INK}" stroke-width="3"/>')
    # the shelf cabinet
    o.append(f'<rect x="78" y="36" width="344" height="214" rx="6" fill="url(#{p}wood)" stroke="{INK}" stroke-width="3.2" filter="url(#{p}wash)"/>')
    o.append(f'<rect x="92" y="48" width="316" height="190" fill="url(#{p}back)" stroke="{INK}" stroke-width="2.4"/>')
    o.append(f'<rect x="66" y="26" width="368" height="14" rx="4" fill="url(#{p}wood)" stroke="{INK}" stroke-width="3"/>')
    shelves = (110, 174, 238)
    for y in shelves:
        o.append(f'<rect x="92" y="{y}" width="316" height="9" fill="#8a5a36" stroke="{INK}" stroke-width="2.2"/>')
    colours = ["#d9826b", "#7fa36a", "#6f89b8", "#e2b04a", "#a07cc0", "#5fa8a0", "#c9694e", "#8c9bd0"]
    glyphs = ["star", "note", "camera", "leaf", "chat", "sun", "heart", "book", "gear", "puzzle", "moon", "pencil"]
    rnd = random.Random("hub")
    k = 0
    for row, y in enumerate(shelves):
        x = 104 if row % 2 == 0 else 118
        n = 5
        for i in range(n):
            if row == 0 and i == 4:
                break
            size = 46
            lean = rnd.uniform(-4, 4) if i != 2 else 0
            col = colours[(k * 3 + row) % len(colours)]
            gx, gy = x + size / 2, y - size / 2 - 1
            o.append(f'<g transform="rotate({fm(lean)},{fm(gx)},{y})">'
                     f'<rect x="{fm(x)}" y="{fm(y - size - 1)}" width="{size}" height="{size}" rx="11" fill="{col}" stroke="{INK}" stroke-width="2.6" filter="url(#{p}wash)"/>'
                     f'<path d="M{fm(x + 7)},{fm(y - size + 9)}Q{fm(x + 8)},{fm(y - size + 3)} {fm(x + 18)},{fm(y - size + 4)}" fill="none" stroke="#ffffff" stroke-width="2.4" stroke-linecap="round" opacity="0.45"/>'
                     f'{tile_glyph(glyphs[k % len(glyphs)], gx, gy)}</g>')
            k += 1
            x += size + 14
    # a plant by the cabinet, books at the side
    o.append(f'<g stroke="{INK}" stroke-width="2.4" stroke-linejoin="round">'
             f'<path d="M22,248L28,212H62L68,248Z" fill="#c46a4e" filter="url(#{p}wash)"/>'
             f'<rect x="24" y="206" width="42" height="9" rx="3" fill="#b0593f"/></g>')
    for ang, ln in ((-150, 56), (-125, 70), (-95, 78), (-70, 66), (-40, 52), (-110, 50), (-80, 44)):
        sh, vn = leaf(45, 208, ang + 90, ln, ln * 0.28, rnd.choice(LEAF_GREENS), None, sw=2.2)
        o.append(sh)
    o.append(f'<g stroke="{INK}" stroke-width="2.4" filter="url(#{p}wash)">'
             f'<rect x="440" y="226" width="46" height="22" rx="2" fill="#6f89b8"/>'
             f'<rect x="446" y="208" width="40" height="18" rx="2" fill="#c9694e"/>'
             f'<rect x="442" y="192" width="42" height="16" rx="2" fill="#e2b04a"/></g>')
    o.append('<path d="M448,237h30M452,217h26M448,200h28" stroke="#fbf4e2" stroke-width="2" opacity="0.8"/>')
    # a hanging sign with a star
    o.append(f'<path d="M220,0V12M280,0V12" stroke="{INK}" stroke-width="2"/>'
             f'<rect x="204" y="10" width="92" height="22" rx="5" fill="#f7eed8" stroke="{INK}" stroke-width="2.6"/>'
             f'<path d="{star5(232, 21, 7)}" fill="#e2b04a" stroke="{INK}" stroke-width="1.4"/>'
             f'<path d="{star5(250, 21, 7)}" fill="#d9826b" stroke="{INK}" stroke-width="1.4"/>'
             f'<path d="{star5(268, 21, 7)}" fill="#7fa36a" stroke="{INK}" stroke-width="1.4"/>')
    # Tovik himself keeps the shop
    owl = Owl(pose(eye_l="happy", eye_r="happy", cheeks=0.7, beak="grin"), PAL_DAY, "so")
    ob = owl.render(with_shadow=False)
    defs += owl.defs
    o.append(f'<g transform="translate(378,111) scale(0.14) translate(-280,-530)">{ob}</g>')
    return svg_doc(W, H, defs, "".join(o))


def studio_svg():
    W, H = 500, 288
    p = "y"
    defs = [wash_filter(f"{p}wash", seed=31, freq=0.02, grain=0.12, edge=3, edge_k=0.45, mottle=0.6),
            linear(f"{p}wall", [(0, "#2c3249"), (1, "#434b6b")]),
            linear(f"{p}floor", [(0, "#8a5d3b"), (1, "#5e3d26")]),
            linear(f"{p}curtain", [(0, "#7d2228"), (0.18, "#b23d40"), (0.36, "#8a282e"), (0.55, "#bd4646"),
                                   (0.75, "#8a282e"), (1, "#a83638")], x1="0", y1="0", x2="1", y2="0"),
            linear(f"{p}metal", [(0, "#6d7285"), (1, "#3d4152")]),
            f'<radialGradient id="{p}pool"><stop offset="0" stop-color="#ffe9a8" stop-opacity="0.75"/>'
            f'<stop offset="1" stop-color="#ffe9a8" stop-opacity="0"/></radialGradient>',
            f'<linearGradient id="{p}beam" x1="0" y1="0" x2="1" y2="0.6"><stop offset="0" stop-color="#fff1bf" stop-opacity="0.8"/>'
            f'<stop offset="1" stop-color="#fff1bf" stop-opacity="0.08"/></linearGradient>']
    o = [f'<rect width="{W}" height="{H}" fill="url(#{p}wall)"/>']
    o.append(f'<g fill="#f3dc8a" opacity="0.55">' + "".join(f'<circle cx="{x}" cy="{y}" r="1.6"/>' for x, y in ((150, 70), (210, 52), (300, 64), (350, 40), (260, 92), (190, 110))) + '</g>')
    o.append(f'<path d="M0,206L500,206L500,288L0,288Z" fill="url(#{p}floor)" filter="url(#{p}wash)"/>')
    o.append('<path d="M0,222H500M0,242H500M0,266H500M100,206L60,288M200,206L180,288M300,206L320,288M400,206L440,288" stroke="#4a2f1d" stroke-width="1.6" opacity="0.6"/>')
    o.append(f'<path d="M0,206H500" stroke="{INK}" stroke-width="3"/>')
    # light beam and pool from the spotlight
    o.append(f'<path d="M128,92L214,246L352,234L150,78Z" fill="url(#{p}beam)" opacity="0.6"/>')
    o.append(f'<ellipse cx="270" cy="238" rx="110" ry="26" fill="url(#{p}pool)"/>')
    # spotlight on its stand
    o.append(f'<g stroke="{INK}" stroke-width="3" stroke-linecap="round" fill="none">'
             f'<path d="M120,110V222M120,222L98,250M120,222L142,250M120,222V252"/></g>')
    o.append(f'<g transform="rotate(30,128,92)" stroke="{INK}" stroke-width="2.6" stroke-linejoin="round">'
             f'<path d="M100,78H140L152,72V114L140,106H100Z" fill="url(#{p}metal)" filter="url(#{p}wash)"/>'
             f'<ellipse cx="152" cy="93" rx="6" ry="21" fill="#fff3c4"/>'
             f'<path d="M108,78V72H132V78" fill="none"/></g>')
    o.append(f'<circle cx="120" cy="108" r="5" fill="#3d4152" stroke="{INK}" stroke-width="2"/>')
    # camera on a tripod
    o.append(f'<g stroke="{INK}" stroke-width="3.2" stroke-linecap="round">'
             f'<path d="M380,150L346,250M380,150L414,250M380,150L382,252" stroke="#a8764a"/>'
             f'<path d="M380,150L346,250M380,150L414,250M380,150L382,252" stroke-width="1" opacity="0"/></g>')
    o.append(f'<g stroke="{INK}" stroke-width="2.6" stroke-linejoin="round">'
             f'<rect x="350" y="110" width="66" height="40" rx="6" fill="#4a4f63" filter="url(#{p}wash)"/>'
             f'<path d="M350,120L326,112V148L350,140Z" fill="#3a3e50"/>'
             f'<rect x="316" y="108" width="12" height="44" rx="4" fill="#5b6076"/>'
             f'<circle cx="364" cy="88" r="22" fill="#5b6076"/><circle cx="406" cy="92" r="18" fill="#5b6076"/>'
             f'<circle cx="364" cy="88" r="6" fill="#d9a441"/><circle cx="406" cy="92" r="5" fill="#d9a441"/>'
             f'<rect x="372" y="122" width="30" height="8" rx="2" fill="#d9a441"/></g>')
    spokes = "".join(f"M{fm(364 + 8 * math.cos(a))},{fm(88 + 8 * math.sin(a))}L{fm(364 + 18 * math.cos(a))},{fm(88 + 18 * math.sin(a))}"
                     f"M{fm(406 + 7 * math.cos(a))},{fm(92 + 7 * math.sin(a))}L{fm(406 + 14 * math.cos(a))},{fm(92 + 14 * math.sin(a))}"
                     for a in [i * math.pi / 3 for i in range(6)])
    o.append(f'<path d="{spokes}" stroke="#2c3040" stroke-width="2.2"/>')
    o.append('<path d="M320,112Q322,106 326,108" stroke="#c5cadb" stroke-width="2" fill="none" opacity="0.8"/>')
    # clapperboard on the floor
    o.append(f'<g stroke="{INK}" stroke-width="2.6" stroke-linejoin="round">'
             f'<rect x="196" y="200" width="92" height="56" rx="3" fill="#2f3340" filter="url(#{p}wash)"/>'
             f'<path d="M202,216H282M202,232H282M240,216V256" stroke="#e9e4d6" stroke-width="1.8" opacity="0.85"/>'
             f'<rect x="196" y="188" width="92" height="12" fill="#f2ecdc"/>'
             f'<g transform="rotate(-16,198,188)"><rect x="196" y="175" width="92" height="12" fill="#f2ecdc"/></g></g>')
    stripes = "".join(f'<path d="M{x},188l10,0l-8,12h-10Z"/>' for x in range(206, 288, 20))
    stripes2 = "".join(f'<path d="M{x},175l10,0l-8,12h-10Z"/>' for x in range(206, 288, 20))
    o.append(f'<g fill="#2f3340">{stripes}<g transform="rotate(-16,198,188)">{stripes2}</g></g>')
    o.append('<path d="M212,224h20M212,240h16M250,224h22M250,244h14" stroke="#e9e4d6" stroke-width="2.2" stroke-linecap="round" opacity="0.7"/>')
    # curtains and valance
    o.append(f'<path d="M0,0H86Q70,80 58,140Q52,180 74,206Q40,210 0,206Z" fill="url(#{p}curtain)" stroke="{INK}" stroke-width="3" filter="url(#{p}wash)"/>')
    o.append(f'<path d="M500,0H414Q430,80 442,140Q448,180 426,206Q460,210 500,206Z" fill="url(#{p}curtain)" stroke="{INK}" stroke-width="3" filter="url(#{p}wash)"/>')
    o.append(f'<path d="M58,150Q70,146 80,152M442,150Q430,146 420,152" stroke="#d9a441" stroke-width="5" stroke-linecap="round"/>')
    val = "M0,0H500V28" + "".join(f"Q{fm(500 - 25 * i - 12.5)},{48} {fm(500 - 25 * (i + 1))},28" for i in range(20)) + "Z"
    o.append(f'<path d="{val}" fill="#8f2c31" stroke="{INK}" stroke-width="3" filter="url(#{p}wash)"/>')
    o.append('<path d="M0,26H500" stroke="#d9a441" stroke-width="3"/>')
    return svg_doc(W, H, defs, "".join(o))


def write(path, text):
    path = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)


def main():
    for name in POSES:
        write(f"owl/{name}.svg", owl_svg(name))
    for name in PICTURES:
        write(f"ui/ring-{name}-transparent.svg", medallion_svg(name))
    for name in ("settings", "notes", "showcase"):
        write(f"ui/ring-{name}.svg", header_icon_svg(name))
    write("ui/menu-branch.svg", branch_svg())
    write("ui/night-owl.svg", night_owl_svg())
    write("ui/showcase-hub.svg", hub_svg())
    write("ui/showcase-yosk.svg", studio_svg())
    write("icon/tovik.svg", app_icon_svg())


if __name__ == "__main__":
    main()
