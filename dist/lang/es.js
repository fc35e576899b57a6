// Spanish texts of the window. Keys follow the English string table in strings.js; a key left out shows in English.
(function (root) {
  "use strict";
  const CATALOGUE = {
    tag: "es",
    name: "Español",
    // Spanish of Spain, the player addressed with "tú" as Spanish game launchers do; quotes are « ».
    texts: {
      app: {
        documentTitle: "Gallowind",
        productName: "Gallowind",
      },
      access: {
        progress: {
          name: "Progreso",
          value: "Pregunta {step} de {count}",
        },
        keyCap: "{action}: {keyName}",
        reset: "Restablecer {action}",
        reduceMotion: "Reducir movimiento",
      },
      common: {
        ok: "Aceptar",
        cancel: "Cancelar",
        continue: "Continuar",
        back: "Atrás",
        save: "Guardar",
        quit: "Salir",
        backToMenu: "Volver al menú",
        listPair: "{first} y {last}",
        listSeparator: ", ",
      },
      landing: {
        welcomeTitle: "¡Te damos la bienvenida!",
        lead: "Elige qué quieres configurar.",
        mods: {
          title: "Asistente de mods",
          description: "Elige un preajuste en un momento y afina cómo se juega con Quickforge.",
        },
        controls: {
          title: "Controles de teclado",
          description: "Reasigna las teclas de las funciones de Quickforge.",
        },
        restore: {
          title: "Restaurar ajustes anteriores",
          description: "Deshaz un guardado: tus archivos vuelven a estar como antes de él.",
        },
        interrupted: {
          text: "Tu último guardado no terminó ({what}, {when}), así que puede que algunos archivos solo tengan una parte.",
          button: "Dejar los archivos como estaban",
        },
        exit: "Salir",
        language: {
          button: "Idioma: {name}",
          title: "Idioma",
          notKept: "Ahora se usa {name}, pero no se ha podido guardar para el próximo inicio: {error}",
        },
      },
      error: {
        title: "Tunewright ha encontrado un problema",
        startupTitle: "Tunewright no ha podido iniciarse",
        portableAdvice: "Inicia Tunewright desde la carpeta del juego, la que contiene portable.txt",
        exit: "Salir",
        folders: {
          hint: "Tunewright configura el juego en su carpeta, la que contiene «portable.txt». Elige esa carpeta o inicia Tunewright desde ella.",
          recentLead: "Carpetas del juego abiertas antes:",
          choose: "Elegir la carpeta del juego…",
          chooserTitle: "Elegir la carpeta del juego",
          refused: {
            title: "No se puede abrir esta carpeta",
            body: "{error}",
            chooseAgain: "Elegir otra vez…",
          },
        },
      },
      controls: {
        title: "Controles",
        lead: "Las teclas de las funciones de Quickforge.",
        gamepadPanel: {
          title: "Mando virtual",
          description: "Haz clic en una tecla para reasignarla.",
        },
        actionsPanel: {
          title: "Acciones de mods",
          description: "Haz clic en una tecla para reasignarla.",
        },
        inactiveNote:
          "Algunas funciones están desactivadas. Puedes asignarles teclas igualmente, pero no funcionarán hasta que actives esas funciones.",
        disabledBadge: "Desactivado",
        unsavedChanges: "Cambios sin guardar",
        restoreDefaults: "Restablecer predeterminados",
        keycap: {
          unbound: "Sin asignar",
          clickToSet: "Haz clic para asignar",
          clash: "{keyName} también está asignada a {actions}.",
          reserved: "{keyName} no se puede asignar.",
        },
        fixedMouse: {
          title: "Ratón (fijo; no se puede reasignar aquí)",
        },
        reset: "Restablecer",
        clusters: {
          virtualGamepad: "Acciones en el juego",
          qfControls: "Controles QF",
          qfCamera: "Cámara QF",
          qfHud: "HUD QF",
          qfProgression: "Progreso QF",
        },
      },
      mods: {
        nav: {
          next: "Siguiente",
          retry: "Reintentar",
          applying: "Aplicando…",
          retryNote: "Ajustes no aplicados: {error}",
          review: "Revisar cambios",
        },
        remembered: {
          line: "Las tarjetas marcadas como «Actual» son lo que elegiste en tu último guardado.",
          use: "Usar mi configuración actual",
          tag: "Actual",
        },
        noVisibleStep:
          "wizard.toml no tiene ningún paso que mostrar primero: cada paso tiene una condición show_if, así que ninguno puede mostrarse antes de que haya una respuesta. Deja al menos un paso sin condición.",
      },
      restore: {
        title: "Restaurar ajustes anteriores",
        lead: "Cada guardado conserva una copia de los archivos que reemplaza. Restaura una para dejar esos archivos como estaban antes de ese guardado.",
        empty: "Todavía no hay nada que restaurar. Cada guardado conserva una copia de los archivos que reemplaza, y la verás aquí.",
        restoreButton: "Restaurar",
        commands: {
          applyOutputs: "Guardado del asistente de mods",
          saveKeybinds: "Guardado de los controles de teclado",
          resetControls: "Restablecimiento de los controles del mando",
          restoreBackup: "Restauración",
          undoOf: "Deshacer: {what} — {when}",
          undoOfEarlier: "Deshacer un guardado anterior",
          other: "Guardado ({command})",
        },
        outcomes: {
          interrupted: "Interrumpido",
          failed: "Fallido",
          rolledBack: "Deshecho al fallar",
        },
        files: {
          one: "{count} archivo",
          many: "{count} de archivos",
          other: "{count} archivos",
        },
        fileNames: {
          modSettings: "Ajustes de {mod}",
          modsList: "Qué mods están activados",
          keybinds: "Controles de teclado",
          controls: "Ajustes de mando del juego",
        },
        line: "{what} — {when} — {files}",
        lineWithOutcome: "{line} — {outcome}",
        time: "{day} {month} {year}, {hour}:{minute}",
        months: {
          jan: "ene",
          feb: "feb",
          mar: "mar",
          apr: "abr",
          may: "may",
          jun: "jun",
          jul: "jul",
          aug: "ago",
          sep: "sept",
          oct: "oct",
          nov: "nov",
          dec: "dic",
        },
      },
      review: {
        title: "Revisar cambios",
        lead: "Lo que cambiará al guardar, mod por mod. No se escribe nada hasta que guardes.",
        empty: "Guardar no cambia ningún archivo.",
        noChange: "sin cambios",
        created: "archivo nuevo",
        unreadable: "ilegible: se reemplaza entero",
        notSet: "(sin definir)",
        removed: "(eliminado)",
        arrow: "→",
        fromAnswer: "tu respuesta",
        fromReset: "restablecido al predeterminado",
        switchedOn: "Activado: {mod}",
        switchedOff: "Desactivado: {mod}",
        showFiles: "Mostrar archivos",
        hideFiles: "Ocultar archivos",
        keptMods: {
          one: "{count} mod más mantiene sus ajustes",
          many: "Otros {count} de mods mantienen sus ajustes",
          other: "Otros {count} mods mantienen sus ajustes",
        },
        files: {
          modsList: "Mods activados y desactivados",
        },
        values: {
          on: "Activado",
          off: "Desactivado",
          percent: "{value}\u00a0%",
          emptyText: "(vacío)",
          none: "ninguno",
        },
      },
      gamepad: {
        buttons: {
          // The others are the names printed on the pad, the same in every language.
          dpad: "Cruceta",
        },
        hints: {
          move: "Mover",
          select: "Seleccionar",
          back: "Atrás",
          cancel: "Cancelar",
          next: "Siguiente",
          save: "Guardar",
          steps: "Paso anterior / siguiente",
          previousStep: "Paso anterior",
        },
      },
      dialogs: {
        controlsChanged: {
          title: "Se han cambiado los controles del juego",
          body: "Los ajustes de mando del juego no son los que necesita Quickforge. «Continuar» los devuelve a los valores predeterminados de Quickforge (también tus teclas del teclado) antes de que vuelvas a asignar tus teclas.",
        },
        setKey: {
          title: "Asignar tecla: {label}",
          hint: "Pulsa cualquier tecla",
          note: "Esc para cancelar<br />Retroceso para borrar",
          gamepadNote: "Un mando no puede escribir teclas: pulsa la nueva tecla en un teclado.<br />B para cancelar",
        },
        unsavedChanges: {
          title: "Cambios sin guardar",
          body: "Si sales ahora, se descartarán tus cambios.",
          discard: "Descartar cambios",
          stay: "Seguir editando",
        },
        unsavedAnswers: {
          title: "¿Salir sin guardar?",
          body: "Tus respuestas no se han guardado. Si sales ahora, se perderán; tus mods mantienen los ajustes que tienen.",
          leave: "Salir sin guardar",
          stay: "Seguir respondiendo",
        },
        settingsWillReset: {
          title: "Se perderán tus ajustes personalizados",
          body: "Al iniciar el asistente, todos los ajustes de tus mods volverán a los valores predeterminados de Quickforge.",
          showDetails: "Mostrar detalles",
          details: "Estos ajustes no son los predeterminados y se restablecerán:",
          detailsEntry: "<strong>{mod}</strong>: {options}",
          unreadable: "Estos archivos de ajustes no se pueden leer y se reemplazarán; se guarda una copia de cada uno:",
          unreadableEntry: "<strong>{mod}</strong>: {file}",
          unreadableMod: "<strong>{mod}</strong>",
          showFiles: "Mostrar archivos",
          fileEntry: "{file}: {options}",
        },
        reviewFailed: {
          title: "No se han podido revisar los cambios",
          body: "{error}",
        },
        keyInUse: {
          title: "Tecla ya en uso",
          body: '<strong class="dialog__mono">{keyName}</strong> ya está asignada a <strong>{label}</strong> ({category}).',
          swap: "Intercambiar",
          unbindOther: "Quitar la tecla a {label}",
        },
        reservedKey: {
          title: "Tecla reservada",
          gamepadBody:
            '<strong class="dialog__mono">{keyName}</strong> es la asignación fija del mando virtual para el botón <strong>{button}</strong>.<br />Por ahora no puedes reasignarla.',
          systemBody: '<strong class="dialog__mono">{keyName}</strong> no se puede asignar.',
        },
        bindingsUnreadable: {
          title: "No se han podido leer las teclas guardadas",
          body: "{error}<br />Se muestran las predeterminadas hasta que guardes.",
        },
        bindingsSaveFailed: {
          title: "No se han podido guardar las teclas",
          body: "{error}",
          duplicate:
            '<strong class="dialog__mono">{keyName}</strong> está asignada a {actions}: asigna otra tecla a una de esas acciones y vuelve a guardar.',
          reserved:
            '<strong class="dialog__mono">{keyName}</strong> no se puede asignar: asigna otra tecla a {actions} y vuelve a guardar.',
        },
        bindingsSaved: {
          title: "Ajustes aplicados",
          body: "Se han aplicado tus teclas.",
        },
        bindingsUnchanged: {
          title: "Nada que guardar",
          body: "No ha cambiado ninguna tecla desde el último guardado, así que no se ha escrito nada.",
        },
        modSettingsFailed: {
          title: "No se han podido aplicar los ajustes",
          body: "{error}",
        },
        modSettingsApplied: {
          title: "Ajustes aplicados",
          body: "La mayoría de los mods tienen más ajustes que este asistente no cubre. Pulsa <strong>ESC</strong> durante la partida y elige <strong>Mods</strong> para cambiarlos.<br /><br />¡También es un buen momento para configurar las teclas de las funciones de Quickforge!",
          configureHotkeys: "Configurar teclas",
        },
        backupKept: {
          note: "Se ha guardado una copia de seguridad de tus archivos anteriores: <strong>Restaurar ajustes anteriores</strong> en la primera pantalla deshace este guardado.",
        },
        restoreConfirm: {
          title: "¿Restaurar ajustes anteriores?",
          body: "Tus archivos vuelven a estar como antes de esta operación: <strong>{what}</strong> del {when}. Antes se guarda una copia de seguridad de los archivos tal como están ahora, así que esto también se puede deshacer.",
          replaced: "Se recuperan:",
          removed: "Se eliminan (no existían antes de ese guardado):",
          confirm: "Restaurar",
          showFiles: "Mostrar archivos",
          fileEntry: "{name}: <span class=\"dialog__mono\">{path}</span>",
        },
        restored: {
          title: "Ajustes restaurados",
          body: "Tus archivos están como antes de esta operación: <strong>{what}</strong> del {when}.",
          note: "Los archivos que esto ha reemplazado también se han guardado: restaurar la entrada más reciente de <strong>Restaurar ajustes anteriores</strong> lo deshace.",
        },
        restoreFailed: {
          title: "No se han podido restaurar los archivos",
          body: "{error}",
        },
      },
    },
    keyNames: {
      Enter: "Intro",
      Escape: "Esc",
      Backspace: "Retroceso",
      Space: "Espacio",
      CapsLock: "Bloq Mayús",
      PrintScreen: "Impr Pant",
      ScrollLock: "Bloq Despl",
      Pause: "Pausa",
      Home: "Inicio",
      PageUp: "Re Pág",
      Delete: "Supr",
      End: "Fin",
      PageDown: "Av Pág",
      NumLock: "Bloq Num",
      NumpadEnter: "Num Intro",
      ContextMenu: "Menú",
      ControlLeft: "Ctrl izq.",
      ShiftLeft: "Mayús izq.",
      AltLeft: "Alt",
      MetaLeft: "Super izq.",
      ControlRight: "Ctrl der.",
      ShiftRight: "Mayús der.",
      AltRight: "Alt Gr",
      MetaRight: "Super der.",
    },
  };
  (root.WIZARD_CATALOGUES = root.WIZARD_CATALOGUES || {})[CATALOGUE.tag] = CATALOGUE;
  if (typeof module === "object" && module.exports) module.exports = CATALOGUE;
})(typeof window !== "undefined" ? window : globalThis);
