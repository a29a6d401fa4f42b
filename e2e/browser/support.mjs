// What the console's browser tests share: the stack (bus, simulated printer,
// display) run by stack.py, Debian's Chromium driven by playwright-core, and
// ways to look at the display as the page draws it.

import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import readline from "node:readline";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const REPOSITORY = path.resolve(HERE, "..", "..");
export const CHROMIUM = "/usr/bin/chromium";
export const WIDTH = 128;
export const HEIGHT = 64;

export function displayProgram() {
    return process.env.DISPLAY_PROGRAM || path.join(REPOSITORY, "build", "default", "tavir-display");
}

// Polls the condition until it gives something true; fails at the deadline.
export async function waitFor(condition, message, timeout = 10000, interval = 50) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const result = await condition();
        if (result) {
            return result;
        }
        if (Date.now() > deadline) {
            throw new Error(`${message} did not happen within ${timeout / 1000} s`);
        }
        await new Promise((resolve) => setTimeout(resolve, interval));
    }
}

export class Stack {
    static async start() {
        const stack = new Stack();
        stack.process = spawn("/usr/bin/python3", [path.join(HERE, "stack.py"), "--display", displayProgram()], {
            stdio: ["pipe", "pipe", "inherit"],
            env: { ...process.env, PYTHONDONTWRITEBYTECODE: "1" },
        });
        stack.lines = readline.createInterface({ input: stack.process.stdout })[Symbol.asyncIterator]();
        const first = await stack.next();
        if (!first.ready) {
            throw new Error(`the stack did not start: ${first.error}`);
        }
        stack.description = first.ready;
        stack.url = first.ready.url;
        return stack;
    }

    async next() {
        const line = await this.lines.next();
        if (line.done) {
            throw new Error("the stack stopped");
        }
        return JSON.parse(line.value);
    }

    async command(request) {
        this.process.stdin.write(JSON.stringify(request) + "\n");
        const reply = await this.next();
        if (!reply.ok) {
            throw new Error(`stack command ${request.do} failed: ${reply.error}`);
        }
        return reply;
    }

    async stop() {
        const exited = new Promise((resolve) => this.process.once("exit", resolve));
        this.process.stdin.end();
        await exited;
    }

    // The control interface, as printerctl uses it.
    async control(method, route, body) {
        const answer = await fetch(this.url + route, {
            method,
            headers: body === undefined ? {} : { "Content-Type": "application/json" },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const content = await answer.json();
        if (!answer.ok) {
            throw new Error(`${method} ${route}: ${answer.status} ${content.error}`);
        }
        return content;
    }

    state() {
        return this.control("GET", "/state");
    }

    // Where the text appears in a frame (1024 bytes), found with the display's own fonts.
    async findText(frame, text, inverted = null, size = 10) {
        const reply = await this.command({
            do: "find_text", frame: Buffer.from(frame).toString("base64"), text, inverted, size,
        });
        return reply.found;
    }
}

// Chromium with a fresh profile of its own (removed by closeBrowser); every
// test opens its pages in it.
export async function launchBrowser() {
    const profile = mkdtempSync(path.join(tmpdir(), "tavir-console-chromium-"));
    const browser = await chromium.launchPersistentContext(profile, {
        executablePath: CHROMIUM,
        headless: true,
        acceptDownloads: true,
        viewport: { width: 1280, height: 900 },
        args: [
            "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
        ],
    });
    return { browser, profile };
}

// One stack and one browser for all the tests of a file: started before the
// first test and stopped after the last. The returned object holds them as
// `stack` and `browser` once the tests run.
export function stackAndBrowserForTheseTests() {
    const shared = {};
    let launched;
    before(async () => {
        shared.stack = await Stack.start();
        launched = await launchBrowser();
        shared.browser = launched.browser;
    });
    after(async () => {
        await closeBrowser(launched);
        await shared.stack?.stop();
    });
    return shared;
}

export async function closeBrowser(launched) {
    if (!launched) {
        return;
    }
    await launched.browser.close();
    rmSync(launched.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
}

// The display as the page's canvas shows it, packed like the panel's
// framebuffer: 64 rows of 16 bytes, least significant bit leftmost.
export async function canvasFrame(page) {
    const bytes = await page.evaluate(([width, height]) => {
        const canvas = document.getElementById("screen");
        const data = canvas.getContext("2d").getImageData(0, 0, width, height).data;
        const frame = new Array((width / 8) * height).fill(0);
        for (let y = 0; y < height; y++) {
            for (let x = 0; x < width; x++) {
                if (data[(y * width + x) * 4 + 1] > 128) {
                    frame[y * (width / 8) + (x >> 3)] |= 1 << (x & 7);
                }
            }
        }
        return frame;
    }, [WIDTH, HEIGHT]);
    return Uint8Array.from(bytes);
}

export function lit(frame, x, y) {
    return ((frame[y * (WIDTH / 8) + (x >> 3)] >> (x & 7)) & 1) === 1;
}

export async function openConsole(browser, stack, viewport = { width: 1280, height: 900 }) {
    const page = await browser.newPage();
    await page.setViewportSize(viewport);
    await page.goto(`${stack.url}/console/`);
    await page.waitForSelector('body[data-connection="connected"]');
    return page;
}

// Pixels of a PNG as the browser decodes it: {width, height, lit(x, y)}.
export async function decodePng(page, bytes) {
    const picture = await page.evaluate(async (base64) => {
        const image = new Image();
        image.src = `data:image/png;base64,${base64}`;
        await image.decode();
        const canvas = document.createElement("canvas");
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        const data = context.getImageData(0, 0, image.width, image.height).data;
        const colours = new Set();
        const green = [];
        for (let at = 0; at < data.length; at += 4) {
            colours.add(`${data[at]},${data[at + 1]},${data[at + 2]},${data[at + 3]}`);
            green.push(data[at + 1]);
        }
        return { width: image.width, height: image.height, colours: [...colours], green };
    }, Buffer.from(bytes).toString("base64"));
    return { ...picture, lit: (x, y) => picture.green[y * picture.width + x] > 128 };
}

export function temporaryFolder() {
    return mkdtempSync(path.join(tmpdir(), "tavir-console-test-"));
}
