#!/usr/bin/env python3
"""Tunewright's benchmark suite: every figure is a ratio against a floor measured in the same run.

  commands   every command of the command-line companion, each on a scratch copy of the demo game
             folder against its floor program (bench/floor/), interleaved; wall and CPU time,
             instructions (callgrind) and flushes (strace)
  scaling    generated fixtures at x1, x10 and x100 and the growth of the time per x10 step (the
             pack checker, lint_wizard, among them on long chains of steps; see chain_wizard.py)
  window     exec -> landing painted, the program against a bare WebKitGTK window loading the same
             page files, each run under its own Xvfb, interleaved; memory on the landing and on a
             wizard step with a clip

Prints a table and writes build/bench/results.json. Nothing here asserts a time: it measures.
Run through scripts/bench.sh, which installs what it needs and builds the programs.
"""

import argparse
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from chain_wizard import chain_wizard

ROOT = Path(__file__).resolve().parent.parent
DEMO = ROOT / "examples" / "demo-game"
DIST = ROOT / "dist"
COMMANDS = ["bootstrap_runtime", "load_wizard", "apply_outputs", "load_controls", "save_keybinds",
            "reset_controls", "preview_outputs", "lint_wizard", "list_backups", "restore_backup",
            "remember_answers", "recall_answers"]


# ---------- Running one process ----------

def spawn(argv, cwd, stdout_path):
    """Runs argv in cwd with stdout to a file; returns (wall ms, CPU ms, exit status)."""
    out = os.open(stdout_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    here = os.getcwd()
    os.chdir(cwd)
    try:
        start = time.perf_counter_ns()
        pid = os.posix_spawn(argv[0], argv, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, out, 1)])
        _, status, usage = os.wait4(pid, 0)
        wall = (time.perf_counter_ns() - start) / 1e6
    finally:
        os.chdir(here)
        os.close(out)
    return wall, (usage.ru_utime + usage.ru_stime) * 1000.0, os.waitstatus_to_exitcode(status)


def quartiles(values):
    ordered = sorted(values)
    if len(ordered) == 1:
        return ordered[0], ordered[0], ordered[0]
    q = statistics.quantiles(ordered, n=4, method="inclusive")
    return q[0], q[1], q[2]


def summary(values):
    low, median, high = quartiles(values)
    return {"median": median, "p25": low, "p75": high, "n": len(values)}


# ---------- Scratch game folders and what the program writes there ----------

def snapshot(folder):
    state = {}
    for path in folder.rglob("*"):
        if path.is_file():
            info = path.stat()
            state[str(path.relative_to(folder))] = (info.st_ino, info.st_mtime_ns)
    return state


def write_expected(path, reply, files):
    with open(path, "wb") as out:
        for name, data in [("reply", reply)] + files:
            out.write(f"{name}\n{len(data)}\n".encode() + data)


def floor_program(build, command):
    """The floor of a command, built first when the build folder lacks it (scripts/bench.sh
    builds the floors it knows of by name)."""
    floor = build / f"floor_{command}"
    if not floor.exists():
        print(f"Building floor_{command} in {build}", flush=True)
        subprocess.run(["cmake", "--build", str(build), "--target", f"floor_{command}"], check=True,
                       stdout=subprocess.DEVNULL)
    return floor


# The kept answers name the second they were saved in; a run may end in the next second.
SAVED_AT = re.compile(rb'"saved": "[^"]*"')


def same_written(a, b):
    return SAVED_AT.sub(b"", a) == SAVED_AT.sub(b"", b)


