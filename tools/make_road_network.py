#!/usr/bin/env python3
"""Generates the first version of the city: content/Map/RoadNetwork.json (waypoints, links,
districts) and the background art content/Sprites/Map/CityBackground.svg that fits it.

Designers edit the JSON afterwards; run this again only to start the city over. The script
checks that every road can be reached from every other road before it writes anything.

    python3 tools/make_road_network.py [--check]
"""
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
JSON_PATH = os.path.join(ROOT, "content", "Map", "RoadNetwork.json")
SVG_PATH = os.path.join(ROOT, "content", "Sprites", "Map", "CityBackground.svg")

# World layout, built in a 0..40 x 0..70 frame and shifted so the city is centred on the origin.
WIDTH, HEIGHT = 40.0, 70.0
OX, OY = -WIDTH / 2, -HEIGHT / 2
COLS = [2.0 + 4.0 * i for i in range(10)]             # x of the north-south streets
SOUTH = [2.0 + 4.0 * j for j in range(8)]             # y of the streets below the river
NORTH = [40.0 + 4.0 * j for j in range(8)]            # y of the streets above it
ROWS = SOUTH + NORTH
RIVER = (32.0, 38.0)                                  # the river band (y)
BRIDGES = [2, 5, 8]                                   # columns that cross the river
PARKS = [(1, 9), (6, 3), (3, 12)]                     # (col, row) crossings swallowed by a park
ROUNDABOUT = (7, 11)                                  # (col, row) crossing made a roundabout
DISTRICT_X, DISTRICT_Y = 20.0, 35.0                   # where the four districts meet
SPAWN = ((2, 3), (3, 3))                              # the spawn road: the base sits on it
BOULEVARD = [(0, 9), (1, 10)]                         # diagonals from (col, row) to (col+1, row+1)


class City:
    def __init__(self):
        self.points = []      # [name, x, y]
        self.index = {}
        self.links = []       # [a, b, dir, spawn]

    def point(self, name, x, y):
        assert name not in self.index, name
        self.index[name] = len(self.points)
        self.points.append([name, x, y])
        return name

    def link(self, a, b, one_way=False, spawn=False):
        self.links.append([a, b, "UNI" if one_way else "BI", spawn])


def crossing(c, r):
    return "X%02d_%02d" % (c, r)


def build():
    city = City()
    park_nodes = {crossing(c, r) for c, r in PARKS}
    rc, rr = ROUNDABOUT
    for r, y in enumerate(ROWS):
        for c, x in enumerate(COLS):
            name = crossing(c, r)
            if name in park_nodes or (c, r) == ROUNDABOUT:
                continue
            city.point(name, x, y)

    # The roundabout: four waypoints around the crossing, driven anticlockwise.
    cx, cy = COLS[rc], ROWS[rr]
    ring = {
        "E": city.point("Round_E", cx + 1.3, cy),
        "N": city.point("Round_N", cx, cy + 1.3),
        "W": city.point("Round_W", cx - 1.3, cy),
        "S": city.point("Round_S", cx, cy - 1.3),
    }
    for a, b in (("E", "N"), ("N", "W"), ("W", "S"), ("S", "E")):
        city.link(ring[a], ring[b], one_way=True)

    def node(c, r, towards):
        if (c, r) == ROUNDABOUT:
            return ring[towards]
        name = crossing(c, r)
        return name if name in city.index else None

    # One-way streets: a pair of opposite rows in the south-east, one column in the north-east.
    east_bound = {(r, c) for r in [2] for c in range(5, 9)}
    west_bound = {(r, c) for r in [5] for c in range(5, 9)}
    north_bound = {(c, r) for c in [8] for r in range(9, 15)}

    south_rows = len(SOUTH)
    for r in range(len(ROWS)):
        for c in range(len(COLS) - 1):  # east-west streets
            a, b = node(c, r, "W"), node(c + 1, r, "E")
            if a is None or b is None:
                continue
            if (c, r) == (rc - 1, rr):
                a, b = crossing(c, r), ring["W"]
            if (c + 1, r) == (rc + 1, rr):
                a, b = ring["E"], crossing(c + 1, r)
            if (r, c) in east_bound:
                city.link(a, b, one_way=True)
            elif (r, c) in west_bound:
                city.link(b, a, one_way=True)
            else:
                spawn = (c, r) == SPAWN[0] and (c + 1, r) == SPAWN[1]
                city.link(a, b, spawn=spawn)
    for c in range(len(COLS)):
        for r in range(len(ROWS) - 1):  # north-south streets
            if r == south_rows - 1:
                continue  # the river
            a, b = node(c, r, "S"), node(c, r + 1, "N")
            if a is None or b is None:
                continue
            if (c, r) == (rc, rr - 1):
                a, b = crossing(c, r), ring["S"]
            if (c, r + 1) == (rc, rr + 1):
                a, b = ring["N"], crossing(c, r + 1)
            city.link(a, b, one_way=(c, r) in north_bound)

    # Bridges: two waypoints on each, so no segment is much longer than a block.
    for i, c in enumerate(BRIDGES):
        x = COLS[c]
        lo = crossing(c, south_rows - 1)
        hi = crossing(c, south_rows)
        y0, y1 = ROWS[south_rows - 1], ROWS[south_rows]
        m1 = city.point("Bridge%d_S" % (i + 1), x, y0 + (y1 - y0) / 3)
        m2 = city.point("Bridge%d_N" % (i + 1), x, y0 + 2 * (y1 - y0) / 3)
        city.link(lo, m1)
        city.link(m1, m2)
        city.link(m2, hi)

    # A boulevard cutting across the north-west blocks, through a strip of lawn.
    for c, r in BOULEVARD:
        city.link(crossing(c, r), crossing(c + 1, r + 1))
    return city


