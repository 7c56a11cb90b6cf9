// The piece's page without a mouse, and read by a screen reader, in Debian's
// Chromium and Firefox ESR: the keys take the steps the clicks take, Tab
// reaches the stars with a ring a mouse never shows, and the reader finds
// the picture's description, a button for the stars, the monologue as it
// comes and the box's alert with its OK. Needs SKETCH_WEB_SITE and
// SKETCH_WEB_SITE_WITHOUT_PICTURE.
//
// The reader's view is the browser's own accessibility tree: Chromium's over
// its DevTools protocol, Firefox's through WebDriver BiDi's accessibility
// locator, which finds nodes by the role and name Firefox computes for them.
// A reader presses a button as a click on it with no pointer anywhere, which
// the tests send with the element's click().
import { execFileSync } from "node:child_process";
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { clickClient, clientPixels, inEachBrowser, kClientSize, moveClient, openSketch, pagePoint, parsePpm, pixelAt,
         serve, sleep, waitForPixels } from "./Page.mjs";
import { count, differs, kFlash, kNavy, kRest, kStars, kTalk, kWhite, waitForStars } from "./Piece.mjs";

const kStepOne = "あっちは温度がひくいよ";
const kStepTwoAdded = "そんな薄着じゃさ";
const kBlack = [0, 0, 0];

// The drivers' names for Enter and the keypad's Enter: Firefox's driver
// takes WebDriver's own key codes, and its "Enter" is the keypad's.
const kEnterKeys = {
  chromium: { enter: "Enter", keypadEnter: "NumpadEnter" },
  firefox: { enter: "\uE006", keypadEnter: "\uE007" },
};

// What the polite live region says now.
const announced = (page) => page.evaluate(() => document.getElementById("sketch-announcement").textContent);
const alerted = (page) => page.evaluate(() => document.getElementById("sketch-alert").textContent);

async function waitForAnnouncement(page, text) {
  await page.waitForFunction((expected) => document.getElementById("sketch-announcement").textContent === expected,
                             { timeout: 5000 }, text);
}

