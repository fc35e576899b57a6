// What a Save will change, as the review screen lists it: preview_outputs' answer turned into
// one group of rows a file. Plain functions; the wording is the review screen's.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  const isGiven = (value) => value !== undefined && value !== null;
  const listOf = (value) => (Array.isArray(value) ? value : []);

  // A stored value as JSON text, so that the text "100" and the number 100 look different and a
  // value reads as it stands in the file. Null for a key that is not there (before: new; after:
  // removed).
  function valueText(value) {
    if (value === undefined) return null;
    return JSON.stringify(value);
  }

  // Whole and fractional numbers as the page's language writes them; a manifest's precision fixes
  // the digits after the point.
  function numberWords(number, precision) {
    const digits = Number.isInteger(precision) ? Math.min(Math.max(precision, 0), 20) : null;
    const options = digits === null ? { maximumFractionDigits: 20 } : { minimumFractionDigits: digits, maximumFractionDigits: digits };
    return new Intl.NumberFormat(pageLanguage(), options).format(number);
  }

  const pageLanguage = () => (typeof root.currentLanguage === "function" ? root.currentLanguage() : "en");

  // A stored value as a player reads it: an option's choice by its name (a choice stored by its
  // index too), a flag as the option's own On/Off, a number formatted (with % where the manifest
  // shows a percentage), a text without quotes. Null for a key that is not there.
  function valueWords(value, change) {
    if (value === undefined) return null;
    const choices = listOf(change.choices).map(String);
    if (typeof value === "boolean") {
      const word = value ? "On" : "Off";
      return choices.includes(word) ? word : root.t(value ? "review.values.on" : "review.values.off");
    }
    if (typeof value === "number") {
      if (change.option_kind === "Enum" && Number.isInteger(value) && value >= 0 && value < choices.length) return choices[value];
      const words = numberWords(value, change.option_kind === "Number" ? change.precision : null);
      return change.percent === true ? root.t("review.values.percent", { value: words }) : words;
    }
    if (typeof value === "string") return value === "" ? root.t("review.values.emptyText") : value;
    if (value === null) return root.t("review.values.none");
    if (Array.isArray(value)) {
      return value.length === 0 ? root.t("review.values.none") : value.map((item) => valueWords(item, {})).join(root.t("common.listSeparator"));
    }
    return JSON.stringify(value);
  }

  // One change of a value: a mod's settings name the option (by its manifest name where the
  // manifest gives one), other files the dotted key. A value whose two sides read the same (100
  // and 100.0 in the file) is no change to the player, and its row is dropped by the caller.
  // Two values that differ but read alike in words (100.4 and 100 shown without digits after the
  // point) show as they stand in the file, so the row never reads "100 → 100".
  function valueRow(change) {
    const option = isGiven(change.option) && change.option !== "" ? String(change.option) : null;
    const before = valueText(change.before);
    const after = valueText(change.after);
    let beforeWords = valueWords(change.before, change);
    let afterWords = valueWords(change.after, change);
    if (before !== after && beforeWords === afterWords) [beforeWords, afterWords] = [before, after];
    return {
      kind: "value",
      label: option ?? String(change.key),
      key: String(change.key),
      before,
      after,
      source: change.source === "reset" ? "reset" : "answer",
      name: isGiven(change.option_name) && change.option_name !== "" ? String(change.option_name) : option ?? String(change.key),
      beforeWords,
      afterWords,
    };
  }

  // The mods' names by id, from the settings files the same review lists ("mod_config/<id>.json"):
  // every installed mod's settings are part of a Save, so a mod switched on or off is named as
  // its settings are; a mod without them keeps its id.
  function modNames(reviews) {
    const names = new Map();
    for (const review of reviews) {
      const id = /^mod_config\/(.+)\.json$/.exec(String(review.file));
      if (review.kind === "mod_settings" && id && isGiven(review.mod)) names.set(id[1], String(review.mod));
    }
    return names;
  }

  // One group for each file: its name, the mod it belongs to, whether Save creates it or replaces
  // it whole, and its rows (the mods switched on, then off, then the values); a file Save leaves
  // as it is gets no rows and `unchanged`.
  function fileGroup(review, names) {
    // The back end names the switched mods from the registry; an older answer without the names
    // falls back on the settings files' names.
    const named = (ids, given) => listOf(ids).map((id, at) => (isGiven(listOf(given)[at]) ? String(given[at]) : names.get(String(id)) ?? String(id)));
    const switches = [
      ...named(review.switched_on, review.switched_on_names).map((mod) => ({ kind: "switch", mod, on: true })),
      ...named(review.switched_off, review.switched_off_names).map((mod) => ({ kind: "switch", mod, on: false })),
    ];
    // The enable list's own row says again what the switches say, as one long list; it stays
    // only when the list changes without switching anybody (its order).
    const repeatsSwitches = (change) =>
      review.kind === "mods_list" && switches.length > 0 && change.key === "enabled_mods";
    // The settings file's stamps (which mod, which versions) are renewed by every save; a player
    // never sets them, so they are no change to list.
    const changes = listOf(review.changes).filter((change) => !repeatsSwitches(change));
    const values = changes.filter((change) => change.bookkeeping !== true).map(valueRow).filter((row) => row.before !== row.after);
    const rows = [...switches, ...values];
    return {
      file: String(review.file),
      kind: review.kind,
      mod: review.kind === "mod_settings" && isGiven(review.mod) ? String(review.mod) : null,
      title: groupTitle(review),
      created: review.created === true,
      unreadable: review.unreadable === true,
      unchanged: rows.length === 0 && review.created !== true && review.unreadable !== true,
      rows,
    };
  }

  // What the group is to a player: a mod's settings by the mod's name (its id when the registry
  // does not know it), the enable list by what it does, any other file by its path.
  function groupTitle(review) {
    if (review.kind === "mod_settings") {
      if (isGiven(review.mod)) return String(review.mod);
      if (isGiven(review.mod_id)) return String(review.mod_id);
    }
    if (review.kind === "mods_list") return root.t("review.files.modsList");
    return String(review.file);
  }

  function reviewGroups(reviews) {
    const names = modNames(listOf(reviews));
    return listOf(reviews).map((review) => fileGroup(review, names));
  }

  // The review as the screen lays it out: the groups with changes first (in the answer's order),
  // then the other files Save leaves as they are, and the mods whose settings stay as they are
  // apart (`kept`), which the screen folds into one line.
  function reviewLayout(reviews) {
    const groups = reviewGroups(reviews);
    const keptMod = (group) => group.unchanged && group.kind === "mod_settings";
    return {
      groups: [...groups.filter((group) => !group.unchanged), ...groups.filter((group) => group.unchanged && !keptMod(group))],
      kept: groups.filter(keptMod),
    };
  }

  page.changeReview = Object.freeze({ reviewLayout });
  if (typeof module === "object" && module.exports) module.exports = page.changeReview;
})(typeof window !== "undefined" ? window : globalThis);
