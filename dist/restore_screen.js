// "Restore earlier settings": the screen that lists the backup sets every save keeps, newest
// first, each with its Restore behind a confirmation that names the files; and the landing
// screen's notice when the newest save never finished, with its way back. The wording of a set
// is backup_sets.js.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { invoke, quitApp } = page.bridge;
  const { byId, appendText, showScreen, currentScreen, showDialog, goMenu, failureText, showFatalError } = page.screens;
  const sets = page.backupSets;

  const SCREEN = "screen-restore";

  const state = {
    // The newest set when its save never finished, which the landing screen offers to undo.
    interrupted: null,
    // True from the confirmation's Restore until the list shows the result.
    restoring: false,
    // The sets the list shows, among which a restore's set finds the save it undid.
    shownSets: [],
  };

  const listBackups = () => invoke("list_backups", {});

  // ---------- The interrupted-save notice ----------

  function renderInterruptedNotice(backupSets) {
    const interrupted = sets.interruptedSet(backupSets);
    state.interrupted = interrupted;
    const notice = byId("landing-interrupted");
    notice.hidden = interrupted === null;
    if (interrupted === null) {
      byId("landing-interrupted-text").textContent = "";
      return;
    }
    const { what, when } = sets.describeBackupSet(interrupted);
    byId("landing-interrupted-text").textContent = t("landing.interrupted.text", { what, when });
  }

  // Asks the back end again whether the newest save was interrupted. Never fails: without the
  // list there is simply no notice, and start-up or a save goes on as before.
  async function checkInterrupted() {
    let backupSets = [];
    try {
      backupSets = await listBackups();
    } catch (failure) {
      backupSets = [];
    }
    renderInterruptedNotice(backupSets);
  }

  // ---------- The list ----------

  function buildRow(set) {
    const described = sets.describeBackupSet(set, { sets: state.shownSets });
    const row = document.createElement("li");
    row.className = "backup-row";
    row.dataset.id = String(set.id);
    appendText(row, "span", "backup-row__label", described.line);
    if (described.outcome !== null) {
      const warn = set.outcome === "interrupted" || set.outcome === "failed";
      appendText(row, "span", warn ? "badge backup-row__outcome backup-row__outcome--warn" : "badge backup-row__outcome", described.outcome);
    }
    const restore = appendText(row, "button", "btn btn--small backup-row__restore", t("restore.restoreButton"));
    restore.type = "button";
    restore.addEventListener("click", () => confirmRestore(set));
    return row;
  }

  function renderBackupList(backupSets) {
    const list = byId("backup-list");
    const all = Array.isArray(backupSets) ? backupSets : [];
    state.shownSets = all;
    list.replaceChildren(...all.map((set) => buildRow(set)));
    list.hidden = all.length === 0;
    byId("backup-list-empty").hidden = all.length > 0;
  }

  // The list and the notice from one answer, so the two never disagree.
  async function reload() {
    const backupSets = await listBackups();
    renderBackupList(backupSets);
    renderInterruptedNotice(backupSets);
  }

  function enterRestoreScreen() {
    return Promise.resolve()
      .then(reload)
      .then(() => showScreen(SCREEN))
      .catch(showFatalError);
  }

  // ---------- Restoring ----------

  // Each file by its name (a file known by its path alone in the code face); with `withPaths` by
  // its name and path.
  function fileLines(files, withPaths) {
    const line = (file) => {
      if (file.name === file.path) return `<span class="dialog__mono">${escapeHtml(file.path)}</span>`;
      if (withPaths) return `<span>${tHtml("dialogs.restoreConfirm.fileEntry", file)}</span>`;
      return `<span>${escapeHtml(file.name)}</span>`;
    };
    return files.map(line).join("");
  }

  // The files a restore would put back and remove, as the confirmation's note.
  function effectsNote(set, withPaths) {
    const { replaced, removed } = sets.restoreEffects(set);
    let html = "";
    if (replaced.length > 0) {
      html += `<strong>${tHtml("dialogs.restoreConfirm.replaced")}</strong><span class="restore-files">${fileLines(replaced, withPaths)}</span>`;
    }
    if (removed.length > 0) {
      html += `<strong>${tHtml("dialogs.restoreConfirm.removed")}</strong><span class="restore-files">${fileLines(removed, withPaths)}</span>`;
    }
    return html;
  }

  // The files are named as a player knows them; "Show files" opens the confirmation again with
  // their paths too.
  function confirmRestore(set, withPaths = false) {
    if (state.restoring) return;
    const { what, when } = sets.describeBackupSet(set, { sets: state.shownSets });
    const { replaced, removed } = sets.restoreEffects(set);
    const buttons = [];
    if (!withPaths && [...replaced, ...removed].some((file) => file.name !== file.path)) {
      buttons.push({ label: t("dialogs.restoreConfirm.showFiles"), onClick: () => confirmRestore(set, true) });
    }
    showDialog({
      name: "restoreConfirm",
      title: t("dialogs.restoreConfirm.title"),
      body: tHtml("dialogs.restoreConfirm.body", { what, when }),
      note: effectsNote(set, withPaths),
      // Restoring replaces files: the focus starts on Cancel.
      buttons: [
        ...buttons,
        { label: t("common.cancel"), cancel: true, focus: true },
        {
          label: t("dialogs.restoreConfirm.confirm"),
          primary: true,
          onClick: () => {
            restoreSet(set);
          },
        },
      ],
    });
  }

  const quit = () => {
    Promise.resolve().then(quitApp).catch(showFatalError);
  };

  // On the list the notice offers the ways on that the other saves offer; over the landing
  // screen the player is already at the menu.
  function restoredButtons() {
    if (currentScreen() !== SCREEN) return undefined;
    return [
      // Escape only closes this notice and leaves the player on the refreshed list.
      { label: t("common.backToMenu"), focus: true, onClick: goMenu },
      { label: t("common.quit"), onClick: quit },
    ];
  }

  async function restoreSet(set) {
    if (state.restoring) return;
    state.restoring = true;
    const { what, when } = sets.describeBackupSet(set, { sets: state.shownSets });
    let failure = null;
    try {
      await invoke("restore_backup", { id: set.id });
    } catch (error) {
      failure = error;
    }
    try {
      // A restore that failed may still have kept a set of its own, so the list is read either way.
      if (currentScreen() === SCREEN) await reload();
      else await checkInterrupted();
    } catch (listFailure) {
      state.restoring = false;
      showFatalError(listFailure);
      return;
    }
    state.restoring = false;
    if (failure !== null) {
      showDialog({
        name: "restoreFailed",
        announce: true,
        title: t("dialogs.restoreFailed.title"),
        body: tHtml("dialogs.restoreFailed.body", { error: failureText(failure) }),
      });
      return;
    }
    showDialog({
      name: "restored",
      announce: true,
      title: t("dialogs.restored.title"),
      body: tHtml("dialogs.restored.body", { what, when }),
      note: tHtml("dialogs.restored.note"),
      buttons: restoredButtons(),
    });
  }

  // ---------- Keys and gamepad ----------

  // Escape (B) goes back to the menu, as Back does; the arrows go through the Restore buttons and
  // Back in order. A held Escape that just closed the confirmation must not go on to leave.
  function navigate(action, event) {
    if (action !== "back") return false;
    if (event && event.repeat) return false;
    goMenu();
    return true;
  }

  let ready = false;

  function init() {
    if (ready) return;
    ready = true;
    byId("landing-restore-button").addEventListener("click", () => {
      enterRestoreScreen();
    });
    byId("landing-interrupted-button").addEventListener("click", () => {
      if (state.interrupted !== null) confirmRestore(state.interrupted);
    });
    byId("restore-back-button").addEventListener("click", () => goMenu());
    page.navigation.register(SCREEN, navigate);
    document.addEventListener("tunewright:language", () => renderInterruptedNotice(state.interrupted === null ? [] : [state.interrupted]));
  }

  page.restoreScreen = Object.freeze({ init, checkInterrupted });
  if (typeof module === "object" && module.exports) module.exports = page.restoreScreen;
})(typeof window !== "undefined" ? window : globalThis);
