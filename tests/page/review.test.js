"use strict";

// The last save's answers on the wizard's cards, "Use my current setup", the review of a save's
// changes and the reset warning's details, as the player sees them, in jsdom.

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { BOOTSTRAP_OK, baseScreenClasses, deferred, focusedLabel, loadPage, pressKey, settle } = require("./page_harness");
const { pageModules } = require("./page_modules");
const { DEMO_PICKS, answerSteps, cardsOf, demoWizard, goToStep, openWizard, selectedIds, shownStep } = require("./wizard_fixture");

const { collectWrites } = pageModules().wizardAnswers;

const KEPT = Object.freeze({
  aspect_ratio: "widescreen",
  perspective: "third_person",
  crosshair: "Static",
  hud_layout: "modern",
  hud_scale: "original",
  startup: "Light",
  cheats: "off",
  gone_step: "x",
});
const recalled = (answers, extra = {}) => () => ({ answers, title: "Quickforge Setup", saved: "2026-12-15T14:02:33Z", current: true, problem: null, ...extra });

const invokes = (bridge, command) => bridge.calls.filter((call) => call.name === "invoke" && call.args[0] === command);
const byId = (document, id) => document.getElementById(id);
const taggedIds = (document) =>
  cardsOf(document)
    .filter((card) => card.querySelector(".option-card__current") !== null)
    .map((card) => card.dataset.optionId);
const lineShown = (document) => !byId(document, "remembered-line").hidden;
const dialogButtons = (document) => [...document.querySelectorAll("#dialog-actions > button")].map((button) => button.textContent);

describe("the last save's answers", () => {
  test("tag the cards that were chosen, and the first step offers them", async () => {
    const { document } = await openWizard(demoWizard(), { commands: { recall_answers: recalled(KEPT) } });
    assert.deepEqual(taggedIds(document), ["widescreen"]);
    assert.equal(cardsOf(document)[1].querySelector(".option-card__current").textContent, "Current");
    assert.equal(lineShown(document), true);
    assert.equal(byId(document, "use-remembered-button").textContent, "Use my current setup");
    assert.deepEqual(selectedIds(document), [], "offered, not taken");
    await answerSteps(document, [["aspect_ratio", "standard"]]);
    assert.deepEqual(taggedIds(document), ["third_person"]);
    assert.equal(lineShown(document), false, "only the first step offers them");
  });

  const nothing = [
    ["none kept", recalled(null)],
    ["an unreadable file", recalled(null, { problem: "quickforge/wizard_answers.json: not JSON", current: false })],
    ["recall failing", () => Promise.reject("no game folder")],
  ];
  for (const [name, recall] of nothing) {
    test(`${name}: no tags, no offer, and the wizard opens as always`, async () => {
      const { document } = await openWizard(demoWizard(), { commands: { recall_answers: recall } });
      assert.equal(shownStep(document), "aspect_ratio");
      assert.deepEqual(taggedIds(document), []);
      assert.equal(lineShown(document), false);
      assert.equal(document.querySelector("#error-list > li"), null);
    });
  }

  test("answers kept from an older wizard are still offered", async () => {
    const { document } = await openWizard(demoWizard(), { commands: { recall_answers: recalled(KEPT, { current: false }) } });
    assert.deepEqual(taggedIds(document), ["widescreen"]);
    assert.equal(lineShown(document), true);
  });

  test("Use my current setup selects what still fits, without presets, and one changed step saves", async () => {
    const { document, bridge } = await openWizard(demoWizard(), { commands: { recall_answers: recalled(KEPT) } });
    byId(document, "use-remembered-button").click();
    await settle();
    assert.deepEqual(selectedIds(document), ["widescreen"]);
    const seen = [];
    while (byId(document, "review-button").hidden) {
      seen.push([shownStep(document), selectedIds(document)[0]]);
      byId(document, "next-button").click();
      await settle();
    }
    seen.push([shownStep(document), selectedIds(document)[0]]);
    assert.deepEqual(seen, [
      ["aspect_ratio", "widescreen"],
      ["perspective", "third_person"],
      ["crosshair", "Static"],
      ["hud_layout", "modern"],
      ["hud_scale", "original"],
      ["startup", "Light"],
      ["cheats", "off"],
    ]);
    cardsOf(document).find((card) => card.dataset.optionId === "on").click();
    byId(document, "next-button").click();
    await settle();
    const saved = { ...KEPT, cheats: "on" };
    delete saved.gone_step;
    assert.deepEqual(invokes(bridge, "apply_outputs")[0].args[1].ops, collectWrites(demoWizard(), saved));
    assert.deepEqual(invokes(bridge, "remember_answers").map((call) => call.args[1]), [{ answers: saved }]);
  });

  test("a save remembers every answer, a hidden step's too; failing to remember still reports the save", async () => {
    const { document, bridge, page } = await openWizard(demoWizard(), {
      commands: { remember_answers: () => Promise.reject("disk full") },
    });
    // crosshair is answered, then hidden by going back to first person.
    await answerSteps(document, DEMO_PICKS.slice(0, 3));
    byId(document, "back-button").click();
    byId(document, "back-button").click();
    cardsOf(document).find((card) => card.dataset.optionId === "first_person").click();
    byId(document, "next-button").click();
    await answerSteps(document, [["hud_layout", "modern"], ["hud_scale", null], ["startup", "None"], ["cheats", "on"]]);
    assert.deepEqual(invokes(bridge, "remember_answers").map((call) => call.args[1].answers), [
      {
        aspect_ratio: "widescreen",
        perspective: "first_person",
        crosshair: "Dynamic",
        hud_layout: "modern",
        hud_scale: "expanded",
        startup: "None",
        cheats: "on",
      },
    ]);
    assert.equal(page.screens.dialogName(), "modSettingsApplied");
  });
});

