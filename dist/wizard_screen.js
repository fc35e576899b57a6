// The mod wizard screen: entering it, the step on screen with its question, the progress bar and
// the footer, choosing with the mouse or the keyboard, Next and Back, the save with its outcome
// dialogs, and the hand-off to the review screen. The answers' rules live in wizard_answers.js,
// the option cards and their grid in wizard_cards.js.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { invoke, setWindowTitle, quitApp } = page.bridge;
  const { byId, showScreen, showDialog, goMenu, failureText, showFatalError } = page.screens;
  const answersRules = page.wizardAnswers;
  const remembering = page.rememberedAnswers;
  const { previewWidescreenConfig, HUD_STEPS } = page.previews;
  const { gridTarget } = page.arrowMoves;
  const cards = page.wizardCards;
  const { packText } = page.packTexts;

  const state = {
    wizard: null,
    projectDir: null,
    // The folder a save writes into: the game folder found at start-up, else the project folder.
    outputRoot: null,
    // The start-up report of mod settings that differ from their defaults.
    modConfigDrift: null,
    answers: answersRules.emptyAnswers(),
    currentStepId: null,
    // The text of the last failed save; not null puts Next in its Retry state.
    applyError: null,
    applying: false,
    // The review whose reply is awaited: the arguments it was asked for and the answers they
    // came from. Until the reply the wizard takes no picks, Next, Back or Save, so that what the
    // review shows is what its Save sends.
    reviewPending: null,
    // The review on screen, in the same shape: its Save sends these arguments and nothing else.
    reviewed: null,
    // The answers of the last Save (step id -> option id), offered on this visit; null when
    // there are none.
    remembered: null,
    // The answers this visit last saved; leaving with other answers asks first.
    saved: null,
  };

  const isGiven = (value) => value !== undefined && value !== null && value !== "";
  const textOf = (value) => (value === undefined || value === null ? "" : String(value));

  const currentStep = () => answersRules.findStep(state.wizard, state.currentStepId);
  const previewContext = () => ({
    projectDir: state.projectDir,
    meta: (state.wizard && state.wizard.meta) || {},
    answers: state.answers,
  });

  // What start-up found: the game folder a save writes into, and whether mod settings differ
  // from their defaults.
  function useStartup({ outputRoot, modConfigDrift }) {
    state.outputRoot = outputRoot;
    state.modConfigDrift = modConfigDrift;
  }

  // ---------- Entering and leaving ----------

  function requestModsWizard() {
    const drift = state.modConfigDrift;
    if (drift && drift.has_drift === true) {
      page.resetWarning.show(drift, { outputRoot: state.outputRoot, onContinue: () => enterModsFlow() });
      return Promise.resolve();
    }
    return enterModsFlow();
  }

  // What the last Save kept, offered but not taken. Never stops the wizard: without them the
  // visit starts fresh, as it always did.
  async function recallAnswers() {
    try {
      return remembering.rememberedOf(await invoke("recall_answers", {}));
    } catch (failure) {
      return null;
    }
  }

  function enterModsFlow() {
    return Promise.resolve().then(startModsWizard).catch(showFatalError);
  }

  // Every visit reads the file again and starts with no answers.
  async function startModsWizard() {
    const wizard = await invoke("load_wizard", {});
    const remembered = await recallAnswers();
    // The language is taken whenever the wizard draws: the player can change it only on the
    // landing screen.
    await setWindowTitle(packText(wizard.meta, "title", currentLanguage()));
    state.wizard = wizard;
    state.projectDir = wizard.project_dir;
    if (!isGiven(state.outputRoot)) state.outputRoot = wizard.project_dir;
    state.answers = answersRules.emptyAnswers();
    state.saved = null;
    state.applyError = null;
    state.remembered = remembered;
    // A review asked for on an earlier visit is no longer this visit's.
    state.reviewPending = null;
    state.reviewed = null;
    const first = answersRules.visibleSteps(wizard, state.answers)[0];
    if (!first) {
      state.currentStepId = null;
      throw { errors: [t("mods.noVisibleStep")] };
    }
    state.currentStepId = first.id;
    renderStep();
    showScreen("screen-question");
    // The cards were built while the screen was still hidden, where they cannot take the input
    // focus.
    cards.focus();
  }

  // The cards go with their previews whenever the player leaves the wizard; every visit draws
  // its cards anew. The visit ends with them: no key can save its answers again from the menu.
  function leaveModsWizard() {
    cards.clear();
    state.wizard = null;
    page.inputMode.showHints({ lastStep: false });
    goMenu();
  }

  // Answers given and not saved are lost by leaving: the player is asked first, as on the
  // controls screen, and the safe choice is to stay.
  function requestLeave() {
    const given = Object.keys(state.answers).length > 0;
    if (!given || (state.saved !== null && sameAnswers(state.saved, state.answers))) {
      leaveModsWizard();
      return;
    }
    showDialog({
      name: "unsavedAnswers",
      title: t("dialogs.unsavedAnswers.title"),
      body: tHtml("dialogs.unsavedAnswers.body"),
      buttons: [
        { label: t("dialogs.unsavedAnswers.leave"), onClick: leaveModsWizard },
        { label: t("dialogs.unsavedAnswers.stay"), primary: true, cancel: true },
      ],
    });
  }

  // The single place where "Configure keys" leads. Leaving the wizard first stops its previews
  // and puts the window title back; the controls screen then opens from the menu, as it would
  // from its own button.
  function openControlsAfterSave() {
    return Promise.resolve()
      .then(leaveModsWizard)
      .then(() => page.controlsScreen.enterControlsFlow())
      .catch(showFatalError);
  }

  // ---------- Drawing a step ----------

  function renderStep() {
    const step = currentStep();
    if (!step) return;
    const language = currentLanguage();
    byId("question-text").textContent = textOf(packText(step, "question", language));
    cards.show(step, answersRules.visibleOptions(step, state.answers), {
      answer: answersRules.answerOf(state.answers, step.id),
      context: previewContext(),
      remembered: state.remembered,
      language,
    });
    updateRememberedLine();
    updateProgressBar();
    updateModsFooter();
  }

  // "Use my current setup" is offered once, on the first step, while there is a setup to take.
  function updateRememberedLine() {
    const first = answersRules.visibleSteps(state.wizard, state.answers)[0];
    byId("remembered-line").hidden = state.remembered === null || !first || first.id !== state.currentStepId;
  }

  function useRememberedAnswers() {
    if (!state.wizard || busy() || state.remembered === null) return;
    state.answers = remembering.takeRemembered(state.wizard, state.remembered);
    renderCurrentModsStep();
  }

  function renderCurrentModsStep() {
    state.currentStepId = answersRules.stepToShow(state.wizard, state.answers, state.currentStepId);
    renderStep();
  }

  // After a Save its answers are the ones kept: the step on screen shows them as current.
  function showRemembered() {
    const step = currentStep();
    if (!step) return;
    cards.showRemembered(step, state.remembered);
    updateRememberedLine();
  }

  // ---------- Progress and footer ----------

  function updateProgressBar() {
    const percent = answersRules.progressPercent(state.wizard, state.answers, currentStep());
    byId("progress-bar-fill").style.width = `${percent}%`;
    const bar = byId("progress-bar");
    bar.setAttribute("aria-valuenow", String(Math.round(percent)));
    const visible = answersRules.visibleSteps(state.wizard, state.answers);
    bar.setAttribute("aria-label", t("access.progress.name"));
    bar.setAttribute("aria-valuetext", t("access.progress.value", { step: visible.indexOf(currentStep()) + 1, count: visible.length }));
  }

  // The footer's buttons: Back and Next wait while a save runs; Next needs an answer unless a
  // failed save is there to retry; its text says what it will do. Beside a Retry stays what went
  // wrong (`retryNote`, null otherwise), as the failure dialog is gone by then.
  function footerState({ applying, applyError, answered, lastStep }) {
    // The review shows what this step's Save would send, so it needs what Save needs.
    let nextKey = "mods.nav.next";
    if (applying) nextKey = "mods.nav.applying";
    else if (applyError !== null) nextKey = "mods.nav.retry";
    else if (lastStep) nextKey = "common.save";
    return {
      backDisabled: applying,
      nextDisabled: applying || (!answered && applyError === null),
      nextKey,
      retryNote: !applying && applyError !== null ? applyError : null,
      reviewShown: lastStep,
      reviewDisabled: applying || !answered,
    };
  }

  function updateModsFooter() {
    const step = currentStep();
    const footer = footerState({
      applying: state.applying,
      applyError: state.applyError,
      answered: answersRules.selectedOption(step, state.answers) !== null,
      lastStep: step !== null && answersRules.nextVisibleStepAfter(state.wizard, state.answers, step) === null,
    });
    byId("back-button").disabled = footer.backDisabled;
    page.inputMode.showHints({ lastStep: footer.reviewShown });
    const next = byId("next-button");
    next.disabled = footer.nextDisabled;
    next.textContent = t(footer.nextKey);
    const review = byId("review-button");
    review.hidden = !footer.reviewShown;
    review.disabled = footer.reviewDisabled;
    const note = byId("apply-error");
    const noteText = footer.retryNote === null ? "" : t("mods.nav.retryNote", { error: footer.retryNote });
    note.hidden = footer.retryNote === null;
    note.textContent = noteText;
    // Long paths are cut short on screen; the tooltip has the whole text.
    note.title = noteText;
  }

  // ---------- Choosing and moving ----------

  // A save runs, or a review's reply is awaited: the answers and the step stay as they are.
  const busy = () => state.applying || state.reviewPending !== null;

  function onCardChosen(optionId) {
    // What is on screen must stay what was saved, or what the review on its way shows.
    if (busy()) return;
    selectOption(optionId);
  }

  // Steps whose answer changes the previews of the step itself.
  function rerendersOnChoice(step) {
    const widescreenStep = previewWidescreenConfig(state.wizard && state.wizard.meta).stepId;
    return step.id === HUD_STEPS.layoutStepId || step.id === HUD_STEPS.scaleStepId || step.id === widescreenStep;
  }

  function selectOption(optionId) {
    const step = currentStep();
    if (!step) return;
    const option = answersRules.findOption(step, optionId);
    if (!option) return;
    state.answers = answersRules.chooseOption(state.wizard, state.answers, step, option);
    if (rerendersOnChoice(step)) {
      renderStep();
      return;
    }
    cards.showChoice(answersRules.answerOf(state.answers, step.id), option.id);
    // The answer may show or hide later steps, which changes the step count.
    updateProgressBar();
    updateModsFooter();
  }

  function goModsNext() {
    if (!state.wizard || busy()) return Promise.resolve();
    if (state.applyError !== null) {
      state.applyError = null;
      return applyModsOutputs();
    }
    const step = currentStep();
    if (answersRules.selectedOption(step, state.answers) === null) return Promise.resolve();
    const next = answersRules.nextVisibleStepAfter(state.wizard, state.answers, step);
    if (!next) return applyModsOutputs();
    state.currentStepId = next.id;
    renderCurrentModsStep();
    return Promise.resolve();
  }

  function goModsBack() {
    if (!state.wizard || busy()) return;
    const previous = answersRules.previousVisibleStep(state.wizard, state.answers, currentStep());
    if (!previous) {
      requestLeave();
      return;
    }
    state.applyError = null;
    state.currentStepId = previous.id;
    renderCurrentModsStep();
  }

  // ---------- Saving ----------

  // The arguments of the Save: apply_outputs takes them, and preview_outputs the same to show
  // what they change.
  function saveArguments() {
    return { outputRoot: state.outputRoot, ops: answersRules.collectWrites(state.wizard, state.answers) };
  }

  // The files are saved by then: a failure to keep the answers only costs the next visit its
  // offer.
  async function rememberSavedAnswers(saved) {
    const answers = remembering.answersToKeep(saved);
    try {
      await invoke("remember_answers", { answers });
      state.remembered = remembering.rememberedOf({ answers, problem: null });
      showRemembered();
    } catch (failure) {
      // Nothing to tell the player: the save itself went through.
    }
  }

  // Saves `args` (by default what the answers on screen give), made from `answers`.
  async function applyModsOutputs({ args, answers } = { args: saveArguments(), answers: state.answers }) {
    state.applying = true;
    updateModsFooter();
    try {
      await invoke("apply_outputs", args);
      state.applyError = null;
      state.saved = { ...answers };
      await rememberSavedAnswers(answers);
      showDialog({
        name: "modSettingsApplied",
        announce: true,
        title: t("dialogs.modSettingsApplied.title"),
        body: tHtml("dialogs.modSettingsApplied.body"),
        note: tHtml("dialogs.backupKept.note"),
        buttons: [
          // Escape (B) goes to the menu too: the last step behind this notice would only save
          // the same answers again, after resetting every mod once more.
          { label: t("common.backToMenu"), cancel: true, onClick: leaveModsWizard },
          { label: t("dialogs.modSettingsApplied.configureHotkeys"), primary: true, onClick: openControlsAfterSave },
          {
            label: t("common.quit"),
            onClick: () => {
              Promise.resolve().then(quitApp).catch(showFatalError);
            },
          },
        ],
      });
    } catch (failure) {
      state.applyError = failureText(failure);
      showDialog({
        name: "modSettingsFailed",
        announce: true,
        title: t("dialogs.modSettingsFailed.title"),
        body: tHtml("dialogs.modSettingsFailed.body", { error: state.applyError }),
        // The usual single OK, which also hands the keyboard back to the cards.
        buttons: [{ label: t("common.ok"), primary: true, onClick: () => cards.focus() }],
      });
    } finally {
      state.applying = false;
      updateModsFooter();
      // This save is now the newest: an interrupted one before it is no longer "the last save".
      page.restoreScreen.checkInterrupted();
    }
  }

  // ---------- Keys and gamepad ----------

  // Moving never saves and never leaves the wizard: Left and Right (and Page Up and Down) go
  // through the cards in order and, past the first or the last, to the previous or next step;
  // past the last card of the last step they go to the footer and stop there. Up and Down go
  // between the grid's rows. Only Save itself saves: clicked, or pressed by Enter, A or Start.
  const CARD_ACTIONS = Object.freeze({
    left: "previous",
    pageUp: "previous",
    right: "next",
    pageDown: "next",
    up: "up",
    down: "down",
    enter: "choose",
  });
  // These need no card: a step whose options are all hidden can still be left.
  const STEP_ACTIONS = Object.freeze({ back: "back", previousStep: "previous", nextStep: "next", start: "start" });

  const FOOTER_BUTTONS = Object.freeze(["back-button", "next-button", "review-button", "use-remembered-button"]);
  // Left and Right (Page Up and Down) on one of those buttons stay among the buttons beside it.
  const SIDEWAYS = Object.freeze({ left: -1, right: 1, pageUp: -1, pageDown: 1 });

  const hasOwn = (object, key) => Object.prototype.hasOwnProperty.call(object, key);

  // Where Next would save (or retry a failed save) rather than show another step.
  function atLastStep() {
    const step = currentStep();
    return state.applyError !== null || step === null || answersRules.nextVisibleStepAfter(state.wizard, state.answers, step) === null;
  }

  const usable = (button) => button.closest("[hidden]") === null && !button.disabled;

  // The end of the last step: Review changes where it can be pressed, else Save; nothing is
  // pressed, and a focus already there stays.
  function focusFooter() {
    const ends = [byId("review-button"), byId("next-button")];
    if (ends.includes(document.activeElement)) return;
    const target = ends.find(usable);
    if (target) target.focus();
  }

  function stepForward() {
    if (atLastStep()) focusFooter();
    else goModsNext();
  }

  function stepBackward() {
    if (answersRules.previousVisibleStep(state.wizard, state.answers, currentStep())) goModsBack();
  }

  // Start presses Save where the focus is on it; elsewhere on the last step it only takes the
  // focus there, so that one press never saves unseen.
  function pressStart() {
    const save = byId("next-button");
    if (!atLastStep() || document.activeElement === save) goModsNext();
    else if (usable(save)) save.focus();
  }

  // A key press (`event`) or a gamepad action (`event` null) while the wizard screen has the
  // keys; says whether it used it.
  function navigate(action, event) {
    const stepAction = hasOwn(STEP_ACTIONS, action) ? STEP_ACTIONS[action] : undefined;
    const cardAction = hasOwn(CARD_ACTIONS, action) ? CARD_ACTIONS[action] : undefined;
    if ((stepAction === undefined && cardAction === undefined) || !state.wizard) return false;
    const focused = document.activeElement;
    if (hasOwn(SIDEWAYS, action) && FOOTER_BUTTONS.some((id) => focused === byId(id))) {
      moveBesideButton(focused, SIDEWAYS[action]);
      return true;
    }
    const shown = cards.all();
    if (cardAction !== undefined && shown.length === 0) return false;
    // Enter on a focused button outside the grid presses that button, as the player sees it
    // highlighted.
    if (cardAction === "choose" && event && event.target !== null && FOOTER_BUTTONS.some((id) => event.target === byId(id))) {
      return false;
    }
    // Back and Next are disabled while saving, and wait while a review is on its way; the keys
    // follow them.
    if (busy()) return true;
    if (stepAction === "back") goModsBack();
    else if (stepAction === "previous") stepBackward();
    else if (stepAction === "next") stepForward();
    else if (stepAction === "start") pressStart();
    else moveOnCards(cardAction, shown);
    return true;
  }

  // From a button outside the grid, the focus goes to the next shown button the way of `delta`
  // in its row (the footer's Back, Review changes, Save or Next, in that order), and stops at the
  // ends; "Use my current setup" stands alone and keeps it. Nothing is pressed.
  function moveBesideButton(button, delta) {
    const row = page.screens.focusablesIn(button.parentElement).filter((element) => FOOTER_BUTTONS.includes(element.id));
    const at = row.indexOf(button);
    if (at < 0) return;
    row[Math.min(Math.max(at + delta, 0), row.length - 1)].focus();
  }

  function moveOnCards(cardAction, shown) {
    const index = cards.focusedIndex();
    if (cardAction === "previous") {
      if (index <= 0) stepBackward();
      else cards.focus(index - 1);
    } else if (cardAction === "next") {
      if (index >= shown.length - 1) stepForward();
      else cards.focus(index + 1);
    } else if (cardAction === "up" || cardAction === "down") {
      moveVertically(cardAction, shown);
    } else {
      onCardChosen(shown[Math.min(Math.max(index, 0), shown.length - 1)].dataset.optionId);
    }
  }

  // Up from the top row reaches "Use my current setup", Down from the bottom row "Review
  // changes", where they show; from either the other way leads back to the cards.
  function moveVertically(direction, shown) {
    const focused = document.activeElement;
    const above = byId("use-remembered-button");
    const below = byId("review-button");
    if ((focused === above && direction === "down") || (focused === below && direction === "up")) {
      cards.focus();
      return;
    }
    if (focused === above || focused === below) return;
    const index = Math.min(Math.max(cards.focusedIndex(), 0), shown.length - 1);
    const target = gridTarget(index, shown.length, cards.columns(), direction);
    if (target !== null) {
      cards.focus(target);
      return;
    }
    const outside = direction === "up" ? above : below;
    if (usable(outside)) outside.focus();
  }

  // ---------- The review ----------

  const sameAnswers = (one, other) => {
    const keys = Object.keys(one);
    return keys.length === Object.keys(other).length && keys.every((key) => other[key] === one[key]);
  };

  // A review of what Save would send now: the arguments to ask preview_outputs about, or null
  // where no review can start (no wizard, a save running, a review already on its way).
  function startReview() {
    if (!state.wizard || busy()) return null;
    const review = { args: saveArguments(), answers: { ...state.answers } };
    state.reviewPending = review;
    return review.args;
  }

  // The reply to the review asked for with `args` is here. Says whether it may still be shown:
  // the player is on the wizard screen of the same visit, with the same answers. Otherwise it is
  // dropped. A reply that `succeeded` and is shown becomes the review the review screen's Save
  // sends.
  function reviewReplied(args, succeeded) {
    const review = state.reviewPending;
    if (review === null || review.args !== args) return false;
    state.reviewPending = null;
    const current =
      page.screens.currentScreen() === "screen-question" && !page.screens.isDialogOpen() && sameAnswers(review.answers, state.answers);
    if (current && succeeded) state.reviewed = review;
    return current;
  }

  // Back from the review: the last step as it was left.
  function returnFromReview() {
    state.reviewed = null;
    showScreen("screen-question");
    cards.focus();
  }

  // Save from the review sends what the review showed. The outcome shows over the last step, as
  // a Save from its footer does, and a failed save leaves its Retry there.
  function saveFromReview() {
    const reviewed = state.reviewed;
    returnFromReview();
    if (!state.wizard || busy() || reviewed === null) return Promise.resolve();
    state.applyError = null;
    return applyModsOutputs(reviewed);
  }

  let ready = false;

  // Wires the landing screen's wizard button, the footer and the keys; once, however often it
  // is asked.
  function init() {
    if (ready) return;
    ready = true;
    byId("landing-mods-button").addEventListener("click", () => {
      requestModsWizard();
    });
    byId("back-button").addEventListener("click", () => goModsBack());
    byId("next-button").addEventListener("click", () => {
      goModsNext();
    });
    byId("use-remembered-button").addEventListener("click", () => useRememberedAnswers());
    page.navigation.register("screen-question", navigate);
    cards.init({ choose: onCardChosen });
  }

  page.wizardScreen = Object.freeze({
    init,
    useStartup,
    startReview,
    reviewReplied,
    returnFromReview,
    saveFromReview,
  });
  if (typeof module === "object" && module.exports) module.exports = page.wizardScreen;
})(typeof window !== "undefined" ? window : globalThis);
