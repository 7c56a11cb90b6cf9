// The page against the least page that shows the same (bench/PlainPage.html),
// in Debian's Chromium and Firefox ESR, headless, served on loopback. Each run
// starts a fresh browser with an 800 x 600 window and opens one page; the runs
// alternate between the two pages, in each engine in turn. Per run:
//   first picture  from the start of navigation until a canvas holds the
//                  picture (the page's own clock, read where it draws)
//   CPU            the browser's whole process tree on the processor, per
//                  second of wall time, from 2 s to 12 s after navigation
// Prints the medians, the ratios piece / plain page against the goals, and
// the site's size gzipped; exits with 1 when a goal is missed.
//   node bench/web.mjs <site> <font> [runs]
import { cp, mkdtemp, readdir, readFile, rm, stat } from "node:fs/promises";
import { readFileSync, readdirSync } from "node:fs";
import { tmpdir, loadavg } from "node:os";
import { gzipSync } from "node:zlib";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { setTimeout as sleep } from "node:timers/promises";
import { kBrowserNames, launch, serve } from "../tests/web/Page.mjs";

const [site, font, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const root = join(dirname(fileURLToPath(import.meta.url)), "..");

const kGoals = { firstPicture: 1.5, cpu: 1.2, siteMegabytes: 1.5 };
const kWindow = { width: 800, height: 600 };
const kCpuFromMs = 2000;
const kCpuToMs = 12000;
const kClientSize = 337;
const kPicture = { x: 8, y: 8, size: 321 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function gzippedSizes(folder) {
  const rows = [];
  async function walk(here) {
    for (const name of (await readdir(here)).sort()) {
      const path = join(here, name);
      if ((await stat(path)).isDirectory()) await walk(path);
      else rows.push([path.slice(folder.length + 1), gzipSync(await readFile(path), { level: 9 }).length]);
    }
  }
  await walk(folder);
  return rows;
}

// The plain page with the piece's picture and font beside it.
async function makePlainSite() {
  const folder = await mkdtemp(join(tmpdir(), "sketch-plain-"));
  await cp(join(root, "bench/PlainPage.html"), join(folder, "index.html"));
  await cp(join(root, "[]/sketch5422493.jpg"), join(folder, "sketch5422493.jpg"));
  await cp(font, join(folder, "IPAPGothic.ttf"));
  return folder;
}

// Runs in the page before its own scripts: after each draw onto a canvas it
// looks whether the picture area of the client (337 x 337, in the canvas's
// middle) is lit all over; the first time it is, it takes itself out of the
// way and notes the page's clock (0 at navigation) as the next frame starts.
function watchForPicture(client, picture) {
  const prototype = CanvasRenderingContext2D.prototype;
  const { getImageData } = prototype;
  const draws = { putImageData: prototype.putImageData, drawImage: prototype.drawImage };
  let restored = null;
  const pictureShown = (context) => {
    const { width, height } = context.canvas;
    if (width < client || height < client) return false;
    const left = Math.floor((width - client) / 2) + picture.x;
    const top = Math.floor((height - client) / 2) + picture.y;
    const data = getImageData.call(context, left, top, picture.size, picture.size).data;
    for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] === 0) return false;
    return true;
  };
  for (const [name, draw] of Object.entries(draws)) {
    prototype[name] = function (...args) {
      const result = draw.apply(this, args);
      if (!restored && pictureShown(this)) {
        // Shown with the frame the browser draws next.
        restored = Object.assign(prototype, draws);
        requestAnimationFrame(() => { window.__firstPictureMs = performance.now(); });
      }
      return result;
    };
  }
}