describe("after a Save", () => {
  // [name, what recall_answers answers, remember_answers, the last step's tags after the Save]
  const saves = [
    ["the saved answer becomes the current one", recalled(KEPT), () => null, ["on"]],
    ["a first save tags its answer", recalled(null), () => null, ["on"]],
    ["answers that could not be kept leave the tags as they were", recalled(KEPT), () => Promise.reject("disk full"), ["off"]],
  ];
  for (const [name, recall, remember, tags] of saves) {
    test(`${name}, on the step still on screen`, async () => {
      const { window, document, page } = await openWizard(demoWizard(), { commands: { recall_answers: recall, remember_answers: remember } });
      await goToStep(document, "cheats");
      cardsOf(document).find((card) => card.dataset.optionId === "on").click();
      byId(document, "next-button").click();
      await settle();
      assert.equal(page.screens.dialogName(), "modSettingsApplied");
      // The last step behind the notice shows what is now kept.
      assert.equal(shownStep(document), "cheats");
      assert.deepEqual(taggedIds(document), tags);
      assert.deepEqual(
        cardsOf(document).map((card) => [...card.querySelector(".option-card__preview").children].map((child) => child.className)),
        cardsOf(document).map((card) => (tags.includes(card.dataset.optionId) ? ["option-card__current badge"] : [])),
        "one tag, in the preview",
      );
    });
  }
});

