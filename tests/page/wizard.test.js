"use strict";

const { test, describe, before } = require("node:test");
const assert = require("node:assert/strict");
const { BOOTSTRAP_OK, ariaHidden, baseScreenClasses, callNames, deferred, loadPage, settle } = require("./page_harness");
const {
  NO_DRIFT,
  answerSteps,
  answersOf,
  cardIds,
  cardsOf,
  clickCard,
  demoWizard,
  footer,
  openWizard,
  option,
  selectedIds,
  step,
} = require("./wizard_fixture");
const { demoView } = require("./controls_fixture");

function errorLines(document) {
  return [...document.querySelectorAll("#error-list > li")].map((item) => item.textContent);
}

function dialogButtons(document) {
  return [...document.querySelectorAll("#dialog-actions > button")];
}

function dialogOpen(document) {
  return document.body.classList.contains("screen-dialog");
}

function invokes(bridge, command) {
  return bridge.calls.filter((call) => call.name === "invoke" && call.args[0] === command);
}

// A page whose state holds `wizard` with `answers`, without going through the screen.
async function pageWithAnswers(wizard, answers) {
  const page = await openWizard(wizard);
  Object.assign(page.window.state.answers, answers);
  return page;
}

describe("matchesShowIf", () => {
  const cases = [
    ["no table holds", null, {}, true],
    ["an absent table holds", undefined, {}, true],
    ["an empty table always holds", {}, {}, true],
    ["a single id that matches", { perspective: "third_person" }, { perspective: "third_person" }, true],
    ["a single id that differs", { perspective: "third_person" }, { perspective: "first_person" }, false],
    ["a step without an answer", { perspective: "third_person" }, {}, false],
    ["a list that holds the answer", { hud_layout: ["modern", "immersive"] }, { hud_layout: "immersive" }, true],
    ["a list without the answer", { hud_layout: ["modern", "immersive"] }, { hud_layout: "original" }, false],
    ["an empty list never holds", { hud_layout: [] }, { hud_layout: "original" }, false],
    ["every entry must hold", { a: "x", b: ["y", "z"] }, { a: "x", b: "q" }, false],
    ["all entries holding", { a: "x", b: ["y", "z"] }, { a: "x", b: "z" }, true],
    ["ids are compared exactly", { crosshair: "static" }, { crosshair: "Static" }, false],
    ["a step named like an inherited property has no answer", { constructor: "x" }, {}, false],
  ];
  for (const [name, showIf, answers, expected] of cases) {
    test(name, async () => {
      const { window } = await loadPage();
      window.state.answers = answers;
      assert.equal(window.matchesShowIf(showIf), expected);
    });
  }

  test("an answer counts while its own step is hidden", async () => {
    const { window } = await pageWithAnswers(demoWizard(), { perspective: "first_person", crosshair: "Dynamic" });
    const crosshair = window.state.wizard.steps[2];
    assert.equal(window.matchesShowIf(crosshair.show_if), false);
    assert.equal(window.matchesShowIf({ crosshair: "Dynamic" }), true);
  });
});

describe("reconcileAnswers", () => {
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
  ];
  for (const [name, answers, expected] of cases) {
    test(name, async () => {
      const { window } = await pageWithAnswers(demoWizard(), answers);
      window.reconcileAnswers();
      assert.deepEqual(answersOf(window), expected);
    });
  }

  test("sees the removals made earlier in the same pass", async () => {
    const wizard = demoWizard();
    // b's option needs a's answer, which goes because a's option needs a missing answer.
    wizard.steps = [
      step("a", [option("a", "one", { show_if: { nowhere: "x" } }), option("a", "two")]),
      step("b", [option("b", "one", { show_if: { a: "one" } }), option("b", "two")]),
    ];
    const { window } = await pageWithAnswers(wizard, { a: "one", b: "one" });
    window.reconcileAnswers();
    assert.deepEqual(answersOf(window), {});
  });
});

describe("collectWrites", () => {
  const write = (stepId, id) => ({ file: `${stepId}.json`, path: "choice", value: id });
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
  ];
  for (const [name, answers, expected] of cases) {
    test(name, async () => {
      const { window } = await pageWithAnswers(demoWizard(), answers);
      assert.deepEqual(structuredClone(window.collectWrites()), expected);
    });
  }
});

