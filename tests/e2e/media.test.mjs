// Which preview clips and pictures the real window shows: the pack checker's list of the video
// codecs a clip may hold (src/core/lint/preview_checks.cpp, docs/authoring.md) is what this
// test sees play. Each clip is made here with ffmpeg, one second of a moving test pattern.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { scratchSpace, withApp } from "./helpers.mjs";

const gameFolder = scratchSpace();

// CodecID in the clip → how ffmpeg makes it, and whether the window plays it.
const clips = [
  { codec: "V_VP8", args: ["-c:v", "libvpx", "-f", "webm"], plays: true },
  { codec: "V_VP9", args: ["-c:v", "libvpx-vp9", "-f", "webm"], plays: true },
  { codec: "V_AV1", args: ["-c:v", "libaom-av1", "-cpu-used", "8", "-f", "webm"], plays: false },
  // ffmpeg's WebM writer takes no H.264: written as Matroska, its header then says WebM.
  { codec: "V_MPEG4/ISO/AVC", args: ["-c:v", "libx264", "-f", "matroska"], asWebm: true, plays: false },
  { codec: "V_MPEGH/ISO/HEVC", args: ["-c:v", "libx265", "-f", "matroska"], plays: false },
  { codec: "V_THEORA", args: ["-c:v", "libtheora", "-f", "matroska"], plays: true },
  { codec: "V_MPEG4/ISO/ASP", args: ["-c:v", "mpeg4", "-f", "matroska"], plays: false },
];

// A Matroska file's EBML header turned into a WebM one: its DocType "matroska" becomes "webm",
// four bytes shorter, and so does the header. The segment's own offsets count from its start,
// so nothing after it moves out of place.
function declareWebm(file) {
  const bytes = fs.readFileSync(file);
  const docType = Buffer.from([0x42, 0x82, 0x88, ...Buffer.from("matroska")]);
  const at = bytes.indexOf(docType);
  assert.ok(bytes.readUInt32BE(0) === 0x1a45dfa3 && at > 0 && at < bytes[4] - 0x80 + 5, file);
  const header = Buffer.from(bytes.subarray(0, at));
  header[4] -= 4;
  fs.writeFileSync(
    file,
    Buffer.concat([header, Buffer.from([0x42, 0x82, 0x84, ...Buffer.from("webm")]), bytes.subarray(at + docType.length)]),
  );
}

function makeClip(folder, { codec, args, asWebm }) {
  const file = path.join(folder, `${codec.replaceAll("/", "_")}.webm`);
  const run = spawnSync(
    "ffmpeg",
    ["-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=1",
      "-pix_fmt", "yuv420p", "-an", ...args, file],
    { encoding: "utf8" },
  );
  assert.equal(run.status, 0, run.stderr);
  if (asWebm) declareWebm(file);
  return file;
}

// Plays the clip muted, as a card does: whether it reaches a third of a second, or the error.
const playClip = (driver, file) =>
  driver.executeAsync(
    `const done = arguments[arguments.length - 1];
     const video = document.createElement("video");
     video.muted = true;
     const timer = setTimeout(() => done({ played: false, why: "no progress in 10 s" }), 10000);
     const end = (result) => { clearTimeout(timer); video.remove(); done(result); };
     video.onerror = () => end({ played: false, why: "error " + (video.error && video.error.code) });
     video.addEventListener("timeupdate", () => {
       if (video.currentTime >= 0.3) end({ played: true });
     });
     video.src = tunewright.localFileUrl(arguments[0]);
     document.body.appendChild(video);
     video.play().catch((e) => end({ played: false, why: String(e) }));`,
    [file],
  );

test("the clips whose video codec the window plays, and those it does not", async () => {
  const folder = gameFolder("codecs");
  const media = path.join(folder, "quickforge", "codecs");
  fs.mkdirSync(media);
  const files = clips.map((clip) => makeClip(media, clip));
  await withApp(folder, async (driver) => {
    const seen = [];
    for (const file of files) seen.push(await playClip(driver, file));
    const plays = seen.map((result) => result.played);
    assert.deepEqual(
      Object.fromEntries(clips.map((clip, i) => [clip.codec, plays[i]])),
      Object.fromEntries(clips.map((clip) => [clip.codec, clip.plays])),
      JSON.stringify(seen),
    );
  });
});

// Draws the picture as a card's <img> would: whether it decodes, and its width.
const showPicture = (driver, file) =>
  driver.executeAsync(
    `const done = arguments[arguments.length - 1];
     const img = new Image();
     img.onload = () => done({ shown: true, width: img.naturalWidth });
     img.onerror = () => done({ shown: false });
     img.src = tunewright.localFileUrl(arguments[0]);`,
    [file],
  );

test("pictures of every kind show, also named as another raster kind; SVG only named .svg; empty files and text never", async () => {
  const folder = gameFolder("pictures");
  const media = path.join(folder, "quickforge", "pictures");
  fs.mkdirSync(media);
  const make = (name, extension) => {
    const file = path.join(media, name);
    const run = spawnSync(
      "ffmpeg",
      ["-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=8x6", "-frames:v", "1",
        "-f", "image2", "-update", "1", path.join(media, `made.${extension}`)],
      { encoding: "utf8" },
    );
    assert.equal(run.status, 0, run.stderr);
    fs.renameSync(path.join(media, `made.${extension}`), file);
    return file;
  };
  const write = (name, text) => {
    fs.writeFileSync(path.join(media, name), text);
    return path.join(media, name);
  };
  const svg = '<?xml version="1.0"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><rect width="8" height="6"/></svg>\n';
  const pictures = [
    ["picture.png", make("picture.png", "png"), true],
    ["picture.jpg", make("picture.jpg", "jpg"), true],
    ["picture.gif", make("picture.gif", "gif"), true],
    ["picture.webp", make("picture.webp", "webp"), true],
    ["picture.bmp", make("picture.bmp", "bmp"), true],
    ["picture.svg", write("picture.svg", svg), true],
    ["empty.png", write("empty.png", ""), false],
    ["text.png", write("text.png", "not a picture\n"), false],
    // Named as another kind of picture: decoded by what it holds, or not.
    ["png-named.jpg", make("png-named.jpg", "png"), true],
    ["jpeg-named.gif", make("jpeg-named.gif", "jpg"), true],
    ["svg-named.png", write("svg-named.png", svg), false],
    ["png-named.svg", make("png-named.svg", "png"), false],
  ];
  await withApp(folder, async (driver) => {
    const seen = {};
    for (const [name, file] of pictures) seen[name] = (await showPicture(driver, file)).shown;
    assert.deepEqual(seen, Object.fromEntries(pictures.map(([name, , shown]) => [name, shown])));
  });
});
