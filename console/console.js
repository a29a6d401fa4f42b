// The web console of the simulated printer: the display as the panel shows
// it, the knob, the printer's state, the events a printer produces and the
// calls the display makes. Everything comes from the simulator's control
// interface; frames, state and calls arrive over one WebSocket.

const WIDTH = 128;
const HEIGHT = 64;
const ROW_BYTES = WIDTH / 8;
const FULL_BRIGHTNESS = 200; // the display's backlight level when awake
const LIT = [223, 242, 255];
const MAX_CALLS = 500;
const WHEEL_PIXELS_PER_DETENT = 50; // touchpads send many small wheel events
const RECONNECT_DELAYS = [250, 500, 1000, 2000, 3000];
const INT32_MIN = -(2 ** 31);
const INT32_MAX = 2 ** 31 - 1;
const LINE_MAX = 2 ** 31 - 1;
const HOTEND_COUNT = 2;
const TEXT_LIMIT = 64;
const PARAMETER_EXAMPLES = {
    display_hotend_nr: "1",
    file_line_nr: "120",
    material_type_selected: "PLA",
    material_type_print: "ABS",
    material_name: "PLA",
    detected_cartridge_type: "AA 0.4",
    new_version: "2.4.0",
    current_version: "2.3.1",
};

// Elements whose own keys (caret, selection, activation) must not turn the knob.
const FIELDS = ["INPUT", "SELECT", "TEXTAREA", "BUTTON", "A", "SUMMARY"];

const $ = (id) => document.getElementById(id);

const page = {
    frame: new Uint8Array(ROW_BYTES * HEIGHT),
    frames: 0,
    drawPending: false,
    backlight: null,
    state: null,
    faults: null,
    choices: null,
    socket: null,
    reconnects: 0,
};

// ---------------------------------------------------------------- display

const canvas = $("screen");
const context = canvas.getContext("2d");
const image = context.createImageData(WIDTH, HEIGHT);

// Bit b of byte k of a row is pixel 8k + b, least significant bit leftmost.
function paint(target, frame) {
    const data = target.data;
    for (let y = 0; y < HEIGHT; y++) {
        for (let x = 0; x < WIDTH; x++) {
            const lit = (frame[y * ROW_BYTES + (x >> 3)] >> (x & 7)) & 1;
            const at = (y * WIDTH + x) * 4;
            data[at] = lit ? LIT[0] : 0;
            data[at + 1] = lit ? LIT[1] : 0;
            data[at + 2] = lit ? LIT[2] : 0;
            data[at + 3] = 255;
        }
    }
}

function drawFrame() {
    page.drawPending = false;
    paint(image, page.frame);
    context.putImageData(image, 0, 0);
    canvas.dataset.frames = String(page.frames);
}

function receiveFrame(buffer) {
    page.frame = new Uint8Array(buffer);
    page.frames += 1;
    if (!page.drawPending) {
        page.drawPending = true;
        requestAnimationFrame(drawFrame);
    }
}

function showBacklight() {
    const level = page.backlight;
    const ignore = $("ignore-backlight").checked;
    const brightness = level === null ? 1 : Math.max(0, Math.min(1, level / FULL_BRIGHTNESS));
    canvas.style.filter = ignore ? "" : `brightness(${brightness})`;
    canvas.dataset.backlight = level === null ? "" : String(level);
    let text = "Backlight: unknown";
    if (level !== null) {
        text = `Backlight: ${level} of ${FULL_BRIGHTNESS}`;
        if (level === 0) {
            text += " (off: turn or press the knob)";
        }
    }
    $("backlight").textContent = text;
}

// The largest whole scale that fits, so that every pixel is a square of the same size.
function fitScreen() {
    const frame = $("screen-frame");
    const style = getComputedStyle(frame);
    const room = frame.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const scale = Math.max(1, Math.min(6, Math.floor(room / WIDTH)));
    canvas.style.width = `${WIDTH * scale}px`;
    canvas.style.height = `${HEIGHT * scale}px`;
    canvas.dataset.scale = String(scale);
}

