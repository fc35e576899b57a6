"use strict";

// The mod wizard screen as the player sees it, in jsdom.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { BOOTSTRAP_OK, ariaHidden, baseScreenClasses, callNames, deferred, focusedLabel, loadPage, settle } = require("./page_harness");
const {
  DEMO_PICKS,
  NO_DRIFT,
  answerSteps,
  cardIds,
  cardsOf,
  clickCard,
  demoWizard,
  footer,
  goToStep,
  gridResizer,
  openWizard,
  option,
  resolvedWidth,
  selectedIds,
  shownStep,
  step,
} = require("./wizard_fixture");
const { clickDialogButton, demoView } = require("./controls_fixture");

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

const appliedOps = (bridge) => invokes(bridge, "apply_outputs").map((call) => call.args[1].ops);
const focusedCard = (document) => cardsOf(document).indexOf(document.activeElement);

function press(window, key, target = window.document.activeElement || window.document) {
  const event = new window.KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
  target.dispatchEvent(event);
  return event.defaultPrevented;
}

// Moves the keyboard focus to the card at `index` with the arrow keys.
function focusWithKeys(window, index) {
  const { document } = window;
  while (focusedCard(document) < index) press(window, "ArrowRight");
  while (focusedCard(document) > index) press(window, "ArrowLeft");
}

// A wizard of one step per entry of `counts`, each with that many options o0, o1, ...
function wizardOfSteps(...counts) {
  const wizard = demoWizard();
  wizard.steps = counts.map((count, n) => step(`s${n}`, Array.from({ length: count }, (_, k) => option(`s${n}`, `o${k}`))));
  return wizard;
}

describe("grid layout", () => {
  function setWidth(element, width) {
    Object.defineProperty(element, "clientWidth", { value: width, configurable: true });
  }

  const layouts = [
    [3, 640, 0, 0, 3],
    [3, 639, 0, 0, 2],
    [4, 1600, 0, 0, 2],
    [7, 900, 0, 0, 3],
    [7, 899, 0, 0, 2],
    // The parent has no width yet: the grid's own, then the document's.
    [7, 0, 950, 0, 3],
    [7, 0, 0, 700, 2],
  ];
  for (const [count, parentWidth, gridWidth, documentWidth, expected] of layouts) {
    test(`${count} cards, widths ${parentWidth}/${gridWidth}/${documentWidth} -> ${expected} columns`, async () => {
      const resizer = gridResizer();
      const { window, document } = await openWizard(wizardOfSteps(count), { beforeScripts: resizer.beforeScripts });
      const grid = document.getElementById("options-grid");
      await resizer.resize(window, () => {
        setWidth(grid.parentElement, parentWidth);
        setWidth(grid, gridWidth);
        setWidth(document.documentElement, documentWidth);
      });
      assert.equal(grid.style.getPropertyValue("--options-cols"), String(expected));
      assert.equal(resolvedWidth(grid.style.getPropertyValue("--options-grid-max"), 5000), expected * 560 + (expected - 1) * 24);
    });
  }

  test("leaves an empty grid alone", async () => {
    const resizer = gridResizer();
    const { window, document } = await openWizard(wizardOfSteps(7), { beforeScripts: resizer.beforeScripts });
    const grid = document.getElementById("options-grid");
    await resizer.resize(window, () => {
      grid.replaceChildren();
      grid.style.removeProperty("--options-cols");
    });
    assert.equal(grid.style.getPropertyValue("--options-cols"), "");
  });

  test("is laid out again on the next frame after a step is drawn", async () => {
    const wizard = wizardOfSteps(7);
    // Choosing on the screen-shape step draws the step again.
    wizard.meta.preview_letterbox_step_id = "s0";
    const { window, document } = await openWizard(wizard);
    const grid = document.getElementById("options-grid");
    clickCard(document, "o1");
    assert.equal(grid.style.getPropertyValue("--options-cols"), "2", "measured while the screen has no width");
    setWidth(grid.parentElement, 1280);
    await new Promise((resolve) => window.requestAnimationFrame(() => setTimeout(resolve, 0)));
    assert.equal(grid.style.getPropertyValue("--options-cols"), "3");
  });
});

describe("progress bar", () => {
  const progress = (document) => [
    document.getElementById("progress-bar-fill").style.width,
    document.getElementById("progress-bar").getAttribute("aria-valuenow"),
  ];

  test("counts the shown steps, which change with the answers", async () => {
    const { document } = await openWizard();
    assert.deepEqual(progress(document), ["16.666666666666664%", "17"], "first of six shown steps");
    await goToStep(document, "perspective");
    clickCard(document, "third_person");
    assert.deepEqual(progress(document), ["28.57142857142857%", "29"], "second of seven once the crosshair step shows");
    clickCard(document, "first_person");
    assert.deepEqual(progress(document), ["33.33333333333333%", "33"], "second of six again");
  });

  test("is full on the last step", async () => {
    const { document } = await openWizard();
    await goToStep(document, "cheats");
    assert.deepEqual(progress(document), ["100%", "100"]);
  });
});

