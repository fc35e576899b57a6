// Page state, screen switching, the shared dialog, the error screen and the
// start routine. Screens and dialog states are expressed only through body
// classes and aria-hidden; style.css decides what that looks like.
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

  init();
})();
