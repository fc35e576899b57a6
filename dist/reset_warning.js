// The warning before a visit of the wizard resets every mod's settings: Cancel (where the focus
// starts) or Continue, and "Show details" with what the reset undoes, by the names a player
// knows: the settings start-up found changed, and the installed mods' settings files that are no
// JSON, which the reset replaces whole (a copy is kept in the save's backup). "Show files" adds
// the files' paths and the options' ids.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { invoke } = page.bridge;
  const { showDialog } = page.screens;

  const isGiven = (value) => value !== undefined && value !== null && value !== "";
  const textOf = (value) => (value === undefined || value === null ? "" : String(value));

  const listOf = (value) => (Array.isArray(value) ? value.map(textOf) : []);

  // The details as the warning's note: each mod with its changed settings by their names, then
  // the files that cannot be read, by their mods. With `files` each entry also says the settings
  // file and the options' ids, as the file holds them. Empty when there is nothing to list.
  function driftDetails(drift, unreadable, files) {
    const entries = Array.isArray(drift.entries) ? drift.entries : [];
    const list = (lines) => `<span class="drift-details">${lines.join("")}</span>`;
    const entry = (line, file) => `<span class="drift-details__entry">${line}${file ? `<span class="dialog__mono">${file}</span>` : ""}</span>`;
    const joined = (names) => names.join(t("common.listSeparator"));
    let details = "";
    if (entries.length > 0) {
      const lines = entries.map((changed) => {
        const ids = listOf(changed.changed_options);
        const given = listOf(changed.changed_option_names);
        const names = ids.map((id, at) => (given[at] !== undefined && given[at] !== "" ? given[at] : id));
        const file = files && isGiven(changed.file) ? tHtml("dialogs.settingsWillReset.fileEntry", { file: textOf(changed.file), options: joined(ids) }) : "";
        return entry(tHtml("dialogs.settingsWillReset.detailsEntry", { mod: textOf(changed.display_name), options: joined(names) }), file);
      });
      details += tHtml("dialogs.settingsWillReset.details") + list(lines);
    }
    if (unreadable.length > 0) {
      const lines = unreadable.map((file) =>
        entry(files ? tHtml("dialogs.settingsWillReset.unreadableEntry", file) : tHtml("dialogs.settingsWillReset.unreadableMod", file)),
      );
      details += tHtml("dialogs.settingsWillReset.unreadable") + list(lines);
    }
    return details;
  }

  // The settings files the reset would replace because they are no JSON (a hand edit gone
  // wrong), which start-up cannot compare: read from a review of the reset alone, asked for with
  // the details. A review that cannot be made names none.
  async function unreadableSettings(outputRoot) {
    if (!isGiven(outputRoot)) return [];
    try {
      const reviews = await invoke("preview_outputs", { outputRoot, ops: [] });
      return (Array.isArray(reviews) ? reviews : [])
        .filter((review) => review && review.kind === "mod_settings" && review.unreadable === true)
        .map((review) => ({ mod: isGiven(review.mod) ? String(review.mod) : textOf(review.file), file: textOf(review.file) }));
    } catch (failure) {
      return [];
    }
  }

  // `outputRoot` is the folder the save writes into; `onContinue` enters the wizard. "Show
  // details" opens the warning again with its details (they are only there once asked for), and
  // "Show files" once more with the settings files and the options' ids too.
  function show(drift, { outputRoot, onContinue }, details) {
    // The details sit apart on the left, so that Cancel and Continue stay side by side.
    const buttons = [];
    const shown = details === undefined ? null : driftDetails(drift, details.unreadable, details.files);
    if (details === undefined && driftDetails(drift, [], false) !== "") {
      const withDetails = async () => show(drift, { outputRoot, onContinue }, { unreadable: await unreadableSettings(outputRoot), files: false });
      buttons.push({ label: t("dialogs.settingsWillReset.showDetails"), onClick: () => withDetails() });
    } else if (details !== undefined && !details.files) {
      buttons.push({ label: t("dialogs.settingsWillReset.showFiles"), onClick: () => show(drift, { outputRoot, onContinue }, { ...details, files: true }) });
    }
    buttons.push({ label: t("common.cancel"), cancel: true, focus: true });
    buttons.push({ label: t("common.continue"), primary: true, onClick: () => onContinue() });
    showDialog({
      name: "settingsWillReset",
      title: t("dialogs.settingsWillReset.title"),
      body: tHtml("dialogs.settingsWillReset.body"),
      note: shown === null ? undefined : shown,
      // Continue resets every mod's settings: the focus starts on Cancel.
      buttons,
    });
  }

  page.resetWarning = Object.freeze({ show });
  if (typeof module === "object" && module.exports) module.exports = page.resetWarning;
})(typeof window !== "undefined" ? window : globalThis);
