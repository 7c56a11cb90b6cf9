// The piece's page on a phone, in Debian's Chromium and Firefox ESR: laid
// out at the phone's width with the piece at its own size, taps as clicks,
// and a finger's zoom left to the browser. Needs SKETCH_WEB_SITE and
// SKETCH_DESKTOP_VIEWS (see page.test.mjs).
//
// Chromium lays a phone's page out as the phone would; Firefox ESR on a
// desktop ignores a page's viewport declaration, so there the layout is the
// plain one. The drivers' fingers reach the page in both, but the browser's
// own zoom only in Chromium.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { clickClient, clientPixels, clientPlace, inEachBrowser, kClientSize, openSketch, pagePoint, serve, sleep } from "./Page.mjs";
import { differs, kNavy, kTalk, kWhite, waitForStars, waitForSteps } from "./Piece.mjs";

const kPhone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const kOnItsSide = { ...kPhone, width: 915, height: 412, isLandscape: true };
const kStarsMiddle = { x: 170, y: 310 };

// A finger put down on a point of the client area.
const touchClient = async (sketch, x, y) => {
  const point = await pagePoint(sketch, x, y);
  return sketch.page.touchscreen.touchStart(point.x, point.y);
};

inEachBrowser((session) => {
  describe("the page on a phone", () => {
    let site;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE); });
    after(() => site.close());

    for (const [name, phone] of [["upright", kPhone], ["on its side", kOnItsSide]]) {
      test(`lays the page out at the phone's width, the piece at its own size in the middle, ${name}`, async () => {
        const sketch = await openSketch(session.browser, site.url, phone);
        const layout = await sketch.page.evaluate(() => {
          const root = document.documentElement;
          return { width: root.clientWidth, height: root.clientHeight, zoom: visualViewport.scale,
                   scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight };
        });
        assert.deepEqual({ width: layout.width, height: layout.height, zoom: layout.zoom },
                         { width: phone.width, height: phone.height, zoom: 1 }, "the phone laid the page out otherwise");
        assert.ok(layout.scrollWidth <= layout.width && layout.scrollHeight <= layout.height, "the page can scroll");
        // Where the client area lies on the screen, in CSS pixels; the stars
        // are drawn there. Its pixels are whole device pixels each, so it is
        // about its own size.
        const { x, y, left, top, cssPerPixel } = await clientPlace(sketch);
        const size = kClientSize * cssPerPixel;
        assert.ok(size >= kClientSize * 2 / 3 && size <= kClientSize * 1.5, `the piece is ${size} CSS pixels wide`);
        // In the middle but for the step to a place on whole CSS and device
        // pixels alike, 8 CSS pixels at this ratio.
        assert.ok(Math.abs(left + x * cssPerPixel - (phone.width - size) / 2) <= 4, "the piece is not centred across");
        assert.ok(Math.abs(top + y * cssPerPixel - (phone.height - size) / 2) <= 4, "the piece is not centred down");
        await waitForStars(sketch, kWhite);
        await sketch.page.close();
      });
    }

    // Taps on the stars follow the double-click rule as the mouse's presses
    // do. The last finger is held until the stars turn navy, so its press has
    // arrived, and once it lifts they must turn white again.
    const kTaps = [
      { name: "one tap", gapsMs: [], steps: 1 },
      { name: "two quick taps on one spot", gapsMs: [50], steps: 1 },
      { name: "two slow taps on one spot", gapsMs: [700], steps: 2 },
    ];
    for (const taps of kTaps) {
      test(`takes ${taps.steps} step(s) for ${taps.name}, and the stars turn white when the finger lifts`, async (t) => {
        const views = process.env.SKETCH_DESKTOP_VIEWS;
        if (!views) return t.skip("no desktop views given");
        const sketch = await openSketch(session.browser, site.url, kPhone);
        await waitForStars(sketch, kWhite);
        for (const gapMs of taps.gapsMs) {
          await (await touchClient(sketch, kStarsMiddle.x, kStarsMiddle.y)).end();
          await sleep(gapMs);
        }
        const finger = await touchClient(sketch, kStarsMiddle.x, kStarsMiddle.y);
        await waitForStars(sketch, kNavy);
        await finger.end();
        await waitForStars(sketch, kWhite);
        await waitForSteps(sketch, views, taps.steps);
        await sketch.page.close();
      });
    }

    test("keeps the stars navy after a mouse's click while the pointer stays on them", async (t) => {
      const views = process.env.SKETCH_DESKTOP_VIEWS;
      if (!views) return t.skip("no desktop views given");
      const sketch = await openSketch(session.browser, site.url);
      await waitForStars(sketch, kWhite);
      await clickClient(sketch, kStarsMiddle.x, kStarsMiddle.y);
      await waitForSteps(sketch, views, 1);
      await waitForStars(sketch, kNavy);
      await sketch.page.close();
    });

    test("takes one step for a long press on the stars, and neither selects nor opens a menu", async (t) => {
      const views = process.env.SKETCH_DESKTOP_VIEWS;
      if (!views) return t.skip("no desktop views given");
      const page = await session.browser.newPage();
      await page.evaluateOnNewDocument(() => {
        window.__menus = [];
        addEventListener("contextmenu", (event) => setTimeout(() => window.__menus.push(event.defaultPrevented)));
      });
      const sketch = await openSketch(session.browser, site.url, kPhone, page);
      await waitForStars(sketch, kWhite);
      const finger = await touchClient(sketch, kStarsMiddle.x, kStarsMiddle.y);
      await waitForStars(sketch, kNavy);
      await sleep(1000);  // longer than any browser's long press
      await finger.end();
      await waitForStars(sketch, kWhite);
      await waitForSteps(sketch, views, 1);
      // The drivers' long press raises no menu of its own: ask for one as a
      // mouse would, to see the page turn it down.
      const away = await pagePoint(sketch, 40, 200);
      await page.mouse.click(away.x, away.y, { button: "right" });
      await page.waitForFunction(() => window.__menus.length > 0);
      assert.deepEqual(await page.evaluate(() => window.__menus), [true], "a menu was let open");
      assert.equal(await page.evaluate(() => getSelection().toString()), "", "something was selected");
      await page.close();
    });

    test("leaves a pinch on the stars to the browser's zoom, and takes no step for it", async () => {
      const sketch = await openSketch(session.browser, site.url, kPhone);
      await waitForStars(sketch, kWhite);
      const before = await clientPixels(sketch, kTalk);
      // Two fingers on the stars move apart, far enough for a zoom, and lift,
      // the first still on them.
      const first = await touchClient(sketch, kStarsMiddle.x - 4, kStarsMiddle.y);
      await waitForStars(sketch, kNavy);
      const second = await touchClient(sketch, kStarsMiddle.x + 4, kStarsMiddle.y);
      const middle = await pagePoint(sketch, kStarsMiddle.x, kStarsMiddle.y);
      for (let move = 1; move <= 15; ++move) {
        await first.move(middle.x - 4 - move * 1.6, middle.y);
        await second.move(middle.x + 4 + move * 13, middle.y);
        await sleep(16);
      }
      await first.end();
      await second.end();
      // The stars turn white once the loop falls idle after the release, and
      // it paints what a step changed before it falls idle: the talk label
      // shows by then whatever the release did.
      await waitForStars(sketch, kWhite);
      assert.ok(!differs(await clientPixels(sketch, kTalk), before), "the pinch took a step");
      if (session.name === "chromium") {
        assert.ok(await sketch.page.evaluate(() => visualViewport.scale) > 1, "the pinch did not zoom");
      }
      await sketch.page.close();
    });
  });
});
