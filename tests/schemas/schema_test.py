#!/usr/bin/python3
# The editor schemas against the files the program reads: every wizard and catalogue the project's
# tests load must pass, and the mistakes an author makes while typing must be flagged.
# Usage: schema_test.py REPO_ROOT
# Debian's python3 (tomllib) and python3-jsonschema, which scripts/setup.sh --tests installs.
import copy
import json
import sys
import tomllib
from pathlib import Path

from jsonschema import Draft202012Validator

root = Path(sys.argv[1])
failures = []


def validator(name):
    schema = json.loads((root / "schemas" / name).read_text())
    Draft202012Validator.check_schema(schema)
    return Draft202012Validator(schema)


wizard_schema = validator("wizard.schema.json")
catalogue_schema = validator("keybind_actions.schema.json")


def load(path):
    text = path.read_text()
    return tomllib.loads(text) if path.suffix == ".toml" else json.loads(text)


def expect_valid(what, schema, document):
    errors = [f"{'/'.join(map(str, e.absolute_path))}: {e.message}" for e in schema.iter_errors(document)]
    if errors:
        failures.append(f"{what}: refused: " + "; ".join(errors))


def expect_invalid(what, schema, document, path):
    """The schema refuses the document, and one of its faults is at PATH (a list of keys)."""
    places = [list(e.absolute_path) for e in schema.iter_errors(document)]
    if not places:
        failures.append(f"{what}: accepted")
    elif path not in places:
        failures.append(f"{what}: refused at {places}, not at {path}")


demo = root / "examples/demo-game/quickforge"
fixtures = root / "tests/core/lint/fixtures"
# Keys the format does not have: the loader passes over them and the pack checker names them; the
# editor's schema refuses them where they stand.
misspelt = fixtures / "wizards/misspelt_keys.toml"
# Translations no player sees: the pack checker warns of them, the schema refuses them.
unseen_translations = fixtures / "wizards/translations.toml"
wizards = [demo / "wizard.toml",
           *sorted(p for p in (fixtures / "wizards").glob("*.toml") if p not in (misspelt, unseen_translations))]
catalogues = [demo / "keybind_actions.json", *sorted((fixtures / "catalogues").glob("*.json"))]
# The demo pack carries the schemas beside its files, so that the editor association survives a
# copy of the folder; those copies must be the schemas themselves.
for name in ("wizard.schema.json", "keybind_actions.schema.json"):
    if (demo / name).read_bytes() != (root / "schemas" / name).read_bytes():
        failures.append(f"{demo.relative_to(root) / name}: differs from schemas/{name}; copy it again")

for path in wizards:
    expect_valid(path.relative_to(root), wizard_schema, load(path))
for path in catalogues:
    expect_valid(path.relative_to(root), catalogue_schema, load(path))
expect_invalid(misspelt.relative_to(root), wizard_schema, load(misspelt), ["steps", 0, "options", 0])
expect_invalid(unseen_translations.relative_to(root), wizard_schema, load(unseen_translations),
               ["steps", 0, "translations", "de"])

# Each broken wizard is the demo's with one change, named by what it gets wrong; the change
# returns the place the schema must point at.
def drop(keys):
    def change(document):
        target = document
        for key in keys[:-1]:
            target = target[key]
        del target[keys[-1]]
        return keys[:-1]
    return change


def put(keys, value, place=None):
    def change(document):
        target = document
        for key in keys[:-1]:
            target = target[key]
        target[keys[-1]] = value
        return keys if place is None else place
    return change