def check(city):
    """Every road must be reachable from every other: the directed graph is strongly connected."""
    out = {p[0]: [] for p in city.points}
    back = {p[0]: [] for p in city.points}
    for a, b, d, _ in city.links:
        out[a].append(b)
        back[b].append(a)
        if d == "BI":
            out[b].append(a)
            back[a].append(b)

    def reach(start, adj):
        seen, stack = {start}, [start]
        while stack:
            for n in adj[stack.pop()]:
                if n not in seen:
                    seen.add(n)
                    stack.append(n)
        return seen

    start = city.points[0][0]
    names = set(out)
    lost = (names - reach(start, out)) | (names - reach(start, back))
    if lost:
        raise SystemExit("not strongly connected: " + ", ".join(sorted(lost)))
    if sum(1 for l in city.links if l[3]) != 1:
        raise SystemExit("exactly one spawn road expected")


def districts():
    x0, y0, x1, y1 = -1.0, -1.0, WIDTH + 1.0, HEIGHT + 1.0
    dx, dy = DISTRICT_X, DISTRICT_Y
    boxes = [("FIRST", x0, y0, dx, dy), ("SECOND", dx, y0, x1, dy), ("THIRD", x0, dy, dx, y1),
             ("FOURTH", dx, dy, x1, y1)]
    return [{"type": t, "polygon": [[a + OX, b + OY], [c + OX, b + OY], [c + OX, d + OY], [a + OX, d + OY]]}
            for t, a, b, c, d in boxes]


def write_json(city):
    def num(v):
        v = round(v + 0.0, 3)
        return int(v) if v == int(v) else v

    lines = ["{"]
    lines.append('  "waypoints": [')
    lines.append(",\n".join('    {"name": "%s", "position": [%s, %s]}' % (n, num(x + OX), num(y + OY))
                            for n, x, y in city.points))
    lines.append("  ],")
    lines.append('  "links": [')
    rows = []
    for a, b, d, s in city.links:
        extra = ', "isSpawn": true' if s else ""
        rows.append('    {"node1": "%s", "node2": "%s", "dir": "%s"%s}' % (a, b, d, extra))
    lines.append(",\n".join(rows))
    lines.append("  ],")
    lines.append('  "districts": [')
    lines.append(",\n".join("    " + json.dumps(d) for d in districts()))
    lines.append("  ]")
    lines.append("}")
    os.makedirs(os.path.dirname(JSON_PATH), exist_ok=True)
    with open(JSON_PATH, "w") as f:
        f.write("\n".join(lines) + "\n")