describe("grid layout", () => {
  const columns = [
    [0, 2000, 1],
    [1, 2000, 1],
    [2, 300, 2],
    [3, 640, 3],
    [3, 639, 2],
    [4, 2000, 2],
    [5, 900, 3],
    [7, 900, 3],
    [7, 899, 2],
    [12, 1280, 3],
  ];
  for (const [count, width, expected] of columns) {
    test(`${count} cards at ${width}px -> ${expected} columns`, async () => {
      const { window } = await loadPage();
      assert.equal(window.optionsGridColumns(count, width), expected);
    });
  }

  const widths = [
    [1, "28rem"],
    [2, "min(100%, calc(2 * 35rem + 1 * var(--options-gap)))"],
    [3, "min(100%, calc(3 * 35rem + 2 * var(--options-gap)))"],
  ];
  for (const [count, expected] of widths) {
    test(`${count} columns -> max width ${expected}`, async () => {
      const { window } = await loadPage();
      assert.equal(window.optionsGridMaxWidth(count), expected);
    });
  }

  function wizardWithCards(count) {
    const wizard = demoWizard();
    wizard.steps = [step("many", Array.from({ length: count }, (_, n) => option("many", `o${n}`)))];
    return wizard;
  }

  function setWidth(element, width) {
    Object.defineProperty(element, "clientWidth", { value: width, configurable: true });
  }

  const layouts = [
    [3, 640, 0, 0, "3"],
    [3, 639, 0, 0, "2"],
    [4, 1600, 0, 0, "2"],
    [7, 900, 0, 0, "3"],
    [7, 899, 0, 0, "2"],
    // The parent has no width yet: the grid's own, then the document's.
    [7, 0, 950, 0, "3"],
    [7, 0, 0, 700, "2"],
  ];
  for (const [count, parentWidth, gridWidth, documentWidth, expected] of layouts) {
    test(`${count} cards, widths ${parentWidth}/${gridWidth}/${documentWidth} -> --options-cols ${expected}`, async () => {
      const { window, document } = await openWizard(wizardWithCards(count));
      const grid = document.getElementById("options-grid");
      setWidth(grid.parentElement, parentWidth);
      setWidth(grid, gridWidth);
      setWidth(document.documentElement, documentWidth);
      window.applyOptionsGridLayout();
      assert.equal(grid.style.getPropertyValue("--options-cols"), expected);
      assert.equal(grid.style.getPropertyValue("--options-grid-max"), window.optionsGridMaxWidth(Number(expected)));
    });
  }

  test("leaves an empty grid alone", async () => {
    const { window, document } = await openWizard(wizardWithCards(7));
    const grid = document.getElementById("options-grid");
    grid.replaceChildren();
    grid.style.removeProperty("--options-cols");
    window.applyOptionsGridLayout();
    assert.equal(grid.style.getPropertyValue("--options-cols"), "");
  });

  test("is laid out again on the next frame after a step is drawn", async () => {
    const { window, document } = await openWizard(wizardWithCards(7));
    const grid = document.getElementById("options-grid");
    window.renderStep();
    assert.equal(grid.style.getPropertyValue("--options-cols"), "2", "measured while the screen has no width");
    setWidth(grid.parentElement, 1280);
    await new Promise((resolve) => window.requestAnimationFrame(() => setTimeout(resolve, 0)));
    assert.equal(grid.style.getPropertyValue("--options-cols"), "3");
  });
});

describe("progress bar", () => {
  const cases = [
    ["first of six shown steps", {}, "aspect_ratio", "16.666666666666664%", "17"],
    ["second of seven once the crosshair step shows", { perspective: "third_person" }, "perspective", "28.57142857142857%", "29"],
    ["last of six", {}, "cheats", "100%", "100"],
    ["a hidden current step counts as none done", {}, "crosshair", "0%", "0"],
  ];
  for (const [name, answers, current, width, valueNow] of cases) {
    test(name, async () => {
      const { window, document } = await pageWithAnswers(demoWizard(), answers);
      window.state.current_step_id = current;
      window.updateProgressBar();
      assert.equal(document.getElementById("progress-bar-fill").style.width, width);
      assert.equal(document.getElementById("progress-bar").getAttribute("aria-valuenow"), valueNow);
    });
  }

  test("is 0 with no step shown", async () => {
    const wizard = demoWizard();
    wizard.steps.forEach((each) => (each.show_if = { nowhere: "x" }));
    const { window, document } = await loadPage();
    window.state.wizard = wizard;
    window.state.current_step_id = "cheats";
    window.updateProgressBar();
    assert.equal(document.getElementById("progress-bar-fill").style.width, "0%");
    assert.equal(document.getElementById("progress-bar").getAttribute("aria-valuenow"), "0");
  });
});

describe("footer", () => {
  // [name, current step, answered, applying, applyError, back disabled, next disabled, next text]
  const cases = [
    ["unanswered middle step", "perspective", false, false, null, false, true, "Next"],
    ["answered middle step", "perspective", true, false, null, false, false, "Next"],
    ["answered last step", "cheats", true, false, null, false, false, "Save"],
    ["unanswered last step", "cheats", false, false, null, false, true, "Save"],
    ["while applying", "cheats", true, true, null, true, true, "Applying\u2026"],
    ["applying a retry without an answer", "perspective", false, true, "disk full", true, true, "Applying\u2026"],
    ["after a failed apply, on a step without an answer", "perspective", false, false, "disk full", false, false, "Retry"],
    ["after a failed apply with an empty message", "cheats", true, false, "", false, false, "Retry"],
  ];
  for (const [name, current, answered, applying, applyError, backDisabled, nextDisabled, text] of cases) {
    test(name, async () => {
      const { window, document } = await openWizard();
      const { state } = window;
      state.current_step_id = current;
      if (answered) state.answers[current] = state.wizard.steps.find((each) => each.id === current).options[0].id;
      state.applying = applying;
      state.applyError = applyError;
      window.updateModsFooter();
      assert.deepEqual(footer(document), { backDisabled, nextDisabled, next: text });
    });
  }
});

