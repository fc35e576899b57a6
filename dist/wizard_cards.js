// The option cards of the wizard step on screen: each card with its preview (previews.js), badge,
// "Current" tag, label and description; which one is chosen and which one the keyboard is on; and
// their grid, fitted to the window (card_grid.js has the geometry). The wizard screen says what
// to draw and what a click on a card does.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { byId, appendText } = page.screens;
  const { findOption } = page.wizardAnswers;
  const { isRemembered } = page.rememberedAnswers;
  const { packText } = page.packTexts;
  const { applyPreviewThumbMode, mountOptionPreview, releasePreviewMedia } = page.previews;
  const { ruleColumns, ruleMaxWidth, previewRatio, fitGrid } = page.cardGrid;

  const GRID = "options-grid";
  // Rounding must never tip a grid that just fits into a scrollbar.
  const FIT_SLACK_PX = 4;

  // Kept across steps and visits, so the keyboard stays where the player left it.
  let focusedIndex = 0;
  // The grid's columns as last laid out, which Up and Down move by.
  let gridColumns = 1;
  // What a click on a card does, given the card's option id; the wizard screen's.
  let onChoose = () => {};
  // Numbers the cards' label and description ids, unique across steps.
  let cardSerial = 0;

  const isNonEmptyText = (value) => typeof value === "string" && value.trim() !== "";
  const textOf = (value) => (value === undefined || value === null ? "" : String(value));

  const cards = () => [...byId(GRID).querySelectorAll(":scope > .option-card")];

  // The "Current" tag on a card whose option was its step's answer at the last Save
  // (`remembered`), after the card's own badge; taken off a card that no longer is.
  function tagRemembered(card, step, option, remembered) {
    const preview = card.querySelector(":scope > .option-card__preview");
    if (!preview) return;
    const tag = preview.querySelector(":scope > .option-card__current");
    if (!isRemembered(remembered, step, option)) {
      if (tag) tag.remove();
      return;
    }
    if (tag) return;
    const badge = preview.querySelector(":scope > .option-card__badge");
    const added = document.createElement("span");
    added.className = "option-card__current badge";
    added.textContent = t("mods.remembered.tag");
    preview.insertBefore(added, badge ? badge.nextSibling : preview.firstChild);
  }

  function buildCard(step, option, { selected, context, remembered, language }) {
    const card = document.createElement("button");
    card.type = "button";
    card.className = selected ? "option-card option-card--selected" : "option-card";
    card.dataset.optionId = option.id;
    // One radio option of the step's group, named by its label and described by its description.
    card.setAttribute("role", "radio");
    card.setAttribute("aria-checked", selected ? "true" : "false");
    card.tabIndex = -1;

    // Spans styled as blocks keep the card valid markup: a button may hold only phrasing
    // content.
    const preview = document.createElement("span");
    preview.className = "option-card__preview preview-thumb";
    applyPreviewThumbMode(preview, context, step, option);
    if (isNonEmptyText(option.badge)) appendText(preview, "span", "option-card__badge badge", option.badge);
    card.appendChild(preview);
    tagRemembered(card, step, option, remembered);
    mountOptionPreview(preview, context, step, option);

    const serial = ++cardSerial;
    appendText(card, "span", "option-card__label", textOf(packText(option, "label", language))).id = `option-label-${serial}`;
    card.setAttribute("aria-labelledby", `option-label-${serial}`);
    const description = packText(option, "description", language);
    if (isNonEmptyText(description)) {
      appendText(card, "span", "option-card__description", description).id = `option-description-${serial}`;
      card.setAttribute("aria-describedby", `option-description-${serial}`);
    }
    card.addEventListener("click", () => onChoose(card.dataset.optionId));
    return card;
  }

  // Makes the card at `index` (clamped to the cards on screen; by default the one it was on) the
  // one the keyboard is on.
  function focus(index = focusedIndex) {
    const all = cards();
    if (all.length === 0) return;
    const wanted = Number.isFinite(index) ? Math.trunc(index) : 0;
    const clamped = Math.min(Math.max(wanted, 0), all.length - 1);
    focusedIndex = clamped;
    all.forEach((card, position) => {
      card.tabIndex = position === clamped ? 0 : -1;
    });
    all[clamped].focus();
  }

  // Draws the cards of `options` of `step` anew: `answer` is the chosen option's id, `context`
  // the previews' (previews.js), `remembered` the last Save's answers (remembered_answers.js),
  // `language` the one the cards' texts are shown in (pack_texts.js). The keyboard goes to the
  // chosen card, else stays at its place.
  function show(step, options, { answer, context, remembered, language }) {
    const grid = byId(GRID);
    releasePreviewMedia(grid);
    grid.replaceChildren();
    options.forEach((option) => grid.appendChild(buildCard(step, option, { selected: option.id === answer, context, remembered, language })));

    const all = cards();
    if (all.length === 0) {
      focusedIndex = 0;
    } else {
      const selected = all.findIndex((card) => card.classList.contains("option-card--selected"));
      focus(selected >= 0 ? selected : focusedIndex);
    }
    layOut();
    // The first measurement may come before the new cards are laid out.
    root.requestAnimationFrame(layOut);
  }

  // Marks the card of `answer` as chosen, and puts the keyboard on the card of `optionId`.
  function showChoice(answer, optionId) {
    let chosenIndex = -1;
    cards().forEach((card, index) => {
      const isSelected = card.dataset.optionId === answer;
      card.classList.toggle("option-card--selected", isSelected);
      card.setAttribute("aria-checked", isSelected ? "true" : "false");
      if (card.dataset.optionId === optionId) chosenIndex = index;
    });
    if (chosenIndex >= 0) focus(chosenIndex);
  }

  // The "Current" tags of the step's cards as `remembered` has them now.
  function showRemembered(step, remembered) {
    cards().forEach((card) => tagRemembered(card, step, findOption(step, card.dataset.optionId), remembered));
  }

  // Previews keep decoding while their screen is hidden; cards still waiting for a preview
  // address would otherwise start their clips behind the menu.
  function clear() {
    const grid = byId(GRID);
    releasePreviewMedia(grid);
    grid.replaceChildren();
  }

  // ---------- The grid ----------

  const px = (value) => Number.parseFloat(value) || 0;

  // What the grid has to fill, measured on the page; null where nothing is laid out (a hidden
  // screen, or a page without layout).
  function measureGrid(grid, all) {
    const body = grid.parentElement;
    if (!body || body.clientWidth === 0 || body.clientHeight === 0) return null;
    const style = root.getComputedStyle(body);
    const previews = all.map((card) => card.querySelector(".option-card__preview"));
    const extra = Math.max(
      0,
      ...all.map((card, index) => card.offsetHeight - (previews[index] ? previews[index].offsetHeight : 0)),
    );
    return {
      width: body.clientWidth - px(style.paddingLeft) - px(style.paddingRight),
      height: body.clientHeight - px(style.paddingTop) - px(style.paddingBottom) - FIT_SLACK_PX,
      gap: px(root.getComputedStyle(grid).columnGap),
      rem: px(root.getComputedStyle(document.documentElement).fontSize),
      extra,
      ratio: previewRatio(previews[0] ? previews[0].classList : []),
    };
  }

  function layOut() {
    const grid = byId(GRID);
    const all = cards();
    const count = all.length;
    if (count === 0) return;
    const parent = grid.parentElement;
    const width = (parent && parent.clientWidth) || grid.clientWidth || document.documentElement.clientWidth || 0;
    let columns = ruleColumns(count, width);
    let maxWidth = ruleMaxWidth(columns);
    const measured = measureGrid(grid, all);
    if (measured !== null) {
      const fit = fitGrid({ count, columns, ...measured });
      columns = fit.columns;
      maxWidth = `${fit.gridWidth}px`;
      // The header and the footer line up with the cards.
      byId("screen-question").style.setProperty("--screen-column", maxWidth);
    }
    gridColumns = columns;
    grid.style.setProperty("--options-cols", String(columns));
    grid.style.setProperty("--options-grid-max", maxWidth);
  }

  let ready = false;

  // Takes what a click on a card does (`choose`, given the option id) and lays the grid out
  // again whenever the window changes its size; once, however often it is asked.
  function init({ choose }) {
    if (ready) return;
    ready = true;
    onChoose = choose;
    if (typeof root.ResizeObserver !== "function") return;
    // Deferred to the next frame: the layout changes the grid's own size, which inside the
    // callback would count as a resize loop. Only the body the grid fills is watched: the grid's
    // own size follows from it.
    const observer = new root.ResizeObserver(() => root.requestAnimationFrame(layOut));
    const grid = byId(GRID);
    observer.observe(grid.parentElement || grid);
  }

  page.wizardCards = Object.freeze({
    init,
    show,
    showChoice,
    showRemembered,
    clear,
    focus,
    all: cards,
    focusedIndex: () => focusedIndex,
    columns: () => gridColumns,
  });
  if (typeof module === "object" && module.exports) module.exports = page.wizardCards;
})(typeof window !== "undefined" ? window : globalThis);
