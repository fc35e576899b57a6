// German texts of the window. Keys follow the English string table in strings.js; a key left out shows in English.
(function (root) {
  "use strict";
  const CATALOGUE = {
    tag: "de",
    name: "Deutsch",
    texts: {
      app: {
        documentTitle: "Gallowind",
        productName: "Gallowind",
      },
      access: {
        progress: {
          name: "Fortschritt",
          value: "Frage {step} von {count}",
        },
        keyCap: "{action}: {keyName}",
        reset: "{action} zurücksetzen",
        reduceMotion: "Weniger Bewegung",
      },
      common: {
        ok: "OK",
        cancel: "Abbrechen",
        continue: "Weiter",
        back: "Zurück",
        save: "Speichern",
        quit: "Beenden",
        backToMenu: "Zurück zum Menü",
        listPair: "{first} und {last}",
        listSeparator: ", ",
      },
      landing: {
        welcomeTitle: "Willkommen!",
        lead: "Wähle, was du einstellen möchtest.",
        mods: {
          title: "Mod-Assistent",
          description: "Wähle schnell eine Voreinstellung und passe an, wie sich Quickforge spielt.",
        },
        controls: {
          title: "Tastatursteuerung",
          description: "Belege die Tasten für Quickforge-Funktionen neu.",
        },
        restore: {
          title: "Frühere Einstellungen wiederherstellen",
          description: "Mach ein Speichern rückgängig: Deine Dateien kommen zurück, wie sie davor waren.",
        },
        interrupted: {
          text: "Dein letztes Speichern wurde nicht fertig ({what}, {when}), daher enthalten manche Dateien vielleicht nur einen Teil davon.",
          button: "Dateien zurücksetzen, wie sie waren",
        },
        exit: "Beenden",
        language: {
          button: "Sprache: {name}",
          title: "Sprache",
          notKept: "Jetzt gilt {name}, aber die Wahl konnte nicht für den nächsten Start gespeichert werden: {error}",
        },
      },
      error: {
        title: "Tunewright ist auf ein Problem gestoßen",
        startupTitle: "Tunewright konnte nicht starten",
        portableAdvice: "Starte Tunewright aus dem Ordner des Spiels – dem, in dem portable.txt liegt",
        exit: "Beenden",
        folders: {
          hint: "Tunewright richtet das Spiel in seinem Ordner ein, dem Ordner mit „portable.txt“. Wähle diesen Ordner oder starte Tunewright direkt von dort.",
          recentLead: "Bisher geöffnete Spielordner:",
          choose: "Spielordner wählen…",
          chooserTitle: "Spielordner wählen",
          refused: {
            title: "Dieser Ordner kann nicht geöffnet werden",
            body: "{error}",
            chooseAgain: "Erneut wählen…",
          },
        },
      },
      controls: {
        title: "Steuerung",
        lead: "Tastenbelegung für Quickforge-Funktionen.",
        gamepadPanel: {
          title: "Virtuelles Gamepad",
          description: "Klicke auf eine Taste, um sie neu zu belegen.",
        },
        actionsPanel: {
          title: "Mod-Aktionen",
          description: "Klicke auf eine Taste, um sie neu zu belegen.",
        },
        inactiveNote:
          "Einige Funktionen sind deaktiviert. Du kannst ihnen trotzdem Tasten zuweisen, aber sie wirken erst, wenn du die Funktionen aktivierst.",
        disabledBadge: "Deaktiviert",
        unsavedChanges: "Ungespeicherte Änderungen",
        restoreDefaults: "Standard wiederherstellen",
        keycap: {
          unbound: "Nicht belegt",
          clickToSet: "Klicken zum Belegen",
          clash: "{keyName} wird auch von {actions} verwendet.",
          reserved: "{keyName} kann nicht belegt werden.",
        },
        fixedMouse: {
          title: "Mauseingabe (fest; hier nicht neu belegbar)",
        },
        reset: "Zurücksetzen",
        clusters: {
          virtualGamepad: "Aktionen im Spiel",
          qfControls: "QF-Steuerung",
          qfCamera: "QF-Kamera",
          qfHud: "QF-HUD",
          qfProgression: "QF-Fortschritt",
        },
      },
      mods: {
        nav: {
          next: "Weiter",
          retry: "Erneut versuchen",
          applying: "Wird angewendet…",
          retryNote: "Einstellungen nicht angewendet: {error}",
          review: "Änderungen prüfen",
        },
        remembered: {
          line: "Mit „Aktuell“ markierte Karten zeigen, was du beim letzten Speichern gewählt hast.",
          use: "Meine aktuelle Einrichtung verwenden",
          tag: "Aktuell",
        },
        noVisibleStep:
          "wizard.toml hat keinen Schritt, der zuerst angezeigt werden kann: Jeder Schritt hat eine show_if-Bedingung, also lässt sich keiner zeigen, bevor eine Antwort gegeben ist. Gib mindestens einem Schritt keine Bedingung.",
      },
      restore: {
        title: "Frühere Einstellungen wiederherstellen",
        lead: "Jedes Speichern behält eine Kopie der Dateien, die es ersetzt. Stelle eine davon wieder her, um diese Dateien so zurückzuholen, wie sie vor diesem Speichern waren.",
        empty: "Noch nichts zum Wiederherstellen. Jedes Speichern behält eine Kopie der Dateien, die es ersetzt, und erscheint dann hier.",
        restoreButton: "Wiederherstellen",
        // Each names a save as a neuter noun: the dialogs say "vor dem {what}".
        commands: {
          applyOutputs: "Speichern im Mod-Assistenten",
          saveKeybinds: "Speichern der Tastatursteuerung",
          resetControls: "Zurücksetzen der Controller-Belegung",
          restoreBackup: "Wiederherstellen",
          undoOf: "Rückgängigmachen: {what} – {when}",
          undoOfEarlier: "Rückgängigmachen eines früheren Speicherns",
          other: "Speichern ({command})",
        },
        outcomes: {
          interrupted: "Unterbrochen",
          failed: "Fehlgeschlagen",
          rolledBack: "Beim Fehlschlag zurückgenommen",
        },
        files: {
          one: "{count} Datei",
          other: "{count} Dateien",
        },
        fileNames: {
          modSettings: "Einstellungen von {mod}",
          modsList: "Welche Mods eingeschaltet sind",
          keybinds: "Tastatursteuerung",
          controls: "Controller-Einstellungen des Spiels",
        },
        line: "{what} – {when} – {files}",
        lineWithOutcome: "{line} – {outcome}",
        time: "{day}. {month} {year}, {hour}:{minute}",
        months: {
          jan: "Jan.",
          feb: "Feb.",
          mar: "März",
          apr: "Apr.",
          may: "Mai",
          jun: "Juni",
          jul: "Juli",
          aug: "Aug.",
          sep: "Sept.",
          oct: "Okt.",
          nov: "Nov.",
          dec: "Dez.",
        },
      },
      review: {
        title: "Änderungen prüfen",
        lead: "Was Speichern ändert, Mod für Mod. Geschrieben wird erst, wenn du speicherst.",
        empty: "Speichern ändert keine Datei.",
        noChange: "keine Änderung",
        created: "neue Datei",
        unreadable: "nicht lesbar: wird ganz ersetzt",
        notSet: "(nicht gesetzt)",
        removed: "(entfernt)",
        arrow: "→",
        fromAnswer: "deine Antwort",
        fromReset: "auf Standard zurückgesetzt",
        switchedOn: "Eingeschaltet: {mod}",
        switchedOff: "Ausgeschaltet: {mod}",
        showFiles: "Dateien anzeigen",
        hideFiles: "Dateien ausblenden",
        keptMods: {
          one: "{count} weitere Mod behält ihre Einstellungen",
          other: "{count} weitere Mods behalten ihre Einstellungen",
        },
        files: {
          modsList: "Ein- und ausgeschaltete Mods",
        },
        values: {
          on: "An",
          off: "Aus",
          percent: "{value}\u00a0%",
          emptyText: "(leer)",
          none: "keine",
        },
      },
      gamepad: {
        buttons: {
          // The others are the names printed on the pad, the same in every language.
          dpad: "Steuerkreuz",
        },
        hints: {
          move: "Bewegen",
          select: "Auswählen",
          back: "Zurück",
          cancel: "Abbrechen",
          next: "Weiter",
          save: "Speichern",
          steps: "Vorheriger / nächster Schritt",
          previousStep: "Vorheriger Schritt",
        },
      },
      dialogs: {
        controlsChanged: {
          title: "Die Steuerung des Spiels wurde geändert",
          body: "Die Controller-Einstellungen des Spiels sind nicht die, die Quickforge braucht. „Weiter“ setzt sie auf die Standardwerte von Quickforge zurück – auch deine Tastaturbelegung –, bevor du deine Tasten neu festlegst.",
        },
        setKey: {
          title: "Taste festlegen: {label}",
          hint: "Drücke eine beliebige Taste",
          note: "Esc zum Abbrechen<br />Rücktaste zum Löschen",
          gamepadNote: "Ein Gamepad kann keine Tasten eingeben: Drücke die neue Taste auf einer Tastatur.<br />B zum Abbrechen",
        },
        unsavedChanges: {
          title: "Ungespeicherte Änderungen",
          body: "Wenn du jetzt gehst, werden deine Änderungen verworfen.",
          discard: "Änderungen verwerfen",
          stay: "Weiter bearbeiten",
        },
        unsavedAnswers: {
          title: "Ohne Speichern verlassen?",
          body: "Deine Antworten wurden nicht gespeichert. Wenn du jetzt gehst, sind sie verloren; deine Mods behalten ihre bisherigen Einstellungen.",
          leave: "Ohne Speichern verlassen",
          stay: "Weiter antworten",
        },
        settingsWillReset: {
          title: "Eigene Einstellungen gehen verloren",
          body: "Wenn du den Assistenten startest, werden alle deine Mod-Einstellungen auf die Standardwerte von Quickforge zurückgesetzt.",
          showDetails: "Details anzeigen",
          details: "Diese Einstellungen weichen vom Standard ab und werden zurückgesetzt:",
          detailsEntry: "<strong>{mod}</strong>: {options}",
          unreadable: "Diese Einstellungsdateien können nicht gelesen werden und werden ersetzt; von jeder bleibt eine Kopie erhalten:",
          unreadableEntry: "<strong>{mod}</strong>: {file}",
          unreadableMod: "<strong>{mod}</strong>",
          showFiles: "Dateien anzeigen",
          fileEntry: "{file}: {options}",
        },
        reviewFailed: {
          title: "Die Änderungen konnten nicht geprüft werden",
          body: "{error}",
        },
        keyInUse: {
          title: "Taste bereits belegt",
          body: '<strong class="dialog__mono">{keyName}</strong> ist bereits mit <strong>{label}</strong> ({category}) belegt.',
          swap: "Tauschen",
          unbindOther: "Belegung von {label} entfernen",
        },
        reservedKey: {
          title: "Reservierte Taste",
          gamepadBody:
            '<strong class="dialog__mono">{keyName}</strong> ist die feste Belegung des virtuellen Gamepads für die Taste <strong>{button}</strong>.<br />Du kannst sie derzeit nicht neu belegen.',
          systemBody: '<strong class="dialog__mono">{keyName}</strong> kann nicht belegt werden.',
        },
        bindingsUnreadable: {
          title: "Die gespeicherte Belegung konnte nicht gelesen werden",
          body: "{error}<br />Bis du speicherst, wird die Standardbelegung angezeigt.",
        },
        bindingsSaveFailed: {
          title: "Die Belegung konnte nicht gespeichert werden",
          body: "{error}",
          duplicate:
            '<strong class="dialog__mono">{keyName}</strong> wird von {actions} verwendet: Gib einer davon eine andere Taste und speichere dann erneut.',
          reserved:
            '<strong class="dialog__mono">{keyName}</strong> kann nicht belegt werden: Gib {actions} eine andere Taste und speichere dann erneut.',
        },
        bindingsSaved: {
          title: "Einstellungen angewendet",
          body: "Deine Tastenbelegung wurde angewendet.",
        },
        bindingsUnchanged: {
          title: "Nichts zu speichern",
          body: "Seit dem letzten Speichern wurde keine Taste geändert, daher wurde nichts geschrieben.",
        },
        modSettingsFailed: {
          title: "Die Einstellungen konnten nicht angewendet werden",
          body: "{error}",
        },
        modSettingsApplied: {
          title: "Einstellungen angewendet",
          body: "Die meisten Mods bieten weitere Einstellungen, die dieser Assistent nicht abdeckt. Drücke im Spiel <strong>ESC</strong> und wähle <strong>Mods</strong>, um sie zu ändern.<br /><br />Jetzt ist auch ein guter Moment, die Tastenbelegung für Quickforge-Funktionen einzurichten!",
          configureHotkeys: "Tasten einrichten",
        },
        backupKept: {
          note: "Eine Sicherung deiner bisherigen Dateien wurde aufbewahrt: <strong>Frühere Einstellungen wiederherstellen</strong> auf dem ersten Bildschirm macht dieses Speichern rückgängig.",
        },
        restoreConfirm: {
          title: "Frühere Einstellungen wiederherstellen?",
          body: "Deine Dateien kommen zurück in den Stand vor dem <strong>{what}</strong> vom {when}. Vorher wird eine Sicherung der Dateien in ihrem jetzigen Stand angelegt, also lässt sich auch das rückgängig machen.",
          replaced: "Zurückgeholt:",
          removed: "Entfernt (es gab sie vor diesem Speichern nicht):",
          confirm: "Wiederherstellen",
          showFiles: "Dateien anzeigen",
          fileEntry: "{name}: <span class=\"dialog__mono\">{path}</span>",
        },
        restored: {
          title: "Einstellungen wiederhergestellt",
          body: "Deine Dateien sind wieder im Stand vor dem <strong>{what}</strong> vom {when}.",
          note: "Auch die dabei ersetzten Dateien wurden aufbewahrt: Stellst du den neuesten Eintrag unter <strong>Frühere Einstellungen wiederherstellen</strong> wieder her, ist das rückgängig gemacht.",
        },
        restoreFailed: {
          title: "Die Dateien konnten nicht wiederhergestellt werden",
          body: "{error}",
        },
      },
    },
    keyNames: {
      Enter: "Eingabe",
      Escape: "Esc",
      Backspace: "Rücktaste",
      Space: "Leertaste",
      CapsLock: "Feststelltaste",
      PrintScreen: "Druck",
      ScrollLock: "Rollen",
      Insert: "Einfg",
      Home: "Pos1",
      PageUp: "Bild ↑",
      Delete: "Entf",
      End: "Ende",
      PageDown: "Bild ↓",
      NumLock: "Num",
      NumpadEnter: "Num Eingabe",
      NumpadDecimal: "Num ,",
      ContextMenu: "Menü",
      ControlLeft: "Strg links",
      ShiftLeft: "Umschalt links",
      AltLeft: "Alt",
      MetaLeft: "Super links",
      ControlRight: "Strg rechts",
      ShiftRight: "Umschalt rechts",
      AltRight: "Alt Gr",
      MetaRight: "Super rechts",
    },
  };
  (root.WIZARD_CATALOGUES = root.WIZARD_CATALOGUES || {})[CATALOGUE.tag] = CATALOGUE;
  if (typeof module === "object" && module.exports) module.exports = CATALOGUE;
})(typeof window !== "undefined" ? window : globalThis);