class Case:
    """One command on one game folder: the program and its floor, ready to run alternately."""

    def __init__(self, name, command, game, args, build, work, before_run=None):
        self.name, self.command, self.game, self.args = name, command, game, args
        self.work = work
        # Puts back what a run takes away that the next run needs (a restore's pruned sets);
        # untimed.
        self.before_run = before_run or (lambda: None)
        work.mkdir(parents=True, exist_ok=True)
        shutil.copy2(build / "tunewright-cli", game / "tunewright-cli")
        shutil.copy2(floor_program(build, command), game / f"floor_{command}")
        self.expected = work / "expected"
        extra = [json.dumps(args)] if args is not None else []
        self.program = [str(game / "tunewright-cli"), command] + extra
        self.floor = [str(game / f"floor_{command}"), str(self.expected)] + extra
        self.capture()

    def capture(self):
        self.before_run()
        before = snapshot(self.game)
        reply_path = self.work / "reply"
        _, _, status = spawn(self.program, self.game, reply_path)
        reply = reply_path.read_bytes()
        if status != 0:
            raise SystemExit(f"{self.name}: the program failed ({status}): {reply[:300]!r}")
        after = snapshot(self.game)
        changed = sorted(name for name, state in after.items()
                         if before.get(name) != state and not name.endswith(".tmp"))
        # A save keeps what it replaces in a backup set named by the time it was made; a floor
        # makes a set of its own each run, with the program's manifest bytes.
        backups = "quickforge/backups/"
        written = [name for name in changed if not name.startswith(backups)]
        manifests = [name for name in changed if name.startswith(backups) and name.endswith("/manifest.json")]
        self.files = [(name, (self.game / name).read_bytes()) for name in written]
        extra = [("backup-manifest", (self.game / manifests[-1]).read_bytes())] if manifests else []
        write_expected(self.expected, reply, self.files + extra)
        self.reply = reply
        # Both must leave the same bytes: the program again (the folder is now in its steady
        # state) and the floor.
        for label, argv in (("program", self.program), ("floor", self.floor)):
            self.before_run()
            _, _, status = spawn(argv, self.game, reply_path)
            if status != 0 or reply_path.read_bytes() != reply:
                raise SystemExit(f"{self.name}: the {label} did not print the program's reply "
                                 f"(status {status}): {reply_path.read_bytes()[:300]!r}")
            for name, data in self.files:
                if not same_written((self.game / name).read_bytes(), data):
                    raise SystemExit(f"{self.name}: the {label} left other bytes in {name}")

    def run(self, which):
        argv = self.program if which == "program" else self.floor
        self.before_run()
        wall, cpu, status = spawn(argv, self.game, self.work / f"out-{which}")
        if status != 0:
            raise SystemExit(f"{self.name}: the {which} failed with status {status}")
        return wall, cpu


def interleave(cases, variants, runs, seed):
    """Runs every (case, variant) `runs` times, the order shuffled in every round."""
    rng = random.Random(seed)
    samples = {(case.name, variant): {"wall": [], "cpu": []} for case in cases for variant in variants}
    for _ in range(runs):
        order = [(case, variant) for case in cases for variant in variants]
        rng.shuffle(order)
        for case, variant in order:
            wall, cpu = case.run(variant)
            samples[(case.name, variant)]["wall"].append(wall)
            samples[(case.name, variant)]["cpu"].append(cpu)
    return samples


def paired_ratio(program, floor):
    """Median and quartiles of the per-round ratios (rounds are interleaved, so each pair saw
    the same machine)."""
    return summary([p / f for p, f in zip(program, floor) if f > 0])


def fresh_game(work, name, source=DEMO):
    game = work / name / "game"
    if game.exists():
        shutil.rmtree(game)
    shutil.copytree(source, game, symlinks=True)
    return game


# ---------- Instructions and flushes ----------

def instructions(argv, cwd, work, before_run=lambda: None):
    before_run()
    log = work / "callgrind.log"
    command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={work / 'callgrind.out'}",
               f"--log-file={log}"] + argv
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, check=False)
    found = re.search(r"Collected\s*:\s*(\d+)", log.read_text())
    return int(found.group(1)) if found else None


def flushes(argv, cwd, work, before_run=lambda: None):
    before_run()
    log = work / "strace.log"
    subprocess.run(["strace", "-f", "-c", "-o", str(log), "-e", "trace=fsync,fdatasync,sync_file_range,syncfs"]
                   + argv, cwd=cwd, stdout=subprocess.DEVNULL, check=False)
    total = 0
    for line in log.read_text().splitlines():
        fields = line.split()
        if fields and fields[-1] in ("fsync", "fdatasync", "sync_file_range", "syncfs"):
            total += int(fields[3]) if len(fields) >= 5 else int(fields[2])
    return total


# ---------- The commands on the demo folder ----------

def demo_arguments(build, work):
    """The arguments the page would send: the first option of every step, and the view's own
    bindings."""
    game = fresh_game(work, "arguments")
    cli = str(build / "tunewright-cli")
    wizard = json.loads(subprocess.run([cli, "load_wizard"], cwd=game, capture_output=True,
                                       check=True).stdout)
    ops = [op for step in wizard["steps"] for op in step["options"][0]["writes"]]
    view = json.loads(subprocess.run([cli, "load_controls"], cwd=game, capture_output=True,
                                     check=True).stdout)
    return ops, view["bindings"]


def run_cli(build, game, command, args=None):
    extra = [json.dumps(args)] if args is not None else []
    return json.loads(subprocess.run([str(build / "tunewright-cli"), command] + extra, cwd=game,
                                     capture_output=True, check=True).stdout)


