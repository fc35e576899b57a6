// Simplified Chinese texts of the window. Keys follow the English string table in strings.js; a key left out shows in English.
(function (root) {
  "use strict";
  // A half-width space stands between Chinese and Latin words or numbers (including the
  // placeholders that hold numbers, key names and dates); none beside full-width punctuation,
  // none inside a date (2026年12月16日), and none around the placeholders that hold names, as
  // those may be Chinese themselves.
  const CATALOGUE = {
    tag: "zh-CN",
    name: "简体中文",
    texts: {
      app: {
        documentTitle: "Gallowind",
        productName: "Gallowind",
      },
      access: {
        progress: {
          name: "进度",
          value: "第 {step} 题，共 {count} 题",
        },
        keyCap: "{action}：{keyName}",
        reset: "重置：{action}",
        reduceMotion: "减弱动态效果",
      },
      common: {
        ok: "确定",
        cancel: "取消",
        continue: "继续",
        back: "返回",
        save: "保存",
        quit: "退出",
        backToMenu: "返回菜单",
        listPair: "{first}和{last}",
        listSeparator: "、",
      },
      landing: {
        welcomeTitle: "欢迎！",
        lead: "选择您想要配置的内容。",
        mods: {
          title: "模组向导",
          description: "快速选择预设，调整 Quickforge 的玩法。",
        },
        controls: {
          title: "键盘按键",
          description: "为 Quickforge 的功能重新绑定键盘按键。",
        },
        restore: {
          title: "恢复之前的设置",
          description: "撤销一次保存：将文件恢复到保存之前的样子。",
        },
        interrupted: {
          text: "您上次的保存没有完成（{what}，{when}），部分文件可能只写入了一部分。",
          button: "将文件恢复原样",
        },
        exit: "退出",
        language: {
          button: "语言：{name}",
          title: "语言",
          notKept: "现在使用的是{name}，但无法保存到下次启动：{error}",
        },
      },
      error: {
        title: "Tunewright 遇到了问题",
        startupTitle: "Tunewright 无法启动",
        portableAdvice: "请从游戏文件夹（即包含 portable.txt 的文件夹）启动 Tunewright",
        exit: "退出",
        folders: {
          hint: "Tunewright 在游戏所在的文件夹中配置游戏，即包含“portable.txt”的文件夹。请选择该文件夹，或从该文件夹中启动 Tunewright。",
          recentLead: "之前打开过的游戏文件夹：",
          choose: "选择游戏文件夹…",
          chooserTitle: "选择游戏文件夹",
          refused: {
            title: "无法打开此文件夹",
            body: "{error}",
            chooseAgain: "重新选择…",
          },
        },
      },
      controls: {
        title: "控制",
        lead: "Quickforge 功能的键盘绑定。",
        gamepadPanel: {
          title: "虚拟手柄",
          description: "点击按键即可重新绑定。",
        },
        actionsPanel: {
          title: "模组操作",
          description: "点击按键即可重新绑定。",
        },
        inactiveNote: "部分功能已停用。您仍可以为其绑定按键，但要启用相应功能后按键才会生效。",
        disabledBadge: "已停用",
        unsavedChanges: "未保存的更改",
        restoreDefaults: "恢复默认",
        keycap: {
          unbound: "未绑定",
          clickToSet: "点击设置按键",
          clash: "{keyName} 也用于：{actions}。",
          reserved: "{keyName} 无法绑定。",
        },
        fixedMouse: {
          title: "鼠标输入（固定，无法在此重新绑定）",
        },
        reset: "重置",
        clusters: {
          virtualGamepad: "游戏内操作",
          qfControls: "QF 控制",
          qfCamera: "QF 镜头",
          qfHud: "QF HUD",
          qfProgression: "QF 进度",
        },
      },
      mods: {
        nav: {
          next: "下一步",
          retry: "重试",
          applying: "正在应用…",
          retryNote: "设置未应用：{error}",
          review: "查看更改",
        },
        remembered: {
          line: "标有“当前”的卡片是您上次保存时的选择。",
          use: "使用我当前的设置",
          tag: "当前",
        },
        noVisibleStep:
          "wizard.toml 中没有可以首先显示的步骤：每个步骤都带有 show_if 条件，因此在给出回答之前无法显示任何步骤。请至少让一个步骤不带条件。",
      },
      restore: {
        title: "恢复之前的设置",
        lead: "每次保存都会保留其所替换文件的副本。恢复其中一份，即可将这些文件还原为那次保存之前的样子。",
        empty: "暂无可恢复的内容。每次保存都会保留其所替换文件的副本，并在此处列出。",
        restoreButton: "恢复",
        commands: {
          applyOutputs: "模组向导保存",
          saveKeybinds: "键盘按键保存",
          resetControls: "控制器映射重置",
          restoreBackup: "恢复",
          undoOf: "撤销：{what}（{when}）",
          undoOfEarlier: "撤销更早的一次保存",
          other: "保存（{command}）",
        },
        outcomes: {
          interrupted: "已中断",
          failed: "失败",
          rolledBack: "失败后已撤销",
        },
        files: {
          other: "{count} 个文件",
        },
        fileNames: {
          modSettings: "{mod}的设置",
          modsList: "启用了哪些模组",
          keybinds: "键盘按键",
          controls: "游戏的控制器设置",
        },
        line: "{what}，{when}，{files}",
        lineWithOutcome: "{line}（{outcome}）",
        time: "{year}年{month}{day}日 {hour}:{minute}",
        months: {
          jan: "1月",
          feb: "2月",
          mar: "3月",
          apr: "4月",
          may: "5月",
          jun: "6月",
          jul: "7月",
          aug: "8月",
          sep: "9月",
          oct: "10月",
          nov: "11月",
          dec: "12月",
        },
      },
      review: {
        title: "查看更改",
        lead: "逐个模组列出保存将带来的更改。在您保存之前，不会写入任何内容。",
        empty: "保存不会更改任何文件。",
        noChange: "无更改",
        created: "新文件",
        unreadable: "无法读取：将整体替换",
        notSet: "（未设置）",
        removed: "（已移除）",
        arrow: "→",
        fromAnswer: "您的回答",
        fromReset: "重置为默认",
        switchedOn: "已开启：{mod}",
        switchedOff: "已关闭：{mod}",
        showFiles: "显示文件",
        hideFiles: "隐藏文件",
        keptMods: {
          other: "其他 {count} 个模组保留原有设置",
        },
        files: {
          modsList: "开启与关闭的模组",
        },
        values: {
          on: "开启",
          off: "关闭",
          percent: "{value}%",
          emptyText: "（空）",
          none: "无",
        },
      },
      gamepad: {
        // The other buttons go by the letters and words the pad itself prints, as in English.
        buttons: {
          dpad: "十字键",
        },
        hints: {
          move: "移动",
          select: "选择",
          back: "返回",
          cancel: "取消",
          next: "下一步",
          save: "保存",
          steps: "上一步 / 下一步",
          previousStep: "上一步",
        },
      },
      dialogs: {
        controlsChanged: {
          title: "游戏的控制设置已被更改",
          body: "游戏的控制器设置不是 Quickforge 所需的设置。“继续”会先将其恢复为 Quickforge 的默认设置（包括您的键盘按键），之后您再重新设置按键。",
        },
        setKey: {
          title: "设置按键：{label}",
          hint: "请按任意键",
          note: "按 Esc 取消<br />按 Backspace 清除",
          gamepadNote: "手柄无法输入按键：请在键盘上按下新按键。<br />按 B 取消",
        },
        unsavedChanges: {
          title: "未保存的更改",
          body: "现在离开将放弃您的更改。",
          discard: "放弃更改",
          stay: "继续编辑",
        },
        unsavedAnswers: {
          title: "不保存就离开？",
          body: "您的回答尚未保存。现在离开将丢失这些回答；模组会保留现有设置。",
          leave: "不保存并离开",
          stay: "继续回答",
        },
        settingsWillReset: {
          title: "自定义设置将会丢失",
          body: "启动向导会将所有模组设置重置为 Quickforge 的默认值。",
          showDetails: "显示详情",
          details: "以下设置与默认值不同，将被重置：",
          detailsEntry: "<strong>{mod}</strong>：{options}",
          unreadable: "以下设置文件无法读取，将被替换；每个文件都会保留一份副本：",
          unreadableEntry: "<strong>{mod}</strong>：{file}",
          unreadableMod: "<strong>{mod}</strong>",
          showFiles: "显示文件",
          fileEntry: "{file}：{options}",
        },
        reviewFailed: {
          title: "无法查看更改",
          body: "{error}",
        },
        keyInUse: {
          title: "按键已被占用",
          body: '<strong class="dialog__mono">{keyName}</strong> 已绑定到<strong>{label}</strong>（{category}）。',
          swap: "交换",
          unbindOther: "解除绑定：{label}",
        },
        reservedKey: {
          title: "保留按键",
          gamepadBody:
            '<strong class="dialog__mono">{keyName}</strong> 是虚拟手柄 <strong>{button}</strong> 按钮的固定映射。<br />目前无法重新绑定。',
          systemBody: '<strong class="dialog__mono">{keyName}</strong> 无法绑定。',
        },
        bindingsUnreadable: {
          title: "无法读取已保存的绑定",
          body: "{error}<br />在您保存之前，将显示默认设置。",
        },
        bindingsSaveFailed: {
          title: "无法保存绑定",
          body: "{error}",
          duplicate:
            '<strong class="dialog__mono">{keyName}</strong> 同时被{actions}使用：请为其中一个换一个按键，然后重新保存。',
          reserved:
            '<strong class="dialog__mono">{keyName}</strong> 无法绑定：请为{actions}换一个按键，然后重新保存。',
        },
        bindingsSaved: {
          title: "设置已应用",
          body: "您的按键绑定已应用。",
        },
        bindingsUnchanged: {
          title: "没有需要保存的内容",
          body: "自上次保存以来没有任何按键更改，因此未写入任何内容。",
        },
        modSettingsFailed: {
          title: "无法应用设置",
          body: "{error}",
        },
        modSettingsApplied: {
          title: "设置已应用",
          body: "大多数模组还有本向导未涵盖的额外设置。在游戏中按 <strong>ESC</strong> 并选择 <strong>Mods</strong> 即可更改。<br /><br />现在也正是为 Quickforge 功能配置键盘按键的好时机！",
          configureHotkeys: "配置按键",
        },
        backupKept: {
          note: "已保留您之前文件的备份：在首页选择<strong>恢复之前的设置</strong>即可撤销此次保存。",
        },
        restoreConfirm: {
          title: "恢复之前的设置？",
          body: "您的文件将恢复到 {when} 那次<strong>{what}</strong>之前的状态。系统会先为当前文件保留一份备份，因此此操作也可以撤销。",
          replaced: "将恢复：",
          removed: "将删除（那次保存之前它们并不存在）：",
          confirm: "恢复",
          showFiles: "显示文件",
          fileEntry: "{name}：<span class=\"dialog__mono\">{path}</span>",
        },
        restored: {
          title: "设置已恢复",
          body: "您的文件已恢复到 {when} 那次<strong>{what}</strong>之前的状态。",
          note: "被替换的文件也已保留：恢复<strong>恢复之前的设置</strong>中最新的一项即可撤销此操作。",
        },
        restoreFailed: {
          title: "无法恢复文件",
          body: "{error}",
        },
      },
    },
    // Keyboards sold in China print the English names; only the spoken words differ.
    keyNames: {
      Space: "空格",
      ControlLeft: "左 Ctrl",
      ControlRight: "右 Ctrl",
      ShiftLeft: "左 Shift",
      ShiftRight: "右 Shift",
      AltLeft: "左 Alt",
      AltRight: "右 Alt",
      MetaLeft: "左 Super",
      MetaRight: "右 Super",
      ContextMenu: "菜单",
    },
  };
  (root.WIZARD_CATALOGUES = root.WIZARD_CATALOGUES || {})[CATALOGUE.tag] = CATALOGUE;
  if (typeof module === "object" && module.exports) module.exports = CATALOGUE;
})(typeof window !== "undefined" ? window : globalThis);