describe("footer", () => {
  const next = (document) => document.getElementById("next-button").click();
  const noteOf = (document) => {
    const note = document.getElementById("apply-error");
    return note.hidden ? null : note.textContent;
  };

  // Two steps, s0 in the middle and s1 last, answered by clicking `picks` in turn with Next
  // between them; `apply` is apply_outputs' reply.
  async function twoSteps(picks, apply = () => null) {
    const page = await openWizard(wizardOfSteps(2, 2), { commands: { apply_outputs: apply } });
    picks.forEach((pick, index) => {
      if (index > 0) next(page.document);
      clickCard(page.document, pick);
    });
    return page;
  }

  // One step whose Save failed with `failure`, its failure dialog closed; `later` is the next
  // save's reply. Kept answers of none of its steps are on offer.
  async function failedSave(failure, later = null) {
    const replies = [Promise.reject(failure), later];
    replies[0].catch(() => {});
    const page = await openWizard(wizardOfSteps(2), {
      commands: { apply_outputs: () => replies.shift(), recall_answers: () => ({ answers: { elsewhere: "x" }, problem: null }) },
    });
    clickCard(page.document, "o0");
    next(page.document);
    await settle();
    dialogButtons(page.document)[0].click();
    return page;
  }

  // "Use my current setup" after a failed save takes none of the step's answers: a Retry on a
  // step without an answer.
  async function retryWithoutAnswer(failure, later) {
    const page = await failedSave(failure, later);
    page.document.getElementById("use-remembered-button").click();
    assert.deepEqual(selectedIds(page.document), []);
    return page;
  }

  // Reaches a page as `reach` does, then presses Next there.
  const thenNext = (reach) => async () => {
    const page = await reach();
    next(page.document);
    return page;
  };
  // A reply that never comes: the save stays running.
  const never = new Promise(() => {});

  // [name, how the page gets there, back disabled, next disabled, next text, note beside it]
  const cases = [
    ["unanswered middle step", () => twoSteps([]), false, true, "Next", null],
    ["answered middle step", () => twoSteps(["o0"]), false, false, "Next", null],
    ["answered last step", () => twoSteps(["o0", "o1"]), false, false, "Save", null],
    ["unanswered last step", thenNext(() => twoSteps(["o0"])), false, true, "Save", null],
    ["while applying", thenNext(() => twoSteps(["o0", "o1"], () => never)), true, true, "Applying\u2026", null],
    ["applying a retry without an answer", thenNext(() => retryWithoutAnswer("disk full", never)), true, true, "Applying\u2026", null],
    ["after a failed apply, on a step without an answer", () => retryWithoutAnswer("disk full"), false, false, "Retry", "Settings not applied: disk full"],
    ["after a failed apply with an empty message", () => failedSave(""), false, false, "Retry", "Settings not applied: "],
  ];
  for (const [name, reach, backDisabled, nextDisabled, text, note] of cases) {
    test(name, async () => {
      const { document } = await reach();
      assert.deepEqual({ ...footer(document), note: noteOf(document) }, { backDisabled, nextDisabled, next: text, note });
    });
  }
});