BACKUPS = Path("quickforge") / "backups"


def keep_sets(game, names):
    """A copy of the named backup sets, and the untimed step that puts back any a run pruned."""
    kept = game.parent / "kept-sets"
    shutil.rmtree(kept, ignore_errors=True)
    for name in names:
        shutil.copytree(game / BACKUPS / name, kept / name)

    def put_back():
        for name in names:
            if not (game / BACKUPS / name).exists():
                shutil.copytree(kept / name, game / BACKUPS / name)
    return put_back


def many_sets(game, count):
    """`count` backup sets, each a copy of the folder's newest (a save of the demo's first
    options), under ids a millisecond apart in the past, so that the save's own is the newest."""
    newest = max(p.name for p in (game / BACKUPS).iterdir())
    names = []
    for i in range(count):
        name = f"2020-01-01T00-00-{i // 1000:02d}.{i % 1000:03d}Z"
        if not (game / BACKUPS / name).exists():
            shutil.copytree(game / BACKUPS / newest, game / BACKUPS / name)
        names.append(name)
    return names


def command_cases(build, work, prefix="", make_game=None):
    ops, bindings = demo_arguments(build, work)
    answers = {step["id"]: step["options"][0]["id"]
               for step in run_cli(build, fresh_game(work, "answers"), "load_wizard")["steps"]}
    cases = []
    for command in COMMANDS:
        name = prefix + command
        game = make_game(name) if make_game else fresh_game(work, name)
        args = None
        before_run = None
        if command in ("apply_outputs", "preview_outputs"):
            args = {"outputRoot": str(game), "ops": ops}
        elif command == "save_keybinds":
            args = {"bindings": bindings}
        elif command == "remember_answers":
            args = {"answers": answers}
        elif command == "recall_answers":
            run_cli(build, game, "remember_answers", {"answers": answers})
        elif command in ("list_backups", "restore_backup"):
            # Two saves: a set to list or restore, and one after it, so a restore changes files.
            run_cli(build, game, "apply_outputs", {"outputRoot": str(game), "ops": ops})
            restored = run_cli(build, game, "list_backups")[0]["id"]
            run_cli(build, game, "reset_controls")
            if command == "restore_backup":
                args = {"id": restored}
                before_run = keep_sets(game, [restored])
        cases.append(Case(name, command, game, args, build, work / name, before_run))
    return cases


def bench_commands(build, work, runs, quick):
    cases = command_cases(build, work)
    samples = interleave(cases, ["program", "floor"], runs, seed=1)
    results = []
    for case in cases:
        program = samples[(case.name, "program")]
        floor = samples[(case.name, "floor")]
        row = {
            "command": case.name,
            "files_written": len(case.files),
            "program_wall_ms": summary(program["wall"]),
            "floor_wall_ms": summary(floor["wall"]),
            "ratio_wall": paired_ratio(program["wall"], floor["wall"]),
            "program_cpu_ms": summary(program["cpu"]),
            "floor_cpu_ms": summary(floor["cpu"]),
            "ratio_cpu": paired_ratio(program["cpu"], floor["cpu"]),
        }
        row["flushes_program"] = flushes(case.program, case.game, case.work, case.before_run)
        row["flushes_floor"] = flushes(case.floor, case.game, case.work, case.before_run)
        if not quick:
            row["instructions_program"] = instructions(case.program, case.game, case.work, case.before_run)
            row["instructions_floor"] = instructions(case.floor, case.game, case.work, case.before_run)
            if row["instructions_program"] and row["instructions_floor"]:
                row["ratio_instructions"] = row["instructions_program"] / row["instructions_floor"]
        results.append(row)
    return results


# ---------- Scaling ----------

def generated_wizard(k):
    """8k steps of 4 options; writes to plain files and to the mods' own settings, show_if and
    presets as the demo uses them."""
    lines = ['[meta]', 'title = "Generated"', '']
    steps = 8 * k
    for s in range(steps):
        lines += ['[[steps]]', f'id = "step_{s}"', f'question = "Question {s}?"']
        if s % 4 == 3:
            lines.append(f'show_if = {{ step_{s - 1} = ["option_0", "option_1"] }}')
        lines.append('')
        for o in range(4):
            lines += ['[[steps.options]]', f'id = "option_{o}"', f'label = "Option {o} of {s}"',
                      f'description = "What option {o} of step {s} does."',
                      f'image = "assets/step_{s}_{o}.jpg"']
            if s % 4 == 0 and s + 1 < steps:
                lines.append(f'presets = {{ step_{s + 1} = "option_{o}" }}')
            lines += ['writes = [',
                      f'  {{ file = "settings/file_{s % 16}.json", path = "step_{s}.choice", value = "{o}", type = "number" }},',
                      f'  {{ file = "settings/file_{s % 16}.json", path = "step_{s}.tags", add = ["o{o}"], remove = ["x"] }},',
                      '  { file = "mod_config/kvtr_cheats.json", path = "fly", value = "On" },',
                      ']', '']
    return "\n".join(lines) + "\n"


