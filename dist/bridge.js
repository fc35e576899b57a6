// The program behind the page: back-end commands, paths of local files, and the page's own
// window. Every other page file reaches the shell only through here.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  // The shell injects its bridge before the page's scripts run. It is read on every call, so a
  // page opened without it fails inside the promise chain (and ends on the error screen) instead
  // of while its scripts load.
  const shell = () => root.tunewright;
  const shellWindow = () => {
    const api = shell();
    return api && api.window ? api.window : null;
  };

  // A promise of the command's value; it rejects with the command's failure value.
  function invoke(command, args) {
    return shell().invoke(command, args);
  }

  function joinPath(folder, relative) {
    return shell().joinPath(folder, relative);
  }

  function localFileUrl(absolutePath) {
    return shell().localFileUrl(absolutePath);
  }

  function setWindowTitle(text) {
    const win = shellWindow();
    if (!win) return Promise.resolve();
    return win.setTitle(String(text));
  }

  // Closing the only window ends the program.
  function quitApp() {
    return shell().window.close();
  }

  // The page again from its start, run by the shell once this call has its reply.
  function reloadPage() {
    return shell().window.reload();
  }

  // Whether the window may still be given a game folder ({canChoose, recent}), for a start outside
  // one.
  function gameFolderOptions() {
    return shell().gameFolder.options();
  }

  // The folder the player chose in the desktop's chooser, once the shell searches it, or null when
  // the player cancelled; a rejection says why the folder cannot be used.
  function chooseGameFolder(title) {
    return shell().gameFolder.choose(title);
  }

  // The same for a folder chosen on an earlier run.
  function useGameFolder(folder) {
    return shell().gameFolder.use(folder);
  }

  // The window starts hidden; it is revealed only once a first screen is drawn, so the player
  // never sees an empty page.
  async function showStartupWindow() {
    const win = shellWindow();
    if (!win) return;
    try {
      await win.setFullscreen(true);
    } catch (error) {
      // A window that stays windowed is still usable; one that never shows would leave an
      // invisible process behind.
    }
    try {
      await win.show();
    } catch (error) {
      // Nothing on the page can help if the shell cannot show its window.
    }
  }

  page.bridge = Object.freeze({
    invoke,
    joinPath,
    localFileUrl,
    setWindowTitle,
    quitApp,
    showStartupWindow,
    reloadPage,
    gameFolderOptions,
    chooseGameFolder,
    useGameFolder,
  });
  if (typeof module === "object" && module.exports) module.exports = page.bridge;
})(typeof window !== "undefined" ? window : globalThis);
