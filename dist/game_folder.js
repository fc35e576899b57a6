// The error screen's way to a game folder when the window was started outside one (from the
// desktop's menu, say): the folders chosen on earlier runs, the desktop's folder chooser, and a
// fresh start once the shell searches the folder given.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { gameFolderOptions, chooseGameFolder, useGameFolder, reloadPage } = page.bridge;
  const { byId, showDialog, showFatalError, failureText } = page.screens;

  // The page starts again from the beginning once the shell searches the folder, so that every
  // screen finds it as if the program had been started there. Cancelling the chooser changes
  // nothing; a folder the shell refuses is explained, with the chooser offered again.
  async function startIn(pick) {
    let folder;
    try {
      folder = await pick();
    } catch (failure) {
      showRefusal(failure);
      return;
    }
    if (folder === null || folder === undefined) return;
    try {
      await reloadPage();
    } catch (failure) {
      showFatalError(failure);
    }
  }

  function choose() {
    return startIn(() => chooseGameFolder(t("error.folders.chooserTitle")));
  }

  function showRefusal(failure) {
    showDialog({
      name: "game-folder-refused",
      title: t("error.folders.refused.title"),
      body: tHtml("error.folders.refused.body", { error: failureText(failure) }),
      buttons: [
        { label: t("error.folders.refused.chooseAgain"), primary: true, onClick: choose },
        { label: t("common.cancel"), cancel: true },
      ],
    });
  }

  function recentItem(folder) {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    button.className = "btn error-folders__folder";
    button.textContent = folder;
    button.addEventListener("click", () => startIn(() => useGameFolder(folder)));
    item.appendChild(button);
    return item;
  }

  // Offers the ways to a game folder on the error screen, the folders opened before first (the
  // newest takes the focus, so Enter opens it again), when the shell may still be given one, and
  // says why the folder the program was given, if any, was not used.
  // When it may not, or cannot say, the screen stays as it is: a failed start still has Exit.
  async function offer() {
    let options;
    try {
      options = await gameFolderOptions();
    } catch (failure) {
      return;
    }
    if (!options || options.canChoose !== true) return;
    const recent = Array.isArray(options.recent) ? options.recent.map(String) : [];
    byId("error-recent").replaceChildren(...recent.map(recentItem));
    byId("error-recent-lead").hidden = recent.length === 0;
    byId("error-folders").hidden = false;
    // The folders' own hint says the same and offers the chooser besides.
    byId("error-advice").hidden = true;
    byId("error-choose-button").hidden = false;
    (byId("error-recent").querySelector("button") || byId("error-choose-button")).focus();
    // The folder the program was given to start in ("Open With" on a folder) is no game folder:
    // said as a refused choice is, over the same screen.
    if (typeof options.refused === "string") showRefusal(options.refused);
  }

  function init() {
    byId("error-choose-button").addEventListener("click", choose);
  }

  page.gameFolder = Object.freeze({ init, offer });
  if (typeof module === "object" && module.exports) module.exports = page.gameFolder;
})(typeof window !== "undefined" ? window : globalThis);