describe("entering the wizard", () => {
  test("with drift, asks first; Cancel closes the question and loads nothing", async () => {
    const { window, document, bridge } = await loadPage({ commands: { load_wizard: () => demoWizard() } });
    document.getElementById("landing-mods-button").click();
    await settle();
    assert.equal(window.state.dialog, "settingsWillReset");
    assert.equal(document.getElementById("dialog-title").textContent, "Custom settings will be lost");
    assert.equal(
      document.getElementById("dialog-body").textContent,
      "Starting the wizard will reset all your mod settings to Quickforge defaults.",
    );
    const buttons = dialogButtons(document);
    assert.deepEqual(
      buttons.map((button) => [button.textContent, button.className]),
      [
        ["Cancel", "btn"],
        ["Continue", "btn btn--primary"],
      ],
    );
    buttons[0].click();
    await settle();
    assert.equal(dialogOpen(document), false);
    assert.deepEqual(invokes(bridge, "load_wizard"), []);
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("with drift, Continue loads the wizard and shows its first step", async () => {
    const { window, document, bridge } = await loadPage({ commands: { load_wizard: () => demoWizard() } });
    document.getElementById("landing-mods-button").click();
    dialogButtons(document)[1].click();
    await settle();
    assert.deepEqual(invokes(bridge, "load_wizard").map((call) => call.args), [["load_wizard", {}]]);
    assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
    assert.equal(ariaHidden(document, "screen-question"), "false");
    assert.equal(window.state.current_step_id, "aspect_ratio");
  });

  test("without drift, loads at once, sets the title, keeps the game folder and shows the first step", async () => {
    const { window, document, bridge } = await openWizard();
    assert.equal(dialogOpen(document), false);
    const names = callNames(bridge);
    const loaded = names.lastIndexOf("invoke");
    assert.deepEqual(bridge.calls[loaded].args, ["load_wizard", {}]);
    assert.deepEqual(bridge.calls[loaded + 1], { name: "window.setTitle", args: ["Quickforge Setup"] });
    assert.deepEqual(new Set(names.slice(loaded + 2)), new Set(["joinPath", "localFileUrl"]), "then only the previews");
    const { state } = window;
    assert.equal(state.projectDir, "/games/q/quickforge");
    assert.equal(state.outputRoot, "/games/q", "the game folder from start-up wins");
    assert.equal(document.getElementById("question-text").textContent, "Question aspect_ratio?");
    assert.deepEqual(cardIds(document), ["standard", "widescreen"]);
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: true, next: "Next" });
  });

  const roots = [
    ["null", null],
    ["empty", ""],
  ];
  for (const [name, root] of roots) {
    test(`takes the project folder as output folder when start-up gave a ${name} one`, async () => {
      const { window } = await openWizard(demoWizard(), {
        commands: { bootstrap_runtime: () => ({ ...NO_DRIFT, portable_root: root }) },
      });
      assert.equal(window.state.outputRoot, "/games/q/quickforge");
    });
  }

  test("starts at the first step that shows without answers", async () => {
    const wizard = demoWizard();
    wizard.steps[0].show_if = { cheats: "on" };
    wizard.steps[1].show_if = { nowhere: [] };
    const { window, document } = await openWizard(wizard);
    assert.equal(window.state.current_step_id, "hud_layout");
    assert.deepEqual(cardIds(document), ["original", "modern"]);
    assert.equal(document.getElementById("back-button").disabled, false);
  });

  test("a failed load shows every message on the error screen", async () => {
    const errors = ['Step "a": at least two options are required.', "meta.title is required and must not be empty."];
    const { window, document } = await openWizard(demoWizard(), {
      commands: { load_wizard: () => Promise.reject({ errors }) },
    });
    assert.deepEqual(errorLines(document), errors);
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    assert.equal(window.state.wizard, null);
  });

  test("a wizard with no step shown before any answer ends on the error screen", async () => {
    const wizard = demoWizard();
    wizard.steps.forEach((each) => (each.show_if = { perspective: "first_person" }));
    const { document } = await openWizard(wizard);
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
    assert.deepEqual(errorLines(document), [
      "wizard.toml has no step to show first: every step has a show_if condition, so none can be shown before an answer is given. Give at least one step no condition.",
    ]);
  });

  test("a refused title ends on the error screen", async () => {
    const { document } = await openWizard(demoWizard(), {
      win: { setTitle: (title) => (title === "Quickforge Setup" ? Promise.reject("window is gone") : undefined) },
    });
    assert.deepEqual(errorLines(document), ["window is gone"]);
  });

  test("entering again reloads the file and starts over, keeping the focused card's place", async () => {
    let title = "First";
    const wizard = demoWizard();
    const { window, document, bridge } = await openWizard(wizard, {
      commands: { load_wizard: () => ({ ...structuredClone(wizard), meta: { ...wizard.meta, title } }) },
    });
    clickCard(document, "widescreen");
    document.getElementById("next-button").click();
    window.state.applyError = "stale";
    document.getElementById("back-button").click();
    document.getElementById("back-button").click();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.deepEqual(bridge.calls.filter((call) => call.name === "window.setTitle").at(-1).args, ["Gallowind"]);

    title = "Second";
    await window.requestModsWizard();
    assert.equal(invokes(bridge, "load_wizard").length, 2);
    assert.equal(bridge.calls.find((call) => call.args[0] === "Second").name, "window.setTitle");
    assert.deepEqual(answersOf(window), {});
    assert.equal(window.state.applyError, null);
    assert.equal(window.state.current_step_id, "aspect_ratio");
    assert.deepEqual(selectedIds(document), []);
    assert.equal(window.state.focusedCardIndex, 1);
    assert.equal(document.activeElement, cardsOf(document)[1]);
  });
});

