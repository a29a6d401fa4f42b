#!/usr/bin/python3
"""Monkey soak: drives the display on the simulated printer with random knob
turns and presses and random printer events, from a seed it prints, and
checks that the display stays alive and reads the knob, reports no sanitizer
error or failed check, keeps a flat memory after warm-up, and leaves no
screen up that follows a procedure once every procedure has ended.

    tools/monkey.py --display build/asan/tavir-display --events 2000
    tools/monkey.py --seed 1234 --events 100000   # the same run again

A run that fails prints what failed, the seed and the folder with the
stack's logs (kept), and ends with status 1.
"""

import argparse
import collections
import os
import random
import re
import shutil
import sys
import tempfile
import time

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPOSITORY, "simulator"))
sys.path.insert(0, os.path.join(REPOSITORY, "tools"))

import framebuffer  # noqa: E402
from printersim import faults, tables  # noqa: E402
from printersim.client import Control, ControlError  # noqa: E402
from printersim.stack import Stack, default_catalogues, default_resources  # noqa: E402

# What the display writes when it breaks: a sanitizer report or a failed check.
BREAKAGE = re.compile(r"ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|Assertion `.*' failed")
# Memory may grow this much from the end of the warm-up to the end of the run
# (allocator caches and the sanitizer's quarantine settle within it).
RSS_ALLOWANCE_KB = 12 * 1024
RSS_ALLOWANCE_SHARE = 0.15
# The share of the events that warms the display up (fonts, glyphs, screens).
WARM_UP_SHARE = 0.25
CHECK_EVERY = 250
QUIESCE_EVERY = 1000
# How long, in real seconds, a display screen may take to notice that its
# procedure ended, and how long it is then watched for asking after one.
SETTLE_SECONDS = 1.5
WATCH_SECONDS = 2.0
QUIESCE_SECONDS = 60.0
QUIESCE_TIME_SCALE = 1000
# Presses that probe the screen left after every procedure ended.
PROBE_PRESSES = 3
PROBE_PAUSE = 0.3

# Texts that the simulated printer sends. ASCII only: Debian's dbus-fast
# (1.84) writes the character count of a text as its byte count, which breaks
# the printer's connection on the first other character.
TEXTS = ["Hello", "Print finished.\nPlease collect your part.", "x" * 400, "Line\n" * 12,
         "{0} {name} #pb# \\{", "\t\x01\x7f control", ""]
NAMES = ["Cura", "anna", "a" * 80, "web\nclient", ""]
# Values of the parameters that procedures need, of the kinds the display
# sends (the simulated printer trusts them as the real one does).
PARAMETERS = {
    "url": ["/media/usb0/UM3_Box.gcode", "/media/usb0/missing.gcode", ""],
    "hotend_nr": ["0", "1"],
    "target": ["0", "50", "210", "-5"],
    "speed": ["1", "10"],
    "heating_time": ["1", "10"],
    "settling_time": ["1", "4"],
}
# Properties the monkey changes, with values of the kinds the services send.
# The printer's "state" and "job_state" follow its procedures and are left to them.
PROPERTIES = [
    ("bed", "current_temperature", lambda rng: rng.uniform(-20.0, 400.0)),
    ("bed", "buildplate_type", lambda rng: rng.choice(["glass", "aluminum", "", "x" * 100])),
    ("printer", "hotend_count", lambda rng: rng.choice([0, 1, 2, 3, -1])),
    ("printer", "machine_type_name", lambda rng: rng.choice(NAMES)),
    ("printer", "movement_speed_modifier", lambda rng: rng.uniform(-100.0, 1e6)),
    ("head", "cooling_fan_speed", lambda rng: rng.uniform(-1.0, 2.0)),
    ("slot0", "current_temperature", lambda rng: rng.choice([25.0, 210.0, 1e9, -273.0])),
    ("slot1", "is_present", lambda rng: rng.choice([0, 1])),
    ("slot1", "material_guid", lambda rng: rng.choice(["", "not-a-guid"])),
]


