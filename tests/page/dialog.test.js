"use strict";

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { ariaHidden, baseScreenClasses, focusedLabel, loadPage, pressKey } = require("./page_harness");

function dialogButtons(document) {
  return [...document.querySelectorAll("#dialog-actions > button")];
}

function isOpen(document) {
  return document.body.classList.contains("screen-dialog") && ariaHidden(document, "screen-dialog") === "false";
}

function isClosed(document) {
  return !document.body.classList.contains("screen-dialog") && ariaHidden(document, "screen-dialog") === "true";
}

describe("showDialog", () => {
  test("without buttons shows one primary OK button that only closes it", async () => {
    const { window, document } = await loadPage();
    window.Tunewright.screens.showDialog({ name: "bindingsSaved", title: "Settings applied", body: "Your bindings were applied." });
    assert.ok(isOpen(document));
    assert.equal(window.Tunewright.screens.dialogName(), "bindingsSaved");

    const buttons = dialogButtons(document);
    assert.equal(buttons.length, 1);
    assert.equal(buttons[0].textContent, "OK");
    assert.equal(buttons[0].type, "button");
    assert.equal(buttons[0].className, "btn btn--primary");

    buttons[0].click();
    assert.ok(isClosed(document));
    assert.equal(window.Tunewright.screens.dialogName(), null);
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });

  test("adds the buttons in order with their classes and plain-text labels", async () => {
    const { window, document } = await loadPage();
    window.Tunewright.screens.showDialog({
      title: "Key already in use",
      buttons: [
        { label: "Swap", primary: true },
        { label: "Unbind <b>Crouch</b>" },
        { label: "Cancel", primary: false },
      ],
    });
    const buttons = dialogButtons(document);
    assert.deepEqual(
      buttons.map((button) => [button.textContent, button.className, button.type]),
      [
        ["Swap", "btn btn--primary", "button"],
        ["Unbind <b>Crouch</b>", "btn", "button"],
        ["Cancel", "btn", "button"],
      ],
    );
    assert.equal(buttons[1].children.length, 0);
    assert.equal(window.Tunewright.screens.dialogName(), null, "a dialog without a name leaves no name behind");
  });

  test("closes before running the button's action, so the action may open the next dialog", async () => {
    const { window, document } = await loadPage();
    const seen = [];
    window.Tunewright.screens.showDialog({
      name: "first",
      title: "First",
      buttons: [
        {
          label: "Next",
          onClick() {
            seen.push({ dialog: window.Tunewright.screens.dialogName(), open: document.body.classList.contains("screen-dialog") });
            window.Tunewright.screens.showDialog({ name: "second", title: "Second" });
          },
        },
      ],
    });
    dialogButtons(document)[0].click();
    assert.deepEqual(seen, [{ dialog: null, open: false }]);
    assert.ok(isOpen(document));
    assert.equal(window.Tunewright.screens.dialogName(), "second");
    assert.equal(document.getElementById("dialog-title").textContent, "Second");
  });

  test("fills hint, body and note in that order as HTML and centres only with a hint", async () => {
    const { window, document } = await loadPage();
    window.Tunewright.screens.showDialog({
      name: "setKey",
      title: window.t("dialogs.setKey.title", { label: "Quick <melee>" }),
      body: window.tHtml("dialogs.bindingsSaveFailed.body", { error: "disk <full> & locked" }),
      hint: window.t("dialogs.setKey.hint"),
      note: window.t("dialogs.setKey.note"),
    });
    const body = document.getElementById("dialog-body");
    assert.ok(body.classList.contains("dialog__body--center"));
    assert.deepEqual(
      [...body.children].map((child) => [child.tagName, child.className]),
      [
        ["P", "dialog__hint"],
        ["P", "dialog__text"],
        ["P", "dialog__note"],
      ],
    );
    assert.equal(body.children[0].textContent, "Press any key");
    assert.equal(body.children[1].textContent, "disk <full> & locked");
    assert.equal(body.children[2].querySelectorAll("br").length, 1);
    assert.equal(body.children[2].textContent, "Esc to cancelBackspace to clear");
    assert.equal(document.getElementById("dialog-title").textContent, "Set key: Quick <melee>");
    assert.equal(document.getElementById("dialog-title").children.length, 0);
  });

  test("leaves out parts that are missing or empty", async () => {
    const { window, document } = await loadPage();
    window.Tunewright.screens.showDialog({ title: "Only a body", body: "Text", hint: "", note: null });
    const body = document.getElementById("dialog-body");
    assert.deepEqual(
      [...body.children].map((child) => child.className),
      ["dialog__text"],
    );
    assert.ok(!body.classList.contains("dialog__body--center"));

    window.Tunewright.screens.showDialog({ title: "Nothing else" });
    assert.equal(body.children.length, 0);
  });

  test("opening again replaces the title, body, centring and buttons", async () => {
    const { window, document } = await loadPage();
    window.Tunewright.screens.showDialog({ name: "a", title: "A", hint: "Press any key", buttons: [{ label: "One" }, { label: "Two" }] });
    window.Tunewright.screens.showDialog({ name: "b", title: "B", body: "Second" });
    const body = document.getElementById("dialog-body");
    assert.equal(document.getElementById("dialog-title").textContent, "B");
    assert.equal(body.textContent, "Second");
    assert.ok(!body.classList.contains("dialog__body--center"));
    assert.deepEqual(
      dialogButtons(document).map((button) => button.textContent),
      ["OK"],
    );
    assert.equal(window.Tunewright.screens.dialogName(), "b");
  });

  test("stays open across a screen switch", async () => {
    const { window, document } = await loadPage();
    window.Tunewright.screens.showDialog({ name: "controlsChanged", title: "The game's controls were changed" });
    window.Tunewright.screens.showScreen("screen-controls");
    window.Tunewright.screens.showScreen("screen-question");
    assert.ok(isOpen(document));
    assert.equal(window.Tunewright.screens.dialogName(), "controlsChanged");
    assert.deepEqual(baseScreenClasses(document), ["screen-question"]);
    assert.equal(ariaHidden(document, "screen-question"), "false");
  });
});