function savePng(scale) {
    const source = document.createElement("canvas");
    source.width = WIDTH;
    source.height = HEIGHT;
    const sourceContext = source.getContext("2d");
    const picture = sourceContext.createImageData(WIDTH, HEIGHT);
    paint(picture, page.frame);
    sourceContext.putImageData(picture, 0, 0);
    let output = source;
    if (scale > 1) {
        output = document.createElement("canvas");
        output.width = WIDTH * scale;
        output.height = HEIGHT * scale;
        const scaled = output.getContext("2d");
        scaled.imageSmoothingEnabled = false;
        scaled.drawImage(source, 0, 0, output.width, output.height);
    }
    const stamp = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
    output.toBlob((blob) => {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = `tavir-display-${stamp}-${scale}x.png`;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }, "image/png");
}

// ------------------------------------------------------------------- knob

// Knob events go out one request at a time, in order; turns that pile up
// while a request is on its way are sent together.
const knobQueue = [];
let knobBusy = false;

function knob(action) {
    const last = knobQueue[knobQueue.length - 1];
    if (action.turn && last && last.turn && Math.abs(last.turn + action.turn) <= 1000) {
        last.turn += action.turn;
        if (last.turn === 0) {
            knobQueue.pop();
        }
    } else {
        knobQueue.push(action);
    }
    pumpKnob();
}

async function pumpKnob() {
    if (knobBusy) {
        return;
    }
    knobBusy = true;
    while (knobQueue.length > 0) {
        const action = knobQueue.shift();
        if (action.turn) {
            await send("POST", "/knob/turn", { steps: action.turn }, null);
        } else {
            await send("POST", "/knob/press", {}, null);
        }
    }
    knobBusy = false;
}

function typing(target) {
    return target instanceof HTMLElement
        && (target.isContentEditable || FIELDS.includes(target.tagName));
}

function onKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey || typing(event.target)) {
        return;
    }
    const turns = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 };
    if (event.key in turns) {
        knob({ turn: turns[event.key] });
    } else if (event.key === "Enter") {
        knob({ press: true });
    } else {
        return;
    }
    event.preventDefault();
}

// A mouse wheel sends one event per notch; touchpads send many small ones,
// which add up to a detent.
let wheelRest = 0;

function onWheel(event) {
    event.preventDefault();
    let delta = event.deltaY;
    if (event.deltaMode !== WheelEvent.DOM_DELTA_PIXEL || Math.abs(delta) >= WHEEL_PIXELS_PER_DETENT) {
        wheelRest = 0;
        if (delta !== 0) {
            knob({ turn: Math.sign(delta) });
        }
        return;
    }
    wheelRest += delta;
    if (Math.abs(wheelRest) >= WHEEL_PIXELS_PER_DETENT) {
        knob({ turn: Math.sign(wheelRest) });
        wheelRest = 0;
    }
}

// --------------------------------------------------------------- requests

function notice(text, bad = false) {
    const element = $("notice");
    element.textContent = text;
    element.classList.toggle("bad", bad);
}

