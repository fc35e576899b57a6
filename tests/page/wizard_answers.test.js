"use strict";

// The rules of the wizard's answers, in plain node.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { pageModules } = require("./page_modules");
const { demoWizard, option, step } = require("./wizard_fixture");

const rules = pageModules().wizardAnswers;

// Answers as a plain object, for comparing.
const plain = (answers) => ({ ...answers });
const stepOf = (wizard, id) => rules.findStep(wizard, id);
// Whether a condition holds, as a step carrying it shows or not.
const matchesShowIf = (showIf, answers) =>
  rules.visibleSteps({ steps: [{ id: "probe", show_if: showIf, options: [] }] }, answers).length === 1;
const write = (stepId, id) => ({ file: `${stepId}.json`, path: "choice", value: id });

describe("matchesShowIf", () => {
  const cases = [
    ["no table holds", null, {}, true],
    ["an absent table holds", undefined, {}, true],
    ["an empty table always holds", {}, {}, true],
    ["a single id that matches", { perspective: "third_person" }, { perspective: "third_person" }, true],
    ["a single id that differs", { perspective: "third_person" }, { perspective: "first_person" }, false],
    ["a step without an answer", { perspective: "third_person" }, {}, false],
    ["an answer of null is no answer", { perspective: "third_person" }, { perspective: null }, false],
    ["a list that holds the answer", { hud_layout: ["modern", "immersive"] }, { hud_layout: "immersive" }, true],
    ["a list without the answer", { hud_layout: ["modern", "immersive"] }, { hud_layout: "original" }, false],
    ["an empty list never holds", { hud_layout: [] }, { hud_layout: "original" }, false],
    ["every entry must hold", { a: "x", b: ["y", "z"] }, { a: "x", b: "q" }, false],
    ["all entries holding", { a: "x", b: ["y", "z"] }, { a: "x", b: "z" }, true],
    ["ids are compared exactly", { crosshair: "static" }, { crosshair: "Static" }, false],
    ["a step named like an inherited property has no answer", { constructor: "x" }, {}, false],
  ];
  for (const [name, showIf, answers, expected] of cases) {
    test(name, () => {
      assert.equal(matchesShowIf(showIf, answers), expected);
    });
  }

  test("an answer counts while its own step is hidden", () => {
    const answers = { perspective: "first_person", crosshair: "Dynamic" };
    assert.equal(matchesShowIf(stepOf(demoWizard(), "crosshair").show_if, answers), false);
    assert.equal(matchesShowIf({ crosshair: "Dynamic" }, answers), true);
  });
});

describe("visible steps and options", () => {
  const cases = [
    ["without answers the conditional step hides", {}, ["aspect_ratio", "perspective", "hud_layout", "hud_scale", "startup", "cheats"]],
    [
      "the classic camera shows the crosshair step",
      { perspective: "third_person" },
      ["aspect_ratio", "perspective", "crosshair", "hud_layout", "hud_scale", "startup", "cheats"],
    ],
  ];
  for (const [name, answers, ids] of cases) {
    test(name, () => {
      assert.deepEqual(
        rules.visibleSteps(demoWizard(), answers).map((each) => each.id),
        ids,
      );
    });
  }

  test("an option shows only when its condition holds", () => {
    const hudLayout = stepOf(demoWizard(), "hud_layout");
    const ids = (answers) => rules.visibleOptions(hudLayout, answers).map((each) => each.id);
    assert.deepEqual(ids({}), ["original", "modern"]);
    assert.deepEqual(ids({ perspective: "first_person" }), ["original", "modern", "immersive"]);
  });

  const selected = [
    ["the answer's option", { hud_layout: "modern" }, "modern"],
    ["nothing without an answer", {}, null],
    ["nothing for an option that does not exist", { hud_layout: "retro" }, null],
    ["nothing for an option that is hidden", { hud_layout: "immersive", perspective: "third_person" }, null],
  ];
  for (const [name, answers, expected] of selected) {
    test(`selectedOption: ${name}`, () => {
      const chosen = rules.selectedOption(stepOf(demoWizard(), "hud_layout"), answers);
      assert.equal(chosen === null ? null : chosen.id, expected);
    });
  }
});

