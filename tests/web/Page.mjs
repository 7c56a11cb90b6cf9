// What the page tests share: a server for a built site on 127.0.0.1, the
// browsers (Debian's Chromium and Firefox ESR, headless, through
// puppeteer-core) and the canvas's pixels as the page drew them.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { after, before, describe } from "node:test";
import puppeteer from "puppeteer-core";

export { sleep };

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream", ".txt": "text/plain", ".png": "image/png",
                 ".webmanifest": "application/manifest+json" };

export const kClientSize = 337;

// Serves `folder` as a static site on 127.0.0.1. Resolves to its address and
// the means to change what it serves: another folder, one file answered
// otherwise (see answer()), or the network cut.
export async function serve(folder) {
  const changes = new Map();
  let down = false;
  const server = createServer(async (request, response) => {
    if (down) {
      request.socket.destroy();
      return;
    }
    const path = normalize(decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname));
    const name = (path.endsWith("/") ? path + "index.html" : path).slice(1);
    let body;
    try {
      body = await readFile(join(site.folder, name));
    } catch {
      response.writeHead(404);
      response.end();
      return;
    }
    await answer(request, response, kTypes[extname(name)] || "application/octet-stream", body, changes.get(name) || {});
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const site = {
    folder,
    url: `http://127.0.0.1:${server.address().port}/`,
    // Answers the file at `name` within the site ("index.wasm") as `change` says.
    change: (name, change) => changes.set(name, change),
    unchange: () => changes.clear(),
    // Every connection fails until the network is back.
    cut: () => {
      down = true;
      server.closeAllConnections();
    },
    reconnect: () => { down = false; },
    close: () => {
      server.closeAllConnections();
      server.close();
    },
  };
  return site;
}

// One file's answer, changed: `status` instead of the file; the file as
// `body(bytes)` makes it; its first `dropAfter` bytes and then the
// connection broken; or the file in slices of `slices.bytes`, one every
// `slices.everyMs`, as a slow network brings it.
async function answer(request, response, type, bytes, { status, body, dropAfter, slices }) {
  if (status) {
    response.writeHead(status);
    response.end();
    return;
  }
  if (body) bytes = body(bytes);
  response.writeHead(200, { "Content-Type": type });
  if (dropAfter !== undefined) {
    response.write(bytes.subarray(0, dropAfter));
    setTimeout(() => request.socket.destroy(), 50);
    return;
  }
  if (slices) {
    for (let at = 0; at < bytes.length && !request.socket.destroyed; at += slices.bytes) {
      response.write(bytes.subarray(at, at + slices.bytes));
      await sleep(slices.everyMs);
    }
  }
  response.end(slices ? undefined : bytes);
}

// Each browser as this machine's closed network wants it: nothing it would
// fetch for itself, headless, a fresh profile.
const kBrowsers = {
  chromium: {
    browser: "chrome",
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  },
  firefox: {
    browser: "firefox",
    executablePath: "/usr/bin/firefox-esr",
    extraPrefsFirefox: {
      "network.captive-portal-service.enabled": false,
      "network.connectivity-service.enabled": false,
      "network.dns.disablePrefetch": true,
      "network.prefetch-next": false,
      "dom.push.connection.enabled": false,
      "browser.region.network.url": "",
      "browser.region.update.enabled": false,
      "extensions.blocklist.enabled": false,
      "toolkit.telemetry.server": "",
      // This machine has no sound device, where Firefox's audio would wait
      // for ever; its mock device plays in time as a real one would.
      "media.cubeb.force_mock_context": true,
    },
  },
};

// The browsers to test in: SKETCH_WEB_BROWSERS names some of them, else all.
export const kBrowserNames = (process.env.SKETCH_WEB_BROWSERS || Object.keys(kBrowsers).join(" "))
  .split(/\s+/).filter(Boolean);

// The browser `name`; `withoutWebAssembly`, as a browser whose settings turn
// it off (Chromium's, by keeping its JavaScript from compiling). Other
// `options` override puppeteer's launch options for it, but for `args`, which
// are added to the browser's own.
export async function launch(name, { withoutWebAssembly = false, args = [], ...options } = {}) {
  if (!kBrowsers[name]) throw new Error(`no browser called ${name}`);
  const browser = structuredClone(kBrowsers[name]);
  if (withoutWebAssembly) {
    if (browser.args) browser.args.push("--js-flags=--jitless");
    if (browser.extraPrefsFirefox) browser.extraPrefsFirefox["javascript.options.wasm"] = false;
  }
  return puppeteer.launch({ headless: true, ...browser, ...options, args: [...(browser.args || []), ...args] });
}

// Runs `body` once per browser, in a suite of its own; `session.browser` is
// that browser while the suite runs.
export function inEachBrowser(body) {
  for (const name of kBrowserNames) {
    describe(`in ${name}`, () => {
      const session = { name, browser: null };
      before(async () => { session.browser = await launch(name); });
      after(async () => { await session.browser?.close(); });
      body(session);
    });
  }
}

// Opens the site and waits until the page has drawn a window; resolves to the
// page and the size of the form's client area. `opener` is a browser or a
// browser context.
export async function openSketch(opener, url, viewport = { width: 600, height: 500 }, givenPage = null) {
  const page = givenPage || (await opener.newPage());
  await page.setViewport(viewport);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(url);
  await waitForProgram(page);
  return { page, size: { width: kClientSize, height: kClientSize }, errors };
}

// Where the client area of `sketch` (its page and the size of a window)
// lies: on the canvas, which covers the shown windows with the largest
// filling it, in its middle; and on the page, in CSS pixels per pixel of it.
export async function clientPlace(sketch) {
  return sketch.page.evaluate((width, height) => {
    const canvas = document.getElementById("canvas");
    const box = canvas.getBoundingClientRect();
    return { x: (canvas.width - width) >> 1, y: (canvas.height - height) >> 1,
             left: box.left, top: box.top, cssPerPixel: box.width / canvas.width };
  }, sketch.size.width, sketch.size.height);
}

// The page's point, in CSS pixels, in the middle of the client area's pixel
// (x, y).
export async function pagePoint(sketch, x, y) {
  const place = await clientPlace(sketch);
  return { x: place.left + (place.x + x + 0.5) * place.cssPerPixel, y: place.top + (place.y + y + 0.5) * place.cssPerPixel };
}

// Until the program runs and its canvas has a size.
export async function waitForProgram(page) {
  await page.waitForFunction(() => {
    const canvas = document.getElementById("canvas");
    return canvas && canvas.width > 0 && typeof Module !== "undefined" && Module.calledRun;
  });
}

// Reloads the page, and waits until the program of the new document runs: a
// reload may be reported done while the old one still shows.
export async function reloadProgram(page) {
  await page.evaluate(() => { window.__replaced = true; });
  await page.reload();
  await page.waitForFunction(() => !window.__replaced);
  await waitForProgram(page);
}

// The canvas's pixels in a rectangle of the client area, as RGB rows.
export async function clientPixels(sketch, area) {
  const { x, y } = await clientPlace(sketch);
  const rgba = await sketch.page.evaluate((left, top, width, height) => {
    const context = document.getElementById("canvas").getContext("2d");
    return Array.from(context.getImageData(left, top, width, height).data);
  }, x + area.x, y + area.y, area.width, area.height);
  const rgb = Buffer.alloc(area.width * area.height * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  return { width: area.width, height: area.height, rgb };
}

// Waits until `test` holds for the pixels of `area`, as the page redraws.
export async function waitForPixels(sketch, area, test, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const pixels = await clientPixels(sketch, area);
    if (test(pixels)) return pixels;
    if (Date.now() > end) throw new Error(`the page did not show what was awaited in ${JSON.stringify(area)}`);
    await sleep(20);
  }
}

export async function clickClient(sketch, x, y) {
  const point = await pagePoint(sketch, x, y);
  await sketch.page.mouse.click(point.x, point.y, { delay: 40 });
}

export async function moveClient(sketch, x, y) {
  const point = await pagePoint(sketch, x, y);
  await sketch.page.mouse.move(point.x, point.y);
}

// A binary PPM (P6), as djpeg and ImageMagick write it.
export async function readPpm(path) {
  return parsePpm(await readFile(path), path);
}

export function parsePpm(bytes, what = "the image") {
  const header = bytes.toString("latin1", 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  if (!header) throw new Error(`${what} is no binary PPM`);
  const [whole, width, height] = header;
  return { width: Number(width), height: Number(height), rgb: bytes.subarray(whole.length) };
}

export function pixelAt(image, x, y) {
  const i = (y * image.width + x) * 3;
  return [image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]];
}

// Gives `page` the browser language `locale`, as its settings would: the
// language it reports and the one its numbers are written in.
export async function setLanguage(session, page, locale) {
  if (session.name === "firefox") {
    await session.browser.connection.send("emulation.setLocaleOverride", { locale, contexts: [page.mainFrame()._id] });
    return;
  }
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setUserAgentOverride", { userAgent: await session.browser.userAgent(), acceptLanguage: locale });
  await cdp.send("Emulation.setLocaleOverride", { locale });
}