// As preview_outputs answers for the demo wizard's Save: the names come from the built-in mods'
// manifests (QF HUD's "HUD Area" and "Ammo Counter Size").
const REVIEW = [
  {
    file: "mod_config/kvtr_better_hud.json",
    kind: "mod_settings",
    mod: "QF HUD",
    created: false,
    unreadable: false,
    changes: [
      { key: "mod_version", option: null, before: "0.9.0", after: "1.0.0", source: "reset", option_name: null, option_kind: null, choices: [], precision: null, percent: false, bookkeeping: true },
      { key: "storage.hud_scale", option: "hud_scale", before: "Original", after: "Expanded", source: "answer", option_name: "HUD Area", option_kind: "Enum", choices: ["Original", "Expanded"], precision: null, percent: false, bookkeeping: false },
      { key: "storage.ammo_counter_scale", option: "ammo_counter_scale", before: 90, after: 100, source: "reset", option_name: "Ammo Counter Size", option_kind: "Number", choices: [], precision: 0, percent: true, bookkeeping: false },
    ],
    switched_on: [],
    switched_off: [],
    mod_id: "kvtr_better_hud",
    switched_on_names: [],
    switched_off_names: [],
  },
  { file: "mods.json", kind: "mods_list", mod: null, created: false, unreadable: false, changes: [], switched_on: ["kvtr_cheats"], switched_off: ["kvtr_old"], mod_id: null, switched_on_names: ["QF Cheats"], switched_off_names: ["kvtr_old"] },
  { file: "mod_config/kvtr_skip_startup.json", kind: "mod_settings", mod: "QF Startup", created: false, unreadable: false, changes: [], switched_on: [], switched_off: [], mod_id: "kvtr_skip_startup", switched_on_names: [], switched_off_names: [] },
  {
    file: "quickforge/extra.json",
    kind: "plain",
    mod: null,
    created: true,
    unreadable: false,
    changes: [{ key: "hud.style", option: null, after: "compact", source: "answer", option_name: null, option_kind: null, choices: [], precision: null, percent: false, bookkeeping: false }],
    switched_on: [],
    switched_off: [],
    mod_id: null,
    switched_on_names: [],
    switched_off_names: [],
  },
];

async function onLastStep(commands = {}) {
  const opened = await openWizard(demoWizard(), { commands: { preview_outputs: () => structuredClone(REVIEW), ...commands } });
  await goToStep(opened.document, "cheats");
  cardsOf(opened.document).find((card) => card.dataset.optionId === "on").click();
  return opened;
}

// Each group's heading and rows, part by part: a row's name, then its key (shown by "Show
// files"), old and new value and where the change comes from; the kept mods' line has no heading.
function reviewText(document) {
  const parts = (row) => [...row.querySelectorAll(".review-row__label, .review-row__key, .review-row__before, .review-row__after, .review-row__source, .review-file__mod, .review-file__name")].map((part) => part.firstChild.textContent);
  return [...document.querySelectorAll("#review-list > .review-file")].map((item) => ({
    heading: item.querySelector(".review-file__heading") && [...item.querySelector(".review-file__heading").children].map((part) => part.textContent),
    rows: [...item.querySelectorAll(".review-row, .review-kept__file")].map(parts),
  }));
}

