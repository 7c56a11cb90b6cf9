// The page's yardsticks in headless Chromium on loopback, medians of runs:
//   size           every file of the site, gzipped, and in all
//   first picture  from the start of navigation until the canvas shows the picture
//   CPU            the browser's processes' time on the processor per second of
//                  wall time, from 2 s to 22 s after the page opened
//   node bench/web.mjs <site> [runs]
import { readdir, readFile, stat } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import { join } from "node:path";
import { readFileSync, readdirSync } from "node:fs";
import { launch, serve, clientPixels, sleep } from "../tests/web/Page.mjs";

const site = process.argv[2];
const runs = Number(process.argv[3] || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function sizes() {
  const rows = [];
  async function walk(folder) {
    for (const name of await readdir(folder)) {
      const path = join(folder, name);
      if ((await stat(path)).isDirectory()) await walk(path);
      else rows.push([path.slice(site.length + 1), gzipSync(await readFile(path), { level: 9 }).length]);
    }
  }
  await walk(site);
  return rows;
}

// Clock ticks the browser's processes have used: every process whose command is chromium.
function chromiumTicks() {
  let ticks = 0;
  for (const pid of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, "latin1").includes("chromium")) continue;
      const fields = readFileSync(`/proc/${pid}/stat`, "latin1").split(") ")[1].split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch { /* gone meanwhile */ }
  }
  return ticks;
}
const kTicksPerSecond = 100;

const rows = await sizes();
for (const [name, bytes] of rows) console.log(`size gz ${name}: ${bytes} bytes`);
const total = rows.reduce((sum, [, bytes]) => sum + bytes, 0);
console.log(`size gz in all: ${(total / 1e6).toFixed(3)} MB (target under 1.5 MB)`);

const server = await serve(site);
const firstPicture = [];
const cpu = [];
for (let run = 0; run < runs; ++run) {
  const browser = await launch("chromium");
  const page = await browser.newPage();
  await page.setViewport({ width: 600, height: 500 });
  const started = Date.now();
  await page.goto(server.url);
  const sketch = { page, origin: { x: 131, y: 81 } };
  for (;;) {
    const p = await clientPixels(sketch, { x: 8, y: 8, width: 321, height: 321 });
    let lit = 0;
    for (let i = 0; i < p.rgb.length; i += 3) if (p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2] > 0) ++lit;
    if (lit > p.width * p.height / 2) break;
    await sleep(2);
  }
  firstPicture.push(Date.now() - started);
  await sleep(Math.max(0, 2000 - (Date.now() - started)));
  const from = chromiumTicks();
  const fromTime = Date.now();
  await sleep(20000);
  cpu.push(((chromiumTicks() - from) / kTicksPerSecond) / ((Date.now() - fromTime) / 1000) * 100);
  await browser.close();
  console.log(`run ${run + 1}: first picture ${firstPicture.at(-1)} ms, CPU ${cpu.at(-1).toFixed(2)} %`);
}
server.close();
console.log(`medians of ${runs}: first picture ${median(firstPicture)} ms, browser CPU while ticking ${median(cpu).toFixed(2)} %`);
