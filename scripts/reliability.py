#!/usr/bin/env python3
"""The reliability run of the game (called by scripts/reliability.sh).

A player's saves meet everything a phone or a desktop can do to files: they
get cut short, bits flip, another file lands in their place, the folder turns
read-only or the disk fills up, and the game gets killed at any moment. Each
area below plays the real game headless against one of these and checks what
the player would see: the run ends normally (exit 0, no sanitizer report, no
hang), a damaged save is reported in one line naming it and kept aside as
"<name>.corrupt", the value starts again from its default and is saved afresh,
loaded values stay in range, and across kills money and purchases never go
backwards.

    reliability.py quick|full --root REPO [--only AREA]... [--skip AREA]... [--verbose]

Every area prints how many cases it tried, passed, failed and skipped (with
the reason). The exit code is 1 when any case failed.
"""

import argparse
import concurrent.futures
import json
import math
import os
import pwd
import random
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

# Every run starts at the same wall-clock second: a later start would pay for the
# time "away" since the base session and open its panel over the cards the cases press.
FIXED_NOW = 1_700_000_000

sys.path.insert(0, str(Path(__file__).resolve().parent))
import kill_sweep  # noqa: E402
import nrbf_fields  # noqa: E402

# Game runs at a time; test.sh and reliability.sh pass their limit in ORBISK_JOBS.
JOBS = max(1, int(os.environ.get("ORBISK_JOBS", "6")))
# One hostile-save case: a few seconds of play, enough for the level to load its saves
# (the level appears after the 3 s logo) and for a payout and a purchase of each kind.
CASE_SECONDS = 5.0
CASE_TIMEOUT = 60
# Quick mode tries this many deterministic offsets per save file for cuts and for flips.
QUICK_SAMPLE = 64
FLIP_MASKS = (0xFF, 0x01)
# Money the hostile-save base and the kill chains start with, so every purchase the
# scripts try can be paid and the accounting below sees it.
BASE_MONEY = 1000
CHAIN_MONEY = 1_000_000
KILL_ROUNDS = {"quick": 30, "full": 300}
KILL_CHAINS = 6
# The kill session: 40 game seconds at a tiny step take a second or two of real time,
# tens of thousands of frames and a save on every payout.
SESSION_SECONDS = 40
SESSION_DT = 0.0003
# A start that checks the state after a kill: the level is loaded 3 s in, before its pulse pays.
CHECK_SECONDS = 3.2
# Kill moments lie in this part of the measured run, leaving room for runs that go faster.
KILL_FIRST, KILL_LAST = 0.02, 0.93
MEASURE_RUNS = 3
KILL_TRIES = 3
POLL_STEP = 0.002
GOLDEN = 0.6180339887498949
SOAK_FRAMES = {"quick": 20_000, "full": 200_000}
SOAK_TIMEOUT = 3600
TMPFS_SIZE = "64k"
SANITIZER = re.compile(r"Sanitizer|runtime error:")
NO_WRITE = "saves cannot be written to "
SHOWN_FAILURES = 12
# Set when the run is stopped: workers take no new case, so the temporary folder can go.
STOP = threading.Event()


# ---- Bookkeeping -------------------------------------------------------------------------------


class Area:
    """Counts of one area's cases, safe to update from worker threads."""

    def __init__(self, name):
        self.name, self.tried, self.passed = name, 0, 0
        self.failures, self.skips, self.notes = [], [], []
        self.lock = threading.Lock()

    def result(self, case, problems):
        with self.lock:
            self.tried += 1
            if problems:
                self.failures.append((case, problems))
            else:
                self.passed += 1

    def skip(self, case, reason):
        with self.lock:
            self.tried += 1
            self.skips.append((case, reason))

    def note(self, text):
        self.notes.append(text)

    def report(self, shown=SHOWN_FAILURES):
        print(f"== {self.name}: {self.tried} tried, {self.passed} passed, "
              f"{len(self.failures)} failed, {len(self.skips)} skipped")
        for text in self.notes:
            print(f"   {text}")
        for case, reason in self.skips:
            print(f"   skipped {case}: {reason}")
        if self.failures:
            # The same fault tends to fail many cases; count them by their first problem.
            counts = {}
            for _, problems in self.failures:
                key = re.sub(r"\d+", "N", problems[0])[:110]
                counts[key] = counts.get(key, 0) + 1
            for key, n in sorted(counts.items(), key=lambda kv: -kv[1]):
                print(f"   {n:5d} x {key}")
            for case, problems in self.failures[:shown]:
                print(f"   FAIL {case}: {'; '.join(problems)}")
            if len(self.failures) > shown:
                print(f"   ... and {len(self.failures) - shown} more failed cases (--verbose shows all)")
        sys.stdout.flush()


class Run:
    """What one game run left: exit code, output, the state dump, and whether it hung."""

    def __init__(self, rc, stdout, stderr, hung=False):
        self.rc, self.stderr, self.hung = rc, stderr, hung
        self.dump = None
        if stdout.strip():
            try:
                self.dump = json.loads(stdout)
            except ValueError:
                pass

    def lines(self):
        return [line for line in self.stderr.splitlines() if line.strip()]

    def problems(self):
        if self.hung:
            return ["hung: no exit within the time limit"]
        found = []
        match = SANITIZER.search(self.stderr)
        if match:
            line = self.stderr[max(0, self.stderr.rfind("\n", 0, match.start()) + 1):].splitlines()[0]
            found.append(f"sanitizer report: {line[:160]}")
        if self.rc != 0:
            found.append(f"exit code {self.rc}")
        if self.dump is None:
            found.append("no state dump")
        return found


