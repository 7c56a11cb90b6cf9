// The piece's page kept for offline use and installable, in Debian's
// Chromium and Firefox ESR: once opened it opens and runs without a network,
// and a new build replaces the kept one, whole, on the next visit with a
// network. Needs SKETCH_WEB_SITE, SKETCH_WEB_SITE_WITHOUT_PICTURE (as the
// new build) and SKETCH_DESKTOP_VIEWS (see page.test.mjs).
import { after, afterEach, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { clickClient, inEachBrowser, openSketch, readPpm, reloadProgram, serve } from "./Page.mjs";
import { kWhite, waitForDesktopView, waitForStars, waitForSteps } from "./Piece.mjs";

const kViewport = { width: 600, height: 500 };

// Until the page's service worker keeps a whole build and runs the page;
// resolves to the name of the build it keeps.
async function keptBuild(page, other = null) {
  await page.waitForFunction(async (before) => {
    const kept = (await caches.keys()).filter((name) => name.startsWith("sketch-"));
    return kept.length === 1 && kept[0] !== before && navigator.serviceWorker.controller !== null;
  }, { timeout: 15000 }, other);
  return page.evaluate(async () => (await caches.keys()).find((name) => name.startsWith("sketch-")));
}

async function cutNetwork(site, page, cut) {
  if (cut) site.cut();
  else site.reconnect();
  await page.setOfflineMode(cut);
}

// The box that says the picture is missing, as the desktop build shows it.
async function waitForMissingPictureBox(page, views) {
  const box = await readPpm(`${views}/box-MissingPicture.ppm`);
  const sketch = { page, size: { width: box.width, height: box.height } };
  await waitForDesktopView(sketch, { x: 0, y: 0, width: box.width, height: box.height }, box, "the new build's box");
}

inEachBrowser((session) => {
  describe("the page kept for offline use", () => {
    let site;
    let context;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE); });
    after(() => site.close());
    afterEach(async () => {
      site.reconnect();
      site.folder = process.env.SKETCH_WEB_SITE;
      await context?.close();
    });

    test("opens again without a network, runs the piece and takes a click", async (t) => {
      const views = process.env.SKETCH_DESKTOP_VIEWS;
      if (!views) return t.skip("no desktop views given");
      context = await session.browser.createBrowserContext();
      const sketch = await openSketch(context, site.url, kViewport);
      await keptBuild(sketch.page);
      await cutNetwork(site, sketch.page, true);
      await reloadProgram(sketch.page);
      await waitForStars(sketch, kWhite);
      await clickClient(sketch, 170, 310);
      await waitForSteps(sketch, views, 1);
    });

    test("shows a new build on the next visit with a network, and keeps it whole in place of the old", async (t) => {
      const views = process.env.SKETCH_DESKTOP_VIEWS;
      const newBuild = process.env.SKETCH_WEB_SITE_WITHOUT_PICTURE;
      if (!views || !newBuild) return t.skip("no desktop views or second build given");
      context = await session.browser.createBrowserContext();
      const sketch = await openSketch(context, site.url, kViewport);
      const oldBuild = await keptBuild(sketch.page);
      // The new build on the same site: it shows, and it is kept.
      site.folder = newBuild;
      await reloadProgram(sketch.page);
      await waitForMissingPictureBox(sketch.page, views);
      const kept = await keptBuild(sketch.page, oldBuild);
      assert.notEqual(kept, oldBuild);
      // Without a network, what opens is the new build, whole.
      await cutNetwork(site, sketch.page, true);
      await reloadProgram(sketch.page);
      await waitForMissingPictureBox(sketch.page, views);
      assert.deepEqual(await sketch.page.evaluate(() => document.getElementById("failure").hidden), true);
    });
  });

  describe("the page as an app to install", () => {
    let site;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE); });
    after(() => site.close());

    test("names a manifest with the piece's name, its icon at 192 and 512 pixels, black, standalone", async () => {
      const sketch = await openSketch(session.browser, site.url, kViewport);
      const manifest = await sketch.page.evaluate(async () => {
        const link = document.querySelector("link[rel=manifest]");
        const manifest = await (await fetch(link.href)).json();
        const sizes = [];
        for (const icon of manifest.icons) {
          const image = new Image();
          image.src = new URL(icon.src, link.href).href;
          await image.decode();
          sizes.push([icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`]);
        }
        return { name: manifest.name, display: manifest.display, background: manifest.background_color, sizes };
      });
      assert.equal(manifest.name, "スケッチ");
      assert.equal(manifest.display, "standalone");
      assert.equal(manifest.background, "#000000");
      assert.deepEqual(manifest.sizes, [["192x192", "192x192"], ["512x512", "512x512"]]);
      // Chromium says what would keep it from offering to install the page;
      // Firefox on a desktop installs no pages.
      if (session.name === "chromium") {
        const cdp = await sketch.page.createCDPSession();
        const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
        assert.deepEqual(installabilityErrors, []);
      }
      await sketch.page.close();
    });
  });
});
