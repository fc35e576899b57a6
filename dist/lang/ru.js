// Russian texts of the window. Keys follow the English string table in strings.js; a key left out shows in English.
(function (root) {
  "use strict";
  const CATALOGUE = {
    tag: "ru",
    name: "Русский",
    texts: {
      app: {
        documentTitle: "Gallowind",
        productName: "Gallowind",
      },
      access: {
        progress: {
          name: "Прогресс",
          value: "Вопрос {step} из {count}",
        },
        keyCap: "{action}: {keyName}",
        reset: "Сбросить: {action}",
        reduceMotion: "Уменьшить движение",
      },
      common: {
        ok: "ОК",
        cancel: "Отмена",
        continue: "Продолжить",
        back: "Назад",
        save: "Сохранить",
        quit: "Выйти",
        backToMenu: "В меню",
        listPair: "{first} и {last}",
        listSeparator: ", ",
      },
      landing: {
        welcomeTitle: "Добро пожаловать!",
        lead: "Выберите, что хотите настроить.",
        mods: {
          title: "Мастер модов",
          description: "Быстро выберите пресет и настройте, как работает Quickforge.",
        },
        controls: {
          title: "Управление с клавиатуры",
          description: "Переназначьте клавиши для функций Quickforge.",
        },
        restore: {
          title: "Восстановить прежние настройки",
          description: "Отмените сохранение: верните файлы в то состояние, в каком они были до него.",
        },
        interrupted: {
          text: "Последнее сохранение не завершилось ({what}, {when}), поэтому некоторые файлы могут содержать его лишь частично.",
          button: "Вернуть файлы в прежнее состояние",
        },
        exit: "Выход",
        language: {
          button: "Язык: {name}",
          title: "Язык",
          notKept: "Сейчас используется язык {name}, но сохранить выбор до следующего запуска не удалось: {error}",
        },
      },
      error: {
        title: "В Tunewright возникла проблема",
        startupTitle: "Не удалось запустить Tunewright",
        portableAdvice: "Запустите Tunewright из папки игры — той, где лежит portable.txt",
        exit: "Выход",
        folders: {
          hint: "Tunewright настраивает игру в её папке — той, где лежит «portable.txt». Выберите эту папку или запустите Tunewright прямо из неё.",
          recentLead: "Ранее открытые папки игры:",
          choose: "Выбрать папку игры…",
          chooserTitle: "Выберите папку игры",
          refused: {
            title: "Не удаётся открыть эту папку",
            body: "{error}",
            chooseAgain: "Выбрать снова…",
          },
        },
      },
      controls: {
        title: "Управление",
        lead: "Назначение клавиш для функций Quickforge.",
        gamepadPanel: {
          title: "Виртуальный геймпад",
          description: "Нажмите на клавишу, чтобы переназначить её.",
        },
        actionsPanel: {
          title: "Действия модов",
          description: "Нажмите на клавишу, чтобы переназначить её.",
        },
        inactiveNote:
          "Некоторые функции отключены. Клавиши для них назначить можно, но работать они начнут только после включения этих функций.",
        disabledBadge: "Отключено",
        unsavedChanges: "Несохранённые изменения",
        restoreDefaults: "По умолчанию",
        keycap: {
          unbound: "Не назначено",
          clickToSet: "Нажмите, чтобы назначить клавишу",
          clash: "{keyName} также используется: {actions}.",
          reserved: "Клавишу {keyName} нельзя назначить.",
        },
        fixedMouse: {
          title: "Мышь (назначено жёстко; здесь не меняется)",
        },
        reset: "Сбросить",
        clusters: {
          virtualGamepad: "Действия в игре",
          qfControls: "Управление QF",
          qfCamera: "Камера QF",
          qfHud: "HUD QF",
          qfProgression: "Прогресс QF",
        },
      },
      mods: {
        nav: {
          next: "Далее",
          retry: "Повторить",
          applying: "Применение…",
          retryNote: "Настройки не применены: {error}",
          review: "Просмотреть изменения",
        },
        remembered: {
          line: "Карточки с пометкой «Текущее» — то, что вы выбрали при последнем сохранении.",
          use: "Использовать мои текущие настройки",
          tag: "Текущее",
        },
        noVisibleStep:
          "В wizard.toml нет шага, который можно показать первым: у каждого шага есть условие show_if, поэтому до первого ответа не показывается ни один. Уберите условие хотя бы у одного шага.",
      },
      restore: {
        title: "Восстановить прежние настройки",
        lead: "Каждое сохранение хранит копию файлов, которые оно заменяет. Восстановите копию, чтобы вернуть эти файлы в состояние до того сохранения.",
        empty: "Восстанавливать пока нечего. Каждое сохранение хранит копию файлов, которые оно заменяет, и она появится здесь.",
        restoreButton: "Восстановить",
        commands: {
          applyOutputs: "Сохранение мастера модов",
          saveKeybinds: "Сохранение управления с клавиатуры",
          resetControls: "Сброс раскладки контроллера",
          restoreBackup: "Восстановление",
          undoOf: "Отмена: {what} — {when}",
          undoOfEarlier: "Отмена более раннего сохранения",
          other: "Сохранение ({command})",
        },
        outcomes: {
          interrupted: "Прервано",
          failed: "Не удалось",
          rolledBack: "Отменено из-за сбоя",
        },
        files: {
          one: "{count} файл",
          few: "{count} файла",
          many: "{count} файлов",
          other: "{count} файла",
        },
        fileNames: {
          modSettings: "Настройки: {mod}",
          modsList: "Какие моды включены",
          keybinds: "Управление с клавиатуры",
          controls: "Настройки контроллера в игре",
        },
        line: "{what} — {when} — {files}",
        lineWithOutcome: "{line} — {outcome}",
        time: "{day} {month} {year}, {hour}:{minute}",
        months: {
          jan: "янв.",
          feb: "февр.",
          mar: "мар.",
          apr: "апр.",
          may: "мая",
          jun: "июн.",
          jul: "июл.",
          aug: "авг.",
          sep: "сент.",
          oct: "окт.",
          nov: "нояб.",
          dec: "дек.",
        },
      },
      review: {
        title: "Просмотр изменений",
        lead: "Что изменит сохранение, мод за модом. Пока вы не сохраните, ничего не записывается.",
        empty: "Сохранение не изменит ни одного файла.",
        noChange: "без изменений",
        created: "новый файл",
        unreadable: "не читается: будет заменён целиком",
        notSet: "(не задано)",
        removed: "(удалено)",
        arrow: "→",
        fromAnswer: "ваш ответ",
        fromReset: "сброс по умолчанию",
        switchedOn: "Включено: {mod}",
        switchedOff: "Отключено: {mod}",
        showFiles: "Показать файлы",
        hideFiles: "Скрыть файлы",
        keptMods: {
          one: "Ещё {count} мод сохраняет свои настройки",
          few: "Ещё {count} мода сохраняют свои настройки",
          many: "Ещё {count} модов сохраняют свои настройки",
          other: "Ещё {count} мода сохраняют свои настройки",
        },
        files: {
          modsList: "Включённые и отключённые моды",
        },
        values: {
          on: "Вкл.",
          off: "Выкл.",
          percent: "{value}%",
          emptyText: "(пусто)",
          none: "нет",
        },
      },
      gamepad: {
        // The other buttons go by the letters and words the pad itself prints, as in English.
        buttons: {
          dpad: "Крестовина",
        },
        hints: {
          move: "Перемещение",
          select: "Выбрать",
          back: "Назад",
          cancel: "Отмена",
          next: "Далее",
          save: "Сохранить",
          steps: "Предыдущий / следующий шаг",
          previousStep: "Предыдущий шаг",
        },
      },
      dialogs: {
        controlsChanged: {
          title: "Управление в игре было изменено",
          body: "Настройки контроллера в игре не те, что нужны Quickforge. «Продолжить» вернёт стандартные настройки Quickforge — и клавиши клавиатуры тоже, — после чего вы снова назначите свои клавиши.",
        },
        setKey: {
          title: "Назначить клавишу: {label}",
          hint: "Нажмите любую клавишу",
          note: "Esc — отмена<br />Backspace — очистить",
          gamepadNote: "Геймпадом клавишу не ввести: нажмите новую клавишу на клавиатуре.<br />B — отмена",
        },
        unsavedChanges: {
          title: "Несохранённые изменения",
          body: "Если выйти сейчас, изменения будут потеряны.",
          discard: "Отменить изменения",
          stay: "Продолжить редактирование",
        },
        unsavedAnswers: {
          title: "Выйти без сохранения?",
          body: "Ваши ответы не сохранены. Если выйти сейчас, они будут забыты; моды сохранят свои текущие настройки.",
          leave: "Выйти без сохранения",
          stay: "Вернуться к вопросам",
        },
        settingsWillReset: {
          title: "Ваши настройки будут потеряны",
          body: "Запуск мастера сбросит все настройки модов к стандартным настройкам Quickforge.",
          showDetails: "Подробнее",
          details: "Эти настройки отличаются от стандартных и будут сброшены:",
          detailsEntry: "<strong>{mod}</strong>: {options}",
          unreadable: "Эти файлы настроек не читаются и будут заменены; копия каждого сохраняется:",
          unreadableEntry: "<strong>{mod}</strong>: {file}",
          unreadableMod: "<strong>{mod}</strong>",
          showFiles: "Показать файлы",
          fileEntry: "{file}: {options}",
        },
        reviewFailed: {
          title: "Не удалось показать изменения",
          body: "{error}",
        },
        keyInUse: {
          title: "Клавиша уже занята",
          body: 'Клавиша <strong class="dialog__mono">{keyName}</strong> уже назначена на <strong>{label}</strong> ({category}).',
          swap: "Поменять местами",
          unbindOther: "Снять назначение: {label}",
        },
        reservedKey: {
          title: "Зарезервированная клавиша",
          gamepadBody:
            'Клавиша <strong class="dialog__mono">{keyName}</strong> жёстко закреплена за кнопкой <strong>{button}</strong> виртуального геймпада.<br />Сейчас её нельзя переназначить.',
          systemBody: 'Клавишу <strong class="dialog__mono">{keyName}</strong> нельзя назначить.',
        },
        bindingsUnreadable: {
          title: "Не удалось прочитать сохранённые назначения",
          body: "{error}<br />До сохранения показаны назначения по умолчанию.",
        },
        bindingsSaveFailed: {
          title: "Не удалось сохранить назначения",
          body: "{error}",
          duplicate:
            'Клавиша <strong class="dialog__mono">{keyName}</strong> используется несколько раз: {actions}. Назначьте одному из действий другую клавишу и сохраните снова.',
          reserved:
            'Клавишу <strong class="dialog__mono">{keyName}</strong> нельзя назначить. Выберите другую клавишу (действия: {actions}) и сохраните снова.',
        },
        bindingsSaved: {
          title: "Настройки применены",
          body: "Ваши назначения клавиш применены.",
        },
        bindingsUnchanged: {
          title: "Нечего сохранять",
          body: "С последнего сохранения ни одна клавиша не изменилась, поэтому ничего не записано.",
        },
        modSettingsFailed: {
          title: "Не удалось применить настройки",
          body: "{error}",
        },
        modSettingsApplied: {
          title: "Настройки применены",
          body: "У большинства модов есть дополнительные настройки, которых нет в этом мастере. Чтобы изменить их, нажмите <strong>ESC</strong> во время игры и выберите <strong>Mods</strong>.<br /><br />А ещё сейчас самое время настроить клавиши для функций Quickforge!",
          configureHotkeys: "Настроить клавиши",
        },
        backupKept: {
          note: "Копия прежних файлов сохранена: <strong>Восстановить прежние настройки</strong> на первом экране отменит это сохранение.",
        },
        restoreConfirm: {
          title: "Восстановить прежние настройки?",
          body: "Ваши файлы вернутся в состояние до операции <strong>{what}</strong> от {when}. Сначала сохраняется копия файлов в нынешнем виде, так что и это можно будет отменить.",
          replaced: "Будут возвращены:",
          removed: "Будут удалены (их не было до того сохранения):",
          confirm: "Восстановить",
          showFiles: "Показать файлы",
          fileEntry: "{name}: <span class=\"dialog__mono\">{path}</span>",
        },
        restored: {
          title: "Настройки восстановлены",
          body: "Ваши файлы вернулись в состояние до операции <strong>{what}</strong> от {when}.",
          note: "Заменённые при этом файлы тоже сохранены: восстановление самой новой записи в разделе <strong>Восстановить прежние настройки</strong> отменит это.",
        },
        restoreFailed: {
          title: "Не удалось восстановить файлы",
          body: "{error}",
        },
      },
    },
    // Russian keyboards print the English names beside the Cyrillic letters; only the spoken
    // words differ.
    keyNames: {
      Space: "Пробел",
      ControlLeft: "Левый Ctrl",
      ControlRight: "Правый Ctrl",
      ShiftLeft: "Левый Shift",
      ShiftRight: "Правый Shift",
      AltLeft: "Левый Alt",
      AltRight: "Правый Alt",
      MetaLeft: "Левый Super",
      MetaRight: "Правый Super",
      ContextMenu: "Меню",
    },
  };
  (root.WIZARD_CATALOGUES = root.WIZARD_CATALOGUES || {})[CATALOGUE.tag] = CATALOGUE;
  if (typeof module === "object" && module.exports) module.exports = CATALOGUE;
})(typeof window !== "undefined" ? window : globalThis);
