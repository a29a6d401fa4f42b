#!/usr/bin/python3
"""The stack behind the console's browser test: a private bus, the simulated
printer (developer mode, so that the display draws its activity indicator)
and the display, in a temporary folder.

Prints one JSON line with the stack's addresses once everything answers,
then reads commands, one JSON object per line, and answers each with one
JSON line:

    {"do": "kill_simulator"}        stops the simulator at once, as a crash would
    {"do": "restart_simulator"}     starts it again on the same port
    {"do": "find_text", "frame": BASE64, "text": T, "inverted": null|true|false, "size": 10}
                                    where the text appears in a frame of the panel

Stops everything when its input closes.
"""

import argparse
import base64
import json
import os
import shutil
import sys
import tempfile

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
for folder in ("simulator", "tools", "e2e"):
    sys.path.insert(0, os.path.join(REPOSITORY, folder))

from printersim.stack import Stack, StackError, default_catalogues, default_resources  # noqa: E402
from screen import find_text  # noqa: E402


def answer(message):
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()


def command(stack, request):
    action = request.get("do")
    if action == "kill_simulator":
        stack.kill_simulator()
        return {"ok": True}
    if action == "restart_simulator":
        stack.start_simulator()
        return {"ok": True, "url": stack.url}
    if action == "find_text":
        frame = base64.b64decode(request["frame"])
        found = find_text(frame, request["text"], request.get("size", 10), request.get("inverted"))
        return {"ok": True, "found": found}
    return {"ok": False, "error": f"unknown command {action!r}"}


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--display", required=True, help="the tavir-display program")
    parser.add_argument("--time-scale", type=float, default=20.0)
    settings = parser.parse_args(arguments)
    build_dir = os.path.dirname(os.path.abspath(settings.display))
    folder = tempfile.mkdtemp(prefix="tavir-console-")
    stack = Stack(folder, display=settings.display, resources=default_resources(build_dir),
                  catalogues=default_catalogues(build_dir), time_scale=settings.time_scale, boot=False,
                  developer_mode=True)
    try:
        stack.start()
        answer({"ready": stack.description()})
        for line in sys.stdin:
            if not line.strip():
                continue
            try:
                answer(command(stack, json.loads(line)))
            except (StackError, ValueError, KeyError) as problem:
                answer({"ok": False, "error": str(problem)})
    except StackError as problem:
        answer({"error": str(problem)})
        return 1
    finally:
        stack.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