describe("cards", () => {
  test("are buttons carrying the option id, with preview, badge, label and description in that order", async () => {
    const wizard = demoWizard();
    wizard.steps[0].options[0].description = "The original picture.";
    const { document } = await openWizard(wizard);
    const [standard, widescreen] = cardsOf(document);
    assert.equal(standard.tagName, "BUTTON");
    assert.equal(standard.type, "button");
    assert.equal(standard.className, "option-card");
    assert.equal(standard.getAttribute("aria-pressed"), "false");
    assert.deepEqual(
      [...standard.children].map((child) => child.className),
      [
        "option-card__preview preview-thumb preview-thumb--pillarbox",
        "option-card__label",
        "option-card__description",
      ],
    );
    assert.equal(standard.children[1].textContent, "aspect_ratio/standard");
    assert.equal(standard.children[2].textContent, "The original picture.");

    assert.equal(widescreen.dataset.optionId, "widescreen");
    const preview = widescreen.children[0];
    assert.equal(preview.className, "option-card__preview preview-thumb preview-thumb--widescreen");
    assert.deepEqual(
      [...preview.children].map((child) => [child.tagName, child.className, child.textContent]),
      [
        ["SPAN", "option-card__badge badge", "Recommended"],
        ["VIDEO", "option-card__video", ""],
      ],
    );
    assert.equal(widescreen.querySelector(".option-card__description"), null, "no description, no element");
  });

  const blanks = [
    ["null", null],
    ["empty", ""],
    ["blank", "   "],
  ];
  for (const [name, badge] of blanks) {
    test(`a ${name} badge shows no tag`, async () => {
      const wizard = demoWizard();
      wizard.steps[0].options[1].badge = badge;
      const { document } = await openWizard(wizard);
      assert.equal(document.querySelector(".option-card__badge"), null);
    });
  }

  test("show outside text as text only", async () => {
    const wizard = demoWizard();
    const markup = '<img src="x" onerror="boom()">';
    wizard.steps[0].question = `Pick ${markup}`;
    Object.assign(wizard.steps[0].options[0], { label: `A ${markup}`, description: `B ${markup}`, badge: `C ${markup}` });
    const { document } = await openWizard(wizard);
    assert.equal(document.getElementById("question-text").textContent, `Pick ${markup}`);
    const card = cardsOf(document)[0];
    assert.equal(card.querySelector(".option-card__label").textContent, `A ${markup}`);
    assert.equal(card.querySelector(".option-card__description").textContent, `B ${markup}`);
    assert.equal(card.querySelector(".option-card__badge").textContent, `C ${markup}`);
    assert.equal(document.querySelector("#screen-question img[onerror]"), null);
  });

  test("with the same label are told apart by their ids", async () => {
    const wizard = demoWizard();
    wizard.steps[0].options.forEach((each) => (each.label = "Same"));
    const { window, document } = await openWizard(wizard);
    clickCard(document, "widescreen");
    assert.deepEqual(selectedIds(document), ["widescreen"]);
    assert.equal(window.state.answers.aspect_ratio, "widescreen");
    assert.deepEqual(
      cardsOf(document).map((card) => card.getAttribute("aria-pressed")),
      ["false", "true"],
    );
  });

  test("step ids that are also object property names keep their answers", async () => {
    const wizard = demoWizard();
    wizard.steps[0].id = "__proto__";
    wizard.steps[1].show_if = { __proto__: null, ["__proto__"]: "widescreen" };
    const { window, document } = await openWizard(wizard);
    clickCard(document, "widescreen");
    assert.equal(window.state.answers["__proto__"], "widescreen");
    document.getElementById("next-button").click();
    assert.equal(window.state.current_step_id, "perspective");
  });
});