demo_wizard = load(demo / "wizard.toml")
first_writes = next(i for i, step in enumerate(demo_wizard["steps"]) if "output" not in step)
first_output = next(i for i, step in enumerate(demo_wizard["steps"]) if "output" in step)
option = ["steps", first_writes, "options", 0]
longest_path = ".".join(["k"] * 126)
broken_wizards = [
    ("no title", drop(["meta", "title"])),
    ("blank title", put(["meta", "title"], "  ")),
    ("fade as a text", put(["meta", "preview_fade_in_ms"], "400")),
    ("negative fade", put(["meta", "preview_fade_out_ms"], -1)),
    ("misspelt meta key", put(["meta", "preview_fade_ms"], 400, ["meta"])),
    ("no steps", drop(["steps"])),
    ("one option", put(["steps", 0, "options"], demo_wizard["steps"][0]["options"][:1])),
    ("option without an image", drop(option + ["image"])),
    ("absolute image path", put(option + ["image"], "/tmp/a.jpg")),
    ("image in a parent folder", put(option + ["image"], "../a.jpg")),
    ("option id as a number", put(option + ["id"], 3)),
    ("write without a path", drop(option + ["writes", 0, "path"])),
    ("write with nothing to write", put(option + ["writes"], [{"file": "mods.json", "path": "x"}], option + ["writes", 0])),
    ("unknown write type", put(option + ["writes", 0, "type"], "integer")),
    ("value as a number", put(option + ["writes", 0, "value"], 2)),
    ("option without writes in a step without output", drop(option + ["writes"])),
    ("show_if answer as a number", put(option + ["show_if"], {"perspective": 1}, option + ["show_if", "perspective"])),
    ("fade with a fraction", put(["meta", "preview_fade_in_ms"], 300.5)),
    ("key path of 127 pieces", put(option + ["writes", 0, "path"], longest_path + ".k")),
    ("output key path of 127 pieces", put(["steps", first_output, "output", "path"], longest_path + ".k")),
    ("preset answer as a list", put(option + ["presets"], {"perspective": ["x"]}, option + ["presets", "perspective"])),
    ("translation keyed by no language tag", put(["meta", "translations", "pt_BR"], {"title": "Configuração"}, ["meta", "translations"])),
    ("translated title as a number", put(["meta", "translations", "de", "title"], 1)),
    ("translation of a text the step does not have", put(["steps", 0, "translations", "de", "description"], "Mehr.", ["steps", 0, "translations", "de"])),
    ("translated label as a list", put(option + ["translations", "de", "label"], ["A"])),
    ("translated description of an option without one",
     lambda document: drop(option + ["description"])(document) + ["translations", "de"]),
]
# What the program reads, the schema accepts: a whole number written with a decimal point is that
# number, and a key path may have as many pieces as the writer nests (126).
accepted_wizards = [
    ("fade written with a decimal point", put(["meta", "preview_fade_in_ms"], 300.0)),
    ("option fade written with a decimal point", put(option + ["preview_fade_out_ms"], 250.0)),
    ("key path of 126 pieces", put(option + ["writes", 0, "path"], longest_path + "..")),
    ("translations for a language with its script and region", put(option + ["translations", "zh-Hans-CN"], {"label": "标准"})),
]
for name, change in accepted_wizards:
    document = copy.deepcopy(demo_wizard)
    change(document)
    expect_valid(f"wizard: {name}", wizard_schema, document)

for name, change in broken_wizards:
    document = copy.deepcopy(demo_wizard)
    expect_invalid(f"broken wizard: {name}", wizard_schema, document, change(document))

demo_catalogue = load(demo / "keybind_actions.json")
action = ["actions", 0]
broken_catalogues = [
    ("no blacklist", drop(["blacklist"])),
    ("action without a default", drop(action + ["default"])),
    ("negative default", put(action + ["default"], -4)),
    ("default as a text", put(action + ["default"], "4")),
    ("slot as a decimal", put(action + ["slot"], 1.5)),
    ("misspelt action key", put(action + ["mod"], "qf_inventory", action)),
    ("gamepad button without a label", drop(["gamepad", 0, "label"])),
]
accepted_catalogues = [
    ("slot written with a decimal point", put(action + ["slot"], 1.0)),
    ("default written with a decimal point", put(action + ["default"], 4.0)),
]
for name, change in accepted_catalogues:
    document = copy.deepcopy(demo_catalogue)
    change(document)
    expect_valid(f"catalogue: {name}", catalogue_schema, document)

for name, change in broken_catalogues:
    document = copy.deepcopy(demo_catalogue)
    expect_invalid(f"broken catalogue: {name}", catalogue_schema, document, change(document))

for failure in failures:
    print("FAIL", failure)
checked = (len(wizards) + len(catalogues) + len(accepted_wizards) + len(broken_wizards)
           + len(accepted_catalogues) + len(broken_catalogues))
print(f"{checked - len(failures)} of {checked} schema checks passed")
sys.exit(1 if failures else 0)
