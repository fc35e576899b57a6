// The page's start: fills in the texts, wires every screen, asks the back end what it found at
// start-up, draws the first screen and only then shows the window. Loaded last; the other page
// files only define their parts.
(function (root) {
  "use strict";

  const page = root.Tunewright;
  const { invoke, setWindowTitle, quitApp, showStartupWindow } = page.bridge;
  const { byId, showScreen, showFatalError, renderVersionNote } = page.screens;

  function initLanding() {
    byId("landing-exit-button").addEventListener("click", () => {
      Promise.resolve().then(quitApp).catch(showFatalError);
    });
  }

  async function init() {
    applyStaticUi(document);
    initLanding();
    page.wizardScreen.init();
    page.controlsScreen.init();
    page.keyCapture.init();
    try {
      const boot = await invoke("bootstrap_runtime", {});
      page.wizardScreen.useStartup({ outputRoot: boot.portable_root, modConfigDrift: boot.mod_config_drift });
      renderVersionNote(boot.version_note === undefined ? null : boot.version_note);
      await setWindowTitle(t("app.documentTitle"));
      showScreen("screen-landing");
    } catch (failure) {
      showFatalError(failure);
    }
    await showStartupWindow();
  }

  init();
})(window);
