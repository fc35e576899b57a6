// The pack's own texts in the player's language. wizard.toml gives the wizard's title, a step's
// question and an option's label and description as written (English), and may give each of
// them in other languages under `translations`, keyed by language tag. Plain functions of a
// loaded wizard's parts; no page, no state.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  const isPlainObject = (value) => value !== null && typeof value === "object" && !Array.isArray(value);
  const isNonBlankText = (value) => typeof value === "string" && value.trim() !== "";
  // Tags match whatever their case, and a system's "pt_BR" is the tag "pt-BR".
  const folded = (tag) => String(tag).replace(/_/g, "-").toLowerCase();

  // The tags to look for, most specific first: the player's own, then one subtag shorter each
  // time ("pt-BR", "pt"; "zh-Hans-CN", "zh-Hans", "zh").
  function languageChain(language) {
    if (!isNonBlankText(language)) return [];
    const parts = folded(language.trim()).split("-").filter((part) => part !== "");
    const chain = [];
    for (let length = parts.length; length > 0; length -= 1) chain.push(parts.slice(0, length).join("-"));
    return chain;
  }

  // The text `key` of `thing` (the wizard's meta, a step or an option) in `language`: the nearest
  // translation that gives it (the player's tag, then shorter ones, then the same language for
  // another region or script), else the text as written. A blank translation counts as none, and
  // a text the thing does not have stays absent whatever its translations say.
  function packText(thing, key, language) {
    if (!isPlainObject(thing)) return undefined;
    const written = thing[key];
    if (written === undefined || written === null || !isPlainObject(thing.translations)) return written;
    const byTag = new Map();
    for (const [tag, texts] of Object.entries(thing.translations)) {
      if (isPlainObject(texts) && Object.prototype.hasOwnProperty.call(texts, key) && isNonBlankText(texts[key])) {
        if (!byTag.has(folded(tag))) byTag.set(folded(tag), texts[key]);
      }
    }
    const chain = languageChain(language);
    for (const tag of chain) {
      if (byTag.has(tag)) return byTag.get(tag);
    }
    // The same language for another region or script ("pt-BR" for a player in Portugal) reads
    // better than English; the first such in the pack's order.
    const primary = chain[chain.length - 1];
    for (const [tag, text] of byTag) {
      if (tag.split("-")[0] === primary) return text;
    }
    return written;
  }

  page.packTexts = Object.freeze({ packText });
  if (typeof module === "object" && module.exports) module.exports = page.packTexts;
})(typeof window !== "undefined" ? window : globalThis);