describe("focus", () => {
  test("one card at a time is reachable by Tab and has the focus; the index is clamped", async () => {
    const { window, document } = await openWizard();
    const cases = [
      [1, 1],
      [5, 1],
      [-3, 0],
      [Number.NaN, 0],
    ];
    for (const [asked, expected] of cases) {
      window.focusCard(asked);
      assert.equal(window.state.focusedCardIndex, expected, String(asked));
      assert.deepEqual(
        cardsOf(document).map((card) => card.tabIndex),
        [0, 1].map((n) => (n === expected ? 0 : -1)),
      );
      assert.equal(document.activeElement, cardsOf(document)[expected]);
    }
  });

  test("the index carries over to the next step, clamped there, and a selected card wins", async () => {
    const { window, document } = await openWizard();
    // hud_layout has three cards for the first-person camera.
    await answerSteps(window, document, [
      ["aspect_ratio", "standard"],
      ["perspective", "first_person"],
    ]);
    window.focusCard(2);
    clickCard(document, "modern");
    assert.equal(window.state.focusedCardIndex, 1, "choosing moves the focus to the chosen card");
    window.focusCard(2);
    document.getElementById("next-button").click();
    assert.equal(window.state.current_step_id, "hud_scale");
    assert.deepEqual(selectedIds(document), ["original"], "preset by the 4:3 screen");
    assert.equal(window.state.focusedCardIndex, 0);
    assert.equal(document.activeElement, cardsOf(document)[0]);

    window.focusCard(0);
    document.getElementById("back-button").click();
    assert.equal(window.state.focusedCardIndex, 1, "the selected card is focused");

    window.state.focusedCardIndex = 2;
    delete window.state.answers.hud_layout;
    window.renderStep();
    assert.equal(window.state.focusedCardIndex, 2, "three cards again: index 2 is kept");
  });

  test("an empty grid resets the index to 0", async () => {
    const wizard = demoWizard();
    wizard.steps[0].options.forEach((each) => (each.show_if = { nowhere: "x" }));
    const { window, document } = await openWizard(wizard);
    assert.deepEqual(cardIds(document), []);
    assert.equal(window.state.focusedCardIndex, 0);
  });
});

describe("choosing", () => {
  test("a preset answers a later step, which arrives selected with Next enabled", async () => {
    const { window, document } = await openWizard();
    clickCard(document, "widescreen");
    assert.deepEqual(answersOf(window), { aspect_ratio: "widescreen", hud_scale: "expanded" });
    clickCard(document, "standard");
    assert.deepEqual(answersOf(window), { aspect_ratio: "standard", hud_scale: "original" });
    await answerSteps(window, document, [
      ["aspect_ratio", null],
      ["perspective", "third_person"],
      ["crosshair", "Static"],
      ["hud_layout", "modern"],
    ]);
    assert.equal(window.state.current_step_id, "hud_scale");
    assert.deepEqual(selectedIds(document), ["original"]);
    assert.equal(footer(document).nextDisabled, false);
  });

  test("an earlier change removes a later answer whose option it hides", async () => {
    const { window, document } = await openWizard();
    await answerSteps(window, document, [
      ["aspect_ratio", "standard"],
      ["perspective", "first_person"],
      ["hud_layout", "immersive"],
    ]);
    document.getElementById("back-button").click();
    document.getElementById("back-button").click();
    clickCard(document, "third_person");
    assert.equal(window.state.answers.hud_layout, undefined);
    await answerSteps(window, document, [
      ["perspective", null],
      ["crosshair", "Dynamic"],
    ]);
    assert.equal(window.state.current_step_id, "hud_layout");
    assert.deepEqual(cardIds(document), ["original", "modern"]);
    assert.deepEqual(selectedIds(document), []);
    assert.equal(footer(document).nextDisabled, true);
  });

  test("a step hidden and shown again keeps its answer, which writes nothing while hidden", async () => {
    const { window, document } = await openWizard();
    await answerSteps(window, document, [
      ["aspect_ratio", "standard"],
      ["perspective", "third_person"],
      ["crosshair", "Dynamic"],
    ]);
    document.getElementById("back-button").click();
    document.getElementById("back-button").click();
    clickCard(document, "first_person");
    assert.equal(window.state.answers.crosshair, "Dynamic");
    assert.ok(!window.collectWrites().some((op) => op.file === "crosshair.json"));
    document.getElementById("next-button").click();
    assert.equal(window.state.current_step_id, "hud_layout");
    document.getElementById("back-button").click();
    clickCard(document, "third_person");
    document.getElementById("next-button").click();
    assert.equal(window.state.current_step_id, "crosshair");
    assert.deepEqual(selectedIds(document), ["Dynamic"]);
  });

  test("Save turns into Next when the answer on the last step shows a later step", async () => {
    const wizard = demoWizard();
    wizard.steps.push(step("extras", [option("extras", "a"), option("extras", "b")], { show_if: { cheats: "on" } }));
    const { window, document } = await openWizard(wizard);
    window.state.current_step_id = "cheats";
    window.renderStep();
    assert.equal(footer(document).next, "Save");
    clickCard(document, "on");
    assert.equal(footer(document).next, "Next");
    clickCard(document, "off");
    assert.equal(footer(document).next, "Save");
  });

  // Steps whose answer changes the previews of the step itself are drawn again.
  const redraws = [
    ["aspect_ratio", "widescreen", true],
    ["hud_layout", "modern", true],
    ["hud_scale", "expanded", true],
    ["perspective", "third_person", false],
    ["cheats", "on", false],
  ];
  for (const [stepId, optionId, redrawn] of redraws) {
    test(`choosing on ${stepId} ${redrawn ? "draws the step again" : "only moves the selection"}`, async () => {
      const { window, document } = await openWizard();
      window.state.current_step_id = stepId;
      window.renderStep();
      const before = cardsOf(document);
      clickCard(document, optionId);
      const after = cardsOf(document);
      assert.equal(after[0] !== before[0], redrawn);
      assert.deepEqual(selectedIds(document), [optionId]);
      assert.equal(document.activeElement.dataset.optionId, optionId);
      assert.equal(window.state.current_step_id, stepId, "choosing never moves on by itself");
    });
  }

  test("a widescreen step named in meta is drawn again on a choice", async () => {
    const wizard = demoWizard();
    wizard.meta.preview_letterbox_step_id = "cheats";
    const { window, document } = await openWizard(wizard);
    window.state.current_step_id = "cheats";
    window.renderStep();
    const before = cardsOf(document)[0];
    clickCard(document, "on");
    assert.notEqual(cardsOf(document)[0], before);
  });

  test("an unknown option id changes nothing", async () => {
    const { window } = await openWizard();
    window.selectOption("nothing");
    assert.deepEqual(answersOf(window), {});
  });
});

