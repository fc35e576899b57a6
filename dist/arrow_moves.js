// Where an arrow key (or the gamepad's D-pad) takes the focus on the screens laid out in two
// dimensions: the wizard's grid of cards and the controls screen's rows. Plain functions of
// positions and counts; the screens find the elements and move the focus themselves.
(function (root) {
  "use strict";

  const page = (root.Tunewright = root.Tunewright || {});

  // The card above or below `index` in a grid of `count` cards filled row by row, `columns` a
  // row; null where there is none. Down from a row above a shorter last row, with no card
  // straight below, lands on the last card rather than nowhere.
  function gridTarget(index, count, columns, direction) {
    const perRow = Math.max(1, Math.trunc(columns) || 1);
    if (count <= 0 || index < 0 || index >= count) return null;
    if (direction === "up") return index - perRow >= 0 ? index - perRow : null;
    if (direction !== "down") return null;
    if (index + perRow < count) return index + perRow;
    const lastRow = Math.floor((count - 1) / perRow);
    return Math.floor(index / perRow) < lastRow ? count - 1 : null;
  }

  // The row on the other `side` whose `top` is nearest that of row `from`; null where that side
  // has no rows.
  function acrossFrom(rows, from, side) {
    let best = null;
    rows.forEach((row, index) => {
      if ((row.side || 0) !== side) return;
      const distance = Math.abs((row.top || 0) - (rows[from].top || 0));
      if (best === null || distance < best.distance) best = { index, distance };
    });
    return best === null ? null : best.index;
  }

  // The controls screen as a table: one row per action, each with its key cap (column 0, always
  // usable) and its Reset (column 1, usable when `reset` is true), then the footer's buttons in
  // one row (`footer`: whether each is usable). Where the rows stand in two columns side by side,
  // each row says which (`side` 0 or 1) and where it starts (`top`, in pixels): Right past a row's
  // last usable cell crosses to the nearest row of the right-hand column, Left from a key cap to
  // the nearest row of the left-hand one. A position is { area: "rows", row, column } or
  // { area: "footer", index }. Gives the position the direction leads to, or null to stay.
  function rowsTarget({ rows, footer }, position, direction) {
    const usableFooter = footer.map((usable, index) => (usable ? index : -1)).filter((index) => index >= 0);
    const inRow = (row, column) => ({ area: "rows", row, column: column === 1 && rows[row].reset ? 1 : 0 });
    if (position.area === "footer") {
      const at = usableFooter.indexOf(position.index);
      if (direction === "up") return rows.length > 0 ? inRow(rows.length - 1, 0) : null;
      if (direction === "left" && at > 0) return { area: "footer", index: usableFooter[at - 1] };
      if (direction === "right" && at >= 0 && at < usableFooter.length - 1) {
        return { area: "footer", index: usableFooter[at + 1] };
      }
      return null;
    }
    const { row, column } = position;
    if (row < 0 || row >= rows.length) return null;
    if (direction === "up") return row > 0 ? inRow(row - 1, column) : null;
    if (direction === "down") {
      if (row < rows.length - 1) return inRow(row + 1, column);
      return usableFooter.length > 0 ? { area: "footer", index: usableFooter[0] } : null;
    }
    const side = rows[row].side || 0;
    if (direction === "left") {
      if (column === 1) return inRow(row, 0);
      const across = side === 1 ? acrossFrom(rows, row, 0) : null;
      return across === null ? null : inRow(across, 1);
    }
    if (direction === "right") {
      if (column === 0 && rows[row].reset) return inRow(row, 1);
      const across = side === 0 ? acrossFrom(rows, row, 1) : null;
      return across === null ? null : inRow(across, 0);
    }
    return null;
  }

  page.arrowMoves = Object.freeze({ gridTarget, rowsTarget });
  if (typeof module === "object" && module.exports) module.exports = page.arrowMoves;
})(typeof window !== "undefined" ? window : globalThis);