describe("entering the wizard", () => {
  test("with drift, asks first; Cancel closes the question and loads nothing", async () => {
    const { document, page, bridge } = await loadPage({ commands: { load_wizard: () => demoWizard() } });
    document.getElementById("landing-mods-button").click();
    await settle();
    assert.equal(page.screens.dialogName(), "settingsWillReset");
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
    const { document, bridge } = await loadPage({ commands: { load_wizard: () => demoWizard() } });
    document.getElementById("landing-mods-button").click();
    dialogButtons(document)[1].click();
    await settle();
    assert.deepEqual(invokes(bridge, "load_wizard").map((call) => call.args), [["load_wizard", {}]]);
    assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
    assert.equal(ariaHidden(document, "screen-question"), "false");
    assert.equal(shownStep(document), "aspect_ratio");
  });

  test("without drift, loads at once, sets the title and shows the first step with previews from the project folder", async () => {
    const { document, bridge } = await openWizard();
    assert.equal(dialogOpen(document), false);
    const names = callNames(bridge);
    const loaded = names.lastIndexOf("invoke") - 1;
    assert.deepEqual(bridge.calls[loaded].args, ["load_wizard", {}]);
    assert.deepEqual(bridge.calls[loaded + 1].args, ["recall_answers", {}], "then what the last save kept");
    assert.deepEqual(bridge.calls[loaded + 2], { name: "window.setTitle", args: ["Quickforge Setup"] });
    assert.deepEqual(new Set(names.slice(loaded + 3)), new Set(["joinPath", "localFileUrl"]), "then only the previews");
    const folders = bridge.calls.filter((call) => call.name === "joinPath").map((call) => call.args[0]);
    assert.deepEqual(new Set(folders), new Set(["/games/q/quickforge"]));
    assert.equal(document.getElementById("question-text").textContent, "Question aspect_ratio?");
    assert.deepEqual(cardIds(document), ["standard", "widescreen"]);
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: true, next: "Next" });
  });

  const roots = [
    ["the game folder from start-up", "/games/q", "/games/q"],
    ["the project folder when start-up gave a null one", null, "/games/q/quickforge"],
    ["the project folder when start-up gave an empty one", "", "/games/q/quickforge"],
  ];
  for (const [name, root, expected] of roots) {
    test(`a save writes into ${name}`, async () => {
      const { document, bridge } = await openWizard(demoWizard(), {
        commands: { bootstrap_runtime: () => ({ ...NO_DRIFT, portable_root: root }) },
      });
      await answerSteps(document, DEMO_PICKS);
      assert.deepEqual(
        invokes(bridge, "apply_outputs").map((call) => call.args[1].outputRoot),
        [expected],
      );
    });
  }

  test("starts at the first step that shows without answers", async () => {
    const wizard = demoWizard();
    wizard.steps[0].show_if = { cheats: "on" };
    wizard.steps[1].show_if = { nowhere: [] };
    const { document } = await openWizard(wizard);
    assert.equal(shownStep(document), "hud_layout");
    assert.deepEqual(cardIds(document), ["original", "modern"]);
    assert.equal(document.getElementById("back-button").disabled, false);
  });

  test("a failed load shows every message on the error screen", async () => {
    const errors = ['Step "a": at least two options are required.', "meta.title is required and must not be empty."];
    const { document } = await openWizard(demoWizard(), {
      commands: { load_wizard: () => Promise.reject({ errors }) },
    });
    assert.deepEqual(errorLines(document), errors);
    assert.deepEqual(baseScreenClasses(document), ["screen-error"]);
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
    const { window, document, page, bridge } = await openWizard(wizard, {
      commands: { load_wizard: () => ({ ...structuredClone(wizard), meta: { ...wizard.meta, title } }) },
    });
    clickCard(document, "widescreen");
    document.getElementById("next-button").click();
    document.getElementById("back-button").click();
    document.getElementById("back-button").click();
    clickDialogButton(document, "Leave without saving");
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.deepEqual(bridge.calls.filter((call) => call.name === "window.setTitle").at(-1).args, ["Gallowind"]);

    title = "Second";
    document.getElementById("landing-mods-button").click();
    await settle();
    assert.equal(invokes(bridge, "load_wizard").length, 2);
    assert.equal(bridge.calls.find((call) => call.args[0] === "Second").name, "window.setTitle");
    assert.equal(shownStep(document), "aspect_ratio");
    assert.deepEqual(selectedIds(document), []);
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: true, next: "Next" });
    assert.equal(focusedCard(document), 1);
    assert.equal(press(window, "ArrowLeft"), true);
    assert.equal(focusedCard(document), 0, "the keys go on from the kept place");
  });

  test("entering again after a failed save leaves the retry behind", async () => {
    const replies = [Promise.reject("disk full"), Promise.resolve(null)];
    replies[0].catch(() => {});
    const { document, page, bridge } = await openWizard(wizardOfSteps(2), {
      commands: { apply_outputs: () => replies.shift() },
    });
    clickCard(document, "o0");
    document.getElementById("next-button").click();
    await settle();
    dialogButtons(document)[0].click();
    assert.equal(footer(document).next, "Retry");
    // The only step is the first one: Back leaves the wizard with the failure still standing.
    document.getElementById("back-button").click();
    document.getElementById("landing-mods-button").click();
    await settle();
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: true, next: "Save" });
    assert.equal(invokes(bridge, "apply_outputs").length, 1);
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
    assert.equal(standard.getAttribute("aria-checked"), "false");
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

  // The pack's translations, in the language the window speaks when the step is drawn.
  const languages = [
    ["German", "de", { title: "Quickforge-Einrichtung", question: "Welches Bild?", labels: ["4:3", "aspect_ratio/widescreen"], description: "Das Originalbild." }],
    ["a language the pack does not translate", "fr", { title: "Quickforge Setup", question: "Question aspect_ratio?", labels: ["aspect_ratio/standard", "aspect_ratio/widescreen"], description: "The original picture." }],
    ["English", "en", { title: "Quickforge Setup", question: "Question aspect_ratio?", labels: ["aspect_ratio/standard", "aspect_ratio/widescreen"], description: "The original picture." }],
  ];
  for (const [name, language, expected] of languages) {
    test(`show the pack's own texts in ${name}`, async () => {
      const wizard = demoWizard();
      wizard.meta.translations = { de: { title: "Quickforge-Einrichtung" } };
      wizard.steps[0].translations = { de: { question: "Welches Bild?" } };
      const [standard] = wizard.steps[0].options;
      standard.description = "The original picture.";
      standard.translations = { de: { label: "4:3", description: "Das Originalbild." } };
      // The player's kept pick, as the page reads it at start.
      const { document, bridge, window } = await openWizard(wizard, {
        commands: { load_settings: () => ({ language, reduceMotion: null, systemLanguages: [] }) },
      });
      assert.equal(window.currentLanguage(), language);
      assert.deepEqual(bridge.calls.filter((call) => call.name === "window.setTitle").at(-1).args, [expected.title]);
      assert.equal(document.getElementById("question-text").textContent, expected.question);
      assert.deepEqual(cardsOf(document).map((card) => card.querySelector(".option-card__label").textContent), expected.labels);
      assert.equal(document.querySelector(".option-card__description").textContent, expected.description);
    });
  }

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
    const { document, bridge } = await openWizard(wizard);
    clickCard(document, "widescreen");
    assert.deepEqual(selectedIds(document), ["widescreen"]);
    assert.deepEqual(
      cardsOf(document).map((card) => card.getAttribute("aria-checked")),
      ["false", "true"],
    );
    await answerSteps(document, [["aspect_ratio", null], ...DEMO_PICKS.slice(1)]);
    assert.deepEqual(appliedOps(bridge)[0][0], { file: "aspect_ratio.json", path: "choice", value: "widescreen" });
  });

  test("step ids that are also object property names keep their answers", async () => {
    const wizard = demoWizard();
    wizard.steps[0].id = "__proto__";
    wizard.steps[1].show_if = JSON.parse('{"__proto__": "widescreen"}');
    const { document } = await openWizard(wizard);
    clickCard(document, "widescreen");
    document.getElementById("next-button").click();
    assert.equal(shownStep(document), "perspective");
  });
});