class Context:
    def __init__(self, mode, root):
        self.mode, self.root = mode, Path(root)
        self.dev = self.root / "build/dev/orbisk"
        self.asan = self.root / "build/asan/orbisk"
        self.save_tool = self.root / "build/dev/tools/orbisk-save"
        self.kill_shim = self.root / "build/dev/tests/kill_before_rename.so"
        self.work = Path(tempfile.mkdtemp(prefix="orbisk-reliability."))
        # An unprivileged user has to reach the case folders inside.
        os.chmod(self.work, 0o711)
        self.env = dict(os.environ)
        self.env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
        self.env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
        assets = self.root / "assets/data"
        speed_card = load_json(assets / "speedCard.json")
        add_card = load_json(assets / "addCard.json")
        self.speed_costs = speed_card["costList"]
        self.speed_list = load_json(assets / "speed.json")["speed"]
        self.unlock_costs = load_json(assets / "unlockCost.json")["costs"]
        # Highest value each saved counter may hold (None: no upper end in the game data).
        self.limits = {
            "speedUpgrade": (0, speed_card.get("cardMaxLevel") or None),
            "addCardRank": (0, add_card.get("cardMaxLevel") or None),
            "unlockLevel": (0, len(self.unlock_costs) - 1),
        }

    def mkdtemp(self):
        path = Path(tempfile.mkdtemp(dir=self.work))
        os.chmod(path, 0o755)
        return path

    def write_json(self, name, value):
        path = self.work / name
        path.write_text(json.dumps(value))
        os.chmod(path, 0o644)
        return path

    def run_game(self, binary, data, seconds=None, frames=None, dt=None, script=None,
                 timeout=CASE_TIMEOUT, wrapper=(), extra=(), cwd=None):
        cmd = list(wrapper) + [str(binary), "--headless", "--data-dir", str(data), "--now", str(FIXED_NOW)]
        cmd += list(extra)
        if seconds is not None:
            cmd += ["--seconds", str(seconds)]
        if frames is not None:
            cmd += ["--frames", str(frames)]
        if dt is not None:
            cmd += ["--dt", str(dt)]
        if script is not None:
            cmd += ["--script", str(script)]
        cmd += ["--dump-state", "-"]
        try:
            p = subprocess.run(cmd, capture_output=True, timeout=timeout, env=self.env, cwd=cwd or self.root)
        except subprocess.TimeoutExpired as e:
            return Run(None, "", (e.stderr or b"").decode(errors="replace"), hung=True)
        return Run(p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace"))

    def read_save(self, path):
        """The JSON of a save file as orbisk-save reads it, or (None, error)."""
        p = subprocess.run([str(self.save_tool), "dump", str(path)], capture_output=True, env=self.env)
        if p.returncode != 0:
            return None, (p.stderr.decode(errors="replace").strip() or f"exit {p.returncode}")
        try:
            return json.loads(p.stdout), None
        except ValueError as e:
            return None, f"orbisk-save printed no JSON ({e})"

    def write_save(self, path, record):
        p = subprocess.run([str(self.save_tool), "write", str(path)], input=json.dumps(record).encode(),
                           capture_output=True, env=self.env)
        if p.returncode != 0:
            raise RuntimeError(f"orbisk-save write {path}: {p.stderr.decode(errors='replace').strip()}")

    def seed_money(self, data, amount):
        (data / "Cref").mkdir(parents=True, exist_ok=True)
        self.write_save(data / "Cref/money.sav",
                        {"record": "CrefDOUBLESaveReference", "Value": amount, "ID": "money"})
        self.write_save(data / "Cref/moneyReal.sav",
                        {"record": "CrefULONGSaveReference", "Value": amount, "ID": "moneyReal"})


def load_json(path):
    with open(path) as f:
        return json.load(f)


def crefs_of(dump):
    return {c["Id"]: c["value"] for c in dump.get("crefs", [])}


def state_problems(ctx, dump):
    """What is wrong with the values a start came up with."""
    if dump is None:
        return []
    found = []
    money, real = dump.get("money"), dump.get("moneyReal")
    if not isinstance(money, (int, float)) or isinstance(money, bool) or not math.isfinite(money) or money < 0:
        found.append(f"money is {money!r}, not a finite amount of zero or more")
    elif real != math.floor(money):
        found.append(f"moneyReal {real!r} is not floor(money) for money {money!r}")
    crefs = crefs_of(dump)
    for name, (low, high) in ctx.limits.items():
        value = crefs.get(name)
        if not isinstance(value, int) or value < low or (high is not None and value > high):
            found.append(f"{name} is {value!r}, outside {low}..{high if high is not None else ''}")
    return found


def run_parallel(area, jobs):
    """Runs (case name, function returning problems) pairs on JOBS workers."""
    def one(job):
        name, fn = job
        if STOP.is_set():
            return
        try:
            area.result(name, fn())
        except Exception as e:  # a broken case must show, not stop the run
            area.result(name, [f"the check itself failed: {type(e).__name__}: {e}"])

    with concurrent.futures.ThreadPoolExecutor(max_workers=JOBS) as pool:
        list(pool.map(one, jobs))


# ---- Scripts ----------------------------------------------------------------------------------


def case_script():
    """A few seconds of play that changes every saved value: payouts, both cards and two slots."""
    return [
        {"t": 3.2, "tap": {}},
        {"t": 3.4, "card": {"name": "speed"}},
        {"t": 3.6, "buy": {"slot": 1}},
        {"t": 3.8, "buy": {"slot": 2}},
        {"t": 4.0, "card": {"name": "add"}},
        {"t": 4.2, "tap": {}},
        {"t": 4.4, "tap": {}},
        {"t": 4.6, "tap": {}},
    ]


def session_script(lock_slot):
    """The kill session: a piece placed, taps all along, and one purchase of each kind."""
    events = [{"t": 3.5, "down": {"slot": 25}}, {"t": 3.6, "move": {"slot": 0}}, {"t": 3.9, "up": {"slot": 0}}]
    t = 4.2
    while t < SESSION_SECONDS - 0.3:
        events.append({"t": round(t, 2), "tap": {}})
        t += 0.5
    events.append({"t": 12.05, "card": {"name": "speed"}})
    if lock_slot is not None:
        events.append({"t": 22.05, "buy": {"slot": lock_slot}})
    events.append({"t": 32.05, "card": {"name": "add"}})
    return sorted(events, key=lambda e: e["t"])


def soak_script(frames):
    """Taps four times a second, a purchase every second and a drag every ten, for `frames` frames."""
    end = frames / 60.0
    lock_slots = [s for s in range(25) if s % 5 != 0]
    board_slots = list(range(25))
    events, t, k = [], 3.5, 0
    while t < end - 1:
        k += 1
        if k % 40 == 0:
            events += [{"t": round(t, 3), "down": {"slot": 25 + (k // 40) % 4}},
                       {"t": round(t + 0.1, 3), "move": {"slot": board_slots[(k // 40) % 25]}},
                       {"t": round(t + 0.2, 3), "up": {"slot": board_slots[(k // 40) % 25]}}]
        elif k % 4 == 0:
            kind = (k // 4) % 3
            if kind == 0:
                events.append({"t": round(t, 3), "card": {"name": "speed"}})
            elif kind == 1:
                events.append({"t": round(t, 3), "card": {"name": "add"}})
            else:
                events.append({"t": round(t, 3), "buy": {"slot": lock_slots[(k // 12) % len(lock_slots)]}})
        else:
            events.append({"t": round(t, 3), "tap": {}})
        t += 0.25
    return events


# ---- 1. Hostile saves -------------------------------------------------------------------------


def make_base(ctx):
    """A real save of every kind from a short scripted session, with money for the case purchases."""
    base = ctx.work / "base"
    script = ctx.root / "tests/e2e/data/progress.json"
    run = ctx.run_game(ctx.dev, base, seconds=35, script=script)
    if run.problems() or run.lines():
        raise RuntimeError(f"the session that makes the base saves failed: {run.problems()} {run.stderr}")
    ctx.seed_money(base, BASE_MONEY)
    kinds = sorted(str(p.relative_to(base)) for p in base.rglob("*") if p.is_file())
    records = {}
    for kind in kinds:
        record, error = ctx.read_save(base / kind)
        if record is None:
            raise RuntimeError(f"base save {kind} does not read back: {error}")
        records[kind] = record
    return base, kinds, records


def aside_entries(target):
    pattern = re.compile(re.escape(target.name) + r"(\.\d+)?\.corrupt")
    return sorted(p for p in target.parent.iterdir() if pattern.fullmatch(p.name))


def check_kept_aside(aside, kept):
    """Whether the entry set aside is the hostile one: same bytes, or same kind of special file."""
    what = kept[0]
    st = os.lstat(aside)
    if what == "bytes":
        if not stat.S_ISREG(st.st_mode) or aside.read_bytes() != kept[1]:
            return f"{aside.name} does not hold the damaged bytes"
    elif what == "dir" and not stat.S_ISDIR(st.st_mode):
        return f"{aside.name} is not the folder that stood there"
    elif what == "fifo" and not stat.S_ISFIFO(st.st_mode):
        return f"{aside.name} is not the FIFO that stood there"
    elif what == "link" and (not stat.S_ISLNK(st.st_mode) or os.readlink(aside) != kept[1]):
        return f"{aside.name} is not the symlink that stood there"
    return None


def fresh_save_problem(ctx, target, record, same_id=True):
    try:
        st = os.lstat(target)
    except FileNotFoundError:
        return "no fresh save written"
    if not stat.S_ISREG(st.st_mode):
        return "the entry in the save's place is still no regular file"
    fresh, error = ctx.read_save(target)
    if fresh is None:
        return f"the fresh save does not read back: {error}"
    if fresh.get("record") != record.get("record") or (same_id and fresh.get("ID") != record.get("ID")):
        return f"the fresh save holds a {fresh.get('record')} {fresh.get('ID')!r} record"
    return None


def hostile_case(ctx, kind, record, make, mode):
    case = ctx.mkdtemp()
    try:
        data = case / "data"
        shutil.copytree(ctx.base, data, symlinks=True)
        target = data / kind
        kept, after = make(target, case)
        if mode == "oracle":
            # A file our own reader refuses must be refused by the game; one it reads may be
            # taken as it is, or have a value out of range put right (in place or by setting
            # the file aside), with one line that says so.
            probe = case / "probe"
            probe.write_bytes(kept[1])
            mode = "either" if ctx.read_save(probe)[0] is not None else "reject"
        run = ctx.run_game(ctx.asan, data, seconds=CASE_SECONDS, script=ctx.case_script)
        problems = run.problems()
        lines = run.lines()
        named = [line for line in lines if f"{data}/{kind}" in line]
        aside = aside_entries(target)
        # Only a file that decodes may be taken without a word; anything else is told in one line.
        silent = mode == "either" and not lines and not aside
        if not silent and (len(lines) != 1 or len(named) != 1):
            shown = " | ".join(lines)[:300]
            problems.append(f"expected one line naming {kind} on stderr, got {len(lines)}"
                            + (f": {shown}" if shown else ""))
        if aside:
            wrong = check_kept_aside(aside[0], kept)
            if wrong:
                problems.append(wrong)
        elif mode == "reject":
            problems.append("not set aside as .corrupt")
        # A file taken as it is may keep what its flip made of its ID; the game loads by file name.
        fresh = fresh_save_problem(ctx, target, record, same_id=not silent)
        if fresh:
            problems.append(fresh)
        problems += state_problems(ctx, run.dump)
        if after:
            problem = after()
            if problem:
                problems.append(problem)
        return problems
    finally:
        shutil.rmtree(case, ignore_errors=True)


def with_bytes(content):
    def make(target, case):
        target.unlink()
        target.write_bytes(content)
        return ("bytes", content), None
    return make


def special_cases(ctx, kind):
    def directory(target, case):
        target.unlink()
        target.mkdir()
        return ("dir",), None

    def fifo(target, case):
        target.unlink()
        os.mkfifo(target)
        return ("fifo",), None

    def link_to(destination_of):
        def make(target, case):
            destination, check = destination_of(target, case)
            target.unlink()
            os.symlink(destination, target)
            return ("link", str(destination)), check
        return make

    def valid_elsewhere(target, case):
        elsewhere = case / "elsewhere" / target.name
        elsewhere.parent.mkdir()
        shutil.copyfile(target, elsewhere)
        original = elsewhere.read_bytes()
        return elsewhere, lambda: (None if elsewhere.read_bytes() == original
                                   else "the game wrote through the symlink into its target")

    def dangling(target, case):
        nowhere = case / "nowhere.sav"
        return nowhere, lambda: "the game created the symlink's target" if os.path.lexists(nowhere) else None

    def dev_null(target, case):
        return Path("/dev/null"), lambda: (None if stat.S_ISCHR(os.stat("/dev/null").st_mode)
                                           else "/dev/null is no longer a device")

    return [("a folder in its place", directory), ("a FIFO in its place", fifo),
            ("a symlink to a valid save", link_to(valid_elsewhere)),
            ("a dangling symlink", link_to(dangling)), ("a symlink to /dev/null", link_to(dev_null))]


def sample(ctx, kind, what, n):
    if ctx.mode == "full" or n <= QUICK_SAMPLE:
        return list(range(n))
    return sorted(random.Random(f"{kind}:{what}").sample(range(n), QUICK_SAMPLE))


def hostile_saves(ctx):
    area = Area("1. hostile saves (asan build)")
    base_bytes = {kind: (ctx.base / kind).read_bytes() for kind in ctx.kinds}
    # One valid save of each other record class stands in for a wrong-class case.
    by_class = {}
    for kind in ctx.kinds:
        by_class.setdefault(ctx.records[kind]["record"], kind)
    jobs = []

    def add(kind, label, make, mode):
        record = ctx.records[kind]
        jobs.append((f"{kind}: {label}", lambda: hostile_case(ctx, kind, record, make, mode)))

    for kind in ctx.kinds:
        data = base_bytes[kind]
        for k in sample(ctx, kind, "cut", len(data)):
            add(kind, f"cut to {k} bytes", with_bytes(data[:k]), "reject")
        for i in sample(ctx, kind, "flip", len(data)):
            for mask in FLIP_MASKS:
                flipped = bytearray(data)
                flipped[i] ^= mask
                add(kind, f"byte {i} xor 0x{mask:02x}", with_bytes(bytes(flipped)), "oracle")
        try:
            variants = nrbf_fields.huge_length_variants(data)
        except ValueError as e:
            area.result(f"{kind}: length fields", [f"cannot find its length fields: {e}"])
            variants = []
        for label, patched in variants:
            add(kind, label, with_bytes(patched), "reject")
        for record_class, other in sorted(by_class.items()):
            if record_class != ctx.records[kind]["record"]:
                add(kind, f"a valid {other} in its place", with_bytes(base_bytes[other]), "reject")
        add(kind, "its JSON text in its place", with_bytes(json.dumps(ctx.records[kind]).encode()), "reject")
        for label, make in special_cases(ctx, kind):
            add(kind, label, make, "reject")
    started = time.monotonic()
    run_parallel(area, jobs)
    area.note(f"{len(ctx.kinds)} save kinds ({', '.join(ctx.kinds)}); "
              f"{len(jobs)} runs in {time.monotonic() - started:.0f} s")
    return area


# ---- 2. Read-only data folder -----------------------------------------------------------------


def unprivileged_wrapper(ctx):
    """A command prefix that runs as an unprivileged user, or (None, why not)."""
    if os.geteuid() != 0:
        return (), None
    user = None
    for name in ("nobody", "orbisk-reliability"):
        try:
            user = pwd.getpwnam(name)
            break
        except KeyError:
            continue
    if user is None:
        made = subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                               "orbisk-reliability"], capture_output=True)
        if made.returncode != 0:
            return None, f"no unprivileged user and useradd failed: {made.stderr.decode().strip()}"
        user = pwd.getpwnam("orbisk-reliability")
    if shutil.which("setpriv"):
        wrapper = ("setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups", "--")
    elif shutil.which("runuser"):
        wrapper = ("runuser", "-u", user.pw_name, "--")
    else:
        return None, "neither setpriv nor runuser is installed"
    probe = subprocess.run(list(wrapper) + [str(ctx.asan), "--help"], capture_output=True, cwd=ctx.root)
    if probe.returncode != 0:
        return None, f"user {user.pw_name} cannot run {ctx.asan}: {probe.stderr.decode().strip()[:200]}"
    return wrapper, None


def no_write_problems(run, data):
    told = [line for line in run.lines() if NO_WRITE + str(data) in line]
    others = [line for line in run.lines() if line not in told]
    found = []
    if len(told) != 1:
        found.append(f"{len(told)} lines tell that saves cannot be written, expected one")
    if others:
        found.append(f"other output: {' | '.join(others)[:300]}")
    return found


def read_only_folder(ctx):
    area = Area("2. read-only data folder (asan build, unprivileged user)")
    wrapper, why = unprivileged_wrapper(ctx)
    if wrapper is None:
        area.skip("read-only folder", why)
        return area
    # The other user may not reach into this checkout at all (a clone in a private home folder):
    # it runs copies of the game, its data files and its fonts, in a folder it can read.
    readable = ctx.mkdtemp()
    binary = readable / "orbisk"
    shutil.copy2(ctx.asan, binary)
    shutil.copytree(ctx.root / "assets", readable / "assets")
    shutil.copytree(ctx.asan.parent / "fonts", readable / "fonts")
    for path in [readable] + sorted(readable.rglob("*")):
        os.chmod(path, 0o755 if path.is_dir() or path == binary else 0o644)
    copies = ("--assets", str(readable / "assets"), "--fonts", str(readable / "fonts"))

    def make_with_saves(case):
        data = case / "data"
        shutil.copytree(ctx.base, data)
        return data, [data, data / "Cref"]

    def make_empty(case):
        data = case / "data"
        data.mkdir()
        return data, [data]

    def make_missing(case):
        parent = case / "parent"
        parent.mkdir()
        return parent / "data", [parent]

    def one(make):
        case = ctx.mkdtemp()
        try:
            data, folders = make(case)
            for path in sorted(case.rglob("*")):
                if path.is_file():
                    os.chmod(path, 0o444)
            for folder in folders:
                os.chmod(folder, 0o555)
            run = ctx.run_game(binary, data, seconds=CASE_SECONDS, script=ctx.case_script, wrapper=wrapper,
                               extra=copies, cwd=readable)
            return run.problems() + no_write_problems(run, data) + state_problems(ctx, run.dump)
        finally:
            for path in [case] + sorted(case.rglob("*")):
                if path.is_dir() and not path.is_symlink():
                    os.chmod(path, 0o755)
            shutil.rmtree(case, ignore_errors=True)

    for label, make in (("saves present", make_with_saves), ("empty folder", make_empty),
                        ("folder missing, parent read-only", make_missing)):
        area.result(label, one(make))
    area.note(f"run as: {' '.join(wrapper) if wrapper else 'this user'}")
    return area


# ---- 3. Full file system ----------------------------------------------------------------------


def fill_up(folder):
    """Writes a filler file until the file system has no byte left."""
    with open(folder / "filler", "wb", buffering=0) as f:
        for chunk in (65536, 4096, 512, 1):
            try:
                while True:
                    f.write(b"\0" * chunk)
            except OSError:
                continue


def full_file_system(ctx):
    area = Area(f"3. full file system (asan build, tmpfs of {TMPFS_SIZE})")
    if os.geteuid() != 0:
        area.skip("full file system", "mounting a tmpfs needs root")
        return area

    def one(with_saves):
        case = ctx.mkdtemp()
        mount = case / "mnt"
        mount.mkdir()
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={TMPFS_SIZE}", "tmpfs", str(mount)],
                              capture_output=True)
        if done.returncode != 0:
            shutil.rmtree(case, ignore_errors=True)
            return None, f"mount -t tmpfs failed: {done.stderr.decode().strip()}"
        try:
            data = mount / "data"
            if with_saves:
                shutil.copytree(ctx.base, data)
            fill_up(mount)
            run = ctx.run_game(ctx.asan, data, seconds=CASE_SECONDS, script=ctx.case_script)
            problems = run.problems() + no_write_problems(run, data) + state_problems(ctx, run.dump)
            for path in sorted(data.rglob("*")) if data.exists() else []:
                if ".tmp-" in path.name:
                    problems.append(f"a half-written temporary was left: {path.relative_to(data)}")
                elif path.name.endswith(".corrupt"):
                    problems.append(f"a save was set aside: {path.relative_to(data)}")
                elif path.is_file():
                    record, error = ctx.read_save(path)
                    if record is None:
                        problems.append(f"{path.relative_to(data)} does not read back: {error}")
                    elif with_saves and path.read_bytes() != (ctx.base / path.relative_to(data)).read_bytes():
                        problems.append(f"{path.relative_to(data)} changed on a full disk")
            return problems, None
        finally:
            subprocess.run(["umount", str(mount)], capture_output=True)
            shutil.rmtree(case, ignore_errors=True)

    for label, with_saves in (("saves present", True), ("first start", False)):
        problems, why = one(with_saves)
        if why:
            area.skip(label, why)
        else:
            area.result(label, problems)
    return area


# ---- 4. Kill loop -----------------------------------------------------------------------------


def price_of_slot(dump, slot):
    for lock in dump.get("unlocks", []):
        if lock["slot"] == slot:
            return lock["price"]
    return None


def card(dump, name):
    for c in dump.get("cards", []):
        if c["name"] == name:
            return c
    return {"rank": 0, "price": None}


def unlocked_slots(dump):
    return {lock["slot"] for lock in dump.get("unlocks", []) if lock["unlocked"]}


def cheapest_lock(dump):
    shown = [(lock["price"], lock["slot"]) for lock in dump.get("unlocks", [])
             if lock["visible"] and not lock["unlocked"]]
    return min(shown)[1] if shown else None


def saved_values(ctx, data):
    """The values in the save files as they are now (the last completed saves), and problems."""
    values, problems, commit = {}, [], None
    for path in sorted(data.rglob("*")):
        if path.name.endswith(".corrupt"):
            problems.append(f"a save was set aside after a kill: {path.relative_to(data)}")
            continue
        if not path.is_file() or ".tmp-" in path.name:
            continue
        record, error = ctx.read_save(path)
        if record is None:
            problems.append(f"{path.relative_to(data)} unreadable after a kill: {error}")
        elif path.parent.name == "Cref":
            values[record.get("ID")] = record.get("Value")
        elif record.get("record") == "MainSaveLoad":
            values["board"] = {s["ID"] for s in record.get("SavedPlacementReferences", []) if s["isUnlocked"]}
        elif record.get("record") == "MoneyCommit":
            commit = record
    # A change still pending is finished by the next start: what it says is what the saves hold.
    if commit is not None and commit.get("pending"):
        values["money"] = commit["money"]
        if commit.get("rankId"):
            values[commit["rankId"]] = commit["rank"]
        if commit.get("lastSeenId"):
            values[commit["lastSeenId"]] = max(values.get(commit["lastSeenId"], 0), commit["lastSeen"])
        if commit.get("slot", -1) >= 0:
            values["board"] = values.get("board", set()) | {commit["slot"]}
    return values, problems


class Chain:
    """One data folder that rounds of kills play on, one after the other."""

    def __init__(self, ctx, index, initially_unlocked, length):
        self.ctx, self.index, self.length = ctx, index, length
        self.retries = 0
        self.data = ctx.mkdtemp() / "data"
        self.initially_unlocked = initially_unlocked
        ctx.seed_money(self.data, CHAIN_MONEY)
        self.state = None
        self.purchases = 0

    def check_start(self):
        run = self.ctx.run_game(self.ctx.dev, self.data, seconds=CHECK_SECONDS)
        problems = run.problems()
        if run.lines():
            problems.append(f"the start after the kill complained: {' | '.join(run.lines())[:300]}")
        if run.dump is not None:
            # A payout in the start's last frames must be saved before it exits; the next round
            # begins from the saved amount, so that is what it is compared with.
            saved, _ = self.ctx.read_save(self.data / "Cref/money.sav")
            if saved is not None and run.dump["money"] > saved["Value"]:
                problems.append(f"the start ended with money {run.dump['money']}, "
                                f"its save holds {saved['Value']}")
                run.dump["money"] = saved["Value"]
        return run.dump, problems

    def start(self):
        self.state, problems = self.check_start()
        return problems

    def round(self, frac):
        """One kill at `frac` of the session's length; returns the moment and the problems."""
        problems = []
        for _ in range(KILL_TRIES):
            moment = self.length * (KILL_FIRST + (KILL_LAST - KILL_FIRST) * frac)
            lock = cheapest_lock(self.state)
            ended_at, session_problems = self.session(moment, lock)
            problems += session_problems + self.check_after(lock)
            if ended_at is None:
                return moment, problems
            # The machine runs faster than when the session was measured: aim by this run's length.
            self.length = min(self.length, ended_at)
            self.retries += 1
        problems.append(f"the run ended before its kill in {KILL_TRIES} tries")
        return moment, problems

    def session(self, moment, lock):
        """Plays a session and kills it `moment` s in; returns when it ended by itself (or None)."""
        ctx = self.ctx
        script = ctx.write_json(f"session-{self.index}.json", session_script(lock))
        err_path = self.data.parent / "session.err"
        problems, ended_at = [], None
        with open(err_path, "wb") as err:
            p = subprocess.Popen([str(ctx.dev), "--headless", "--data-dir", str(self.data),
                                  "--now", str(FIXED_NOW), "--seconds", str(SESSION_SECONDS),
                                  "--dt", str(SESSION_DT), "--script", str(script)],
                                 stdout=subprocess.DEVNULL, stderr=err, env=ctx.env, cwd=ctx.root)
            began = time.monotonic()
            while p.poll() is None:
                left = moment - (time.monotonic() - began)
                if left <= 0:
                    break
                time.sleep(min(left, POLL_STEP))
            if p.returncode is not None:
                ended_at = time.monotonic() - began
                if p.returncode != 0:
                    problems.append(f"the session ended with exit code {p.returncode}")
            else:
                os.kill(p.pid, signal.SIGKILL)
                rc = p.wait()
                if rc != -signal.SIGKILL:
                    problems.append(f"the run ended with {rc}, not by the kill")
        session_err = err_path.read_text(errors="replace").strip()
        if session_err:
            problems.append(f"the killed run complained: {session_err[:300]}")
        return ended_at, problems

    def check_after(self, lock):
        """Reads the saves the session left, starts the game on them and compares."""
        saved, problems = saved_values(self.ctx, self.data)
        state, start_problems = self.check_start()
        problems += start_problems
        if state is None:
            return problems
        problems += state_problems(self.ctx, state)
        problems += self.compare(self.state, state, saved, lock)
        self.state = state
        return problems

    def compare(self, prev, state, saved, lock):
        problems, spent = [], 0.0
        crefs = crefs_of(state)
        # The start must come back with the last completed saves. The purchase counter is not among
        # them: it follows from the board's bought slots (checked below).
        for name in ("speedUpgrade", "addCardRank"):
            if name in saved and crefs.get(name) != saved[name]:
                problems.append(f"{name} came back as {crefs.get(name)}, its save holds {saved[name]}")
        with_locks = {lock["slot"] for lock in state.get("unlocks", [])}
        relocked = (saved.get("board", set()) & with_locks) - unlocked_slots(state)
        if relocked:
            problems.append(f"slots unlocked in the board save came back locked: {sorted(relocked)}")
        if "money" in saved and state["money"] < saved["money"]:
            problems.append(f"money came back as {state['money']}, its save holds {saved['money']}")
        # A rank goes up by the one purchase the session tries, never down.
        for name in ("speed", "add"):
            before, after = card(prev, name), card(state, name)
            step = after["rank"] - before["rank"]
            if step < 0 or step > 1:
                problems.append(f"the {name} card went from rank {before['rank']} to {after['rank']}")
            elif step == 1:
                spent += before["price"]
                self.purchases += 1
        before, after = unlocked_slots(prev), unlocked_slots(state)
        if before - after:
            problems.append(f"bought slots were lost: {sorted(before - after)}")
        new = after - before
        if new - ({lock} if lock is not None else set()):
            problems.append(f"slots unlocked that the session did not buy: {sorted(new)}")
        elif new:
            spent += price_of_slot(prev, lock)
            self.purchases += 1
        bought = len(after - self.initially_unlocked)
        if bought != state.get("unlockCounter"):
            problems.append(f"the board has {bought} bought slots, the purchase counter says "
                            f"{state.get('unlockCounter')}")
        rank = crefs.get("speedUpgrade")
        speed = state.get("pulse", {}).get("speed")
        speeds = self.ctx.speed_list
        if isinstance(rank, int) and 0 <= rank < len(speeds) and speed is not None:
            if abs(speed - speeds[rank]) > 1e-5:
                problems.append(f"the pulse speed {speed} is not the speed of rank {rank}")
        # Money only grows by payouts and falls by the purchases that are kept.
        if state["money"] + spent < prev["money"] - 1e-9:
            problems.append(f"money went backwards: {prev['money']} before, {state['money']} after, "
                            f"{spent} spent on kept purchases")
        return problems


def measure_session(ctx):
    """Real length of a whole session on a seeded folder, its last run, and a fresh start's state."""
    data = ctx.mkdtemp() / "data"
    ctx.seed_money(data, CHAIN_MONEY)
    fresh = ctx.run_game(ctx.dev, data, seconds=CHECK_SECONDS)
    script = ctx.write_json("session-measure.json", session_script(cheapest_lock(fresh.dump or {})))
    # The shortest of a few runs: a kill planned late in the run must still find it alive.
    lengths = []
    for _ in range(MEASURE_RUNS):
        began = time.monotonic()
        run = ctx.run_game(ctx.dev, data, seconds=SESSION_SECONDS, dt=SESSION_DT, script=script, timeout=600)
        lengths.append(time.monotonic() - began)
        if run.problems() or run.lines():
            break
    shutil.rmtree(data.parent, ignore_errors=True)
    return min(lengths), run, fresh


def kill_loop(ctx):
    rounds = KILL_ROUNDS[ctx.mode]
    area = Area(f"4. kill -9 loop (dev build, {rounds} rounds on {KILL_CHAINS} data folders)")
    length, whole, fresh = measure_session(ctx)
    problems = whole.problems() + fresh.problems()
    if problems or whole.lines():
        area.result("one whole session", problems + whole.lines())
        return area
    area.note(f"one whole session: {whole.dump['frames']} frames in {length:.2f} s; "
              f"kills between {KILL_FIRST * length:.2f} s and {KILL_LAST * length:.2f} s")
    initially_unlocked = unlocked_slots(fresh.dump)
    chains = [Chain(ctx, i, initially_unlocked, length) for i in range(KILL_CHAINS)]

    def play(chain):
        problems = chain.start()
        if problems:
            area.result(f"chain {chain.index}: first start", problems)
            return
        for r in range(chain.index, rounds, KILL_CHAINS):
            if STOP.is_set():
                return
            moment, problems = chain.round((r * GOLDEN) % 1.0)
            area.result(f"round {r} (chain {chain.index}, kill at {moment:.2f} s)", problems)

    with concurrent.futures.ThreadPoolExecutor(max_workers=KILL_CHAINS) as pool:
        list(pool.map(play, chains))
    area.note(f"purchases seen kept across the kills: {sum(c.purchases for c in chains)}")
    retries = sum(c.retries for c in chains)
    if retries:
        area.note(f"{retries} sessions ended before their kill and were checked as whole runs; "
                  f"their rounds were tried again aimed by the shorter length")
    for chain in chains:
        shutil.rmtree(chain.data.parent, ignore_errors=True)
    return area


# ---- 7. A kill before every save ----------------------------------------------------------------


def kill_before_every_save(ctx):
    area = Area("7. a kill just before every save of a session (dev build)")
    if not ctx.kill_shim.exists():
        area.skip("kill sweep", f"{ctx.kill_shim} is not built (the tests are off in build/dev)")
        return area
    work = ctx.mkdtemp()
    tools = kill_sweep.Tools(ctx.dev, ctx.save_tool, ctx.kill_shim, env=ctx.env)
    started = time.monotonic()
    try:
        tried, failures, notes = kill_sweep.sweep(tools, work, jobs=JOBS)
    except RuntimeError as e:
        area.result("kill sweep", [str(e)])
        return area
    finally:
        shutil.rmtree(work, ignore_errors=True)
    failed = dict(failures)
    for n in range(1, tried + 1):
        name = next((case for case in failed if case.startswith(f"kill before rename {n} ")), None)
        area.result(name or f"kill before rename {n}", failed.get(name, []) if name else [])
    for note in notes:
        area.note(note)
    area.note(f"{tried} kills and restarts in {time.monotonic() - started:.0f} s")
    return area


# ---- 8. The clock moved back and forth --------------------------------------------------------

# Each cycle moves the clock two hours ahead (the cap of earnings while away), back, and ahead again.
CLOCK_CYCLES = {"quick": 2, "full": 10}
CLOCK_STEP = 7200


def clock_cycles(ctx):
    cycles = CLOCK_CYCLES[ctx.mode]
    area = Area(f"8. the clock moved back and forth ({cycles} cycles, dev build)")
    data = ctx.mkdtemp() / "data"
    shutil.copytree(ctx.base, data)
    now, paid, problems = FIXED_NOW, [], []
    try:
        for cycle in range(cycles):
            for label, clock in (("ahead", now + CLOCK_STEP), ("back", now), ("ahead again", now + CLOCK_STEP)):
                cmd = [str(ctx.dev), "--headless", "--data-dir", str(data), "--now", str(clock),
                       "--seconds", "3.4", "--dump-state", "-"]
                p = subprocess.run(cmd, capture_output=True, timeout=CASE_TIMEOUT, env=ctx.env, cwd=ctx.root)
                run = Run(p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace"))
                problems += run.problems() + [f"cycle {cycle} {label}: {line}" for line in run.lines()]
                if run.dump is None:
                    break
                paid.append((cycle, label, run.dump["away"]["paidThisRun"], run.dump["away"]["lastSeen"]))
            now += CLOCK_STEP
        # Every step ahead past all time seen so far pays; every other step pays nothing.
        for cycle, label, amount, _ in paid:
            if label == "ahead" and not amount > 0:
                problems.append(f"cycle {cycle}: two hours past every time seen paid nothing")
            if label != "ahead" and amount != 0:
                problems.append(f"cycle {cycle} {label}: paid {amount} for time already paid")
        seen = [s for *_, s in paid]
        if any(b < a for a, b in zip(seen, seen[1:])):
            problems.append(f"the last-seen time went back: {seen}")
        area.result(f"{cycles} cycles of ahead, back, ahead again", problems)
        area.note(f"paid {sum(1 for *_, amount, _ in paid if amount > 0)} of {len(paid)} starts")
    finally:
        shutil.rmtree(data.parent, ignore_errors=True)
    return area


# ---- 9. Something else where the save folder goes -----------------------------------------------


def save_folder_replaced(ctx):
    area = Area("9. no folder where the save folder goes (asan build)")

    def plain_file(target, case):
        target.write_bytes(b"not a folder")
        return ("bytes", b"not a folder")

    def link_to_file(target, case):
        (case / "elsewhere").write_bytes(b"x")
        os.symlink(case / "elsewhere", target)
        return ("link", str(case / "elsewhere"))

    def fifo(target, case):
        os.mkfifo(target)
        return ("fifo",)

    def dangling(target, case):
        os.symlink(case / "nowhere", target)
        return ("link", str(case / "nowhere"))

    def one(make):
        case = ctx.mkdtemp()
        try:
            data = case / "data"
            shutil.copytree(ctx.base, data)
            shutil.rmtree(data / "Cref")
            kept = make(data / "Cref", case)
            run = ctx.run_game(ctx.asan, data, seconds=CASE_SECONDS, script=ctx.case_script)
            problems = run.problems() + state_problems(ctx, run.dump)
            lines = run.lines()
            if len(lines) != 1 or f"{data}/Cref:" not in lines[0]:
                problems.append(f"expected one line naming the folder, got {len(lines)}: {' | '.join(lines)[:300]}")
            if any(NO_WRITE in line or "can be written" in line for line in lines):
                problems.append("saving was said to fail or to work again")
            aside = data / "Cref.corrupt"
            if not os.path.lexists(aside):
                problems.append("not set aside as Cref.corrupt")
            else:
                wrong = check_kept_aside(aside, kept)
                if wrong:
                    problems.append(wrong)
            if not (data / "Cref").is_dir() or (data / "Cref").is_symlink():
                problems.append("no save folder was made afresh")
            else:
                # The money is gone with the folder, so the case buys nothing; what it earns is saved.
                for name in ("money.sav", "moneyReal.sav", "unlockLevel.sav"):
                    record, error = ctx.read_save(data / "Cref" / name)
                    if record is None:
                        problems.append(f"Cref/{name} was not saved afresh: {error}")
            return problems
        finally:
            shutil.rmtree(case, ignore_errors=True)

    for label, make in (("a plain file", plain_file), ("a symlink to a file", link_to_file),
                        ("a FIFO", fifo), ("a dangling symlink", dangling)):
        area.result(f"{label} named Cref", one(make))
    return area


# ---- 10. The kit's hostile saves ---------------------------------------------------------------

# The kit level's leaderboard counts and scores, each saved at values no game writes.
KIT_HOSTILE = [("nuberOfUser", 2_000_000_000), ("nuberOfUser", -1), ("maxScoreClampValue", 2**31 - 1),
               ("maxScoreClampValue", -5), ("playerTotalScore", 2**31 - 1), ("playerTotalScore", -1),
               ("playerMaxLevelScore", -1), ("playerInLevelScore", 2**31 - 1)]
KIT_SCORE_LIMIT = 1_000_000_000
KIT_TABLE_LIMIT = 100_000


def kit_script():
    """The kit level's five clicks (the win) and R, which reveals the leaderboard."""
    events = [{"t": 3.5, "tap": {"x": 270, "y": 600}}]
    events += [{"t": round(3.8 + 0.2 * i, 2), "tap": {"x": 150 + 50 * i, "y": 500}} for i in range(5)]
    return events + [{"t": 5.0, "key": "r"}]


def kit_hostile_saves(ctx):
    area = Area("10. the kit's hostile saves (asan build)")
    level = ctx.root / "assets/levels/kit.json"
    script = ctx.write_json("kit.json", kit_script())

    def one(name, value):
        case = ctx.mkdtemp()
        try:
            data = case / "data"
            (data / "Cref").mkdir(parents=True)
            ctx.write_save(data / "Cref" / f"{name}.sav", {"record": "CrefINTSaveReference", "Value": value, "ID": name})
            cmd = [str(ctx.asan), "--headless", "--data-dir", str(data), "--now", str(FIXED_NOW), "--level",
                   str(level), "--seconds", "6", "--script", str(script), "--dump-state", "-"]
            try:
                p = subprocess.run(cmd, capture_output=True, timeout=CASE_TIMEOUT, env=ctx.env, cwd=ctx.root)
                run = Run(p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace"))
            except subprocess.TimeoutExpired:
                return ["hung: no exit within the time limit"]
            problems = run.problems()
            lines = run.lines()
            if len(lines) != 1 or f"{data}/Cref/{name}.sav" not in lines[0]:
                problems.append(f"expected one line naming Cref/{name}.sav, got {len(lines)}: {' | '.join(lines)[:300]}")
            if not (data / "Cref" / f"{name}.sav.corrupt").exists():
                problems.append("not set aside as .corrupt")
            board = (run.dump or {}).get("kit", {}).get("leaderboard")
            if not board:
                return problems + ["no leaderboard in the state dump"]
            if not 24 <= board["tableSize"] <= KIT_TABLE_LIMIT:
                problems.append(f"a table of {board['tableSize']} competitors")
            for row in board["rows"]:
                if not isinstance(row["score"], int) or not 0 <= row["score"] <= KIT_SCORE_LIMIT:
                    problems.append(f"a row scores {row['score']!r}")
                    break
            kit = run.dump["kit"]
            for key in ("totalScore", "bestScore"):
                if not 0 <= kit[key] <= KIT_SCORE_LIMIT:
                    problems.append(f"{key} is {kit[key]}")
            if kit["totalScore"] == 0 and board["newRank"] == 0 and board["tableSize"] > 24:
                problems.append("a player with no score ranks first")
            return problems
        finally:
            shutil.rmtree(case, ignore_errors=True)

    run_parallel(area, [(f"{name} saved as {value}", lambda n=name, v=value: one(n, v)) for name, value in KIT_HOSTILE])
    return area


# ---- 5. Soak ----------------------------------------------------------------------------------


def soak(ctx):
    frames = SOAK_FRAMES[ctx.mode]
    area = Area(f"5. soak (asan build, {frames} frames)")
    script = ctx.write_json("soak.json", soak_script(frames))
    data = ctx.mkdtemp() / "data"
    began = time.monotonic()
    run = ctx.run_game(ctx.asan, data, frames=frames, script=script, timeout=SOAK_TIMEOUT)
    took = time.monotonic() - began
    problems = run.problems() + state_problems(ctx, run.dump)
    if run.lines() and not run.hung:
        problems.append(f"output: {' | '.join(run.lines())[:300]}")
    if run.dump is not None and run.dump.get("frames") != frames:
        problems.append(f"played {run.dump.get('frames')} frames")
    area.result(f"{frames} frames", problems)
    if run.dump is not None:
        area.note(f"{took:.0f} s ({frames / took:.0f} frames/s); money {run.dump['money']}, "
                  f"slots bought {run.dump.get('unlockCounter')}, "
                  f"card ranks {[c['rank'] for c in run.dump.get('cards', [])]}")
    shutil.rmtree(data.parent, ignore_errors=True)
    return area


# ---- 6. Browser storage -----------------------------------------------------------------------


def browser_storage(ctx):
    area = Area("6. damaged browser storage (web/tests/storage.test.mjs)")
    tests = ctx.root / "web/tests/storage.test.mjs"
    # The browser's side of damaged saves has its own tests; they run here once they exist.
    if not tests.exists():
        area.skip("storage.test.mjs", "web/tests/storage.test.mjs is not in the tree yet")
        return area
    web = ctx.root / "build/web"
    if not (web / "orbisk.html").exists():
        for cmd in (["scripts/configure.sh", "web"], ["cmake", "--build", "--preset", "web", "-j", str(JOBS)]):
            if subprocess.run(cmd, cwd=ctx.root).returncode != 0:
                area.result("web build", [f"{' '.join(cmd)} failed"])
                return area
    if not (ctx.root / "web/node_modules/playwright-core").exists():
        env = dict(ctx.env, PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD="1")
        if subprocess.run(["npm", "ci", "--no-audit", "--no-fund"], cwd=ctx.root / "web", env=env).returncode:
            area.result("npm ci", ["npm ci failed in web/"])
            return area
    env = dict(ctx.env, ORBISK_WEB_DIR=str(web))
    p = subprocess.run(["node", "--test", "tests/storage.test.mjs"], cwd=ctx.root / "web", env=env,
                       capture_output=True, timeout=1200)
    out = p.stdout.decode(errors="replace")
    counts = {k: int(v) for k, v in re.findall(r"^# (pass|fail|skipped|cancelled) (\d+)", out, re.M)}
    for i in range(counts.get("pass", 0)):
        area.result(f"browser test {i}", [])
    failed = re.findall(r"^not ok \d+ - (.*)$", out, re.M)
    for name in failed:
        area.result(name, ["failed in the browser (see node --test output)"])
    for i in range(counts.get("skipped", 0)):
        area.skip(f"browser test {i}", "skipped by the test file")
    if p.returncode != 0 and not failed:
        area.result("node --test", [f"exit {p.returncode}: {p.stderr.decode(errors='replace')[-300:]}"])
    return area


# ---- Main -------------------------------------------------------------------------------------


AREAS = {"hostile": hostile_saves, "readonly": read_only_folder, "fullfs": full_file_system,
         "kill": kill_loop, "soak": soak, "browser": browser_storage, "saves": kill_before_every_save,
         "clock": clock_cycles, "folder": save_folder_replaced, "kit": kit_hostile_saves}


def stop(signum, frame):
    STOP.set()
    raise SystemExit(128 + signum)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("mode", choices=("quick", "full"))
    parser.add_argument("--root", required=True)
    parser.add_argument("--only", action="append", choices=sorted(AREAS), help="run only these areas")
    parser.add_argument("--skip", action="append", default=[], choices=sorted(AREAS),
                        help="leave these areas out (reported as skipped)")
    parser.add_argument("--verbose", action="store_true", help="show every failed case")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    ctx = Context(args.mode, args.root)
    started = time.monotonic()
    try:
        ctx.case_script = ctx.write_json("case.json", case_script())
        try:
            ctx.base, ctx.kinds, ctx.records = make_base(ctx)
        except RuntimeError as e:
            print(f"reliability: {e}")
            return 1
        os.chmod(ctx.base, 0o755)
        areas = []
        for name, fn in AREAS.items():
            if args.only and name not in args.only:
                continue
            if name in args.skip:
                area = Area(name)
                area.skip(name, "left out with --skip on the command line")
            else:
                area = fn(ctx)
            area.report(shown=len(area.failures) if args.verbose else SHOWN_FAILURES)
            areas.append(area)
    finally:
        shutil.rmtree(ctx.work, ignore_errors=True)
    failed = sum(len(a.failures) for a in areas)
    print(f"== reliability {args.mode}: {sum(a.tried for a in areas)} cases, {failed} failed, "
          f"{sum(len(a.skips) for a in areas)} skipped, {time.monotonic() - started:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
