// The piece's page while it loads, and when it cannot run the piece, in
// Debian's Chromium and Firefox ESR: how far the loading has got, and why
// the page fails, said on the page in Japanese and English and in the
// console. Needs SKETCH_WEB_SITE.
import { afterEach, after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { clientPixels, inEachBrowser, kClientSize, launch, openSketch, serve, sleep } from "./Page.mjs";
import { count, kStars, kWhite } from "./Piece.mjs";

const kViewport = { width: 600, height: 500 };
const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

// What the page says, as a person sees it.
async function notices(page) {
  return page.evaluate(() => {
    const shown = (id) => !document.getElementById(id).hidden;
    const text = (selector) => document.querySelector(selector).textContent;
    return {
      loading: shown("loading") ? text("#loading .amount") : null,
      failure: shown("failure") ? {
        ja: [text("#failure .headline[lang=ja]"), text("#failure .reason[lang=ja]")],
        en: [text("#failure .headline[lang=en]"), text("#failure .reason[lang=en]")],
        detail: text("#failure .detail"),
      } : null,
      canvasShown: document.getElementById("canvas").checkVisibility(),
    };
  });
}

// The site as if built with a broken font: its bytes in the data file zeroed,
// and the page's digest of that file made to match, so that the page runs it.
async function withBrokenFont(site) {
  const folder = site.folder;
  const data = await readFile(join(folder, "index.data"));
  const script = await readFile(join(folder, "index.js"), "utf8");
  const [, start, end] = script.match(/"filename":"\/fonts\/[^"]+","start":(\d+),"end":(\d+)/);
  const broken = Buffer.from(data);
  broken.fill(0, Number(start), Number(end));
  site.change("index.data", { body: () => broken });
  site.change("index.html", { body: (page) => Buffer.from(page.toString().replace(sha256(data), sha256(broken))) });
}

inEachBrowser((session) => {
  describe("the page while it loads", () => {
    let site;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE); });
    after(() => site.close());
    afterEach(() => site.unchange());

    test("shows how many bytes have come, over a slow network, until the piece shows", async () => {
      site.change("index.wasm", { slices: { bytes: 64 * 1024, everyMs: 40 } });
      const page = await session.browser.newPage();
      await page.setViewport(kViewport);
      await page.goto(site.url);
      const sketch = { page, size: { width: kClientSize, height: kClientSize } };
      const readings = [];
      for (;;) {
        const { loading } = await notices(page);
        if (loading && loading !== readings.at(-1)) readings.push(loading);
        if (count(await clientPixels(sketch, kStars), kWhite) > 0) break;
        await sleep(20);
      }
      const amounts = readings.map((reading) => reading.match(/^([\d,]+) \/ ([\d,]+) KB$/))
        .map((match) => match && match.slice(1).map((n) => Number(n.replaceAll(",", ""))));
      assert.ok(amounts.every(Boolean), `the page said ${JSON.stringify(readings)}`);
      assert.ok(amounts.length >= 3, `only ${amounts.length} readings before the piece showed`);
      assert.ok(amounts.every(([done, total], i) => total === amounts[0][1] && done <= total && (i === 0 || done > amounts[i - 1][0])),
                `the amounts do not rise towards one total: ${JSON.stringify(readings)}`);
      assert.equal((await notices(page)).loading, null, "the loading is still shown over the piece");
      await page.close();
    });

    test("is in Japanese, describes itself and shows the piece's icon in its tab", async () => {
      const sketch = await openSketch(session.browser, site.url, kViewport);
      const head = await sketch.page.evaluate(async () => {
        const icon = new Image();
        icon.src = document.querySelector("link[rel=icon]").href;
        await icon.decode();
        return { lang: document.documentElement.lang, description: document.querySelector("meta[name=description]").content,
                 icon: [icon.naturalWidth, icon.naturalHeight] };
      });
      assert.equal(head.lang, "ja");
      assert.match(head.description, /墨絵/);
      assert.deepEqual(head.icon, [48, 48]);
      await sketch.page.close();
    });
  });

  describe("the page when it cannot run the piece", () => {
    let site;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE); });
    after(() => site.close());
    afterEach(() => site.unchange());

    const kOpening = /^The piece cannot be opened\.$/;
    const kStopped = /^The piece has stopped\.$/;
    const kFailures = [
      { name: "a browser without WebAssembly", browser: { withoutWebAssembly: true },
        headline: kOpening, reason: /has no WebAssembly/ },
      { name: "index.wasm missing", change: ["index.wasm", { status: 404 }],
        headline: kOpening, reason: /file index\.wasm failed to load: the server/, detail: /404/ },
      { name: "the connection lost halfway through index.data", change: ["index.data", { dropAfter: 60000 }],
        headline: kOpening, reason: /file index\.data failed to load: the connection failed/ },
      { name: "index.wasm cut short", change: ["index.wasm", { body: (bytes) => bytes.subarray(0, bytes.length / 2) }],
        headline: kOpening, reason: /file index\.wasm is damaged/ },
      { name: "an index.data of the same size from another build",
        change: ["index.data", { body: (bytes) => Buffer.from(bytes).fill(1, bytes.length - 100) }],
        headline: kOpening, reason: /file index\.data is damaged or belongs to another version/ },
      { name: "a site built with a broken font", site: withBrokenFont,
        headline: kStopped, reason: /program stopped/, detail: /font/ },
      { name: "a browser that will not give the program its memory",
        before: () => { WebAssembly.instantiate = () => Promise.reject(new RangeError("Out of memory")); },
        headline: kStopped, reason: /program stopped/, detail: /Out of memory/ },
    ];
    for (const failure of kFailures) {
      test(`says why, in Japanese and English, for ${failure.name}`, async () => {
        const browser = failure.browser ? await launch(session.name, failure.browser) : session.browser;
        if (failure.change) site.change(...failure.change);
        if (failure.site) await failure.site(site);
        const page = await browser.newPage();
        const console = [];
        page.on("console", (message) => { if (message.type() === "error") console.push(message.text()); });
        if (failure.before) await page.evaluateOnNewDocument(failure.before);
        await page.setViewport(kViewport);
        await page.goto(site.url);
        await page.waitForFunction(() => !document.getElementById("failure").hidden, { timeout: 15000 });
        const { failure: said, loading, canvasShown } = await notices(page);
        assert.match(said.en[0], failure.headline);
        assert.match(said.en[1], failure.reason);
        for (const text of said.ja) assert.match(text, /[\u3040-\u30ff\u4e00-\u9fff]/, "the Japanese is missing");
        if (failure.detail) assert.match(said.detail, failure.detail);
        assert.equal(loading, null, "the loading is still shown");
        assert.ok(!canvasShown, "the canvas still shows");
        assert.ok(console.some((text) => text.includes(said.en[1])), `the console has no word of it: ${console}`);
        await (failure.browser ? browser.close() : page.close());
      });
    }
  });
});