# ---- background art -------------------------------------------------------------------------

PPU = 32  # pixels per world unit in the art
PASTELS = ["#F7D59C", "#F2A07B", "#9BC3E6", "#C9B2E8", "#F6E7C1"]


def darker(hex_colour, f=0.82):
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * f), int(g * f), int(b * f))


def shadow(x, y, w, h, rx):
    # A soft drop shadow: black at 18 %, a little down.
    return ('  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%d" fill="#000000" opacity="0.18"/>'
            % (x, y + 6, w, h, rx))


def write_svg(city):
    rng = random.Random(7)
    W, H = WIDTH * PPU, HEIGHT * PPU

    def X(x):
        return x * PPU

    def Y(y):  # art is drawn top-down, the world has y up
        return (HEIGHT - y) * PPU

    out = []
    out.append('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (W, H, W, H))
    out.append("  <!-- The city under the roads: grass, river, parks and pastel blocks. Roads are drawn")
    out.append("       by the game from the road network, so only the ground is here. -->")
    out.append('  <rect width="%d" height="%d" fill="#8FD16A"/>' % (W, H))

    # River with soft banks.
    top, bottom = Y(RIVER[1]), Y(RIVER[0])
    wave = []
    steps = 20
    for i in range(steps + 1):
        x = W * i / steps
        wave.append((x, top + 10 * math.sin(i * 1.3)))
    back_wave = []
    for i in range(steps, -1, -1):
        x = W * i / steps
        back_wave.append((x, bottom + 10 * math.sin(i * 1.7 + 1)))
    pts = " ".join("%.1f,%.1f" % p for p in wave + back_wave)
    out.append('  <polygon points="%s" fill="#4FB3DA" transform="translate(0,6)"/>' % pts)
    out.append('  <polygon points="%s" fill="#5EC8F2" stroke="#4FB3DA" stroke-width="4"/>' % pts)
    for i in range(14):
        x = rng.uniform(40, W - 80)
        y = rng.uniform(top + 30, bottom - 30)
        out.append('  <path d="M%.0f %.0f q12 -8 24 0 q12 8 24 0" fill="none" stroke="#BFEFFF" '
                   'stroke-width="4" stroke-linecap="round" opacity="0.8"/>' % (x, y))

    road = 1.0  # road width in world units; blocks stop half a road short of the street centre
    cols, rows = COLS, ROWS
    park_cells = set()
    for c, r in PARKS:  # the four blocks around a swallowed crossing form one park
        park_cells |= {(c - 1, r - 1), (c, r - 1), (c - 1, r), (c, r)}
    south_rows = len(SOUTH)
    for r in range(len(rows) - 1):
        if r == south_rows - 1:
            continue
        for c in range(len(cols) - 1):
            x0, x1 = cols[c] + road / 2 + 0.25, cols[c + 1] - road / 2 - 0.25
            y0, y1 = rows[r] + road / 2 + 0.25, rows[r + 1] - road / 2 - 0.25
            if (c, r) in park_cells:
                continue
            if (c, r) in BOULEVARD:  # the diagonal runs through a lawn with a few trees
                out.append('  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="14" fill="#6CC04A" '
                           'stroke="#58A33A" stroke-width="4"/>' % (X(x0), Y(y1), X(x1 - x0), (y1 - y0) * PPU))
                for tx, ty in ((x0 + 0.6, y1 - 0.6), (x1 - 0.6, y0 + 0.6)):
                    out.append('  <circle cx="%.1f" cy="%.1f" r="%.1f" fill="#4E9E36" stroke="#3F8A2B" '
                               'stroke-width="3"/>' % (X(tx), Y(ty), 0.45 * PPU))
                continue
            colour = PASTELS[rng.randrange(len(PASTELS))]
            out.append(shadow(X(x0), Y(y1), X(x1 - x0), (y1 - y0) * PPU, 14))
            out.append('  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="14" fill="%s" stroke="%s" '
                       'stroke-width="4"/>' % (X(x0), Y(y1), X(x1 - x0), (y1 - y0) * PPU, colour, darker(colour)))
            # A few roofs on each block.
            for _ in range(rng.randint(1, 3)):
                w = rng.uniform(0.7, 1.3)
                h = rng.uniform(0.7, 1.3)
                bx = rng.uniform(x0 + 0.2, x1 - 0.2 - w)
                by = rng.uniform(y0 + 0.2, y1 - 0.2 - h)
                roof = darker(colour, 0.92)
                out.append('  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="6" fill="#000000" '
                           'opacity="0.15"/>' % (X(bx), Y(by + h) + 4, w * PPU, h * PPU))
                out.append('  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="6" fill="%s" stroke="%s" '
                           'stroke-width="3"/>' % (X(bx), Y(by + h), w * PPU, h * PPU, roof, darker(colour, 0.75)))
    # Parks: one rounded lawn over the merged blocks, a pond and trees.
    for c, r in PARKS:
        x0, x1 = cols[c - 1] + road / 2 + 0.25, cols[c + 1] - road / 2 - 0.25
        y0, y1 = rows[r - 1] + road / 2 + 0.25, rows[r + 1] - road / 2 - 0.25
        out.append('  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="24" fill="#6CC04A" stroke="#58A33A" '
                   'stroke-width="4"/>' % (X(x0), Y(y1), X(x1 - x0), (y1 - y0) * PPU))
        px, py = (cols[c] + 0.6, rows[r] - 0.4)
        out.append('  <ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#5EC8F2" stroke="#4FB3DA" '
                   'stroke-width="4"/>' % (X(px), Y(py), 1.6 * PPU, 1.0 * PPU))
        for _ in range(9):
            tx = rng.uniform(x0 + 0.6, x1 - 0.6)
            ty = rng.uniform(y0 + 0.6, y1 - 0.6)
            if abs(tx - px) < 2.0 and abs(ty - py) < 1.4:
                continue
            rad = rng.uniform(0.45, 0.7) * PPU
            out.append('  <circle cx="%.1f" cy="%.1f" r="%.1f" fill="#000000" opacity="0.15"/>'
                       % (X(tx), Y(ty) + 5, rad))
            out.append('  <circle cx="%.1f" cy="%.1f" r="%.1f" fill="#4E9E36" stroke="#3F8A2B" stroke-width="3"/>'
                       % (X(tx), Y(ty), rad))
    # A small plaza in the roundabout.
    cx, cy = cols[ROUNDABOUT[0]], rows[ROUNDABOUT[1]]
    out.append('  <circle cx="%.1f" cy="%.1f" r="%.1f" fill="#6CC04A" stroke="#58A33A" stroke-width="4"/>'
               % (X(cx), Y(cy), 0.75 * PPU))
    # The depot next to the spawn road.
    (c0, r0), (c1, _) = SPAWN
    mx, my = (cols[c0] + cols[c1]) / 2, rows[r0]
    out.append(shadow(X(mx - 1.2), Y(my - 0.8), 2.4 * PPU, 1.5 * PPU, 8))
    out.append('  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="8" fill="#2E86DE" stroke="#236BB2" '
               'stroke-width="4"/>' % (X(mx - 1.2), Y(my - 0.8), 2.4 * PPU, 1.5 * PPU))
    out.append('  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="4" fill="#F2F2F2"/>'
               % (X(mx - 0.6), Y(my - 1.0), 1.2 * PPU, 0.6 * PPU))
    out.append("</svg>")
    os.makedirs(os.path.dirname(SVG_PATH), exist_ok=True)
    with open(SVG_PATH, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    city = build()
    check(city)
    if "--check" in sys.argv:
        print("%d waypoints, %d links: strongly connected" % (len(city.points), len(city.links)))
        return
    write_json(city)
    write_svg(city)
    print("%d waypoints, %d links -> %s, %s" % (len(city.points), len(city.links), JSON_PATH, SVG_PATH))


if __name__ == "__main__":
    main()
