// The window's language: at start the player's pick or else the system's first language that has
// a catalogue, and the landing screen's switch that lists every language in its own name. A pick
// is kept in the game folder's settings, so it holds at the next start too.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { invoke } = page.bridge;
  const { byId, showDialog, failureText } = page.screens;

  const SWITCH_ID = "landing-language-button";

  const nameOf = (tag) => (languages().find((language) => language.tag === tag) || { name: tag }).name;

  // The switch shows the language in effect in its own name, and says what it is for.
  function renderSwitch() {
    const button = byId(SWITCH_ID);
    if (!button) return;
    const language = currentLanguage();
    button.textContent = nameOf(language);
    button.lang = language;
    button.setAttribute("aria-label", t("landing.language.button", { name: nameOf(language) }));
  }

  // Puts the kept or the system's language in effect; the settings also carry the motion switch,
  // so they are handed back (null when the back end could not answer: English, nothing kept).
  async function start() {
    let settings = null;
    try {
      settings = await invoke("load_settings", {});
    } catch (failure) {
      settings = null;
    }
    const wanted = settings ? [settings.language, ...(Array.isArray(settings.systemLanguages) ? settings.systemLanguages : [])] : [];
    setLanguage(chooseLanguage(wanted));
    renderSwitch();
    return settings;
  }

  async function pick(tag) {
    setLanguage(tag);
    try {
      await invoke("save_settings", { language: currentLanguage() });
    } catch (failure) {
      showDialog({
        name: "language-not-kept",
        title: t("landing.language.title"),
        body: tHtml("landing.language.notKept", { name: nameOf(currentLanguage()), error: failureText(failure) }),
      });
    }
  }

  function openSwitch() {
    const now = currentLanguage();
    showDialog({
      name: "language",
      title: t("landing.language.title"),
      list: true,
      buttons: [
        ...languages().map(({ tag, name }) => ({
          label: name,
          lang: tag,
          primary: tag === now,
          focus: tag === now,
          onClick: () => {
            if (tag !== now) pick(tag);
          },
        })),
        { label: t("common.cancel"), cancel: true },
      ],
    });
  }

  let ready = false;

  function init() {
    if (ready) return;
    ready = true;
    const button = byId(SWITCH_ID);
    if (button) button.addEventListener("click", openSwitch);
    document.addEventListener("tunewright:language", renderSwitch);
    renderSwitch();
  }

  page.languageSwitch = Object.freeze({ init, start });
  if (typeof module === "object" && module.exports) module.exports = page.languageSwitch;
})(typeof window !== "undefined" ? window : globalThis);