describe("focus", () => {
  test("one card at a time is reachable by Tab and has the focus; the keys stop at the ends", async () => {
    const { window, document } = await openWizard(wizardOfSteps(3));
    const tabStops = () => cardsOf(document).map((card) => card.tabIndex);
    assert.deepEqual(tabStops(), [0, -1, -1]);
    assert.equal(focusedCard(document), 0);
    for (const [key, expected] of [
      ["ArrowRight", 1],
      ["PageDown", 2],
      ["ArrowRight", 2],
      ["PageUp", 1],
      ["ArrowLeft", 0],
    ]) {
      press(window, key);
      assert.equal(focusedCard(document), expected, key);
      assert.deepEqual(tabStops(), [0, 1, 2].map((n) => (n === expected ? 0 : -1)), key);
      assert.equal(shownStep(document), "s0", key);
    }
  });

  test("the place carries over to a step without an answer, or is clamped to its cards", async () => {
    const { window, document } = await openWizard(wizardOfSteps(3, 3, 2));
    focusWithKeys(window, 2);
    press(window, "Enter");
    document.getElementById("next-button").click();
    assert.equal(shownStep(document), "s1");
    assert.equal(focusedCard(document), 2, "three cards again: the place is kept");
    press(window, "Enter");
    document.getElementById("next-button").click();
    assert.equal(shownStep(document), "s2");
    assert.equal(focusedCard(document), 1, "two cards: clamped to the last");
  });

  test("choosing moves the focus to the chosen card, and a selected card wins on arrival", async () => {
    const { window, document } = await openWizard();
    // hud_layout has three cards for the first-person camera.
    await answerSteps(document, [
      ["aspect_ratio", "standard"],
      ["perspective", "first_person"],
    ]);
    focusWithKeys(window, 2);
    clickCard(document, "modern");
    assert.equal(focusedCard(document), 1, "choosing moves the focus to the chosen card");
    focusWithKeys(window, 2);
    document.getElementById("next-button").click();
    assert.equal(shownStep(document), "hud_scale");
    assert.deepEqual(selectedIds(document), ["original"], "preset by the 4:3 screen");
    assert.equal(focusedCard(document), 0);
    document.getElementById("back-button").click();
    assert.equal(focusedCard(document), 1, "the selected card is focused");
  });

  test("a step whose options are all hidden shows no cards and cannot go on", async () => {
    const wizard = demoWizard();
    wizard.steps[0].options.forEach((each) => (each.show_if = { nowhere: "x" }));
    const { window, document } = await openWizard(wizard);
    assert.deepEqual(cardIds(document), []);
    assert.equal(footer(document).nextDisabled, true);
    assert.equal(document.activeElement, document.getElementById("back-button"), "the focus waits on the way back");
    press(window, "ArrowRight");
    assert.equal(document.activeElement, document.getElementById("back-button"), "Next cannot take the focus");
    assert.equal(press(window, "Escape"), true);
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });
});