class Failure(Exception):
    pass


class Monkey:
    def __init__(self, args, folder):
        self.args = args
        self.rng = random.Random(args.seed)
        build = os.path.dirname(os.path.abspath(args.display))
        self.stack = Stack(folder, display=os.path.abspath(args.display), resources=default_resources(build),
                           catalogues=default_catalogues(build), time_scale=args.time_scale)
        self.control = None
        self.counts = collections.Counter()
        self.rss = []
        self.log_read = 0
        self.procedures = {procedure.key: procedure for procedure in tables.PROCEDURES}
        # Procedures that others run as a step are started by them only.
        inner = {step.run for procedure in tables.PROCEDURES for step in procedure.steps if step.run}
        self.startable = sorted(set(self.procedures) - inner)
        self.faults = faults.table()
        self.levels = sorted(faults.LEVELS)
        self.events = [
            (30, self.turn), (25, self.press), (4, self.raise_fault), (3, self.clear_fault),
            (6, self.start_procedure), (10, self.step_procedure), (3, self.abort_procedure),
            (2, self.insert_drive), (2, self.remove_drive), (2, self.web_message), (1, self.clear_web_message),
            (2, self.access_request), (4, self.change_property), (6, self.pause),
        ]
        if args.restarts:
            self.events.append((args.restarts, self.restart_printer_service))
        self.weights = [weight for weight, _ in self.events]

    # The run.
    def run(self):
        self.stack.start()
        self.control = Control(self.stack.url)
        self.wait_for_knob()
        warm_up = int(self.args.events * WARM_UP_SHARE)
        for number in range(1, self.args.events + 1):
            _, event = self.rng.choices(self.events, self.weights)[0]
            self.counts[event.__name__] += 1
            event()
            time.sleep(self.rng.uniform(0.0, self.args.pace))
            if number % CHECK_EVERY == 0 or number == warm_up:
                self.check_alive()
                self.sample_rss(number)
            if number % QUIESCE_EVERY == 0 and number < self.args.events:
                self.quiesce_and_check()
        self.quiesce_and_check()
        self.check_alive()
        if self.args.events % CHECK_EVERY != 0:
            self.sample_rss(self.args.events)
        self.check_memory(warm_up)

    # Events.
    def knob(self, action):
        for _ in range(50):
            try:
                return action()
            except ControlError as problem:
                # A display that restarts (after a language change) reads the
                # knob again shortly; one that does not is caught below.
                if problem.status != 409:
                    raise
                self.check_alive()
                time.sleep(0.1)
        raise Failure("the display does not read the knob")

    def turn(self):
        steps = self.rng.choice([-1, 1, 1, -2, 2, 5, -5, 30])
        self.knob(lambda: self.control.turn(steps))

    def press(self):
        self.knob(self.control.press)

    def raise_fault(self):
        fault = self.rng.choice(self.faults + [{"code": self.rng.randrange(-5, 1000), "level": 0,
                                                "parameters": []}])
        level = self.rng.choice(self.levels + [fault["level"]])
        parameters = {}
        for parameter in fault["parameters"]:
            kind = parameter["kind"]
            parameters[parameter["name"]] = (self.rng.randint(1, 2) if kind in ("hotend", "line")
                                             else self.rng.choice(NAMES[:3]))
        text = self.rng.choice(TEXTS)[:faults.TEXT_LIMIT]
        self.refusable(lambda: self.control.raise_fault(level, fault["code"], text, parameters))

    def clear_fault(self):
        self.control.clear_fault()

    def start_procedure(self):
        procedure = self.procedures[self.rng.choice(self.startable)]
        parameters = {name: self.rng.choice(PARAMETERS.get(name, ["0"])) for name in procedure.required}
        self.refusable(lambda: self.control.start_procedure(procedure.key, parameters))

    def active(self):
        return self.control.procedures()["active"]

    def step_procedure(self):
        """Sends an active procedure one of the messages its step accepts."""
        active = self.active()
        if not active:
            return
        entry = self.rng.choice(active)
        messages = self.messages_of(entry["key"], entry["step"]) or ["CONTINUE"]
        self.refusable(lambda: self.control.message_procedure(entry["key"], self.rng.choice(messages)))

    def abort_procedure(self):
        active = self.active()
        if active:
            self.refusable(lambda: self.control.message_procedure(self.rng.choice(active)["key"], "ABORT"))

    def messages_of(self, key, step_name):
        procedure = self.procedures.get(key)
        for step in procedure.steps if procedure else ():
            if step.name == step_name:
                return sorted(step.on or {})
        return []

    def insert_drive(self):
        name = self.rng.choice(["usb0", "usb1"])
        self.refusable(lambda: self.control.insert_drive(name, self.rng.choice([None, 0, 3, 200])))

    def remove_drive(self):
        self.refusable(lambda: self.control.remove_drive(self.rng.choice(["usb0", "usb1"])))

    def web_message(self):
        self.control.send_message(self.rng.choice(TEXTS), self.rng.choice(NAMES))

    def clear_web_message(self):
        self.control.clear_message()

    def access_request(self):
        self.control.request_access(self.rng.choice(NAMES), self.rng.choice(NAMES))

    def change_property(self):
        obj, name, value = self.rng.choice(PROPERTIES)
        self.refusable(lambda: self.control.set_property(obj, name, value(self.rng)))

    def pause(self):
        time.sleep(self.rng.uniform(0.02, 0.2))

    def restart_printer_service(self):
        """The printer's services stop at once and start again."""
        self.stack.restart_simulator()
        self.control = Control(self.stack.url)

    def refusable(self, action):
        """Runs a request that the simulated printer may refuse (an unknown
        fault code, a procedure that cannot start now): refusals are part of
        the game; anything else is not."""
        try:
            action()
        except ControlError as problem:
            if problem.status not in (400, 404, 409):
                raise
            self.counts["refused"] += 1

    # Checks.
    def wait_for_knob(self, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                self.control.turn(0)
                return
            except ControlError:
                self.check_alive()
                time.sleep(0.1)
        raise Failure("the display did not start reading the knob")

    def check_alive(self):
        if self.stack.display_exit is not None:
            raise Failure(f"the display ended with status {self.stack.display_exit}")
        found = self.breakage()
        if found:
            raise Failure(f"the display reported: {found}")

    def breakage(self):
        """The first line of a sanitizer report or a failed check that the
        display wrote since the last look."""
        try:
            with open(os.path.join(self.stack.logs, "display.log"), "rb") as log:
                log.seek(self.log_read)
                text = log.read()
        except FileNotFoundError:
            return None
        self.log_read += len(text)
        found = BREAKAGE.search(text.decode(errors="replace"))
        return found and text.decode(errors="replace")[found.start():].splitlines()[0]

    def sample_rss(self, number):
        process = self.stack.display_process
        try:
            with open(f"/proc/{process.pid}/status") as status:
                for line in status:
                    if line.startswith("VmRSS:"):
                        self.rss.append((number, process.pid, int(line.split()[1])))
        except FileNotFoundError:
            pass

    def check_memory(self, warm_up):
        """Memory after the warm-up against memory at the end, in the same process."""
        pid = self.rss[-1][1] if self.rss else None
        samples = [(number, kb) for number, sample_pid, kb in self.rss if sample_pid == pid and number >= warm_up]
        if len(samples) < 2:
            return
        start, end = samples[0][1], samples[-1][1]
        if end - start > RSS_ALLOWANCE_KB + start * RSS_ALLOWANCE_SHARE:
            raise Failure(f"the display's memory grew from {start} kB to {end} kB after the warm-up")

    def quiesce_and_check(self):
        """Ends every procedure and checks that no screen keeps following one.
        Such a screen asks the printer for its procedure's metadata, or, when
        its button is pressed, answers a procedure that is no longer running."""
        self.counts["quiesce"] += 1
        self.end_procedures()
        self.control.clear_fault()
        self.control.clear_message()
        time.sleep(SETTLE_SECONDS)
        since = self.control.request("GET", "/calls?since=0")["last"]
        time.sleep(WATCH_SECONDS)
        stale = {str(call["arguments"][0]) for call in self.control.calls(member="getProcedureMetaData", since=since)
                 if call.get("arguments")}
        for _ in range(PROBE_PRESSES):
            self.press()
            time.sleep(PROBE_PAUSE)
        stale |= {str(call["arguments"][0]) for call in self.control.calls(member="messageProcedure", since=since)
                  if "is not running" in call.get("reason", "")}
        self.check_alive()
        if stale:
            raise Failure(f"a screen still follows the ended procedures {', '.join(sorted(stale))}; the screen:\n"
                          + framebuffer.to_text(framebuffer.read_frame(self.stack.framebuffer)))
        # The presses may have started something; it ends before the run goes on.
        self.end_procedures()

    def end_procedures(self):
        deadline = time.monotonic() + QUIESCE_SECONDS
        # Heating and waiting steps end by themselves, sooner on a fast clock.
        self.control.set_time_scale(QUIESCE_TIME_SCALE)
        while True:
            active = self.active()
            if not active:
                break
            if time.monotonic() > deadline:
                raise Failure(f"procedures do not end: {active}")
            for entry in active:
                messages = [message for message in self.messages_of(entry["key"], entry["step"])
                            if message != "ABORT"] or ["ABORT"]
                for message in ("ABORT", self.rng.choice(messages)):
                    self.refusable(lambda: self.control.message_procedure(entry["key"], message))
            time.sleep(0.2)
        self.control.set_time_scale(self.args.time_scale)

    def report(self):
        print(f"events: {self.args.events}, seed: {self.args.seed}")
        print("done: " + ", ".join(f"{name} {count}" for name, count in sorted(self.counts.items())))
        print(f"display starts: {self.stack.display_starts}")
        if self.rss:
            print("memory (VmRSS kB after event): " + ", ".join(f"{n}: {kb}" for n, _, kb in self.rss))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--display", default=os.path.join(REPOSITORY, "build", "default", "tavir-display"))
    parser.add_argument("--events", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=None, help="the seed of a run to repeat")
    parser.add_argument("--time-scale", type=float, default=50.0, help="simulated seconds per real second")
    parser.add_argument("--pace", type=float, default=0.02, help="the longest real pause between two events, in s")
    parser.add_argument("--restarts", type=int, default=0,
                        help="weight of restarts of the printer's services among the events (0: none)")
    parser.add_argument("--folder", help="where the stack runs (default: a new temporary folder)")
    args = parser.parse_args()
    if args.seed is None:
        args.seed = random.SystemRandom().randrange(2**32)
    print(f"monkey: seed {args.seed}, {args.events} events, display {args.display}", flush=True)
    # A sanitizer build keeps freed memory in quarantine, by default up to
    # 256 MB, which would read as growth; a small one still finds most uses
    # after free.
    options = os.environ.get("ASAN_OPTIONS", "")
    os.environ["ASAN_OPTIONS"] = ":".join(filter(None, [options, "quarantine_size_mb=16"]))
    folder = args.folder or tempfile.mkdtemp(prefix="display-monkey-")
    monkey = Monkey(args, folder)
    started = time.monotonic()
    failed = None
    try:
        monkey.run()
    except (Failure, ControlError, OSError) as problem:
        failed = problem
    finally:
        monkey.stack.stop()
    monkey.report()
    print(f"time: {time.monotonic() - started:.0f} s")
    if failed is not None:
        print(f"FAILED: {failed}\nseed {args.seed}; the stack's logs are in {monkey.stack.logs}", flush=True)
        return 1
    if not args.folder:
        shutil.rmtree(folder, ignore_errors=True)
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
