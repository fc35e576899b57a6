// The controls screen: entering it (with the offer to restore a changed controller mapping),
// both panels with their clusters, rows, key caps and badges, the unsaved-changes mark, Reset,
// Restore Defaults, Back and Save. Capturing a new key is key_capture.js; the rules of the
// bindings are controls_bindings.js.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { invoke, quitApp } = page.bridge;
  const { byId, appendText, showScreen, focusScreen, showDialog, goMenu, failureText, showFatalError } = page.screens;
  const rules = page.controlsBindings;
  const { rowsTarget } = page.arrowMoves;
  const keyCapture = page.keyCapture;

  const state = {
    // The last view load_controls gave, or null before the first.
    view: null,
    // The keys being edited, first a copy of the view's.
    bindings: {},
    // The keys as last loaded or saved, in the form of serializeBindings.
    snapshot: "",
    reserved: new Set(),
    reservedByScancode: new Map(),
  };

  const isGiven = (value) => value !== undefined && value !== null && value !== "";
  const isNonEmptyText = (value) => typeof value === "string" && value.trim() !== "";
  const textOf = (value) => (value === undefined || value === null ? "" : String(value));
  const viewActions = () => (state.view && Array.isArray(state.view.actions) ? state.view.actions : []);
  const scancodeOf = (action) => rules.scancodeForAction(state.bindings, action);
  const isActionActive = (action) =>
    rules.activationForSlot(state.view ? state.view.activation : null, action.slot).active !== false;

  // What key capture works on: the view's actions, the keys being edited and the reserved keys.
  function editing() {
    return {
      actions: viewActions(),
      bindings: state.bindings,
      reserved: state.reserved,
      reservedByScancode: state.reservedByScancode,
    };
  }

  // Takes the keys as changed and draws both panels again.
  function setBindings(bindings) {
    state.bindings = bindings;
    renderActionsList();
  }

  // A save, even one that failed, may have kept a backup set that is now the newest: an
  // interrupted save before it is no longer "the last save" on the landing screen. Not waited
  // for; it never fails.
  function noteNewestSave() {
    page.restoreScreen.checkInterrupted();
  }

  // ---------- Entering ----------

  // Failures end on the error screen here, so both the landing button and the wizard's
  // "Configure keys" can simply call this.
  function enterControlsFlow() {
    return Promise.resolve()
      .then(() => invoke("load_controls", {}))
      .then((view) => {
        if (view && view.diverged === true) {
          state.view = view;
          showDialog({
            name: "controlsChanged",
            title: t("dialogs.controlsChanged.title"),
            body: tHtml("dialogs.controlsChanged.body"),
            // Continue rewrites controls.json, the player's own keyboard keys included: the focus
            // starts on Cancel.
            buttons: [
              { label: t("common.cancel"), cancel: true, focus: true, onClick: goMenu },
              {
                label: t("common.continue"),
                primary: true,
                onClick: () => {
                  resetDivergedControls().catch(showFatalError);
                },
              },
            ],
          });
          return;
        }
        renderControlsScreen(view);
      })
      .catch(showFatalError);
  }

  // The view read after the reset is shown as it comes: asking again could only loop if the
  // game rewrote its mapping in between.
  async function resetDivergedControls() {
    await invoke("reset_controls", {}).finally(noteNewestSave);
    const view = await invoke("load_controls", {});
    renderControlsScreen(view);
  }

  function renderControlsScreen(view) {
    state.view = view;
    state.bindings = { ...view.bindings };
    state.snapshot = rules.serializeBindings(state.bindings);
    const reserved = Array.isArray(view.reserved) ? view.reserved : [];
    state.reserved = new Set(reserved.map((entry) => entry.scancode));
    state.reservedByScancode = new Map(reserved.map((entry) => [entry.scancode, entry]));
    keyCapture.forget();
    renderActionsList();
    showScreen("screen-controls");
    fitControlCells();
    if (isGiven(view.keybinds_error)) {
      showDialog({
        name: "bindingsUnreadable",
        title: t("dialogs.bindingsUnreadable.title"),
        body: tHtml("dialogs.bindingsUnreadable.body", { error: view.keybinds_error }),
      });
    }
  }

  // ---------- Unsaved changes, Reset, Restore Defaults and Back ----------

  const bindingsAreDirty = () => rules.bindingsDiffer(state.bindings, state.snapshot);

  function updateControlsDirtyIndicator() {
    byId("controls-dirty").hidden = !bindingsAreDirty();
  }

  function restoreAllBindings() {
    if (!state.view) return;
    setBindings(rules.restoreDefaults(viewActions(), state.bindings));
  }

  function requestControlsBack() {
    if (!bindingsAreDirty()) {
      goMenu();
      return;
    }
    showDialog({
      name: "unsavedChanges",
      title: t("dialogs.unsavedChanges.title"),
      body: tHtml("dialogs.unsavedChanges.body"),
      buttons: [
        { label: t("dialogs.unsavedChanges.discard"), onClick: discardControlsBack },
        { label: t("dialogs.unsavedChanges.stay"), primary: true, cancel: true },
      ],
    });
  }

  function discardControlsBack() {
    if (state.view) setBindings(rules.bindingsFromSnapshot(state.snapshot));
    goMenu();
  }

  // ---------- Drawing ----------

  const hasMouseBadge = (action) => isNonEmptyText(action.mouse_badge);

  // "A", "A and B", "A, B and C"; `dress` turns each name into what the list holds (markup for
  // a dialog).
  function nameList(names, dress = (name) => name) {
    const dressed = names.map(dress);
    if (dressed.length <= 1) return dressed.join("");
    return t("common.listPair", {
      first: dressed.slice(0, -1).join(t("common.listSeparator")),
      last: dressed[dressed.length - 1],
    });
  }

  const labelsOf = (actions) => actions.map((action) => textOf(action.label));

  // Why a key cap is marked, for its tooltip: the other actions on the same key, or that the key
  // is reserved.
  function clashNote(action, scancode) {
    const keyName = scancodeDisplayName(scancode);
    if (state.reserved.has(scancode)) return t("controls.keycap.reserved", { keyName });
    const others = rules.holdersOf(viewActions(), state.bindings, scancode).filter((other) => other.slot !== action.slot);
    return t("controls.keycap.clash", { keyName, actions: nameList(labelsOf(others)) });
  }

  function createKeyCap(action) {
    const scancode = scancodeOf(action);
    const cap = document.createElement("button");
    cap.type = "button";
    const classes = ["keycap"];
    let text;
    if (scancode === 0) {
      classes.push("keycap--empty");
      text = t("controls.keycap.unbound");
    } else {
      text = scancodeDisplayName(scancode);
    }
    if (keyCapture.capturingSlot() === action.slot) classes.push("keycap--armed");
    const clashes = rules.actionHasConflict(viewActions(), state.bindings, state.reserved, action);
    if (clashes) classes.push("keycap--conflict");
    cap.className = classes.join(" ");
    cap.textContent = text;
    cap.title = clashes ? `${t("controls.keycap.clickToSet")}\n${clashNote(action, scancode)}` : t("controls.keycap.clickToSet");
    cap.style.setProperty("--keylen", String([...text].length));
    cap.setAttribute("aria-label", t("access.keyCap", { action: textOf(action.label), keyName: text }));
    cap.dataset.slot = String(action.slot);
    cap.addEventListener("click", () => keyCapture.startRebind(action));
    return cap;
  }

  // The list is drawn anew after every rebind; putting the focus back on the key just handled
  // lets a keyboard player go on from there instead of from the top of the page.
  function focusKeyCap(slot) {
    if (slot === null || slot === undefined) return;
    const cap = document.querySelector(`.keycap[data-slot="${Number(slot)}"]`);
    if (cap) cap.focus();
  }

  function createFixedMouseBadge(text) {
    const badge = document.createElement("span");
    badge.className = "keycap keycap--fixed";
    badge.textContent = textOf(text);
    badge.title = t("controls.fixedMouse.title");
    badge.setAttribute("aria-hidden", "true");
    return badge;
  }

  function createSmallBtn(label, onClick) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = "btn btn--small";
    button.textContent = textOf(label);
    if (typeof onClick === "function") button.addEventListener("click", onClick);
    return button;
  }

  function createActionRow(action, withMouseColumn) {
    const active = isActionActive(action);
    const row = document.createElement("div");
    const classes = ["action-row"];
    if (!active) classes.push("action-row--inactive");
    // The whole row shows a clash, not only the key cap's thin ring.
    if (rules.actionHasConflict(viewActions(), state.bindings, state.reserved, action)) classes.push("action-row--conflict");
    row.className = classes.join(" ");
    row.dataset.slot = String(action.slot);
    row.dataset.actionId = textOf(action.id);

    const label = document.createElement("span");
    label.className = "action-row__label";
    if (!active) appendText(label, "span", "badge action-row__badge", t("controls.disabledBadge"));
    // A label too long for a narrow window ends in an ellipsis; the tooltip has all of it.
    appendText(label, "span", "action-row__text", textOf(action.label)).title = textOf(action.label);
    row.appendChild(label);

    if (withMouseColumn) {
      if (hasMouseBadge(action)) {
        row.appendChild(createFixedMouseBadge(action.mouse_badge));
      } else {
        const spacer = document.createElement("span");
        spacer.className = "action-row__mouse-spacer";
        spacer.setAttribute("aria-hidden", "true");
        row.appendChild(spacer);
      }
    }

    row.appendChild(createKeyCap(action));
    // Nothing is sent: the reset is an unsaved change like any other. The row is drawn anew
    // with its Reset now disabled, so the focus stays on the row by going to its key cap.
    const reset = createSmallBtn(t("controls.reset"), () => {
      setBindings(rules.resetActionBinding(viewActions(), state.bindings, action));
      focusKeyCap(action.slot);
    });
    reset.disabled = scancodeOf(action) === action.default;
    reset.setAttribute("aria-label", t("access.reset", { action: textOf(action.label) }));
    row.appendChild(reset);
    return row;
  }

  function renderGroups(container, clusters) {
    container.replaceChildren();
    clusters.forEach((cluster, index) => {
      const section = document.createElement("section");
      section.className = index === 0 ? "actions-cluster" : "actions-cluster actions-cluster--spaced";
      const headingRow = document.createElement("div");
      headingRow.className = "actions-cluster__heading-row";
      appendText(headingRow, "h3", "actions-cluster__heading", textOf(cluster.title));
      section.appendChild(headingRow);
      if (cluster.actions.some((action) => !isActionActive(action))) {
        appendText(section, "p", "actions-cluster__note", t("controls.inactiveNote"));
      }
      const withMouseColumn = cluster.actions.some(hasMouseBadge);
      const rows = document.createElement("div");
      rows.className = withMouseColumn ? "actions-cluster__rows actions-cluster__rows--has-mouse" : "actions-cluster__rows";
      cluster.actions.forEach((action) => rows.appendChild(createActionRow(action, withMouseColumn)));
      section.appendChild(rows);
      container.appendChild(section);
    });
  }

  function renderActionsList() {
    const actions = viewActions();
    const gamepad = actions.filter((action) => action.target === "controls");
    renderGroups(
      byId("controller-labels"),
      gamepad.length > 0 ? [{ title: t("controls.clusters.virtualGamepad"), actions: gamepad }] : [],
    );
    const clusters = CONTROLS_LAYOUT.clusters.map((cluster) => ({
      title: t(cluster.titleKey),
      category: cluster.category,
      actionIds: cluster.actionIds,
    }));
    renderGroups(byId("actions-list"), rules.groupedActions(actions, clusters));
    updateControlsDirtyIndicator();
    fitControlCells();
  }

  // A language whose Reset or unbound key reads longer than a cell is wide widens every cell
  // alike, so the key caps stay in line and no word is cut. Needs the screen laid out: it runs
  // again once the screen is shown.
  function fitControlCells() {
    const layout = document.querySelector("#screen-controls .controls-layout");
    if (!layout) return;
    layout.style.removeProperty("--control-cell-width");
    const cells = [...layout.querySelectorAll(".action-row .btn--small, .keycap--empty")];
    if (cells.length === 0 || cells[0].clientWidth === 0) return;
    const range = document.createRange();
    let wanted = 0;
    for (const cell of cells) {
      range.selectNodeContents(cell);
      wanted = Math.max(wanted, range.getBoundingClientRect().width + CELL_PADDING);
    }
    const width = cells[0].getBoundingClientRect().width;
    if (wanted > width) layout.style.setProperty("--control-cell-width", `${Math.ceil(wanted)}px`);
  }
  // The room a cell's text keeps from its edges.
  const CELL_PADDING = 12;

  // ---------- Saving ----------

  // A refused save as the player can act on it: the key by its name and the actions that hold it
  // in the bindings that were sent. Any other failure (a file that cannot be written) is shown as
  // the back end words it.
  function saveFailureBody(message, sentBindings) {
    const refusal = rules.saveRefusal(message, viewActions(), sentBindings);
    if (refusal === null) return tHtml("dialogs.bindingsSaveFailed.body", { error: message });
    // t, not tHtml: both values are markup already, with every outside text escaped.
    return t(`dialogs.bindingsSaveFailed.${refusal.kind}`, {
      keyName: escapeHtml(scancodeDisplayName(refusal.scancode)),
      actions: nameList(labelsOf(refusal.holders), (name) => `<strong>${escapeHtml(name)}</strong>`),
    });
  }

  // The page checks nothing first: the back end's reserved-key and duplicate rules decide, and
  // their messages reach the player through the failure dialog. With nothing changed nothing is
  // written (a save would still keep a backup set and rewrite the files): the player is told so.
  async function saveBindings() {
    if (!bindingsAreDirty()) {
      showDialog({ name: "bindingsUnchanged", title: t("dialogs.bindingsUnchanged.title"), body: tHtml("dialogs.bindingsUnchanged.body") });
      return;
    }
    const bindings = {};
    for (const [slot, scancode] of Object.entries(state.bindings)) bindings[slot] = scancode;
    // What counts as saved is what was sent: keys changed while the back end was writing are
    // still unsaved afterwards.
    const sent = rules.serializeBindings(bindings);
    try {
      await invoke("save_keybinds", { bindings }).finally(noteNewestSave);
    } catch (failure) {
      showDialog({
        name: "bindingsSaveFailed",
        announce: true,
        title: t("dialogs.bindingsSaveFailed.title"),
        body: saveFailureBody(failureText(failure), bindings),
      });
      return;
    }
    state.snapshot = sent;
    updateControlsDirtyIndicator();
    showDialog({
      name: "bindingsSaved",
      announce: true,
      title: t("dialogs.bindingsSaved.title"),
      body: tHtml("dialogs.bindingsSaved.body"),
      note: tHtml("dialogs.backupKept.note"),
      buttons: [
        // Escape only closes this notice; the focus starts on the way back rather than on Quit.
        { label: t("common.backToMenu"), focus: true, onClick: goMenu },
        {
          label: t("common.quit"),
          onClick: () => {
            Promise.resolve().then(quitApp).catch(showFatalError);
          },
        },
      ],
    });
  }

  // ---------- Keys and gamepad ----------

  // The screen as a table for the arrows: the rows of both panels in order, each with its key
  // cap and Reset, then the footer's buttons.
  const FOOTER_IDS = ["controls-reset-all-button", "controls-back-button", "controls-save-button"];

  // With `across`, also which column each row stands in where the clusters flow into two (the
  // layout's left or right half) and where it starts: only Left and Right need them, and
  // measuring every row is kept off the far more frequent Up and Down.
  function focusTable(across) {
    const layout = document.querySelector("#screen-controls .controls-layout").getBoundingClientRect();
    const middle = layout.left + layout.width / 2;
    const rows = [...document.querySelectorAll("#screen-controls .action-row")].map((row) => {
      const cells = { keyCap: row.querySelector(".keycap:not(.keycap--fixed)"), reset: row.querySelector(".btn--small"), side: 0, top: 0 };
      if (!across) return cells;
      const box = row.getBoundingClientRect();
      return { ...cells, side: box.width > 0 && box.left >= middle ? 1 : 0, top: box.top };
    });
    return { rows, footer: FOOTER_IDS.map(byId) };
  }

  function positionOf(element, { rows, footer }) {
    const index = footer.indexOf(element);
    if (index >= 0) return { area: "footer", index };
    const row = rows.findIndex((cells) => cells.keyCap === element || cells.reset === element);
    if (row < 0) return null;
    return { area: "rows", row, column: rows[row].reset === element ? 1 : 0 };
  }

  function moveFocus(direction) {
    const table = focusTable(direction === "left" || direction === "right");
    const here = positionOf(document.activeElement, table);
    if (here === null) {
      focusScreen();
      return;
    }
    const shape = {
      rows: table.rows.map((cells) => ({ reset: !cells.reset.disabled, side: cells.side, top: cells.top })),
      footer: table.footer.map((button) => !button.disabled),
    };
    const target = rowsTarget(shape, here, direction);
    if (target === null) return;
    const cells = table.rows[target.row];
    const element = target.area === "footer" ? table.footer[target.index] : target.column === 1 ? cells.reset : cells.keyCap;
    element.focus();
  }

  const DIRECTIONS = ["up", "down", "left", "right"];

  // Escape (B) leaves the screen as Back does, as it does in the wizard; Start saves. A held key
  // that just cancelled a capture must not go on to leave the screen.
  function navigate(action, event) {
    if (DIRECTIONS.includes(action)) {
      moveFocus(action);
      return true;
    }
    if (action === "back") {
      if (event && event.repeat) return false;
      requestControlsBack();
      return true;
    }
    if (action === "start") {
      saveBindings();
      return true;
    }
    return false;
  }

  let ready = false;

  // Wires the landing screen's controls button, the footer and Escape; once, however often it
  // is asked.
  function init() {
    if (ready) return;
    ready = true;
    byId("landing-controls-button").addEventListener("click", () => {
      enterControlsFlow();
    });
    byId("controls-reset-all-button").addEventListener("click", () => restoreAllBindings());
    byId("controls-back-button").addEventListener("click", () => requestControlsBack());
    byId("controls-save-button").addEventListener("click", () => {
      saveBindings();
    });
    page.navigation.register("screen-controls", navigate);
    keyCapture.init({ editing, setBindings, redraw: renderActionsList, focusKeyCap });
  }

  page.controlsScreen = Object.freeze({ init, enterControlsFlow });
  if (typeof module === "object" && module.exports) module.exports = page.controlsScreen;
})(typeof window !== "undefined" ? window : globalThis);
