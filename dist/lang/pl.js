// Polish texts of the window. Keys follow the English string table in strings.js; a key left out shows in English.
(function (root) {
  "use strict";
  const CATALOGUE = {
    tag: "pl",
    name: "Polski",
    texts: {
      app: {
        documentTitle: "Gallowind",
        productName: "Gallowind",
      },
      access: {
        progress: {
          name: "Postęp",
          value: "Pytanie {step} z {count}",
        },
        keyCap: "{action}: {keyName}",
        reset: "Resetuj: {action}",
        reduceMotion: "Ogranicz ruch",
      },
      common: {
        ok: "OK",
        cancel: "Anuluj",
        continue: "Kontynuuj",
        back: "Wstecz",
        save: "Zapisz",
        quit: "Wyjdź",
        backToMenu: "Wróć do menu",
        listPair: "{first} i {last}",
        listSeparator: ", ",
      },
      landing: {
        welcomeTitle: "Witaj!",
        lead: "Wybierz, co chcesz skonfigurować.",
        mods: {
          title: "Kreator modów",
          description: "Szybko wybierz preset i dopasuj działanie Quickforge.",
        },
        controls: {
          title: "Sterowanie klawiaturą",
          description: "Zmień przypisania klawiszy dla funkcji Quickforge.",
        },
        restore: {
          title: "Przywróć wcześniejsze ustawienia",
          description: "Cofnij zapis: przywróć pliki do stanu sprzed niego.",
        },
        interrupted: {
          text: "Twój ostatni zapis nie został dokończony ({what}, {when}), więc niektóre pliki mogą zawierać tylko jego część.",
          button: "Przywróć pliki do poprzedniego stanu",
        },
        exit: "Wyjdź",
        language: {
          button: "Język: {name}",
          title: "Język",
          notKept: "Teraz używany jest język {name}, ale nie udało się go zapamiętać na następne uruchomienie: {error}",
        },
      },
      error: {
        title: "Tunewright napotkał problem",
        startupTitle: "Nie udało się uruchomić Tunewright",
        portableAdvice: "Uruchom Tunewright z folderu gry – tego, w którym jest portable.txt",
        exit: "Wyjdź",
        folders: {
          hint: "Tunewright konfiguruje grę w jej folderze – tym, w którym jest „portable.txt”. Wybierz ten folder albo uruchom Tunewright z jego wnętrza.",
          recentLead: "Wcześniej otwierane foldery gry:",
          choose: "Wybierz folder gry…",
          chooserTitle: "Wybierz folder gry",
          refused: {
            title: "Nie można otworzyć tego folderu",
            body: "{error}",
            chooseAgain: "Wybierz ponownie…",
          },
        },
      },
      controls: {
        title: "Sterowanie",
        lead: "Przypisania klawiszy dla funkcji Quickforge.",
        gamepadPanel: {
          title: "Wirtualny pad",
          description: "Kliknij klawisz, aby zmienić przypisanie.",
        },
        actionsPanel: {
          title: "Akcje modów",
          description: "Kliknij klawisz, aby zmienić przypisanie.",
        },
        inactiveNote:
          "Niektóre funkcje są wyłączone. Nadal możesz przypisać im klawisze, ale zadziałają dopiero po włączeniu tych funkcji.",
        disabledBadge: "Wyłączone",
        unsavedChanges: "Niezapisane zmiany",
        restoreDefaults: "Przywróć domyślne",
        keycap: {
          unbound: "Nieprzypisany",
          clickToSet: "Kliknij, aby ustawić klawisz",
          clash: "{keyName} jest też używany przez: {actions}.",
          reserved: "Klawisza {keyName} nie można przypisać.",
        },
        fixedMouse: {
          title: "Mysz (przypisanie stałe, nie do zmiany tutaj)",
        },
        reset: "Resetuj",
        clusters: {
          virtualGamepad: "Akcje w grze",
          qfControls: "Sterowanie QF",
          qfCamera: "Kamera QF",
          qfHud: "HUD QF",
          qfProgression: "Postęp QF",
        },
      },
      mods: {
        nav: {
          next: "Dalej",
          retry: "Spróbuj ponownie",
          applying: "Zapisywanie…",
          retryNote: "Nie zastosowano ustawień: {error}",
          review: "Przejrzyj zmiany",
        },
        remembered: {
          line: "Karty oznaczone jako „Aktualne” to twoje wybory z ostatniego zapisu.",
          use: "Użyj mojej obecnej konfiguracji",
          tag: "Aktualne",
        },
        noVisibleStep:
          "wizard.toml nie ma kroku, który można pokazać jako pierwszy: każdy krok ma warunek show_if, więc żadnego nie da się pokazać przed udzieleniem odpowiedzi. Usuń warunek z co najmniej jednego kroku.",
      },
      restore: {
        title: "Przywróć wcześniejsze ustawienia",
        lead: "Każdy zapis zachowuje kopię plików, które zastępuje. Przywróć jedną z nich, aby te pliki wróciły do stanu sprzed tamtego zapisu.",
        empty: "Nie ma jeszcze nic do przywrócenia. Każdy zapis zachowuje kopię plików, które zastępuje, i pojawia się ona tutaj.",
        restoreButton: "Przywróć",
        commands: {
          applyOutputs: "Zapis kreatora modów",
          saveKeybinds: "Zapis sterowania klawiaturą",
          resetControls: "Reset mapowania kontrolera",
          restoreBackup: "Przywrócenie",
          undoOf: "Cofnięcie: {what} – {when}",
          undoOfEarlier: "Cofnięcie wcześniejszego zapisu",
          other: "Zapis ({command})",
        },
        outcomes: {
          interrupted: "Przerwany",
          failed: "Nieudany",
          rolledBack: "Cofnięty po błędzie",
        },
        files: {
          one: "{count} plik",
          few: "{count} pliki",
          many: "{count} plików",
          other: "{count} pliku",
        },
        fileNames: {
          modSettings: "Ustawienia: {mod}",
          modsList: "Które mody są włączone",
          keybinds: "Sterowanie klawiaturą",
          controls: "Ustawienia kontrolera w grze",
        },
        line: "{what} – {when} – {files}",
        lineWithOutcome: "{line} – {outcome}",
        time: "{day} {month} {year}, {hour}:{minute}",
        months: {
          jan: "sty",
          feb: "lut",
          mar: "mar",
          apr: "kwi",
          may: "maj",
          jun: "cze",
          jul: "lip",
          aug: "sie",
          sep: "wrz",
          oct: "paź",
          nov: "lis",
          dec: "gru",
        },
      },
      review: {
        title: "Przejrzyj zmiany",
        lead: "Co zmieni zapis, mod po modzie. Dopóki nie zapiszesz, nic nie zostanie zmienione.",
        empty: "Zapis nie zmieni żadnego pliku.",
        noChange: "bez zmian",
        created: "nowy plik",
        unreadable: "nieczytelny: zostanie zastąpiony w całości",
        notSet: "(nie ustawiono)",
        removed: "(usunięto)",
        arrow: "→",
        fromAnswer: "twoja odpowiedź",
        fromReset: "przywrócono domyślne",
        switchedOn: "Włączono: {mod}",
        switchedOff: "Wyłączono: {mod}",
        showFiles: "Pokaż pliki",
        hideFiles: "Ukryj pliki",
        keptMods: {
          one: "{count} inny mod zachowuje swoje ustawienia",
          few: "{count} inne mody zachowują swoje ustawienia",
          many: "{count} innych modów zachowuje swoje ustawienia",
          other: "{count} innego moda zachowuje swoje ustawienia",
        },
        files: {
          modsList: "Włączone i wyłączone mody",
        },
        values: {
          on: "Włączone",
          off: "Wyłączone",
          percent: "{value}%",
          emptyText: "(puste)",
          none: "brak",
        },
      },
      gamepad: {
        // The other buttons go by the letters and words the pad itself prints, as in English.
        buttons: {
          dpad: "Krzyżak",
        },
        hints: {
          move: "Ruch",
          select: "Wybierz",
          back: "Wstecz",
          cancel: "Anuluj",
          next: "Dalej",
          save: "Zapisz",
          steps: "Poprzedni / następny krok",
          previousStep: "Poprzedni krok",
        },
      },
      dialogs: {
        controlsChanged: {
          title: "Sterowanie gry zostało zmienione",
          body: "Ustawienia kontrolera w grze nie są tymi, których potrzebuje Quickforge. „Kontynuuj” przywróci domyślne ustawienia Quickforge – także klawisze klawiatury – zanim znów ustawisz swoje klawisze.",
        },
        setKey: {
          title: "Ustaw klawisz: {label}",
          hint: "Naciśnij dowolny klawisz",
          note: "Esc, aby anulować<br />Backspace, aby wyczyścić",
          gamepadNote: "Pad nie wpisze klawisza: naciśnij nowy klawisz na klawiaturze.<br />B, aby anulować",
        },
        unsavedChanges: {
          title: "Niezapisane zmiany",
          body: "Jeśli teraz wyjdziesz, twoje zmiany przepadną.",
          discard: "Odrzuć zmiany",
          stay: "Edytuj dalej",
        },
        unsavedAnswers: {
          title: "Wyjść bez zapisywania?",
          body: "Twoje odpowiedzi nie zostały zapisane. Jeśli teraz wyjdziesz, przepadną; mody zachowają obecne ustawienia.",
          leave: "Wyjdź bez zapisywania",
          stay: "Odpowiadaj dalej",
        },
        settingsWillReset: {
          title: "Własne ustawienia zostaną utracone",
          body: "Uruchomienie kreatora przywróci wszystkie ustawienia modów do domyślnych ustawień Quickforge.",
          showDetails: "Pokaż szczegóły",
          details: "Te ustawienia różnią się od domyślnych i zostaną zresetowane:",
          detailsEntry: "<strong>{mod}</strong>: {options}",
          unreadable: "Tych plików ustawień nie da się odczytać, więc zostaną zastąpione; kopia każdego z nich zostanie zachowana:",
          unreadableEntry: "<strong>{mod}</strong>: {file}",
          unreadableMod: "<strong>{mod}</strong>",
          showFiles: "Pokaż pliki",
          fileEntry: "{file}: {options}",
        },
        reviewFailed: {
          title: "Nie udało się przejrzeć zmian",
          body: "{error}",
        },
        keyInUse: {
          title: "Klawisz jest już zajęty",
          body: 'Klawisz <strong class="dialog__mono">{keyName}</strong> jest już przypisany do akcji <strong>{label}</strong> ({category}).',
          swap: "Zamień",
          unbindOther: "Usuń przypisanie: {label}",
        },
        reservedKey: {
          title: "Zarezerwowany klawisz",
          gamepadBody:
            'Klawisz <strong class="dialog__mono">{keyName}</strong> jest na stałe przypisany do przycisku <strong>{button}</strong> wirtualnego pada.<br />Obecnie nie można go zmienić.',
          systemBody: 'Klawisza <strong class="dialog__mono">{keyName}</strong> nie można przypisać.',
        },
        bindingsUnreadable: {
          title: "Nie udało się odczytać zapisanych przypisań",
          body: "{error}<br />Do czasu zapisu widzisz ustawienia domyślne.",
        },
        bindingsSaveFailed: {
          title: "Nie udało się zapisać przypisań",
          body: "{error}",
          duplicate:
            'Klawisz <strong class="dialog__mono">{keyName}</strong> jest używany przez: {actions}. Przypisz jednej z tych akcji inny klawisz i zapisz ponownie.',
          reserved:
            'Klawisza <strong class="dialog__mono">{keyName}</strong> nie można przypisać. Wybierz inny klawisz dla: {actions}, a potem zapisz ponownie.',
        },
        bindingsSaved: {
          title: "Ustawienia zastosowane",
          body: "Twoje przypisania zostały zastosowane.",
        },
        bindingsUnchanged: {
          title: "Nie ma czego zapisać",
          body: "Od ostatniego zapisu nie zmienił się żaden klawisz, więc nic nie zostało zapisane.",
        },
        modSettingsFailed: {
          title: "Nie udało się zastosować ustawień",
          body: "{error}",
        },
        modSettingsApplied: {
          title: "Ustawienia zastosowane",
          body: "Większość modów ma dodatkowe ustawienia, których ten kreator nie obejmuje. Aby je zmienić, naciśnij w trakcie gry <strong>ESC</strong> i wybierz <strong>Mods</strong>.<br /><br />To też dobry moment, by ustawić klawisze dla funkcji Quickforge!",
          configureHotkeys: "Ustaw klawisze",
        },
        backupKept: {
          note: "Kopia zapasowa poprzednich plików została zachowana: <strong>Przywróć wcześniejsze ustawienia</strong> na pierwszym ekranie cofnie ten zapis.",
        },
        restoreConfirm: {
          title: "Przywrócić wcześniejsze ustawienia?",
          body: "Twoje pliki wrócą do stanu sprzed operacji <strong>{what}</strong> z {when}. Najpierw zostanie zachowana kopia plików w obecnym stanie, więc i to będzie można cofnąć.",
          replaced: "Przywrócone:",
          removed: "Usunięte (nie istniały przed tamtym zapisem):",
          confirm: "Przywróć",
          showFiles: "Pokaż pliki",
          fileEntry: "{name}: <span class=\"dialog__mono\">{path}</span>",
        },
        restored: {
          title: "Ustawienia przywrócone",
          body: "Twoje pliki wróciły do stanu sprzed operacji <strong>{what}</strong> z {when}.",
          note: "Zastąpione teraz pliki też zostały zachowane: przywrócenie najnowszego wpisu w <strong>Przywróć wcześniejsze ustawienia</strong> cofnie tę operację.",
        },
        restoreFailed: {
          title: "Nie udało się przywrócić plików",
          body: "{error}",
        },
      },
    },
    // Polish keyboards print the English names; only the spoken words differ.
    keyNames: {
      Space: "Spacja",
      ControlLeft: "Lewy Ctrl",
      ControlRight: "Prawy Ctrl",
      ShiftLeft: "Lewy Shift",
      ShiftRight: "Prawy Shift",
      AltLeft: "Lewy Alt",
      AltRight: "Prawy Alt",
      MetaLeft: "Lewy Super",
      MetaRight: "Prawy Super",
    },
  };
  (root.WIZARD_CATALOGUES = root.WIZARD_CATALOGUES || {})[CATALOGUE.tag] = CATALOGUE;
  if (typeof module === "object" && module.exports) module.exports = CATALOGUE;
})(typeof window !== "undefined" ? window : globalThis);