def generated_catalogue(k):
    catalogue = json.loads((DEMO / "quickforge" / "keybind_actions.json").read_text())
    base = catalogue["actions"]
    actions = []
    for i in range(16 * k):
        action = dict(base[i % len(base)])
        action.update(slot=1000 + i, id=f"action_{i}", label=f"Action {i}", default=1000 + i)
        actions.append(action)
    catalogue["actions"] = actions
    return catalogue


def scaling_fixtures(build, work):
    """(fixture name, command, what grows, builder(k) -> (game, args)) for k in 1, 10, 100."""

    def wizard(k, name):
        game = fresh_game(work, name)
        (game / "quickforge" / "wizard.toml").write_text(generated_wizard(k))
        return game, None

    # The companion takes its arguments on the command line, where one argument may hold at most
    # 128 KiB: the operations are kept short so that x100 still fits.
    def apply_files(k, name):
        game = fresh_game(work, name)
        shutil.rmtree(game / "mods")
        (game / "mods").mkdir()
        ops = []
        for f in range(k):
            file = f"data/f{f}.json"
            for j in range(6):
                ops.append({"file": file, "path": f"s{j % 3}.k{j}", "value": str(j), "type": "number"})
            ops.append({"file": file, "path": "tags", "add": ["a", "b"], "remove": ["c"]})
            ops.append({"file": file, "path": "name", "value": f"file {f}"})
        return game, {"outputRoot": str(game), "ops": ops}

    def apply_one_file(k, name):
        game = fresh_game(work, name)
        shutil.rmtree(game / "mods")
        (game / "mods").mkdir()
        ops = []
        for i in range(16 * k):
            if i % 2:
                ops.append({"file": "big.json", "path": "list", "add": [f"i{i}"]})
            else:
                ops.append({"file": "big.json", "path": f"g{i % 16}.k{i}", "value": str(i), "type": "number"})
        return game, {"outputRoot": str(game), "ops": ops}

    def controls(k, name, with_args):
        game = fresh_game(work, name)
        catalogue = generated_catalogue(k)
        (game / "quickforge" / "keybind_actions.json").write_text(json.dumps(catalogue, indent=2))
        bindings = {str(a["slot"]): 5000 + a["slot"] for a in catalogue["actions"]}
        (game / "quickforge" / "keybinds.json").write_text(
            json.dumps({"version": 1, "bindings": bindings}, indent=2))
        return game, ({"bindings": bindings} if with_args else None)

    # The pack checker follows what each answer can show; on a chain each step waits for its
    # neighbour's answer. x100 is about the largest wizard.toml the loader takes (4 MiB).
    def chain(k, name, order):
        game = fresh_game(work, name)
        (game / "quickforge" / "wizard.toml").write_text(chain_wizard(250 * k, order))
        return game, None

    def settings(k, name):
        game = fresh_game(work, name)
        for path in (game / "mod_config").glob("*.json"):
            document = json.loads(path.read_text())
            document.setdefault("storage", {}).update({f"extra_{i}": i for i in range(20 * k)})
            path.write_text(json.dumps(document, indent=2))
        return game, None

    # Sets as a player's saves leave them: a save of the demo's first options, copied under other
    # ids. A restore prunes the sets beyond the kept ones; they are put back before every run.
    ops, _ = demo_arguments(build, work)

    def backups(k, name, restore):
        game = fresh_game(work, name)
        run_cli(build, game, "apply_outputs", {"outputRoot": str(game), "ops": ops})
        names = many_sets(game, 2 * k)
        if not restore:
            return game, None, None
        return game, {"id": names[-1]}, keep_sets(game, names)

    # The answers the page sends for a generated wizard: the first option of every step. Recall
    # reads answers kept by an untimed remember first.
    def answers(k, name, recall):
        game, _ = wizard(k, name)
        picks = {f"step_{s}": "option_0" for s in range(8 * k)}
        if recall:
            run_cli(build, game, "remember_answers", {"answers": picks})
            return game, None
        return game, {"answers": picks}

    return [
        ("load_wizard: steps and options", "load_wizard", "32 options x k", wizard),
        ("apply_outputs: files", "apply_outputs", "1 file x k, 8 operations each", apply_files),
        ("apply_outputs: operations on one file", "apply_outputs", "16 operations x k", apply_one_file),
        ("preview_outputs: files", "preview_outputs", "1 file x k, 8 operations each", apply_files),
        ("preview_outputs: operations on one file", "preview_outputs", "16 operations x k",
         apply_one_file),
        ("load_controls: catalogue and saved bindings", "load_controls", "16 actions x k",
         lambda k, n: controls(k, n, False)),
        ("save_keybinds: bindings", "save_keybinds", "16 bindings x k", lambda k, n: controls(k, n, True)),
        ("bootstrap_runtime: stored settings", "bootstrap_runtime", "20 stored keys x k per mod", settings),
        ("lint_wizard: steps opened by the next one", "lint_wizard", "250 chained steps x k",
         lambda k, n: chain(k, n, "backward")),
        ("lint_wizard: steps opened by the one before", "lint_wizard", "250 chained steps x k",
         lambda k, n: chain(k, n, "forward")),
        ("list_backups: sets", "list_backups", "2 sets x k", lambda k, n: backups(k, n, False)),
        ("restore_backup: sets beside it", "restore_backup", "2 sets x k",
         lambda k, n: backups(k, n, True)),
        ("remember_answers: steps answered", "remember_answers", "8 steps x k",
         lambda k, n: answers(k, n, False)),
        ("recall_answers: steps answered", "recall_answers", "8 steps x k",
         lambda k, n: answers(k, n, True)),
    ]