describe("Review changes", () => {
  test("shows beside Save on the last step only, and waits for an answer there", async () => {
    const { document } = await openWizard(demoWizard());
    assert.equal(byId(document, "review-button").hidden, true);
    await goToStep(document, "cheats");
    assert.equal(byId(document, "review-button").hidden, false);
    assert.equal(byId(document, "review-button").disabled, true);
    cardsOf(document)[0].click();
    assert.equal(byId(document, "review-button").disabled, false);
  });

  test("lists each file as preview_outputs answers for what Save sends, Back on the keys first", async () => {
    const { document, bridge } = await onLastStep();
    byId(document, "review-button").click();
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-review"]);
    const picks = Object.fromEntries(DEMO_PICKS.map(([stepId, optionId]) => [stepId, optionId]));
    picks.hud_scale = "expanded";
    assert.deepEqual(invokes(bridge, "preview_outputs").map((call) => call.args[1]), [
      { outputRoot: "/games/q", ops: collectWrites(demoWizard(), picks) },
    ]);
    assert.deepEqual(reviewText(document), [
      {
        heading: ["QF HUD", "mod_config/kvtr_better_hud.json"],
        rows: [
          ["HUD Area", "storage.hud_scale", "Original", "Expanded", "your answer"],
          ["Ammo Counter Size", "storage.ammo_counter_scale", "90%", "100%", "reset to default"],
        ],
      },
      { heading: ["Mods switched on and off", "mods.json"], rows: [["Switched on: QF Cheats"], ["Switched off: kvtr_old"]] },
      { heading: ["quickforge/extra.json", "new file"], rows: [["hud.style", "hud.style", "(not set)", "compact", "your answer"]] },
      { heading: null, rows: [["QF Startup", "mod_config/kvtr_skip_startup.json"]] },
    ]);
    const kept = document.querySelector("#review-list > .review-kept > .review-file__unchanged");
    assert.equal(kept.textContent, "1 other mod keeps its settings");
    assert.equal(kept.title, "QF Startup");
    const label = document.querySelector('.review-row[data-key="storage.hud_scale"] .review-row__label');
    assert.equal(label.title, "storage.hud_scale", "the id as the name's tooltip");
    assert.equal(focusedLabel(document), "Back");
    assert.equal(invokes(bridge, "apply_outputs").length, 0, "a review writes nothing");
  });

  test("Show files shows the paths and keys, and a new review starts with them hidden", async () => {
    const { document } = await onLastStep();
    byId(document, "review-button").click();
    await settle();
    const button = byId(document, "review-files-button");
    const state = () => [button.textContent, button.getAttribute("aria-expanded"), byId(document, "review-list").classList.contains("review-list--files")];
    assert.deepEqual(state(), ["Show files", "false", false]);
    button.click();
    assert.deepEqual(state(), ["Hide files", "true", true]);
    byId(document, "review-back-button").click();
    byId(document, "review-button").click();
    await settle();
    assert.deepEqual(state(), ["Show files", "false", false]);
  });

  test("Save from the review sends the same arguments and reports over the last step", async () => {
    const { document, bridge, page } = await onLastStep();
    byId(document, "review-button").click();
    await settle();
    byId(document, "review-save-button").click();
    await settle();
    assert.deepEqual(invokes(bridge, "apply_outputs")[0].args[1], invokes(bridge, "preview_outputs")[0].args[1]);
    assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
    assert.equal(page.screens.dialogName(), "modSettingsApplied");
  });

  const ways = [
    ["the Back button", (window) => window.document.getElementById("review-back-button").click()],
    ["Escape", (window) => pressKey(window, "Escape")],
  ];
  for (const [name, goBack] of ways) {
    test(`${name} returns to the last step as it was`, async () => {
      const { window, document, bridge } = await onLastStep();
      byId(document, "review-button").click();
      await settle();
      goBack(window);
      assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
      assert.equal(shownStep(document), "cheats");
      assert.deepEqual(selectedIds(document), ["on"]);
      assert.equal(document.activeElement, cardsOf(document)[1]);
      assert.equal(invokes(bridge, "apply_outputs").length, 0);
    });
  }

  test("the keys: Down from the cards reaches Review, Up and Down scroll the list, Start saves", async () => {
    const { window, document, bridge } = await onLastStep();
    assert.equal(pressKey(window, "ArrowDown"), true);
    assert.equal(document.activeElement.id, "review-button");
    assert.equal(pressKey(window, "Enter"), false, "Enter is left to the focused button");
    byId(document, "review-button").click();
    await settle();
    const frame = byId(document, "review-frame");
    assert.equal(pressKey(window, "ArrowDown"), true);
    assert.equal(frame.scrollTop > 0, true);
    assert.equal(focusedLabel(document), "Back", "the focus stays while the list moves");
    window.Tunewright.navigation.perform("start");
    await settle();
    assert.equal(invokes(bridge, "apply_outputs").length, 1);
  });

  test("a review that fails says why and stays on the last step", async () => {
    const { document, page } = await onLastStep({ preview_outputs: () => Promise.reject("mods.json: not JSON") });
    byId(document, "review-button").click();
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
    assert.equal(page.screens.dialogName(), "reviewFailed");
    assert.match(byId(document, "dialog-body").textContent, /mods\.json: not JSON/);
  });

  test("a save that changes no file says so", async () => {
    const { document } = await onLastStep({ preview_outputs: () => [] });
    byId(document, "review-button").click();
    await settle();
    assert.equal(byId(document, "review-list").hidden, true);
    assert.equal(byId(document, "review-empty").hidden, false);
  });

  test("while the review loads the step stays as asked about, and its Save sends what it showed", async () => {
    const reply = deferred();
    const { window, document, bridge, page } = await onLastStep({ preview_outputs: () => reply.promise });
    byId(document, "review-button").click();
    await settle();
    // Every way to change the answers, move or save is tried while the reply is on its way.
    cardsOf(document).find((card) => card.dataset.optionId === "off").click();
    for (const key of ["ArrowLeft", "Enter", "ArrowRight", "Escape"]) pressKey(window, key);
    byId(document, "next-button").click();
    byId(document, "back-button").click();
    page.navigation.perform("start");
    await settle();
    assert.deepEqual([shownStep(document), selectedIds(document)], ["cheats", ["on"]]);
    assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
    assert.equal(invokes(bridge, "apply_outputs").length, 0);
    byId(document, "review-button").click();
    assert.equal(invokes(bridge, "preview_outputs").length, 1, "one review at a time");

    reply.resolve(structuredClone(REVIEW));
    await settle();
    assert.deepEqual(baseScreenClasses(document), ["screen-review"]);
    byId(document, "review-save-button").click();
    await settle();
    const reviewed = invokes(bridge, "preview_outputs")[0].args[1];
    assert.deepEqual(invokes(bridge, "apply_outputs").map((call) => call.args[1]), [reviewed]);
    const picks = Object.fromEntries(DEMO_PICKS);
    picks.hud_scale = "expanded";
    assert.deepEqual(reviewed.ops, collectWrites(demoWizard(), picks));
    assert.deepEqual(invokes(bridge, "remember_answers").map((call) => call.args[1].answers), [picks]);
  });

  // However the player gets away from the wizard screen while the reply is on its way, the reply
  // is not shown there; after a new visit the answers are not those the review was asked about.
  const away = [
    ["leaving for the menu", "reply", async (page) => page.screens.goMenu(), ["screen-landing"]],
    ["leaving for the menu", "failure", async (page) => page.screens.goMenu(), ["screen-landing"]],
    [
      "a new visit, whose answers differ",
      "reply",
      async (page, document) => {
        page.screens.goMenu();
        byId(document, "landing-mods-button").click();
        await settle();
      },
      ["screen-question"],
    ],
  ];
  for (const [where, outcome, leave, screen] of away) {
    test(`a ${outcome} that comes after ${where} is dropped`, async () => {
      const reply = deferred();
      const { document, bridge, page } = await onLastStep({ preview_outputs: () => reply.promise });
      byId(document, "review-button").click();
      await settle();
      await leave(page, document);
      const before = shownStep(document);
      if (outcome === "reply") reply.resolve(structuredClone(REVIEW));
      else reply.reject("mods.json: not JSON");
      await settle();
      assert.deepEqual(baseScreenClasses(document), screen);
      assert.equal(page.screens.dialogName(), null);
      assert.equal(shownStep(document), before);
      assert.equal(invokes(bridge, "apply_outputs").length, 0);
      if (screen[0] === "screen-question") {
        // The new visit is not held up by the old review.
        cardsOf(document)[0].click();
        assert.deepEqual(selectedIds(document), [cardsOf(document)[0].dataset.optionId]);
      }
    });
  }
});

