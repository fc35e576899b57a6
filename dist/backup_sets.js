// Pure: the backup sets that list_backups answers, in the player's words. What each command was
// for, when it ran (in the player's local time), how many files it kept, how it ended, and which
// files a restore of it would put back or remove. No page is touched here.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const text = (key, params) => root.t(key, params);

  // The commands that keep a set before they write, by what they were to the player.
  const COMMAND_KEYS = Object.freeze({
    apply_outputs: "restore.commands.applyOutputs",
    save_keybinds: "restore.commands.saveKeybinds",
    reset_controls: "restore.commands.resetControls",
    restore_backup: "restore.commands.restoreBackup",
  });

  // A complete save needs no word; the others say how the save ended.
  const OUTCOME_KEYS = Object.freeze({
    interrupted: "restore.outcomes.interrupted",
    failed: "restore.outcomes.failed",
    "rolled back": "restore.outcomes.rolledBack",
  });

  const MONTH_KEYS = Object.freeze(
    ["jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"].map(
      (month) => `restore.months.${month}`,
    ),
  );

  const hasOwn = (object, key) => Object.prototype.hasOwnProperty.call(object, key);
  const textOf = (value) => (value === undefined || value === null ? "" : String(value));

  function commandName(command) {
    const name = textOf(command);
    return hasOwn(COMMAND_KEYS, name) ? text(COMMAND_KEYS[name]) : text("restore.commands.other", { command: name });
  }

  // The word for how the save ended, or null for one that completed.
  function outcomeName(outcome) {
    const name = textOf(outcome);
    if (name === "complete") return null;
    return hasOwn(OUTCOME_KEYS, name) ? text(OUTCOME_KEYS[name]) : name;
  }

  // The set's UTC time ("2026-12-15T14:02:33Z") as "15 Dec 2026, 15:02" in `timeZone` (an IANA
  // name), or in the player's own when none is given. Only the numbers come from the platform's
  // calendar: month names and the order of the parts are the page's own, the same everywhere.
  function setTimeText(created, timeZone) {
    const when = new Date(textOf(created));
    if (textOf(created) === "" || Number.isNaN(when.getTime())) return textOf(created);
    const format = new Intl.DateTimeFormat("en-US", {
      timeZone,
      year: "numeric",
      month: "numeric",
      day: "numeric",
      hour: "2-digit",
      minute: "2-digit",
      hourCycle: "h23",
    });
    const parts = {};
    for (const part of format.formatToParts(when)) parts[part.type] = part.value;
    return text("restore.time", {
      day: Number(parts.day),
      month: text(MONTH_KEYS[Number(parts.month) - 1]),
      year: parts.year,
      hour: parts.hour.padStart(2, "0"),
      minute: parts.minute.padStart(2, "0"),
    });
  }

  const filesOf = (set) => (set && Array.isArray(set.files) ? set.files : []);

  function fileCountText(count) {
    return text("restore.files", { count });
  }

  // What a set was made by. A restore's set names the save it undid, found among `sets` (the
  // list it came with); one whose undone save is no longer kept says only that it undid one.
  function whatOf(set, sets, timeZone) {
    const command = set && set.command;
    const undid = set && typeof set.restores === "string" ? set.restores : null;
    if (command !== "restore_backup" || undid === null) return commandName(command);
    const undone = (Array.isArray(sets) ? sets : []).find((other) => other && other.id === undid);
    if (!undone) return text("restore.commands.undoOfEarlier");
    return text("restore.commands.undoOf", { what: commandName(undone.command), when: setTimeText(undone.created, timeZone) });
  }

  // Everything the list shows of one set: its parts, the line without the outcome (`line`) and
  // the whole line with the outcome last when there is one (`text`).
  function describeBackupSet(set, { timeZone, sets } = {}) {
    const what = whatOf(set, sets, timeZone);
    const when = setTimeText(set && set.created, timeZone);
    const files = fileCountText(filesOf(set).length);
    const outcome = outcomeName(set && set.outcome);
    const line = text("restore.line", { what, when, files });
    const whole = outcome === null ? line : text("restore.lineWithOutcome", { line, outcome });
    return { what, when, files, outcome, line, text: whole };
  }

  // The words for what a kept file is to a player, by the kind list_backups gives it; a file of
  // no kind it knows is named by its path.
  const FILE_KEYS = Object.freeze({
    mods_list: "restore.fileNames.modsList",
    keybinds: "restore.fileNames.keybinds",
    controls: "restore.fileNames.controls",
  });

  function fileName(file) {
    const kind = textOf(file && file.kind);
    if (kind === "mod_settings" && textOf(file.mod) !== "") return text("restore.fileNames.modSettings", { mod: textOf(file.mod) });
    return hasOwn(FILE_KEYS, kind) ? text(FILE_KEYS[kind]) : textOf(file && file.path);
  }

  // What a restore of the set does to each of its files: those that existed before the save get
  // their earlier bytes back; those the save created are removed. Each file by its path and its
  // name in the player's words.
  function restoreEffects(set) {
    const replaced = [];
    const removed = [];
    for (const file of filesOf(set)) {
      (file && file.existed === false ? removed : replaced).push({ path: textOf(file && file.path), name: fileName(file) });
    }
    return { replaced, removed };
  }

  // The newest set (list_backups answers newest first) when its save never finished, else null.
  function interruptedSet(sets) {
    const newest = Array.isArray(sets) && sets.length > 0 ? sets[0] : null;
    return newest && newest.outcome === "interrupted" ? newest : null;
  }

  page.backupSets = Object.freeze({ describeBackupSet, restoreEffects, interruptedSet });
  if (typeof module === "object" && module.exports) module.exports = page.backupSets;
})(typeof window !== "undefined" ? window : globalThis);
