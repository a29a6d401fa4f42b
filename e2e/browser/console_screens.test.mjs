// The console page with the display's main menu and fault screen: what the
// canvas shows, the knob moving the focus, a fault raised from the page on
// the display. Runs only when the build enables the tests that need the
// screens (DISPLAY_E2E_SCREENS); otherwise it reports itself skipped.

import assert from "node:assert/strict";
import { test } from "node:test";

import { canvasFrame, openConsole, stackAndBrowserForTheseTests, waitFor } from "./support.mjs";

const SKIPPED = 77; // CTest's skip code for this test
if (!["1", "ON", "TRUE", "YES"].includes((process.env.DISPLAY_E2E_SCREENS || "").toUpperCase())) {
    console.log("skipped: needs the main menu and fault screens (configure with -DDISPLAY_E2E_SCREENS=ON)");
    process.exit(SKIPPED);
}

const TIMEOUT = { timeout: 120000 };
const shared = stackAndBrowserForTheseTests();

async function onCanvas(page, text, inverted = null) {
    return (await shared.stack.findText(await canvasFrame(page), text, inverted)).length > 0;
}

async function waitForCanvas(page, text, inverted = null) {
    await waitFor(() => onCanvas(page, text, inverted), `the text ${JSON.stringify(text)} on the page's display`);
}

// Turns the knob by detents with the key (one detent per key press).
async function turn(page, key, detents) {
    await page.focus("#screen-frame");
    for (let i = 0; i < detents; i++) {
        await page.keyboard.press(key);
    }
}

test("the page shows the main menu, and the keyboard moves its focus", TIMEOUT, async () => {
    const page = await openConsole(shared.browser, shared.stack);
    // The main menu starts without a focused button; the first turn lands on
    // PRINT, and a main-menu button takes eight detents to pass.
    await waitForCanvas(page, "PRINT", false);
    await waitForCanvas(page, "SYSTEM", false);
    await turn(page, "ArrowDown", 1);
    await waitForCanvas(page, "PRINT", true);
    await turn(page, "ArrowDown", 8);
    await waitForCanvas(page, "MATERIAL/HOTCART", true);
    assert.equal(await onCanvas(page, "PRINT", true), false, "the focus left PRINT");
    await turn(page, "ArrowUp", 1);
    await waitForCanvas(page, "PRINT", true);
    await page.close();
});

test("a fault raised on the page shows its text on the display until it is cleared", TIMEOUT, async () => {
    const page = await openConsole(shared.browser, shared.stack);
    await waitForCanvas(page, "PRINT");
    await page.waitForSelector('#fault-code option[value="28"]', { state: "attached" });
    await page.selectOption("#fault-code", "28");
    await page.selectOption("#fault-level", "4");
    await page.fill('#fault-parameters input[name="file_line_nr"]', "120");
    await page.click("#fault-raise");
    await waitForCanvas(page, "An error occurred");
    await waitForCanvas(page, "120");
    await page.click("#fault-clear");
    await waitForCanvas(page, "PRINT");
    assert.equal(await onCanvas(page, "An error occurred"), false);
    await page.close();
});