describe("moving between steps", () => {
  test("Next does nothing without an answer, moves on with one, and Back returns", async () => {
    const { window, document } = await openWizard();
    document.getElementById("next-button").disabled = false;
    document.getElementById("next-button").click();
    assert.equal(window.state.current_step_id, "aspect_ratio");
    clickCard(document, "standard");
    document.getElementById("next-button").click();
    assert.equal(window.state.current_step_id, "perspective");
    assert.equal(document.getElementById("question-text").textContent, "Question perspective?");
    document.getElementById("back-button").click();
    assert.equal(window.state.current_step_id, "aspect_ratio");
    assert.deepEqual(selectedIds(document), ["standard"]);
  });

  test("Back on the first step returns to the landing screen with the app title and stops the previews", async () => {
    const { window, document, bridge, mediaCalls } = await openWizard();
    const video = document.querySelector("#options-grid video");
    document.getElementById("back-button").click();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.deepEqual(bridge.calls.at(-1), { name: "window.setTitle", args: ["Gallowind"] });
    assert.ok(mediaCalls.some((call) => call.element === video && call.name === "pause"));
    assert.equal(video.hasAttribute("src"), false);
    assert.notEqual(window.state.wizard, null, "the wizard stays loaded");
  });

  test("a clip still waiting for its address when the player leaves never starts", async () => {
    const { window, document, bridge, mediaCalls } = await openWizard();
    const joined = deferred();
    bridge.joinPath = () => joined.promise;
    window.renderStep();
    const waiting = document.querySelector("#options-grid video");
    mediaCalls.length = 0;
    document.getElementById("back-button").click();
    joined.resolve("/games/q/quickforge/assets/screen_widescreen.webm");
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.equal(waiting.hasAttribute("src"), false);
    assert.deepEqual(mediaCalls.filter((call) => call.name === "play"), []);
  });

  test("a hidden current step is replaced by the next shown one, or the last shown one", async () => {
    const { window } = await pageWithAnswers(demoWizard(), { perspective: "first_person" });
    const { state } = window;
    state.current_step_id = "crosshair";
    window.ensureCurrentStepVisible();
    assert.equal(state.current_step_id, "hud_layout");

    state.wizard.steps.push(step("late", [option("late", "a"), option("late", "b")], { show_if: { nowhere: "x" } }));
    state.current_step_id = "late";
    window.ensureCurrentStepVisible();
    assert.equal(state.current_step_id, "cheats");

    state.current_step_id = "perspective";
    window.ensureCurrentStepVisible();
    assert.equal(state.current_step_id, "perspective", "a shown step stays");
  });

  test("Next after a preset hides the step on screen goes to the next shown step", async () => {
    const wizard = demoWizard();
    wizard.steps[1].show_if = { aspect_ratio: "widescreen" };
    wizard.steps[1].options[0].presets = { aspect_ratio: "standard" };
    wizard.steps[0].options.forEach((each) => (each.presets = null));
    const { window, document } = await openWizard(wizard);
    clickCard(document, "widescreen");
    document.getElementById("next-button").click();
    clickCard(document, "first_person");
    assert.equal(window.matchesShowIf(wizard.steps[1].show_if), false);
    document.getElementById("next-button").click();
    assert.equal(window.state.current_step_id, "hud_layout");
  });
});

