// Screens, the one dialog, the error screen and the landing screen's version note. Which screen
// is shown and whether the dialog is open are expressed only through body classes and
// aria-hidden; style.css decides what that looks like. Where the keyboard focus goes when a
// screen or the dialog appears or goes is decided here too.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { setWindowTitle } = page.bridge;

  const BASE_SCREENS = ["screen-landing", "screen-error", "screen-controls", "screen-question", "screen-restore", "screen-review"];
  const DIALOG_SCREEN = "screen-dialog";

  // The name its opener gave the open dialog, or null (also while no dialog is open).
  let dialogOpenedAs = null;
  // The open dialog's buttons with the entries they were made from.
  let dialogButtons = [];
  // Where the focus was when the dialog opened; it goes back there when the dialog closes.
  let focusBeforeDialog = null;
  // The error screen offers the way back only once the landing screen has been shown: an error
  // before that came from start-up, and the menu would not work.
  let landingReached = false;
  // Told after every screen switch (the previews play only on the wizard's screen).
  const screenListeners = [];

  const byId = (id) => document.getElementById(id);
  const isGiven = (value) => value !== undefined && value !== null && value !== "";

  function appendText(parent, tag, className, text) {
    const element = document.createElement(tag);
    element.className = className;
    element.textContent = String(text);
    parent.appendChild(element);
    return element;
  }

  function setScreenHidden(id, hidden) {
    const element = byId(id);
    if (!element) return;
    element.setAttribute("aria-hidden", hidden ? "true" : "false");
  }

  const isShown = (id) => document.body.classList.contains(id) && byId(id).getAttribute("aria-hidden") === "false";
  const isDialogOpen = () => document.body.classList.contains(DIALOG_SCREEN);
  const dialogName = () => dialogOpenedAs;
  const currentScreen = () => BASE_SCREENS.find(isShown) || null;

  // What the keyboard can reach inside `container`, in document order: enabled buttons and
  // elements in the tab order, leaving out whatever is hidden. A scrolling frame in the tab order
  // (so that the Tab key reaches it) is no stop of the arrows, which scroll it from anywhere.
  function focusablesIn(container) {
    if (!container) return [];
    return [...container.querySelectorAll("button, [tabindex]:not([data-scroll-frame])")].filter(
      (element) => !element.disabled && element.tabIndex >= 0 && element.closest("[hidden]") === null,
    );
  }

  // The part of the page that has the keys: the dialog while it is open, else the shown screen.
  function activeLayer() {
    if (isDialogOpen()) return byId(DIALOG_SCREEN);
    const screen = currentScreen();
    return screen ? byId(screen) : null;
  }

  function defaultDialogButton() {
    const chosen =
      dialogButtons.find(({ entry }) => entry.focus) || dialogButtons.find(({ entry }) => entry.primary) || dialogButtons[0];
    return chosen ? chosen.element : null;
  }

  // Gives the focus to the active layer's first stop (the dialog's chosen button), unless the
  // focus is already inside it.
  function focusScreen() {
    const layer = activeLayer();
    if (!layer || layer.contains(document.activeElement)) return;
    const first = isDialogOpen() ? defaultDialogButton() : focusablesIn(layer)[0];
    if (first) first.focus();
  }

  function showScreen(name) {
    const body = document.body;
    BASE_SCREENS.forEach((screen) => body.classList.remove(screen));
    body.classList.add(name);
    BASE_SCREENS.forEach((screen) => setScreenHidden(screen, screen !== name));
    if (name === "screen-landing") landingReached = true;
    page.inputMode.showHints({ screen: name, menuReached: landingReached });
    focusScreen();
    screenListeners.forEach((listener) => listener(name));
  }

  function onScreenChange(listener) {
    screenListeners.push(listener);
  }

  // Everything behind the open dialog is out of reach of the keys, the gamepad and the pointer.
  function setBehindInert(inert) {
    document.querySelectorAll("#app > section").forEach((section) => {
      if (section.id !== DIALOG_SCREEN) section.toggleAttribute("inert", inert);
    });
  }

  function appendHtmlParagraph(container, className, html) {
    const paragraph = document.createElement("p");
    paragraph.className = className;
    paragraph.innerHTML = html;
    container.appendChild(paragraph);
  }

  // Body, hint and note are HTML: callers build them with tHtml so that any outside text inside
  // them is already escaped. Title and labels are set as plain text and need no escaping.
  // A button entry may also say `cancel` (Escape and the gamepad's B press it) and `focus` (it
  // takes the focus when the dialog opens, where the primary action would destroy something;
  // else the primary button does, else the first). A dialog that asks for a choice is an alert
  // dialog to assistive technology; `announce` also reads its title and text out through the
  // page's live region (a save's outcome).
  // `list` stacks the buttons one under another (a choice among many, each a word or two); an
  // entry's `lang` names the language of its label.
  function showDialog({ name, title, body, hint, note, buttons, announce = false, list = false } = {}) {
    // A dialog that replaces another keeps the place the first one came from.
    if (!isDialogOpen()) focusBeforeDialog = document.activeElement;
    dialogOpenedAs = name === undefined || name === null ? null : name;
    byId("dialog-title").textContent = title === undefined || title === null ? "" : String(title);

    const dialogBody = byId("dialog-body");
    dialogBody.replaceChildren();
    dialogBody.classList.toggle("dialog__body--center", isGiven(hint));
    if (isGiven(hint)) appendHtmlParagraph(dialogBody, "dialog__hint", hint);
    if (isGiven(body)) appendHtmlParagraph(dialogBody, "dialog__text", body);
    if (isGiven(note)) appendHtmlParagraph(dialogBody, "dialog__note", note);

    const actions = byId("dialog-actions");
    actions.replaceChildren();
    actions.classList.toggle("dialog__actions--list", list === true);
    const entries = buttons === undefined || buttons === null ? [{ label: t("common.ok"), primary: true }] : buttons;
    dialogButtons = entries.map((entry) => {
      const button = document.createElement("button");
      button.type = "button";
      button.className = entry.primary ? "btn btn--primary" : "btn";
      button.textContent = entry.label === undefined || entry.label === null ? "" : String(entry.label);
      if (isGiven(entry.lang)) button.lang = entry.lang;
      button.addEventListener("click", () => {
        // Closing first lets the action open the next dialog without the close wiping it out
        // again.
        closeDialog();
        if (typeof entry.onClick === "function") entry.onClick();
      });
      actions.appendChild(button);
      return { element: button, entry };
    });

    byId("dialog-frame").setAttribute("role", dialogButtons.length > 1 ? "alertdialog" : "dialog");
    if (announce) announceText(`${byId("dialog-title").textContent}. ${dialogBody.textContent}`);
    document.body.classList.add(DIALOG_SCREEN);
    setScreenHidden(DIALOG_SCREEN, false);
    page.inputMode.showHints({ dialog: true });
    setBehindInert(true);
    const first = defaultDialogButton();
    if (first) first.focus();
  }

  // The focus goes back where it was before the dialog, if that is still on the shown screen;
  // otherwise (the screen changed, or the element was drawn anew) to the screen's first stop.
  function restoreFocus() {
    const before = focusBeforeDialog;
    focusBeforeDialog = null;
    const screen = currentScreen();
    const usable =
      before &&
      before.isConnected &&
      !before.disabled &&
      screen !== null &&
      byId(screen).contains(before) &&
      before.closest("[hidden]") === null;
    if (usable) before.focus();
    else focusScreen();
  }

  function closeDialog() {
    const wasOpen = isDialogOpen();
    dialogOpenedAs = null;
    document.body.classList.remove(DIALOG_SCREEN);
    setScreenHidden(DIALOG_SCREEN, true);
    page.inputMode.showHints({ dialog: false });
    if (!wasOpen) return;
    dialogButtons = [];
    setBehindInert(false);
    restoreFocus();
  }

  // Escape: the cancel button, or the only button; a dialog with neither (a success notice with
  // several ways on) is only closed, leaving the player where they were.
  function cancelDialog() {
    if (!isDialogOpen()) return;
    const cancel = dialogButtons.find(({ entry }) => entry.cancel) || (dialogButtons.length === 1 ? dialogButtons[0] : null);
    if (cancel) cancel.element.click();
    else closeDialog();
  }

  // Read out by assistive technology, without moving the focus. The region is emptied first so
  // that the same outcome twice is read twice.
  function announceText(text) {
    const region = byId("announcer");
    if (!region) return;
    region.textContent = "";
    root.setTimeout(() => {
      region.textContent = text;
    }, 50);
  }

  function goMenu() {
    // Not awaited: the landing screen must appear even if the title cannot be set, and a title
    // that stays on a wizard step name is harmless.
    setWindowTitle(t("app.documentTitle")).catch(() => {});
    showScreen("screen-landing");
  }

  // A failure value as the lines of the error screen: a report's lines, or the value as text.
  function failureLines(failure) {
    if (failure !== null && typeof failure === "object" && Array.isArray(failure.errors)) {
      return failure.errors.map(String);
    }
    return [String(failure)];
  }

  // A failure value as the one text of a dialog.
  function failureText(failure) {
    if (typeof failure === "string") return failure;
    return failureLines(failure).join("\n");
  }

  function showFatalError(failure) {
    const list = byId("error-list");
    list.replaceChildren();
    failureLines(failure).forEach((line) => {
      const item = document.createElement("li");
      item.textContent = line;
      list.appendChild(item);
    });
    byId("error-menu-button").hidden = !landingReached;
    // Before the menu was ever shown the program itself did not start; the one cause a player
    // can mend there is where it was started from, which the back end names by its marker file.
    byId("error-title").textContent = t(landingReached ? "error.title" : "error.startupTitle");
    byId("error-advice").hidden = landingReached || !failureLines(failure).some((line) => line.includes("portable.txt"));
    showScreen("screen-error");
  }

  function renderVersionNote(versionNote) {
    const note = byId("landing-version-note");
    if (!note) return;
    const text = versionNote === null || versionNote === undefined ? "" : String(versionNote);
    note.textContent = text;
    note.hidden = text === "";
  }

  page.screens = Object.freeze({
    byId,
    appendText,
    showScreen,
    onScreenChange,
    isShown,
    currentScreen,
    focusablesIn,
    activeLayer,
    focusScreen,
    showDialog,
    closeDialog,
    cancelDialog,
    isDialogOpen,
    dialogName,
    goMenu,
    failureText,
    showFatalError,
    renderVersionNote,
  });
  if (typeof module === "object" && module.exports) module.exports = page.screens;
})(typeof window !== "undefined" ? window : globalThis);
