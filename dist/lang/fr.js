// French texts of the window. Keys follow the English string table in strings.js; a key left out shows in English.
(function (root) {
  "use strict";
  const CATALOGUE = {
    tag: "fr",
    name: "Français",
    // The player is addressed with "vous", as French game launchers do; a no-break space stands
    // before ":" and a narrow one before ";", "!", "?" and inside « ».
    texts: {
      app: {
        documentTitle: "Gallowind",
        productName: "Gallowind",
      },
      access: {
        progress: {
          name: "Progression",
          value: "Question {step} sur {count}",
        },
        keyCap: "{action}\u00a0: {keyName}",
        reset: "Réinitialiser {action}",
        reduceMotion: "Réduire les animations",
      },
      common: {
        ok: "OK",
        cancel: "Annuler",
        continue: "Continuer",
        back: "Retour",
        save: "Enregistrer",
        quit: "Quitter",
        backToMenu: "Retour au menu",
        listPair: "{first} et {last}",
        listSeparator: ", ",
      },
      landing: {
        welcomeTitle: "Bienvenue\u202f!",
        lead: "Choisissez ce que vous voulez configurer.",
        mods: {
          title: "Assistant de mods",
          description: "Choisissez rapidement un préréglage et ajustez Quickforge à votre façon de jouer.",
        },
        controls: {
          title: "Commandes clavier",
          description: "Réattribuez les touches des fonctions de Quickforge.",
        },
        restore: {
          title: "Restaurer des paramètres antérieurs",
          description: "Annulez un enregistrement\u00a0: vos fichiers redeviennent tels qu’ils étaient avant.",
        },
        interrupted: {
          text: "Votre dernier enregistrement ne s’est pas terminé ({what}, {when})\u00a0: certains fichiers n’en contiennent peut-être qu’une partie.",
          button: "Remettre les fichiers comme avant",
        },
        exit: "Quitter",
        language: {
          button: "Langue\u00a0: {name}",
          title: "Langue",
          notKept: "{name} est utilisé maintenant, mais ce choix n’a pas pu être conservé pour le prochain démarrage\u00a0: {error}",
        },
      },
      error: {
        title: "Tunewright a rencontré un problème",
        startupTitle: "Tunewright n’a pas pu démarrer",
        portableAdvice: "Lancez Tunewright depuis le dossier du jeu – celui qui contient portable.txt",
        exit: "Quitter",
        folders: {
          hint: "Tunewright configure le jeu dans son dossier, celui qui contient «\u202fportable.txt\u202f». Choisissez ce dossier ou lancez Tunewright depuis celui-ci.",
          recentLead: "Dossiers de jeu déjà ouverts\u00a0:",
          choose: "Choisir le dossier du jeu…",
          chooserTitle: "Choisir le dossier du jeu",
          refused: {
            title: "Impossible d’ouvrir ce dossier",
            body: "{error}",
            chooseAgain: "Choisir à nouveau…",
          },
        },
      },
      controls: {
        title: "Commandes",
        lead: "Les touches des fonctions de Quickforge.",
        gamepadPanel: {
          title: "Manette virtuelle",
          description: "Cliquez sur une touche pour la réattribuer.",
        },
        actionsPanel: {
          title: "Actions des mods",
          description: "Cliquez sur une touche pour la réattribuer.",
        },
        inactiveNote:
          "Certaines fonctions sont désactivées. Vous pouvez quand même leur attribuer des touches, mais elles ne fonctionneront qu’une fois ces fonctions activées.",
        disabledBadge: "Désactivé",
        unsavedChanges: "Modifications non enregistrées",
        restoreDefaults: "Rétablir par défaut",
        keycap: {
          unbound: "Non attribuée",
          clickToSet: "Cliquez pour choisir une touche",
          clash: "{keyName} est aussi attribuée à {actions}.",
          reserved: "{keyName} ne peut pas être attribuée.",
        },
        fixedMouse: {
          title: "Souris (fixe\u202f; non modifiable ici)",
        },
        reset: "Réinitialiser",
        clusters: {
          virtualGamepad: "Actions en jeu",
          qfControls: "Commandes QF",
          qfCamera: "Caméra QF",
          qfHud: "HUD QF",
          qfProgression: "Progression QF",
        },
      },
      mods: {
        nav: {
          next: "Suivant",
          retry: "Réessayer",
          applying: "Application…",
          retryNote: "Paramètres non appliqués\u00a0: {error}",
          review: "Vérifier les modifications",
        },
        remembered: {
          line: "Les cartes marquées «\u202fActuel\u202f» indiquent ce que vous avez choisi lors de votre dernier enregistrement.",
          use: "Utiliser ma configuration actuelle",
          tag: "Actuel",
        },
        noVisibleStep:
          "wizard.toml n’a aucune étape à afficher en premier\u00a0: chaque étape a une condition show_if, donc aucune ne peut s’afficher avant qu’une réponse soit donnée. Retirez la condition d’au moins une étape.",
      },
      restore: {
        title: "Restaurer des paramètres antérieurs",
        lead: "Chaque enregistrement garde une copie des fichiers qu’il remplace. Restaurez-en un pour remettre ces fichiers tels qu’ils étaient avant cet enregistrement.",
        empty: "Rien à restaurer pour l’instant. Chaque enregistrement garde une copie des fichiers qu’il remplace, et elle apparaît ici.",
        restoreButton: "Restaurer",
        commands: {
          applyOutputs: "Enregistrement de l’assistant de mods",
          saveKeybinds: "Enregistrement des commandes clavier",
          resetControls: "Réinitialisation des commandes de la manette",
          restoreBackup: "Restauration",
          undoOf: "Annulation de\u00a0: {what} – {when}",
          undoOfEarlier: "Annulation d’un enregistrement antérieur",
          other: "Enregistrement ({command})",
        },
        outcomes: {
          interrupted: "Interrompu",
          failed: "Échec",
          rolledBack: "Annulé après l’échec",
        },
        files: {
          one: "{count} fichier",
          many: "{count} de fichiers",
          other: "{count} fichiers",
        },
        fileNames: {
          modSettings: "Paramètres de {mod}",
          modsList: "Les mods activés",
          keybinds: "Commandes clavier",
          controls: "Réglages de manette du jeu",
        },
        line: "{what} – {when} – {files}",
        lineWithOutcome: "{line} – {outcome}",
        time: "{day} {month} {year}, {hour}:{minute}",
        months: {
          jan: "janv.",
          feb: "févr.",
          mar: "mars",
          apr: "avr.",
          may: "mai",
          jun: "juin",
          jul: "juil.",
          aug: "août",
          sep: "sept.",
          oct: "oct.",
          nov: "nov.",
          dec: "déc.",
        },
      },
      review: {
        title: "Vérifier les modifications",
        lead: "Ce que l’enregistrement va modifier, mod par mod. Rien n’est écrit tant que vous n’enregistrez pas.",
        empty: "L’enregistrement ne modifie aucun fichier.",
        noChange: "aucune modification",
        created: "nouveau fichier",
        unreadable: "illisible\u00a0: remplacé en entier",
        notSet: "(non défini)",
        removed: "(supprimé)",
        arrow: "→",
        fromAnswer: "votre réponse",
        fromReset: "valeur par défaut rétablie",
        switchedOn: "Activé\u00a0: {mod}",
        switchedOff: "Désactivé\u00a0: {mod}",
        showFiles: "Afficher les fichiers",
        hideFiles: "Masquer les fichiers",
        keptMods: {
          one: "{count} autre mod garde ses paramètres",
          many: "{count} autres mods gardent leurs paramètres",
          other: "{count} autres mods gardent leurs paramètres",
        },
        files: {
          modsList: "Mods activés et désactivés",
        },
        values: {
          on: "Activé",
          off: "Désactivé",
          percent: "{value}\u202f%",
          emptyText: "(vide)",
          none: "aucun",
        },
      },
      gamepad: {
        buttons: {
          // The others are the names printed on the pad, the same in every language.
          dpad: "Croix",
        },
        hints: {
          move: "Déplacer",
          select: "Choisir",
          back: "Retour",
          cancel: "Annuler",
          next: "Suivant",
          save: "Enregistrer",
          steps: "Étape précédente / suivante",
          previousStep: "Étape précédente",
        },
      },
      dialogs: {
        controlsChanged: {
          title: "Les commandes du jeu ont été modifiées",
          body: "Les réglages de manette du jeu ne sont pas ceux dont Quickforge a besoin. «\u202fContinuer\u202f» les remet aux valeurs par défaut de Quickforge – vos touches du clavier aussi – avant que vous ne choisissiez à nouveau vos touches.",
        },
        setKey: {
          title: "Choisir une touche\u00a0: {label}",
          hint: "Appuyez sur une touche",
          note: "Échap pour annuler<br />Retour arrière pour effacer",
          gamepadNote: "Une manette ne peut pas saisir de touches\u00a0: appuyez sur la nouvelle touche sur un clavier.<br />B pour annuler",
        },
        unsavedChanges: {
          title: "Modifications non enregistrées",
          body: "Si vous quittez maintenant, vos modifications seront perdues.",
          discard: "Abandonner les modifications",
          stay: "Continuer à modifier",
        },
        unsavedAnswers: {
          title: "Quitter sans enregistrer\u202f?",
          body: "Vos réponses n’ont pas été enregistrées. Si vous quittez maintenant, elles seront oubliées\u202f; vos mods gardent leurs paramètres actuels.",
          leave: "Quitter sans enregistrer",
          stay: "Continuer à répondre",
        },
        settingsWillReset: {
          title: "Vos paramètres personnalisés seront perdus",
          body: "Lancer l’assistant remettra tous les paramètres de vos mods aux valeurs par défaut de Quickforge.",
          showDetails: "Afficher les détails",
          details: "Ces paramètres diffèrent des valeurs par défaut et seront réinitialisés\u00a0:",
          detailsEntry: "<strong>{mod}</strong>\u00a0: {options}",
          unreadable: "Ces fichiers de paramètres sont illisibles et seront remplacés\u202f; une copie de chacun est conservée\u00a0:",
          unreadableEntry: "<strong>{mod}</strong>\u00a0: {file}",
          unreadableMod: "<strong>{mod}</strong>",
          showFiles: "Afficher les fichiers",
          fileEntry: "{file}\u00a0: {options}",
        },
        reviewFailed: {
          title: "Impossible de vérifier les modifications",
          body: "{error}",
        },
        keyInUse: {
          title: "Touche déjà utilisée",
          body: '<strong class="dialog__mono">{keyName}</strong> est déjà attribuée à <strong>{label}</strong> ({category}).',
          swap: "Échanger",
          unbindOther: "Retirer la touche de {label}",
        },
        reservedKey: {
          title: "Touche réservée",
          gamepadBody:
            '<strong class="dialog__mono">{keyName}</strong> est l’attribution fixe de la manette virtuelle pour le bouton <strong>{button}</strong>.<br />Vous ne pouvez pas la réattribuer pour l’instant.',
          systemBody: '<strong class="dialog__mono">{keyName}</strong> ne peut pas être attribuée.',
        },
        bindingsUnreadable: {
          title: "Impossible de lire les touches enregistrées",
          body: "{error}<br />Les touches par défaut sont affichées jusqu’à votre prochain enregistrement.",
        },
        bindingsSaveFailed: {
          title: "Impossible d’enregistrer les touches",
          body: "{error}",
          duplicate:
            '<strong class="dialog__mono">{keyName}</strong> est utilisée par {actions}\u00a0: attribuez une autre touche à l’une d’elles, puis enregistrez à nouveau.',
          reserved:
            '<strong class="dialog__mono">{keyName}</strong> ne peut pas être attribuée\u00a0: attribuez une autre touche à {actions}, puis enregistrez à nouveau.',
        },
        bindingsSaved: {
          title: "Paramètres appliqués",
          body: "Vos touches ont été appliquées.",
        },
        bindingsUnchanged: {
          title: "Rien à enregistrer",
          body: "Aucune touche n’a changé depuis le dernier enregistrement\u00a0: rien n’a été écrit.",
        },
        modSettingsFailed: {
          title: "Impossible d’appliquer les paramètres",
          body: "{error}",
        },
        modSettingsApplied: {
          title: "Paramètres appliqués",
          body: "La plupart des mods proposent d’autres paramètres que cet assistant ne couvre pas. En jeu, appuyez sur <strong>Échap</strong> et choisissez <strong>Mods</strong> pour les modifier.<br /><br />C’est aussi le bon moment pour configurer les touches des fonctions de Quickforge\u202f!",
          configureHotkeys: "Configurer les touches",
        },
        backupKept: {
          note: "Une sauvegarde de vos fichiers précédents a été conservée\u00a0: <strong>Restaurer des paramètres antérieurs</strong> sur le premier écran annule cet enregistrement.",
        },
        restoreConfirm: {
          title: "Restaurer des paramètres antérieurs\u202f?",
          body: "Vos fichiers reviennent à leur état d’avant cette opération\u00a0: <strong>{what}</strong> du {when}. Une sauvegarde des fichiers dans leur état actuel est conservée d’abord\u00a0: vous pourrez donc aussi annuler cette restauration.",
          replaced: "Remis en place\u00a0:",
          removed: "Supprimés (ils n’existaient pas avant cet enregistrement)\u00a0:",
          confirm: "Restaurer",
          showFiles: "Afficher les fichiers",
          fileEntry: "{name}\u00a0: <span class=\"dialog__mono\">{path}</span>",
        },
        restored: {
          title: "Paramètres restaurés",
          body: "Vos fichiers sont revenus à leur état d’avant cette opération\u00a0: <strong>{what}</strong> du {when}.",
          note: "Les fichiers ainsi remplacés ont aussi été conservés\u00a0: restaurer l’entrée la plus récente de <strong>Restaurer des paramètres antérieurs</strong> annule cette restauration.",
        },
        restoreFailed: {
          title: "Impossible de restaurer les fichiers",
          body: "{error}",
        },
      },
    },
    keyNames: {
      Enter: "Entrée",
      Escape: "Échap",
      Backspace: "Retour arrière",
      Space: "Espace",
      CapsLock: "Verr. maj",
      PrintScreen: "Impr. écran",
      ScrollLock: "Arrêt défil",
      Insert: "Inser",
      Home: "Début",
      PageUp: "Page préc.",
      Delete: "Suppr",
      End: "Fin",
      PageDown: "Page suiv.",
      NumLock: "Verr. num",
      NumpadEnter: "Num Entrée",
      ControlLeft: "Ctrl gauche",
      ShiftLeft: "Maj gauche",
      AltLeft: "Alt",
      MetaLeft: "Super gauche",
      ControlRight: "Ctrl droite",
      ShiftRight: "Maj droite",
      AltRight: "Alt Gr",
      MetaRight: "Super droite",
    },
  };
  (root.WIZARD_CATALOGUES = root.WIZARD_CATALOGUES || {})[CATALOGUE.tag] = CATALOGUE;
  if (typeof module === "object" && module.exports) module.exports = CATALOGUE;
})(typeof window !== "undefined" ? window : globalThis);
