// The piece's page in Debian's Chromium and Firefox ESR: the same pixels and
// behaviour as the desktop build. Needs SKETCH_WEB_SITE (a built site) and for some cases
// SKETCH_WEB_SITE_WITHOUT_PICTURE, SKETCH_WEB_PICTURE_PPM (the shipped
// picture as djpeg -dct float decodes it without SIMD, JSIMD_FORCENONE=1, as
// the page's libjpeg-turbo is built) and SKETCH_DESKTOP_VIEWS (the desktop
// build's views, decoded the same way: its client area at steps 1, 50 and 85
// as step-1.ppm, step-50.ppm, step-85.ppm, and its box for the missing
// picture as box-MissingPicture.ppm).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { clickClient, clientPixels, inEachBrowser, kClientSize, moveClient, openSketch, pixelAt, readPpm, serve,
         setLanguage, sleep, waitForPixels } from "./Page.mjs";
import { count, differs, kFlash, kNavy, kPicture, kRest, kStars, kTalk, kWhite, outsideLabels, same,
         waitForDesktopView, waitForStars, waitForSteps } from "./Piece.mjs";

inEachBrowser((session) => {
  describe("the page with its picture", () => {
    let site;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE); });
    after(() => site.close());

    test("shows the picture as the desktop decodes it, outside the labels", async (t) => {
      if (!process.env.SKETCH_WEB_PICTURE_PPM) return t.skip("no reference decode given");
      const sketch = await openSketch(session.browser, site.url);
      const reference = await readPpm(process.env.SKETCH_WEB_PICTURE_PPM);
      const shown = await waitForPixels(sketch, kPicture, (p) => count(p, [0, 0, 0]) < p.width * p.height / 2);
      const mismatches = outsideLabels().filter(([x, y]) => !same(pixelAt(shown, x, y), pixelAt(reference, x, y)));
      assert.equal(mismatches.length, 0, `the picture differs at ${mismatches.length} pixels`);
      await sketch.page.close();
    });

    test("turns the stars navy under the pointer and white when it leaves", async () => {
      const sketch = await openSketch(session.browser, site.url);
      await waitForPixels(sketch, kStars, (p) => count(p, kWhite) > 0);
      await moveClient(sketch, 155, 310);
      const hovered = await waitForPixels(sketch, kStars, (p) => count(p, kNavy) > 0);
      assert.equal(count(hovered, kWhite), 0);
      await moveClient(sketch, kRest.x, kRest.y);
      await waitForPixels(sketch, kStars, (p) => count(p, kWhite) > 0 && count(p, kNavy) === 0);
      await sketch.page.close();
    });

    // The canvas covers the piece alone: the page hears nothing of a pointer
    // that moves off it, and the last place it saw was on the stars.
    test("takes no step for a press on the stars let go off the piece, and one for a click after it", async (t) => {
      const views = process.env.SKETCH_DESKTOP_VIEWS;
      if (!views) return t.skip("no desktop views given");
      const sketch = await openSketch(session.browser, site.url);
      await waitForStars(sketch, kWhite);
      await moveClient(sketch, 145, 310);
      await waitForStars(sketch, kNavy);
      await sketch.page.mouse.down();
      await moveClient(sketch, 145, kClientSize + 20);
      await waitForStars(sketch, kWhite);
      await sketch.page.mouse.up();
      // 15 pixels from the press: no double-click, however quick.
      await clickClient(sketch, 160, 310);
      await moveClient(sketch, kRest.x, kRest.y);
      await waitForStars(sketch, kWhite);
      await waitForSteps(sketch, views, 1);
      await sketch.page.close();
    });

    // Two presses on the stars: the second of a double-click (within 500 ms
    // of the first, in a 4-pixel box centred on it) is no click, so the
    // dialogue takes one step.
    const kPairs = [
      { name: "a quick pair on one spot", gapMs: 50, apart: 0, steps: 1 },
      { name: "a quick pair 2 pixels apart", gapMs: 50, apart: 2, steps: 1 },
      { name: "a quick pair 3 pixels apart", gapMs: 50, apart: 3, steps: 2 },
      { name: "a slow pair on one spot", gapMs: 700, apart: 0, steps: 2 },
    ];
    for (const pair of kPairs) {
      test(`takes ${pair.steps} step(s) for ${pair.name}`, async (t) => {
        const views = process.env.SKETCH_DESKTOP_VIEWS;
        if (!views) return t.skip("no desktop views given");
        const sketch = await openSketch(session.browser, site.url);
        await waitForStars(sketch, kWhite);
        const mouse = sketch.page.mouse;
        const press = async (x) => {
          await moveClient(sketch, x, 310);
          await mouse.down();
          await mouse.up();
        };
        await press(150);
        await sleep(pair.gapMs);
        await press(150 + pair.apart);
        if (pair.steps === 1) {
          // Input is taken in order: once the stars have turned white after the
          // pointer left them, both presses have been handled.
          await moveClient(sketch, kRest.x, kRest.y);
          await waitForStars(sketch, kWhite);
        }
        await waitForSteps(sketch, views, pair.steps);
        await sketch.page.close();
      });
    }

    test("rewrites the time's streak as the time goes on", async () => {
      const sketch = await openSketch(session.browser, site.url);
      const first = await clientPixels(sketch, kFlash);
      await sleep(120);
      await waitForPixels(sketch, kFlash, (p) => differs(p, first), 2000);
      await sketch.page.close();
    });

    test("writes the streak with the decimal separator of the browser's language", async () => {
      // The same instant on every page, so that only the separator can differ.
      const streakIn = async (locale) => {
        const context = await session.browser.createBrowserContext();
        const page = await context.newPage();
        await setLanguage(session, page, locale);
        await page.evaluateOnNewDocument(() => {
          const frozen = new Date(2026, 11, 12, 9, 30, 15, 250).getTime();
          Date.now = () => frozen;
          const RealDate = Date;
          globalThis.Date = class extends RealDate {
            constructor(...args) { super(...(args.length ? args : [frozen])); }
            static now() { return frozen; }
          };
        });
        const sketch = await openSketch(context, site.url, { width: 600, height: 500 }, page);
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
      const context = await session.browser.createBrowserContext();
      const page = await context.newPage();
      await page.evaluateOnNewDocument(() => {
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
      const sketch = await openSketch(context, site.url, { width: 600, height: 500 }, page);
      await waitForPixels(sketch, kStars, (p) => count(p, kWhite) > 0);
      // One tick: the program reads the clock when it writes the streak.
      const tick = async () => {
        const reads = await page.evaluate(() => window.__clockReads);
        await page.evaluate(() => window.__advance(60));
        await page.waitForFunction((before) => window.__clockReads > before, {}, reads);
      };
      await tick();  // the 1st: a chime falls due, and the page may not sound yet
      await clickClient(sketch, kRest.x, kRest.y);
      await page.waitForFunction(() => window.__buffers >= 10);
      assert.equal(await page.evaluate(() => window.__sounding), 0, "the dropped chime sounded after the click");
      for (let n = 2; n <= 18; ++n) await tick();
      await page.waitForFunction(() => window.__sounding > 0);
      await context.close();
    });

    test("draws each step as the desktop build does, and ends at the 115th click with the canvas black", async (t) => {
      const views = process.env.SKETCH_DESKTOP_VIEWS;
      if (!views) return t.skip("no desktop views given");
      const sketch = await openSketch(session.browser, site.url);
      await waitForPixels(sketch, kStars, (p) => count(p, kWhite) > 0);
      // Presses 15 pixels apart are never a double-click, however quick.
      const click = (n) => clickClient(sketch, n % 2 ? 145 : 160, 310);
      let clicks = 0;
      for (const step of [1, 50, 85]) {
        while (clicks < step) await click(++clicks);
        await waitForDesktopView(sketch, kTalk, await readPpm(`${views}/step-${step}.ppm`), `step ${step}`);
      }
      while (clicks < 115) await click(++clicks);
      await sketch.page.waitForFunction(() => typeof EXITSTATUS === "number");
      assert.equal(await sketch.page.evaluate(() => EXITSTATUS), 0, "the program did not end with 0");
      const area = { x: 0, y: 0, width: kClientSize, height: kClientSize };
      const black = await waitForPixels(sketch, area, (p) => count(p, [0, 0, 0]) === p.width * p.height);
      await sleep(200);
      assert.ok(!differs(await clientPixels(sketch, area), black), "the canvas changed after the end");
      await sketch.page.close();
    });
  });

  describe("the page without its picture", () => {
    let site;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE_WITHOUT_PICTURE); });
    after(() => site.close());

    test("reports the missing picture in the desktop's box, and after OK shows the black picture area", async (t) => {
      if (!process.env.SKETCH_WEB_SITE_WITHOUT_PICTURE) return t.skip("no such site given");
      const views = process.env.SKETCH_DESKTOP_VIEWS;
      if (!views) return t.skip("no desktop views given");
      const viewport = { width: 600, height: 500 };
      const sketch = await openSketch(session.browser, site.url, viewport);
      // The box lies in the middle of the page, as the form would.
      const desktopBox = await readPpm(`${views}/box-MissingPicture.ppm`);
      const box = {
        page: sketch.page,
        size: { width: desktopBox.width, height: desktopBox.height },
      };
      await waitForDesktopView(box, { x: 0, y: 0, width: desktopBox.width, height: desktopBox.height }, desktopBox, "the box");
      // OK: centred, its bottom edge 12 pixels above the box's, 23 pixels high.
      await clickClient(box, Math.floor(desktopBox.width / 2), desktopBox.height - 12 - 11);
      // The form then opens with no picture: black around its labels, the stars white.
      const blackOutsideLabels = (p) => outsideLabels().every(([x, y]) => same(pixelAt(p, x, y), [0, 0, 0]));
      await waitForPixels(sketch, kPicture, (p) => blackOutsideLabels(p) && count(p, kWhite) > 0);
      await sketch.page.close();
    });
  });
});
