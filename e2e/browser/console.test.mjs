// The console page in headless Chromium against the whole stack: live
// frames, the knob, the state panel, faults, screenshots, a simulator that
// goes away and comes back, and a narrow window.

import assert from "node:assert/strict";
import { readFileSync, rmSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";

import {
    HEIGHT, WIDTH, canvasFrame, decodePng, lit, openConsole, stackAndBrowserForTheseTests, temporaryFolder,
    waitFor,
} from "./support.mjs";

const TIMEOUT = { timeout: 90000 };
const shared = stackAndBrowserForTheseTests();

// The rows lit in the column of the activity indicator, as one text.
function indicatorColumn(frame) {
    let rows = "";
    for (let y = 0; y < HEIGHT; y++) {
        rows += lit(frame, 126, y) ? "#" : ".";
    }
    return rows;
}

async function knobCount() {
    return (await shared.stack.state()).knob;
}

test("the page draws the display's live frames and its backlight", TIMEOUT, async () => {
    const page = await openConsole(shared.browser, shared.stack);
    // In developer mode the display runs an indicator down its two right-hand columns.
    const seen = new Set();
    await waitFor(async () => {
        const frame = await canvasFrame(page);
        for (let y = 0; y < HEIGHT; y++) {
            assert.equal(lit(frame, 126, y), lit(frame, 127, y), "the indicator is two pixels wide");
        }
        seen.add(indicatorColumn(frame));
        return seen.size >= 3;
    }, "three different frames of the activity indicator on the canvas");
    await waitFor(async () => (await page.textContent("#backlight")).includes("200 of 200"),
        "the display's backlight level on the page");
    assert.equal(await page.$eval("#screen", (canvas) => canvas.style.filter), "brightness(1)");
    const scale = Number(await page.$eval("#screen", (canvas) => canvas.dataset.scale));
    const box = await page.locator("#screen").boundingBox();
    assert.equal(box.width, WIDTH * scale, "every display pixel is a whole number of screen pixels");
    assert.ok(scale >= 2);
    await page.close();
});

test("the knob buttons, keys and wheel send one detent or press each, in order", TIMEOUT, async () => {
    const page = await openConsole(shared.browser, shared.stack);
    const start = await knobCount();
    const expect = async (detents, presses, what) => {
        await waitFor(async () => {
            const count = await knobCount();
            return count.detents === start.detents + detents && count.presses === start.presses + presses;
        }, what);
    };
    await page.click("#turn-right");
    await expect(1, 0, "a turn right from the button");
    await page.click("#turn-left");
    await page.click("#turn-left");
    await expect(-1, 0, "two turns left from the button");
    await page.click("#press");
    await expect(-1, 1, "a press from the button");

    // Keys reach the knob when no form field has the focus.
    await page.focus("#screen-frame");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowRight");
    await expect(1, 1, "two turns right from the arrow keys");
    await page.keyboard.press("ArrowUp");
    await expect(0, 1, "a turn left from the arrow key");
    await page.keyboard.press("Enter");
    await expect(0, 2, "a press from the Enter key");

    // Typing in a field moves its caret, not the knob.
    await page.focus("#calls-filter");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    await page.focus("#screen-frame");
    await page.keyboard.press("ArrowLeft");
    await expect(-1, 2, "only the key pressed over the display");

    // One wheel notch over the display is one detent.
    const box = await page.locator("#screen").boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, 100);
    await expect(0, 2, "a wheel notch down turning right");
    await page.mouse.wheel(0, -100);
    await page.mouse.wheel(0, -100);
    await expect(-2, 2, "two wheel notches up turning left");

    // The display beeps on a press: the call appears on top of the log, newest first.
    await waitFor(() => page.$('#calls li[data-member="beep"]'), "the display's beep in the call log");
    const beep = await page.textContent('#calls li[data-member="beep"]');
    assert.match(beep, /beep \/nl\/orvane\/beep \(440,25\)/);
    const order = await page.$$eval("#calls li", (items) => items.map((item) => Number(item.dataset.seq)));
    assert.deepEqual(order, [...order].sort((a, b) => b - a), "the newest call first");
    await page.close();
});

