// The page's start: fills in the texts, wires every screen, asks the back end what it found at
// start-up, draws the first screen and only then shows the window. Loaded last; the other page
// files only define their parts.
(function (root) {
  "use strict";

  const page = root.Tunewright;
  const { invoke, setWindowTitle, quitApp, showStartupWindow } = page.bridge;
  const { byId, showScreen, showFatalError, renderVersionNote, goMenu, focusScreen } = page.screens;

  const quit = () => {
    Promise.resolve().then(quitApp).catch(showFatalError);
  };

  // The landing screen's Exit and the error screen's two ways out. Escape (or the gamepad's B)
  // on the error screen goes back to the menu where the error screen offers it.
  function initLanding() {
    byId("landing-exit-button").addEventListener("click", quit);
    byId("error-exit-button").addEventListener("click", quit);
    byId("error-menu-button").addEventListener("click", goMenu);
    page.navigation.register("screen-error", (action) => {
      if (action !== "back" || byId("error-menu-button").hidden) return false;
      goMenu();
      return true;
    });
  }

  async function init() {
    applyStaticUi(document);
    page.inputMode.init();
    page.motion.init();
    page.navigation.init();
    page.clipPlayback.init();
    initLanding();
    page.languageSwitch.init();
    page.gameFolder.init();
    page.wizardScreen.init();
    page.reviewScreen.init();
    page.controlsScreen.init();
    page.restoreScreen.init();
    page.gamepadInput.init();
    // The player's or the system's language before the first screen is drawn, and the motion
    // switch as the player left it; this never fails.
    const settings = await page.languageSwitch.start();
    page.motion.useKept(settings && settings.reduceMotion);
    try {
      const boot = await invoke("bootstrap_runtime", {});
      page.wizardScreen.useStartup({ outputRoot: boot.portable_root, modConfigDrift: boot.mod_config_drift });
      renderVersionNote(boot.version_note === undefined ? null : boot.version_note);
      // Whether the last save was cut short; this never fails, so it can never stop start-up.
      await page.restoreScreen.checkInterrupted();
      await setWindowTitle(t("app.documentTitle"));
      showScreen("screen-landing");
    } catch (failure) {
      showFatalError(failure);
      // Started outside a game folder (from the desktop's menu, say), the screen offers one.
      await page.gameFolder.offer();
    }
    await showStartupWindow();
    // A window that was hidden may not have taken the focus the first screen gave it.
    focusScreen();
  }

  init();
})(window);
