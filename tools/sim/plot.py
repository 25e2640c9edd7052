#!/usr/bin/env python3
"""Draws tarvolin-sim's samples.csv and reached.csv, as PNG and SVG: steel, power and levels over
time, one line per player (the median over its seeds, with the range of the seeds shaded), each
with a panel of the first two hours beside the whole run on a log time axis; and the gaps between
purchases over the run."""
import bisect
import csv
import math
import statistics
import sys
from collections import defaultdict
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

EARLY_HOURS = 2
SUMS = ("player", "seed", "seconds", "steel", "steelEarned", "powerPerSecond")


def load_samples(path):
    # player -> seconds -> list of rows (one per seed)
    runs = defaultdict(lambda: defaultdict(list))
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        lines = [c for c in reader.fieldnames if c not in SUMS]
        for row in reader:
            runs[row["player"]][float(row["seconds"])].append(row)
    return runs, lines


def load_purchases(path):
    # player -> seed -> sorted seconds of every purchase (achievement claims are no purchase)
    bought = defaultdict(lambda: defaultdict(list))
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            if not row["line"].startswith("Achievement"):
                bought[row["player"]][row["seed"]].append(float(row["seconds"]))
    for seeds in bought.values():
        for times in seeds.values():
            times.sort()
    return bought


def series(by_time, value):
    times = sorted(by_time)
    values = [[value(r) for r in by_time[t]] for t in times]
    return (times, [statistics.median(v) for v in values], [min(v) for v in values],
            [max(v) for v in values])


def seeds_label(player, seeds):
    return f"{player} (median of {seeds} seed{'s' if seeds > 1 else ''})"


def two_panels(title):
    fig, (early, whole) = plt.subplots(1, 2, figsize=(13, 5))
    fig.suptitle(title)
    early.set_title(f"first {EARLY_HOURS} hours")
    early.set_xlabel("game time (minutes)")
    whole.set_title("whole run, log time")
    whole.set_xlabel("game time (hours, log)")
    whole.set_xscale("log")
    return fig, early, whole


def finish(fig, axes, ylabel, log, stem, out):
    for ax in axes:
        if log:
            ax.set_yscale("log")
        ax.set_ylabel(ylabel)
        ax.grid(True, which="both", alpha=0.3)
    axes[0].legend()
    fig.tight_layout()
    for suffix in ("png", "svg"):
        fig.savefig(out / f"{stem}.{suffix}", dpi=100)
    plt.close(fig)
    return out / f"{stem}.png"


def plot_line(early, whole, times, mid, low, high, label, color):
    # The early panel in minutes from 0; the log panel from the first moment after 0.
    cut = bisect.bisect_right(times, EARLY_HOURS * 3600)
    minutes = [t / 60 for t in times[:cut]]
    early.plot(minutes, mid[:cut], label=label, color=color)
    early.fill_between(minutes, low[:cut], high[:cut], alpha=0.2, color=color)
    keep = [i for i, t in enumerate(times) if t > 0]
    hours = [times[i] / 3600 for i in keep]
    whole.plot(hours, [mid[i] for i in keep], label=label, color=color)
    whole.fill_between(hours, [low[i] for i in keep], [high[i] for i in keep], alpha=0.2,
                       color=color)


def draw_samples(runs, value, title, ylabel, log, stem, out):
    fig, early, whole = two_panels(title)
    for n, player in enumerate(sorted(runs)):
        times, mid, low, high = series(runs[player], value)
        seeds = len(next(iter(runs[player].values())))
        plot_line(early, whole, times, mid, low, high, seeds_label(player, seeds), f"C{n}")
    return finish(fig, (early, whole), ylabel, log, stem, out)


def time_grid(end):
    # Every 10 s over the early panel, then 200 steps a decade, so both panels have their detail.
    grid = [t * 10.0 for t in range(int(min(end, EARLY_HOURS * 3600) / 10) + 1)]
    t = 1.0
    while t < end:
        grid.append(t)
        t *= 10 ** (1 / 200)
    grid.append(end)
    return sorted(set(grid))


def draw_levels(bought, ends, out):
    # Straight from the purchase times, so the first minutes are exact and not sampled.
    fig, early, whole = two_panels("Levels bought over all lines")
    for n, player in enumerate(sorted(bought)):
        seeds = bought[player]
        grid = time_grid(ends[player])
        counts = [[bisect.bisect_right(times, t) for times in seeds.values()] for t in grid]
        plot_line(early, whole, grid, [statistics.median(c) for c in counts],
                  [min(c) for c in counts], [max(c) for c in counts],
                  seeds_label(player, len(seeds)), f"C{n}")
    return finish(fig, (early, whole), "levels", False, "levels", out)


def draw_gaps(bought, out):
    # Purchases in the same second are one visit to the shop: the gap is the wait between visits.
    fig, ax = plt.subplots(figsize=(11, 6))
    for n, player in enumerate(sorted(bought)):
        points = []
        for times in bought[player].values():
            visits = sorted(set(times))
            points += [(b, b - a) for a, b in zip(visits, visits[1:])]
        if not points:
            continue
        ax.scatter([t / 3600 for t, _ in points], [g for _, g in points], s=3, alpha=0.15,
                   color=f"C{n}", linewidths=0)
        # The median gap in each fifth of a decade of game time.
        bins = defaultdict(list)
        for t, g in points:
            bins[math.floor(math.log10(t) * 5)].append((t, g))
        line = sorted((statistics.median(t for t, _ in b), statistics.median(g for _, g in b))
                      for b in bins.values())
        ax.plot([t / 3600 for t, _ in line], [g for _, g in line], color=f"C{n}", linewidth=2,
                label=f"{player} (median gap, {len(bought[player])} seeds)")
    ax.set_xscale("log")
    ax.set_yscale("log")
    left = ax.get_xlim()[0]
    for gap, text in ((10, "planned: ~10 s at the start"),
                      (300, "planned: several minutes at the end")):
        ax.axhline(gap, color="grey", linestyle=":")
        ax.text(left, gap, " " + text, va="bottom", color="grey")
    ax.set_xlabel("game time of the purchase (hours, log)")
    ax.set_ylabel("wait since the previous purchase (seconds, log)")
    ax.set_title("Gaps between purchases (one dot per purchase and seed)")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
    fig.tight_layout()
    for suffix in ("png", "svg"):
        fig.savefig(out / f"gaps.{suffix}", dpi=100)
    plt.close(fig)
    return out / "gaps.png"


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "sim-out")
    runs, _ = load_samples(out / "samples.csv")
    bought = load_purchases(out / "reached.csv")
    ends = {player: max(by_time) for player, by_time in runs.items()}
    positive = lambda v: max(v, 1.0)  # noqa: E731 - a log axis has no zero
    made = [
        draw_samples(runs, lambda r: positive(float(r["steelEarned"])),
                     "Steel earned since the start", "steel (log)", True, "steel", out),
        draw_samples(runs, lambda r: positive(float(r["powerPerSecond"]) * 60),
                     "Power: steel a minute the levels give, items not counted",
                     "steel per minute (log)", True, "power", out),
        draw_levels({p: bought[p] for p in runs if p in bought}, ends, out),
        draw_gaps(bought, out),
    ]
    for path in made:
        print(f"plot: {path} (and .svg)")


if __name__ == "__main__":
    main()
