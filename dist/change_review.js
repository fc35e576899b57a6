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

  // One change of a value: a mod's settings name the option, other files the dotted key. A value
  // whose two sides read the same (100 and 100.0 in the file) is no change to the player, and its
  // row is dropped by the caller.
  function valueRow(change) {
    return {
      kind: "value",
      label: isGiven(change.option) && change.option !== "" ? String(change.option) : String(change.key),
      key: String(change.key),
      before: valueText(change.before),
      after: valueText(change.after),
      source: change.source === "reset" ? "reset" : "answer",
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
    const named = (id) => names.get(String(id)) ?? String(id);
    const switches = [
      ...listOf(review.switched_on).map((id) => ({ kind: "switch", mod: named(id), on: true })),
      ...listOf(review.switched_off).map((id) => ({ kind: "switch", mod: named(id), on: false })),
    ];
    // The enable list's own row says again what the switches say, as one long list; it stays
    // only when the list changes without switching anybody (its order).
    const repeatsSwitches = (change) =>
      review.kind === "mods_list" && switches.length > 0 && change.key === "enabled_mods";
    const rows = [
      ...switches,
      ...listOf(review.changes)
        .filter((change) => !repeatsSwitches(change))
        .map(valueRow)
        .filter((row) => row.before !== row.after),
    ];
    return {
      file: String(review.file),
      kind: review.kind,
      mod: review.kind === "mod_settings" && isGiven(review.mod) ? String(review.mod) : null,
      created: review.created === true,
      unreadable: review.unreadable === true,
      unchanged: rows.length === 0 && review.created !== true && review.unreadable !== true,
      rows,
    };
  }

  function reviewGroups(reviews) {
    const names = modNames(listOf(reviews));
    return listOf(reviews).map((review) => fileGroup(review, names));
  }

  page.changeReview = Object.freeze({ reviewGroups });
  if (typeof module === "object" && module.exports) module.exports = page.changeReview;
})(typeof window !== "undefined" ? window : globalThis);
