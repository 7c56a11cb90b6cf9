// The piece's form as the page tests read it: where its parts lie in its
// client area, its colours, and how a shown area compares with the desktop
// build's views.
import assert from "node:assert/strict";
import { pixelAt, readPpm, waitForPixels } from "./Page.mjs";

export const kPicture = { x: 8, y: 8, width: 321, height: 321 };
export const kTitle = { x: 104, y: 0, width: 138, height: 12 };
export const kStars = { x: 132, y: 300, width: 80, height: 20 };
export const kTalk = { x: 32, y: 64, width: 297, height: 100 };
export const kFlash = { x: 214, y: 165, width: 115, height: 10 };
export const kRest = { x: 150, y: 220 };  // on the picture, off every label
export const kNavy = [0, 0, 128];
export const kWhite = [255, 255, 255];

const inside = (area, x, y) => x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
export const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];
export const count = (pixels, colour) => {
  let n = 0;
  for (let y = 0; y < pixels.height; ++y)
    for (let x = 0; x < pixels.width; ++x) if (same(pixelAt(pixels, x, y), colour)) ++n;
  return n;
};
export const differs = (a, b) => !a.rgb.equals(b.rgb);

// The points of the picture area that no label draws over, in its coordinates.
export function outsideLabels() {
  const points = [];
  for (let y = 0; y < kPicture.height; ++y) {
    for (let x = 0; x < kPicture.width; ++x) {
      const cx = x + kPicture.x, cy = y + kPicture.y;
      if (![kTitle, kStars, kTalk, kFlash].some((area) => inside(area, cx, cy))) points.push([x, y]);
    }
  }
  return points;
}

// Glyph edges may differ this much per channel between the page and the
// desktop: the same FreeType, but blended by another build of SDL_ttf.
const kGlyphEdgeTolerance = 2;

// Where `shown` (an area's pixels) and `view` (a whole desktop view, the
// area at `area`) differ the most: the difference and a description.
export function largestDifference(shown, view, area) {
  let largest = { amount: 0, where: "nowhere" };
  for (let y = 0; y < area.height; ++y) {
    for (let x = 0; x < area.width; ++x) {
      const here = pixelAt(shown, x, y);
      const there = pixelAt(view, x + area.x, y + area.y);
      const amount = Math.max(...here.map((value, c) => Math.abs(value - there[c])));
      if (amount > largest.amount) largest = { amount, where: `(${x + area.x}, ${y + area.y}): ${here} against ${there}` };
    }
  }
  return largest;
}

// Waits until the page shows `area` as the desktop view does, within the
// glyph edges' tolerance.
export async function waitForDesktopView(sketch, area, view, what) {
  let largest;
  try {
    await waitForPixels(sketch, area, (p) => {
      largest = largestDifference(p, view, area);
      return largest.amount <= kGlyphEdgeTolerance;
    });
  } catch {
    assert.fail(`${what} differs from the desktop's by ${largest.amount} at ${largest.where}`);
  }
}

// Until the stars show in `colour` alone: white, or navy under the pointer.
export async function waitForStars(sketch, colour) {
  const other = same(colour, kWhite) ? kNavy : kWhite;
  return waitForPixels(sketch, kStars, (p) => count(p, colour) > 0 && count(p, other) === 0);
}

// Until the talk label shows the text of the first step (`steps` 1), as the
// desktop build's view `step-1.ppm` in `views` has it, or a later one.
export async function waitForSteps(sketch, views, steps) {
  const stepOne = await readPpm(`${views}/step-1.ppm`);
  if (steps === 1) return waitForDesktopView(sketch, kTalk, stepOne, "the text after one step");
  return waitForPixels(sketch, kTalk, (p) => count(p, kWhite) > 0 && largestDifference(p, stepOne, kTalk).amount > 100);
}
