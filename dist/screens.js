// Screens, the one dialog, the error screen and the landing screen's version note. Which screen
// is shown and whether the dialog is open are expressed only through body classes and
// aria-hidden; style.css decides what that looks like.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { setWindowTitle } = page.bridge;

  const BASE_SCREENS = ["screen-landing", "screen-error", "screen-controls", "screen-question"];
  const DIALOG_SCREEN = "screen-dialog";

  // The name its opener gave the open dialog, or null (also while no dialog is open).
  let dialogOpenedAs = null;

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

  function showScreen(name) {
    const body = document.body;
    BASE_SCREENS.forEach((screen) => body.classList.remove(screen));
    body.classList.add(name);
    BASE_SCREENS.forEach((screen) => setScreenHidden(screen, screen !== name));
  }

  const isShown = (id) => document.body.classList.contains(id) && byId(id).getAttribute("aria-hidden") === "false";
  const isDialogOpen = () => document.body.classList.contains(DIALOG_SCREEN);
  const dialogName = () => dialogOpenedAs;

  function appendHtmlParagraph(container, className, html) {
    const paragraph = document.createElement("p");
    paragraph.className = className;
    paragraph.innerHTML = html;
    container.appendChild(paragraph);
  }

  // Body, hint and note are HTML: callers build them with tHtml so that any outside text inside
  // them is already escaped. Title and labels are set as plain text and need no escaping.
  function showDialog({ name, title, body, hint, note, buttons } = {}) {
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
    const entries = buttons === undefined || buttons === null ? [{ label: t("common.ok"), primary: true }] : buttons;
    entries.forEach((entry) => {
      const button = document.createElement("button");
      button.type = "button";
      button.className = entry.primary ? "btn btn--primary" : "btn";
      button.textContent = entry.label === undefined || entry.label === null ? "" : String(entry.label);
      button.addEventListener("click", () => {
        // Closing first lets the action open the next dialog without the close wiping it out
        // again.
        closeDialog();
        if (typeof entry.onClick === "function") entry.onClick();
      });
      actions.appendChild(button);
    });

    document.body.classList.add(DIALOG_SCREEN);
    setScreenHidden(DIALOG_SCREEN, false);
  }

  function closeDialog() {
    dialogOpenedAs = null;
    document.body.classList.remove(DIALOG_SCREEN);
    setScreenHidden(DIALOG_SCREEN, true);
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
    setScreenHidden,
    isShown,
    showDialog,
    closeDialog,
    isDialogOpen,
    dialogName,
    goMenu,
    failureText,
    showFatalError,
    renderVersionNote,
  });
  if (typeof module === "object" && module.exports) module.exports = page.screens;
})(typeof window !== "undefined" ? window : globalThis);