def bench_scaling(build, work, runs, count_instructions, match=None):
    results = []
    for index, (title, command, grows, builder) in enumerate(scaling_fixtures(build, work)):
        if match and match not in title:
            continue
        cases = []
        for k in (1, 10, 100):
            name = f"scale{index}-{command}-x{k}"
            game, args, *before_run = builder(k, name)
            cases.append(Case(name, command, game, args, build, work / name, *before_run))
        samples = interleave(cases, ["program", "floor"], runs, seed=3)
        levels = []
        for k, case in zip((1, 10, 100), cases):
            program = samples[(case.name, "program")]
            floor = samples[(case.name, "floor")]
            levels.append({"k": k, "program_wall_ms": summary(program["wall"]),
                           "program_cpu_ms": summary(program["cpu"]),
                           "floor_wall_ms": summary(floor["wall"]),
                           "ratio_wall": paired_ratio(program["wall"], floor["wall"])})
        if count_instructions:
            for level, case in zip(levels, cases):
                level["instructions"] = instructions(case.program, case.game, case.work, case.before_run)
        growth = [levels[i + 1]["program_wall_ms"]["median"] / levels[i]["program_wall_ms"]["median"]
                  for i in range(2)]
        cpu_growth = [levels[i + 1]["program_cpu_ms"]["median"] / max(levels[i]["program_cpu_ms"]["median"], 1e-3)
                      for i in range(2)]
        row = {"fixture": title, "grows": grows, "levels": levels,
               "growth_wall_per_x10": growth, "growth_cpu_per_x10": cpu_growth}
        # A process's fixed cost (start, libraries, built-in data) hides how the rest grows until
        # the data is large. The instructions that the data adds from x10 to x100, over those it
        # adds from x1 to x10, do not: 10 for linear work, 100 for quadratic.
        counts = [level.get("instructions") for level in levels]
        if all(counts) and counts[1] > counts[0]:
            row["marginal_instruction_growth"] = (counts[2] - counts[1]) / (counts[1] - counts[0])
        results.append(row)
    return results


# ---------- The window ----------

class Xvfb:
    """A fresh X server of 1280x960 for one run."""

    def __enter__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x960x24", "-nolisten", "tcp", "-br"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise SystemExit("Xvfb did not start")
            number += chunk
        os.close(read)
        self.display = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