// Sends a request to the control interface; returns the answer, or null
// after telling the person what went wrong.
async function send(method, path, body, done) {
    let answer;
    try {
        answer = await fetch(path, {
            method,
            headers: body === undefined ? {} : { "Content-Type": "application/json" },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
    } catch {
        notice("The simulator does not answer.", true);
        return null;
    }
    let content = null;
    try {
        content = await answer.json();
    } catch {
        content = null;
    }
    if (!answer.ok) {
        const reason = content && content.error ? content.error : `${answer.status} ${answer.statusText}`;
        notice(`Refused: ${reason}`, true);
        return null;
    }
    if (done) {
        notice(done);
    }
    return content || {};
}

// ----------------------------------------------------------------- faults

function faultByCode(code) {
    return page.faults ? page.faults.faults.find((fault) => fault.code === code) : undefined;
}

function selectedFault() {
    const value = $("fault-code").value;
    return value === "other" ? null : faultByCode(Number(value));
}

function fillFaultList() {
    const codes = $("fault-code");
    codes.replaceChildren();
    for (const fault of page.faults.faults) {
        const option = document.createElement("option");
        option.value = String(fault.code);
        const text = fault.text.replace(/\n/g, " ") + (fault.page ? `… ${fault.page}` : "");
        option.textContent = `${fault.code} · ${text.length > 70 ? text.slice(0, 69) + "…" : text}`;
        codes.append(option);
    }
    const other = document.createElement("option");
    other.value = "other";
    other.textContent = "Another code (unknown to the display)";
    codes.append(other);
    const levels = $("fault-level");
    levels.replaceChildren();
    for (const [level, meaning] of Object.entries(page.faults.levels)) {
        const option = document.createElement("option");
        option.value = level;
        option.textContent = `${level} · ${meaning}`;
        levels.append(option);
    }
    codes.value = "28";
    chooseFault();
}

function chooseFault() {
    const fault = selectedFault();
    $("fault-other-row").hidden = fault !== null;
    if (fault) {
        $("fault-level").value = String(fault.level);
    }
    const box = $("fault-parameters");
    box.replaceChildren();
    for (const parameter of fault ? fault.parameters : []) {
        const label = document.createElement("label");
        label.textContent = parameter.name;
        const input = document.createElement("input");
        input.type = "text";
        input.name = parameter.name;
        input.dataset.kind = parameter.kind;
        input.value = PARAMETER_EXAMPLES[parameter.name] || "";
        if (parameter.kind === "text") {
            input.maxLength = TEXT_LIMIT;
        } else {
            input.inputMode = "numeric";
        }
        label.append(input);
        box.append(label);
    }
    $("fault-error").textContent = "";
    previewFault();
}

function wholeNumber(text) {
    return /^-?\d+$/.test(text.trim()) ? Number(text.trim()) : null;
}

// The value to send for a parameter, or an explanation of what is wrong.
function parameterValue(name, kind, text) {
    if (kind === "hotend") {
        const number = wholeNumber(text);
        if (number === null || number < 1 || number > HOTEND_COUNT) {
            return { problem: `${name} must be a hot-end number from 1 to ${HOTEND_COUNT}` };
        }
        return { value: number };
    }
    if (kind === "line") {
        const number = wholeNumber(text);
        if (number === null || number < 1 || number > LINE_MAX) {
            return { problem: `${name} must be a line number from 1 to ${LINE_MAX}` };
        }
        return { value: number };
    }
    if (text.trim() === "") {
        return { problem: `${name} must not be empty` };
    }
    if (text.length > TEXT_LIMIT) {
        return { problem: `${name} must be at most ${TEXT_LIMIT} characters` };
    }
    // eslint-disable-next-line no-control-regex
    if (/[\u0000-\u001f\u007f]/.test(text)) {
        return { problem: `${name} must not hold control characters` };
    }
    return { value: text };
}

// The fault as it would be sent, or the first problem with what was typed.
function faultRequest() {
    const fault = selectedFault();
    let code;
    if (fault) {
        code = fault.code;
    } else {
        code = wholeNumber($("fault-other").value);
        if (code === null || code < INT32_MIN || code > INT32_MAX) {
            return { problem: "the code must be a whole number that fits in 32 bits", field: $("fault-other") };
        }
    }
    const parameters = {};
    for (const input of $("fault-parameters").querySelectorAll("input")) {
        const result = parameterValue(input.name, input.dataset.kind, input.value);
        input.setAttribute("aria-invalid", result.problem ? "true" : "false");
        if (result.problem) {
            return { problem: result.problem, field: input };
        }
        parameters[input.name] = result.value;
    }
    return { body: { level: Number($("fault-level").value), code, text: $("fault-text").value, parameters } };
}

function fillPlaceholders(text, parameters) {
    return text.replace(/\{([a-z_]+)\}/g, (whole, name) => (name in parameters ? String(parameters[name]) : whole));
}

// The fault's message as the display words it; the support site's address is left out.
function faultMessage(fault, parameters) {
    return fillPlaceholders(fault.text, parameters) + (fault.page ? `…/${fault.page}.` : "");
}

function previewFault() {
    const fault = selectedFault();
    const parameters = {};
    for (const input of $("fault-parameters").querySelectorAll("input")) {
        parameters[input.name] = input.value;
    }
    let text = "";
    if (fault) {
        text = faultMessage(fault, parameters);
    }
    $("fault-preview").textContent = text;
}

async function raiseFault(event) {
    event.preventDefault();
    const request = faultRequest();
    if (request.problem) {
        $("fault-error").textContent = `Not sent: ${request.problem}.`;
        request.field.focus();
        return;
    }
    $("fault-error").textContent = "";
    const { level, code } = request.body;
    await send("POST", "/fault", request.body, `Raised fault ${code} at level ${level}.`);
}

// ------------------------------------------------------------------ state

function temperature(value) {
    return typeof value === "number" ? value.toFixed(1) : "–";
}

function duration(seconds) {
    const whole = Math.max(0, Math.round(seconds));
    const hours = Math.floor(whole / 3600);
    const minutes = Math.floor((whole % 3600) / 60);
    return hours > 0 ? `${hours} h ${minutes} min` : `${minutes} min ${whole % 60} s`;
}

function listItems(list, items) {
    list.replaceChildren(...items.map((text) => {
        const item = document.createElement("li");
        item.textContent = text;
        return item;
    }));
}

function showState(state) {
    page.state = state;
    const printer = state.properties.printer;
    $("printer-state").textContent = `${printer.state}, job ${printer.job_state}`;

    const fault = state.fault;
    const faultText = $("fault-current");
    if (fault.level === 255) {
        faultText.textContent = "none";
    } else {
        const known = faultByCode(fault.code);
        const message = known ? faultMessage(known, fault.parameters).replace(/\n/g, " ") : "";
        faultText.textContent = `level ${fault.level}, code ${fault.code}`
            + (message ? `: ${message}` : "") + (fault.text ? ` (“${fault.text}”)` : "");
    }
    faultText.dataset.level = String(fault.level);
    faultText.dataset.code = String(fault.code);

    const job = $("job");
    if (state.job) {
        const progress = document.createElement("progress");
        progress.max = 1;
        progress.value = state.job.progress;
        job.replaceChildren(`${state.job.name} `, progress,
            ` ${Math.floor(state.job.progress * 100)} %, ${duration(state.job.time_remaining)} left`);
    } else {
        job.textContent = "none";
    }

    listItems($("procedures"), state.procedures.length
        ? state.procedures.map((procedure) => `${procedure.key} · ${procedure.step}`) : ["none"]);
    listItems($("spools"), state.spools.map((spool, index) =>
        `Feeder ${index + 1}: ${spool ? `${spool.material} (${spool.color})${spool.tagged ? "" : ", no tag"}` : "empty"}`));

    const network = state.network;
    $("network").textContent = network.mode
        + (network.connected_method ? `, connected by ${network.connected_method}` : "")
        + (network.ipv4 ? `, ${network.ipv4}` : "");
    listItems($("hotcarts"), state.hotcarts.map((hotcart, index) => `${index + 1}: `
        + (hotcart.cartridge || "empty slot") + (hotcart.material ? `, ${hotcart.material}` : ", no material")));
    const bed = state.properties.bed;
    $("build-plate").textContent = `${bed.buildplate_type} (of ${bed.buildplate_types.join(", ")})`;
    $("print-head").textContent = `fan ${Math.round(state.properties.head.cooling_fan_speed)} %`;
    const flags = state.led.flags;
    $("frame-light").textContent = `${Math.round(state.led.userbrightness)} %`
        + (flags.on_when_printing ? ", on while printing" : "")
        + (flags.glow_when_print_is_finished ? ", glows when a print is done" : "");
    $("drives").textContent = state.drives.length ? state.drives.join(", ") : "none";
    const webMessage = state.web_message;
    $("web-message").textContent = webMessage ? `“${webMessage[0]}” [${webMessage[1]}]` : "none";

    const system = state.system;
    let firmware = `${system.version}; update ${system.update_state}`;
    if (system.update_state === "DOWNLOADING") {
        firmware += ` ${Math.round(system.update_progress)} %`;
    }
    firmware += `; a check answers “${system.check_outcome}” (${system.available_version})`;
    if (system.update_completed) {
        firmware += "; completed update reported";
    }
    $("firmware").textContent = firmware;
    const presses = state.knob.presses;
    $("knob-count").textContent = `${state.knob.detents} detents net, ${presses} press${presses === 1 ? "" : "es"}`;
    $("clock").textContent = `${duration(state.time)} simulated, ×${state.time_scale}`;

    const rows = [["Build plate", state.properties.bed, true]];
    for (let index = 0; ; index++) {
        const slot = state.properties[`slot${index}`];
        if (!slot) {
            break;
        }
        rows.push([`Hotcart ${index + 1}`, slot, Boolean(slot.is_present)]);
    }
    $("temperatures").replaceChildren(...rows.map(([name, object, present]) => {
        const row = document.createElement("tr");
        const head = document.createElement("th");
        head.scope = "row";
        head.textContent = present ? name : `${name} (none)`;
        const now = document.createElement("td");
        now.textContent = temperature(object.current_temperature);
        const target = document.createElement("td");
        target.textContent = object.target_temperature > 0 ? temperature(object.target_temperature) : "off";
        row.append(head, now, target);
        return row;
    }));

    listItems($("access-requests"), Object.entries(state.access_requests).reverse().map(
        ([id, request]) => `${id}: ${request.user} – ${request.application}: ${request.answer || "waiting"}`));
}

// ------------------------------------------------------------------ calls

function callLine(call) {
    const item = document.createElement("li");
    item.dataset.member = call.member;
    item.dataset.seq = String(call.seq);
    const when = document.createElement("span");
    when.className = "when";
    const at = new Date(call.time * 1000);
    when.textContent = `${at.toTimeString().slice(0, 8)}.${String(at.getMilliseconds()).padStart(3, "0")} `;
    const member = document.createElement("span");
    member.className = "member";
    member.textContent = call.member;
    const path = document.createElement("span");
    path.className = "path";
    path.textContent = ` ${call.path} `;
    const argumentsText = document.createElement("span");
    argumentsText.textContent = `(${JSON.stringify(call.arguments).slice(1, -1)})`;
    item.append(when, member, path, argumentsText);
    if (call.status === "refused") {
        const reason = document.createElement("span");
        reason.className = "refused";
        reason.textContent = ` refused: ${call.reason}`;
        item.append(reason);
    } else if (call.result !== null && call.result !== undefined) {
        const result = JSON.stringify(call.result);
        item.append(` → ${result.length > 200 ? result.slice(0, 199) + "…" : result}`);
    }
    return item;
}

function callMatches(item, filter) {
    return filter === "" || item.textContent.toLowerCase().includes(filter);
}

function addCalls(calls) {
    const list = $("calls");
    const filter = $("calls-filter").value.trim().toLowerCase();
    const fragment = document.createDocumentFragment();
    for (const call of calls.slice(-MAX_CALLS).reverse()) {
        const item = callLine(call);
        item.hidden = !callMatches(item, filter);
        fragment.append(item);
    }
    list.prepend(fragment);
    while (list.children.length > MAX_CALLS) {
        list.lastElementChild.remove();
    }
    countCalls();
}

function countCalls() {
    const list = $("calls");
    const shown = list.querySelectorAll("li:not([hidden])").length;
    $("calls-count").textContent = `(${shown} shown)`;
}

function filterCalls() {
    const filter = $("calls-filter").value.trim().toLowerCase();
    for (const item of $("calls").children) {
        item.hidden = !callMatches(item, filter);
    }
    countCalls();
}

// ------------------------------------------------------- procedures, spools

function fillSelect(select, values) {
    select.replaceChildren(...values.map((value) => {
        const option = document.createElement("option");
        option.value = value;
        option.textContent = value;
        return option;
    }));
}

// The procedures that can be started and the materials of the tagged spools.
async function loadChoices() {
    if (page.choices) {
        return;
    }
    try {
        const [procedures, spools] = await Promise.all([fetch("/procedures"), fetch("/spools")]);
        if (procedures.ok && spools.ok) {
            page.choices = { procedures: (await procedures.json()).known, materials: (await spools.json()).materials };
            fillSelect($("procedure-key"), page.choices.procedures);
            $("procedure-key").value = "LOAD_MATERIAL_WIZARD";
            fillSelect($("spool-material"), page.choices.materials);
        }
    } catch {
        // The socket's reconnection brings the choices later.
    }
}

// The parameters typed as "key=value key=value", or an explanation of what is wrong.
function procedureParameters(text) {
    const parameters = {};
    for (const pair of text.split(/\s+/).filter((word) => word !== "")) {
        const at = pair.indexOf("=");
        if (at < 1) {
            return { problem: `“${pair}” is not key=value` };
        }
        parameters[pair.slice(0, at)] = pair.slice(at + 1);
    }
    return { parameters };
}

async function startProcedure(event) {
    event.preventDefault();
    const key = $("procedure-key").value;
    const typed = procedureParameters($("procedure-parameters").value);
    if (typed.problem) {
        notice(`Not sent: ${typed.problem}.`, true);
        return;
    }
    const answer = await send("POST", `/procedures/${encodeURIComponent(key)}`, { parameters: typed.parameters }, null);
    if (answer) {
        notice(answer.started ? `Started ${key}.` : `${key} did not start: ${answer.reason}`, !answer.started);
    }
}

async function messageProcedure() {
    const key = $("procedure-key").value;
    const message = $("procedure-message").value.trim();
    if (message === "") {
        notice("Not sent: give the message.", true);
        return;
    }
    const answer = await send("POST", `/procedures/${encodeURIComponent(key)}/message`, { message }, null);
    if (answer) {
        notice(answer.accepted ? `${key} took ${message}.` : `${key} refused ${message}: ${answer.reason}`,
            !answer.accepted);
    }
}

async function placeSpool(event) {
    event.preventDefault();
    const slot = Number($("spool-slot").value);
    const material = $("spool-material").value;
    const answer = await send("POST", "/spools", { slot, material }, null);
    if (answer) {
        notice(`Placed a spool of ${material} on feeder ${slot + 1}`
            + (answer.procedure ? `; ${answer.procedure} read its tag.` : "."));
    }
}

// ------------------------------------------------------------- connection

function setConnection(connection, text) {
    document.body.dataset.connection = connection;
    $("status").textContent = text;
    for (const element of document.querySelectorAll(".needs-link")) {
        element.disabled = connection !== "connected";
    }
}

async function loadFaults() {
    if (page.faults) {
        return;
    }
    try {
        const answer = await fetch("/faults");
        if (answer.ok) {
            page.faults = await answer.json();
            fillFaultList();
            if (page.state) {
                showState(page.state);
            }
        }
    } catch {
        // The socket's reconnection brings the table later.
    }
}

function connect() {
    const address = `${location.protocol === "https:" ? "wss" : "ws"}://${location.host}/live`;
    const socket = new WebSocket(address);
    socket.binaryType = "arraybuffer";
    page.socket = socket;
    socket.addEventListener("open", () => {
        page.reconnects = 0;
        // The simulator sends its latest calls again on every connection.
        $("calls").replaceChildren();
        countCalls();
        setConnection("connected", "Connected to the simulated printer");
        loadFaults();
        loadChoices();
    });
    socket.addEventListener("message", (event) => {
        if (event.data instanceof ArrayBuffer) {
            receiveFrame(event.data);
            return;
        }
        const message = JSON.parse(event.data);
        if (message.type === "state") {
            showState(message.state);
        } else if (message.type === "backlight") {
            page.backlight = message.level;
            showBacklight();
        } else if (message.type === "calls") {
            addCalls(message.calls);
        }
    });
    socket.addEventListener("close", () => {
        if (page.socket !== socket) {
            return;
        }
        const delay = RECONNECT_DELAYS[Math.min(page.reconnects, RECONNECT_DELAYS.length - 1)];
        page.reconnects += 1;
        setConnection("disconnected", "Disconnected: the simulator does not answer. Reconnecting…");
        setTimeout(connect, delay);
    });
}

// ------------------------------------------------------------------ start

function onClick(id, action) {
    $(id).addEventListener("click", action);
}

function start() {
    setConnection("connecting", "Connecting…");
    fitScreen();
    new ResizeObserver(fitScreen).observe($("screen-frame"));
    drawFrame();
    showBacklight();

    const screen = $("screen-frame");
    screen.addEventListener("wheel", onWheel, { passive: false });
    screen.addEventListener("click", () => screen.focus());
    document.addEventListener("keydown", onKey);
    $("ignore-backlight").addEventListener("change", showBacklight);
    onClick("turn-left", () => knob({ turn: -1 }));
    onClick("turn-right", () => knob({ turn: 1 }));
    onClick("press", () => knob({ press: true }));
    onClick("shot-1", () => savePng(1));
    onClick("shot-scaled", () => savePng(Number($("shot-scale").value)));

    $("fault-code").addEventListener("change", chooseFault);
    $("fault-parameters").addEventListener("input", previewFault);
    $("fault-form").addEventListener("submit", raiseFault);
    onClick("fault-clear", () => send("DELETE", "/fault", undefined, "Cleared the fault."));

    $("procedure-form").addEventListener("submit", startProcedure);
    onClick("procedure-send", messageProcedure);
    $("spool-form").addEventListener("submit", placeSpool);
    onClick("spool-take", () => {
        const slot = Number($("spool-slot").value);
        send("DELETE", `/spools/${slot}`, undefined, `Took the spool off feeder ${slot + 1}.`);
    });

    $("drive-form").addEventListener("submit", (event) => {
        event.preventDefault();
        const name = $("drive-name").value.trim();
        if (!/^[A-Za-z0-9]{1,16}$/.test(name)) {
            notice("Not sent: a drive name holds 1 to 16 letters and digits.", true);
            return;
        }
        send("POST", "/drives", { name }, `Inserted ${name}.`);
    });
    onClick("drive-remove", () => {
        const name = $("drive-name").value.trim();
        send("DELETE", `/drives/${encodeURIComponent(name)}`, undefined, `Removed ${name}.`);
    });

    $("message-form").addEventListener("submit", (event) => {
        event.preventDefault();
        const text = $("message-text").value;
        const caption = $("message-caption").value;
        if (text.trim() === "" || caption.trim() === "") {
            notice("Not sent: a web message needs a text and a button caption.", true);
            return;
        }
        send("POST", "/message", { text, caption }, "Sent the web message.");
    });
    onClick("message-clear", () => send("DELETE", "/message", undefined, "Cleared the web message."));

    $("access-form").addEventListener("submit", async (event) => {
        event.preventDefault();
        const application = $("access-application").value;
        const user = $("access-user").value;
        if (application.trim() === "" || user.trim() === "") {
            notice("Not sent: an access request needs an application and a user.", true);
            return;
        }
        const answer = await send("POST", "/access-requests", { application, user }, null);
        if (answer) {
            notice(`Sent access request ${answer.request}.`);
        }
    });

    $("firmware-form").addEventListener("submit", (event) => {
        event.preventDefault();
        const version = $("firmware-version").value.trim();
        if (version === "") {
            notice("Not sent: give the available version.", true);
            return;
        }
        send("POST", "/firmware", {
            check: $("firmware-check").value,
            version,
            update: $("firmware-outcome").value,
            update_completed: $("firmware-completed").checked,
        }, "Set the firmware answers.");
    });
    onClick("firmware-start", () => send("POST", "/firmware/update", {}, "Started an update."));
    onClick("reboot", () => send("POST", "/reboot", {}, "Announced a reboot."));

    $("calls-filter").addEventListener("input", filterCalls);
    onClick("calls-clear", () => {
        $("calls").replaceChildren();
        countCalls();
    });
    connect();
}

start();
