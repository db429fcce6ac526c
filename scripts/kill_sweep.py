#!/usr/bin/env python3
"""A kill just before every save of a session takes effect.

A save takes effect when its temporary file is renamed over the old one, so
the states a kill can leave on disk are exactly "every rename before this one
done, this one and the rest not". The sweep plays one scripted session once
to count its renames, then once more per rename with the game killed just
before it (tests/e2e/preload/kill_before_rename.cpp, preloaded), and starts
the game again on what each kill left. The session is everything a player's
money goes through: earnings while away paid on the first frame, the speed
card, two slot purchases, the add card (its rank and its piece on the tray),
the board completed by two drops and "Next level" banking its stars.

After every restart the game must agree with itself:

- the purchase counter equals the slots the board has bought;
- every purchase is whole or absent: the add card's rank comes with its piece
  on the tray, and the money is the level's starting money
  plus what the level earned less the prices of the purchases kept (the
  ledger), exactly, except where the kill fell between a payout frame's money
  save and its earnings save, where money may be ahead of the earnings;
- the earnings while away are paid once: a restart on the first board has
  earned at least that payment, and pays it again only when no save had it;
- the stars are banked once, and the next level starts with nothing of the
  old one's money, ranks or board;
- the restart has nothing to complain about.

    kill_sweep.py --orbisk BIN --save-tool BIN --shim SO --work DIR [--jobs N] [--verbose]

As a module, `sweep()` is what scripts/reliability.py's area 7 runs.
"""

import argparse
import concurrent.futures
import json
import math
import os
import shutil
import signal
import subprocess
import sys
from pathlib import Path

# Every run starts at this second of the wall clock; the saves say the player was last seen
# two hours before, so the first frame pays the earnings while away (up to their cap).
NOW = 1_700_000_000
AWAY_SECONDS = 7200
SEED_MONEY = 1_000_000.0
# Seed ranks below both cards' tops, so both can be bought.
SEED_SPEED_RANK = 2
SEED_ADD_RANK = 2
# The first board: five lines of five slots; line N's pieces are of level LINE_LEVELS[N]. The
# last two slots of the first line are still to buy, and the tray holds the two pieces that
# fill them; the level's start-up piece takes its third place, the add card's piece the last.
LINE_LEVELS = (9, 8, 5, 4, 2)
SLOTS, PER_LINE = 25, 5
TO_BUY = (3, 4)
TRAY = (25, 26, 27, 28)
TRAY_PIECES = {25: 2, 26: 2}
# What the session does, in game seconds (the level appears after the 3 s logo).
SESSION_SECONDS = 8.0
CHECK_SECONDS = 3.2
RUN_TIMEOUT = 120
# Money is a sum of cents; the ledger holds to this relative error.
LEDGER_TOLERANCE = 1e-9


def session_events():
    return [
        {"t": 3.3, "call": {"object": "AwayEarnings", "op": "Collect"}},
        {"t": 3.5, "card": {"name": "speed"}},
        {"t": 3.7, "buy": {"slot": TO_BUY[0]}},
        {"t": 3.9, "buy": {"slot": TO_BUY[1]}},
        {"t": 4.1, "card": {"name": "add"}},
        {"t": 4.4, "down": {"slot": 25}}, {"t": 4.5, "move": {"slot": TO_BUY[0]}}, {"t": 4.8, "up": {"slot": TO_BUY[0]}},
        {"t": 5.0, "down": {"slot": 26}}, {"t": 5.1, "move": {"slot": TO_BUY[1]}}, {"t": 5.4, "up": {"slot": TO_BUY[1]}},
        {"t": 6.8, "call": {"object": "LevelComplete", "op": "NextLevel"}},
        {"t": 7.5, "tap": {}},
    ]


