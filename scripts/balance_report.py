#!/usr/bin/env python3
"""Plots and the milestone table of a set of orbisk-sim runs.

Usage: balance_report.py RUNS_DIR PLOT_DIR MARKDOWN_FILE

Reads every <policy>-seed<N>.json and .csv in RUNS_DIR; writes the plots into
PLOT_DIR and the table into MARKDOWN_FILE between the markers below (the rest
of that file is kept, so notes written around the table survive a new run).
"""

import csv
import json
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.ticker  # noqa: E402

BEGIN = "<!-- balance-report: begin (written by scripts/balance.sh) -->"
END = "<!-- balance-report: end -->"
POLICIES = ["greedy", "greedy-idle", "casual", "hoarder", "slots-first", "never-merge", "random"]
COLOURS = {"greedy": "tab:red", "greedy-idle": "tab:orange", "casual": "tab:blue", "hoarder": "tab:green",
           "slots-first": "tab:brown", "never-merge": "tab:olive", "random": "tab:purple"}
SEED_STYLES = ["-", "--", ":", "-.", (0, (1, 3))]


def load_runs(folder):
    runs = []
    for summary_path in sorted(folder.glob("*.json")):
        summary = json.loads(summary_path.read_text())
        rows = list(csv.DictReader(open(summary_path.with_suffix(".csv"))))
        runs.append((summary, rows))
    order = {p: i for i, p in enumerate(POLICIES)}
    runs.sort(key=lambda r: (order.get(r[0]["policy"], 99), r[0]["seed"]))
    return runs


def column(rows, name):
    return [float(r[name]) if r[name] != "" else None for r in rows]


def minutes(rows):
    return [float(r["time"]) / 60 for r in rows]