def probe(build, display, argv, cwd, reference=None, capture=None, clicks=None, settle_ms=1500):
    command = ["dbus-run-session", "--", str(build / "paint_probe")]
    command += ["--reference", str(reference)] if reference else ["--capture", str(capture)]
    command += ["--settle-ms", str(settle_ms)]
    if clicks:
        command += ["--input", ",".join(clicks)]
    env = dict(os.environ, DISPLAY=display)
    result = subprocess.run(command + ["--"] + argv, cwd=cwd, env=env, capture_output=True, text=True,
                            timeout=120)
    lines = [line for line in result.stdout.splitlines() if line.startswith("{")]
    if not lines:
        raise SystemExit(f"paint_probe gave nothing: {result.stderr[-2000:]}")
    measured = json.loads(lines[-1])
    # The bare window's own account of its start (--trace), on the probe's clock.
    measured["trace_ms"] = {}
    for line in result.stderr.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[0] == "trace":
            measured["trace_ms"].setdefault(fields[1], (int(fields[2]) - measured["spawned_us"]) / 1000)
    return measured


def same_picture(a, b):
    """The share of pixels on which two references agree (within the probe's tolerance)."""
    def rows(path):
        data = path.read_bytes()
        header, pixels = data.split(b"\n", 1)
        return pixels
    pa, pb = rows(a), rows(b)
    count = min(len(pa), len(pb)) // 4
    same = 0
    for i in range(0, count * 4, 4):
        if all(abs(pa[i + c] - pb[i + c]) <= 10 for c in range(3)):
            same += 1
    return same / count if count else 0.0


def stub_bridge(replies):
    """The bare window's stand-in for the program's bridge: the same calls, answered at once
    from the program's recorded replies."""
    return """(() => {
  const replies = %s;
  const done = () => Promise.resolve(null);
  const post = (message) => window.webkit.messageHandlers.bench.postMessage(message);
  window.tunewright = Object.freeze({
    localFileUrl: (path) => "file://" + String(path).split("/").map(encodeURIComponent).join("/"),
    invoke: (command) => command in replies
      ? Promise.resolve(JSON.parse(JSON.stringify(replies[command])))
      : Promise.reject("no recorded reply for " + command),
    joinPath: (folder, relative) => Promise.resolve(String(folder).replace(/\\/+$/, "") + "/" + String(relative)),
    window: Object.freeze({ setTitle: done, setFullscreen: done, show: () => { post("show"); return done(); }, close: done }),
  });
})();
""" % json.dumps(replies)


def bench_window(build, work, runs, wizard_clicks):
    work.mkdir(parents=True, exist_ok=True)
    game = fresh_game(work, "window")
    cli = str(build / "tunewright-cli")
    replies = {command: json.loads(subprocess.run([cli, command], cwd=game, capture_output=True,
                                                  check=True).stdout)
               for command in ("bootstrap_runtime", "load_wizard", "load_controls")}
    (work / "stub.js").write_text(stub_bridge(replies))
    folders = [str(DIST), str(game), str(game / "quickforge")]
    rules = [{"trigger": {"url-filter": "^file:"}, "action": {"type": "block"}}] + [
        {"trigger": {"url-filter": "^file://" + re.escape(folder) + "/"}, "action": {"type": "ignore-previous-rules"}}
        for folder in folders]
    (work / "rules.json").write_text(json.dumps(rules))
    page = "file://" + str(DIST / "index.html")
    # The page's fonts, one after another until one is installed, and its key art, each taken
    # away by a user style sheet to see what it costs.
    (work / "one_font.css").write_text('* { font-family: "DejaVu Sans" !important; }\n')
    (work / "no_art.css").write_text(".landing-card__art-img { visibility: hidden !important; }\n")
    bare = [str(build / "bare_window"), page, "--trace", "--script", str(work / "stub.js")]
    variants = {
        "program": [str(build / "tunewright")],
        "bare": bare,
        "bare_hidden": bare + ["--hidden"],
        "bare_hidden_filter": bare + ["--hidden", "--filter", str(work / "rules.json")],
        "bare_one_font": bare + ["--style", str(work / "one_font.css")],
        "bare_no_art": bare + ["--style", str(work / "no_art.css")],
        "blank": [str(build / "bare_window"), "data:text/html,<body style='background:%23204060'></body>",
                  "--trace"],
    }
    # Each variant is timed against its own settled picture. The program's and the bare window's
    # pictures are compared too (the same page should draw the same landing); their pictures,
    # and those after the clicks to the wizard's first step, are kept as reference-*.ppm.
    references = {}
    for name in variants:
        with Xvfb() as x:
            references[name] = work / f"reference-{name}"
            probe(build, x.display, variants[name], game, capture=references[name],
                  clicks=wizard_clicks if name in ("program", "bare") else None)
    samples = {name: [] for name in variants}
    rng = random.Random(4)
    for _ in range(runs):
        order = list(variants)
        rng.shuffle(order)
        for name in order:
            clicks = wizard_clicks if name in ("program", "bare") else None
            with Xvfb() as x:
                samples[name].append(probe(build, x.display, variants[name], game, reference=references[name],
                                           clicks=clicks))
    results = {}
    for name, runs_of in samples.items():
        full = [r["full_ms"] for r in runs_of if r.get("full_ms") is not None]
        half = [r["half_ms"] for r in runs_of if r.get("half_ms") is not None]
        entry = {"painted_ms": summary(full) if full else None, "first_half_ms": summary(half) if half else None,
                 "missed": len(runs_of) - len(full)}
        events = sorted({event for r in runs_of for event in r["trace_ms"]},
                        key=lambda event: statistics.median(r["trace_ms"][event] for r in runs_of if event in r["trace_ms"]))
        entry["trace_ms"] = {event: summary([r["trace_ms"][event] for r in runs_of if event in r["trace_ms"]])["median"]
                             for event in events}
        for phase in ("settled", "after_input"):
            phases = [r[phase] for r in runs_of if phase in r]
            if phases:
                entry[phase] = {
                    "main_hwm_mib": summary([p["main_hwm_kib"] / 1024 for p in phases]),
                    "tree_pss_mib": summary([p["tree_pss_kib"] / 1024 for p in phases]),
                    "tree_uss_mib": summary([p["tree_uss_kib"] / 1024 for p in phases]),
                    "tree_rss_mib": summary([p["tree_rss_kib"] / 1024 for p in phases]),
                    "processes": phases[-1]["processes"],
                }
        results[name] = entry
    results["bare"]["same_picture_as_program"] = same_picture(references["bare"], references["program"])
    base = results["bare"]
    for name, entry in results.items():
        if entry["painted_ms"] and base["painted_ms"]:
            entry["painted_vs_bare"] = entry["painted_ms"]["median"] / base["painted_ms"]["median"]
        for phase in ("settled", "after_input"):
            if phase in entry and phase in base:
                for measure in ("tree_pss", "tree_uss", "tree_rss"):
                    entry[phase][f"{measure}_vs_bare"] = (entry[phase][f"{measure}_mib"]["median"]
                                                          / base[phase][f"{measure}_mib"]["median"])
                entry[phase]["main_hwm_vs_bare"] = entry[phase]["main_hwm_mib"]["median"] / base[phase]["main_hwm_mib"]["median"]
    return results