describe("choosing", () => {
  test("a preset answers a later step, which arrives selected with Next enabled", async () => {
    const { document } = await openWizard();
    clickCard(document, "widescreen");
    clickCard(document, "standard");
    await answerSteps(document, [
      ["aspect_ratio", null],
      ["perspective", "third_person"],
      ["crosshair", "Static"],
      ["hud_layout", "modern"],
    ]);
    assert.equal(shownStep(document), "hud_scale");
    assert.deepEqual(selectedIds(document), ["original"]);
    assert.equal(footer(document).nextDisabled, false);
  });

  test("an earlier change removes a later answer whose option it hides", async () => {
    const { document } = await openWizard();
    await answerSteps(document, [
      ["aspect_ratio", "standard"],
      ["perspective", "first_person"],
      ["hud_layout", "immersive"],
    ]);
    document.getElementById("back-button").click();
    document.getElementById("back-button").click();
    clickCard(document, "third_person");
    await answerSteps(document, [
      ["perspective", null],
      ["crosshair", "Dynamic"],
    ]);
    assert.equal(shownStep(document), "hud_layout");
    assert.deepEqual(cardIds(document), ["original", "modern"]);
    assert.deepEqual(selectedIds(document), []);
    assert.equal(footer(document).nextDisabled, true);
  });

  test("a step hidden and shown again keeps its answer, which writes nothing while hidden", async () => {
    const { document, bridge } = await openWizard();
    await answerSteps(document, [
      ["aspect_ratio", "standard"],
      ["perspective", "third_person"],
      ["crosshair", "Dynamic"],
    ]);
    document.getElementById("back-button").click();
    document.getElementById("back-button").click();
    clickCard(document, "first_person");
    document.getElementById("next-button").click();
    assert.equal(shownStep(document), "hud_layout");
    document.getElementById("back-button").click();
    clickCard(document, "third_person");
    document.getElementById("next-button").click();
    assert.equal(shownStep(document), "crosshair");
    assert.deepEqual(selectedIds(document), ["Dynamic"]);

    document.getElementById("back-button").click();
    clickCard(document, "first_person");
    await answerSteps(document, [
      ["perspective", null],
      ["hud_layout", "modern"],
      ["hud_scale", null],
      ["startup", "None"],
      ["cheats", "on"],
    ]);
    const files = appliedOps(bridge)[0].map((op) => op.file);
    assert.deepEqual(files, ["graphics.json", "graphics.json", "perspective.json", "hud_layout.json", "hud_scale.json", "startup.json", "cheats.json"]);
  });

  test("Save turns into Next when the answer on the last step shows a later step", async () => {
    const wizard = demoWizard();
    wizard.steps.push(step("extras", [option("extras", "a"), option("extras", "b")], { show_if: { cheats: "on" } }));
    const { document } = await openWizard(wizard);
    await goToStep(document, "cheats");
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
      const { document } = await openWizard();
      await goToStep(document, stepId);
      const before = cardsOf(document);
      clickCard(document, optionId);
      const after = cardsOf(document);
      assert.equal(after[0] !== before[0], redrawn);
      assert.deepEqual(selectedIds(document), [optionId]);
      assert.equal(document.activeElement.dataset.optionId, optionId);
      assert.equal(shownStep(document), stepId, "choosing never moves on by itself");
    });
  }

  test("a widescreen step named in meta is drawn again on a choice", async () => {
    const wizard = demoWizard();
    wizard.meta.preview_letterbox_step_id = "cheats";
    const { document } = await openWizard(wizard);
    await goToStep(document, "cheats");
    const before = cardsOf(document)[0];
    clickCard(document, "on");
    assert.notEqual(cardsOf(document)[0], before);
  });

  test("a card whose option the step does not have changes nothing", async () => {
    const { document } = await openWizard();
    const card = cardsOf(document)[0];
    card.dataset.optionId = "nothing";
    card.click();
    assert.deepEqual(selectedIds(document), []);
    assert.equal(footer(document).nextDisabled, true);
  });
});

describe("moving between steps", () => {
  test("Next does nothing without an answer, moves on with one, and Back returns", async () => {
    const { document } = await openWizard();
    document.getElementById("next-button").disabled = false;
    document.getElementById("next-button").click();
    assert.equal(shownStep(document), "aspect_ratio");
    clickCard(document, "standard");
    document.getElementById("next-button").click();
    assert.equal(shownStep(document), "perspective");
    document.getElementById("back-button").click();
    assert.equal(shownStep(document), "aspect_ratio");
    assert.deepEqual(selectedIds(document), ["standard"]);
  });

  test("Back on the first step returns to the landing screen with the app title and stops the previews", async () => {
    const { document, bridge, mediaCalls } = await openWizard();
    const video = document.querySelector("#options-grid video");
    document.getElementById("back-button").click();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.deepEqual(bridge.calls.at(-1), { name: "window.setTitle", args: ["Gallowind"] });
    assert.ok(mediaCalls.some((call) => call.element === video && call.name === "pause"));
    assert.equal(video.hasAttribute("src"), false);
  });

  test("a clip still waiting for its address when the player leaves never starts", async () => {
    const { document, bridge, mediaCalls } = await openWizard();
    const joined = deferred();
    bridge.joinPath = () => joined.promise;
    // Choosing the screen shape draws the step again, with new clips.
    clickCard(document, "standard");
    const waiting = document.querySelector("#options-grid video");
    mediaCalls.length = 0;
    document.getElementById("back-button").click();
    clickDialogButton(document, "Leave without saving");
    joined.resolve("/games/q/quickforge/assets/screen_widescreen.webm");
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
    assert.equal(waiting.hasAttribute("src"), false);
    assert.deepEqual(mediaCalls.filter((call) => call.name === "play"), []);
  });

  test("Next after a preset hides the step on screen goes to the next shown step", async () => {
    const wizard = demoWizard();
    wizard.steps[1].show_if = { aspect_ratio: "widescreen" };
    wizard.steps[1].options[0].presets = { aspect_ratio: "standard" };
    wizard.steps[0].options.forEach((each) => (each.presets = null));
    const { document } = await openWizard(wizard);
    clickCard(document, "widescreen");
    document.getElementById("next-button").click();
    clickCard(document, "first_person");
    document.getElementById("next-button").click();
    assert.equal(shownStep(document), "hud_layout");
  });
});

