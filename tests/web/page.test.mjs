// The piece's page in Debian's Chromium: the same pixels and behaviour as the
// desktop build. Needs SKETCH_WEB_SITE (a built site) and for some cases
// SKETCH_WEB_SITE_WITHOUT_PICTURE, SKETCH_WEB_PICTURE_PPM (the shipped
// picture as djpeg -dct float decodes it without SIMD, JSIMD_FORCENONE=1, as
// the page's libjpeg-turbo is built) and SKETCH_DESKTOP_VIEWS (the
// desktop build's client area at steps 1 and 50, as step-1.ppm, step-50.ppm).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { clickClient, clientPixels, launch, moveClient, openSketch, pixelAt, readPpm, serve,
         waitForPixels } from "./Page.mjs";

const kPicture = { x: 8, y: 8, width: 321, height: 321 };
const kTitle = { x: 104, y: 0, width: 138, height: 12 };
const kStars = { x: 132, y: 300, width: 80, height: 20 };
const kTalk = { x: 32, y: 64, width: 297, height: 100 };
const kTalkFirstLine = { x: 32, y: 64, width: 297, height: 15 };
const kFlash = { x: 214, y: 165, width: 115, height: 10 };
const kRest = { x: 150, y: 220 };  // on the picture, off every label
const kNavy = [0, 0, 128];
const kWhite = [255, 255, 255];

const inside = (area, x, y) => x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
const count = (pixels, colour) => {
  let n = 0;
  for (let y = 0; y < pixels.height; ++y)
    for (let x = 0; x < pixels.width; ++x) if (same(pixelAt(pixels, x, y), colour)) ++n;
  return n;
};
const differs = (a, b) => !a.rgb.equals(b.rgb);

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