describe("closeDialog", () => {
  test("clears the name and the body class and marks the section hidden", async () => {
    const { window, document } = await loadPage();
    window.Tunewright.screens.showDialog({ name: "x", title: "X" });
    window.Tunewright.screens.closeDialog();
    assert.ok(isClosed(document));
    assert.equal(window.Tunewright.screens.dialogName(), null);
    assert.deepEqual(baseScreenClasses(document), ["screen-landing"]);
  });
});

describe("the dialog and the keys", () => {
  const BEHIND = ["screen-landing", "screen-error", "screen-controls", "screen-question"];
  const inertSections = (document) => BEHIND.filter((id) => document.getElementById(id).hasAttribute("inert"));

  // [case, buttons, label focused on open]
  const focusCases = [
    ["the primary button", [{ label: "Swap", primary: true }, { label: "Unbind" }, { label: "Cancel" }], "Swap"],
    ["the primary one even when it comes later", [{ label: "Discard" }, { label: "Back", primary: true }], "Back"],
    ["the one marked to take it, before the primary", [{ label: "Cancel", focus: true }, { label: "Continue", primary: true }], "Cancel"],
    ["else the first", [{ label: "Back to menu" }, { label: "Quit" }], "Back to menu"],
    ["the default OK", undefined, "OK"],
  ];
  for (const [name, buttons, expected] of focusCases) {
    test(`opening focuses ${name}`, async () => {
      const { window, document } = await loadPage();
      window.Tunewright.screens.showDialog({ title: "Question", buttons });
      assert.equal(focusedLabel(document), expected);
    });
  }

  test("Tab and Shift+Tab go round the dialog's buttons and never leave it; the arrows stop at the ends", async () => {
    const { window, document } = await loadPage();
    window.Tunewright.screens.showDialog({
      title: "Key already in use",
      buttons: [{ label: "Swap", primary: true }, { label: "Unbind Jump" }, { label: "Cancel" }],
    });
    const walk = (key, init, times) =>
      Array.from({ length: times }, () => {
        assert.equal(pressKey(window, key, init), true, key);
        return focusedLabel(document);
      });
    assert.deepEqual(walk("Tab", {}, 4), ["Unbind Jump", "Cancel", "Swap", "Unbind Jump"]);
    assert.deepEqual(walk("Tab", { shiftKey: true }, 3), ["Swap", "Cancel", "Unbind Jump"]);
    assert.deepEqual(walk("ArrowRight", {}, 2), ["Cancel", "Cancel"]);
    assert.deepEqual(walk("ArrowUp", {}, 3), ["Unbind Jump", "Swap", "Swap"]);
    // From nowhere (a click on the dialog's text) Tab comes back to the first button.
    document.activeElement.blur();
    assert.deepEqual(walk("Tab", {}, 1), ["Swap"]);
  });

  // [case, buttons (labels, with "cancel" marked by a star), what Escape runs]
  const escapeCases = [
    ["runs the cancel button", ["Swap", "Unbind", "Cancel*"], "Cancel"],
    ["runs the cancel button wherever it stands", ["Cancel*", "Continue"], "Cancel"],
    ["runs the only button", ["OK"], "OK"],
    ["with several buttons and none to cancel, only closes", ["Back to menu", "Quit"], null],
  ];
  for (const [name, labels, expected] of escapeCases) {
    test(`Escape ${name}`, async () => {
      const { window, document } = await loadPage();
      const ran = [];
      window.Tunewright.screens.showDialog({
        title: "Question",
        buttons: labels.map((text, index) => ({
          label: text.replace("*", ""),
          primary: index === 0,
          cancel: text.endsWith("*"),
          onClick: () => ran.push(text.replace("*", "")),
        })),
      });
      assert.equal(pressKey(window, "Escape"), true);
      assert.deepEqual(ran, expected === null ? [] : [expected]);
      assert.ok(isClosed(document));
    });
  }

  test("Enter is left to the focused button", async () => {
    const { window } = await loadPage();
    window.Tunewright.screens.showDialog({ title: "Question", buttons: [{ label: "Yes" }, { label: "No" }] });
    assert.equal(pressKey(window, "Enter"), false);
  });

  test("everything behind is inert while it is open, and the focus goes back where it was", async () => {
    const { window, document } = await loadPage();
    const opener = document.getElementById("landing-controls-button");
    opener.focus();
    window.Tunewright.screens.showDialog({ title: "First", buttons: [{ label: "Next", onClick: () => {} }, { label: "Stay" }] });
    assert.deepEqual(inertSections(document), BEHIND);
    assert.equal(document.getElementById("screen-dialog").hasAttribute("inert"), false);
    // A dialog that replaces the first keeps the place the first came from.
    window.Tunewright.screens.showDialog({ title: "Second" });
    window.Tunewright.screens.closeDialog();
    assert.deepEqual(inertSections(document), []);
    assert.equal(document.activeElement, opener);
  });

  test("a button that opens the next dialog hands the first dialog's place on", async () => {
    const { window, document } = await loadPage();
    const opener = document.getElementById("landing-exit-button");
    opener.focus();
    const screens = window.Tunewright.screens;
    screens.showDialog({ title: "First", buttons: [{ label: "On", onClick: () => screens.showDialog({ title: "Second" }) }] });
    dialogButtons(document)[0].click();
    assert.equal(focusedLabel(document), "OK");
    dialogButtons(document)[0].click();
    assert.equal(document.activeElement, opener);
  });

  test("when that place is gone or on a hidden screen, the shown screen's first stop takes the focus", async () => {
    const { window, document } = await loadPage();
    const screens = window.Tunewright.screens;
    document.getElementById("landing-exit-button").focus();
    screens.showDialog({ title: "Leaving", buttons: [{ label: "OK", onClick: () => screens.showFatalError("boom") }] });
    dialogButtons(document)[0].click();
    assert.equal(document.activeElement, document.getElementById("error-menu-button"));

    const gone = document.createElement("button");
    document.getElementById("error-list").appendChild(gone);
    gone.focus();
    screens.showDialog({ title: "Again" });
    gone.remove();
    screens.closeDialog();
    assert.equal(document.activeElement, document.getElementById("error-menu-button"));
  });
});