// Before the state panel's test, which leaves a print behind that no
// material procedure may start beside.
test("a procedure started and answered on the page, and spools put on a holder and taken away", TIMEOUT,
    async () => {
        const page = await openConsole(shared.browser, shared.stack);
        await page.waitForSelector('#procedure-key option[value="UNLOAD_MATERIAL_WIZARD"]', { state: "attached" });
        await page.waitForSelector('#spool-material option[value="Tough PLA"]', { state: "attached" });

        await page.fill("#procedure-parameters", "hotend_nr");
        await page.click("#procedure-start");
        await waitFor(async () => (await page.textContent("#notice")).includes("“hotend_nr” is not key=value"),
            "the parameters checked on the page");

        await page.selectOption("#spool-slot", { value: "1" });
        await page.click("#spool-take");
        await waitFor(async () => (await page.textContent("#spools")).includes("Feeder 2: empty"),
            "the holder emptied");
        await page.selectOption("#procedure-key", "LOAD_MATERIAL_WIZARD");
        await page.fill("#procedure-parameters", "hotend_nr=1");
        await page.click("#procedure-start");
        await waitFor(async () => (await page.textContent("#procedures")).includes("LOAD_MATERIAL_WIZARD · "),
            "the load running");
        await waitFor(async () => (await page.textContent("#procedures")).includes("WAIT_FOR_USER_TO_PLACE_MATERIAL"),
            "the load asking for a spool");
        await page.fill("#procedure-message", "DONE");
        await page.click("#procedure-send");
        await waitFor(async () => (await page.textContent("#procedures")).includes("USER_SELECT_MATERIAL"),
            "the load waiting for a tag");
        await page.selectOption("#spool-material", "Tough PLA");
        await page.click("#spool-place");
        await waitFor(async () => (await page.textContent("#notice")).includes("LOAD_MATERIAL_WIZARD read its tag"),
            "the tag read by the waiting load");
        await waitFor(async () => (await page.textContent("#spools")).includes("Feeder 2: Tough PLA (Black)"),
            "the spool on the holder");
        const metadata = await shared.stack.control("GET", "/procedures/LOAD_MATERIAL_WIZARD/metadata");
        assert.equal(metadata.material_source, "RFID");
        await page.fill("#procedure-message", "ABORT");
        await page.click("#procedure-send");
        await waitFor(async () => !(await page.textContent("#procedures")).includes("LOAD_MATERIAL_WIZARD"),
            "the load aborted");
        await page.close();
    });

test("the state panel follows the printer: temperatures, procedures, job, network", TIMEOUT, async () => {
    const page = await openConsole(shared.browser, shared.stack);
    const bedRow = 'tbody#temperatures tr:first-child';
    await shared.stack.control("PUT", "/properties/bed/pre_tune_target_temperature", { value: 60 });
    await waitFor(async () => (await page.textContent(`${bedRow} td:nth-child(3)`)) === "60.0",
        "the build plate's target on the page");
    const first = await page.textContent(`${bedRow} td:nth-child(2)`);
    await waitFor(async () => Number(await page.textContent(`${bedRow} td:nth-child(2)`)) > Number(first),
        "the build plate's temperature rising on the page");

    const url = "file:///media/usb0/calibration_cube.gcode";
    await shared.stack.control("POST", "/procedures/PRINT", { parameters: { url } });
    await waitFor(async () => (await page.textContent("#procedures")).includes("PRINT · "),
        "the print procedure with its step");
    await waitFor(async () => (await page.textContent("#job")).includes("calibration cube"), "the job's name");
    assert.match(await page.textContent("#printer-state"), /^printing, job printing$/);
    assert.match(await page.textContent("#network"), /^AUTO, connected by CABLE, 192\.0\.2\.17$/);
    await shared.stack.control("POST", "/procedures/PRINT/message", { message: "ABORT" });
    await shared.stack.control("PUT", "/properties/bed/pre_tune_target_temperature", { value: 0 });
    await page.close();
});

