// The X server's own view of a window, beneath the page: whether it is mapped, and its pixels as
// the display shows them (xwd), for what the player sees before the page has drawn anything.
import { spawnSync } from "node:child_process";
import zlib from "node:zlib";

// The program's window (one that carries its window class; the toolkit's hidden leader window
// does too), and whether it is on screen, or null while there is none.
export function windowState() {
  const tree = spawnSync("xwininfo", ["-root", "-tree"], { encoding: "utf8" });
  if (tree.status !== 0) return null;
  let found = null;
  for (const [, id] of tree.stdout.matchAll(/^\s*(0x[0-9a-f]+) "[^"]*": \("tunewright/gm)) {
    const info = spawnSync("xwininfo", ["-id", id], { encoding: "utf8" });
    if (info.status !== 0) continue;
    if (/Map State: IsViewable/.test(info.stdout)) return { id, viewable: true };
    found = { id, viewable: false };
  }
  return found;
}

const HEADER_FIELDS = [
  "headerSize", "fileVersion", "pixmapFormat", "pixmapDepth", "pixmapWidth", "pixmapHeight", "xOffset",
  "byteOrder", "bitmapUnit", "bitmapBitOrder", "bitmapPad", "bitsPerPixel", "bytesPerLine", "visualClass",
  "redMask", "greenMask", "blueMask", "bitsPerRgb", "colormapEntries", "ncolors", "windowWidth",
  "windowHeight", "windowX", "windowY", "windowBorderWidth",
];
const XWD_COLOR_SIZE = 12;

const shiftOf = (mask) => {
  let shift = 0;
  while (mask !== 0 && (mask & 1) === 0) {
    mask >>>= 1;
    shift += 1;
  }
  return shift;
};

// An xwd dump (true colour, 24 or 32 bits a pixel) as { width, height, rgb(x, y) }.
export function parseXwd(buffer) {
  const header = {};
  HEADER_FIELDS.forEach((field, index) => {
    header[field] = buffer.readUInt32BE(index * 4);
  });
  if (header.fileVersion !== 7) throw new Error(`not an xwd dump (version ${header.fileVersion})`);
  if (![24, 32].includes(header.bitsPerPixel)) throw new Error(`${header.bitsPerPixel} bits a pixel`);
  const bytes = header.bitsPerPixel / 8;
  const data = header.headerSize + header.ncolors * XWD_COLOR_SIZE;
  const channels = [header.redMask, header.greenMask, header.blueMask].map((mask) => [mask, shiftOf(mask)]);
  const rgb = (x, y) => {
    const at = data + y * header.bytesPerLine + x * bytes;
    let value = 0;
    for (let n = 0; n < bytes; n++) {
      const byte = buffer[header.byteOrder === 0 ? at + n : at + bytes - 1 - n];
      value += byte * 2 ** (8 * n);
    }
    return channels.map(([mask, shift]) => (value & mask) >>> shift);
  };
  return { width: header.pixmapWidth, height: header.pixmapHeight, rgb };
}

// `id` "root" is the whole screen.
export function captureWindow(id) {
  const which = id === "root" ? ["-root"] : ["-id", id];
  const run = spawnSync("xwd", [...which, "-silent"], { maxBuffer: 256 * 1024 * 1024 });
  if (run.status !== 0) throw new Error(`xwd failed: ${run.error ? run.error.message : run.stderr}`);
  return parseXwd(run.stdout);
}

// zlib.crc32 came with Node.js 20.15; Debian's own Node.js is older, so the table way where it
// is missing.
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  if (typeof zlib.crc32 === "function") return zlib.crc32(bytes);
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(body.length);
  const typed = Buffer.concat([Buffer.from(type, "latin1"), body]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

// A captured image as a PNG file's bytes, to keep beside the page's own screenshots.
export function toPng({ width, height, rgb }) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc(height * (1 + width * 3));
  for (let y = 0; y < height; y++) {
    const row = y * (1 + width * 3);
    for (let x = 0; x < width; x++) rows.set(rgb(x, y), row + 1 + x * 3);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(rows)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}