describe("saving", () => {
  test("sends every chosen write in one call and offers menu, keys and quit", async () => {
    const { document, page, bridge } = await openWizard();
    await answerSteps(document, DEMO_PICKS);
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
    assert.equal(page.screens.dialogName(), "modSettingsApplied");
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
  });

  const successButtons = [
    ["Back to menu", 0, "screen-landing", false],
    ["Configure keys", 1, "screen-controls", false],
    ["Quit", 2, "screen-question", true],
  ];
  for (const [name, index, screen, closes] of successButtons) {
    test(`${name} in the success dialog`, async () => {
      const { document, bridge } = await openWizard(demoWizard(), { commands: { load_controls: () => demoView() } });
      await answerSteps(document, DEMO_PICKS);
      bridge.calls.length = 0;
      dialogButtons(document)[index].click();
      await settle();
      assert.equal(dialogOpen(document), false);
      assert.deepEqual(baseScreenClasses(document), [screen]);
      assert.equal(callNames(bridge).includes("window.close"), closes);
    });
  }

  test("a refused quit ends on the error screen", async () => {
    const { document } = await openWizard(demoWizard(), { win: { close: () => Promise.reject("cannot close") } });
    await answerSteps(document, DEMO_PICKS);
    dialogButtons(document)[2].click();
    await settle();
    assert.deepEqual(errorLines(document), ["cannot close"]);
  });

  test("shows Applying and disables both buttons until the back end answers", async () => {
    const reply = deferred();
    const { document } = await openWizard(demoWizard(), { commands: { apply_outputs: () => reply.promise } });
    await goToStep(document, "cheats");
    clickCard(document, "off");
    document.getElementById("next-button").click();
    assert.deepEqual(footer(document), { backDisabled: true, nextDisabled: true, next: "Applying\u2026" });
    reply.resolve(null);
    await settle();
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: false, next: "Save" });
  });

  test("a failure shows its text escaped, keeps the answers, and Retry applies the writes collected again", async () => {
    const replies = [Promise.reject("cannot write <graphics.json> & more"), Promise.resolve(null)];
    replies[0].catch(() => {});
    const { document, page, bridge } = await openWizard(demoWizard(), {
      commands: { apply_outputs: () => replies.shift() },
    });
    await answerSteps(document, DEMO_PICKS);
    assert.equal(page.screens.dialogName(), "modSettingsFailed");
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
    assert.deepEqual(selectedIds(document), ["on"]);
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: false, next: "Retry" });
    // Beside Retry the failure stays readable, as text.
    const note = document.getElementById("apply-error");
    assert.deepEqual(
      [note.hidden, note.textContent, note.title, note.children.length],
      [false, "Settings not applied: cannot write <graphics.json> & more", "Settings not applied: cannot write <graphics.json> & more", 0],
    );
    assert.equal(note.nextElementSibling, document.getElementById("back-button"));

    // A changed answer stays in the retry state and goes into the retried save.
    clickCard(document, "off");
    assert.equal(footer(document).next, "Retry");
    document.getElementById("next-button").click();
    await settle();
    const ops = appliedOps(bridge);
    assert.equal(ops.length, 2);
    assert.deepEqual(ops[1].at(-1), { file: "cheats.json", path: "choice", value: "off" });
    assert.equal(page.screens.dialogName(), "modSettingsApplied");
    assert.equal(note.hidden, true, "a save that worked leaves no note");
    assert.equal(shownStep(document), "cheats", "a retry does not move");
    dialogButtons(document)[0].click();
  });

  test("Back after a failed save leaves the retry state", async () => {
    const { document } = await openWizard(demoWizard(), { commands: { apply_outputs: () => Promise.reject("disk full") } });
    await answerSteps(document, DEMO_PICKS);
    dialogButtons(document)[0].click();
    document.getElementById("back-button").click();
    assert.equal(shownStep(document), "startup");
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: false, next: "Next" });
    assert.equal(document.getElementById("apply-error").hidden, true);
    document.getElementById("next-button").click();
    assert.deepEqual(footer(document), { backDisabled: false, nextDisabled: false, next: "Save" });
  });

  const failures = [
    ["a report", { errors: ["one", "two"] }, "one\ntwo"],
    ["an Error", new Error("bridge gone"), "Error: bridge gone"],
    ["an empty text", "", ""],
  ];
  for (const [name, failure, text] of failures) {
    test(`a failure given as ${name} is shown as text and still leaves a retry`, async () => {
      const { document } = await openWizard(demoWizard(), {
        commands: { apply_outputs: () => Promise.reject(failure) },
      });
      await answerSteps(document, DEMO_PICKS);
      assert.equal(document.getElementById("dialog-body").textContent, text);
      assert.equal(footer(document).next, "Retry");
    });
  }
});