def plot_series(runs, path, title, ylabel, values, log=True, step=False):
    fig, ax = plt.subplots(figsize=(9, 5))
    seen = set()
    for i, (summary, rows) in enumerate(runs):
        policy = summary["policy"]
        xs, ys = [], []
        for x, y in zip(minutes(rows), values(rows)):
            if y is None or (log and y <= 0):
                continue
            xs.append(x)
            ys.append(y)
        label = policy if policy not in seen else None
        seen.add(policy)
        style = SEED_STYLES[(summary["seed"] - 1) % len(SEED_STYLES)]
        draw = ax.step if step else ax.plot
        kwargs = {"where": "post"} if step else {}
        draw(xs, ys, color=COLOURS.get(policy, "black"), linestyle=style, linewidth=1.2, label=label, **kwargs)
    if log:
        ax.set_yscale("log")
    ax.set_xlabel("game minutes")
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.grid(True, which="both", alpha=0.3)
    ax.legend(title="player (line style: seed)")
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def plot_level(runs, path):
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 6), sharex=True)
    seen = set()
    for summary, rows in runs:
        policy = summary["policy"]
        label = policy if policy not in seen else None
        seen.add(policy)
        style = SEED_STYLES[(summary["seed"] - 1) % len(SEED_STYLES)]
        colour = COLOURS.get(policy, "black")
        xs = minutes(rows)
        top.step(xs, column(rows, "level_index"), where="post", color=colour, linestyle=style, label=label)
        bottom.step(xs, column(rows, "slots_bought"), where="post", color=colour, linestyle=style)
    top.set_ylabel("level index")
    top.yaxis.set_major_locator(matplotlib.ticker.MaxNLocator(integer=True))
    top.set_ylim(bottom=-0.5)
    top.set_title("Level over time, and slots bought (all levels)")
    top.legend(title="player (line style: seed)")
    bottom.set_ylabel("slots bought")
    bottom.set_xlabel("game minutes")
    for ax in (top, bottom):
        ax.grid(True, alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def purchases(summary):
    m = summary["milestones"]
    return sorted(m["slots"] + m["cards"], key=lambda p: p["t"])


def plot_gaps(runs, path):
    fig, ax = plt.subplots(figsize=(9, 5))
    seen = set()
    for summary, _ in runs:
        policy = summary["policy"]
        bought = purchases(summary)
        xs = [p["t"] / 60 for p in bought[1:]]
        ys = [max(b["t"] - a["t"], 0.01) for a, b in zip(bought, bought[1:])]
        label = policy if policy not in seen else None
        seen.add(policy)
        ax.scatter(xs, ys, s=9, color=COLOURS.get(policy, "black"), alpha=0.6, label=label)
    ax.set_yscale("log")
    ax.set_xlabel("game minutes (time of the purchase)")
    ax.set_ylabel("seconds since the purchase before")
    ax.set_title("Time between purchases (slots and cards)")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def price_over_income(rows):
    out = []
    for price, income in zip(column(rows, "cheapest_price"), column(rows, "pulse_income_per_s")):
        out.append(price / income if price is not None and income and income > 0 else None)
    return out


def fmt_t(seconds):
    if seconds is None:
        return "-"
    seconds = float(seconds)
    if seconds < 120:
        return f"{seconds:.0f} s"
    return f"{seconds / 60:.1f} min"


def fmt_money(v):
    for unit, size in (("T", 1e12), ("B", 1e9), ("M", 1e6), ("K", 1e3)):
        if abs(v) >= size:
            return f"{v / size:.1f}{unit}"
    return f"{v:.0f}"


def nth_slot(summary, n):
    slots = summary["milestones"]["slots"]
    return slots[n - 1]["t"] if len(slots) >= n else None


def dead_end_text(summary):
    dead = summary["dead_ends"]
    if not dead:
        return "none"
    d = dead[0]
    more = f" (+{len(dead) - 1})" if len(dead) > 1 else ""
    return f"from {fmt_t(d['start'])}, {fmt_t(d['seconds'])}{more}"


def longest_gap(summary, until=None):
    """The longest wait for a purchase within the first `until` seconds (the whole run without it), the one
    still open at the end included."""
    end = summary["game_seconds"] if until is None else min(until, summary["game_seconds"])
    times = [0.0] + [p["t"] for p in purchases(summary) if p["t"] <= end] + [end]
    return max(b - a for a, b in zip(times, times[1:]))


def longest_hoard(rows, factor=20):
    """The longest span in which the money on hand stayed above `factor` times the cheapest thing for sale,
    from the first sample above it to the first one below."""
    best, since = 0.0, None
    for r in rows:
        t = float(r["time"])
        price = r["cheapest_price"]
        if price != "" and float(r["money"]) > factor * float(price):
            since = t if since is None else since
            best = max(best, t - since)
        else:
            since = None
    return best


def level_lengths(summary):
    """Minutes from the start of each level to its complete board, in the order played; the level still
    under way at the end is left out."""
    m = summary["milestones"]
    starts = [0.0] + [lv["t"] for lv in m["levels"]]
    done = {c["level"]: c["t"] for c in m["board_complete"]}
    indices = [0] + [lv["level"] for lv in m["levels"]]
    return [(done[i] - s) / 60 for i, s in zip(indices, starts) if i in done]


def level_reached(summary, index):
    for lv in summary["milestones"]["levels"]:
        if lv["level"] >= index:
            return lv["t"]
    return None


def first_complete(summary):
    done = [c["t"] for c in summary["milestones"]["board_complete"] if c["level"] == 0]
    return done[0] if done else None


def table(runs):
    head = ("| player | seed | first purchase | 5th slot | longest gap (30 min) | longest gap (run) "
            "| longest over-20x span | level 1 complete | level 6 reached | levels done | income at end "
            "| dead end |")
    lines = [head, "|" + " --- |" * (head.count("|") - 1)]
    for summary, rows in runs:
        m = summary["milestones"]
        first = m["first_purchase"]
        first_text = f"{fmt_t(first['t'])} ({first['what']})" if first else "-"
        income = float(rows[-1]["income_per_s"]) if rows else 0
        lines.append(
            f"| {summary['policy']} | {summary['seed']} | {first_text} | {fmt_t(nth_slot(summary, 5))} "
            f"| {fmt_t(longest_gap(summary, 1800))} | {fmt_t(longest_gap(summary))} "
            f"| {fmt_t(longest_hoard(rows))} | {fmt_t(first_complete(summary))} "
            f"| {fmt_t(level_reached(summary, 5))} | {len(m['levels'])} "
            f"| {fmt_money(income)}/s | {dead_end_text(summary)} |")
    return "\n".join(lines)


# The lengths table shows this many levels at most (a fast player completes dozens).
SHOWN_LEVELS = 8


def lengths_table(runs):
    most = min(max((len(level_lengths(s)) for s, _ in runs), default=0), SHOWN_LEVELS)
    head = "| player | seed | " + " | ".join(f"level {i + 1}" for i in range(most)) + " |"
    lines = [head, "|" + " --- |" * (most + 2)]
    for summary, _ in runs:
        got = [f"{v:.1f}" for v in level_lengths(summary)[:most]]
        got += ["-"] * (most - len(got))
        lines.append(f"| {summary['policy']} | {summary['seed']} | " + " | ".join(got) + " |")
    return "\n".join(lines)


def open_level_minutes(summary):
    """Minutes spent so far in the level still under way at the end of the run, or None."""
    m = summary["milestones"]
    done = {c["level"] for c in m["board_complete"]}
    last, start = (m["levels"][-1]["level"], m["levels"][-1]["t"]) if m["levels"] else (0, 0.0)
    return None if last in done else (summary["game_seconds"] - start) / 60


# How much faster than greedy play another player may complete a level (0.7: in no less than 70% of the time).
FASTEST_SHARE = 0.7
# The levels whose lengths are held to greedy play's.
PACED_LEVELS = 6


def greedy_minutes(runs, index):
    """Greedy play's minutes for the index-th level played: the mean of the runs that completed it, or, if
    none did, the longest time a run spent in it (the level still under way at the end: a lower bound)."""
    done, open_ = [], []
    for summary, _ in runs:
        if summary["policy"] != "greedy":
            continue
        lengths = level_lengths(summary)
        if index < len(lengths):
            done.append(lengths[index])
        elif index == len(lengths) and open_level_minutes(summary) is not None:
            open_.append(open_level_minutes(summary))
    if done:
        return sum(done) / len(done)
    return max(open_) if open_ else None


def no_faster_than_greedy(summary, runs):
    lengths = level_lengths(summary)
    for index in range(PACED_LEVELS):
        greedy = greedy_minutes(runs, index)
        if index >= len(lengths) or greedy is None or lengths[index] < FASTEST_SHARE * greedy:
            return False
    return True


# The speed card's top rank on the first board.
SPEED_TOP_RANK = 8


def same_seed(summary, runs, policy):
    for other, _ in runs:
        if other["policy"] == policy and other["seed"] == summary["seed"]:
            return other
    return None


def level_minutes(summary, index):
    lengths = level_lengths(summary)
    return lengths[index] if index < len(lengths) else None


def slower_than_merging(summary, runs, share=1.5, levels=10):
    """The player takes at least `share` times as long as slots-first of its seed on every level both
    completed (level 1 at least)."""
    best = same_seed(summary, runs, "slots-first")
    if best is None or level_minutes(summary, 0) is None or level_minutes(best, 0) is None:
        return False
    for index in range(levels):
        mine, theirs = level_minutes(summary, index), level_minutes(best, index)
        if mine is None or theirs is None:
            break
        if mine < share * theirs:
            return False
    return True


def near_slots_first(summary, runs, share=1.1):
    best = same_seed(summary, runs, "slots-first")
    mine = first_complete(summary)
    theirs = first_complete(best) if best else None
    return mine is not None and theirs is not None and mine <= share * theirs


def speed_card_top_after(summary, seconds):
    cards = [c for c in summary["milestones"]["cards"] if c["card"] == "speed"]
    if not cards:
        return True
    # The first board's card: its ranks come back to 0 with every level.
    first_board = [c for c in cards if c["t"] <= (first_complete(summary) or summary["game_seconds"])]
    top = max((c["rank"] for c in first_board), default=0)
    first_top = min((c["t"] for c in first_board if c["rank"] == top), default=summary["game_seconds"])
    return top < SPEED_TOP_RANK or first_top >= seconds


def later_levels_between(summary, low, high):
    lengths = level_lengths(summary)[1:]
    return len(lengths) >= 1 and all(low <= m <= high for m in lengths)


# The pacing the levels are priced for: (player, what, test of one run among all runs). A run that does not
# get as far as the target asks counts as not meeting it.
TARGETS = [
    ("greedy", "first purchase within 10 s",
     lambda s, r, _: s["milestones"]["first_purchase"] is not None and s["milestones"]["first_purchase"]["t"] <= 10),
    ("greedy", "no wait for a purchase above 3 min in the first 30 min",
     lambda s, r, _: longest_gap(s, 1800) <= 180),
    ("greedy", "money never above 20x the cheapest price for more than 60 s",
     lambda s, r, _: longest_hoard(r) <= 60),
    ("greedy", "level 1 complete in 15-25 min",
     lambda s, r, _: first_complete(s) is not None and 900 <= first_complete(s) <= 1500),
    ("greedy", "each of levels 1-6 it completes longer than the one before (at least five)",
     lambda s, r, _: len(level_lengths(s)[:6]) >= 5 and all(
         a < b for a, b in zip(level_lengths(s)[:6], level_lengths(s)[1:6]))),
    ("greedy", "level 6 reached",
     lambda s, r, _: level_reached(s, 5) is not None),
    ("greedy", "level 1 no more than 10 % slower than slots-first of its seed",
     lambda s, r, runs: near_slots_first(s, runs)),
    ("greedy", "the speed card not at its top rank before minute 8",
     lambda s, r, _: speed_card_top_after(s, 480)),
    ("greedy", "each level after the first it completes in 15-45 min",
     lambda s, r, _: later_levels_between(s, 15, 45)),
    ("never-merge", "each level at least 1.5x slots-first's time for it (levels 1-10)",
     lambda s, r, runs: slower_than_merging(s, runs)),
    ("hoarder", "each level at least 1.5x slots-first's time for it (levels 1-10)",
     lambda s, r, runs: slower_than_merging(s, runs)),
    ("casual", "level 1 complete in 30-60 min",
     lambda s, r, _: first_complete(s) is not None and 1800 <= first_complete(s) <= 3600),
    ("casual", "no wait for a purchase above 10 min",
     lambda s, r, _: longest_gap(s) <= 600),
    ("hoarder", "no dead end", lambda s, r, _: not s["dead_ends"]),
    ("hoarder", "level 1 complete in 15 min or more",
     lambda s, r, _: first_complete(s) is not None and first_complete(s) >= 900),
    ("hoarder", "each of levels 1-6 in at least 0.7x greedy's time for it",
     lambda s, r, runs: no_faster_than_greedy(s, runs)),
    ("random", "no dead end", lambda s, r, _: not s["dead_ends"]),
]


def targets_table(runs):
    lines = ["| player | target | runs that meet it |", "| --- | --- | --- |"]
    for policy, what, test in TARGETS:
        mine = [(s, r) for s, r in runs if s["policy"] == policy]
        if not mine:
            continue
        met = sum(1 for s, r in mine if test(s, r, runs))
        lines.append(f"| {policy} | {what} | {met} of {len(mine)}{'' if met == len(mine) else ' (not met)'} |")
    return "\n".join(lines)


def report(runs):
    hours = runs[0][0]["hours"] if runs else 0
    wall = max((s["wall_seconds"] for s, _ in runs), default=0)
    dead = sum(1 for s, _ in runs if s["dead_ends"])
    plots = "\n".join(f"![{name}](balance/{name}.png)" for name in
                      ("income", "money", "purchase_gaps", "price_over_income", "level"))
    return (f"{BEGIN}\n\n"
            f"Standard set: {len(runs)} runs of {hours:g} game hours on the game's levels "
            f"(the slowest took {wall:.0f} s). Runs that reached a dead end: {dead} of {len(runs)}.\n\n"
            f"{targets_table(runs)}\n\n{table(runs)}\n\n"
            f"Minutes from the start of each level to its complete board, in the order played:\n\n"
            f"{lengths_table(runs)}\n\n{plots}\n\n{END}\n")


def write_markdown(path, text):
    old = path.read_text() if path.exists() else ""
    if BEGIN in old and END in old:
        before = old[:old.index(BEGIN)]
        after = old[old.index(END) + len(END):].lstrip("\n")
        path.write_text(before + text + ("\n" + after if after else ""))
        return
    intro = ("# Balance\n\n"
             "What the simulated players (tools/orbisk-sim) make of the game. `scripts/balance.sh` plays the "
             "standard set and rewrites the part between the markers below; write notes outside them.\n\n")
    path.write_text((old if old else intro) + text)


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    runs_dir, plot_dir, markdown = Path(argv[1]), Path(argv[2]), Path(argv[3])
    runs = load_runs(runs_dir)
    if not runs:
        print(f"balance_report: no runs in {runs_dir}", file=sys.stderr)
        return 1
    plot_dir.mkdir(parents=True, exist_ok=True)
    plot_series(runs, plot_dir / "income.png", "Income (earned per second, spending counted back)",
                "money per second", lambda rows: column(rows, "income_per_s"))
    plot_series(runs, plot_dir / "money.png", "Money on hand", "money", lambda rows: column(rows, "money"))
    plot_gaps(runs, plot_dir / "purchase_gaps.png")
    plot_series(runs, plot_dir / "price_over_income.png",
                "Cheapest thing for sale over the pulse's income (seconds of income it costs)",
                "seconds", price_over_income)
    plot_level(runs, plot_dir / "level.png")
    write_markdown(markdown, report(runs))
    print(f"balance_report: {len(runs)} runs -> {plot_dir}, {markdown}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
