#!/usr/bin/python3
"""Draws the pacing report of a simulator sweep as one self-contained HTML page.

    tools/pacing/pacing_report.py --data pacing.json --out report.html [--png overview.png]

The data is what `parcel-city-sim --seeds A..B --data FILE` writes (the simulator's --report
runs this tool itself). The page holds its charts as inline SVG, so it opens in any browser
without a network: the curves (median line, 10th to 90th percentile band), the milestone
table, the content values that shaped the run and the command that made it. With two runs
(--compare) both are drawn over each other, the second one dashed. The same data gives the
same bytes. --png also saves the overview charts as a picture (README's).
"""

import argparse
import html
import io
import json
import math
import os
import sys
import tempfile

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    sys.exit("pacing_report.py needs matplotlib: apt-get install python3-matplotlib "
             "(scripts/common.sh install_packages installs it)")

# Same bytes for the same data: fixed ids, no dates, text left as text for the browser.
matplotlib.rcParams.update({
    "svg.hashsalt": "parcel-city-pacing",
    "svg.fonttype": "none",
    "font.family": "DejaVu Sans",
    "font.size": 9,
    "axes.spines.top": False,
    "axes.spines.right": False,
    "axes.grid": True,
    "grid.alpha": 0.25,
})

COLOURS = ["#1f77b4", "#d62728"]
KIND_COLOURS = {"VEHICLE": "#2ca02c", "INCOME": "#ff7f0e", "SPEED": "#9467bd"}

# (title, [(series, label)], y label, log scale)
CHARTS = [
    ("Balance", [("balance_STANDART_CURRENCY", "coins")], "coins", False),
    ("Income per {period}", [("income_STANDART_CURRENCY", "coins earned")], "coins", False),
    ("Next upgrade price", [("price_VEHICLE", "VEHICLE"), ("price_INCOME", "INCOME"), ("price_SPEED", "SPEED")],
     "coins", True),
    ("Upgrade levels", [("level_VEHICLE", "VEHICLE"), ("level_INCOME", "INCOME"), ("level_SPEED", "SPEED")],
     "level", False),
    ("Deliveries and expired orders per {period}", [("deliveries", "delivered"), ("expiries", "expired")],
     "orders", False),
    ("Vehicles and open districts", [("vehicles", "vehicles"), ("districts_open", "districts open")], "count",
     False),
    ("Orders waiting for a vehicle", [("orders_waiting", "waiting")], "orders", False),
    ("Tips tapped per {period}", [("tips_tapped", "tips")], "tips", False),
    ("Premium balance", [("balance_PREMIUM_CURRENCY", "premium")], "premium", False),
]