class Tools:
    def __init__(self, orbisk, save_tool, shim, env=None):
        self.orbisk, self.save_tool, self.shim = Path(orbisk), Path(save_tool), Path(shim)
        self.env = dict(env or os.environ)

    def write_save(self, path, record):
        path.parent.mkdir(parents=True, exist_ok=True)
        p = subprocess.run([str(self.save_tool), "write", str(path)], input=json.dumps(record).encode(),
                           capture_output=True, env=self.env)
        if p.returncode != 0:
            raise RuntimeError(f"orbisk-save write {path}: {p.stderr.decode(errors='replace').strip()}")

    def read_save(self, path):
        p = subprocess.run([str(self.save_tool), "dump", str(path)], capture_output=True, env=self.env)
        if p.returncode != 0:
            return None
        return json.loads(p.stdout)

    def cref(self, data, kind, name, value):
        self.write_save(data / "Cref" / f"{name}.sav",
                        {"record": f"Cref{kind}SaveReference", "Value": value, "ID": name})

    def run(self, data, seconds, script=None, kill_at=None, log=None, dump=True):
        cmd = [str(self.orbisk), "--headless", "--data-dir", str(data), "--now", str(NOW),
               "--seconds", str(seconds), "--seed", "1"]
        if script is not None:
            cmd += ["--script", str(script)]
        if dump:
            cmd += ["--dump-state", "-"]
        env = dict(self.env)
        if kill_at is not None or log is not None:
            env["LD_PRELOAD"] = str(self.shim)
            env["ORBISK_RENAME_UNDER"] = str(data)
            # Under the sanitizers the preloaded stand-in comes before their runtime.
            env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
            if kill_at is not None:
                env["ORBISK_KILL_AT_RENAME"] = str(kill_at)
            if log is not None:
                env["ORBISK_RENAME_LOG"] = str(log)
        try:
            p = subprocess.run(cmd, capture_output=True, timeout=RUN_TIMEOUT, env=env)
        except subprocess.TimeoutExpired:
            return None, "", "hung"
        state = None
        if dump and p.stdout.strip():
            try:
                state = json.loads(p.stdout)
            except ValueError:
                pass
        return p.returncode, p.stderr.decode(errors="replace"), state


