// "Review changes": the screen between the wizard's last step and its Save that lists, file by
// file, what the Save will change, read from preview_outputs with the very arguments Save sends.
// Back returns to the last step; Save saves from here. The rows come from change_review.js.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});
  const { invoke } = page.bridge;
  const { byId, appendText, showScreen, showDialog, failureText } = page.screens;
  const { reviewLayout } = page.changeReview;

  const SCREEN = "screen-review";
  // How far Up and Down (and Page Up and Down, in frames) move the list.
  const LINE_PX = 48;

  // A text only "Show files" shows: the file's path, an option's key.
  function filesOnly(parent, className, text) {
    return appendText(parent, "span", `${className} review-files-only`, text);
  }

  function valueLine(row) {
    const line = document.createElement("li");
    line.className = "review-row";
    line.dataset.key = row.key;
    if (row.before !== null) line.dataset.before = row.before;
    if (row.after !== null) line.dataset.after = row.after;
    const label = appendText(line, "span", "review-row__label", row.name);
    label.title = row.key;
    filesOnly(label, "review-file__name review-row__key", row.key);
    const values = appendText(line, "span", "review-row__values", "");
    appendText(values, "span", "review-row__before", row.beforeWords === null ? t("review.notSet") : row.beforeWords);
    appendText(values, "span", "review-row__arrow", t("review.arrow"));
    appendText(values, "span", "review-row__after", row.afterWords === null ? t("review.removed") : row.afterWords);
    const source = row.source === "reset" ? "review.fromReset" : "review.fromAnswer";
    appendText(line, "span", `review-row__source review-row__source--${row.source}`, t(source));
    return line;
  }

  function switchLine(row) {
    const line = document.createElement("li");
    line.className = "review-row review-row--switch";
    appendText(line, "span", "review-row__label", t(row.on ? "review.switchedOn" : "review.switchedOff", { mod: row.mod }));
    return line;
  }

  function buildGroup(group) {
    const item = document.createElement("li");
    item.className = "review-file";
    item.dataset.file = group.file;
    const heading = appendText(item, "div", "review-file__heading", "");
    if (group.mod !== null) appendText(heading, "span", "review-file__mod", group.mod);
    else appendText(heading, "span", group.title === group.file ? "review-file__title review-file__title--path" : "review-file__title", group.title);
    // A file named by its path needs it no second time.
    if (group.title !== group.file) filesOnly(heading, "review-file__name", group.file);
    if (group.created) appendText(heading, "span", "badge review-file__tag review-file__tag--created", t("review.created"));
    if (group.unreadable) appendText(heading, "span", "badge review-file__tag", t("review.unreadable"));
    if (group.unchanged) appendText(heading, "span", "review-file__unchanged", t("review.noChange"));
    if (group.rows.length > 0) {
      const rows = document.createElement("ul");
      rows.className = "review-rows";
      rows.replaceChildren(...group.rows.map((row) => (row.kind === "switch" ? switchLine(row) : valueLine(row))));
      item.appendChild(rows);
    }
    return item;
  }

  // The mods whose settings Save leaves as they are, as one line; their names as its tooltip and
  // their files behind "Show files".
  function keptLine(kept) {
    const item = document.createElement("li");
    item.className = "review-file review-kept";
    const line = appendText(item, "span", "review-file__unchanged", t("review.keptMods", { count: kept.length }));
    line.title = kept.map((group) => group.title).join(t("common.listSeparator"));
    const files = document.createElement("ul");
    files.className = "review-rows review-files-only";
    files.replaceChildren(
      ...kept.map((group) => {
        const file = document.createElement("li");
        file.className = "review-kept__file";
        file.dataset.file = group.file;
        appendText(file, "span", "review-file__mod", group.title);
        appendText(file, "span", "review-file__name", group.file);
        return file;
      }),
    );
    item.appendChild(files);
    return item;
  }

  function showFiles(shown) {
    const button = byId("review-files-button");
    button.setAttribute("aria-expanded", String(shown));
    button.textContent = t(shown ? "review.hideFiles" : "review.showFiles");
    byId("review-list").classList.toggle("review-list--files", shown);
  }

  function renderReview(reviews) {
    const { groups, kept } = reviewLayout(reviews);
    const list = byId("review-list");
    list.replaceChildren(...groups.map(buildGroup), ...(kept.length > 0 ? [keptLine(kept)] : []));
    const empty = groups.length === 0 && kept.length === 0;
    list.hidden = empty;
    byId("review-empty").hidden = !empty;
    byId("review-frame").scrollTop = 0;
    showFiles(false);
  }

  // Reads what Save would change and shows it. A review that cannot be made says why and leaves
  // the player on the last step, where Save still works. A reply that comes once the player has
  // left the wizard screen, or the answers are no longer those asked about, is dropped.
  async function openReview() {
    const args = page.wizardScreen.startReview();
    if (args === null) return;
    let failure;
    let succeeded = true;
    try {
      // Drawn on the hidden screen, which shows only if the reply is still wanted.
      renderReview(await invoke("preview_outputs", args));
    } catch (caught) {
      failure = caught;
      succeeded = false;
    }
    if (!page.wizardScreen.reviewReplied(args, succeeded)) return;
    if (!succeeded) {
      showDialog({
        name: "reviewFailed",
        title: t("dialogs.reviewFailed.title"),
        body: tHtml("dialogs.reviewFailed.body", { error: failureText(failure) }),
      });
      return;
    }
    showScreen(SCREEN);
    // Save writes files: the keys start on Back, and the player moves to Save having read.
    byId("review-back-button").focus();
  }

  function scrollList(delta) {
    byId("review-frame").scrollTop += delta;
  }

  // Escape (B) goes back to the last step; Up and Down (Page Up and Down) scroll the list, Left
  // and Right go between Back and Save, and Start saves, as it does on the last step. A held
  // Escape that just closed a dialog must not go on to leave.
  function navigate(action, event) {
    if (action === "back") {
      if (event && event.repeat) return false;
      page.wizardScreen.returnFromReview();
      return true;
    }
    if (action === "up" || action === "down") {
      scrollList(action === "up" ? -LINE_PX : LINE_PX);
      return true;
    }
    if (action === "pageUp" || action === "pageDown") {
      const frame = byId("review-frame");
      const frameful = Math.max(frame.clientHeight - LINE_PX, LINE_PX);
      scrollList(action === "pageUp" ? -frameful : frameful);
      return true;
    }
    if (action === "start") {
      page.wizardScreen.saveFromReview();
      return true;
    }
    return false;
  }

  let ready = false;

  function init() {
    if (ready) return;
    ready = true;
    byId("review-button").addEventListener("click", () => {
      openReview();
    });
    byId("review-back-button").addEventListener("click", () => page.wizardScreen.returnFromReview());
    byId("review-files-button").addEventListener("click", () =>
      showFiles(byId("review-files-button").getAttribute("aria-expanded") !== "true"),
    );
    byId("review-save-button").addEventListener("click", () => {
      page.wizardScreen.saveFromReview();
    });
    page.navigation.register(SCREEN, navigate);
  }

  page.reviewScreen = Object.freeze({ init });
  if (typeof module === "object" && module.exports) module.exports = page.reviewScreen;
})(typeof window !== "undefined" ? window : globalThis);