describe("saving", () => {
  const demoPicks = [
    ["aspect_ratio", "widescreen"],
    ["perspective", "third_person"],
    ["crosshair", "Dynamic"],
    ["hud_layout", "modern"],
    ["hud_scale", null],
    ["startup", "None"],
    ["cheats", "on"],
  ];

  test("sends every chosen write in one call and offers menu, keys and quit", async () => {
    const { window, document, bridge } = await openWizard();
    await answerSteps(window, document, demoPicks);
    const applies = invokes(bridge, "apply_outputs");
    assert.equal(applies.length, 1);
    assert.deepEqual(applies[0].args[1], {
      outputRoot: "/games/q",
      ops: [
        { file: "aspect_ratio.json", path: "choice", value: "widescreen" },
        { file: "perspective.json", path: "choice", value: "third_person" },
        { file: "crosshair.json", path: "choice", value: "Dynamic" },
        { file: "hud_layout.json", path: "choice", value: "modern" },
        { file: "hud_scale.json", path: "choice", value: "expanded" },
        { file: "startup.json", path: "choice", value: "None" },
        { file: "cheats.json", path: "choice", value: "on" },
      ],
    });
    assert.equal(window.state.dialog, "modSettingsApplied");
    assert.equal(document.getElementById("dialog-title").textContent, "Settings applied");
    assert.match(document.getElementById("dialog-body").innerHTML, /<strong>ESC<\/strong>/);
    assert.deepEqual(
      dialogButtons(document).map((button) => [button.textContent, button.className]),
      [
        ["Back to menu", "btn"],
        ["Configure keys", "btn btn--primary"],
        ["Quit", "btn"],
      ],
    );
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: false, next: "Save" });
    assert.equal(window.state.applying, false);
  });

  const successButtons = [
    ["Back to menu", 0, "screen-landing", false],
    ["Configure keys", 1, "screen-controls", false],
    ["Quit", 2, "screen-question", true],
  ];
  for (const [name, index, screen, closes] of successButtons) {
    test(`${name} in the success dialog`, async () => {
      const { window, document, bridge } = await openWizard(demoWizard(), { commands: { load_controls: () => demoView() } });
      await answerSteps(window, document, demoPicks);
      bridge.calls.length = 0;
      dialogButtons(document)[index].click();
      await settle();
      assert.equal(dialogOpen(document), false);
      assert.deepEqual(baseScreenClasses(document), [screen]);
      assert.equal(callNames(bridge).includes("window.close"), closes);
    });
  }

  test("a refused quit ends on the error screen", async () => {
    const { window, document } = await openWizard(demoWizard(), { win: { close: () => Promise.reject("cannot close") } });
    await answerSteps(window, document, demoPicks);
    dialogButtons(document)[2].click();
    await settle();
    assert.deepEqual(errorLines(document), ["cannot close"]);
  });

  test("shows Applying and disables both buttons until the back end answers", async () => {
    const reply = deferred();
    const { window, document } = await openWizard(demoWizard(), { commands: { apply_outputs: () => reply.promise } });
    await answerSteps(window, document, demoPicks.slice(0, -1));
    clickCard(document, "off");
    document.getElementById("next-button").click();
    assert.deepEqual(footer(document), { backDisabled: true, nextDisabled: true, next: "Applying\u2026" });
    assert.equal(window.state.applying, true);
    reply.resolve(null);
    await settle();
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: false, next: "Save" });
  });

  test("a failure shows its text escaped, keeps the answers, and Retry applies the writes collected again", async () => {
    const replies = [Promise.reject("cannot write <graphics.json> & more"), Promise.resolve(null)];
    replies[0].catch(() => {});
    const { window, document, bridge } = await openWizard(demoWizard(), {
      commands: { apply_outputs: () => replies.shift() },
    });
    await answerSteps(window, document, demoPicks);
    assert.equal(window.state.dialog, "modSettingsFailed");
    assert.equal(document.getElementById("dialog-title").textContent, "Could not apply settings");
    const body = document.getElementById("dialog-body");
    assert.equal(body.textContent, "cannot write <graphics.json> & more");
    assert.equal(body.querySelector("p").children.length, 0);
    assert.deepEqual(
      dialogButtons(document).map((button) => [button.textContent, button.className]),
      [["OK", "btn btn--primary"]],
    );
    dialogButtons(document)[0].click();
    assert.equal(document.activeElement.classList.contains("option-card"), true, "the keyboard is back on the cards");
    assert.equal(window.state.applyError, "cannot write <graphics.json> & more");
    assert.equal(answersOf(window).cheats, "on");

    // Retry works from any step, answered or not, and sees changed answers.
    document.getElementById("back-button").click();
    assert.equal(window.state.applyError, null, "Back leaves the retry state");
    window.state.applyError = "still failing";
    delete window.state.answers.startup;
    window.renderStep();
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: false, next: "Retry" });
    document.getElementById("next-button").click();
    await settle();
    const applies = invokes(bridge, "apply_outputs");
    assert.equal(applies.length, 2);
    assert.ok(!applies[1].args[1].ops.some((op) => op.file === "startup.json"));
    assert.equal(window.state.dialog, "modSettingsApplied");
    assert.equal(window.state.applyError, null);
    assert.equal(window.state.current_step_id, "startup", "a retry does not move");
  });

  const failures = [
    ["a report", { errors: ["one", "two"] }, "one\ntwo"],
    ["an Error", new Error("bridge gone"), "Error: bridge gone"],
    ["an empty text", "", ""],
  ];
  for (const [name, failure, text] of failures) {
    test(`a failure given as ${name} still leaves a retry`, async () => {
      const { window, document } = await openWizard(demoWizard(), {
        commands: { apply_outputs: () => Promise.reject(failure) },
      });
      await answerSteps(window, document, demoPicks);
      assert.equal(window.state.applyError, text);
      assert.equal(footer(document).next, "Retry");
    });
  }
});

