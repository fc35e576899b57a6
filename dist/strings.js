// Every text the window shows, the lookups over it, and the cluster layout of
// the controls screen. Loaded first; the markup's texts and the page's other
// scripts rely on the globals published at the bottom.
(function (root) {
  "use strict";

  const WIZARD_STRINGS = {
    app: {
      documentTitle: "Gallowind",
      productName: "Gallowind",
    },
    // What assistive technology reads where the screen shows it by its layout alone.
    access: {
      progress: {
        name: "Progress",
        value: "Question {step} of {count}",
      },
      keyCap: "{action}: {keyName}",
      reset: "Reset {action}",
      reduceMotion: "Reduce motion",
    },
    common: {
      ok: "OK",
      cancel: "Cancel",
      continue: "Continue",
      back: "Back",
      save: "Save",
      quit: "Quit",
      backToMenu: "Back to menu",
      // Lists of names: "A and B", "A, B and C".
      listPair: "{first} and {last}",
      listSeparator: ", ",
    },
    landing: {
      welcomeTitle: "Welcome!",
      lead: "Choose what you want to configure.",
      mods: {
        title: "Mod wizard",
        description: "Quickly choose a preset and tune how Quickforge plays.",
      },
      controls: {
        title: "Keyboard controls",
        description: "Rebind keyboard controls for Quickforge features.",
      },
      restore: {
        title: "Restore earlier settings",
        description: "Undo a save: put your files back as they were before it.",
      },
      interrupted: {
        text: "Your last save did not finish ({what}, {when}), so some files may hold only part of it.",
        button: "Put the files back as they were",
      },
      exit: "Exit",
      // The language switch shows the language in effect by its own name ("Deutsch").
      language: {
        button: "Language: {name}",
        title: "Language",
        notKept: "{name} is used now, but it could not be kept for the next start: {error}",
      },
    },
    error: {
      // The back end's lines stay word for word below the title; the page adds what to do.
      title: "Tunewright ran into a problem",
      startupTitle: "Tunewright could not start",
      portableAdvice: "Start Tunewright from the game's folder \u2014 the one that holds portable.txt",
      exit: "Exit",
      // Offered when the program was started outside a game folder (from the desktop's menu).
      folders: {
        hint: "Tunewright sets up the game in its folder, the one that holds \u201cportable.txt\u201d. Choose that folder, or start Tunewright from inside it.",
        recentLead: "Game folders opened before:",
        choose: "Choose the game folder\u2026",
        chooserTitle: "Choose the game folder",
        refused: {
          title: "This folder cannot be opened",
          body: "{error}",
          chooseAgain: "Choose again\u2026",
        },
      },
    },
    controls: {
      title: "Controls",
      lead: "Keyboard bindings for Quickforge features.",
      gamepadPanel: {
        title: "Virtual gamepad",
        description: "Click a key to rebind.",
      },
      actionsPanel: {
        title: "Mod actions",
        description: "Click a key to rebind.",
      },
      inactiveNote:
        "Some features have been disabled. You can still bind keys, but they won't work until you activate the feature(s).",
      disabledBadge: "Disabled",
      unsavedChanges: "Unsaved changes",
      restoreDefaults: "Restore Defaults",
      keycap: {
        unbound: "Unbound",
        clickToSet: "Click to set key",
        clash: "{keyName} is also used by {actions}.",
        reserved: "{keyName} cannot be bound.",
      },
      fixedMouse: {
        title: "Mouse input (fixed; not rebindable here)",
      },
      reset: "Reset",
      clusters: {
        virtualGamepad: "In-Game Actions",
        qfControls: "QF Controls",
        qfCamera: "QF Camera",
        qfHud: "QF HUD",
        qfProgression: "QF Progression",
      },
    },
    mods: {
      nav: {
        next: "Next",
        retry: "Retry",
        applying: "Applying\u2026",
        retryNote: "Settings not applied: {error}",
        review: "Review changes",
      },
      remembered: {
        line: "Cards marked Current are what you chose at your last save.",
        use: "Use my current setup",
        tag: "Current",
      },
      noVisibleStep:
        "wizard.toml has no step to show first: every step has a show_if condition, so none can be shown before an answer is given. Give at least one step no condition.",
    },
    restore: {
      title: "Restore earlier settings",
      lead: "Every save keeps a copy of the files it replaces. Restore one to put those files back as they were before that save.",
      empty: "Nothing to restore yet. Each save you make keeps a copy of the files it replaces, and it is listed here.",
      restoreButton: "Restore",
      commands: {
        applyOutputs: "Mod wizard save",
        saveKeybinds: "Keyboard controls save",
        resetControls: "Controller mapping reset",
        restoreBackup: "Restore",
        undoOf: "Undo of: {what} \u2014 {when}",
        undoOfEarlier: "Undo of an earlier save",
        other: "Save ({command})",
      },
      outcomes: {
        interrupted: "Interrupted",
        failed: "Failed",
        rolledBack: "Undone when it failed",
      },
      files: {
        one: "1 file",
        other: "{count} files",
      },
      // What a kept file is, in the restore confirmation.
      fileNames: {
        modSettings: "{mod} settings",
        modsList: "Which mods are on",
        keybinds: "Keyboard controls",
        controls: "The game's controller settings",
      },
      line: "{what} \u2014 {when} \u2014 {files}",
      lineWithOutcome: "{line} \u2014 {outcome}",
      time: "{day} {month} {year}, {hour}:{minute}",
      months: {
        jan: "Jan",
        feb: "Feb",
        mar: "Mar",
        apr: "Apr",
        may: "May",
        jun: "Jun",
        jul: "Jul",
        aug: "Aug",
        sep: "Sep",
        oct: "Oct",
        nov: "Nov",
        dec: "Dec",
      },
    },
    review: {
      title: "Review changes",
      lead: "What Save will change, mod by mod. Nothing is written until you save.",
      empty: "Save changes no file.",
      noChange: "no change",
      created: "new file",
      unreadable: "not readable: replaced whole",
      notSet: "(not set)",
      removed: "(removed)",
      arrow: "\u2192",
      fromAnswer: "your answer",
      fromReset: "reset to default",
      switchedOn: "Switched on: {mod}",
      switchedOff: "Switched off: {mod}",
      showFiles: "Show files",
      hideFiles: "Hide files",
      keptMods: {
        one: "1 other mod keeps its settings",
        other: "{count} other mods keep their settings",
      },
      files: {
        modsList: "Mods switched on and off",
      },
      values: {
        on: "On",
        off: "Off",
        percent: "{value}%",
        emptyText: "(empty)",
        none: "none",
      },
    },
    gamepad: {
      buttons: {
        dpad: "D-pad",
        a: "A",
        b: "B",
        start: "Start",
        shoulders: "LB / RB",
        lb: "LB",
      },
      hints: {
        move: "Move",
        select: "Select",
        back: "Back",
        cancel: "Cancel",
        next: "Next",
        save: "Save",
        steps: "Previous / next step",
        previousStep: "Previous step",
      },
    },
    dialogs: {
      controlsChanged: {
        title: "The game's controls were changed",
        body: "The game's controller settings are not the ones Quickforge needs. Continue puts them back to Quickforge's defaults \u2014 your keyboard keys too \u2014 before you set your keys again.",
      },
      setKey: {
        title: "Set key: {label}",
        hint: "Press any key",
        note: "Esc to cancel<br />Backspace to clear",
        gamepadNote: "A gamepad cannot type keys: press the new key on a keyboard.<br />B to cancel",
      },
      unsavedChanges: {
        title: "Unsaved changes",
        body: "Leaving now will discard your changes.",
        discard: "Discard changes",
        stay: "Keep editing",
      },
      unsavedAnswers: {
        title: "Leave without saving?",
        body: "Your answers have not been saved. Leaving now forgets them; your mods keep the settings they have.",
        leave: "Leave without saving",
        stay: "Keep answering",
      },
      settingsWillReset: {
        title: "Custom settings will be lost",
        body: "Starting the wizard will reset all your mod settings to Quickforge defaults.",
        showDetails: "Show details",
        details: "These settings differ from the defaults and will be reset:",
        detailsEntry: "<strong>{mod}</strong>: {options}",
        unreadable: "These settings files cannot be read and will be replaced; a copy of each is kept:",
        unreadableEntry: "<strong>{mod}</strong>: {file}",
        unreadableMod: "<strong>{mod}</strong>",
        showFiles: "Show files",
        fileEntry: "{file}: {options}",
      },
      reviewFailed: {
        title: "Could not review the changes",
        body: "{error}",
      },
      keyInUse: {
        title: "Key already in use",
        body: '<strong class="dialog__mono">{keyName}</strong> is already bound to <strong>{label}</strong> ({category}).',
        swap: "Swap",
        unbindOther: "Unbind {label}",
      },
      reservedKey: {
        title: "Reserved key",
        gamepadBody:
          '<strong class="dialog__mono">{keyName}</strong> is the fixed virtual gamepad mapping for the <strong>{button}</strong> button.<br />You cannot currently rebind it.',
        systemBody: '<strong class="dialog__mono">{keyName}</strong> cannot be bound.',
      },
      bindingsUnreadable: {
        title: "Saved bindings could not be read",
        body: "{error}<br />Showing defaults until you save.",
      },
      bindingsSaveFailed: {
        title: "Could not save bindings",
        body: "{error}",
        duplicate:
          '<strong class="dialog__mono">{keyName}</strong> is used by {actions}: give one of them another key, then save again.',
        reserved:
          '<strong class="dialog__mono">{keyName}</strong> cannot be bound: give {actions} another key, then save again.',
      },
      bindingsSaved: {
        title: "Settings applied",
        body: "Your bindings were applied.",
      },
      bindingsUnchanged: {
        title: "Nothing to save",
        body: "No key has changed since the last save, so nothing was written.",
      },
      modSettingsFailed: {
        title: "Could not apply settings",
        body: "{error}",
      },
      modSettingsApplied: {
        title: "Settings applied",
        body: "Most mods offer extra settings not covered in this wizard. Press <strong>ESC</strong> during gameplay and choose <strong>Mods</strong> to change them.<br /><br />Now is also a good time to configure keyboard bindings for Quickforge features!",
        configureHotkeys: "Configure keys",
      },
      backupKept: {
        note: "A backup of your previous files was kept: <strong>Restore earlier settings</strong> on the first screen undoes this save.",
      },
      restoreConfirm: {
        title: "Restore earlier settings?",
        body: "Your files go back to how they were before the <strong>{what}</strong> of {when}. A backup of the files as they are now is kept first, so this can be undone too.",
        replaced: "Put back:",
        removed: "Removed (they did not exist before that save):",
        confirm: "Restore",
        showFiles: "Show files",
        fileEntry: '{name}: <span class="dialog__mono">{path}</span>',
      },
      restored: {
        title: "Settings restored",
        body: "Your files are back to how they were before the <strong>{what}</strong> of {when}.",
        note: "The files this replaced were kept too: restoring the newest entry of <strong>Restore earlier settings</strong> undoes it.",
      },
      restoreFailed: {
        title: "Could not restore the files",
        body: "{error}",
      },
    },
  };

  // Mod actions are placed into these clusters by id; an action only lands in
  // a cluster when its catalogue category equals the cluster's `category`, the
  // name the pack's key catalogue gives the group. That name stays as the pack
  // writes it whatever the language; `titleKey` is the title shown.
  const CONTROLS_LAYOUT = {
    clusters: [
      {
        titleKey: "controls.clusters.qfControls",
        category: "QF Controls",
        actionIds: [
          "alt_fire",
          "quick_melee",
          "quick_grenade",
          "grenade_cycle",
          "detonate",
          "item_nvg",
          "item_medkit",
          "item_gas_mask",
          "item_vitamin_x",
          "crouch",
        ],
      },
      { titleKey: "controls.clusters.qfCamera", category: "QF Camera", actionIds: ["mouse_toggle", "fp_toggle"] },
      { titleKey: "controls.clusters.qfHud", category: "QF HUD", actionIds: ["objective", "overhead_map"] },
      { titleKey: "controls.clusters.qfProgression", category: "QF Progression", actionIds: ["quicksave", "quickload"] },
    ],
  };

  function deepFreeze(value) {
    if (value && typeof value === "object") {
      Object.values(value).forEach(deepFreeze);
      Object.freeze(value);
    }
    return value;
  }

  const hasOwn = (object, key) => Object.prototype.hasOwnProperty.call(object, key);

  // The forms a count text may have, by the names Intl.PluralRules gives them; `other` is the one
  // every language has, so it is the one a count text must have.
  const PLURAL_FORMS = ["zero", "one", "two", "few", "many", "other"];

  function isCountText(node) {
    if (node === null || typeof node !== "object" || Array.isArray(node)) return false;
    const forms = Object.keys(node);
    return (
      hasOwn(node, "other") &&
      forms.every((form) => PLURAL_FORMS.includes(form) && typeof node[form] === "string")
    );
  }

  // Walks own properties only, so a path can never reach into the prototype chain ("toString",
  // "app.documentTitle.length") and come back with something that is not one of the texts.
  function walk(table, path) {
    if (typeof path !== "string" || path === "") return undefined;
    let node = table;
    for (const step of path.split(".")) {
      if (node === null || typeof node !== "object" || !hasOwn(node, step)) return undefined;
      node = node[step];
    }
    return node;
  }

  const ENGLISH = "en";
  let language = ENGLISH;

  // The catalogues of the other languages, by tag: each language's file, loaded right after this
  // one, adds itself. Read at every lookup, so a catalogue counts from the moment it is added.
  root.WIZARD_CATALOGUES = root.WIZARD_CATALOGUES || {};
  const catalogues = () => (root.WIZARD_CATALOGUES && typeof root.WIZARD_CATALOGUES === "object" ? root.WIZARD_CATALOGUES : {});
  const catalogueOf = (tag) => (tag !== ENGLISH && hasOwn(catalogues(), tag) ? catalogues()[tag] : null);

  // A key's text in the language in effect, with the language it is in: the catalogue's when it
  // has one of the same kind as the English text (a text, or a count text), else the English
  // one. Only the table's keys are texts: a catalogue cannot add any.
  function lookup(path) {
    const english = walk(WIZARD_STRINGS, path);
    const countText = isCountText(english);
    if (typeof english !== "string" && !countText) return undefined;
    const catalogue = catalogueOf(language);
    if (catalogue && catalogue.texts) {
      const translated = walk(catalogue.texts, path);
      if (countText ? isCountText(translated) : typeof translated === "string") return { text: translated, language };
    }
    return { text: english, language: ENGLISH };
  }

  function resolveString(path) {
    const found = lookup(path);
    return found && typeof found.text === "string" ? found.text : undefined;
  }

  // A count text's form for `count` by the rules of the language it is written in; a form the
  // text leaves out, or a count that is not a number, takes `other`.
  function countForm(forms, count, tag) {
    let form = "other";
    if (typeof count === "number" && Number.isFinite(count)) {
      try {
        form = new Intl.PluralRules(tag).select(count);
      } catch {
        form = "other";
      }
    }
    return hasOwn(forms, form) ? forms[form] : forms.other;
  }

  // The text at `path` and the language it is written in.
  function textOf(path, params) {
    const found = lookup(path);
    if (found === undefined) return undefined;
    if (typeof found.text === "string") return found;
    const count = params && hasOwn(params, "count") ? params.count : undefined;
    return { text: countForm(found.text, count, found.language), language: found.language };
  }

  const PLACEHOLDER = /\{(\w+)\}/g;

  // Numbers as the text's language writes them ("1.200 Dateien", "1,5 pliku"); anything else as
  // `convert` turns it into text.
  function fill(found, params, convert) {
    const { text, language: tag } = found;
    if (params === undefined || params === null) return text;
    return text.replace(PLACEHOLDER, (whole, name) => {
      const value = hasOwn(params, name) ? params[name] : undefined;
      if (value === undefined) return whole;
      return typeof value === "number" && Number.isFinite(value) ? convert(numberText(value, tag)) : convert(value);
    });
  }

  function numberText(number, tag) {
    try {
      return new Intl.NumberFormat(tag, { maximumFractionDigits: 20 }).format(number);
    } catch {
      return String(number);
    }
  }

  // A count text (one keyed by plural forms) takes its form from `params.count`.
  function t(path, params) {
    const found = textOf(path, params);
    if (found === undefined) return path;
    return fill(found, params, String);
  }

  // For texts that are inserted as HTML: the table's own markup stays, every
  // value that came from outside (file contents, error messages, labels) is
  // escaped so it can only ever show up as text.
  function tHtml(path, params) {
    const found = textOf(path, params);
    if (found === undefined) return path;
    return fill(found, params, escapeHtml);
  }

  // The name a key's cap shows in the language in effect, where its keyboards print another
  // name than the English one; undefined elsewhere.
  function keyNameIn(code) {
    const catalogue = catalogueOf(language);
    const names = catalogue && catalogue.keyNames;
    return names && hasOwn(names, code) && typeof names[code] === "string" ? names[code] : undefined;
  }

  function currentLanguage() {
    return language;
  }

  // The languages the player can pick, each in its own name, English first. A catalogue marked
  // `pseudo` (long accented texts that show where a layout breaks) is the tests' alone.
  function languages() {
    const list = [{ tag: ENGLISH, name: "English" }];
    for (const [tag, catalogue] of Object.entries(catalogues())) {
      if (tag === ENGLISH || !catalogue || catalogue.pseudo) continue;
      list.push({ tag, name: typeof catalogue.name === "string" ? catalogue.name : tag });
    }
    return list;
  }

  // A system's or a player's language as a tag: "pt_BR.UTF-8" and "pt_BR@euro" -> "pt-BR".
  function languageTag(value) {
    if (typeof value !== "string") return "";
    return value.trim().split(/[.@]/)[0].replace(/_/g, "-");
  }

  // The first of `wanted` (the player's pick, then the system's languages) that has a catalogue:
  // its exact tag, else its language alone ("pt-PT" -> "pt"); English when none has. "C" and
  // "POSIX" are the system's English.
  function chooseLanguage(wanted) {
    const tags = Object.keys(catalogues());
    const find = (tag) => tags.find((known) => known.toLowerCase() === tag.toLowerCase());
    for (const value of Array.isArray(wanted) ? wanted : []) {
      const tag = languageTag(value);
      if (tag === "") continue;
      if (tag === "C" || tag === "POSIX") return ENGLISH;
      const primary = tag.split("-")[0];
      const found = find(tag) || (primary.toLowerCase() === ENGLISH ? ENGLISH : find(primary));
      if (found === ENGLISH) return ENGLISH;
      if (found && !catalogues()[found].pseudo) return found;
    }
    return ENGLISH;
  }

  // Puts `tag` in effect (English for a tag without a catalogue). When that changed the language,
  // the markup's texts are filled anew and the page is told, so that every screen draws its own.
  function setLanguage(tag) {
    const next = catalogueOf(tag) ? tag : ENGLISH;
    const document = root.document;
    if (document && document.documentElement) document.documentElement.lang = next;
    if (next === language) return next;
    language = next;
    if (document && typeof root.CustomEvent === "function") {
      applyStaticUi(document);
      document.dispatchEvent(new root.CustomEvent("tunewright:language", { detail: { language } }));
    }
    return next;
  }

  function escapeHtml(value) {
    return String(value)
      .replace(/&/g, "&amp;")
      .replace(/</g, "&lt;")
      .replace(/>/g, "&gt;")
      .replace(/"/g, "&quot;");
  }

  function applyStaticUi(root) {
    const scope = root || document;
    scope.querySelectorAll("[data-ui]").forEach((element) => {
      const text = resolveString(element.getAttribute("data-ui"));
      if (text === undefined) return;
      if (element.hasAttribute("data-ui-html")) {
        element.innerHTML = text;
      } else {
        element.textContent = text;
      }
    });
    const title = resolveString("app.documentTitle");
    if (title) {
      (scope.ownerDocument || scope).title = title;
    }
  }

  root.WIZARD_STRINGS = deepFreeze(WIZARD_STRINGS);
  root.CONTROLS_LAYOUT = deepFreeze(CONTROLS_LAYOUT);
  root.resolveString = resolveString;
  root.t = t;
  root.tHtml = tHtml;
  root.escapeHtml = escapeHtml;
  root.applyStaticUi = applyStaticUi;
  root.currentLanguage = currentLanguage;
  root.setLanguage = setLanguage;
  root.chooseLanguage = chooseLanguage;
  root.languages = languages;
  root.keyNameIn = keyNameIn;
  if (typeof module === "object" && module.exports) {
    module.exports = {
      WIZARD_STRINGS,
      CONTROLS_LAYOUT,
      resolveString,
      t,
      tHtml,
      escapeHtml,
      applyStaticUi,
      currentLanguage,
      setLanguage,
      chooseLanguage,
      languages,
      keyNameIn,
    };
  }
})(typeof window !== "undefined" ? window : globalThis);
