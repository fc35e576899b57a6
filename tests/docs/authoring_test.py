#!/usr/bin/python3
# The examples of docs/authoring.md, run as the page shows them, so the reference cannot drift
# from what the program does.
# Usage: authoring_test.py PATH/TO/tunewright-cli REPO_ROOT
#
# Every ```toml and ```json block of the page is an example, tagged after the language:
#   toml wizard            a whole wizard.toml; put into a copy of the demo game folder
#   json keybind_actions   a whole key catalogue; put there beside the demo wizard
#   json lint_wizard       what lint_wizard answers for the example just above it
#   json load_wizard       what load_wizard answers for the example just above it (a failure)
# An example without an answer block must load and lint with nothing to find; an example that
# loads must also pass the editor schemas. Answers are compared as JSON, with the game folder
# written as /home/me/games/Quickforge.
import json
import re
import shutil
import subprocess
import sys
import tempfile
import tomllib
from pathlib import Path

from jsonschema import Draft202012Validator

cli = Path(sys.argv[1])
root = Path(sys.argv[2])
page = root / "docs/authoring.md"
shown_game = "/home/me/games/Quickforge"
failures = []
# An example that loads is also one the editor schemas accept.
schemas = {
    kind: Draft202012Validator(json.loads((root / "schemas" / name).read_text()))
    for kind, name in [("wizard", "wizard.schema.json"),
                       ("keybind_actions", "keybind_actions.schema.json")]
}

fence = re.compile(r"^```(\w+)(?:[ \t]+(\S+))?[ \t]*\n(.*?)^```[ \t]*$", re.S | re.M)
blocks = []
for match in fence.finditer(page.read_text()):
    language, tag, body = match.groups()
    line = page.read_text().count("\n", 0, match.start()) + 1
    if language in ("toml", "json"):
        blocks.append((line, f"{language} {tag}", body))

examples = []  # [line, kind, text, answer command or None, answer text]
for line, tag, body in blocks:
    if tag in ("toml wizard", "json keybind_actions"):
        examples.append([line, tag.split()[1], body, None, None])
    elif tag in ("json lint_wizard", "json load_wizard"):
        if not examples or examples[-1][3] is not None:
            failures.append(f"line {line}: an answer block with no example above it")
            continue
        examples[-1][3] = tag.split()[1]
        examples[-1][4] = body
    else:
        failures.append(f"line {line}: ```{tag} is not a tag this test knows")


def run(game, command):
    done = subprocess.run([str(game / "tunewright-cli"), command], cwd="/", capture_output=True,
                          text=True, timeout=60)
    return done.returncode, done.stdout.replace(str(game), shown_game)


with tempfile.TemporaryDirectory() as scratch:
    for line, kind, text, command, answer in examples:
        game = Path(scratch) / f"example-{line}"
        shutil.copytree(root / "examples/demo-game", game)
        shutil.copy(cli, game / "tunewright-cli")
        target = "wizard.toml" if kind == "wizard" else "keybind_actions.json"
        (game / "quickforge" / target).write_text(text)
        where = f"line {line} ({kind})"
        try:
            expected = json.loads(answer) if answer is not None else []
        except json.JSONDecodeError as error:
            failures.append(f"{where}: the answer block is not JSON: {error}")
            continue
        command = command or "lint_wizard"
        if command == "lint_wizard" and answer is None:
            status, out = run(game, "load_wizard")
            if status != 0:
                failures.append(f"{where}: does not load: {out.strip()}")
                continue
        if command == "lint_wizard":
            document = tomllib.loads(text) if kind == "wizard" else json.loads(text)
            for error in schemas[kind].iter_errors(document):
                place = "/".join(map(str, error.absolute_path))
                failures.append(f"{where}: the schema refuses {place}: {error.message}")
        status, out = run(game, command)
        try:
            actual = json.loads(out)
        except json.JSONDecodeError:
            failures.append(f"{where}: {command} printed {out!r} (exit status {status})")
            continue
        if actual != expected:
            failures.append(f"{where}: {command} answers\n{json.dumps(actual, indent=2)}")
        # The command-line companion's status: 1 for a failure or an error-level finding.
        errors = command == "load_wizard" or any(f.get("severity") == "error" for f in expected)
        if status != (1 if errors else 0):
            failures.append(f"{where}: {command} exits {status}")

for failure in failures:
    print("FAIL", failure)
print(f"{len(examples)} examples of docs/authoring.md checked, {len(failures)} failures")
sys.exit(1 if failures or not examples else 0)
