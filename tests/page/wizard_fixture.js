"use strict";

// Wizards in the shape load_wizard hands to the page, and a page opened on one.

const assert = require("node:assert/strict");
const { BOOTSTRAP_OK, loadPage, settle } = require("./page_harness");

function option(stepId, id, extra = {}) {
  return {
    id,
    label: `${stepId}/${id}`,
    description: null,
    badge: null,
    image: "",
    preview_fade_in_ms: null,
    preview_fade_out_ms: null,
    preview_still_from: null,
    preview_still_darken: null,
    writes: [{ file: `${stepId}.json`, path: "choice", value: id }],
    presets: null,
    show_if: null,
    ...extra,
  };
}

function step(id, options, extra = {}) {
  return { id, question: `Question ${id}?`, options, show_if: null, ...extra };
}

// The demo pack's wizard in miniature: the same steps, conditions, presets and
// preview kinds, with one recognisable write per option.
function demoWizard() {
  return {
    meta: {
      title: "Quickforge Setup",
      preview_fade_in_ms: 400,
      preview_fade_out_ms: 600,
      preview_letterbox_step_id: null,
      preview_letterbox_option_id: null,
    },
    project_dir: "/games/q/quickforge",
    steps: [
      step("aspect_ratio", [
        option("aspect_ratio", "standard", {
          image: "assets/screen_standard.jpg",
          presets: { hud_scale: "original" },
          writes: [
            { file: "graphics.json", path: "display.aspect_ratio", value: "Original", type: "string" },
            { file: "graphics.json", path: "display.pillarbox_hud", value: "true", type: "bool" },
          ],
        }),
        option("aspect_ratio", "widescreen", {
          badge: "Recommended",
          image: "assets/screen_widescreen.webm",
          presets: { hud_scale: "expanded" },
        }),
      ]),
      step("perspective", [
        option("perspective", "first_person", { image: "assets/camera_first.webm", preview_fade_in_ms: 250 }),
        option("perspective", "third_person", { image: "assets/camera_third.jpg" }),
      ]),
      step(
        "crosshair",
        [option("crosshair", "Static"), option("crosshair", "Dynamic")],
        { show_if: { perspective: "third_person" } },
      ),
      step("hud_layout", [
        option("hud_layout", "original"),
        option("hud_layout", "modern"),
        option("hud_layout", "immersive", { show_if: { perspective: "first_person" } }),
      ]),
      step("hud_scale", [option("hud_scale", "original"), option("hud_scale", "expanded")]),
      step("startup", [
        option("startup", "Light", { image: "assets/startup_light.jpg" }),
        option("startup", "Original", { preview_still_from: "assets/startup_original.webm", preview_still_darken: 0.35 }),
        option("startup", "None", { image: "assets/startup_none.jpg" }),
      ]),
      step("cheats", [option("cheats", "off"), option("cheats", "on")]),
    ],
  };
}

const NO_DRIFT = Object.freeze({ ...BOOTSTRAP_OK, mod_config_drift: { has_drift: false, entries: [], summary: "" } });

// A page on the wizard's first step. `commands` adds to or replaces the
// stubbed back end (load_wizard answers with a fresh copy of `wizard`).
async function openWizard(wizard = demoWizard(), { commands = {}, ...bridgeOptions } = {}) {
  const page = await loadPage({
    ...bridgeOptions,
    commands: {
      bootstrap_runtime: () => NO_DRIFT,
      load_wizard: () => structuredClone(wizard),
      apply_outputs: () => null,
      ...commands,
    },
  });
  page.document.getElementById("landing-mods-button").click();
  await settle();
  return page;
}

function cardsOf(document) {
  return [...document.querySelectorAll("#options-grid > .option-card")];
}

function cardIds(document) {
  return cardsOf(document).map((card) => card.dataset.optionId);
}

function selectedIds(document) {
  return cardsOf(document)
    .filter((card) => card.classList.contains("option-card--selected"))
    .map((card) => card.dataset.optionId);
}

function clickCard(document, optionId) {
  const card = cardsOf(document).find((candidate) => candidate.dataset.optionId === optionId);
  if (!card) throw new Error(`no card ${optionId} on screen (${cardIds(document).join(", ")})`);
  card.click();
}

function footer(document) {
  const back = document.getElementById("back-button");
  const next = document.getElementById("next-button");
  return { backDisabled: back.disabled, nextDisabled: next.disabled, next: next.textContent };
}

// The id of the step on screen, read from its question as the fixture words it.
function shownStep(document) {
  const match = /^Question (.+)\?$/.exec(document.getElementById("question-text").textContent);
  return match ? match[1] : null;
}

// Answers the steps in order by clicking, pressing Next after each.
async function answerSteps(document, picks) {
  for (const [stepId, optionId] of picks) {
    if (shownStep(document) !== stepId) throw new Error(`expected step ${stepId}, on ${shownStep(document)}`);
    if (optionId !== null) clickCard(document, optionId);
    document.getElementById("next-button").click();
    await settle();
  }
}

// One way through the demo wizard: each step and the card clicked there (null: the preset's
// answer is kept).
const DEMO_PICKS = Object.freeze([
  ["aspect_ratio", "widescreen"],
  ["perspective", "third_person"],
  ["crosshair", "Dynamic"],
  ["hud_layout", "modern"],
  ["hud_scale", null],
  ["startup", "None"],
  ["cheats", "on"],
]);

// The grid's largest width in pixels, as the style sheet resolves `value` at 16px to the rem,
// the 24px gap between cards and a container `container` pixels wide.
function resolvedWidth(value, container) {
  const expression = value
    .replace(/var\(--options-gap\)/g, "24")
    .replace(/(\d+(?:\.\d+)?)rem/g, (_, rems) => String(Number(rems) * 16))
    .replace(/100%/g, String(container))
    .replace(/min\(/g, "Math.min(")
    .replace(/calc\(/g, "(");
  assert.match(expression, /^[\d\s.+*(),]*$|^[\d\s.+*(),]*Math\.min[\d\s.+*(),]*$/, value);
  return Function(`"use strict"; return ${expression};`)();
}

// jsdom lays nothing out and has no ResizeObserver. Given to openWizard as `beforeScripts`, this
// stand-in lets a test change sizes (`change`) once the step on screen has been laid out, and
// then say so as the window would; `resize` waits for the frame the page lays the grid out on.
function gridResizer() {
  const callbacks = [];
  const nextFrame = (window) => new Promise((resolve) => window.requestAnimationFrame(() => setTimeout(resolve, 0)));
  return {
    beforeScripts(window) {
      window.ResizeObserver = class {
        constructor(callback) {
          callbacks.push(callback);
        }
        observe() {}
        unobserve() {}
        disconnect() {}
      };
    },
    async resize(window, change) {
      await nextFrame(window);
      change();
      callbacks.forEach((callback) => callback([]));
      await nextFrame(window);
    },
  };
}

// Answers the steps before `stepId` as `picks` does, which brings `stepId` on screen.
async function goToStep(document, stepId, picks = DEMO_PICKS) {
  const until = picks.findIndex(([id]) => id === stepId);
  if (until < 0) throw new Error(`no step ${stepId} among the picks`);
  await answerSteps(document, picks.slice(0, until));
}

module.exports = {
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
};