def clock(seconds):
    if seconds is None:
        return "never"
    whole = int(math.floor(seconds))
    return "%d:%02d" % (whole // 60, whole % 60)


def period_name(runs):
    seconds = runs[0].get("sample_seconds", 60)
    return "minute" if seconds == 60 else "%g s" % seconds


def values(series):
    return [math.nan if v is None else v for v in series]


def label_of(run, index, runs):
    if len(runs) == 1:
        return ""
    return "%s: " % ("A" if index == 0 else "B")


def district_marks(run):
    """Median times of the districts' first affordability, for the charts' vertical lines."""
    marks = []
    for m in run["milestones"]:
        if m["name"].startswith("district ") and m["name"].endswith(" affordable") and m["median"] is not None:
            marks.append((m["median"] / 60.0, m["name"][len("district "):-len(" affordable")]))
    return marks


def milestone(run, name):
    for m in run["milestones"]:
        if m["name"] == name:
            return m
    return None


def draw_chart(ax, title, series, ylabel, log, runs):
    for r, run in enumerate(runs):
        minutes = [s / 60.0 for s in run["curves"]["seconds"]]
        for s, (key, label) in enumerate(series):
            data = run["curves"]["series"].get(key)
            if not data:
                continue
            kind = key.split("_", 1)[-1]
            colour = KIND_COLOURS.get(kind) if len(series) > 1 else None
            colour = colour or (COLOURS[r] if len(series) == 1 else plt.cm.tab10(s))
            style = "-" if r == 0 else "--"
            ax.fill_between(minutes, values(data["p10"]), values(data["p90"]), color=colour,
                            alpha=0.18 if r == 0 else 0.10, linewidth=0)
            ax.plot(minutes, values(data["median"]), style, color=colour, linewidth=1.6,
                    label=label_of(run, r, runs) + label)
        for x, name in district_marks(run):
            ax.axvline(x, color=COLOURS[r], linestyle=":" if r == 0 else (0, (1, 3)), linewidth=0.9, alpha=0.8)
            ax.annotate(name, (x, 0.03 + 0.3 * r), xycoords=("data", "axes fraction"), fontsize=7,
                        color=COLOURS[r], rotation=90, va="bottom", ha="right")
    if log:
        ax.set_yscale("log")
    ax.set_title(title.format(period=period_name(runs)), fontsize=10, loc="left")
    ax.set_xlabel("game minutes")
    ax.set_ylabel(ylabel)
    ax.legend(fontsize=7, frameon=False, loc="upper left" if not log else "lower right")


def purchase_gaps(run):
    """(minute, seconds since the previous purchase) along the median purchase times."""
    times = sorted(m["median"] for m in run["milestones"]
                   if m["name"].endswith(" bought") and m["median"] is not None)
    return [(b / 60.0, b - a) for a, b in zip(times, times[1:])]


def draw_gaps(ax, runs):
    for r, run in enumerate(runs):
        gaps = purchase_gaps(run)
        if gaps:
            ax.plot([g[0] for g in gaps], [g[1] for g in gaps], "o-" if r == 0 else "s--", color=COLOURS[r],
                    markersize=3, linewidth=1.2, label=(label_of(run, r, runs) or "") + "wait for the next purchase")
        last = milestone(run, "last purchase")
        if last and last["median"] is not None:
            ax.axvline(last["median"] / 60.0, color=COLOURS[r], linestyle=":", linewidth=0.9)
    ax.set_title("Seconds between purchases (median times)", fontsize=10, loc="left")
    ax.set_xlabel("game minutes")
    ax.set_ylabel("seconds")
    ax.legend(fontsize=7, frameon=False, loc="upper left")


def figure_svg(fig):
    out = io.StringIO()
    fig.savefig(out, format="svg", metadata={"Date": None, "Creator": None}, bbox_inches="tight")
    plt.close(fig)
    text = out.getvalue()
    # The page carries the drawing itself; the XML prologue and doctype belong to files.
    return text[text.index("<svg"):]


def overview_figure(runs):
    fig, axes = plt.subplots(2, 2, figsize=(11, 7))
    draw_chart(axes[0][0], *CHARTS[0], runs)
    draw_chart(axes[0][1], *CHARTS[1], runs)
    draw_chart(axes[1][0], *CHARTS[2], runs)
    draw_gaps(axes[1][1], runs)
    fig.tight_layout()
    return fig


def detail_figure(runs):
    rest = CHARTS[3:]
    cols = 3
    rows = (len(rest) + cols - 1) // cols
    fig, axes = plt.subplots(rows, cols, figsize=(12, 3.2 * rows))
    flat = [a for row in axes for a in row]
    for ax, chart in zip(flat, rest):
        draw_chart(ax, *chart, runs)
    for ax in flat[len(rest):]:
        ax.axis("off")
    fig.tight_layout()
    return fig


def esc(text):
    return html.escape(str(text), quote=True)


def findings(run, minutes):
    """The few sentences a designer asks first, worked out from the medians."""
    out = []
    seeds = len(run["seeds"])
    for name in ("first delivery", "first purchase"):
        m = milestone(run, name)
        if m:
            out.append("%s at %s (10th to 90th percentile %s to %s)." % (
                name.capitalize(), clock(m["median"]), clock(m["p10"]), clock(m["p90"])))
    firsts = [m for m in run["milestones"] if m["name"].startswith("district ") and m["name"].endswith(" affordable")]
    if firsts:
        m = firsts[0]
        district = m["name"][len("district "):-len(" affordable")]
        bought = milestone(run, "district %s bought" % district)
        out.append("The first district, %s, becomes affordable at %s (%s to %s, %d of %d seeds)%s." % (
            district, clock(m["median"]), clock(m["p10"]), clock(m["p90"]), m["reached"], seeds,
            "; it is bought at %s" % clock(bought["median"]) if bought else ""))
    districts_bought = [m for m in run["milestones"] if m["name"].startswith("district ") and m["name"].endswith(" bought")]
    if districts_bought:
        last = districts_bought[-1]
        out.append("The last district bought, %s, goes at %s (%s to %s, %d of %d seeds)." % (
            last["name"][len("district "):-len(" bought")], clock(last["median"]), clock(last["p10"]),
            clock(last["p90"]), last["reached"], seeds))
        after = [m for m in run["milestones"] if m["name"].endswith(" bought") and m["median"] is not None
                 and last["median"] is not None and m["median"] > last["median"]]
        gaps = [g for g in purchase_gaps(run) if last["median"] is not None and g[0] * 60.0 > last["median"]]
        if after and gaps:
            out.append("After it only upgrades are left: %d more purchases in the median run, and the wait between "
                       "two grows from %.0f s to %.0f s by minute %.0f (prices rise faster than income)." % (
                           len(after), gaps[0][1], gaps[-1][1], gaps[-1][0]))
        elif not after:
            out.append("Nothing is bought after it before the run ends at minute %g." % minutes)
    last = milestone(run, "last purchase")
    if last and last["median"] is not None:
        gaps = purchase_gaps(run)
        idle = minutes * 60.0 - last["median"]
        text = "The last purchase of the run comes at %s (%s to %s) of %g minutes" % (
            clock(last["median"]), clock(last["p10"]), clock(last["p90"]), minutes)
        if gaps and idle <= 1.5 * gaps[-1][1]:
            text += ": the upgrades never run out, they only come further apart, and the run ends waiting for the next."
        else:
            text += ": nothing is bought in the last %s, the game has run out of things to buy." % clock(idle)
        out.append(text)
    return out


def milestone_items(runs):
    """The rows of the milestone table, in order of time: each level and district once, with
    its two moments (first affordable, bought), the other milestones alone."""
    items = []
    for run in runs:
        for m in run["milestones"]:
            name = m["name"]
            for suffix in (" affordable", " bought"):
                if name.endswith(suffix):
                    name = name[:-len(suffix)]
            if name not in items:
                items.append(name)
    return items


def moment_cells(run, name):
    m = milestone(run, name)
    if m is None:
        return "<td>never</td><td></td>", None
    return "<td>%s</td><td>%s&ndash;%s</td>" % (clock(m["median"]), clock(m["p10"]), clock(m["p90"])), m


def milestone_table(runs):
    head = "<tr><th rowspan='2'>milestone</th>"
    sub = "<tr>"
    for r, run in enumerate(runs):
        tag = "" if len(runs) == 1 else "%s: " % ("A" if r == 0 else "B")
        head += "<th colspan='2'>%sfirst affordable</th><th colspan='2'>%sbought / reached</th><th rowspan='2'>seeds</th>" % (
            tag, tag)
        sub += "<th>median</th><th>10th&ndash;90th</th>" * 2
    if len(runs) == 2:
        head += "<th rowspan='2'>B &minus; A</th>"
    rows = [head + "</tr>", sub + "</tr>"]
    for item in milestone_items(runs):
        row = "<tr><td>%s</td>" % esc(item)
        medians = []
        for run in runs:
            paired = milestone(run, item + " affordable") or milestone(run, item + " bought")
            if paired:
                cells, _ = moment_cells(run, item + " affordable")
                row += cells
                cells, done = moment_cells(run, item + " bought")
            else:
                row += "<td></td><td></td>"
                cells, done = moment_cells(run, item)
            row += cells
            row += "<td>%d of %d</td>" % (done["reached"] if done else 0, len(run["seeds"]))
            medians.append(done["median"] if done else None)
        if len(runs) == 2:
            if None in medians:
                row += "<td></td>"
            else:
                d = medians[1] - medians[0]
                row += "<td class='%s'>%+.0f s</td>" % ("later" if d > 0 else "sooner" if d < 0 else "", d)
        rows.append(row + "</tr>")
    return "<table class='milestones'>%s</table>" % "".join(rows)


def upgrade_prices(upgrades, kind, count=6):
    """The next prices of a kind from level 1, by the game's rule (round half to even)."""
    base = upgrades.get("baseUpgradePrice", 50)
    for entry in upgrades.get("upgradeConfig", []):
        if entry.get("type") == kind:
            step = entry.get("pricePowerStep", 0.1)
            return [round(base * (1.0 + step) ** level) for level in range(1, count + 1)]
    return []


def values_tables(run):
    v = run.get("values") or {}
    parts = []
    up = v.get("upgrades")
    if up:
        rows = ["<tr><th>upgrade</th><th>step</th><th>price step</th><th>prices of levels 2 to 7</th></tr>"]
        for e in up.get("upgradeConfig", []):
            rows.append("<tr><td>%s</td><td>%s</td><td>%s</td><td>%s</td></tr>" % (
                esc(e.get("type")), esc(e.get("upgradeStep")), esc(e.get("pricePowerStep")),
                esc(", ".join(str(p) for p in upgrade_prices(up, e.get("type"))))))
        currencies = {b.get("type"): b.get("priceType") for b in (v.get("upgrade_bar") or {}).get("buttons", [])}
        paid = ", ".join("%s in %s" % (k, currencies[k]) for k in currencies)
        parts.append("<h4>Upgrades (base price %s%s)</h4><table>%s</table>" % (
            esc(up.get("baseUpgradePrice")), esc("; " + paid if paid else ""), "".join(rows)))
    ds = v.get("districts")
    if ds:
        rows = ["<tr><th>district</th><th>open at start</th><th>price</th></tr>"]
        for e in ds.get("config", []):
            price = e.get("price", {})
            rows.append("<tr><td>%s</td><td>%s</td><td>%s %s</td></tr>" % (
                esc(e.get("type")), "yes" if e.get("IsInitDistrict") else "no", esc(price.get("value")),
                esc(price.get("type", ""))))
        parts.append("<h4>Districts</h4><table>%s</table>" % "".join(rows))
    orders = v.get("orders")
    if orders:
        rows = ["<tr><th>order</th><th>reward</th><th>distance bonus / unit</th><th>lifespan (s)</th>"
                "<th>steps</th></tr>"]
        for e in orders.get("taskList", []):
            reward = e.get("reward", {})
            rows.append("<tr><td>%s</td><td>%s %s</td><td>%s / %s</td><td>%s</td><td>%s</td></tr>" % (
                esc(e.get("name")), esc(reward.get("value")), esc(reward.get("type", "")),
                esc(e.get("distanceBonus")), esc(e.get("distanceUnit")),
                esc(" to ".join(str(x) for x in e.get("lifespanRange", []))),
                esc(", ".join(a.get("actionType", "?") for a in e.get("actions", [])))))
        gen = v.get("order_generator") or {}
        parts.append("<h4>Orders (a new one every %s s, at most %s at once)</h4><table>%s</table>" % (
            esc(" to ".join(str(x) for x in gen.get("taskGenerationRange", []))), esc(gen.get("maxTaskAmount")),
            "".join(rows)))
    tips = v.get("tips")
    if tips:
        rows = ["<tr><th>tip reward</th><th>weight</th></tr>"]
        for e in tips.get("actionList", []):
            rows.append("<tr><td>%s %s</td><td>%s</td></tr>" % (esc(e.get("value")), esc(e.get("type")),
                                                                  esc(e.get("weight"))))
        parts.append("<h4>Tips (chance %s a delivery, after %s s)</h4><table>%s</table>" % (
            esc(tips.get("probability")), esc(" to ".join(str(x) for x in tips.get("timeSpawnRange", []))),
            "".join(rows)))
    start = v.get("start")
    fleet = v.get("fleet") or {}
    if start or fleet:
        balances = ", ".join("%s %s" % (e.get("value"), e.get("type")) for e in (start or []) if isinstance(e, dict))
        vehicles = "; %s vehicles" % fleet["initialAgentCount"] if "initialAgentCount" in fleet else ""
        parts.append("<h4>At the start</h4><p>%s%s</p>" % (esc(balances), esc(vehicles)))
    return "".join(parts)


def mark_changes(first, second):
    """`second` with each table row, heading and line that `first` does not hold marked."""
    import re
    pieces = re.split(r"(<tr>.*?</tr>|<h4>.*?</h4>|<p>.*?</p>)", second)
    known = set(re.findall(r"<tr>.*?</tr>|<h4>.*?</h4>|<p>.*?</p>", first))
    out = []
    for piece in pieces:
        if piece and piece not in known and re.fullmatch(r"<tr>.*</tr>|<h4>.*</h4>|<p>.*</p>", piece):
            tag = piece[1:piece.index(">")]
            piece = "<%s class='changed'>%s" % (tag, piece[len(tag) + 2:])
        out.append(piece)
    return "".join(out)


STYLE = """
body { font-family: 'DejaVu Sans', Arial, sans-serif; margin: 24px; color: #222; max-width: 1250px; }
h1 { font-size: 22px; margin-bottom: 4px; } h2 { font-size: 17px; margin-top: 28px; }
h4 { margin: 14px 0 4px; font-size: 13px; }
code { background: #f3f3f3; padding: 2px 4px; border-radius: 3px; font-size: 12px; word-break: break-all; }
table { border-collapse: collapse; font-size: 12px; margin-bottom: 6px; }
td, th { border-bottom: 1px solid #e4e4e4; padding: 3px 10px 3px 0; text-align: left; vertical-align: top; }
th { color: #555; font-weight: 600; }
.findings { background: #f6f9fc; border-left: 4px solid #1f77b4; padding: 8px 14px; }
.findings li { margin: 3px 0; }
.sooner { color: #2a7d2a; } .later { color: #b22; }
.changed, .changed td { background: #fff3c4; }
.columns { display: flex; gap: 36px; flex-wrap: wrap; }
.chart svg { max-width: 100%; height: auto; }
"""


def build_page(doc):
    runs = doc["runs"]
    minutes = doc.get("minutes", 0)
    seeds = runs[0]["seeds"]
    title = "Parcel City pacing: %d seed%s, %g game minutes" % (len(seeds), "" if len(seeds) == 1 else "s", minutes)
    player = {"autoplay": "a sensible player (taps every tip, buys the cheapest thing it can pay for)",
              "no autoplay": "nobody playing (the orders run on their own, nothing is bought)",
              "random tapper": "a random finger (taps, drags and debug keys)"}.get(doc.get("player", "autoplay"),
                                                                                 doc.get("player", ""))
    parts = ["<!DOCTYPE html><html lang='en'><head><meta charset='utf-8'>",
             "<meta name='viewport' content='width=device-width, initial-scale=1'>",
             "<title>%s</title><style>%s</style></head><body>" % (esc(title), STYLE),
             "<h1>%s</h1>" % esc(title),
             "<p>Made by <code>%s</code>; seeds %s to %s, a sample every %g game seconds, %s. Lines are "
             "medians over the seeds, bands the 10th to 90th percentile; dotted lines mark when each district "
             "first became affordable.</p>" % (
                 esc(doc.get("command", "")), esc(seeds[0] if seeds else ""), esc(seeds[-1] if seeds else ""),
                 doc.get("sample_seconds", 60), esc(player))]
    if len(runs) == 2:
        parts.append("<p><b>A</b> (solid): %s &nbsp; <b>B</b> (dashed): %s</p>" % (
            esc(runs[0]["content"]), esc(runs[1]["content"])))
    parts.append("<h2>What it shows</h2>")
    for r, run in enumerate(runs):
        tag = "" if len(runs) == 1 else "<b>%s</b> " % ("A" if r == 0 else "B")
        parts.append("<div class='findings'>%s<ul>%s</ul></div>" % (
            tag, "".join("<li>%s</li>" % esc(line) for line in findings(run, minutes))))
    parts.append("<h2>Curves</h2><div class='chart'>%s</div>" % figure_svg(overview_figure(runs)))
    parts.append("<div class='chart'>%s</div>" % figure_svg(detail_figure(runs)))
    parts.append("<h2 id='milestones'>Milestones</h2><p>Game time (m:ss) since the city opened: when the balance first covered "
                 "each level and district, and when the player bought it; &ldquo;never&rdquo; where more than the "
                 "share of seeds the column stands for never got there. The seeds column counts those that bought "
                 "or reached it.</p>")
    parts.append(milestone_table(runs))
    parts.append("<h2>Purchases and totals per run (median)</h2>")
    for r, run in enumerate(runs):
        tag = "" if len(runs) == 1 else "%s: " % ("A" if r == 0 else "B")
        counts = ", ".join("%s %g" % (k, v["median"]) for k, v in run["purchases"].items())
        totals = ", ".join("%s %g" % (k.replace("_", " "), v["median"]) for k, v in run["totals"].items())
        checks = run["checks"]
        parts.append("<p>%spurchases: %s; %s; broken checks %d, log warnings %d, errors %d</p>" % (
            esc(tag), esc(counts), esc(totals), checks["violations"], checks["log_warnings"], checks["log_errors"]))
    parts.append("<h2 id='values'>Content values</h2>")
    tables = [values_tables(run) for run in runs]
    if len(runs) == 2:
        parts.append("<p>Rows of B that differ from A are marked.</p>")
        tables[1] = mark_changes(tables[0], tables[1])
    parts.append("<div class='columns'>")
    for r, run in enumerate(runs):
        tag = "" if len(runs) == 1 else "%s: " % ("A" if r == 0 else "B")
        parts.append("<div><h3>%s%s</h3>%s</div>" % (esc(tag), esc(run["content"]), tables[r]))
    parts.append("</div></body></html>\n")
    return "".join(parts)


def write_whole(path, data, binary=False):
    """Writes to a temp file beside the target and renames it over: whole or not at all."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, temp = tempfile.mkstemp(prefix=os.path.basename(path) + ".tmp-", dir=folder)
    try:
        with os.fdopen(fd, "wb" if binary else "w", **({} if binary else {"encoding": "utf-8"})) as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(temp, 0o644)
        os.replace(temp, path)
    except BaseException:
        if os.path.exists(temp):
            os.unlink(temp)
        raise


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", required=True, help="the sweep's data (parcel-city-sim --data FILE)")
    parser.add_argument("--out", required=True, help="the HTML page to write")
    parser.add_argument("--png", help="also save the overview charts as a PNG")
    args = parser.parse_args()
    try:
        with open(args.data, encoding="utf-8") as f:
            doc = json.load(f)
        if not doc.get("runs"):
            raise ValueError("it holds no runs")
        for run in doc["runs"]:
            run.setdefault("sample_seconds", doc.get("sample_seconds", 60))
    except (OSError, ValueError) as e:
        sys.exit("pacing_report.py: cannot read %s: %s" % (args.data, e))
    try:
        write_whole(args.out, build_page(doc))
        if args.png:
            buffer = io.BytesIO()
            fig = overview_figure(doc["runs"])
            fig.savefig(buffer, format="png", dpi=110, metadata={"Software": None}, bbox_inches="tight")
            plt.close(fig)
            write_whole(args.png, buffer.getvalue(), binary=True)
    except OSError as e:
        sys.exit("pacing_report.py: cannot write the report: %s" % e)


if __name__ == "__main__":
    main()
