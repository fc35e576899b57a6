"use strict";

const { test, describe } = require("node:test");
const assert = require("node:assert/strict");
const { ariaHidden, baseScreenClasses, loadPage } = require("./page_harness");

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
    window.Tunewright.screens.showDialog({ name: "controlsChanged", title: "Recomp keymap changed" });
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
