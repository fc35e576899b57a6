// The keys being edited on the controls screen: what each action is bound to, which keys clash,
// what Reset, Restore Defaults, Swap and Unbind change, whether anything is unsaved, and how the
// mod actions fall into clusters. Plain functions of the controls view's actions and the
// bindings; no page, no state of its own. Bindings map a slot (as object key) to a scancode;
// every change gives a new bindings object.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  const hasOwn = (object, key) =>
    object !== null && object !== undefined && Object.prototype.hasOwnProperty.call(object, key);
  const textOf = (value) => (value === undefined || value === null ? "" : String(value));

  // Slots are numbers in the view and text as object keys; compare as numbers so that "2" and
  // "10" sort and match the way the back end sees them.
  function serializeBindings(bindings) {
    const pairs = Object.keys(bindings)
      .map((key) => [Number(key), bindings[key]])
      .sort((a, b) => a[0] - b[0]);
    return JSON.stringify(pairs);
  }

  // The bindings a snapshot was taken of.
  const bindingsFromSnapshot = (snapshot) => Object.fromEntries(JSON.parse(snapshot));

  // Changed and changed back counts as unchanged.
  const bindingsDiffer = (bindings, snapshot) => serializeBindings(bindings) !== snapshot;

  // The action's key: its binding, or its default while the slot has none.
  function scancodeForAction(bindings, action) {
    const key = String(action.slot);
    const bound = hasOwn(bindings, key) ? bindings[key] : undefined;
    return bound === undefined || bound === null ? Number(action.default) : Number(bound);
  }

  function findActionBySlot(actions, slot) {
    return actions.find((action) => action.slot === slot) || null;
  }

  // Whether the feature behind a slot is switched on; a slot the view does not mention (a
  // virtual gamepad row, say) always is.
  function activationForSlot(activation, slot) {
    const key = String(slot);
    if (activation && hasOwn(activation, key) && activation[key]) return activation[key];
    return { active: true, reason: "" };
  }

  // A key clashes when it is reserved or another action has it too; no key never clashes.
  function actionHasConflict(actions, bindings, reserved, action) {
    const scancode = scancodeForAction(bindings, action);
    if (scancode === 0) return false;
    if (reserved.has(scancode)) return true;
    return actions.some((other) => other.slot !== action.slot && scancodeForAction(bindings, other) === scancode);
  }

  // The first action, in view order, other than the one on `slot` that has this key. Only
  // actions count: a slot of the bindings that belongs to no action holds nothing.
  function holderOf(actions, bindings, slot, scancode) {
    return actions.find((action) => action.slot !== slot && scancodeForAction(bindings, action) === scancode) || null;
  }

  // Every action, in view order, that has this key.
  function holdersOf(actions, bindings, scancode) {
    return actions.filter((action) => scancodeForAction(bindings, action) === scancode);
  }

  // The back end refuses a save with one of two fixed sentences naming a scancode; pack tools
  // read them as they are. The page knows the key's name and the actions behind the number, and
  // says it in its own words only where it can name them all: a clash between two actions or
  // more (a slot no action owns has no name), a reserved key that an action holds.
  const SAVE_REFUSALS = Object.freeze([
    { kind: "duplicate", pattern: /^Scancode (\d+) is already assigned to another action\.$/, fewestHolders: 2 },
    { kind: "reserved", pattern: /^Scancode (\d+) is reserved and cannot be bound\.$/, fewestHolders: 1 },
  ]);

  // What a refused save was about: { kind, scancode, holders } for a clash between named actions
  // or a reserved key that some action holds, or null for anything else (a file that cannot be
  // written, a clash with a slot no action owns).
  function saveRefusal(message, actions, bindings) {
    const text = textOf(message);
    for (const { kind, pattern, fewestHolders } of SAVE_REFUSALS) {
      const match = pattern.exec(text);
      if (!match) continue;
      const scancode = Number(match[1]);
      const holders = holdersOf(actions, bindings, scancode);
      return holders.length >= fewestHolders ? { kind, scancode, holders } : null;
    }
    return null;
  }

  function bindKey(bindings, slot, scancode) {
    return { ...bindings, [String(Number(slot))]: Number(scancode) };
  }

  // Puts an action back on its default key. The key is taken from whatever held it, including
  // an action that only holds it through its own default and a slot without an action, so a
  // reset never creates a clash.
  function resetActionBinding(actions, bindings, action) {
    const next = { ...bindings };
    const slotKey = String(action.slot);
    const fallback = Number(action.default);
    if (fallback !== 0) {
      for (const other of actions) {
        if (String(other.slot) !== slotKey && scancodeForAction(next, other) === fallback) next[String(other.slot)] = 0;
      }
      for (const key of Object.keys(next)) {
        if (key !== slotKey && Number(next[key]) === fallback) next[key] = 0;
      }
    }
    next[slotKey] = fallback;
    return next;
  }

  // Every action on its default; slots that belong to no action keep their keys.
  function restoreDefaults(actions, bindings) {
    const next = { ...bindings };
    for (const action of actions) next[String(action.slot)] = Number(action.default);
    return next;
  }

  // A clash is { slot, scancode, otherSlot }: the slot being rebound wants the scancode that the
  // action on otherSlot has. Swap gives that action the rebound action's old key (none when the
  // rebound action is not in the view).
  function swapKeys(actions, bindings, clash) {
    const rebound = findActionBySlot(actions, clash.slot);
    const oldKey = rebound ? scancodeForAction(bindings, rebound) : 0;
    return { ...bindings, [String(clash.otherSlot)]: oldKey, [String(clash.slot)]: clash.scancode };
  }

  // Unbind leaves the other action without a key.
  function unbindOther(bindings, clash) {
    return { ...bindings, [String(clash.otherSlot)]: 0, [String(clash.slot)]: clash.scancode };
  }

  // A gamepad button's name as the player reads it: DPAD_UP as D-Pad Up, X_AXIS_NEG as
  // X-Axis-Neg.
  function formatN64Button(name) {
    if (name === undefined || name === null || name === "") return name;
    const text = String(name);
    if (text.startsWith("DPAD_")) {
      const rest = text.slice("DPAD_".length).toLowerCase();
      return `D-Pad ${rest.charAt(0).toUpperCase()}${rest.slice(1)}`;
    }
    return text
      .split("_")
      .map((part) => part.charAt(0) + part.slice(1).toLowerCase())
      .join("-");
  }

  // The mod actions in clusters, given the layout's clusters as { title, category, actionIds }.
  // A catalogue action reaches a layout cluster only when its category is the cluster's
  // category (its title where it names none): the pack names categories in English, while the
  // title is shown in the player's language. Everything else still gets a cluster of its own, so
  // no action of the pack is ever left off the screen. Virtual gamepad rows are not mod actions.
  function groupedActions(actions, clusters) {
    const modActions = actions.filter((action) => action.target !== "controls");
    const indexById = new Map();
    modActions.forEach((action) => indexById.set(action.id, action));
    const placed = new Set();
    const place = (rows, action) => {
      rows.push(action);
      placed.add(action);
    };

    const groups = [];
    const groupOfCategory = new Map();
    for (const { title, category = title, actionIds } of clusters) {
      const rows = [];
      for (const id of actionIds) {
        const action = indexById.get(id);
        if (action && !placed.has(action) && action.category === category) place(rows, action);
      }
      modActions.forEach((action) => {
        if (!placed.has(action) && action.category === category) place(rows, action);
      });
      if (rows.length > 0) {
        const group = { title, actions: rows };
        groups.push(group);
        if (!groupOfCategory.has(category)) groupOfCategory.set(category, group);
      }
    }

    const byCategory = new Map();
    modActions.forEach((action) => {
      if (placed.has(action)) return;
      if (!byCategory.has(action.category)) byCategory.set(action.category, []);
      byCategory.get(action.category).push(action);
    });
    for (const [category, rows] of byCategory) {
      const existing = groupOfCategory.get(category);
      if (existing) existing.actions.push(...rows);
      else groups.push({ title: textOf(category), actions: rows });
    }
    return groups;
  }

  page.controlsBindings = Object.freeze({
    serializeBindings,
    bindingsFromSnapshot,
    bindingsDiffer,
    scancodeForAction,
    findActionBySlot,
    activationForSlot,
    actionHasConflict,
    holderOf,
    holdersOf,
    saveRefusal,
    bindKey,
    resetActionBinding,
    restoreDefaults,
    swapKeys,
    unbindOther,
    formatN64Button,
    groupedActions,
  });
  if (typeof module === "object" && module.exports) module.exports = page.controlsBindings;
})(typeof window !== "undefined" ? window : globalThis);
