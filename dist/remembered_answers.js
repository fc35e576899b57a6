// The answers of the last wizard Save, as the next visit offers them: which card of a step was
// the player's answer then ("Current"), and the answers "Use my current setup" takes. Plain
// functions of the loaded wizard and what recall_answers answered; no page, no state.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const rules = page.wizardAnswers;

  const isPlainObject = (value) => value !== null && typeof value === "object" && !Array.isArray(value);

  // The kept answers (step id -> option id) from recall_answers' reply, or null when there are
  // none to offer. A file that could not be read offers nothing: the visit starts fresh, as it
  // always did. Answers kept from an older shape of the wizard are still offered; whatever of
  // them no longer fits is dropped when they are taken.
  function rememberedOf(recalled) {
    if (!isPlainObject(recalled) || !isPlainObject(recalled.answers)) return null;
    if (recalled.problem !== null && recalled.problem !== undefined) return null;
    const kept = rules.emptyAnswers();
    for (const [stepId, optionId] of Object.entries(recalled.answers)) {
      if (typeof optionId === "string") kept[stepId] = optionId;
    }
    return kept;
  }

  // Whether `option` of `step` was that step's answer at the last Save.
  const isRemembered = (remembered, step, option) =>
    remembered !== null && step && option && rules.answerOf(remembered, step.id) === option.id;

  // The answers "Use my current setup" gives: in step order, each kept answer whose step and
  // option still exist and show with the answers taken before it. The chosen options' presets
  // are not applied: the kept answers already hold what the player ended with.
  function takeRemembered(wizard, remembered) {
    if (remembered === null) return rules.emptyAnswers();
    return rules.takeInStepOrder(wizard, remembered, (taken, step, option) => {
      taken[step.id] = option.id;
      return taken;
    });
  }

  // The answers as remember_answers takes them: a plain object of every step's answer, shown or
  // not. Built entry by entry so that a step called "__proto__" stays an ordinary key.
  const answersToKeep = (answers) => Object.fromEntries(Object.entries(answers));

  page.rememberedAnswers = Object.freeze({ rememberedOf, isRemembered, takeRemembered, answersToKeep });
  if (typeof module === "object" && module.exports) module.exports = page.rememberedAnswers;
})(typeof window !== "undefined" ? window : globalThis);
