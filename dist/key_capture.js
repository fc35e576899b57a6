// Capturing a new key for one action of the controls screen: the "Press any key" dialog, keys
// read by their physical code, reserved and unknown keys refused with the reason, and a key that
// another action has resolved by Swap or Unbind. Every change goes to the controls screen's
// bindings, which stay unsaved until its Save; the screen hands over what it edits when it
// installs the capture.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { showDialog, closeDialog, dialogName } = page.screens;
  const rules = page.controlsBindings;

  const CAPTURE_DIALOG = "setKey";
  const isGiven = (value) => value !== undefined && value !== null && value !== "";
  const textOf = (value) => (value === undefined || value === null ? "" : String(value));

  // The slot whose key is being asked for, from the click on its key cap until the capture ends
  // (kept while the reserved-key notice or the clash question is open).
  let rebindSlot = null;
  // The clash waiting for the player's choice: { slot, scancode, otherSlot }, or null.
  let pendingConflict = null;
  // The controls screen's side, given to init: `editing()` (the actions, the keys being edited
  // and the reserved keys), `setBindings(bindings)`, `redraw()` and `focusKeyCap(slot)`.
  let screen = null;

  // The slot whose key the capture dialog is waiting for, or null.
  const capturingSlot = () => (dialogName() === CAPTURE_DIALOG ? rebindSlot : null);

  // The controls screen shows a new view: nothing of an earlier capture carries over.
  function forget() {
    rebindSlot = null;
    pendingConflict = null;
  }

  function startRebind(action) {
    rebindSlot = action.slot;
    pendingConflict = null;
    // A gamepad cannot type the new key; the player opening the capture from one is told so.
    const fromGamepad = page.inputMode.current() === "gamepad";
    showDialog({
      name: CAPTURE_DIALOG,
      title: t("dialogs.setKey.title", { label: textOf(action.label) }),
      hint: tHtml("dialogs.setKey.hint"),
      note: tHtml(fromGamepad ? "dialogs.setKey.gamepadNote" : "dialogs.setKey.note"),
      buttons: [{ label: t("common.cancel"), cancel: true, onClick: cancelRebind }],
    });
    // Marks the key cap as waiting.
    screen.redraw();
  }

  function cancelRebind() {
    const slot = rebindSlot;
    forget();
    closeDialog();
    screen.redraw();
    screen.focusKeyCap(slot);
  }

  function finishRebind(scancode) {
    if (rebindSlot === null || rebindSlot === undefined) {
      cancelRebind();
      return;
    }
    const value = Number(scancode);
    const { actions, bindings, reserved } = screen.editing();
    if (value !== 0 && reserved.has(value)) {
      showReservedDialog(value);
      return;
    }
    if (value !== 0) {
      const holder = rules.holderOf(actions, bindings, rebindSlot, value);
      if (holder) {
        showConflictDialog(holder, value);
        return;
      }
    }
    const slot = rebindSlot;
    rebindSlot = null;
    closeDialog();
    screen.setBindings(rules.bindKey(bindings, slot, value));
    screen.focusKeyCap(slot);
  }

  function showReservedDialog(scancode, keyName) {
    const name = isGiven(keyName) ? String(keyName) : scancodeDisplayName(scancode);
    const { reservedByScancode } = screen.editing();
    const entry = scancode === null || scancode === undefined ? undefined : reservedByScancode.get(scancode);
    const body =
      entry && isGiven(entry.n64_button)
        ? tHtml("dialogs.reservedKey.gamepadBody", { keyName: name, button: rules.formatN64Button(entry.n64_button) })
        : tHtml("dialogs.reservedKey.systemBody", { keyName: name });
    showDialog({
      name: "reservedKey",
      title: t("dialogs.reservedKey.title"),
      body,
      buttons: [{ label: t("common.ok"), primary: true, onClick: resumeRebind }],
    });
    // The key cap stops looking armed while nothing is being captured.
    screen.redraw();
  }

  function resumeRebind() {
    const action = rebindSlot === null ? null : rules.findActionBySlot(screen.editing().actions, rebindSlot);
    if (action) startRebind(action);
    else cancelRebind();
  }

  function showConflictDialog(found, scancode) {
    const holder = rules.findActionBySlot(screen.editing().actions, found.slot) || found;
    pendingConflict = { slot: rebindSlot, scancode, otherSlot: holder.slot };
    const label = textOf(holder.label);
    showDialog({
      name: "keyInUse",
      title: t("dialogs.keyInUse.title"),
      body: tHtml("dialogs.keyInUse.body", {
        keyName: scancodeDisplayName(scancode),
        label,
        category: textOf(holder.category),
      }),
      buttons: [
        { label: t("dialogs.keyInUse.swap"), primary: true, onClick: () => resolveConflict(swapKeys) },
        { label: t("dialogs.keyInUse.unbindOther", { label }), onClick: () => resolveConflict(unbindOther) },
        { label: t("common.cancel"), cancel: true, onClick: cancelConflict },
      ],
    });
    screen.redraw();
  }

  // Swap or Unbind: `resolve` gives the bindings with the clash settled.
  function resolveConflict(resolve) {
    const clash = pendingConflict;
    if (!clash) {
      cancelConflict();
      return;
    }
    forget();
    screen.setBindings(resolve(screen.editing(), clash));
    screen.focusKeyCap(clash.slot);
  }

  const swapKeys = ({ actions, bindings }, clash) => rules.swapKeys(actions, bindings, clash);
  const unbindOther = ({ bindings }, clash) => rules.unbindOther(bindings, clash);

  function cancelConflict() {
    const slot = pendingConflict ? pendingConflict.slot : rebindSlot;
    forget();
    screen.redraw();
    screen.focusKeyCap(slot);
  }

  // Runs before every other key handler of the page (capture phase on the document) and
  // swallows the key, so a captured Enter or Space can neither press a focused button nor reach
  // the wizard's keys.
  function onRebindKey(event) {
    if (dialogName() !== CAPTURE_DIALOG) return;
    event.preventDefault();
    event.stopPropagation();
    event.stopImmediatePropagation();
    const code = typeof event.code === "string" ? event.code : "";
    if (code === "Escape") {
      cancelRebind();
    } else if (code === "Backspace") {
      finishRebind(0);
    } else {
      const scancode = codeToScancode(code);
      // Some keys arrive without a code at all; they still need a name.
      if (scancode === null) showReservedDialog(null, code === "" ? "Unidentified" : codeDisplayName(code));
      else finishRebind(scancode);
    }
  }

  let ready = false;

  // Installs the capture for the controls screen (`host`, as `screen` above) once, however
  // often it is asked.
  function init(host) {
    if (ready) return;
    ready = true;
    screen = host;
    document.addEventListener("keydown", onRebindKey, true);
  }

  page.keyCapture = Object.freeze({ init, startRebind, capturingSlot, forget });
  if (typeof module === "object" && module.exports) module.exports = page.keyCapture;
})(typeof window !== "undefined" ? window : globalThis);
