// Brazilian Portuguese texts of the window. Keys follow the English string table in strings.js; a key left out shows in English.
(function (root) {
  "use strict";
  const CATALOGUE = {
    tag: "pt-BR",
    name: "Português (Brasil)",
    // The player is addressed with "você", as Brazilian game launchers do; quotes are “ ”.
    texts: {
      app: {
        documentTitle: "Gallowind",
        productName: "Gallowind",
      },
      access: {
        progress: {
          name: "Progresso",
          value: "Pergunta {step} de {count}",
        },
        keyCap: "{action}: {keyName}",
        reset: "Redefinir {action}",
        reduceMotion: "Reduzir movimento",
      },
      common: {
        ok: "OK",
        cancel: "Cancelar",
        continue: "Continuar",
        back: "Voltar",
        save: "Salvar",
        quit: "Sair",
        backToMenu: "Voltar ao menu",
        listPair: "{first} e {last}",
        listSeparator: ", ",
      },
      landing: {
        welcomeTitle: "Boas-vindas!",
        lead: "Escolha o que você quer configurar.",
        mods: {
          title: "Assistente de mods",
          description: "Escolha rápido uma predefinição e ajuste como o Quickforge funciona no jogo.",
        },
        controls: {
          title: "Controles do teclado",
          description: "Mude as teclas dos recursos do Quickforge.",
        },
        restore: {
          title: "Restaurar configurações anteriores",
          description: "Desfaça um salvamento: seus arquivos voltam a ser como eram antes dele.",
        },
        interrupted: {
          text: "Seu último salvamento não terminou ({what}, {when}), então alguns arquivos podem ter só uma parte dele.",
          button: "Deixar os arquivos como eram",
        },
        exit: "Sair",
        language: {
          button: "Idioma: {name}",
          title: "Idioma",
          notKept: "{name} está em uso agora, mas não foi possível guardar a escolha para a próxima vez: {error}",
        },
      },
      error: {
        title: "O Tunewright encontrou um problema",
        startupTitle: "Não foi possível iniciar o Tunewright",
        portableAdvice: "Inicie o Tunewright pela pasta do jogo — a que contém o portable.txt",
        exit: "Sair",
        folders: {
          hint: "O Tunewright configura o jogo na pasta dele, a que contém o “portable.txt”. Escolha essa pasta ou inicie o Tunewright de dentro dela.",
          recentLead: "Pastas do jogo abertas antes:",
          choose: "Escolher a pasta do jogo…",
          chooserTitle: "Escolher a pasta do jogo",
          refused: {
            title: "Não é possível abrir esta pasta",
            body: "{error}",
            chooseAgain: "Escolher de novo…",
          },
        },
      },
      controls: {
        title: "Controles",
        lead: "As teclas dos recursos do Quickforge.",
        gamepadPanel: {
          title: "Controle virtual",
          description: "Clique em uma tecla para mudá-la.",
        },
        actionsPanel: {
          title: "Ações dos mods",
          description: "Clique em uma tecla para mudá-la.",
        },
        inactiveNote:
          "Alguns recursos estão desativados. Você ainda pode atribuir teclas a eles, mas elas só vão funcionar quando você ativar esses recursos.",
        disabledBadge: "Desativado",
        unsavedChanges: "Alterações não salvas",
        restoreDefaults: "Restaurar padrões",
        keycap: {
          unbound: "Sem tecla",
          clickToSet: "Clique para definir a tecla",
          clash: "{keyName} também é usada por {actions}.",
          reserved: "{keyName} não pode ser atribuída.",
        },
        fixedMouse: {
          title: "Mouse (fixo; não dá para mudar aqui)",
        },
        reset: "Redefinir",
        clusters: {
          virtualGamepad: "Ações no jogo",
          qfControls: "Controles QF",
          qfCamera: "Câmera QF",
          qfHud: "HUD QF",
          qfProgression: "Progressão QF",
        },
      },
      mods: {
        nav: {
          next: "Próximo",
          retry: "Tentar de novo",
          applying: "Aplicando…",
          retryNote: "Configurações não aplicadas: {error}",
          review: "Revisar alterações",
        },
        remembered: {
          line: "Os cartões marcados como “Atual” são o que você escolheu no último salvamento.",
          use: "Usar minha configuração atual",
          tag: "Atual",
        },
        noVisibleStep:
          "O wizard.toml não tem nenhuma etapa para mostrar primeiro: todas as etapas têm uma condição show_if, então nenhuma pode ser mostrada antes de uma resposta. Deixe pelo menos uma etapa sem condição.",
      },
      restore: {
        title: "Restaurar configurações anteriores",
        lead: "Cada salvamento guarda uma cópia dos arquivos que substitui. Restaure uma para deixar esses arquivos como eram antes daquele salvamento.",
        empty: "Nada para restaurar ainda. Cada salvamento guarda uma cópia dos arquivos que substitui, e ela aparece aqui.",
        restoreButton: "Restaurar",
        commands: {
          applyOutputs: "Salvamento do assistente de mods",
          saveKeybinds: "Salvamento dos controles do teclado",
          resetControls: "Redefinição do mapeamento do controle",
          restoreBackup: "Restauração",
          undoOf: "Desfazer: {what} — {when}",
          undoOfEarlier: "Desfazer um salvamento anterior",
          other: "Salvamento ({command})",
        },
        outcomes: {
          interrupted: "Interrompido",
          failed: "Falhou",
          rolledBack: "Desfeito ao falhar",
        },
        files: {
          one: "{count} arquivo",
          many: "{count} de arquivos",
          other: "{count} arquivos",
        },
        fileNames: {
          modSettings: "Configurações de {mod}",
          modsList: "Quais mods estão ativados",
          keybinds: "Controles do teclado",
          controls: "Configurações de controle do jogo",
        },
        line: "{what} — {when} — {files}",
        lineWithOutcome: "{line} — {outcome}",
        time: "{day} de {month} de {year}, {hour}:{minute}",
        months: {
          jan: "jan.",
          feb: "fev.",
          mar: "mar.",
          apr: "abr.",
          may: "mai.",
          jun: "jun.",
          jul: "jul.",
          aug: "ago.",
          sep: "set.",
          oct: "out.",
          nov: "nov.",
          dec: "dez.",
        },
      },
      review: {
        title: "Revisar alterações",
        lead: "O que Salvar vai mudar, mod por mod. Nada é gravado até você salvar.",
        empty: "Salvar não altera nenhum arquivo.",
        noChange: "sem alteração",
        created: "arquivo novo",
        unreadable: "ilegível: substituído por inteiro",
        notSet: "(não definido)",
        removed: "(removido)",
        arrow: "→",
        fromAnswer: "sua resposta",
        fromReset: "redefinido para o padrão",
        switchedOn: "Ativado: {mod}",
        switchedOff: "Desativado: {mod}",
        showFiles: "Mostrar arquivos",
        hideFiles: "Ocultar arquivos",
        keptMods: {
          one: "Mais {count} mod mantém as configurações",
          many: "Mais {count} de mods mantêm as configurações",
          other: "Mais {count} mods mantêm as configurações",
        },
        files: {
          modsList: "Mods ativados e desativados",
        },
        values: {
          on: "Ativado",
          off: "Desativado",
          percent: "{value}%",
          emptyText: "(vazio)",
          none: "nenhum",
        },
      },
      gamepad: {
        buttons: {
          // The others are the names printed on the pad, the same in every language.
          dpad: "Direcional",
        },
        hints: {
          move: "Mover",
          select: "Selecionar",
          back: "Voltar",
          cancel: "Cancelar",
          next: "Próximo",
          save: "Salvar",
          steps: "Etapa anterior / próxima",
          previousStep: "Etapa anterior",
        },
      },
      dialogs: {
        controlsChanged: {
          title: "Os controles do jogo foram alterados",
          body: "As configurações de controle do jogo não são aquelas de que o Quickforge precisa. “Continuar” as restaura para os padrões do Quickforge — suas teclas do teclado também — antes de você definir suas teclas de novo.",
        },
        setKey: {
          title: "Definir tecla: {label}",
          hint: "Pressione qualquer tecla",
          note: "Esc para cancelar<br />Backspace para limpar",
          gamepadNote: "Um controle não digita teclas: pressione a nova tecla em um teclado.<br />B para cancelar",
        },
        unsavedChanges: {
          title: "Alterações não salvas",
          body: "Se sair agora, suas alterações serão descartadas.",
          discard: "Descartar alterações",
          stay: "Continuar editando",
        },
        unsavedAnswers: {
          title: "Sair sem salvar?",
          body: "Suas respostas não foram salvas. Se sair agora, elas serão esquecidas; seus mods mantêm as configurações que já têm.",
          leave: "Sair sem salvar",
          stay: "Continuar respondendo",
        },
        settingsWillReset: {
          title: "Suas configurações personalizadas serão perdidas",
          body: "Iniciar o assistente vai redefinir todas as configurações dos seus mods para os padrões do Quickforge.",
          showDetails: "Mostrar detalhes",
          details: "Estas configurações são diferentes do padrão e serão redefinidas:",
          detailsEntry: "<strong>{mod}</strong>: {options}",
          unreadable: "Estes arquivos de configuração não podem ser lidos e serão substituídos; uma cópia de cada um é guardada:",
          unreadableEntry: "<strong>{mod}</strong>: {file}",
          unreadableMod: "<strong>{mod}</strong>",
          showFiles: "Mostrar arquivos",
          fileEntry: "{file}: {options}",
        },
        reviewFailed: {
          title: "Não foi possível revisar as alterações",
          body: "{error}",
        },
        keyInUse: {
          title: "Tecla já em uso",
          body: '<strong class="dialog__mono">{keyName}</strong> já está atribuída a <strong>{label}</strong> ({category}).',
          swap: "Trocar",
          unbindOther: "Tirar a tecla de {label}",
        },
        reservedKey: {
          title: "Tecla reservada",
          gamepadBody:
            '<strong class="dialog__mono">{keyName}</strong> é o mapeamento fixo do controle virtual para o botão <strong>{button}</strong>.<br />Por enquanto não dá para mudá-la.',
          systemBody: '<strong class="dialog__mono">{keyName}</strong> não pode ser atribuída.',
        },
        bindingsUnreadable: {
          title: "Não foi possível ler as teclas salvas",
          body: "{error}<br />Mostrando os padrões até você salvar.",
        },
        bindingsSaveFailed: {
          title: "Não foi possível salvar as teclas",
          body: "{error}",
          duplicate:
            '<strong class="dialog__mono">{keyName}</strong> é usada por {actions}: dê outra tecla a uma delas e salve de novo.',
          reserved:
            '<strong class="dialog__mono">{keyName}</strong> não pode ser atribuída: dê outra tecla a {actions} e salve de novo.',
        },
        bindingsSaved: {
          title: "Configurações aplicadas",
          body: "Suas teclas foram aplicadas.",
        },
        bindingsUnchanged: {
          title: "Nada para salvar",
          body: "Nenhuma tecla mudou desde o último salvamento, então nada foi gravado.",
        },
        modSettingsFailed: {
          title: "Não foi possível aplicar as configurações",
          body: "{error}",
        },
        modSettingsApplied: {
          title: "Configurações aplicadas",
          body: "A maioria dos mods tem mais configurações que este assistente não cobre. Pressione <strong>ESC</strong> durante o jogo e escolha <strong>Mods</strong> para mudá-las.<br /><br />Também é uma boa hora para configurar as teclas dos recursos do Quickforge!",
          configureHotkeys: "Configurar teclas",
        },
        backupKept: {
          note: "Um backup dos seus arquivos anteriores foi guardado: <strong>Restaurar configurações anteriores</strong> na primeira tela desfaz este salvamento.",
        },
        restoreConfirm: {
          title: "Restaurar configurações anteriores?",
          body: "Seus arquivos voltam a ser como eram antes desta operação: <strong>{what}</strong> de {when}. Antes, é feito um backup dos arquivos como estão agora, então isso também pode ser desfeito.",
          replaced: "Restaurados:",
          removed: "Removidos (não existiam antes daquele salvamento):",
          confirm: "Restaurar",
          showFiles: "Mostrar arquivos",
          fileEntry: "{name}: <span class=\"dialog__mono\">{path}</span>",
        },
        restored: {
          title: "Configurações restauradas",
          body: "Seus arquivos voltaram a ser como eram antes desta operação: <strong>{what}</strong> de {when}.",
          note: "Os arquivos que isso substituiu também foram guardados: restaurar a entrada mais recente de <strong>Restaurar configurações anteriores</strong> desfaz isso.",
        },
        restoreFailed: {
          title: "Não foi possível restaurar os arquivos",
          body: "{error}",
        },
      },
    },
    // Brazilian keyboards print the English names on most keys.
    keyNames: {
      Space: "Espaço",
      NumpadDecimal: "Num ,",
      ControlLeft: "Ctrl esquerdo",
      ShiftLeft: "Shift esquerdo",
      AltLeft: "Alt",
      MetaLeft: "Super esquerdo",
      ControlRight: "Ctrl direito",
      ShiftRight: "Shift direito",
      AltRight: "Alt Gr",
      MetaRight: "Super direito",
    },
  };
  (root.WIZARD_CATALOGUES = root.WIZARD_CATALOGUES || {})[CATALOGUE.tag] = CATALOGUE;
  if (typeof module === "object" && module.exports) module.exports = CATALOGUE;
})(typeof window !== "undefined" ? window : globalThis);