describe("the page with its picture", () => {
  let site;
  before(async () => { site = await serve(process.env.SKETCH_WEB_SITE); });
  after(() => site.close());

  test("shows the picture as the desktop decodes it, outside the labels", async (t) => {
    if (!process.env.SKETCH_WEB_PICTURE_PPM) return t.skip("no reference decode given");
    const sketch = await openSketch(browser, site.url);
    const reference = await readPpm(process.env.SKETCH_WEB_PICTURE_PPM);
    const shown = await waitForPixels(sketch, kPicture, (p) => count(p, [0, 0, 0]) < p.width * p.height / 2);
    let mismatches = 0;
    for (let y = 0; y < kPicture.height; ++y) {
      for (let x = 0; x < kPicture.width; ++x) {
        const cx = x + kPicture.x, cy = y + kPicture.y;
        if ([kTitle, kStars, kTalk, kFlash].some((area) => inside(area, cx, cy))) continue;
        if (!same(pixelAt(shown, x, y), pixelAt(reference, x, y))) ++mismatches;
      }
    }
    assert.equal(mismatches, 0);
    await sketch.page.close();
  });

  test("turns the stars navy under the pointer and white when it leaves", async () => {
    const sketch = await openSketch(browser, site.url);
    await waitForPixels(sketch, kStars, (p) => count(p, kWhite) > 0);
    await moveClient(sketch, 155, 310);
    const hovered = await waitForPixels(sketch, kStars, (p) => count(p, kNavy) > 0);
    assert.equal(count(hovered, kWhite), 0);
    await moveClient(sketch, kRest.x, kRest.y);
    await waitForPixels(sketch, kStars, (p) => count(p, kWhite) > 0 && count(p, kNavy) === 0);
    await sketch.page.close();
  });

  test("rewrites the time's streak as the time goes on", async () => {
    const sketch = await openSketch(browser, site.url);
    const first = await clientPixels(sketch, kFlash);
    await sketch.page.waitForTimeout(120);
    await waitForPixels(sketch, kFlash, (p) => differs(p, first), 2000);
    await sketch.page.close();
  });

  test("writes the streak with the decimal separator of the browser's language", async () => {
    // The same instant on every page, so that only the separator can differ.
    const streakIn = async (locale) => {
      const context = await browser.newContext({ locale, viewport: { width: 600, height: 500 } });
      await context.addInitScript(() => {
        const frozen = new Date(2026, 11, 12, 9, 30, 15, 250).getTime();
        Date.now = () => frozen;
        const RealDate = Date;
        globalThis.Date = class extends RealDate {
          constructor(...args) { super(...(args.length ? args : [frozen])); }
          static now() { return frozen; }
        };
      });
      const page = await context.newPage();
      const sketch = await openSketch(browser, site.url, { width: 600, height: 500 }, page);
      const streak = await waitForPixels(sketch, kFlash, (p) => count(p, kWhite) > 0);
      await context.close();
      return streak;
    };
    const english = await streakIn("en-US");
    assert.ok(!differs(await streakIn("en-GB"), english), "the same separator drew differently");
    assert.ok(differs(await streakIn("de-DE"), english), "a comma drew as a full stop");
  });

  test("chimes only once the page may sound: a chime due before the first click is dropped", async () => {
    // The piece's clock and random draws under the test's hand: the instant
    // seeds the draws, so that a chime falls due at the 1st tick (before any
    // click), and again at the 18th; time moves only when the test moves it.
    const context = await browser.newContext({ viewport: { width: 600, height: 500 } });
    await context.addInitScript(() => {
      const start = Date.UTC(2026, 11, 12, 0, 22, 6, 740);
      const realNow = performance.now.bind(performance);
      const base = realNow();
      let elapsed = 0;
      window.__clockReads = 0;
      window.__advance = (ms) => { elapsed += ms; };
      performance.now = () => base + elapsed;
      Date.now = () => { ++window.__clockReads; return start + elapsed; };
      // Sound waits for the first click, as a browser's autoplay rule has it
      // (headless Chromium, driven, would let it start at once).
      const RealAudioContext = window.AudioContext;
      window.AudioContext = class extends RealAudioContext {
        constructor(...args) {
          super(...args);
          this.suspend();
        }
      };
      // Counts the buffers the page's sound fills, and those that are not silence.
      const create = RealAudioContext.prototype.createScriptProcessor;
      RealAudioContext.prototype.createScriptProcessor = function (...args) {
        const node = create.apply(this, args);
        const accessor = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, "onaudioprocess");
        window.__buffers = 0;
        window.__sounding = 0;
        Object.defineProperty(node, "onaudioprocess", {
          set(handler) {
            accessor.set.call(node, (event) => {
              handler(event);
              ++window.__buffers;
              if (event.outputBuffer.getChannelData(0).some((v) => v !== 0)) ++window.__sounding;
            });
          },
          get() { return accessor.get.call(node); },
        });
        return node;
      };
    });
    const page = await context.newPage();
    const sketch = await openSketch(browser, site.url, { width: 600, height: 500 }, page);
    await waitForPixels(sketch, kStars, (p) => count(p, kWhite) > 0);
    // One tick: the program reads the clock when it writes the streak.
    const tick = async () => {
      const reads = await page.evaluate(() => window.__clockReads);
      await page.evaluate(() => window.__advance(60));
      await page.waitForFunction((before) => window.__clockReads > before, reads);
    };
    await tick();  // the 1st: a chime falls due, and the page may not sound yet
    await clickClient(sketch, kRest.x, kRest.y);
    await page.waitForFunction(() => window.__buffers >= 10);
    assert.equal(await page.evaluate(() => window.__sounding), 0, "the dropped chime sounded after the click");
    for (let n = 2; n <= 18; ++n) await tick();
    await page.waitForFunction(() => window.__sounding > 0);
    await context.close();
  });

  test("performs a step for each click, as the desktop build draws it", async () => {
    const sketch = await openSketch(browser, site.url);
    const empty = await clientPixels(sketch, kTalk);
    await clickClient(sketch, 150, 310);
    const stepOne = await waitForPixels(sketch, kTalkFirstLine, (p) => count(p, kWhite) > 0);
    assert.ok(differs(await clientPixels(sketch, kTalk), empty));
    const views = process.env.SKETCH_DESKTOP_VIEWS;
    if (views) {
      const desktop = await readPpm(`${views}/step-1.ppm`);
      for (let y = 0; y < kTalkFirstLine.height; ++y) {
        for (let x = 0; x < kTalkFirstLine.width; ++x) {
          const web = pixelAt(stepOne, x, y);
          const there = pixelAt(desktop, x + kTalkFirstLine.x, y + kTalkFirstLine.y);
          for (let c = 0; c < 3; ++c) {
            assert.ok(Math.abs(web[c] - there[c]) <= 2, `pixel (${x}, ${y}) of the first line: ${web} against ${there}`);
          }
        }
      }
    }
    await sketch.page.close();
  });

  test("ends at the 115th click: the canvas goes black and stays so", async () => {
    const sketch = await openSketch(browser, site.url);
    // Presses 10 pixels apart are never a double-click, however quick.
    for (let click = 1; click <= 115; ++click) await clickClient(sketch, click % 2 ? 145 : 160, 310);
    await sketch.page.waitForFunction(() => typeof EXITSTATUS !== "undefined" || Module.exited === true, null,
                                      { timeout: 10000 }).catch(() => {});
    const area = { x: 0, y: 0, width: 337, height: 337 };
    const black = await waitForPixels(sketch, area, (p) => count(p, [0, 0, 0]) === p.width * p.height);
    await sketch.page.waitForTimeout(200);
    assert.ok(!differs(await clientPixels(sketch, area), black), "the canvas changed after the end");
    await sketch.page.close();
  });
});

describe("the page without its picture", () => {
  let site;
  before(async () => { site = await serve(process.env.SKETCH_WEB_SITE_WITHOUT_PICTURE); });
  after(() => site.close());

  test("reports the missing picture in a box, then shows the black picture area", async (t) => {
    if (!process.env.SKETCH_WEB_SITE_WITHOUT_PICTURE) return t.skip("no such site given");
    const sketch = await openSketch(browser, site.url);
    const red = (p) => { for (let i = 0; i < p.rgb.length; i += 3) if (p.rgb[i] > 200 && p.rgb[i + 1] < 80) return true; return false; };
    // The box lies in the middle of the page, its stop icon on its left.
    const middle = { x: 0, y: 120, width: 337, height: 100 };
    await waitForPixels(sketch, middle, red);
    await sketch.page.keyboard.press("Enter");
    const picture = await waitForPixels(sketch, kPicture, (p) => !red(p) && count(p, kWhite) > 0);
    const blackOutsideLabels = (() => {
      for (let y = 0; y < picture.height; ++y)
        for (let x = 0; x < picture.width; ++x) {
          const cx = x + kPicture.x, cy = y + kPicture.y;
          if ([kTitle, kStars, kTalk, kFlash].some((area) => inside(area, cx, cy))) continue;
          if (!same(pixelAt(picture, x, y), [0, 0, 0])) return false;
        }
      return true;
    })();
    assert.ok(blackOutsideLabels, "the picture area is not black");
    await sketch.page.close();
  });
});