describe("keyboard", () => {
  // [name, step, focused card, answer given first, key, step or screen afterwards, focused card afterwards]
  const cases = [
    ["Escape goes back", "perspective", 1, null, "Escape", "aspect_ratio", 0],
    ["Left on the first card goes back", "perspective", 0, null, "ArrowLeft", "aspect_ratio", 0],
    ["PageUp on the second card focuses the first", "perspective", 1, null, "PageUp", "perspective", 0],
    ["Left on the second card focuses the first", "perspective", 1, null, "ArrowLeft", "perspective", 0],
    ["Right on the first card focuses the next", "perspective", 0, null, "ArrowRight", "perspective", 1],
    ["PageDown on the last card goes on", "perspective", 1, "first_person", "PageDown", "hud_layout", 1],
    ["Right on the last card without an answer stays", "perspective", 1, null, "ArrowRight", "perspective", 1],
    ["Escape on the first step returns to the landing screen", "aspect_ratio", 1, null, "Escape", "screen-landing", 1],
    ["Left on the first card of the first step stays there", "aspect_ratio", 0, null, "ArrowLeft", "aspect_ratio", 0],
    ["PageUp on the first card of the first step stays there", "aspect_ratio", 0, "standard", "PageUp", "aspect_ratio", 0],
  ];
  const picks = [
    ["aspect_ratio", "standard"],
    ["perspective", null],
  ];
  for (const [name, stepId, focused, answer, key, expected, expectedFocus] of cases) {
    test(name, async () => {
      const { window, document } = await openWizard();
      if (stepId !== "aspect_ratio") await goToStep(document, stepId, picks);
      if (answer !== null) clickCard(document, answer);
      focusWithKeys(window, focused);
      assert.equal(press(window, key), true, "the browser's own action is suppressed");
      if (expected === "screen-landing") {
        assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
      } else {
        assert.equal(shownStep(document), expected);
        assert.equal(focusedCard(document), expectedFocus);
      }
    });
  }

  test("Enter chooses the focused card", async () => {
    const { window, document } = await openWizard();
    await goToStep(document, "perspective", picks);
    focusWithKeys(window, 1);
    assert.equal(press(window, "Enter"), true);
    assert.deepEqual(selectedIds(document), ["third_person"]);
    assert.equal(shownStep(document), "perspective");
  });

  // On the last step moving goes as far as the footer and stops there: nothing is saved but by
  // Save itself, which Start presses only while the focus is on it.
  // [input, focused before, focused afterwards, saves]
  const MOVES = [
    ["ArrowRight", "PageDown", "pad right", "pad nextStep", "pad start"].map((input) => [input, "last card"]),
    ["ArrowRight", "PageDown", "pad right", "pad nextStep", "pad start"].map((input) => [input, "review-button"]),
    ["ArrowRight", "PageDown", "pad right", "pad nextStep", "pad start"].map((input) => [input, "next-button"]),
  ].flat();
  const MOVED_TO = {
    "last card": { "pad start": "next-button", default: "review-button" },
    "review-button": { "pad nextStep": "review-button", default: "next-button" },
    "next-button": { default: "next-button" },
  };
  for (const [input, from] of MOVES) {
    const saves = input === "pad start" && from === "next-button";
    const to = MOVED_TO[from][input] || MOVED_TO[from].default;
    test(`${input} on ${from} of the last step ${saves ? "saves" : `moves to ${to} and saves nothing`}`, async () => {
      const { window, document, page, bridge } = await openWizard(demoWizard(), { commands: { preview_outputs: () => [] } });
      await goToStep(document, "cheats");
      clickCard(document, "on");
      if (from === "last card") assert.equal(focusedCard(document), 1);
      else document.getElementById(from).focus();
      if (input.startsWith("pad ")) page.navigation.perform(input.slice(4));
      else assert.equal(press(window, input), true, "the browser's own action is suppressed");
      await settle();
      const written = bridge.calls.filter((call) => call.name === "invoke" && ["apply_outputs", "remember_answers"].includes(call.args[0]));
      if (saves) {
        assert.deepEqual(written.map((call) => call.args[0]), ["apply_outputs", "remember_answers"]);
        assert.equal(page.screens.dialogName(), "modSettingsApplied");
        return;
      }
      assert.deepEqual(written, []);
      assert.equal(page.screens.dialogName(), null);
      assert.equal(shownStep(document), "cheats");
      assert.equal(document.activeElement.id, to);
    });
  }

  test("after a failed save, moving past the last card goes through the footer to Retry and retries nothing", async () => {
    const { window, document, bridge } = await openWizard(demoWizard(), { commands: { apply_outputs: () => Promise.reject("disk full") } });
    await goToStep(document, "cheats");
    clickCard(document, "on");
    document.getElementById("next-button").click();
    await settle();
    clickDialogButton(document, "OK");
    focusWithKeys(window, 1);
    press(window, "ArrowRight");
    press(window, "PageDown");
    await settle();
    assert.equal(invokes(bridge, "apply_outputs").length, 1);
    assert.equal(document.activeElement.id, "next-button");
    assert.equal(document.activeElement.textContent, "Retry");
  });

  // Leaving takes Back (Escape, B) from the first step; with answers given it asks first.
  const leaving = [
    ["no answer given leaves at once", null, null, "screen-landing"],
    ["an answer given asks, and staying keeps it", "standard", "Keep answering", "screen-question"],
    ["an answer given asks, and leaving goes to the menu", "standard", "Leave without saving", "screen-landing"],
  ];
  for (const [name, answer, choice, screen] of leaving) {
    test(`Escape on the first step: ${name}`, async () => {
      const { window, document, page } = await openWizard();
      if (answer !== null) clickCard(document, answer);
      press(window, "Escape");
      if (choice !== null) {
        assert.equal(page.screens.dialogName(), "unsavedAnswers");
        assert.equal(focusedLabel(document), "Keep answering", "the safe choice has the focus");
        clickDialogButton(document, choice);
      }
      assert.deepEqual(baseScreenClasses(document), [screen]);
      if (screen === "screen-question") assert.deepEqual(selectedIds(document), [answer]);
    });
  }

  test("the shoulders never leave the wizard: LB on the first step stays there", async () => {
    const { document, page } = await openWizard();
    clickCard(document, "standard");
    page.navigation.perform("previousStep");
    assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
    assert.equal(shownStep(document), "aspect_ratio");
    assert.equal(page.screens.dialogName(), null);
  });

  test("other keys keep their default and do nothing", async () => {
    const { window, document } = await openWizard();
    for (const key of [" ", "Tab", "a"]) {
      assert.equal(press(window, key), false, key);
    }
    assert.equal(shownStep(document), "aspect_ratio");
    assert.equal(focusedCard(document), 0);
  });

  // Left and Right on a button outside the grid move among the buttons beside it and press none,
  // wherever the keyboard last was among the cards (here on the last card, or on the first card
  // of the first step, where the cards' own Right saves and Left leaves).
  // [step, focused button, key or pad direction, focused afterwards]
  const besideButtons = [
    ["cheats", "back-button", "ArrowRight", "review-button"],
    ["cheats", "back-button", "ArrowLeft", "back-button"],
    ["cheats", "review-button", "ArrowLeft", "back-button"],
    ["cheats", "review-button", "ArrowRight", "next-button"],
    ["cheats", "review-button", "pad right", "next-button"],
    ["cheats", "next-button", "ArrowLeft", "review-button"],
    ["cheats", "next-button", "ArrowRight", "next-button"],
    ["cheats", "next-button", "pad right", "next-button"],
    ["hud_layout", "back-button", "ArrowRight", "next-button"],
    ["hud_layout", "next-button", "ArrowLeft", "back-button"],
    ["aspect_ratio", "use-remembered-button", "ArrowLeft", "use-remembered-button"],
    ["aspect_ratio", "use-remembered-button", "ArrowRight", "use-remembered-button"],
    ["aspect_ratio", "use-remembered-button", "pad left", "use-remembered-button"],
  ];
  for (const [stepId, from, key, to] of besideButtons) {
    test(`${key} on ${from} (${stepId}) focuses ${to} and presses nothing`, async () => {
      const { window, document, bridge, page } = await openWizard(demoWizard(), {
        commands: { recall_answers: () => ({ answers: { aspect_ratio: "standard" }, problem: null }), preview_outputs: () => [] },
      });
      if (stepId !== "aspect_ratio") {
        await goToStep(document, stepId);
        clickCard(document, cardIds(document).at(-1));
      }
      const selected = selectedIds(document);
      document.getElementById(from).focus();
      assert.equal(document.activeElement.id, from);
      if (key.startsWith("pad ")) page.navigation.perform(key.slice(4));
      else assert.equal(press(window, key), true, "the browser's own action is suppressed");
      await settle();
      assert.equal(document.activeElement.id, to);
      assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
      assert.equal(shownStep(document), stepId);
      assert.deepEqual(selectedIds(document), selected);
      assert.equal(page.screens.dialogName(), null);
      assert.deepEqual(bridge.calls.filter((call) => call.name === "invoke" && /_outputs$/.test(call.args[0])), []);
    });
  }

  test("Enter on the focused Back or Next button presses that button, not a card", async () => {
    const { window, document } = await openWizard();
    assert.equal(press(window, "Enter", document.getElementById("next-button")), false);
    assert.equal(press(window, "Enter", document.getElementById("back-button")), false);
    assert.deepEqual(selectedIds(document), []);
  });

  // The keys then belong to what is in front; none of them reaches the cards.
  const idle = [
    ["another screen is shown", ({ page }) => page.screens.showScreen("screen-landing")],
    ["a dialog is open", ({ page }) => page.screens.showDialog({ title: "Busy" })],
  ];
  for (const [name, setUp] of idle) {
    test(`the wizard's keys rest while ${name}`, async () => {
      const opened = await openWizard();
      const { window, document } = opened;
      setUp(opened);
      for (const key of ["ArrowRight", "Enter", "Escape"]) press(window, key);
      assert.equal(shownStep(document), "aspect_ratio");
      assert.deepEqual(selectedIds(document), []);
    });
  }

  test("keys are left alone before any wizard is loaded", async () => {
    const { window, page } = await loadPage();
    page.screens.showScreen("screen-question");
    assert.equal(press(window, "Escape"), false);
  });

  test("while applying, keys move nothing and choose nothing", async () => {
    const reply = deferred();
    const { window, document, bridge } = await openWizard(demoWizard(), { commands: { apply_outputs: () => reply.promise } });
    await goToStep(document, "cheats");
    clickCard(document, "off");
    document.getElementById("next-button").click();
    for (const key of ["Escape", "ArrowLeft", "ArrowRight", "Enter"]) {
      assert.equal(press(window, key), true, key);
    }
    clickCard(document, "on");
    assert.deepEqual(selectedIds(document), ["off"]);
    assert.equal(invokes(bridge, "apply_outputs").length, 1);
    assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
    reply.resolve(null);
    await settle();
  });

  test("the screen is wired once however often it is asked", async () => {
    const { window, document, page } = await openWizard(wizardOfSteps(3));
    page.wizardScreen.init();
    press(window, "ArrowRight");
    assert.equal(focusedCard(document), 1);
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