// Clock ticks on the processor of `pid` and all its descendants, the reaped
// ones included.
function treeTicks(pid) {
  const stats = new Map();
  for (const name of readdirSync("/proc").filter((entry) => /^\d+$/.test(entry))) {
    try {
      const fields = readFileSync(`/proc/${name}/stat`, "latin1").split(") ")[1].split(" ");
      stats.set(Number(name), { parent: Number(fields[1]), ticks: fields.slice(11, 15).reduce((s, f) => s + Number(f), 0) });
    } catch { /* gone meanwhile */ }
  }
  let ticks = 0;
  const pending = [pid];
  while (pending.length) {
    const id = pending.pop();
    ticks += stats.get(id)?.ticks ?? 0;
    for (const [child, stat] of stats) if (stat.parent === id) pending.push(child);
  }
  return ticks;
}
const kTicksPerSecond = 100;

async function measure(engine, url) {
  const browser = await launch(engine, {
    defaultViewport: kWindow,
    args: [`--window-size=${kWindow.width},${kWindow.height}`],
  });
  try {
    const [page] = await browser.pages();
    await page.evaluateOnNewDocument(watchForPicture, kClientSize, kPicture);
    const started = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.__firstPictureMs !== undefined, { timeout: 30000 });
    const firstPicture = await page.evaluate(() => window.__firstPictureMs);
    const pid = browser.process().pid;
    await sleep(Math.max(0, started + kCpuFromMs - Date.now()));
    const fromTicks = treeTicks(pid);
    const from = Date.now();
    await sleep(kCpuToMs - kCpuFromMs);
    const cpu = (treeTicks(pid) - fromTicks) / kTicksPerSecond / ((Date.now() - from) / 1000) * 100;
    return { firstPicture, cpu };
  } finally {
    await browser.close();
  }
}

const format = (value, unit) => (unit === "ms" ? `${Math.round(value)} ms` : `${value.toFixed(1)} %`);
const verdict = (ratio, goal) => `${ratio.toFixed(2)}x (goal ${goal}x: ${ratio <= goal ? "met" : "MISSED"})`;

const sizes = await gzippedSizes(site);
for (const [name, bytes] of sizes) console.log(`size gz ${name}: ${bytes} bytes`);
const siteMegabytes = sizes.reduce((sum, [, bytes]) => sum + bytes, 0) / 1e6;
let allMet = siteMegabytes < kGoals.siteMegabytes;
console.log(`size gz in all: ${siteMegabytes.toFixed(3)} MB (goal under ${kGoals.siteMegabytes} MB: ${allMet ? "met" : "MISSED"})`);
console.log(`load average at the start: ${loadavg().map((l) => l.toFixed(2)).join(" ")}`);

const plainFolder = await makePlainSite();
const servers = { piece: await serve(site), plain: await serve(plainFolder) };
const summaries = [];
try {
  for (const engine of kBrowserNames) {
    const results = { piece: [], plain: [] };
    for (let run = 0; run < runs; ++run) {
      // Each page goes first in every other pair, so neither always follows the other.
      const order = run % 2 ? ["plain", "piece"] : ["piece", "plain"];
      for (const which of order) {
        const result = await measure(engine, servers[which].url);
        results[which].push(result);
        console.log(`${engine} run ${run + 1} ${which.padEnd(5)}: first picture ${format(result.firstPicture, "ms")}, ` +
                    `CPU ${format(result.cpu, "%")}`);
      }
    }
    summaries.push({ engine, results });
  }
} finally {
  for (const server of Object.values(servers)) server.close();
  await rm(plainFolder, { recursive: true });
}

console.log(`\nload average at the end: ${loadavg().map((l) => l.toFixed(2)).join(" ")}`);
console.log(`medians of ${runs} runs, the piece / the plain page:`);
for (const { engine, results } of summaries) {
  for (const [key, label, unit, goal] of [["firstPicture", "first picture    ", "ms", kGoals.firstPicture],
                                          ["cpu", "CPU while ticking", "%", kGoals.cpu]]) {
    const piece = median(results.piece.map((r) => r[key]));
    const plain = median(results.plain.map((r) => r[key]));
    allMet &&= piece / plain <= goal;
    console.log(`${engine.padEnd(8)} ${label} ${format(piece, unit)} / ${format(plain, unit)} = ${verdict(piece / plain, goal)}`);
  }
}
process.exitCode = allMet ? 0 : 1;