# ---------- The table ----------

def fmt(value, digits=2):
    return "-" if value is None else f"{value:.{digits}f}"


def print_commands(rows):
    print("\nCommands on the demo folder (program against its floor; medians of interleaved runs, "
          "ratio quartiles in brackets)")
    print(f"{'command':<20}{'program ms':>11}{'floor ms':>10}{'wall ratio':>20}{'CPU ratio':>20}"
          f"{'instr. ratio':>13}{'flushes':>9}")
    for row in rows:
        wall, cpu = row["ratio_wall"], row["ratio_cpu"]
        print(f"{row['command']:<20}{fmt(row['program_wall_ms']['median']):>11}{fmt(row['floor_wall_ms']['median']):>10}"
              f"{fmt(wall['median']):>8} [{fmt(wall['p25'])}-{fmt(wall['p75'])}]"
              f"{fmt(cpu['median']):>8} [{fmt(cpu['p25'])}-{fmt(cpu['p75'])}]"
              f"{fmt(row.get('ratio_instructions')):>13}"
              f"{row['flushes_program']:>5}/{row['flushes_floor']}")


def print_scaling(rows):
    print("\nScaling (program wall ms, median, at x1 / x10 / x100; growth per x10 step, goal <= 11; the\n"
          "instructions the data adds from x10 to x100 over those from x1 to x10: 10 linear, 100 quadratic)")
    for row in rows:
        levels = " / ".join(fmt(level["program_wall_ms"]["median"]) for level in row["levels"])
        growth = " / ".join(fmt(g, 1) for g in row["growth_wall_per_x10"])
        cpu = " / ".join(fmt(g, 1) for g in row["growth_cpu_per_x10"])
        ratio = " / ".join(fmt(level["ratio_wall"]["median"]) for level in row["levels"])
        print(f"  {row['fixture']:<44} {levels:>26} ms   growth {growth:>11} (CPU {cpu})"
              f"   marginal instr. {fmt(row.get('marginal_instruction_growth'), 1):>6}   vs floor {ratio}")