describe("a choice reconciles the other answers", () => {
  // Answering a step no other step or option depends on, with `answers` given before.
  const chooseStartup = (wizard, answers) => {
    const startup = stepOf(wizard, "startup");
    return rules.chooseOption(wizard, answers, startup, rules.findOption(startup, "None"));
  };
  const cases = [
    [
      "keeps answers whose options exist and are shown",
      { perspective: "first_person", hud_layout: "immersive", hud_scale: "expanded" },
      { perspective: "first_person", hud_layout: "immersive", hud_scale: "expanded" },
    ],
    [
      "removes an answer whose option became hidden",
      { perspective: "third_person", hud_layout: "immersive" },
      { perspective: "third_person" },
    ],
    [
      "keeps the answer of a step that is hidden itself",
      { perspective: "first_person", crosshair: "Dynamic" },
      { perspective: "first_person", crosshair: "Dynamic" },
    ],
    ["removes an answer whose option does not exist", { cheats: "maybe", hud_scale: "original" }, { hud_scale: "original" }],
    ["keeps answers of steps the wizard does not have", { elsewhere: "x" }, { elsewhere: "x" }],
  ];
  for (const [name, answers, expected] of cases) {
    test(name, () => {
      assert.deepEqual(plain(chooseStartup(demoWizard(), answers)), { ...expected, startup: "None" });
    });
  }

  test("sees the removals made earlier in the same pass", () => {
    // b's option needs a's answer, which goes because a's option needs a missing answer.
    const wizard = {
      steps: [
        step("a", [option("a", "one", { show_if: { nowhere: "x" } }), option("a", "two")]),
        step("b", [option("b", "one", { show_if: { a: "one" } }), option("b", "two")]),
        step("startup", [option("startup", "None")]),
      ],
    };
    assert.deepEqual(plain(chooseStartup(wizard, { a: "one", b: "one" })), { startup: "None" });
  });

  test("leaves the answers it was given as they were", () => {
    const answers = { perspective: "third_person", hud_layout: "immersive" };
    chooseStartup(demoWizard(), answers);
    assert.deepEqual(answers, { perspective: "third_person", hud_layout: "immersive" });
  });
});

describe("chooseOption", () => {
  // [name, answers before, step, option, answers after]
  const cases = [
    ["answers the step", {}, "cheats", "on", { cheats: "on" }],
    ["replaces an earlier answer", { cheats: "on" }, "cheats", "off", { cheats: "off" }],
    ["a preset answers a later step", {}, "aspect_ratio", "widescreen", { aspect_ratio: "widescreen", hud_scale: "expanded" }],
    [
      "a preset replaces the later step's answer",
      { aspect_ratio: "widescreen", hud_scale: "expanded" },
      "aspect_ratio",
      "standard",
      { aspect_ratio: "standard", hud_scale: "original" },
    ],
    [
      "an earlier change removes a later answer whose option it hides",
      { perspective: "first_person", hud_layout: "immersive" },
      "perspective",
      "third_person",
      { perspective: "third_person" },
    ],
    [
      "a step that becomes hidden keeps its answer",
      { perspective: "third_person", crosshair: "Dynamic" },
      "perspective",
      "first_person",
      { perspective: "first_person", crosshair: "Dynamic" },
    ],
  ];
  for (const [name, before, stepId, optionId, after] of cases) {
    test(name, () => {
      const wizard = demoWizard();
      const chosenStep = stepOf(wizard, stepId);
      const answers = rules.chooseOption(wizard, before, chosenStep, rules.findOption(chosenStep, optionId));
      assert.deepEqual(plain(answers), after);
    });
  }

  test("a preset may answer an earlier step, and one that names a hidden option is dropped", () => {
    const wizard = demoWizard();
    const cheats = stepOf(wizard, "cheats");
    cheats.options[1].presets = { aspect_ratio: "standard", hud_layout: "immersive" };
    const answers = rules.chooseOption(wizard, { aspect_ratio: "widescreen" }, cheats, cheats.options[1]);
    assert.deepEqual(plain(answers), { aspect_ratio: "standard", cheats: "on" });
  });

  test("step ids that are also object property names are ordinary answers", () => {
    const wizard = demoWizard();
    wizard.steps[0].id = "__proto__";
    const answers = rules.chooseOption(wizard, rules.emptyAnswers(), wizard.steps[0], wizard.steps[0].options[1]);
    assert.equal(rules.answerOf(answers, "__proto__"), "widescreen");
    assert.equal(matchesShowIf(JSON.parse('{"__proto__": "widescreen"}'), answers), true);
  });
});

