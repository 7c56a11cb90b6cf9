// The piece's page at the device pixel ratios of common screens, of browser
// zoom and of a phone, in Debian's Chromium and Firefox ESR: every pixel of
// the piece covers the same whole number of device pixels across and down,
// the piece keeps about its size in CSS pixels and stays in the middle, and
// the pointer still lands on the pixel under it. Needs SKETCH_WEB_SITE.
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { clientPixels, clientPlace, inEachBrowser, kClientSize, openSketch, parsePpm, pixelAt, serve } from "./Page.mjs";
import { kFlash, kNavy, kWhite, same, waitForStars } from "./Piece.mjs";

const kPage = { width: 800, height: 600 };
const kRatios = [1, 1.25, 1.5, 1.75, 2, 2.625, 3];
// The stars' label: its left edge, and a row through its middle.
const kStarsLeft = 136;
const kStarsRow = 310;

// Whole, but for the browsers' layout units (a 64th of a CSS pixel in Chromium).
const whole = (value) => Math.abs(value - Math.round(value)) < 1e-3;
const inside = (area, x, y) => x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;

// What the page shows, as the screen's device pixels.
async function screenshot(page) {
  const png = await page.screenshot({ type: "png" });
  return parsePpm(execFileSync("convert", ["png:-", "ppm:-"], { input: png, maxBuffer: 64 << 20 }), "the screenshot");
}

// Holds the page as it is now to the rules of density; resolves to where the
// client area lies.
async function assertEvenPixels(sketch) {
  const ratio = await sketch.page.evaluate(() => devicePixelRatio);
  const place = await clientPlace(sketch);
  const scale = place.cssPerPixel * ratio;  // device pixels per pixel of the piece
  assert.ok(whole(scale) && Math.round(scale) >= 1, `a pixel of the piece is ${scale} device pixels wide`);
  const size = kClientSize * place.cssPerPixel;
  assert.ok(size > kClientSize * 2 / 3 - 0.05 && size < kClientSize * 1.5 + 0.05, `the piece is ${size} CSS pixels wide`);
  const page = await sketch.page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  const left = place.left + place.x * place.cssPerPixel;
  const top = place.top + place.y * place.cssPerPixel;
  assert.ok(left >= 0 && top >= 0 && left + size <= page.width && top + size <= page.height, "the piece does not fit");
  // In the middle but for the step to whole CSS and device pixels.
  assert.ok(Math.abs(left + size / 2 - page.width / 2) < 12, `the piece is off the middle across, at ${left}`);
  assert.ok(Math.abs(top + size / 2 - page.height / 2) < 12, `the piece is off the middle down, at ${top}`);
  const deviceLeft = left * ratio;
  const deviceTop = top * ratio;
  assert.ok(whole(deviceLeft) && whole(deviceTop), `the piece starts between device pixels, at ${deviceLeft}, ${deviceTop}`);

  // Each pixel of the piece as a block of the screenshot, all of the block
  // in one colour: the piece's own, but for the streak, which may have moved on.
  const shot = await screenshot(sketch.page);
  assert.ok(Math.abs(shot.width - page.width * ratio) <= 1, `the screenshot is ${shot.width} pixels wide`);
  const piece = await clientPixels(sketch, { x: 0, y: 0, width: kClientSize, height: kClientSize });
  const k = Math.round(scale);
  const [x0, y0] = [Math.round(deviceLeft), Math.round(deviceTop)];
  for (let y = 0; y < kClientSize; ++y) {
    for (let x = 0; x < kClientSize; ++x) {
      const colour = pixelAt(shot, x0 + x * k, y0 + y * k);
      if (!inside(kFlash, x, y)) {
        assert.ok(same(colour, pixelAt(piece, x, y)),
                  `the piece's pixel (${x}, ${y}) shows as ${colour}, not ${pixelAt(piece, x, y)}`);
      }
      for (let dy = 0; dy < k; ++dy) {
        for (let dx = 0; dx < k; ++dx) {
          const here = pixelAt(shot, x0 + x * k + dx, y0 + y * k + dy);
          assert.ok(same(here, colour), `the piece's pixel (${x}, ${y}) is uneven: ${here} beside ${colour}`);
        }
      }
    }
  }
  return { ...place, left, top };
}

// The pointer at whole CSS pixels on either side of the stars' left edge:
// the stars turn navy exactly from the first one that lies on their pixels.
async function assertPointerFindsStars(sketch, place) {
  const cssPerPixel = place.cssPerPixel;
  const row = place.top + (kStarsRow + 0.5) * cssPerPixel;
  let onStars = Math.ceil(place.left + kStarsLeft * cssPerPixel - 1e-9);
  assert.equal(Math.floor((onStars - place.left) / cssPerPixel + 1e-9), kStarsLeft);
  await sketch.page.mouse.move(onStars - 1, row);
  await waitForStars(sketch, kWhite);
  await sketch.page.mouse.move(onStars, row);
  await waitForStars(sketch, kNavy);
  await sketch.page.mouse.move(onStars - 1, row);
  await waitForStars(sketch, kWhite);
}

inEachBrowser((session) => {
  describe("the page's pixels", () => {
    let site;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE); });
    after(() => site.close());

    for (const ratio of kRatios) {
      test(`cover whole device pixels evenly at ${ratio} device pixels per CSS pixel, the pointer on the right ones`,
           async () => {
        const sketch = await openSketch(session.browser, site.url, { ...kPage, deviceScaleFactor: ratio });
        await waitForStars(sketch, kWhite);
        await assertPointerFindsStars(sketch, await assertEvenPixels(sketch));
        await sketch.page.close();
      });
    }

    // A browser's zoom: the same device pixels, more of them per CSS pixel,
    // and the page fewer CSS pixels wide. At 150 % on an 800 x 600 screen two
    // device pixels per pixel would not fit: one each it is.
    const kZooms = [
      { zoom: 1.25, screen: kPage, scale: 1 },
      { zoom: 1.5, screen: { width: 1024, height: 768 }, scale: 2 },
      { zoom: 1.5, screen: kPage, scale: 1 },
      { zoom: 0.8, screen: kPage, scale: 1 },
    ];
    for (const { zoom, screen, scale } of kZooms) {
      test(`stay even after a zoom to ${zoom * 100} % on a screen ${screen.width} x ${screen.height}, ` +
           `${scale} device pixel(s) each`, async () => {
        const sketch = await openSketch(session.browser, site.url, { ...screen, deviceScaleFactor: 1 });
        await waitForStars(sketch, kWhite);
        await sketch.page.setViewport({ width: Math.round(screen.width / zoom), height: Math.round(screen.height / zoom),
                                        deviceScaleFactor: zoom });
        await sketch.page.waitForFunction((cssPerPixel) => {
          const canvas = document.getElementById("canvas");
          return Math.abs(canvas.getBoundingClientRect().width / canvas.width - cssPerPixel) < 1e-3;
        }, {}, scale / zoom);
        await waitForStars(sketch, kWhite);
        await assertPointerFindsStars(sketch, await assertEvenPixels(sketch));
        await sketch.page.close();
      });
    }
  });
});
