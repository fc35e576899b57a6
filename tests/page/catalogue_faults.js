"use strict";

// What is wrong with a language's catalogue against the English string table: a key the table
// lacks, a text where the table has a group (or the other way round), a placeholder set other
// than the English text's, markup the English text does not have. For a count text the
// placeholders are compared across all its forms, and a form may leave out {count}.

const PLURAL_FORMS = ["zero", "one", "two", "few", "many", "other"];
const PLACEHOLDER = /\{(\w+)\}/g;
const TAG = /<\/?([a-zA-Z][\w-]*)/g;

const isObject = (value) => value !== null && typeof value === "object" && !Array.isArray(value);
const isCountText = (node) =>
  isObject(node) && Object.hasOwn(node, "other") && Object.keys(node).every((form) => PLURAL_FORMS.includes(form));

const placeholders = (text) => new Set([...text.matchAll(PLACEHOLDER)].map((match) => match[1]));
const tags = (text) => new Set([...text.matchAll(TAG)].map((match) => match[1].toLowerCase()));
const union = (sets) => new Set(sets.flatMap((set) => [...set]));
const listed = (set) => `{${[...set].sort().join(", ")}}`;
const same = (a, b) => a.size === b.size && [...a].every((item) => b.has(item));

function textFaults(key, translated, englishTexts) {
  const faults = [];
  const englishTags = union(englishTexts.map(tags));
  for (const name of tags(translated)) {
    if (!englishTags.has(name)) faults.push(`${key}: markup <${name}> the English text does not have`);
  }
  return faults;
}

function countTextFaults(key, translated, english) {
  if (!isObject(translated)) return [`${key}: a count text in English, not one here`];
  const faults = [];
  for (const form of Object.keys(translated)) {
    if (!PLURAL_FORMS.includes(form)) faults.push(`${key}.${form}: not a plural form`);
    else if (typeof translated[form] !== "string") faults.push(`${key}.${form}: not a text`);
  }
  if (!Object.hasOwn(translated, "other")) faults.push(`${key}: no "other" form`);
  if (faults.length > 0) return faults;
  const englishTexts = Object.values(english);
  const wanted = union(englishTexts.map(placeholders));
  wanted.delete("count");
  for (const [form, text] of Object.entries(translated)) {
    const found = placeholders(text);
    const hasCount = found.delete("count");
    if (hasCount && !union(englishTexts.map(placeholders)).has("count")) faults.push(`${key}.${form}: {count} the English text does not have`);
    if (!same(found, wanted)) faults.push(`${key}.${form}: placeholders ${listed(found)}, English has ${listed(wanted)}`);
    faults.push(...textFaults(`${key}.${form}`, text, englishTexts));
  }
  return faults;
}

function nodeFaults(key, translated, english) {
  if (english === undefined) return [`${key}: no such key in the English table`];
  if (isCountText(english)) return countTextFaults(key, translated, english);
  if (typeof english === "string") {
    if (typeof translated !== "string") return [`${key}: a text in English, not one here`];
    const found = placeholders(translated);
    const wanted = placeholders(english);
    const faults = same(found, wanted) ? [] : [`${key}: placeholders ${listed(found)}, English has ${listed(wanted)}`];
    return faults.concat(textFaults(key, translated, [english]));
  }
  if (!isObject(translated)) return [`${key}: a group of texts in English, not one here`];
  return Object.entries(translated).flatMap(([name, value]) =>
    nodeFaults(key === "" ? name : `${key}.${name}`, value, Object.hasOwn(english, name) ? english[name] : undefined),
  );
}

// Every fault of `catalogue.texts` against `table` (the page's WIZARD_STRINGS), [] when none.
function catalogueFaults(catalogue, table) {
  if (!isObject(catalogue) || !isObject(catalogue.texts)) return ["no texts"];
  return nodeFaults("", catalogue.texts, table);
}

module.exports = { catalogueFaults };