describe("keyboard", () => {
  function press(window, key, target = window.document) {
    const event = new window.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
    target.dispatchEvent(event);
    return event.defaultPrevented;
  }

  // [name, step, focused index, key, expected step or screen, expected focused index, answered]
  const cases = [
    ["Escape goes back", "perspective", 1, "Escape", "aspect_ratio", 0, false],
    ["Left on the first card goes back", "perspective", 0, "ArrowLeft", "aspect_ratio", 0, false],
    ["PageUp on the second card focuses the first", "perspective", 1, "PageUp", "perspective", 0, false],
    ["Left on the second card focuses the first", "perspective", 1, "ArrowLeft", "perspective", 0, false],
    ["Right on the first card focuses the next", "perspective", 0, "ArrowRight", "perspective", 1, false],
    ["PageDown on the last card goes on", "perspective", 1, "PageDown", "hud_layout", 1, true],
    ["Right on the last card without an answer stays", "perspective", 1, "ArrowRight", "perspective", 1, false],
    ["Enter chooses the focused card", "perspective", 1, "Enter", "perspective", 1, "choose"],
    ["Escape on the first step returns to the landing screen", "aspect_ratio", 1, "Escape", "screen-landing", 1, false],
    ["Left on the first card of the first step returns to the landing screen", "aspect_ratio", 0, "ArrowLeft", "screen-landing", 0, false],
  ];
  for (const [name, stepId, focused, key, expected, expectedFocus, answered] of cases) {
    test(name, async () => {
      const { window, document } = await pageWithAnswers(demoWizard(), { aspect_ratio: "standard" });
      window.state.current_step_id = stepId;
      if (answered === true) window.state.answers[stepId] = "first_person";
      window.renderStep();
      window.focusCard(focused);
      assert.equal(press(window, key), true, "the browser's own action is suppressed");
      if (expected === "screen-landing") {
        assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
      } else {
        assert.equal(window.state.current_step_id, expected);
      }
      assert.equal(window.state.focusedCardIndex, expectedFocus);
      if (answered === "choose") assert.equal(window.state.answers.perspective, "third_person");
    });
  }

  test("Right on the last card of the last step with an answer saves", async () => {
    const { window, document, bridge } = await openWizard();
    window.state.current_step_id = "cheats";
    window.state.answers.cheats = "on";
    window.renderStep();
    assert.equal(window.state.focusedCardIndex, 1);
    press(window, "ArrowRight");
    await settle();
    assert.equal(invokes(bridge, "apply_outputs").length, 1);
    assert.equal(window.state.dialog, "modSettingsApplied");
  });

  test("other keys keep their default and do nothing", async () => {
    const { window } = await openWizard();
    for (const key of ["ArrowUp", "ArrowDown", " ", "Tab", "a"]) {
      assert.equal(press(window, key), false, key);
    }
    assert.equal(window.state.current_step_id, "aspect_ratio");
    assert.equal(window.state.focusedCardIndex, 0);
  });

  test("Enter on the focused Back or Next button presses that button, not a card", async () => {
    const { window, document } = await openWizard();
    assert.equal(press(window, "Enter", document.getElementById("next-button")), false);
    assert.equal(press(window, "Enter", document.getElementById("back-button")), false);
    assert.deepEqual(answersOf(window), {});
  });

  const idle = [
    ["another screen is shown", (window) => window.showScreen("screen-landing")],
    ["a dialog is open", (window) => window.showDialog({ title: "Busy" })],
    ["the grid is empty", (window, document) => document.getElementById("options-grid").replaceChildren()],
  ];
  for (const [name, setUp] of idle) {
    test(`keys are left alone while ${name}`, async () => {
      const { window, document } = await openWizard();
      setUp(window, document);
      for (const key of ["Escape", "ArrowRight", "Enter"]) {
        assert.equal(press(window, key), false, key);
      }
      assert.equal(window.state.current_step_id, "aspect_ratio");
      assert.deepEqual(answersOf(window), {});
    });
  }

  test("keys are left alone before any wizard is loaded", async () => {
    const { window } = await loadPage();
    window.showScreen("screen-question");
    assert.equal(press(window, "Escape"), false);
  });

  test("while applying, keys move nothing and choose nothing", async () => {
    const reply = deferred();
    const { window, document, bridge } = await openWizard(demoWizard(), { commands: { apply_outputs: () => reply.promise } });
    window.state.current_step_id = "cheats";
    window.state.answers.cheats = "off";
    window.renderStep();
    window.goModsNext();
    for (const key of ["Escape", "ArrowLeft", "ArrowRight", "Enter"]) {
      assert.equal(press(window, key), true, key);
    }
    clickCard(document, "on");
    assert.equal(window.state.answers.cheats, "off");
    assert.equal(invokes(bridge, "apply_outputs").length, 1);
    assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
    reply.resolve(null);
    await settle();
  });

  test("the handler is installed once however often it is asked for", async () => {
    const { window } = await openWizard();
    window.initModsKeyboard();
    window.focusCard(0);
    press(window, "ArrowRight");
    assert.equal(window.state.focusedCardIndex, 1);
  });
});

describe("the landing button", () => {
  test("uses the drift report from start-up", async () => {
    const { document } = await loadPage({
      commands: { bootstrap_runtime: () => BOOTSTRAP_OK, load_wizard: () => demoWizard() },
    });
    document.getElementById("landing-mods-button").click();
    assert.equal(dialogOpen(document), true);
  });
});