describe("collectWrites", () => {
  const standard = [
    { file: "graphics.json", path: "display.aspect_ratio", value: "Original", type: "string" },
    { file: "graphics.json", path: "display.pillarbox_hud", value: "true", type: "bool" },
  ];
  const cases = [
    ["nothing answered writes nothing", {}, []],
    [
      "steps in file order, an option's writes in their order, whatever the answering order",
      { cheats: "on", hud_scale: "expanded", aspect_ratio: "standard" },
      [...standard, write("hud_scale", "expanded"), write("cheats", "on")],
    ],
    [
      "a shown conditional step contributes",
      { perspective: "third_person", crosshair: "Dynamic" },
      [write("perspective", "third_person"), write("crosshair", "Dynamic")],
    ],
    [
      "a hidden step contributes nothing though answered",
      { perspective: "first_person", crosshair: "Dynamic" },
      [write("perspective", "first_person")],
    ],
    [
      "an answer whose option is hidden contributes nothing",
      { perspective: "third_person", hud_layout: "immersive" },
      [write("perspective", "third_person")],
    ],
    ["an option without writes contributes nothing", { cheats: "off" }, []],
  ];
  for (const [name, answers, expected] of cases) {
    test(name, () => {
      const wizard = demoWizard();
      stepOf(wizard, "cheats").options[0].writes = [];
      assert.deepEqual(rules.collectWrites(wizard, answers), expected);
    });
  }
});

describe("moving between steps", () => {
  // [name, answers, step on screen, next shown step, previous shown step]
  const cases = [
    ["from the first step", {}, "aspect_ratio", "perspective", null],
    ["past the hidden crosshair step", { perspective: "first_person" }, "perspective", "hud_layout", "aspect_ratio"],
    ["into the crosshair step once it shows", { perspective: "third_person" }, "perspective", "crosshair", "aspect_ratio"],
    ["back over the hidden crosshair step", {}, "hud_layout", "hud_scale", "perspective"],
    ["from the last step", {}, "cheats", null, "startup"],
    ["from a hidden step: on to the next shown one, no way back", {}, "crosshair", "hud_layout", null],
  ];
  for (const [name, answers, current, next, previous] of cases) {
    test(name, () => {
      const wizard = demoWizard();
      const id = (found) => (found === null ? null : found.id);
      assert.equal(id(rules.nextVisibleStepAfter(wizard, answers, stepOf(wizard, current))), next);
      assert.equal(id(rules.previousVisibleStep(wizard, answers, stepOf(wizard, current))), previous);
    });
  }

  // [name, answers, step on screen, step to draw]
  const shown = [
    ["a shown step stays", {}, "perspective", "perspective"],
    ["a hidden step gives way to the next shown one", { perspective: "first_person" }, "crosshair", "hud_layout"],
    ["no step on screen starts at the first shown one", {}, null, "aspect_ratio"],
  ];
  for (const [name, answers, current, expected] of shown) {
    test(`stepToShow: ${name}`, () => {
      assert.equal(rules.stepToShow(demoWizard(), answers, current), expected);
    });
  }

  test("stepToShow: a hidden last step gives way to the last shown one", () => {
    const wizard = demoWizard();
    wizard.steps.push(step("late", [option("late", "a"), option("late", "b")], { show_if: { nowhere: "x" } }));
    assert.equal(rules.stepToShow(wizard, {}, "late"), "cheats");
  });

  test("stepToShow: with no step shown the step stays", () => {
    const wizard = demoWizard();
    wizard.steps.forEach((each) => (each.show_if = { nowhere: "x" }));
    assert.equal(rules.stepToShow(wizard, {}, "cheats"), "cheats");
  });
});

describe("progressPercent", () => {
  const cases = [
    ["first of six shown steps", {}, "aspect_ratio", 100 / 6],
    ["second of seven once the crosshair step shows", { perspective: "third_person" }, "perspective", 200 / 7],
    ["last of six", {}, "cheats", 100],
    ["a hidden step counts as none done", {}, "crosshair", 0],
  ];
  for (const [name, answers, current, expected] of cases) {
    test(name, () => {
      const wizard = demoWizard();
      assert.ok(Math.abs(rules.progressPercent(wizard, answers, stepOf(wizard, current)) - expected) < 1e-9);
    });
  }

  test("is 0 with no step shown", () => {
    const wizard = demoWizard();
    wizard.steps.forEach((each) => (each.show_if = { nowhere: "x" }));
    assert.equal(rules.progressPercent(wizard, {}, stepOf(wizard, "cheats")), 0);
  });
});
