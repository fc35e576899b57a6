// Key codes of the browser's KeyboardEvent.code and the USB HID usage ids
// (scancodes) the game stores for them. Only keys listed here can be bound
// from the page.
(function (root) {
  "use strict";

  const CODE_TO_SCANCODE = {
    Enter: 40,
    Escape: 41,
    Backspace: 42,
    Tab: 43,
    Space: 44,
    Minus: 45,
    Equal: 46,
    BracketLeft: 47,
    BracketRight: 48,
    Backslash: 49,
    Semicolon: 51,
    Quote: 52,
    Backquote: 53,
    Comma: 54,
    Period: 55,
    Slash: 56,
    CapsLock: 57,
    PrintScreen: 70,
    ScrollLock: 71,
    Pause: 72,
    Insert: 73,
    Home: 74,
    PageUp: 75,
    Delete: 76,
    End: 77,
    PageDown: 78,
    ArrowRight: 79,
    ArrowLeft: 80,
    ArrowDown: 81,
    ArrowUp: 82,
    NumLock: 83,
    NumpadDivide: 84,
    NumpadMultiply: 85,
    NumpadSubtract: 86,
    NumpadAdd: 87,
    NumpadEnter: 88,
    Numpad0: 98,
    NumpadDecimal: 99,
    IntlBackslash: 100,
    ContextMenu: 101,
    ControlLeft: 224,
    ShiftLeft: 225,
    AltLeft: 226,
    MetaLeft: 227,
    ControlRight: 228,
    ShiftRight: 229,
    AltRight: 230,
    MetaRight: 231,
  };

  for (let n = 0; n < 26; n++) {
    CODE_TO_SCANCODE["Key" + String.fromCharCode(65 + n)] = 4 + n;
  }
  for (let d = 1; d <= 9; d++) {
    CODE_TO_SCANCODE["Digit" + d] = 29 + d;
  }
  CODE_TO_SCANCODE.Digit0 = 39;
  for (let n = 1; n <= 12; n++) {
    CODE_TO_SCANCODE["F" + n] = 57 + n;
  }
  for (let d = 1; d <= 9; d++) {
    CODE_TO_SCANCODE["Numpad" + d] = 88 + d;
  }

  // Keys as players know them from their keyboards, where the browser's code is not that name
  // already; letters, digits and F-keys go without their prefix. Only what the screen shows: the
  // codes and the stored scancodes stay as they are.
  const KEY_NAMES = {
    Minus: "-",
    Equal: "=",
    BracketLeft: "[",
    BracketRight: "]",
    Backslash: "\\",
    Semicolon: ";",
    Quote: "'",
    Backquote: "`",
    Comma: ",",
    Period: ".",
    Slash: "/",
    CapsLock: "Caps Lock",
    PrintScreen: "Print Screen",
    ScrollLock: "Scroll Lock",
    PageUp: "Page Up",
    PageDown: "Page Down",
    ArrowRight: "\u2192",
    ArrowLeft: "\u2190",
    ArrowDown: "\u2193",
    ArrowUp: "\u2191",
    NumLock: "Num Lock",
    NumpadDivide: "Num /",
    NumpadMultiply: "Num *",
    NumpadSubtract: "Num -",
    NumpadAdd: "Num +",
    NumpadEnter: "Num Enter",
    NumpadDecimal: "Num .",
    IntlBackslash: "< >",
    ContextMenu: "Menu",
    ControlLeft: "Left Ctrl",
    ShiftLeft: "Left Shift",
    AltLeft: "Left Alt",
    MetaLeft: "Left Super",
    ControlRight: "Right Ctrl",
    ShiftRight: "Right Shift",
    AltRight: "Right Alt",
    MetaRight: "Right Super",
  };
  for (let d = 0; d <= 9; d++) {
    KEY_NAMES["Numpad" + d] = "Num " + d;
  }

  const SCANCODE_TO_CODE = {};
  for (const [code, scancode] of Object.entries(CODE_TO_SCANCODE)) {
    SCANCODE_TO_CODE[scancode] = code;
  }

  const hasOwn = (object, key) => Object.prototype.hasOwnProperty.call(object, key);

  function codeToScancode(code) {
    return typeof code === "string" && hasOwn(CODE_TO_SCANCODE, code) ? CODE_TO_SCANCODE[code] : null;
  }

  // The name on screen of a browser key code, as the keyboards of the language in effect print it
  // where the string table's catalogue names it; a code the page does not know keeps its own.
  function codeDisplayName(code) {
    const text = String(code);
    const translated = typeof root.keyNameIn === "function" ? root.keyNameIn(text) : undefined;
    if (translated !== undefined) return translated;
    if (hasOwn(KEY_NAMES, text)) return KEY_NAMES[text];
    return /^(Key[A-Z]|Digit[0-9])$/.test(text) ? text.slice(-1) : text;
  }

  function scancodeDisplayName(scancode) {
    const value = Number(scancode);
    // Without the string table (this file alone) the English word stands.
    if (value === 0) return typeof root.t === "function" ? root.t("controls.keycap.unbound") : "Unbound";
    if (hasOwn(SCANCODE_TO_CODE, value)) return codeDisplayName(SCANCODE_TO_CODE[value]);
    return "Scancode " + scancode;
  }

  root.CODE_TO_SCANCODE = Object.freeze(CODE_TO_SCANCODE);
  root.SCANCODE_TO_CODE = Object.freeze(SCANCODE_TO_CODE);
  root.codeToScancode = codeToScancode;
  root.scancodeDisplayName = scancodeDisplayName;
  root.codeDisplayName = codeDisplayName;
  if (typeof module === "object" && module.exports) {
    module.exports = { CODE_TO_SCANCODE, SCANCODE_TO_CODE, codeToScancode, scancodeDisplayName, codeDisplayName };
  }
})(typeof window !== "undefined" ? window : globalThis);