// The nodes of the browser's accessibility tree with `role` (and `name`,
// when given), in either engine.
async function readerNodes(session, page, role, name) {
  if (session.name === "firefox") {
    const value = name === undefined ? { role } : { role, name };
    const found = await session.browser.connection.send("browsingContext.locateNodes",
      { context: page.mainFrame()._id, locator: { type: "accessibility", value } });
    return found.result.nodes.map((node) => ({ role, name, id: node.value.attributes?.id }));
  }
  const nodes = [];
  const walk = (node) => {
    if (node.role === role && (name === undefined || node.name === name)) nodes.push(node);
    (node.children || []).forEach(walk);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  return nodes;
}

// The part over the stars, as the page has it.
const starsButton = (page) => page.$("#piece [role=button]");

// Steps taken by the reader's press on the stars' button.
const pressStars = (page) => page.evaluate(() => document.querySelector("#piece [role=button]").click());

// A screenshot of a page's area in CSS pixels (at one device pixel each).
async function screenshot(page, clip) {
  const png = await page.screenshot({ clip, type: "png" });
  return parsePpm(execFileSync("convert", ["png:-", "ppm:-"], { input: png }));
}

inEachBrowser((session) => {
  describe("the page from the keyboard", () => {
    let site;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE); });
    after(() => site.close());

    // Keys with the piece's own focus and with the stars' button's, quick
    // pairs among them: each press is a step of its own.
    test("takes steps 1, 2, 50 and 115 from the keys, each drawn as after as many clicks", async () => {
      const keys = await openSketch(session.browser, site.url);
      const clicks = await openSketch(session.browser, site.url);
      await waitForStars(keys, kWhite);
      await waitForStars(clicks, kWhite);
      const { enter, keypadEnter } = kEnterKeys[session.name];
      const kKeys = [" ", enter, keypadEnter];
      let keyed = 0;
      let clicked = 0;
      for (const step of [1, 2, 50]) {
        if (step === 2) await keys.page.keyboard.press("Tab");
        while (keyed < step) await keys.page.keyboard.press(kKeys[keyed++ % kKeys.length]);
        // Presses 15 pixels apart are never a double-click.
        while (clicked < step) await clickClient(clicks, ++clicked % 2 ? 145 : 160, 310);
        await moveClient(clicks, kRest.x, kRest.y);
        await waitForStars(clicks, kWhite);
        const text = await announced(clicks.page);
        assert.ok(text, `nothing was announced by step ${step}`);
        await waitForAnnouncement(keys.page, text);
        const byClicks = await clientPixels(clicks, kTalk);
        await waitForPixels(keys, kTalk, (p) => !differs(p, byClicks)).catch(() => {
          assert.fail(`step ${step} taken by keys is drawn otherwise than by clicks`);
        });
      }
      assert.equal(await keys.page.evaluate(() => document.activeElement.getAttribute("aria-label")), "次へ",
                   "the stars' button lost the focus");
      await clicks.page.close();
      while (keyed < 114) await keys.page.keyboard.press(kKeys[keyed++ % kKeys.length]);
      // Input is taken in order: stars turned navy after the keys show the
      // piece still running once it has taken them all.
      await moveClient(keys, 150, 310);
      await waitForStars(keys, kNavy);
      await keys.page.keyboard.press(enter);
      const area = { x: 0, y: 0, width: kClientSize, height: kClientSize };
      await waitForPixels(keys, area, (p) => count(p, kBlack) === p.width * p.height);
      assert.equal(await keys.page.evaluate(() => document.getElementById("failure").hidden), true, "the piece failed");
      await keys.page.close();
    });

    test("takes one step for a key held down, however long it repeats", async () => {
      const sketch = await openSketch(session.browser, site.url);
      await waitForStars(sketch, kWhite);
      const keyboard = sketch.page.keyboard;
      await keyboard.down(" ");
      await waitForAnnouncement(sketch.page, kStepOne);
      for (let repeat = 0; repeat < 8; ++repeat) await keyboard.down(" ");
      await keyboard.up(" ");
      // Taken in order: the next press is the second step, or the repeats
      // took steps of their own.
      await keyboard.press(kEnterKeys[session.name].enter);
      await waitForAnnouncement(sketch.page, kStepTwoAdded);
      await sketch.page.close();
    });

    test("reaches the stars with Tab and rings them, and a click on the piece takes the ring away", async () => {
      const sketch = await openSketch(session.browser, site.url);
      await waitForStars(sketch, kWhite);
      const page = sketch.page;
      assert.equal(await page.evaluate(() => document.activeElement.id), "piece", "the piece did not take the focus");
      const stars = await (await starsButton(page)).boundingBox();
      const around = { x: Math.floor(stars.x) - 10, y: Math.floor(stars.y) - 10,
                       width: Math.ceil(stars.width) + 20, height: Math.ceil(stars.height) + 20 };
      // Across the ring's middle, 3 pixels out from the stars on each side,
      // and just inside its outer edge and its inner edge.
      const middle = [[7, 15], [around.width - 8, 15], [20, 7], [20, around.height - 8]];
      const inner = [[9, 15], [around.width - 10, 15]];
      const outer = [[5, 15], [around.width - 6, 15]];
      const unringed = await screenshot(page, around);

      await page.keyboard.press("Tab");
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")), "次へ");
      const ringed = await screenshot(page, around);
      for (const [x, y] of middle) assert.deepEqual(pixelAt(ringed, x, y), [255, 255, 255], `no white ring at (${x}, ${y})`);
      for (const [x, y] of [...inner, ...outer]) assert.deepEqual(pixelAt(ringed, x, y), kBlack, `no black edge at (${x}, ${y})`);

      await clickClient(sketch, 150, 310);
      await waitForAnnouncement(page, kStepOne);
      assert.equal(await page.evaluate(() => document.activeElement.id), "piece", "the click left the focus on the stars");
      await moveClient(sketch, kRest.x, kRest.y);
      await waitForStars(sketch, kWhite);
      const clicked = await screenshot(page, around);
      for (const [x, y] of [...middle, ...inner, ...outer]) {
        assert.deepEqual(pixelAt(clicked, x, y), pixelAt(unringed, x, y), `the ring still shows at (${x}, ${y})`);
      }
      await page.close();
    });

    test("shows no ring for a mouse that clicks the stars", async () => {
      const sketch = await openSketch(session.browser, site.url);
      await waitForStars(sketch, kWhite);
      await clickClient(sketch, 150, 310);
      await clickClient(sketch, 165, 310);
      await waitForAnnouncement(sketch.page, kStepTwoAdded);
      assert.equal(await sketch.page.evaluate(() => document.activeElement.id), "piece", "the stars took the focus");
      assert.equal(await sketch.page.evaluate(() => document.querySelector("#piece .part:focus-visible")), null,
                   "a part shows its focus ring");
      await sketch.page.close();
    });
  });

  describe("the page read by a screen reader", () => {
    let site;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE); });
    after(() => site.close());

    test("finds the picture's description and a button for the stars, and nothing of the canvas", async () => {
      const sketch = await openSketch(session.browser, site.url);
      await waitForStars(sketch, kWhite);
      const page = sketch.page;
      const images = await readerNodes(session, page, "image");
      assert.equal(images.length, 1, "not one image");
      const description = await page.evaluate(() => document.querySelector("#piece [role=img]").getAttribute("aria-label"));
      assert.match(description, /月/, "the description does not tell of the moon");
      assert.equal((await readerNodes(session, page, "image", description)).length, 1, "the image is not named by it");
      assert.equal((await readerNodes(session, page, "button")).length, 1, "not one button");
      assert.equal((await readerNodes(session, page, "button", "次へ")).length, 1, "the button is not named 次へ");
      if (session.name === "chromium") {
        assert.equal((await readerNodes(session, page, "Canvas")).length, 0, "the canvas is in the tree");
      } else {
        const unexposed = await readerNodes(session, page, "none");
        assert.ok(unexposed.some((node) => node.id === "canvas"), "the canvas is in the tree");
      }
      // The button lies over the stars, and the picture's description over
      // the picture.
      const stars = await (await starsButton(page)).boundingBox();
      const topLeft = await pagePoint(sketch, 136, 304);
      assert.ok(Math.abs(stars.x - (topLeft.x - 0.5)) < 1 && Math.abs(stars.y - (topLeft.y - 0.5)) < 1,
                "the button does not lie over the stars");
      assert.equal(stars.height, 12);
      // The button takes the focus, and the tree says so.
      await page.keyboard.press("Tab");
      if (session.name === "chromium") {
        assert.equal((await readerNodes(session, page, "button", "次へ"))[0].focused, true, "the button took no focus");
      }
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")), "次へ");
      await page.close();
    });

    test("takes one step for each press of the reader, however quick, and leaves the mouse's hover alone", async () => {
      const sketch = await openSketch(session.browser, site.url);
      await waitForStars(sketch, kWhite);
      await moveClient(sketch, 150, 310);
      await waitForStars(sketch, kNavy);
      await pressStars(sketch.page);
      await waitForAnnouncement(sketch.page, kStepOne);
      // Two presses at once, as no double-click of a mouse's would count.
      await pressStars(sketch.page);
      await pressStars(sketch.page);
      // Step 3 replaces the text, and says it all; a step more would blank it.
      await sketch.page.waitForFunction((first, second) => {
        const text = document.getElementById("sketch-announcement").textContent;
        return text !== first && text !== second && text.length > 0;
      }, { timeout: 5000 }, kStepOne, kStepTwoAdded);
      await waitForPixels(sketch, kTalk, (p) => count(p, kWhite) > 0);
      const stars = await clientPixels(sketch, kStars);
      assert.ok(count(stars, kNavy) > 0 && count(stars, kWhite) === 0, "the stars lost their hover");
      await sketch.page.close();
    });

    test("hears step 1's text after one step and the added text after two, in Japanese", async () => {
      const sketch = await openSketch(session.browser, site.url);
      await waitForStars(sketch, kWhite);
      const page = sketch.page;
      const region = await page.evaluate(() => {
        const live = document.getElementById("sketch-announcement");
        return { live: live.getAttribute("aria-live"), lang: live.lang, text: live.textContent };
      });
      assert.deepEqual(region, { live: "polite", lang: "ja", text: "" });
      await page.keyboard.press(" ");
      await waitForAnnouncement(page, kStepOne);
      await page.keyboard.press(" ");
      await waitForAnnouncement(page, kStepTwoAdded);
      if (session.name === "chromium") {
        const live = [];
        const walk = (node) => {
          if (node.live === "polite") live.push(node);
          (node.children || []).forEach(walk);
        };
        walk(await page.accessibility.snapshot({ interestingOnly: false }));
        assert.equal(live.length, 1, "not one polite live region in the tree");
        assert.ok(JSON.stringify(live[0]).includes(kStepTwoAdded), "the tree's live region does not hold the text");
      } else {
        const generic = await readerNodes(session, page, "generic");
        assert.ok(generic.some((node) => node.id === "sketch-announcement"), "the live region is not in the tree");
      }
      await page.close();
    });

    test("changes nothing in the page as the time's streak is rewritten", async () => {
      const sketch = await openSketch(session.browser, site.url);
      await waitForStars(sketch, kWhite);
      const page = sketch.page;
      await page.keyboard.press(" ");
      await waitForAnnouncement(page, kStepOne);
      await page.evaluate(() => {
        window.__changes = [];
        new MutationObserver((records) => {
          for (const record of records) window.__changes.push(`${record.type} of ${record.target.nodeName}`);
        }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
      });
      const first = await clientPixels(sketch, kFlash);
      await sleep(500);
      await waitForPixels(sketch, kFlash, (p) => differs(p, first), 2000);
      assert.deepEqual(await page.evaluate(() => window.__changes), []);
      await page.close();
    });
  });

  describe("the page without its picture, read by a screen reader", () => {
    let site;
    before(async () => { site = await serve(process.env.SKETCH_WEB_SITE_WITHOUT_PICTURE); });
    after(() => site.close());

    test("alerts the missing picture with an OK button, and describes no picture after it", async (t) => {
      if (!process.env.SKETCH_WEB_SITE_WITHOUT_PICTURE) return t.skip("no such site given");
      const sketch = await openSketch(session.browser, site.url);
      const page = sketch.page;
      await page.waitForFunction(() => document.getElementById("sketch-alert").textContent !== "");
      const alert = await alerted(page);
      assert.match(alert, /sketch5422493\.jpg/);
      assert.ok(!/\r|\n/.test(alert), "the alert holds line breaks");
      assert.equal((await readerNodes(session, page, "alert")).length, 1, "not one alert");
      assert.equal((await readerNodes(session, page, "button", "OK")).length, 1, "no OK button");
      assert.equal((await readerNodes(session, page, "image")).length, 0, "a picture is described");
      await page.keyboard.press("Tab");
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute("aria-label")), "OK");
      await page.evaluate(() => document.querySelector("#piece [role=button][aria-label=OK]").click());
      await waitForStars(sketch, kWhite);
      await page.waitForFunction(() => !document.querySelector("#piece [aria-label=OK]"));
      assert.equal((await readerNodes(session, page, "button", "次へ")).length, 1, "no button for the stars");
      assert.equal((await readerNodes(session, page, "image")).length, 0, "the missing picture is described");
      await page.close();
    });

    // The keys go to the box while it is up: the one that closes it is no step.
    for (const [name, key] of [["Enter", kEnterKeys[session.name].enter], ["Space", " "]]) {
      test(`closes the box with ${name} and takes no step for it`, async (t) => {
        if (!process.env.SKETCH_WEB_SITE_WITHOUT_PICTURE) return t.skip("no such site given");
        const sketch = await openSketch(session.browser, site.url);
        const page = sketch.page;
        await page.waitForFunction(() => document.getElementById("sketch-alert").textContent !== "");
        await page.keyboard.press(key);
        await waitForStars(sketch, kWhite);
        assert.equal(await announced(page), "", "the key that closed the box took a step");
        await page.keyboard.press(key);
        await waitForAnnouncement(page, kStepOne);
        await page.close();
      });
    }
  });
});
