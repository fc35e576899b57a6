// Page state, screen switching, the shared dialog, the error screen, the start
// routine, the mod wizard screen with its option previews, and the controls
// screen with its key rebinding. Screens and
// dialog states are expressed only through body classes and aria-hidden;
// style.css decides what that looks like.
(function () {
  "use strict";

  const BASE_SCREENS = ["screen-landing", "screen-error", "screen-controls", "screen-question"];
  const DIALOG_SCREEN = "screen-dialog";

  const state = {
    controlsView: null,
    bindings: {},
    bindingsSnapshot: "",
    reservedSet: new Set(),
    reservedByScancode: new Map(),
    rebindSlot: null,
    pendingConflict: null,
    dialog: null,
    wizard: null,
    projectDir: null,
    outputRoot: null,
    answers: {},
    current_step_id: null,
    focusedCardIndex: 0,
    applyError: null,
    applying: false,
    modConfigDrift: null,
    versionNote: null,
  };

  const byId = (id) => document.getElementById(id);

  // The shell injects the bridge before this script runs; read it on every
  // call so a page opened without it fails inside the promise chain (and ends
  // on the error screen) instead of while this file loads.
  const bridge = () => window.tunewright;
  const windowBridge = () => {
    const api = bridge();
    return api && api.window ? api.window : null;
  };

  function setScreenHidden(id, hidden) {
    const element = byId(id);
    if (!element) return;
    element.setAttribute("aria-hidden", hidden ? "true" : "false");
  }

  function showScreen(name) {
    const body = document.body;
    BASE_SCREENS.forEach((screen) => body.classList.remove(screen));
    body.classList.add(name);
    BASE_SCREENS.forEach((screen) => setScreenHidden(screen, screen !== name));
  }

  const isGiven = (value) => value !== undefined && value !== null && value !== "";

  function appendHtmlParagraph(container, className, html) {
    const paragraph = document.createElement("p");
    paragraph.className = className;
    paragraph.innerHTML = html;
    container.appendChild(paragraph);
  }

  // Body, hint and note are HTML: callers build them with tHtml so that any
  // outside text inside them is already escaped. Title and labels are set as
  // plain text and need no escaping.
  function showDialog({ name, title, body, hint, note, buttons } = {}) {
    state.dialog = name === undefined || name === null ? null : name;
    byId("dialog-title").textContent = title === undefined || title === null ? "" : String(title);

    const dialogBody = byId("dialog-body");
    dialogBody.replaceChildren();
    dialogBody.classList.toggle("dialog__body--center", isGiven(hint));
    if (isGiven(hint)) appendHtmlParagraph(dialogBody, "dialog__hint", hint);
    if (isGiven(body)) appendHtmlParagraph(dialogBody, "dialog__text", body);
    if (isGiven(note)) appendHtmlParagraph(dialogBody, "dialog__note", note);

    const actions = byId("dialog-actions");
    actions.replaceChildren();
    const entries = buttons === undefined || buttons === null ? [{ label: t("common.ok"), primary: true }] : buttons;
    entries.forEach((entry) => {
      const button = document.createElement("button");
      button.type = "button";
      button.className = entry.primary ? "btn btn--primary" : "btn";
      button.textContent = entry.label === undefined || entry.label === null ? "" : String(entry.label);
      button.addEventListener("click", () => {
        // Closing first lets the action open the next dialog without the
        // close wiping it out again.
        closeDialog();
        if (typeof entry.onClick === "function") entry.onClick();
      });
      actions.appendChild(button);
    });

    document.body.classList.add(DIALOG_SCREEN);
    setScreenHidden(DIALOG_SCREEN, false);
  }

  function closeDialog() {
    state.dialog = null;
    document.body.classList.remove(DIALOG_SCREEN);
    setScreenHidden(DIALOG_SCREEN, true);
  }

  function setWindowTitle(text) {
    const win = windowBridge();
    if (!win) return Promise.resolve();
    return win.setTitle(String(text));
  }

  function goMenu() {
    // Not awaited: the landing screen must appear even if the title cannot be
    // set, and a title that stays on a wizard step name is harmless.
    setWindowTitle(t("app.documentTitle")).catch(() => {});
    showScreen("screen-landing");
  }

  function quitApp() {
    return bridge().window.close();
  }

  function failureLines(failure) {
    if (failure !== null && typeof failure === "object" && Array.isArray(failure.errors)) {
      return failure.errors.map(String);
    }
    return [String(failure)];
  }

  function showFatalError(failure) {
    const list = byId("error-list");
    list.replaceChildren();
    failureLines(failure).forEach((line) => {
      const item = document.createElement("li");
      item.textContent = line;
      list.appendChild(item);
    });
    showScreen("screen-error");
  }

  function renderVersionNote() {
    const note = byId("landing-version-note");
    if (!note) return;
    const text = state.versionNote === null || state.versionNote === undefined ? "" : String(state.versionNote);
    note.textContent = text;
    note.hidden = text === "";
  }

  // The window starts hidden; it is revealed only once a first screen is
  // drawn, so the player never sees an empty page.
  async function showStartupWindow() {
    const win = windowBridge();
    if (!win) return;
    try {
      await win.setFullscreen(true);
    } catch (error) {
      // A window that stays windowed is still usable; one that never shows
      // would leave an invisible process behind.
    }
    try {
      await win.show();
    } catch (error) {
      // Nothing on the page can help if the shell cannot show its window.
    }
  }

  // ---------- Mod wizard: answers and visibility ----------

  const hasOwn = (object, key) =>
    object !== null && object !== undefined && Object.prototype.hasOwnProperty.call(object, key);
  const isFiniteNumber = (value) => typeof value === "number" && Number.isFinite(value);
  const clamp01 = (value) => Math.min(1, Math.max(0, value));

  // Step ids come from wizard.toml and may be any text, "__proto__" included;
  // a map without a prototype stores every one of them as an ordinary key.
  const emptyAnswers = () => Object.create(null);

  function answerOf(stepId, answers = state.answers) {
    if (!hasOwn(answers, stepId)) return undefined;
    const answer = answers[stepId];
    return answer === null ? undefined : answer;
  }

  function matchesShowIf(showIf, answers = state.answers) {
    if (showIf === null || showIf === undefined) return true;
    for (const [stepId, expected] of Object.entries(showIf)) {
      const answer = answerOf(stepId, answers);
      if (answer === undefined) return false;
      if (Array.isArray(expected) ? !expected.includes(answer) : answer !== expected) return false;
    }
    return true;
  }

  const wizardSteps = () => (state.wizard && Array.isArray(state.wizard.steps) ? state.wizard.steps : []);
  const stepOptions = (step) => (step && Array.isArray(step.options) ? step.options : []);
  const visibleSteps = () => wizardSteps().filter((step) => matchesShowIf(step.show_if));
  const visibleOptions = (step) => stepOptions(step).filter((option) => matchesShowIf(option.show_if));

  function findStep(stepId) {
    if (stepId === null || stepId === undefined) return null;
    return wizardSteps().find((step) => step.id === stepId) || null;
  }

  const currentStep = () => findStep(state.current_step_id);

  function selectedOption(step) {
    if (!step) return null;
    const answer = answerOf(step.id);
    if (answer === undefined) return null;
    const option = stepOptions(step).find((candidate) => candidate.id === answer);
    return option && matchesShowIf(option.show_if) ? option : null;
  }

  // Removing an answer can hide an option of a later step, so each check sees
  // the removals made before it in the same pass.
  function reconcileAnswers() {
    for (const step of wizardSteps()) {
      if (!hasOwn(state.answers, step.id)) continue;
      const option = stepOptions(step).find((candidate) => candidate.id === state.answers[step.id]);
      if (!option || !matchesShowIf(option.show_if)) delete state.answers[step.id];
    }
  }

  function collectWrites() {
    const ops = [];
    for (const step of wizardSteps()) {
      if (!matchesShowIf(step.show_if)) continue;
      const option = selectedOption(step);
      if (option && Array.isArray(option.writes)) ops.push(...option.writes);
    }
    return ops;
  }

  // The first visible step after `step` in file order. For a visible step this
  // is simply the next one in the visible list; it also gives a sensible
  // answer when presets have just hidden the step on screen.
  function nextVisibleStepAfter(step) {
    const steps = wizardSteps();
    const position = steps.indexOf(step);
    return steps.slice(position + 1).find((candidate) => matchesShowIf(candidate.show_if)) || null;
  }

  function ensureCurrentStepVisible() {
    const visible = visibleSteps();
    if (visible.length === 0) return;
    const current = currentStep();
    if (current && visible.includes(current)) return;
    const steps = wizardSteps();
    const position = current ? steps.indexOf(current) : 0;
    const later = steps.slice(position).find((step) => visible.includes(step));
    state.current_step_id = (later || visible[visible.length - 1]).id;
  }

  // ---------- Mod wizard: entering ----------

  function requestModsWizard() {
    const drift = state.modConfigDrift;
    if (drift && drift.has_drift === true) {
      showDialog({
        name: "settingsWillReset",
        title: t("dialogs.settingsWillReset.title"),
        body: tHtml("dialogs.settingsWillReset.body"),
        buttons: [
          { label: t("common.cancel") },
          { label: t("common.continue"), primary: true, onClick: () => enterModsFlow() },
        ],
      });
      return Promise.resolve();
    }
    return enterModsFlow();
  }

  function enterModsFlow() {
    return Promise.resolve().then(startModsWizard).catch(showFatalError);
  }

  async function startModsWizard() {
    const wizard = await bridge().invoke("load_wizard", {});
    await setWindowTitle(wizard.meta.title);
    state.wizard = wizard;
    state.projectDir = wizard.project_dir;
    if (!isGiven(state.outputRoot)) state.outputRoot = wizard.project_dir;
    state.answers = emptyAnswers();
    state.applyError = null;
    const first = visibleSteps()[0];
    if (!first) {
      state.current_step_id = null;
      throw { errors: [t("mods.noVisibleStep")] };
    }
    state.current_step_id = first.id;
    renderStep();
    showScreen("screen-question");
    // The cards were built while the screen was still hidden, where they
    // cannot take the input focus.
    focusCard(state.focusedCardIndex);
  }

  // Previews keep decoding while their screen is hidden; stop them whenever
  // the player leaves the wizard.
  function leaveModsWizard() {
    const grid = byId("options-grid");
    releasePreviewMedia(grid);
    // Cards still waiting for a preview address would otherwise start their
    // clips behind the menu; every visit draws its cards anew.
    grid.replaceChildren();
    goMenu();
  }

  // The single place where "Configure keys" leads. Leaving the wizard first
  // stops its previews and puts the window title back; the controls screen
  // then opens from the menu, as it would from its own button.
  function openControlsAfterSave() {
    return Promise.resolve()
      .then(leaveModsWizard)
      .then(enterControlsFlow)
      .catch(showFatalError);
  }

  // ---------- Mod wizard: drawing a step ----------

  function renderStep() {
    const step = currentStep();
    if (!step) return;
    renderStepCards(step);
    updateProgressBar();
    updateModsFooter();
  }

  function renderCurrentModsStep() {
    ensureCurrentStepVisible();
    renderStep();
  }

  const optionCards = () => [...byId("options-grid").querySelectorAll(":scope > .option-card")];

  function appendText(parent, tag, className, text) {
    const element = document.createElement(tag);
    element.className = className;
    element.textContent = String(text);
    parent.appendChild(element);
    return element;
  }

  const isNonEmptyText = (value) => typeof value === "string" && value.trim() !== "";
  const textOf = (value) => (value === undefined || value === null ? "" : String(value));

  function buildOptionCard(step, option, selected) {
    const card = document.createElement("button");
    card.type = "button";
    card.className = selected ? "option-card option-card--selected" : "option-card";
    card.dataset.optionId = option.id;
    card.setAttribute("aria-pressed", selected ? "true" : "false");
    card.tabIndex = -1;

    // Spans styled as blocks keep the card valid markup: a button may hold
    // only phrasing content.
    const preview = document.createElement("span");
    preview.className = "option-card__preview preview-thumb";
    applyPreviewThumbMode(preview, step, option);
    if (isNonEmptyText(option.badge)) appendText(preview, "span", "option-card__badge badge", option.badge);
    card.appendChild(preview);
    mountOptionPreview(preview, step, option);

    appendText(card, "span", "option-card__label", textOf(option.label));
    if (isNonEmptyText(option.description)) {
      appendText(card, "span", "option-card__description", option.description);
    }
    card.addEventListener("click", () => onCardSelected(card));
    return card;
  }

  function renderStepCards(step = currentStep()) {
    if (!step) return;
    byId("question-text").textContent = textOf(step.question);
    const grid = byId("options-grid");
    releasePreviewMedia(grid);
    grid.replaceChildren();
    const answer = answerOf(step.id);
    visibleOptions(step).forEach((option) => grid.appendChild(buildOptionCard(step, option, option.id === answer)));

    const cards = optionCards();
    if (cards.length === 0) {
      state.focusedCardIndex = 0;
    } else {
      const selected = cards.findIndex((card) => card.classList.contains("option-card--selected"));
      focusCard(selected >= 0 ? selected : state.focusedCardIndex);
    }
    applyOptionsGridLayout();
    // The first measurement may come before the new cards are laid out.
    window.requestAnimationFrame(applyOptionsGridLayout);
  }

  function focusCard(index) {
    const cards = optionCards();
    if (cards.length === 0) return;
    const wanted = Number.isFinite(index) ? Math.trunc(index) : 0;
    const clamped = Math.min(Math.max(wanted, 0), cards.length - 1);
    state.focusedCardIndex = clamped;
    cards.forEach((card, position) => {
      card.tabIndex = position === clamped ? 0 : -1;
    });
    cards[clamped].focus();
  }

  function optionsGridColumns(cardCount, width) {
    if (cardCount <= 1) return 1;
    if (cardCount === 2) return 2;
    if (cardCount === 3) return width >= 640 ? 3 : 2;
    if (cardCount === 4) return 2;
    return width >= 900 ? 3 : 2;
  }

  function optionsGridMaxWidth(columns) {
    if (columns <= 1) return "28rem";
    return `min(100%, calc(${columns} * 35rem + ${columns - 1} * var(--options-gap)))`;
  }

  function applyOptionsGridLayout() {
    const grid = byId("options-grid");
    const count = optionCards().length;
    if (count === 0) return;
    const parent = grid.parentElement;
    const width = (parent && parent.clientWidth) || grid.clientWidth || document.documentElement.clientWidth || 0;
    const columns = optionsGridColumns(count, width);
    grid.style.setProperty("--options-cols", String(columns));
    grid.style.setProperty("--options-grid-max", optionsGridMaxWidth(columns));
  }

  function observeOptionsGrid() {
    if (typeof window.ResizeObserver !== "function") return;
    // Deferred to the next frame: the layout changes the grid's own width,
    // which inside the callback would count as a resize loop.
    const observer = new window.ResizeObserver(() => window.requestAnimationFrame(applyOptionsGridLayout));
    const grid = byId("options-grid");
    observer.observe(grid);
    if (grid.parentElement) observer.observe(grid.parentElement);
  }

  function updateProgressBar() {
    const visible = visibleSteps();
    const index = visible.indexOf(currentStep());
    const percent = visible.length === 0 ? 0 : ((index + 1) / visible.length) * 100;
    byId("progress-bar-fill").style.width = `${percent}%`;
    byId("progress-bar").setAttribute("aria-valuenow", String(Math.round(percent)));
  }

  function nextButtonText(step) {
    if (state.applying) return t("mods.nav.applying");
    if (state.applyError !== null) return t("mods.nav.retry");
    if (step && !nextVisibleStepAfter(step)) return t("common.save");
    return t("mods.nav.next");
  }

  function updateModsFooter() {
    const step = currentStep();
    byId("back-button").disabled = state.applying;
    const next = byId("next-button");
    next.disabled = state.applying || (selectedOption(step) === null && state.applyError === null);
    next.textContent = nextButtonText(step);
  }

  // ---------- Mod wizard: choosing and moving ----------

  function onCardSelected(card) {
    // What is on screen must stay what was saved.
    if (state.applying || !card) return;
    selectOption(card.dataset.optionId);
  }

  function rerendersOnChoice(step) {
    return step.id === "hud_layout" || step.id === "hud_scale" || step.id === previewWidescreenConfig().stepId;
  }

  function selectOption(optionId) {
    const step = currentStep();
    if (!step) return;
    const option = stepOptions(step).find((candidate) => candidate.id === optionId);
    if (!option) return;
    state.answers[step.id] = option.id;
    if (option.presets !== null && typeof option.presets === "object") {
      for (const [stepId, presetOptionId] of Object.entries(option.presets)) state.answers[stepId] = presetOptionId;
    }
    reconcileAnswers();
    if (rerendersOnChoice(step)) {
      renderStep();
      return;
    }
    const answer = answerOf(step.id);
    let chosenIndex = -1;
    optionCards().forEach((card, index) => {
      const isSelected = card.dataset.optionId === answer;
      card.classList.toggle("option-card--selected", isSelected);
      card.setAttribute("aria-pressed", isSelected ? "true" : "false");
      if (card.dataset.optionId === option.id) chosenIndex = index;
    });
    if (chosenIndex >= 0) focusCard(chosenIndex);
    // The answer may show or hide later steps, which changes the step count.
    updateProgressBar();
    updateModsFooter();
  }

  function goModsNext() {
    if (!state.wizard || state.applying) return Promise.resolve();
    if (state.applyError !== null) {
      state.applyError = null;
      return applyModsOutputs();
    }
    const step = currentStep();
    if (selectedOption(step) === null) return Promise.resolve();
    const next = nextVisibleStepAfter(step);
    if (!next) return applyModsOutputs();
    state.current_step_id = next.id;
    renderCurrentModsStep();
    return Promise.resolve();
  }

  function goModsBack() {
    if (!state.wizard || state.applying) return;
    const visible = visibleSteps();
    const index = visible.indexOf(currentStep());
    if (index <= 0) {
      leaveModsWizard();
      return;
    }
    state.applyError = null;
    state.current_step_id = visible[index - 1].id;
    renderCurrentModsStep();
  }

  // ---------- Mod wizard: saving ----------

  function failureText(failure) {
    if (typeof failure === "string") return failure;
    if (failure !== null && typeof failure === "object" && Array.isArray(failure.errors)) {
      return failure.errors.map(String).join("\n");
    }
    return String(failure);
  }

  function refocusCard() {
    if (optionCards().length > 0) focusCard(state.focusedCardIndex);
  }

  async function applyModsOutputs() {
    state.applying = true;
    updateModsFooter();
    try {
      await bridge().invoke("apply_outputs", { outputRoot: state.outputRoot, ops: collectWrites() });
      state.applyError = null;
      showDialog({
        name: "modSettingsApplied",
        title: t("dialogs.modSettingsApplied.title"),
        body: tHtml("dialogs.modSettingsApplied.body"),
        buttons: [
          { label: t("common.backToMenu"), onClick: leaveModsWizard },
          { label: t("dialogs.modSettingsApplied.configureHotkeys"), primary: true, onClick: openControlsAfterSave },
          {
            label: t("common.quit"),
            onClick: () => {
              Promise.resolve().then(quitApp).catch(showFatalError);
            },
          },
        ],
      });
    } catch (failure) {
      state.applyError = failureText(failure);
      showDialog({
        name: "modSettingsFailed",
        title: t("dialogs.modSettingsFailed.title"),
        body: tHtml("dialogs.modSettingsFailed.body", { error: state.applyError }),
        // The usual single OK, which also hands the keyboard back to the cards.
        buttons: [{ label: t("common.ok"), primary: true, onClick: refocusCard }],
      });
    } finally {
      state.applying = false;
      updateModsFooter();
    }
  }

  // ---------- Mod wizard: keyboard ----------

  const MODS_KEYS = Object.freeze({
    Escape: "back",
    PageUp: "previous",
    ArrowLeft: "previous",
    PageDown: "next",
    ArrowRight: "next",
    Enter: "choose",
  });

  const isShown = (id) => document.body.classList.contains(id) && byId(id).getAttribute("aria-hidden") === "false";
  const isDialogOpen = () => document.body.classList.contains(DIALOG_SCREEN);

  function onModsKey(event) {
    const action = hasOwn(MODS_KEYS, event.key) ? MODS_KEYS[event.key] : undefined;
    if (action === undefined) return;
    if (!state.wizard || !isShown("screen-question") || isDialogOpen()) return;
    const cards = optionCards();
    if (cards.length === 0) return;
    // Enter on a focused Back or Save button presses that button, as the
    // player sees it highlighted.
    if (action === "choose" && (event.target === byId("back-button") || event.target === byId("next-button"))) return;
    event.preventDefault();
    // Back and Next are disabled while saving; the keys follow them.
    if (state.applying) return;
    const index = state.focusedCardIndex;
    if (action === "back") {
      goModsBack();
    } else if (action === "previous") {
      if (index <= 0) goModsBack();
      else focusCard(index - 1);
    } else if (action === "next") {
      if (index >= cards.length - 1) goModsNext();
      else focusCard(index + 1);
    } else {
      onCardSelected(cards[Math.min(Math.max(index, 0), cards.length - 1)]);
    }
  }

  let modsKeyboardReady = false;

  function initModsKeyboard() {
    if (modsKeyboardReady) return;
    modsKeyboardReady = true;
    document.addEventListener("keydown", onModsKey);
  }

  function initModsScreen() {
    byId("landing-mods-button").addEventListener("click", () => {
      requestModsWizard();
    });
    byId("back-button").addEventListener("click", () => goModsBack());
    byId("next-button").addEventListener("click", () => {
      goModsNext();
    });
    initModsKeyboard();
    observeOptionsGrid();
  }

  // ---------- Option previews ----------

  const PREVIEW_VIDEO_EXT = /\.webm$/i;
  const DEFAULT_PREVIEW_FADE_MS = 500;
  const DEFAULT_PREVIEW_STILL_DARKEN = 0.4;
  const PREVIEW_STILL_SEEK_RATIO = 0.5;
  const DEFAULT_WIDESCREEN_PREVIEW_STEP_ID = "aspect_ratio";
  const DEFAULT_WIDESCREEN_PREVIEW_OPTION_ID = "widescreen";

  const FRAME_CROP = "preview-thumb--crop";
  const FRAME_WIDESCREEN = "preview-thumb--widescreen";
  const FRAME_PILLARBOX = "preview-thumb--pillarbox";
  // A seek that keeps landing off the wanted frame (a clip without an index,
  // say) must not keep the still seeking for ever.
  const STILL_MAX_SEEKS = 3;
  const STILL_SEEK_TOLERANCE_S = 0.05;

  function previewWidescreenConfig() {
    const meta = (state.wizard && state.wizard.meta) || {};
    return {
      stepId: meta.preview_letterbox_step_id ?? DEFAULT_WIDESCREEN_PREVIEW_STEP_ID,
      optionId: meta.preview_letterbox_option_id ?? DEFAULT_WIDESCREEN_PREVIEW_OPTION_ID,
    };
  }

  function resolvePreviewThumbClass(step, option) {
    if (step.id === "template") return FRAME_WIDESCREEN;
    const { stepId, optionId } = previewWidescreenConfig();
    if (step.id === stepId) return option.id === optionId ? FRAME_WIDESCREEN : FRAME_PILLARBOX;
    if (answerOf(stepId) === optionId) return FRAME_WIDESCREEN;
    return FRAME_CROP;
  }

  function applyPreviewThumbMode(area, step, option) {
    area.classList.remove(FRAME_CROP, FRAME_WIDESCREEN, FRAME_PILLARBOX);
    area.classList.add(resolvePreviewThumbClass(step, option));
  }

  function previewAssetUrl(relativePath) {
    return Promise.resolve()
      .then(() => bridge().joinPath(state.projectDir, relativePath))
      .then((absolutePath) => bridge().localFileUrl(absolutePath));
  }

  // The HUD pictures are one set of four, picked by the layout chosen on the
  // step before.
  function previewImagePath(step, option) {
    if (step.id === "hud_scale") {
      const layout = answerOf("hud_layout") === "original" ? "vanilla" : "modern";
      const scale = option.id === "expanded" ? "expanded" : "original";
      return `assets/hud_${layout}_${scale}.jpg`;
    }
    return typeof option.image === "string" ? option.image : "";
  }

  function fadeLength(own, shared) {
    if (isFiniteNumber(own)) return own;
    return isFiniteNumber(shared) ? shared : DEFAULT_PREVIEW_FADE_MS;
  }

  function mountOptionPreview(area, step, option) {
    const stillFrom = typeof option.preview_still_from === "string" ? option.preview_still_from.trim() : "";
    if (stillFrom !== "") {
      if (!PREVIEW_VIDEO_EXT.test(stillFrom)) return null;
      return mountDarkenedVideoStill(area, stillFrom, option.preview_still_darken);
    }
    const path = previewImagePath(step, option);
    if (path === "") return null;
    if (PREVIEW_VIDEO_EXT.test(path)) {
      const meta = (state.wizard && state.wizard.meta) || {};
      return mountLoopingVideo(
        area,
        path,
        fadeLength(option.preview_fade_in_ms, meta.preview_fade_in_ms),
        fadeLength(option.preview_fade_out_ms, meta.preview_fade_out_ms),
      );
    }
    return mountImage(area, path);
  }

  // Adds the element at once and gives it its source when the address is
  // known. A failure leaves the black area behind, silently and for good.
  function attachPreviewMedia(area, element, relativePath, useUrl) {
    element.addEventListener("error", () => element.remove(), { once: true });
    area.appendChild(element);
    previewAssetUrl(relativePath).then(
      (url) => {
        // The step may have been redrawn meanwhile; a detached clip would
        // only decode for nobody.
        if (element.isConnected) useUrl(url);
      },
      () => element.remove(),
    );
    return element;
  }

  function mountImage(area, relativePath) {
    const image = document.createElement("img");
    image.className = "option-card__image";
    image.alt = "";
    image.decoding = "async";
    image.draggable = false;
    return attachPreviewMedia(area, image, relativePath, (url) => {
      image.src = url;
    });
  }

  function createPreviewVideo(className) {
    const video = document.createElement("video");
    video.className = className;
    video.muted = true;
    video.setAttribute("muted", "");
    video.setAttribute("playsinline", "");
    video.preload = "auto";
    video.draggable = false;
    return video;
  }

  function startPlayback(video) {
    try {
      const playing = video.play();
      if (playing && typeof playing.catch === "function") playing.catch(() => {});
    } catch (refused) {
      // A clip that will not start stays on its first frame; nothing to tell.
    }
  }

  function mountLoopingVideo(area, relativePath, fadeInMs, fadeOutMs) {
    const video = createPreviewVideo("option-card__video");
    video.loop = true;
    video.autoplay = true;
    attachPreviewVideoLoopFade(video, fadeInMs, fadeOutMs);
    return attachPreviewMedia(area, video, relativePath, (url) => {
      video.src = url;
      startPlayback(video);
    });
  }

  function loopFadeOpacity(duration, time, fadeInMs, fadeOutMs) {
    let fadeIn = Math.max(0, Number(fadeInMs) || 0) / 1000;
    let fadeOut = Math.max(0, Number(fadeOutMs) || 0) / 1000;
    if (fadeIn + fadeOut > duration) {
      const scale = duration / (fadeIn + fadeOut);
      fadeIn *= scale;
      fadeOut *= scale;
    }
    let opacity = 1;
    if (fadeIn > 0 && time < fadeIn) opacity = time / fadeIn;
    else if (fadeOut > 0 && time > duration - fadeOut) opacity = (duration - time) / fadeOut;
    return clamp01(opacity);
  }

  function attachPreviewVideoLoopFade(video, fadeInMs, fadeOutMs) {
    const update = () => {
      const duration = video.duration;
      if (!isFiniteNumber(duration) || duration <= 0) return;
      video.style.opacity = String(loopFadeOpacity(duration, Number(video.currentTime) || 0, fadeInMs, fadeOutMs));
    };
    ["timeupdate", "loadedmetadata", "seeked"].forEach((name) => video.addEventListener(name, update));
    // Time updates come only about four times a second, too few for a fade of
    // a few hundred milliseconds; while the clip plays, follow every frame.
    let ticking = false;
    const tick = () => {
      if (!video.isConnected || video.paused) {
        ticking = false;
        return;
      }
      update();
      window.requestAnimationFrame(tick);
    };
    video.addEventListener("play", () => {
      if (ticking) return;
      ticking = true;
      window.requestAnimationFrame(tick);
    });
    return update;
  }

  function mountDarkenedVideoStill(area, relativePath, darken) {
    const brightness = isFiniteNumber(darken) ? clamp01(darken) : DEFAULT_PREVIEW_STILL_DARKEN;
    const video = createPreviewVideo("option-card__video option-card__video--still");
    video.loop = false;
    video.autoplay = false;
    video.style.filter = `grayscale(1) brightness(${brightness})`;

    let parked = false;
    let seeks = 0;
    const park = () => {
      if (parked) return;
      const duration = video.duration;
      const target = isFiniteNumber(duration) && duration > 0 ? duration * PREVIEW_STILL_SEEK_RATIO : 0;
      if (Math.abs((Number(video.currentTime) || 0) - target) > STILL_SEEK_TOLERANCE_S && seeks < STILL_MAX_SEEKS) {
        try {
          seeks += 1;
          video.currentTime = target;
          return;
        } catch (refused) {
          // Parked on whatever frame it has.
        }
      }
      parked = true;
      try {
        video.pause();
      } catch (refused) {
        // Not playing in the first place.
      }
    };
    ["loadedmetadata", "loadeddata", "seeked"].forEach((name) => video.addEventListener(name, park));
    return attachPreviewMedia(area, video, relativePath, (url) => {
      video.src = url;
      video.load();
    });
  }

  // Empties the clips before their cards go, so the decoder lets go of them
  // at once instead of whenever the elements are collected.
  function releasePreviewMedia(root) {
    if (!root) return;
    root.querySelectorAll("video").forEach((video) => {
      try {
        video.pause();
        video.removeAttribute("src");
        video.load();
      } catch (ignored) {
        // A clip that cannot be emptied is dropped with its card anyway.
      }
    });
  }

  // ---------- Controls screen: entering ----------

  // Failures end on the error screen here, so both the landing button and the
  // wizard's "Configure keys" can simply call this.
  function enterControlsFlow() {
    return Promise.resolve()
      .then(() => bridge().invoke("load_controls", {}))
      .then((view) => {
        if (view && view.diverged === true) {
          state.controlsView = view;
          showDialog({
            name: "controlsChanged",
            title: t("dialogs.controlsChanged.title"),
            body: tHtml("dialogs.controlsChanged.body"),
            buttons: [
              { label: t("common.cancel"), onClick: goMenu },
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

  // The view read after the reset is shown as it comes: asking again could
  // only loop if the game rewrote its mapping in between.
  async function resetDivergedControls() {
    await bridge().invoke("reset_controls", {});
    const view = await bridge().invoke("load_controls", {});
    renderControlsScreen(view);
  }

  function renderControlsScreen(view) {
    state.controlsView = view;
    state.bindings = { ...view.bindings };
    state.bindingsSnapshot = serializeBindings(state.bindings);
    const reserved = Array.isArray(view.reserved) ? view.reserved : [];
    state.reservedSet = new Set(reserved.map((entry) => entry.scancode));
    state.reservedByScancode = new Map(reserved.map((entry) => [entry.scancode, entry]));
    state.rebindSlot = null;
    state.pendingConflict = null;
    renderActionsList();
    showScreen("screen-controls");
    if (isGiven(view.keybinds_error)) {
      showDialog({
        name: "bindingsUnreadable",
        title: t("dialogs.bindingsUnreadable.title"),
        body: tHtml("dialogs.bindingsUnreadable.body", { error: view.keybinds_error }),
      });
    }
  }

  // ---------- Controls screen: bindings ----------

  const viewActions = () =>
    state.controlsView && Array.isArray(state.controlsView.actions) ? state.controlsView.actions : [];

  // Slots are numbers in the view and text as object keys; compare as numbers
  // so that "2" and "10" sort and match the way the back end sees them.
  function serializeBindings(bindings) {
    const pairs = Object.keys(bindings)
      .map((key) => [Number(key), bindings[key]])
      .sort((a, b) => a[0] - b[0]);
    return JSON.stringify(pairs);
  }

  const bindingsAreDirty = () => serializeBindings(state.bindings) !== state.bindingsSnapshot;

  function updateControlsDirtyIndicator() {
    byId("controls-dirty").hidden = !bindingsAreDirty();
  }

  function scancodeForAction(action) {
    const key = String(action.slot);
    const bound = hasOwn(state.bindings, key) ? state.bindings[key] : undefined;
    return bound === undefined || bound === null ? Number(action.default) : Number(bound);
  }

  function findActionBySlot(slot) {
    return viewActions().find((action) => action.slot === slot) || null;
  }

  function activationForSlot(slot) {
    const activation = state.controlsView ? state.controlsView.activation : null;
    const key = String(slot);
    if (activation && hasOwn(activation, key) && activation[key]) return activation[key];
    return { active: true, reason: "" };
  }

  const isActionActive = (action) => activationForSlot(action.slot).active !== false;

  function actionHasConflict(action) {
    const scancode = scancodeForAction(action);
    if (scancode === 0) return false;
    if (state.reservedSet.has(scancode)) return true;
    return viewActions().some((other) => other.slot !== action.slot && scancodeForAction(other) === scancode);
  }

  // Puts an action back on its default key. The key is taken from whatever
  // held it, including an action that only holds it through its own default,
  // so a reset never creates a clash.
  function resetActionBinding(action) {
    const slotKey = String(action.slot);
    const fallback = Number(action.default);
    if (fallback !== 0) {
      for (const other of viewActions()) {
        if (String(other.slot) !== slotKey && scancodeForAction(other) === fallback) state.bindings[String(other.slot)] = 0;
      }
      for (const key of Object.keys(state.bindings)) {
        if (key !== slotKey && Number(state.bindings[key]) === fallback) state.bindings[key] = 0;
      }
    }
    state.bindings[slotKey] = fallback;
    renderActionsList();
  }

  function restoreAllBindings() {
    if (!state.controlsView) return;
    for (const action of viewActions()) state.bindings[String(action.slot)] = Number(action.default);
    renderActionsList();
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
        { label: t("dialogs.unsavedChanges.stay"), primary: true },
      ],
    });
  }

  function discardControlsBack() {
    if (state.controlsView) {
      state.bindings = Object.fromEntries(JSON.parse(state.bindingsSnapshot));
      renderActionsList();
    }
    goMenu();
  }

  // ---------- Controls screen: drawing ----------

  function formatN64Button(name) {
    if (name === undefined || name === null || name === "") return name;
    const text = String(name);
    if (text.startsWith("DPAD_")) {
      const rest = text.slice("DPAD_".length).toLowerCase();
      return `D-Pad ${rest.charAt(0).toUpperCase()}${rest.slice(1)}`;
    }
    return text
      .split("_")
      .map((part) => part.charAt(0) + part.slice(1).toLowerCase())
      .join("-");
  }

  // A catalogue action reaches a layout cluster only when its category is the
  // cluster's displayed title; everything else still gets a cluster of its own,
  // so no action of the pack is ever left off the screen.
  function groupedActions(actions = viewActions(), clusters = window.CONTROLS_LAYOUT.clusters) {
    const modActions = actions.filter((action) => action.target !== "controls");
    const indexById = new Map();
    modActions.forEach((action) => indexById.set(action.id, action));
    const placed = new Set();
    const place = (rows, action) => {
      rows.push(action);
      placed.add(action);
    };

    const groups = [];
    for (const cluster of clusters) {
      const title = t(cluster.titleKey);
      const rows = [];
      for (const id of cluster.actionIds) {
        const action = indexById.get(id);
        if (action && !placed.has(action) && action.category === title) place(rows, action);
      }
      modActions.forEach((action) => {
        if (!placed.has(action) && action.category === title) place(rows, action);
      });
      if (rows.length > 0) groups.push({ title, actions: rows });
    }

    const byCategory = new Map();
    modActions.forEach((action) => {
      if (placed.has(action)) return;
      if (!byCategory.has(action.category)) byCategory.set(action.category, []);
      byCategory.get(action.category).push(action);
    });
    for (const [category, rows] of byCategory) {
      const existing = groups.find((group) => group.title === category);
      if (existing) existing.actions.push(...rows);
      else groups.push({ title: textOf(category), actions: rows });
    }
    return groups;
  }

  const hasMouseBadge = (action) => isNonEmptyText(action.mouse_badge);

  function createKeyCap(action) {
    const scancode = scancodeForAction(action);
    const cap = document.createElement("button");
    cap.type = "button";
    const classes = ["keycap"];
    let text;
    if (scancode === 0) {
      classes.push("keycap--empty");
      text = t("controls.keycap.unbound");
    } else {
      text = window.scancodeDisplayName(scancode);
    }
    if (state.rebindSlot === action.slot && state.dialog === "setKey") classes.push("keycap--armed");
    if (actionHasConflict(action)) classes.push("keycap--conflict");
    cap.className = classes.join(" ");
    cap.textContent = text;
    cap.title = t("controls.keycap.clickToSet");
    cap.style.setProperty("--keylen", String([...text].length));
    cap.dataset.slot = String(action.slot);
    cap.addEventListener("click", () => startRebind(action));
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
    row.className = active ? "action-row" : "action-row action-row--inactive";
    row.dataset.slot = String(action.slot);
    row.dataset.actionId = textOf(action.id);

    const label = document.createElement("span");
    label.className = "action-row__label";
    if (!active) appendText(label, "span", "badge action-row__badge", t("controls.disabledBadge"));
    label.appendChild(document.createTextNode(textOf(action.label)));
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
    const reset = createSmallBtn(t("controls.reset"), () => resetActionBinding(action));
    reset.disabled = scancodeForAction(action) === action.default;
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
    renderGroups(byId("actions-list"), groupedActions(actions, window.CONTROLS_LAYOUT.clusters));
    updateControlsDirtyIndicator();
  }

  // ---------- Key rebinding ----------

  function startRebind(action) {
    state.rebindSlot = action.slot;
    state.pendingConflict = null;
    showDialog({
      name: "setKey",
      title: t("dialogs.setKey.title", { label: textOf(action.label) }),
      hint: tHtml("dialogs.setKey.hint"),
      note: tHtml("dialogs.setKey.note"),
      buttons: [{ label: t("common.cancel"), onClick: cancelRebind }],
    });
    renderActionsList();
  }

  function cancelRebind() {
    const slot = state.rebindSlot;
    state.rebindSlot = null;
    state.pendingConflict = null;
    closeDialog();
    renderActionsList();
    focusKeyCap(slot);
  }

  function finishRebind(scancode) {
    if (state.rebindSlot === null || state.rebindSlot === undefined) {
      cancelRebind();
      return;
    }
    const value = Number(scancode);
    if (value !== 0 && state.reservedSet.has(value)) {
      showReservedDialog(value);
      return;
    }
    if (value !== 0) {
      const holder = viewActions().find(
        (action) => action.slot !== state.rebindSlot && scancodeForAction(action) === value,
      );
      if (holder) {
        showConflictDialog(holder, value);
        return;
      }
    }
    const slot = state.rebindSlot;
    state.rebindSlot = null;
    closeDialog();
    state.bindings[String(Number(slot))] = value;
    renderActionsList();
    focusKeyCap(slot);
  }

  function showReservedDialog(scancode, keyName) {
    const name = isGiven(keyName) ? String(keyName) : window.scancodeDisplayName(scancode);
    const entry = scancode === null || scancode === undefined ? undefined : state.reservedByScancode.get(scancode);
    const body =
      entry && isGiven(entry.n64_button)
        ? tHtml("dialogs.reservedKey.gamepadBody", { keyName: name, button: formatN64Button(entry.n64_button) })
        : tHtml("dialogs.reservedKey.systemBody", { keyName: name });
    showDialog({
      name: "reservedKey",
      title: t("dialogs.reservedKey.title"),
      body,
      buttons: [{ label: t("common.ok"), primary: true, onClick: resumeRebind }],
    });
    // The key cap stops looking armed while nothing is being captured.
    renderActionsList();
  }

  function resumeRebind() {
    const action = state.rebindSlot === null ? null : findActionBySlot(state.rebindSlot);
    if (action) startRebind(action);
    else cancelRebind();
  }

  function showConflictDialog(found, scancode) {
    const holder = findActionBySlot(found.slot) || found;
    state.pendingConflict = { slot: state.rebindSlot, scancode, otherSlot: holder.slot };
    const label = textOf(holder.label);
    showDialog({
      name: "keyInUse",
      title: t("dialogs.keyInUse.title"),
      body: tHtml("dialogs.keyInUse.body", {
        keyName: window.scancodeDisplayName(scancode),
        label,
        category: textOf(holder.category),
      }),
      buttons: [
        { label: t("dialogs.keyInUse.swap"), primary: true, onClick: resolveConflictSwap },
        { label: t("dialogs.keyInUse.unbindOther", { label }), onClick: resolveConflictReplace },
        { label: t("common.cancel"), onClick: cancelConflict },
      ],
    });
    renderActionsList();
  }

  function resolveConflictSwap() {
    const conflict = state.pendingConflict;
    if (conflict) {
      const rebound = findActionBySlot(conflict.slot);
      state.bindings[String(conflict.otherSlot)] = rebound ? scancodeForAction(rebound) : 0;
      state.bindings[String(conflict.slot)] = conflict.scancode;
    }
    cancelConflict();
  }

  function resolveConflictReplace() {
    const conflict = state.pendingConflict;
    if (conflict) {
      state.bindings[String(conflict.otherSlot)] = 0;
      state.bindings[String(conflict.slot)] = conflict.scancode;
    }
    cancelConflict();
  }

  function cancelConflict() {
    const slot = state.pendingConflict ? state.pendingConflict.slot : state.rebindSlot;
    state.pendingConflict = null;
    state.rebindSlot = null;
    renderActionsList();
    focusKeyCap(slot);
  }

  // Runs before every other key handler of the page (capture phase on the
  // document) and swallows the key, so a captured Enter or Space can neither
  // press a focused button nor reach the wizard's keys.
  function onRebindKey(event) {
    if (state.dialog !== "setKey") return;
    event.preventDefault();
    event.stopPropagation();
    event.stopImmediatePropagation();
    const code = typeof event.code === "string" ? event.code : "";
    if (code === "Escape") {
      cancelRebind();
    } else if (code === "Backspace") {
      finishRebind(0);
    } else {
      const scancode = window.codeToScancode(code);
      // Some keys arrive without a code at all; they still need a name.
      if (scancode === null) showReservedDialog(null, code === "" ? "Unidentified" : code);
      else finishRebind(scancode);
    }
  }

  let rebindCaptureReady = false;

  function initRebindCapture() {
    if (rebindCaptureReady) return;
    rebindCaptureReady = true;
    document.addEventListener("keydown", onRebindKey, true);
  }

  async function saveBindings() {
    const bindings = {};
    for (const [slot, scancode] of Object.entries(state.bindings)) bindings[slot] = scancode;
    // What counts as saved is what was sent: keys changed while the back end
    // was writing are still unsaved afterwards.
    const sent = serializeBindings(bindings);
    try {
      await bridge().invoke("save_keybinds", { bindings });
    } catch (failure) {
      showDialog({
        name: "bindingsSaveFailed",
        title: t("dialogs.bindingsSaveFailed.title"),
        body: tHtml("dialogs.bindingsSaveFailed.body", { error: failureText(failure) }),
      });
      return;
    }
    state.bindingsSnapshot = sent;
    updateControlsDirtyIndicator();
    showDialog({
      name: "bindingsSaved",
      title: t("dialogs.bindingsSaved.title"),
      body: tHtml("dialogs.bindingsSaved.body"),
      buttons: [
        { label: t("common.backToMenu"), onClick: goMenu },
        {
          label: t("common.quit"),
          onClick: () => {
            Promise.resolve().then(quitApp).catch(showFatalError);
          },
        },
      ],
    });
  }

  // Escape leaves the screen as Back does, as it does in the wizard. A held
  // key that just cancelled a capture must not go on to leave the screen.
  function onControlsKey(event) {
    if (event.key !== "Escape" || event.repeat) return;
    if (!isShown("screen-controls") || isDialogOpen()) return;
    event.preventDefault();
    requestControlsBack();
  }

  function initControlsScreen() {
    byId("landing-controls-button").addEventListener("click", () => {
      enterControlsFlow();
    });
    byId("controls-reset-all-button").addEventListener("click", () => restoreAllBindings());
    byId("controls-back-button").addEventListener("click", () => requestControlsBack());
    byId("controls-save-button").addEventListener("click", () => {
      saveBindings();
    });
    document.addEventListener("keydown", onControlsKey);
    initRebindCapture();
  }

  function initLanding() {
    byId("landing-exit-button").addEventListener("click", () => {
      Promise.resolve()
        .then(quitApp)
        .catch(showFatalError);
    });
  }

  async function init() {
    applyStaticUi(document);
    initLanding();
    initModsScreen();
    initControlsScreen();
    try {
      const boot = await bridge().invoke("bootstrap_runtime", {});
      state.outputRoot = boot.portable_root;
      state.modConfigDrift = boot.mod_config_drift;
      state.versionNote = boot.version_note === undefined ? null : boot.version_note;
      renderVersionNote();
      await setWindowTitle(t("app.documentTitle"));
      showScreen("screen-landing");
    } catch (failure) {
      showFatalError(failure);
    }
    await showStartupWindow();
  }

  window.state = state;
  window.showScreen = showScreen;
  window.setScreenHidden = setScreenHidden;
  window.showDialog = showDialog;
  window.closeDialog = closeDialog;
  window.goMenu = goMenu;
  window.quitApp = quitApp;
  window.showFatalError = showFatalError;
  window.setWindowTitle = setWindowTitle;
  window.renderVersionNote = renderVersionNote;
  window.requestModsWizard = requestModsWizard;
  window.enterModsFlow = enterModsFlow;
  window.startModsWizard = startModsWizard;
  window.renderStep = renderStep;
  window.renderStepCards = renderStepCards;
  window.renderCurrentModsStep = renderCurrentModsStep;
  window.ensureCurrentStepVisible = ensureCurrentStepVisible;
  window.focusCard = focusCard;
  window.applyOptionsGridLayout = applyOptionsGridLayout;
  window.optionsGridColumns = optionsGridColumns;
  window.optionsGridMaxWidth = optionsGridMaxWidth;
  window.updateProgressBar = updateProgressBar;
  window.updateModsFooter = updateModsFooter;
  window.onCardSelected = onCardSelected;
  window.selectOption = selectOption;
  window.selectedOption = selectedOption;
  window.reconcileAnswers = reconcileAnswers;
  window.matchesShowIf = matchesShowIf;
  window.collectWrites = collectWrites;
  window.goModsNext = goModsNext;
  window.goModsBack = goModsBack;
  window.applyModsOutputs = applyModsOutputs;
  window.initModsKeyboard = initModsKeyboard;
  window.PREVIEW_VIDEO_EXT = PREVIEW_VIDEO_EXT;
  window.DEFAULT_PREVIEW_FADE_MS = DEFAULT_PREVIEW_FADE_MS;
  window.DEFAULT_PREVIEW_STILL_DARKEN = DEFAULT_PREVIEW_STILL_DARKEN;
  window.PREVIEW_STILL_SEEK_RATIO = PREVIEW_STILL_SEEK_RATIO;
  window.DEFAULT_WIDESCREEN_PREVIEW_STEP_ID = DEFAULT_WIDESCREEN_PREVIEW_STEP_ID;
  window.DEFAULT_WIDESCREEN_PREVIEW_OPTION_ID = DEFAULT_WIDESCREEN_PREVIEW_OPTION_ID;
  window.previewWidescreenConfig = previewWidescreenConfig;
  window.resolvePreviewThumbClass = resolvePreviewThumbClass;
  window.applyPreviewThumbMode = applyPreviewThumbMode;
  window.mountOptionPreview = mountOptionPreview;
  window.previewAssetUrl = previewAssetUrl;
  window.attachPreviewVideoLoopFade = attachPreviewVideoLoopFade;
  window.mountDarkenedVideoStill = mountDarkenedVideoStill;
  window.enterControlsFlow = enterControlsFlow;
  window.resetDivergedControls = resetDivergedControls;
  window.renderControlsScreen = renderControlsScreen;
  window.renderActionsList = renderActionsList;
  window.groupedActions = groupedActions;
  window.renderGroups = renderGroups;
  window.createKeyCap = createKeyCap;
  window.createFixedMouseBadge = createFixedMouseBadge;
  window.createSmallBtn = createSmallBtn;
  window.activationForSlot = activationForSlot;
  window.actionHasConflict = actionHasConflict;
  window.scancodeForAction = scancodeForAction;
  window.findActionBySlot = findActionBySlot;
  window.formatN64Button = formatN64Button;
  window.serializeBindings = serializeBindings;
  window.bindingsAreDirty = bindingsAreDirty;
  window.updateControlsDirtyIndicator = updateControlsDirtyIndicator;
  window.restoreAllBindings = restoreAllBindings;
  window.requestControlsBack = requestControlsBack;
  window.discardControlsBack = discardControlsBack;
  window.startRebind = startRebind;
  window.initRebindCapture = initRebindCapture;
  window.cancelRebind = cancelRebind;
  window.finishRebind = finishRebind;
  window.showReservedDialog = showReservedDialog;
  window.resumeRebind = resumeRebind;
  window.showConflictDialog = showConflictDialog;
  window.resolveConflictSwap = resolveConflictSwap;
  window.resolveConflictReplace = resolveConflictReplace;
  window.cancelConflict = cancelConflict;
  window.saveBindings = saveBindings;

  init();
})();
