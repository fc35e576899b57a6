// The mod wizard's answers: which steps and options show, what a choice changes, what a save
// writes, and where Next and Back lead. Plain functions of the loaded wizard and the answers; no
// page, no state of its own. A wizard is what load_wizard returns; answers map a step id to the
// id of the option chosen there.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  const hasOwn = (object, key) =>
    object !== null && object !== undefined && Object.prototype.hasOwnProperty.call(object, key);

  // Step ids come from wizard.toml and may be any text, "__proto__" included; a map without a
  // prototype stores every one of them as an ordinary key.
  const emptyAnswers = () => Object.create(null);
  const copyAnswers = (answers) => Object.assign(emptyAnswers(), answers);

  function answerOf(answers, stepId) {
    if (!hasOwn(answers, stepId)) return undefined;
    const answer = answers[stepId];
    return answer === null ? undefined : answer;
  }

  function matchesShowIf(showIf, answers) {
    if (showIf === null || showIf === undefined) return true;
    for (const [stepId, expected] of Object.entries(showIf)) {
      const answer = answerOf(answers, stepId);
      if (answer === undefined) return false;
      if (Array.isArray(expected) ? !expected.includes(answer) : answer !== expected) return false;
    }
    return true;
  }

  const stepsOf = (wizard) => (wizard && Array.isArray(wizard.steps) ? wizard.steps : []);
  const optionsOf = (step) => (step && Array.isArray(step.options) ? step.options : []);
  const visibleSteps = (wizard, answers) => stepsOf(wizard).filter((step) => matchesShowIf(step.show_if, answers));
  const visibleOptions = (step, answers) => optionsOf(step).filter((option) => matchesShowIf(option.show_if, answers));

  function findStep(wizard, stepId) {
    if (stepId === null || stepId === undefined) return null;
    return stepsOf(wizard).find((step) => step.id === stepId) || null;
  }

  const findOption = (step, optionId) => optionsOf(step).find((option) => option.id === optionId) || null;

  // The step's answer as an option, when that option exists and shows.
  function selectedOption(step, answers) {
    if (!step) return null;
    const answer = answerOf(answers, step.id);
    if (answer === undefined) return null;
    const option = findOption(step, answer);
    return option && matchesShowIf(option.show_if, answers) ? option : null;
  }

  // Drops every answer whose option no longer exists or no longer shows. Removing an answer can
  // hide an option of a later step, so each check sees the removals made before it in the same
  // pass. Whether a step shows plays no part: a hidden step keeps its answer.
  function reconcileAnswers(wizard, answers) {
    const kept = copyAnswers(answers);
    for (const step of stepsOf(wizard)) {
      if (!hasOwn(kept, step.id)) continue;
      const option = findOption(step, kept[step.id]);
      if (!option || !matchesShowIf(option.show_if, kept)) delete kept[step.id];
    }
    return kept;
  }

  // The answers after choosing `option` on `step`: its presets answer the steps they name
  // (shown or not, earlier or later), then the answers are reconciled.
  function chooseOption(wizard, answers, step, option) {
    const chosen = copyAnswers(answers);
    chosen[step.id] = option.id;
    if (option.presets !== null && typeof option.presets === "object") {
      for (const [stepId, presetOptionId] of Object.entries(option.presets)) chosen[stepId] = presetOptionId;
    }
    return reconcileAnswers(wizard, chosen);
  }

  // What a save writes: the writes of the chosen option of every shown step, steps in file order.
  function collectWrites(wizard, answers) {
    const ops = [];
    for (const step of visibleSteps(wizard, answers)) {
      const option = selectedOption(step, answers);
      if (option && Array.isArray(option.writes)) ops.push(...option.writes);
    }
    return ops;
  }

  // Answers taken walking forward through the steps in file order: each of `answers` whose step
  // and option show with what was taken before it goes to `take(taken, step, option)`, which gives
  // the answers after it. "Use my current setup" takes the kept answers as they are; taken as
  // picks (`take` being chooseOption) they are what a player ends with who picks them in turn,
  // and collectWrites of that is what tunewright-cli wizard_writes answers.
  function takeInStepOrder(wizard, answers, take) {
    let taken = emptyAnswers();
    for (const step of stepsOf(wizard)) {
      const optionId = answerOf(answers, step.id);
      if (optionId === undefined || !matchesShowIf(step.show_if, taken)) continue;
      const option = findOption(step, optionId);
      if (option && matchesShowIf(option.show_if, taken)) taken = take(taken, step, option);
    }
    return taken;
  }

  // The first shown step after `step` in file order, or null on the last one. For a shown step
  // this is simply the next one in the shown list; it also gives a sensible answer when presets
  // have just hidden the step on screen.
  function nextVisibleStepAfter(wizard, answers, step) {
    const steps = stepsOf(wizard);
    const position = steps.indexOf(step);
    return steps.slice(position + 1).find((candidate) => matchesShowIf(candidate.show_if, answers)) || null;
  }

  // The shown step before `step`, or null on the first shown step (or when `step` is hidden).
  function previousVisibleStep(wizard, answers, step) {
    const visible = visibleSteps(wizard, answers);
    const index = visible.indexOf(step);
    return index > 0 ? visible[index - 1] : null;
  }

  // The id of the step to draw when `stepId` is on screen: itself while it shows, else the first
  // shown step at or after its place, else the last shown step. Unchanged when nothing shows.
  function stepToShow(wizard, answers, stepId) {
    const visible = visibleSteps(wizard, answers);
    if (visible.length === 0) return stepId;
    const current = findStep(wizard, stepId);
    if (current && visible.includes(current)) return stepId;
    const steps = stepsOf(wizard);
    const position = current ? steps.indexOf(current) : 0;
    const later = steps.slice(position).find((step) => visible.includes(step));
    return (later || visible[visible.length - 1]).id;
  }

  // How far through the shown steps `step` is, in percent; a hidden step counts as none done.
  function progressPercent(wizard, answers, step) {
    const visible = visibleSteps(wizard, answers);
    if (visible.length === 0) return 0;
    return ((visible.indexOf(step) + 1) / visible.length) * 100;
  }

  page.wizardAnswers = Object.freeze({
    emptyAnswers,
    answerOf,
    visibleSteps,
    visibleOptions,
    findStep,
    findOption,
    selectedOption,
    chooseOption,
    collectWrites,
    takeInStepOrder,
    nextVisibleStepAfter,
    previousVisibleStep,
    stepToShow,
    progressPercent,
  });
  if (typeof module === "object" && module.exports) module.exports = page.wizardAnswers;
})(typeof window !== "undefined" ? window : globalThis);
