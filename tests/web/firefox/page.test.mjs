// The web page in a second engine: Debian's Firefox ESR, driven by
// puppeteer-core over WebDriver BiDi with a fresh profile and no network.
// Keys go in as the browser's input actions; what the page shows is read
// from its elements by the layout names of their controls. The cases and
// expected texts are the Chromium tests' (tests/data).
//
//   KERBOLIN_PAGE=kerbolin.html KERBOLIN_PUPPETEER=DIR KERBOLIN_FIREFOX=firefox-esr node --test page.test.mjs

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath, pathToFileURL } from "node:url";

// puppeteer-core as the build installed it (tests/web/CMakeLists.txt).
const puppeteer = createRequire(path.join(process.env.KERBOLIN_PUPPETEER, "package.json"))("puppeteer-core");

const DATA = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "data");
const TEXTS = JSON.parse(readFileSync(path.join(DATA, "window_texts.json"), "utf8"));
const KNOWN_RESULTS = readFileSync(path.join(DATA, "known_results.tsv"), "utf8")
  .split("\n")
  .filter((line) => line && !line.startsWith("#"))
  .map((line) => {
    const [amount, direction, ...results] = line.split("\t");
    return { amount, field: TEXTS.fieldOfDirection[direction], results };
  });
const PAGE_URL = pathToFileURL(process.env.KERBOLIN_PAGE).href;
// How long anything may take to show up on a loaded machine; nothing
// waits this long when all is well.
const TIMEOUT = 30000;

let browser;
let profile;

before(async () => {
  profile = mkdtempSync(path.join(tmpdir(), "kerbolin-firefox-"));
  browser = await puppeteer.launch({
    browser: "firefox",
    protocol: "webDriverBiDi",
    executablePath: process.env.KERBOLIN_FIREFOX,
    headless: true,
    userDataDir: profile,
    // Nothing of Firefox's own reaches out: every connection but the
    // driver's on this machine goes to a port where nothing listens.
    extraPrefsFirefox: {
      "network.proxy.type": 1,
      "network.proxy.http": "127.0.0.1",
      "network.proxy.http_port": 9,
      "network.proxy.ssl": "127.0.0.1",
      "network.proxy.ssl_port": 9,
      "intl.accept_languages": "de",
    },
  });
});

