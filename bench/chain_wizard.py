#!/usr/bin/env python3
"""A wizard.toml of chained steps, the worst case of the pack checker's visibility analysis: each
step is shown only once its neighbour has an answer, so what one answer opens up reaches the far
end of the chain one link at a time.

  backward  step i is shown when step i+1 is answered (the last step is shown from the start), so
            in file order every step waits for the one after it
  forward   step i is shown when step i-1 is answered (the first step is shown from the start)

Each step has two cards that write different values, so the checker finds nothing to report.
Used by bench.py's scaling table; run alone it writes a game folder to try the checker by hand:

  python3 bench/chain_wizard.py --steps 8000 --order backward --game /tmp/chain
  (cd /tmp/chain && time /path/to/tunewright-cli lint_wizard)
"""

import argparse
import shutil
from pathlib import Path

DEMO = Path(__file__).resolve().parent.parent / "examples" / "demo-game"


def chain_wizard(steps, order="backward"):
    if order not in ("backward", "forward"):
        raise ValueError(f"unknown order {order!r}")
    # Written tight, so that a wizard of the largest size the loader takes holds many steps.
    lines = ['[meta]', 'title="Chain"']
    for s in range(steps):
        lines += ['[[steps]]', f'id="s{s}"', 'question="?"']
        neighbour = s + 1 if order == "backward" else s - 1
        if 0 <= neighbour < steps:
            lines.append(f'show_if={{s{neighbour}=["a","b"]}}')
        lines += [f'output={{file="c.json",path="s{s}"}}',
                  'options=[{id="a",label="A",image=""},{id="b",label="B",image=""}]']
    return "\n".join(lines) + "\n"


def steps_within(size, order="backward"):
    """The most steps whose wizard.toml takes at most `size` bytes."""
    low, high = 0, 1
    while len(chain_wizard(high, order)) <= size:
        low, high = high, high * 2
    while high - low > 1:
        middle = (low + high) // 2
        low, high = (middle, high) if len(chain_wizard(middle, order)) <= size else (low, middle)
    return low


def chain_game(game, steps, order="backward", source=DEMO):
    """A copy of the demo game folder whose wizard is the chain."""
    game = Path(game)
    if game.exists():
        shutil.rmtree(game)
    shutil.copytree(source, game, symlinks=True)
    (game / "quickforge" / "wizard.toml").write_text(chain_wizard(steps, order))
    return game


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    size = parser.add_mutually_exclusive_group(required=True)
    size.add_argument("--steps", type=int)
    size.add_argument("--mib", type=float, help="as many steps as fit in this many MiB")
    parser.add_argument("--order", choices=["backward", "forward"], default="backward")
    parser.add_argument("--game", type=Path, required=True, help="the game folder to (re)create")
    options = parser.parse_args()
    steps = options.steps if options.steps is not None else steps_within(options.mib * 2**20, options.order)
    game = chain_game(options.game, steps, options.order)
    size = (game / "quickforge" / "wizard.toml").stat().st_size
    print(f"{game / 'quickforge' / 'wizard.toml'}: {steps} steps, {size} bytes")


if __name__ == "__main__":
    main()
