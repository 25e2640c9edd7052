#!/usr/bin/env python3
"""Draws tarvolin-sim's samples.csv as steel, power and level over time, one line per player
(the median over its seeds, with the range of the seeds shaded), as PNG and SVG."""
import csv
import statistics
import sys
from collections import defaultdict
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def load(path):
    # player -> seconds -> list of rows (one per seed)
    runs = defaultdict(lambda: defaultdict(list))
    with open(path, newline="") as f:
        reader = csv.DictReader(f)
        lines = [c for c in reader.fieldnames if c not in
                 ("player", "seed", "seconds", "steel", "steelEarned", "powerPerSecond")]
        for row in reader:
            runs[row["player"]][float(row["seconds"])].append(row)
    return runs, lines


def series(by_time, value):
    times = sorted(by_time)
    hours = [t / 3600 for t in times]
    values = [[value(r) for r in by_time[t]] for t in times]
    return (hours, [statistics.median(v) for v in values], [min(v) for v in values],
            [max(v) for v in values])


def draw(runs, value, title, ylabel, log, stem, out):
    fig, ax = plt.subplots(figsize=(9, 5))
    for player in sorted(runs):
        hours, mid, low, high = series(runs[player], value)
        seeds = len(next(iter(runs[player].values())))
        ax.plot(hours, mid, label=f"{player} (median of {seeds} seed{'s' if seeds > 1 else ''})")
        if seeds > 1:
            ax.fill_between(hours, low, high, alpha=0.2)
    if log:
        ax.set_yscale("log")
    ax.set_xlabel("game time (hours)")
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.grid(True, alpha=0.3)
    ax.legend()
    fig.tight_layout()
    for suffix in ("png", "svg"):
        fig.savefig(out / f"{stem}.{suffix}", dpi=100)
    plt.close(fig)
    return out / f"{stem}.png"


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "sim-out")
    runs, lines = load(out / "samples.csv")
    positive = lambda v: max(v, 1.0)  # noqa: E731 - a log axis has no zero
    made = [
        draw(runs, lambda r: positive(float(r["steelEarned"])), "Steel earned since the start",
             "steel (log)", True, "steel", out),
        draw(runs, lambda r: positive(float(r["powerPerSecond"]) * 60), "Power: steel a minute the levels give",
             "steel per minute (log)", True, "power", out),
        draw(runs, lambda r: sum(int(r[c]) for c in lines), "Levels bought over all lines",
             "levels", False, "levels", out),
    ]
    for path in made:
        print(f"plot: {path} (and .svg)")


if __name__ == "__main__":
    main()