def make_seed(tools, data, bought=()):
    """The first board two slots short of complete, money for everything, last seen two hours ago."""
    refs = []
    for i in range(SLOTS):
        open_ = i not in TO_BUY or i in bought
        full = i not in TO_BUY
        refs.append({"isFull": full, "level": LINE_LEVELS[i // PER_LINE] if full else -1,
                     "isUnlocked": open_, "ID": i})
    for i in TRAY:
        refs.append({"isFull": i in TRAY_PIECES, "level": TRAY_PIECES.get(i, -1), "isUnlocked": True, "ID": i})
    tools.write_save(data / "MainSaveLoad.dat", {"record": "MainSaveLoad", "SAVEVERSION": 1, "capacity": 32,
                                                  "version": 60, "SavedPlacementReferences": refs})
    tools.cref(data, "INT", "unlockLevel", SLOTS - SLOTS // PER_LINE - len(TO_BUY) + len(bought))
    tools.cref(data, "INT", "speedUpgrade", SEED_SPEED_RANK)
    tools.cref(data, "INT", "addCardRank", SEED_ADD_RANK)
    tools.cref(data, "DOUBLE", "money", SEED_MONEY)
    tools.cref(data, "ULONG", "moneyReal", int(SEED_MONEY))
    tools.cref(data, "DOUBLE", "levelEarnings", 0.0)
    tools.cref(data, "LONG", "lastSeen", NOW - AWAY_SECONDS)


def crefs_of(state):
    return {c["Id"]: c["value"] for c in state.get("crefs", [])}


def card(state, name):
    return next(c for c in state["cards"] if c["name"] == name)


def price_of_slot(state, slot):
    return next(lock["price"] for lock in state["unlocks"] if lock["slot"] == slot)


def unlocked(state):
    return {lock["slot"] for lock in state.get("unlocks", []) if lock["unlocked"]}


class Expectation:
    """What the session's purchases cost and what its away payment and stars are, from probes."""

    def __init__(self, tools, work):
        probe = work / "probe"
        make_seed(tools, probe)
        rc, err, seed_state = tools.run(probe, CHECK_SECONDS)
        if rc != 0 or seed_state is None:
            raise RuntimeError(f"the seed does not start: {err.strip()[:300]}")
        self.away = seed_state["away"]["last"]["amount"]
        if not self.away > 0:
            raise RuntimeError(f"the seed's first frame paid nothing for the time away: {seed_state['away']}")
        fresh = work / "probe-fresh"
        rc, err, fresh_state = tools.run(fresh, CHECK_SECONDS)
        if rc != 0 or fresh_state is None:
            raise RuntimeError(f"a first start fails: {err.strip()[:300]}")
        # The slots a board opens with are not purchases.
        self.initially_unlocked = unlocked(fresh_state)
        shutil.rmtree(fresh, ignore_errors=True)
        self.prices = {"speed": card(seed_state, "speed")["price"], "add": card(seed_state, "add")["price"],
                       TO_BUY[0]: price_of_slot(seed_state, TO_BUY[0])}
        one_bought = work / "probe-one"
        make_seed(tools, one_bought, bought=(TO_BUY[0],))
        rc, err, state = tools.run(one_bought, CHECK_SECONDS)
        if rc != 0 or state is None:
            raise RuntimeError(f"the seed with one slot bought does not start: {err.strip()[:300]}")
        self.prices[TO_BUY[1]] = price_of_slot(state, TO_BUY[1])
        # A level after the first starts with the money variable's default.
        self.default_money = 0.0
        shutil.rmtree(probe, ignore_errors=True)
        shutil.rmtree(one_bought, ignore_errors=True)


def kept_purchases(state, expect):
    """The purchases of the session that the restart shows, with their prices."""
    kept = []
    if card(state, "speed")["rank"] > SEED_SPEED_RANK:
        kept.append("speed")
    if card(state, "add")["rank"] > SEED_ADD_RANK:
        kept.append("add")
    kept += [slot for slot in TO_BUY if slot in unlocked(state)]
    return kept


def tray_piece_of_add_card(state):
    """Whether the tray's last place, which the add card's piece takes, holds a piece. A restart ends
    before its own start-up piece would come (it would go to that place too)."""
    levels = state.get("tray", {}).get("levels", [])
    return len(levels) == len(TRAY) and levels[-1] is not None


def check_restart(state, err, expect, killed_target, stars_banked):
    """What disagrees in the start after a kill."""
    problems = []
    lines = [line for line in err.splitlines() if line.strip()]
    if lines:
        problems.append(f"the restart complained: {' | '.join(lines)[:300]}")
    crefs = crefs_of(state)
    level = state["level"]["currentLevelIndex"]
    lasting = state["lasting"]
    if level == 0:
        bought_now = len(unlocked(state) - expect.initially_unlocked)
        if bought_now != state.get("unlockCounter"):
            problems.append(f"the board has {bought_now} bought slots, the purchase counter says "
                            f"{state.get('unlockCounter')}")
    earnings = crefs.get("levelEarnings")
    money = state["money"]
    if level == 0:
        kept = kept_purchases(state, expect)
        spent = sum(expect.prices[p] for p in kept)
        ledger = SEED_MONEY + earnings - spent
        if lasting["levelsCompleted"] not in (0, 1) or lasting["stars"] not in (0, stars_banked):
            problems.append(f"the stars are {lasting['stars']} after {lasting['levelsCompleted']} levels, "
                            f"banked once they are {stars_banked}")
        # The add card's goods are its piece on the tray as well as its rank.
        if ("add" in kept) != tray_piece_of_add_card(state):
            problems.append(f"the add card's rank is {'kept' if 'add' in kept else 'not kept'}, its tray "
                            f"piece {'is there' if tray_piece_of_add_card(state) else 'is not'}")
        if earnings < expect.away - 0.005:
            problems.append(f"the payment for the time away ({expect.away}) is lost: the level earned {earnings}")
    elif level == 1:
        kept, spent = [], 0.0
        ledger = expect.default_money + earnings
        if (lasting["levelsCompleted"], lasting["stars"]) != (1, stars_banked):
            problems.append(f"the next level has {lasting['stars']} stars after "
                            f"{lasting['levelsCompleted']} levels, {stars_banked} after 1 expected")
        if card(state, "speed")["rank"] or card(state, "add")["rank"] or state.get("unlockCounter"):
            problems.append("the next level kept ranks or slots of the old one")
    else:
        return problems + [f"the restart is on level {level}"]
    gap = money - ledger
    tolerance = LEDGER_TOLERANCE * max(1.0, abs(money))
    # A kill between a payout frame's money save and its earnings save leaves the money ahead.
    ahead_allowed = killed_target in ("/Cref/moneyReal.sav", "/Cref/levelEarnings.sav")
    if gap < -tolerance or (gap > tolerance and not ahead_allowed):
        problems.append(f"money {money} and the ledger disagree by {gap:+.2f}: level {level} earned "
                        f"{earnings}, purchases kept {kept} for {spent}")
    return problems


def sweep(tools, work, jobs=6, log=print):
    """Returns (points tried, list of (point, problems), notes)."""
    work = Path(work)
    expect = Expectation(tools, work)
    script = work / "session.json"
    script.write_text(json.dumps(session_events()))
    # The whole session once, counting its renames.
    whole = work / "whole"
    make_seed(tools, whole)
    rename_log = work / "renames.txt"
    rc, err, state = tools.run(whole, SESSION_SECONDS, script=script, log=rename_log)
    if rc != 0 or state is None:
        raise RuntimeError(f"the whole session failed ({rc}): {err.strip()[:300]}")
    if state["level"]["currentLevelIndex"] != 1:
        raise RuntimeError(f"the whole session did not reach the next level: {state['level']}")
    stars = state["lasting"]["stars"]
    targets = {}
    for line in rename_log.read_text().splitlines():
        n, target = line.split(" ", 1)
        targets[int(n)] = target[len(str(whole)):]
    notes = [f"{len(targets)} renames in the session ({len(set(targets.values()))} files); "
             f"away payment {expect.away}, stars {stars}, prices {expect.prices}"]
    shutil.rmtree(whole, ignore_errors=True)

    def point(n):
        data = work / f"kill-{n}"
        make_seed(tools, data)
        try:
            rc, err, _ = tools.run(data, SESSION_SECONDS, script=script, kill_at=n, dump=False)
            if rc != -signal.SIGKILL:
                return [f"the session was not killed at rename {n} (exit {rc}): {err.strip()[:200]}"]
            rc, err, state = tools.run(data, CHECK_SECONDS)
            if rc != 0 or state is None:
                return [f"the restart failed ({rc}): {err.strip()[:300]}"]
            return check_restart(state, err, expect, targets.get(n), stars)
        finally:
            shutil.rmtree(data, ignore_errors=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(point, sorted(targets)))
    failures = [(f"kill before rename {n} ({targets[n]})", problems)
                for n, problems in zip(sorted(targets), results) if problems]
    return len(targets), failures, notes


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--orbisk", required=True)
    parser.add_argument("--save-tool", required=True)
    parser.add_argument("--shim", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    tools = Tools(args.orbisk, args.save_tool, args.shim)
    tried, failures, notes = sweep(tools, Path(args.work), jobs=args.jobs)
    for note in notes:
        print(f"   {note}")
    for case, problems in failures if args.verbose else failures[:20]:
        print(f"   FAIL {case}: {'; '.join(problems)}")
    print(f"kill sweep: {tried - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