def print_window(results):
    print("\nWindow: exec -> landing painted (each run under its own Xvfb), then the memory of the process tree\n"
          "on the landing and on the wizard's first step with a clip: PSS, and USS (private pages, which\n"
          "other programs on the machine do not change); medians, ratios to the bare window")
    print(f"{'variant':<20}{'painted ms':>11}{'[p25-p75]':>14}{'vs bare':>8}{'main HWM':>10}"
          f"{'PSS MiB':>9}{'vs bare':>8}{'USS MiB':>9}{'vs bare':>8}{'wizard PSS':>11}{'vs bare':>8}{'USS':>7}{'vs bare':>8}")
    for name, entry in results.items():
        painted = entry["painted_ms"] or {}
        settled = entry.get("settled", {})
        wizard = entry.get("after_input", {})
        spread = f"[{fmt(painted.get('p25'), 0)}-{fmt(painted.get('p75'), 0)}]" if painted else "-"
        print(f"{name:<20}{fmt(painted.get('median'), 0):>11}{spread:>14}{fmt(entry.get('painted_vs_bare')):>8}"
              f"{fmt(settled.get('main_hwm_mib', {}).get('median'), 1):>10}"
              f"{fmt(settled.get('tree_pss_mib', {}).get('median'), 1):>9}{fmt(settled.get('tree_pss_vs_bare')):>8}"
              f"{fmt(settled.get('tree_uss_mib', {}).get('median'), 1):>9}{fmt(settled.get('tree_uss_vs_bare')):>8}"
              f"{fmt(wizard.get('tree_pss_mib', {}).get('median'), 1):>11}{fmt(wizard.get('tree_pss_vs_bare')):>8}"
              f"{fmt(wizard.get('tree_uss_mib', {}).get('median'), 1):>7}{fmt(wizard.get('tree_uss_vs_bare')):>8}")
    print("Where the bare windows' time goes (medians, ms after exec; painted as above):")
    for name, entry in results.items():
        if entry.get("trace_ms"):
            print(f"  {name:<20}" + ", ".join(f"{event} {ms:.0f}" for event, ms in entry["trace_ms"].items()))
    share = results.get("bare", {}).get("same_picture_as_program")
    if share is not None:
        print(f"The bare window's landing matches the program's on {share:.1%} of the sampled pixels.")


def load_average():
    with open("/proc/loadavg") as f:
        return [float(v) for v in f.read().split()[:3]]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, type=Path, help="the Release build folder")
    parser.add_argument("--out", required=True, type=Path, help="where results.json and the scratch folders go")
    parser.add_argument("--only", nargs="+", choices=["commands", "scaling", "window"],
                        default=["commands", "scaling", "window"])
    parser.add_argument("--runs", type=int, default=40, help="interleaved rounds of the command table")
    parser.add_argument("--scale-runs", type=int, default=7)
    parser.add_argument("--scaling-match", metavar="TEXT",
                        help="only the scaling rows whose fixture names this (e.g. lint_wizard)")
    parser.add_argument("--window-runs", type=int, default=8)
    parser.add_argument("--quick", action="store_true", help="a few rounds, no instruction counts")
    parser.add_argument("--wizard-clicks", default="804:391,795:523",
                        help="clicks from the landing to the wizard's first step, where a clip plays: the "
                             "wizard's button, then the dialog's Continue (see reference-*-input.ppm)")
    options = parser.parse_args()
    if options.quick:
        options.runs, options.scale_runs, options.window_runs = 3, 1, 1
    build = options.build.resolve()
    out = options.out.resolve()
    work = out / "scratch"
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)

    results = {"when": time.strftime("%Y-%m-%dT%H:%M:%S%z"), "load_average_before": load_average(),
               "commit": subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"],
                                        capture_output=True, text=True).stdout.strip()}
    if "commands" in options.only:
        results["commands"] = bench_commands(build, work / "commands", options.runs, options.quick)
        print_commands(results["commands"])
    if "scaling" in options.only:
        results["scaling"] = bench_scaling(build, work / "scaling", options.scale_runs, not options.quick,
                                           options.scaling_match)
        print_scaling(results["scaling"])
    if "window" in options.only:
        results["window"] = bench_window(build, work / "window", options.window_runs, options.wizard_clicks.split(","))
        print_window(results["window"])
    results["load_average_after"] = load_average()
    print(f"\nLoad average before / after: {results['load_average_before']} / {results['load_average_after']}")
    out.mkdir(parents=True, exist_ok=True)
    (out / "results.json").write_text(json.dumps(results, indent=2))
    print(f"Written: {out / 'results.json'}")


if __name__ == "__main__":
    sys.exit(main())