after(async () => {
  await browser?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// Where the focus is once Tab has gone past the page's last control (the
// browser has it), on the selected page tab, in an open box.
const OUT = "(out of the page)";
const TAB_ROW = "(tab row)";
const IN_BOX = "(in the box)";

// Reading the page, in the page.
const read = {
  focus: (out, tabRow, inBox) => {
    const focused = document.activeElement;
    if (!document.hasFocus() || !focused || focused === document.body) return out;
    if (focused.getAttribute("role") === "tab") return tabRow;
    return focused.closest("dialog") ? inBox : focused.id || focused.tagName;
  },
  shownPage: () => {
    const shown = [...document.querySelectorAll('[role="tabpanel"]')].filter((p) => !p.hidden);
    return shown.length === 1 ? document.getElementById(shown[0].getAttribute("aria-labelledby")).textContent : "";
  },
  results: (labels) => labels.map((label) => document.getElementById(label).textContent),
  box: () => {
    const box = [...document.querySelectorAll("dialog")].find((d) => d.open);
    return box ? [box.querySelector(".titlebar").textContent, box.querySelector(".text").textContent] : null;
  },
};

// Waits until reader (one of read's) shows expected, and fails with what
// it showed last.
async function waitUntil(page, what, reader, expected, ...args) {
  try {
    await page.waitForFunction(
      (source, wanted, ...rest) =>
        JSON.stringify(new Function(`return (${source})`)()(...rest)) === JSON.stringify(wanted),
      { timeout: TIMEOUT },
      reader.toString(),
      expected,
      ...args,
    );
  } catch (error) {
    assert.deepEqual(await page.evaluate(reader, ...args), expected, `${what} (${error.message})`);
  }
}

async function focus(page) {
  return page.evaluate(read.focus, OUT, TAB_ROW, IN_BOX);
}

// Presses a key as the page's user does: "Shift+Tab" with Shift held,
// "Space" as the driver names it.
async function press(page, key) {
  const [modifier, name] = key.includes("+") ? key.split("+") : [null, key];
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(name === "Space" ? " " : name);
  if (modifier) await page.keyboard.up(modifier);
}

// A fresh tab on the page, once it is in use: the focus in Edit1. The
// page's uncaught errors are collected in errors.
async function openPage(t) {
  const page = await browser.newPage();
  t.after(() => page.close());
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
  await page.goto(PAGE_URL);
  await waitUntil(page, "the focus in Edit1", read.focus, "Edit1", OUT, TAB_ROW, IN_BOX);
  return { page, errors };
}

test("the page starts on the calculation page with the full maxima", async (t) => {
  const { page, errors } = await openPage(t);
  assert.equal(await page.title(), TEXTS.title);
  assert.equal(await page.evaluate(read.shownPage), TEXTS.calculationPage);
  for (const [field, maxima] of Object.entries(TEXTS.fullMaxima)) {
    assert.equal(await page.$eval(`#${field}`, (f) => f.value), "", field);
    assert.deepEqual(await page.evaluate(read.results, TEXTS.resultLabels[field]), maxima, field);
  }
  assert.deepEqual(errors, []);
});

test("typed amounts show the known results", async (t) => {
  for (const { amount, field, results } of KNOWN_RESULTS) {
    await t.test(`${amount} in ${field}`, async (t) => {
      const { page, errors } = await openPage(t);
      if (field !== "Edit1") {
        await page.click(`#${field}`);
        await waitUntil(page, `the focus in ${field}`, read.focus, field, OUT, TAB_ROW, IN_BOX);
      }
      await page.keyboard.type(amount);
      assert.equal(await page.$eval(`#${field}`, (f) => f.value), amount);
      await waitUntil(page, `the results of ${amount}`, read.results, results, TEXTS.resultLabels[field]);
      const other = Object.keys(TEXTS.fullMaxima).find((f) => f !== field);
      assert.deepEqual(await page.evaluate(read.results, TEXTS.resultLabels[other]), TEXTS.fullMaxima[other]);
      assert.deepEqual(errors, []);
    });
  }
});

// Each explanation button, reached by Tab from Edit1 once 375 is typed
// there: how its box's text starts, the keys that open and close it, and
// the field of its group, where the focus goes back to.
const EXPLANATIONS = [
  ["BitBtn1", "375 DM Sachleistungen (von maximal 750 DM", "Enter", "Enter", "Edit1"],
  ["BitBtn2", "375 DM Sachleistungen (von maximal 1800 DM", "Space", "Escape", "Edit1"],
  ["BitBtn3", "375 DM Sachleistungen (von maximal 2800 DM", "Enter", "Escape", "Edit1"],
  ["BitBtn4", "0 DM Pflegegeld (von maximal 400 DM", "Space", "Enter", "Edit2"],
  ["BitBtn5", "0 DM Pflegegeld (von maximal 800 DM", "Enter", "Escape", "Edit2"],
  ["BitBtn6", "0 DM Pflegegeld (von maximal 1300 DM", "Space", "Escape", "Edit2"],
];

test("the explanation boxes open by Enter or Space and close with the focus back in their field", async (t) => {
  for (const [button, start, openKey, closeKey, field] of EXPLANATIONS) {
    await t.test(`${button}, opened by ${openKey}, closed by ${closeKey}`, async (t) => {
      const { page, errors } = await openPage(t);
      await page.keyboard.type("375");
      // Tab from control to control, at most once round the page.
      for (let presses = 0; presses < 9 && (await focus(page)) !== button; presses++) {
        await page.keyboard.press("Tab");
      }
      assert.equal(await focus(page), button);
      await press(page, openKey);
      await page.waitForFunction(() => [...document.querySelectorAll("dialog")].some((d) => d.open), {
        timeout: TIMEOUT,
      });
      const [caption, text] = await page.evaluate(read.box);
      assert.equal(caption, "Information");
      assert.ok(text.startsWith(start), text);
      await press(page, closeKey);
      await waitUntil(page, "the box closed", read.box, null);
      await waitUntil(page, `the focus back in ${field}`, read.focus, field, OUT, TAB_ROW, IN_BOX);
      assert.deepEqual(errors, []);
    });
  }
});

test("a click on a page's tab shows it, and back, the amount kept", async (t) => {
  const { page, errors } = await openPage(t);
  const [known] = KNOWN_RESULTS.filter((c) => c.field === "Edit1");
  await page.keyboard.type(known.amount);
  for (const caption of [TEXTS.informationPage, TEXTS.calculationPage]) {
    const tab = await page.evaluate(
      (text) => [...document.querySelectorAll('[role="tab"]')].find((tab) => tab.textContent === text)?.id,
      caption,
    );
    assert.ok(tab, `a tab ${caption}`);
    await page.click(`#${tab}`);
    await waitUntil(page, `the page ${caption}`, read.shownPage, caption);
  }
  assert.equal(await page.$eval("#Edit1", (f) => f.value), known.amount);
  assert.deepEqual(await page.evaluate(read.results, TEXTS.resultLabels.Edit1), known.results);
  assert.deepEqual(errors, []);
});

// The keyboard's ways through the page, with the keys every browser passes
// on (no Ctrl), from Edit1 once 375 is typed there: each step a key, where
// the focus then is and which page is shown.
const ORDER = TEXTS.pageTabOrder;
const CALCULATION = TEXTS.calculationPage;
const INFORMATION = TEXTS.informationPage;
const TO_PANEL = ORDER.map((control) => ["Tab", control, CALCULATION]);
const KEYBOARD = [
  ["Tab through every control and out of the page", [...TO_PANEL, ["Tab", OUT, CALCULATION]]],
  [
    "Shift+Tab back from the panel to the tab row and out of the page",
    [
      ...TO_PANEL,
      ...[...ORDER.slice(0, -1).reverse(), "Edit1", TAB_ROW, OUT].map((where) => ["Shift+Tab", where, CALCULATION]),
    ],
  ],
  ...["Enter", "Space"].map((key) => [
    `${key} on the panel opens the information page, and ${key} on its button goes back`,
    [
      ...TO_PANEL,
      [key, TAB_ROW, INFORMATION],
      ["Tab", "Button1", INFORMATION],
      [key, TAB_ROW, CALCULATION],
      ["Tab", "Edit1", CALCULATION],
    ],
  ]),
  [
    "the arrow keys on the tab row",
    [
      ["Shift+Tab", TAB_ROW, CALCULATION],
      ["ArrowRight", TAB_ROW, INFORMATION],
      ["Tab", "Button1", INFORMATION],
      ["Shift+Tab", TAB_ROW, INFORMATION],
      ["ArrowLeft", TAB_ROW, CALCULATION],
      ["Tab", "Edit1", CALCULATION],
    ],
  ],
];

test("the keyboard alone goes through the page and its two pages", async (t) => {
  const [known] = KNOWN_RESULTS.filter((c) => c.amount === "375" && c.field === "Edit1");
  for (const [way, steps] of KEYBOARD) {
    await t.test(way, async (t) => {
      const { page, errors } = await openPage(t);
      await page.keyboard.type(known.amount);
      for (const [index, [key, where, shown]] of steps.entries()) {
        await press(page, key);
        await waitUntil(page, `step ${index + 1}, ${key}: the focus`, read.focus, where, OUT, TAB_ROW, IN_BOX);
        assert.equal(await page.evaluate(read.shownPage), shown, `step ${index + 1}, ${key}: the page`);
      }
      // The amount and its results kept all the way.
      assert.equal(await page.$eval("#Edit1", (f) => f.value), known.amount);
      assert.deepEqual(await page.evaluate(read.results, TEXTS.resultLabels.Edit1), known.results);
      assert.deepEqual(errors, []);
    });
  }
});

const FAILED = "Kerbolin kann nicht starten";

test("a browser without WebAssembly shows why the page cannot start, in German", async (t) => {
  const page = await browser.newPage();
  t.after(() => page.close());
  // Before the page's own scripts, as a managed browser has it.
  await page.evaluateOnNewDocument(() => {
    delete globalThis.WebAssembly;
  });
  await page.goto(PAGE_URL);
  // The text the browser lays out and shows.
  await page.waitForFunction((failed) => document.body.innerText.includes(failed), { timeout: TIMEOUT }, FAILED);
  const text = await page.evaluate(() => document.body.innerText);
  assert.match(text, /Dieser Browser führt kein WebAssembly aus/);
  assert.match(text, /Erlauben Sie WebAssembly/);
  // Nothing of the window that cannot work.
  assert.ok(!text.includes(CALCULATION) && !text.includes(INFORMATION), text);
});

// The page on a phone held in the hand (Firefox over WebDriver BiDi takes
// the size and the device pixels; a touch screen where it supports one)
// and in a window 320 CSS pixels wide: name, width, height, device pixels
// per CSS pixel, touch.
const SMALL_SCREENS = [
  ["phone", 390, 844, 3, true],
  ["320 CSS px", 320, 640, 1, false],
];

test("on small screens amounts are typed and read with no sideways scrolling", async (t) => {
  for (const [screen, width, height, deviceScaleFactor, hasTouch] of SMALL_SCREENS) {
    await t.test(screen, async (t) => {
      const page = await browser.newPage();
      t.after(() => page.close());
      await page.setViewport({ width, height, deviceScaleFactor, isMobile: hasTouch, hasTouch });
      await page.goto(PAGE_URL);
      await waitUntil(page, "the focus in Edit1", read.focus, "Edit1", OUT, TAB_ROW, IN_BOX);
      assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]), [
        width,
        height,
        deviceScaleFactor,
      ]);
      for (const field of Object.keys(TEXTS.fullMaxima)) {
        const { amount, results } = KNOWN_RESULTS.find((c) => c.field === field);
        await page.click(`#${field}`);
        await waitUntil(page, `the focus in ${field}`, read.focus, field, OUT, TAB_ROW, IN_BOX);
        await page.keyboard.type(amount);
        await waitUntil(page, `the results of ${amount} in ${field}`, read.results, results, TEXTS.resultLabels[field]);
        const sideways = await page.evaluate(
          () => document.documentElement.scrollWidth - document.documentElement.clientWidth,
        );
        assert.ok(sideways <= 0, `${sideways} px of sideways scrolling`);
      }
    });
  }
});