describe("the reset warning's details", () => {
  const DRIFT = {
    has_drift: true,
    entries: [
      {
        mod_id: "kvtr_better_first_person",
        display_name: "QF <Camera>",
        changed_options: ["camera_fov", "legacy_fov_mode (not a default option)"],
        changed_option_names: ["Field of View", "legacy_fov_mode (not a default option)"],
        file: "mod_config/kvtr_better_first_person.json",
      },
      // As an older back end answered: no names, no file.
      { mod_id: "kvtr_skip_startup", display_name: "QF Startup", changed_options: ["startup_screens"] },
    ],
    summary: "",
  };

  test("Show details lists each mod and its changed settings by name, Show files adds the files and ids, then Continue still enters", async () => {
    const { document, bridge } = await loadPage({
      commands: { bootstrap_runtime: () => ({ ...BOOTSTRAP_OK, mod_config_drift: DRIFT }), load_wizard: () => demoWizard() },
    });
    byId(document, "landing-mods-button").click();
    assert.deepEqual(dialogButtons(document), ["Show details", "Cancel", "Continue"]);
    assert.equal(focusedLabel(document), "Cancel");
    assert.equal(document.querySelector(".drift-details"), null);
    const entries = () => [...document.querySelectorAll(".drift-details__entry")].map((entry) => entry.textContent);
    [...document.querySelectorAll("#dialog-actions > button")][0].click();
    await settle();
    assert.deepEqual(entries(), ["QF <Camera>: Field of View, legacy_fov_mode (not a default option)", "QF Startup: startup_screens"]);
    assert.deepEqual(dialogButtons(document), ["Show files", "Cancel", "Continue"]);
    assert.equal(focusedLabel(document), "Cancel");
    [...document.querySelectorAll("#dialog-actions > button")][0].click();
    await settle();
    assert.deepEqual(entries(), [
      "QF <Camera>: Field of View, legacy_fov_mode (not a default option)mod_config/kvtr_better_first_person.json: camera_fov, legacy_fov_mode (not a default option)",
      "QF Startup: startup_screens",
    ]);
    assert.deepEqual(dialogButtons(document), ["Cancel", "Continue"]);
    assert.equal(focusedLabel(document), "Cancel");
    [...document.querySelectorAll("#dialog-actions > button")][1].click();
    await settle();
    assert.equal(invokes(bridge, "load_wizard").length, 1);
  });

  test("the details also name the mods whose settings files the reset replaces because they are no JSON", async () => {
    const reviews = [
      { file: "mod_config/kvtr_cheats.json", kind: "mod_settings", mod: "QF <Cheats>", created: false, unreadable: true, changes: [], switched_on: [], switched_off: [] },
      { file: "mod_config/kvtr_skip_startup.json", kind: "mod_settings", mod: "QF Startup", created: false, unreadable: false, changes: [], switched_on: [], switched_off: [] },
      { file: "notes.json", kind: "plain", mod: null, created: false, unreadable: true, changes: [], switched_on: [], switched_off: [] },
    ];
    const { document, bridge } = await loadPage({
      commands: {
        bootstrap_runtime: () => ({ ...BOOTSTRAP_OK, mod_config_drift: DRIFT }),
        load_wizard: () => demoWizard(),
        preview_outputs: () => reviews,
      },
    });
    byId(document, "landing-mods-button").click();
    assert.deepEqual(invokes(bridge, "preview_outputs"), [], "asked for only with the details");
    [...document.querySelectorAll("#dialog-actions > button")][0].click();
    await settle();
    assert.deepEqual(invokes(bridge, "preview_outputs").map((call) => call.args[1]), [{ outputRoot: BOOTSTRAP_OK.portable_root, ops: [] }]);
    const note = document.querySelector("#dialog-body .dialog__note");
    assert.match(note.textContent, /These settings files cannot be read and will be replaced; a copy of each is kept:/);
    assert.deepEqual(
      [...note.querySelectorAll(".drift-details")].map((list) => [...list.children].map((entry) => entry.textContent)),
      [["QF <Camera>: Field of View, legacy_fov_mode (not a default option)", "QF Startup: startup_screens"], ["QF <Cheats>"]],
    );
    [...document.querySelectorAll("#dialog-actions > button")][0].click();
    await settle();
    assert.deepEqual(
      [...document.querySelectorAll(".drift-details")][1].textContent,
      "QF <Cheats>: mod_config/kvtr_cheats.json",
      "the path behind Show files",
    );
  });

  test("without entries there are no details to show", async () => {
    const { document } = await loadPage();
    byId(document, "landing-mods-button").click();
    assert.deepEqual(dialogButtons(document), ["Cancel", "Continue"]);
  });
});
