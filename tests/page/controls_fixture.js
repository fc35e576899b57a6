"use strict";

// Controls views in the shape load_controls hands to the page, and a page
// opened on the controls screen with one.

const { loadPage, settle } = require("./page_harness");

function action(slot, id, label, category, defaultKey, extra = {}) {
  return {
    slot,
    id,
    label,
    category,
    default: defaultKey,
    mod_id: "kvtr_better_controls",
    enabled_config: null,
    target: "keybinds",
    n64_button: null,
    mouse_badge: null,
    ...extra,
  };
}

function gamepadRow(index, button, label, defaultKey, mouseBadge = null) {
  return action(100 + index, `gp_${button}`, label, "VIRTUAL GAMEPAD", defaultKey, {
    mod_id: "",
    target: "controls",
    n64_button: button,
    mouse_badge: mouseBadge,
  });
}

// The demo pack's catalogue as the back end reports it for a fresh copy of the
// demo folder: every key on its default, the grenade features switched off.
function demoView() {
  const firstPerson = "kvtr_better_first_person";
  const progression = "kvtr_better_progression";
  const feature = (key, modId = "kvtr_better_controls") => ({ mod_id: modId, enabled_config: key });
  const actions = [
    action(1, "alt_fire", "Alternate Fire", "QF Controls", 21, { mouse_badge: "RMB" }),
    action(2, "quick_melee", "Quick Melee", "QF Controls", 25, { ...feature("quick_melee_enabled"), mouse_badge: "MMB" }),
    action(3, "quick_grenade", "Quick Grenade", "QF Controls", 10, { ...feature("quick_grenade_enabled"), mouse_badge: "Mouse 4" }),
    action(4, "grenade_cycle", "Cycle Grenade Type", "QF Controls", 5, feature("quick_grenade_enabled")),
    action(5, "detonate", "Detonate Pipe Bombs", "QF Controls", 27, { ...feature("detonate_pipebombs_enabled"), mouse_badge: "Mouse 5" }),
    action(6, "item_nvg", "Night Vision Goggles", "QF Controls", 17, feature("item_hotkey_nvg_enabled")),
    action(7, "item_medkit", "Portable Medkit", "QF Controls", 11, feature("item_hotkey_medkit_enabled")),
    action(8, "item_gas_mask", "Gas Mask", "QF Controls", 14, feature("item_hotkey_gas_mask_enabled")),
    action(9, "item_vitamin_x", "Vitamin X", "QF Controls", 29, feature("item_hotkey_vitamin_x_enabled")),
    action(10, "crouch", "Crouch", "QF Controls", 224, feature("crouch_key_enabled", firstPerson)),
    action(11, "mouse_toggle", "Toggle Mouse Look", "QF Camera", 226, { mod_id: firstPerson }),
    action(12, "fp_toggle", "Toggle First / Third Person", "QF Camera", 6, { mod_id: firstPerson }),
    action(13, "objective", "Show Objective", "QF HUD", 18, { mod_id: "kvtr_better_hud" }),
    action(14, "overhead_map", "Overhead Map", "QF HUD", 16, feature("overhead_map", "kvtr_better_hud")),
    action(15, "quicksave", "Quick Save", "QF Progression", 62, { mod_id: progression }),
    action(16, "quickload", "Quick Load", "QF Progression", 66, { mod_id: progression }),
    gamepadRow(0, "C_UP", "Move Forward", 26),
    gamepadRow(1, "C_DOWN", "Move Back", 22),
    gamepadRow(2, "C_LEFT", "Strafe Left", 4),
    gamepadRow(3, "C_RIGHT", "Strafe Right", 7),
    gamepadRow(4, "Z", "Fire", 0, "LMB"),
    gamepadRow(5, "L", "Aim", 20),
    gamepadRow(6, "R", "Jump", 44),
    gamepadRow(7, "B", "Use / Open", 8),
    gamepadRow(8, "A", "Next Weapon", 0, "Wheel Up"),
  ];
  return viewOf(actions, {
    blacklist: [53, 58, 68, 70],
    inactive: { 3: "feature off", 4: "feature off" },
  });
}

// A view over `actions`: every slot bound to its default unless `bindings`
// says otherwise, the built-in reserved keys plus the blacklist, and an
// activation entry for every catalogue action.
function viewOf(actions, { bindings = {}, blacklist = [], inactive = {}, diverged = false, keybindsError = null } = {}) {
  const allBindings = {};
  for (const each of actions) allBindings[each.slot] = each.default;
  Object.assign(allBindings, bindings);
  const reserved = [...new Set([40, 41, 42, ...blacklist])].sort((a, b) => a - b);
  const activation = {};
  for (const each of actions) {
    if (each.target === "controls") continue;
    const reason = inactive[each.slot];
    activation[each.slot] = reason ? { active: false, reason } : { active: true, reason: "" };
  }
  return {
    portable_root: "/games/q",
    actions,
    bindings: allBindings,
    blacklist,
    reserved: reserved.map((scancode) => ({ scancode, n64_button: null })),
    diverged,
    activation,
    keybinds_error: keybindsError,
  };
}

// A page showing the controls screen with `view`. `commands` adds to or
// replaces the stubbed back end.
async function openControls(view = demoView(), { commands = {}, ...bridgeOptions } = {}) {
  const page = await loadPage({
    ...bridgeOptions,
    commands: {
      load_controls: () => structuredClone(view),
      save_keybinds: () => null,
      reset_controls: () => null,
      ...commands,
    },
  });
  await page.page.controlsScreen.enterControlsFlow();
  await settle();
  return page;
}

function rowOf(document, slot) {
  const row = document.querySelector(`.action-row[data-slot="${slot}"]`);
  if (!row) throw new Error(`no row for slot ${slot}`);
  return row;
}

const keyCapOf = (document, slot) => rowOf(document, slot).querySelector(".keycap:not(.keycap--fixed)");
const resetOf = (document, slot) => rowOf(document, slot).querySelector(".btn--small");
const keyTextOf = (document, slot) => keyCapOf(document, slot).textContent;

function dialogButtons(document) {
  return [...document.querySelectorAll("#dialog-actions > button")];
}

function dialogInfo(window) {
  const { document } = window;
  return {
    name: window.Tunewright.screens.dialogName(),
    open: document.body.classList.contains("screen-dialog"),
    title: document.getElementById("dialog-title").textContent,
    body: document.getElementById("dialog-body").textContent,
    buttons: dialogButtons(document).map((button) => button.textContent),
  };
}

function clickDialogButton(document, label) {
  const button = dialogButtons(document).find((candidate) => candidate.textContent === label);
  if (!button) throw new Error(`no dialog button ${label}`);
  button.click();
}

// Sends a key-down with this physical key code to whatever has the focus, as
// the keyboard would; returns the event so a test can see what became of it.
function pressCode(window, code, key = code) {
  const event = new window.KeyboardEvent("keydown", { code, key, bubbles: true, cancelable: true });
  (window.document.activeElement || window.document.body).dispatchEvent(event);
  return event;
}

const isDirty = (document) => !document.getElementById("controls-dirty").hidden;

module.exports = {
  action,
  clickDialogButton,
  demoView,
  dialogButtons,
  dialogInfo,
  gamepadRow,
  isDirty,
  keyCapOf,
  keyTextOf,
  openControls,
  pressCode,
  resetOf,
  rowOf,
  viewOf,
};