test("the state panel shows the Hotcarts, build plate, print head and frame light as they change", TIMEOUT,
    async () => {
        const page = await openConsole(shared.browser, shared.stack);
        await waitFor(async () => (await page.textContent("#hotcarts")).includes("1: AA 0.4, Orvane PLA Black"),
            "the first Hotcart with its material");
        assert.match(await page.textContent("#frame-light"), /^80 %, on while printing, glows when a print is done$/);
        await shared.stack.control("PUT", "/properties/head/cooling_fan_speed", { value: 40 });
        await waitFor(async () => (await page.textContent("#print-head")) === "fan 40 %", "the fan speed");
        await shared.stack.control("PUT", "/properties/bed/buildplate_type", { value: "aluminum" });
        await waitFor(async () => (await page.textContent("#build-plate")) === "aluminum (of glass, aluminum)",
            "the build plate's type");
        await shared.stack.control("PUT", "/properties/slot1/is_present", { value: 0 });
        await waitFor(async () => (await page.textContent("#hotcarts")).includes("2: empty slot"),
            "the second slot emptied");
        await shared.stack.control("PUT", "/properties/slot1/is_present", { value: 1 });
        await shared.stack.control("PUT", "/properties/head/cooling_fan_speed", { value: 0 });
        await shared.stack.control("PUT", "/properties/bed/buildplate_type", { value: "glass" });
        await page.close();
    });

test("faults typed on the page are checked, then raised and cleared in the simulator", TIMEOUT, async () => {
    const page = await openConsole(shared.browser, shared.stack);
    await page.waitForSelector('#fault-code option[value="45"]', { state: "attached" });
    const sent = [];
    page.on("request", (request) => {
        if (request.url().endsWith("/fault") && request.method() === "POST") {
            sent.push(request.postDataJSON());
        }
    });
    const refused = [
        ["28", { file_line_nr: "12x" }, "file_line_nr must be a line number"],
        ["28", { file_line_nr: "0" }, "file_line_nr must be a line number"],
        ["25", { display_hotend_nr: "3" }, "display_hotend_nr must be a hot-end number from 1 to 2"],
        ["42", { new_version: "  " }, "new_version must not be empty"],
        ["other", {}, "the code must be a whole number"],
    ];
    for (const [code, values, problem] of refused) {
        await page.selectOption("#fault-code", code);
        for (const [name, value] of Object.entries(values)) {
            await page.fill(`#fault-parameters input[name="${name}"]`, value);
        }
        if (code === "other") {
            await page.fill("#fault-other", "1e3");
        }
        await page.click("#fault-raise");
        assert.match(await page.textContent("#fault-error"), new RegExp(problem));
    }

    await page.selectOption("#fault-code", "28");
    await page.selectOption("#fault-level", "4");
    await page.fill('#fault-parameters input[name="file_line_nr"]', "120");
    assert.equal(await page.textContent("#fault-preview"),
        "An error occurred while processing this print job. Line nr = 120.");
    await page.click("#fault-raise");
    await waitFor(async () => (await shared.stack.state()).fault.code === 28, "the fault in the simulator");
    assert.deepEqual((await shared.stack.state()).fault, { level: 4, code: 28, text: "", parameters: { file_line_nr: 120 } });
    await waitFor(async () => (await page.getAttribute("#fault-current", "data-code")) === "28",
        "the fault in the state panel");
    assert.match(await page.textContent("#fault-current"), /level 4, code 28: .*Line nr = 120\./);
    assert.equal(sent.length, 1, "nothing that failed the checks was sent");

    await page.click("#fault-clear");
    await waitFor(async () => (await shared.stack.state()).fault.level === 255, "the fault cleared in the simulator");
    await waitFor(async () => (await page.textContent("#fault-current")) === "none", "no fault on the page");
    await page.close();
});

test("a server refusal is shown to the person", TIMEOUT, async () => {
    const page = await openConsole(shared.browser, shared.stack);
    await page.fill("#drive-name", "usb0");
    await page.click("#drive-insert");
    await waitFor(async () => (await page.textContent("#notice")).includes("drive usb0 is already inserted"),
        "the simulator's refusal on the page");
    await page.click("#drive-remove");
    await waitFor(async () => (await page.textContent("#drives")) === "none", "the drive removed");
    await page.click("#drive-insert");
    await waitFor(async () => (await page.textContent("#drives")) === "/media/usb0", "the drive inserted again");
    await page.close();
});

test("screenshots save the display as PNG files at 1:1 and scaled up", TIMEOUT, async () => {
    const page = await openConsole(shared.browser, shared.stack);
    const folder = temporaryFolder();
    try {
        const save = async (button) => {
            const [download] = await Promise.all([page.waitForEvent("download"), page.click(button)]);
            const file = path.join(folder, download.suggestedFilename());
            await download.saveAs(file);
            return { name: download.suggestedFilename(), bytes: readFileSync(file) };
        };
        const small = await save("#shot-1");
        const shown = await canvasFrame(page);
        await page.selectOption("#shot-scale", "4");
        const large = await save("#shot-scaled");
        assert.match(small.name, /^tavir-display-\d{8}-\d{6}-1x\.png$/);
        assert.match(large.name, /^tavir-display-\d{8}-\d{6}-4x\.png$/);

        const one = await decodePng(page, small.bytes);
        assert.deepEqual([one.width, one.height], [WIDTH, HEIGHT]);
        assert.ok(one.colours.length <= 2, `lit and dark only, got ${one.colours}`);
        // Only the activity indicator moves between the screenshot and the look at the canvas.
        for (let y = 0; y < HEIGHT; y++) {
            for (let x = 0; x < 126; x++) {
                assert.equal(one.lit(x, y), lit(shown, x, y), `pixel ${x}, ${y}`);
            }
        }
        assert.ok([...Array(HEIGHT).keys()].some((y) => one.lit(126, y)), "the indicator is in the picture");

        const four = await decodePng(page, large.bytes);
        assert.deepEqual([four.width, four.height], [WIDTH * 4, HEIGHT * 4]);
        for (let y = 0; y < four.height; y++) {
            for (let x = 0; x < four.width; x++) {
                assert.equal(four.lit(x, y), four.lit(x - (x % 4), y - (y % 4)), `crisp pixel at ${x}, ${y}`);
            }
        }
        for (let y = 0; y < HEIGHT; y++) {
            for (let x = 0; x < 126; x++) {
                assert.equal(four.lit(x * 4, y * 4), one.lit(x, y), `scaled pixel ${x}, ${y}`);
            }
        }
    } finally {
        rmSync(folder, { recursive: true, force: true });
        await page.close();
    }
});

test("a narrow window stacks the panels and keeps the display whole", TIMEOUT, async () => {
    const page = await openConsole(shared.browser, shared.stack, { width: 360, height: 740 });
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 360, `the page is ${width} px wide in a 360 px window`);
    const display = await page.locator(".display-panel").boundingBox();
    const state = await page.locator(".state-panel").boundingBox();
    const events = await page.locator(".events-panel").boundingBox();
    assert.ok(state.y >= display.y + display.height && events.y >= state.y + state.height, "one panel under the other");
    const screen = await page.locator("#screen").boundingBox();
    const scale = Number(await page.$eval("#screen", (canvas) => canvas.dataset.scale));
    assert.equal(screen.width, WIDTH * scale);
    assert.ok(screen.x >= 0 && screen.x + screen.width <= 360, "the display fits the window");
    for (const button of ["#turn-left", "#press", "#turn-right"]) {
        const box = await page.locator(button).boundingBox();
        assert.ok(box.x >= 0 && box.x + box.width <= 360, `${button} fits the window`);
    }
    await page.close();
});

test("a simulator that stops shows as disconnected, and the page reconnects when it returns", TIMEOUT, async () => {
    const page = await openConsole(shared.browser, shared.stack);
    await shared.stack.command({ do: "kill_simulator" });
    await page.waitForSelector('body[data-connection="disconnected"]');
    assert.match(await page.textContent("#status"), /Disconnected/);
    assert.ok(await page.isDisabled("#press"), "the knob cannot be used while disconnected");
    assert.ok(await page.isDisabled("#fault-raise"));
    assert.ok(await page.isVisible(".screen-offline"));

    await shared.stack.command({ do: "restart_simulator" });
    await page.waitForSelector('body[data-connection="connected"]', { timeout: 20000 });
    assert.ok(await page.isEnabled("#press"));
    const frames = Number(await page.getAttribute("#screen", "data-frames"));
    await waitFor(async () => Number(await page.getAttribute("#screen", "data-frames")) > frames + 2,
        "frames again after the reconnection");
    await page.close();
});
