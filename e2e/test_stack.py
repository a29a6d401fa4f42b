"""The launcher: the device tree it builds, the display running against the
stack, restarts, and stopping everything it started."""

import json
import os
import signal
import stat
import struct
import subprocess
import sys
import textwrap

import pytest

from harness import E2EStack, wait_until
from printersim.client import ControlError

RUN_STACK = os.path.join(os.path.dirname(__file__), "..", "simulator", "run-stack")


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    with open(f"/proc/{pid}/stat") as file:
        return file.read().split(")")[-1].split()[0] != "Z"


def group_members(group):
    members = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as file:
                    fields = file.read().split(")")[-1].split()
            except OSError:
                continue
            if int(fields[2]) == group and fields[0] != "Z":
                members.append(int(entry))
    return members


def test_the_device_tree_holds_what_the_display_reads(printer):
    root = printer.stack.sysroot
    assert stat.S_ISFIFO(os.stat(os.path.join(root, "dev/input/event0")).st_mode)
    assert os.path.getsize(printer.stack.framebuffer) == 8192
    with open(os.path.join(root, "sys/class/backlight/ssd1307fb0/brightness")) as file:
        assert file.read() == "0"
    assert os.path.realpath(os.path.join(root, "usr/share/fonts/X11/misc")) == "/usr/share/fonts/X11/misc"
    assert os.path.isfile(os.path.join(root, "usr/share/fonts/X11/misc/6x10.pcf.gz"))
    with open(os.path.join(root, "proc/mounts")) as file:
        assert any(line.split()[1] == "/media/usb0" for line in file)
    assert os.path.isfile(os.path.join(root, "media/usb0/calibration_cube.gcode"))
    profiles = os.listdir(os.path.join(root, "usr/share/morvik/morvik/machines/hotend_eeprom_data"))
    assert sorted(profiles) == ["AA 0.4.JSON", "AA 0.8.JSON", "BB 0.8.json", "CC 0.6 draft.JSON"]


def test_built_resources_and_catalogues_are_linked_when_given(tmp_path):
    resources = tmp_path / "resources"
    catalogues = tmp_path / "locale"
    resources.mkdir()
    catalogues.mkdir()
    stack = E2EStack(tmp_path / "stack", resources=str(resources), catalogues=str(catalogues))
    stack.stack.create_tree()
    root = stack.stack.sysroot
    assert os.path.realpath(os.path.join(root, "usr/share/morvik/display/resources")) == str(resources)
    assert os.path.realpath(os.path.join(root, "usr/share/morvik/locale")) == str(catalogues)


def test_the_display_runs_against_the_stack_and_writes_frames_and_the_backlight(tmp_path, display_program):
    stack = E2EStack(tmp_path, boot=False).start()
    try:
        with open(stack.stack.framebuffer, "wb") as file:
            file.write(b"\xaa" * 8192)
        stack.stack.display = display_program
        stack.stack.start_display()
        backlight = os.path.join(stack.stack.sysroot, "sys/class/backlight/ssd1307fb0/brightness")
        wait_until(lambda: open(backlight).read() == "200", 10, "the backlight switched on")
        wait_until(lambda: stack.screen_frame()[:1024] != b"\xaa" * 1024, 10, "a frame drawn")
        assert stack.stack.display_process.poll() is None
    finally:
        stack.stop()


def test_the_display_survives_the_simulator_and_the_services_come_back(stack):
    display = stack.stack.display_process
    stack.stack.kill_simulator()
    with pytest.raises(Exception):
        stack.control.properties()
    stack.stack.start_simulator()
    assert stack.bus.call("nl.orvane.printer", "/nl/orvane/printer", "getError") == [255, 0, "", {}]
    assert stack.control.properties()["printer"]["state"] == "idle"
    assert display.poll() is None and stack.stack.display_process is display
    assert stack.stack.display_starts == 1


def fake_display(tmp_path, script):
    path = tmp_path / "fake-display"
    path.write_text("#!/bin/sh\n" + textwrap.dedent(script))
    path.chmod(0o755)
    return str(path)


def test_a_display_that_exits_with_status_0_is_started_again(tmp_path):
    counter = tmp_path / "starts"
    program = fake_display(tmp_path, f"""
        echo start >> {counter}
        [ "$(wc -l < {counter})" -ge 3 ] && exec sleep 60
        exit 0
    """)
    stack = E2EStack(tmp_path / "stack", display=program).start()
    try:
        # The third start is counted when it is spawned, before it writes.
        wait_until(lambda: stack.stack.display_starts == 3 and counter.read_text().count("start") == 3, 10,
                   "two restarts")
        assert stack.stack.display_process.poll() is None
    finally:
        stack.stop()


def test_a_display_that_fails_is_not_started_again(tmp_path):
    exits = []
    program = fake_display(tmp_path, "exit 3\n")
    stack = E2EStack(tmp_path / "stack", display=program, on_display_exit=exits.append).start()
    try:
        wait_until(lambda: exits, 10, "the failure reported")
        assert exits == [3] and stack.stack.display_starts == 1
    finally:
        stack.stop()


def test_a_display_for_the_board_runs_under_its_emulator_and_gets_16_byte_knob_records(tmp_path):
    # The start of a 32-bit ELF program, such as the armhf build.
    program = tmp_path / "tavir-display"
    program.write_bytes(b"\x7fELF\x01" + bytes(59))
    program.chmod(0o755)
    arguments = tmp_path / "arguments"
    records = tmp_path / "records"
    emulator = fake_display(tmp_path, f"""
        echo "$@" > {arguments}
        # Opened read-write, the FIFO never reports its end, so this "display" keeps running.
        exec cat 0<> "$DISPLAY_SYSROOT/dev/input/event0" > {records}
    """)
    stack = E2EStack(tmp_path / "stack", display=str(program), emulator=[emulator]).start()
    try:
        wait_until(arguments.exists, 10, "the emulator started")
        assert arguments.read_text().strip() == str(program)
        wait_until(lambda: _turn_reaches_a_reader(stack), 10, "the knob's FIFO opened")
        wait_until(lambda: records.stat().st_size == 2 * 16, 10, "a turn and its report")
        assert struct.unpack("=iiHHi", records.read_bytes()[:16])[2:] == (2, 1, 20)
    finally:
        stack.stop()


def _turn_reaches_a_reader(stack):
    try:
        stack.turn(1)
        return True
    except ControlError:
        return False


def test_the_display_gets_the_device_tree_and_the_bus(tmp_path):
    seen = tmp_path / "environment"
    program = fake_display(tmp_path, f"""
        echo "$DISPLAY_SYSROOT|$FRAME_BUFFER_DEVICE|$DBUS_SYSTEM_BUS_ADDRESS" > {seen}.part
        mv {seen}.part {seen}
        exec sleep 60
    """)
    stack = E2EStack(tmp_path / "stack", display=program).start()
    try:
        wait_until(seen.exists, 10, "the display started")
        assert seen.read_text().strip().split("|") == [stack.stack.sysroot, stack.stack.framebuffer,
                                                       stack.stack.bus_address]
    finally:
        stack.stop()


@pytest.mark.parametrize("with_display", [True, False])
def test_ctrl_c_stops_everything_the_launcher_started(tmp_path, display_program, with_display):
    workdir = tmp_path / "work"
    command = [sys.executable, RUN_STACK, "--workdir", str(workdir), "--time-scale", "20"]
    command += ["--display", display_program] if with_display else ["--no-display"]
    launcher = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                start_new_session=True)
    try:
        described = workdir / "stack.json"
        wait_until(described.exists, 20, "the stack started")
        pids = json.loads(described.read_text())["pids"]
        started = [pid for pid in pids.values() if pid]
        assert len(started) == (3 if with_display else 2) and all(alive(pid) for pid in started)
        os.killpg(launcher.pid, signal.SIGINT)  # what the terminal does on Ctrl-C
        output, _ = launcher.communicate(timeout=20)
    finally:
        if launcher.poll() is None:
            os.killpg(launcher.pid, signal.SIGKILL)
            launcher.wait()
    assert launcher.returncode == 0, output
    assert "Control interface:  http://127.0.0.1:" in output and "Stopped everything." in output
    wait_until(lambda: not any(alive(pid) for pid in started), 5, "every process gone")
    assert all(group_members(pid) == [] for pid in started)
    assert not (workdir / "bus.sock").exists()


def test_the_launcher_removes_its_own_temporary_folder(display_program):
    launcher = subprocess.Popen([sys.executable, RUN_STACK, "--display", display_program],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, start_new_session=True)
    try:
        line = wait_until(lambda: (lambda text: "Device tree:" in text and text)(launcher.stdout.readline()),
                          20, "the report")
        folder = os.path.dirname(line.split(":", 1)[1].strip())
        assert os.path.isdir(folder)
        os.killpg(launcher.pid, signal.SIGTERM)
        launcher.communicate(timeout=20)
    finally:
        if launcher.poll() is None:
            os.killpg(launcher.pid, signal.SIGKILL)
            launcher.wait()
    assert not os.path.exists(folder)


def test_the_launcher_refuses_a_missing_display(tmp_path):
    result = subprocess.run([sys.executable, RUN_STACK, "--display", str(tmp_path / "nothing")],
                            capture_output=True, text=True, timeout=30)
    assert result.returncode == 2 and "no display program" in result.stderr


def test_a_second_simulator_cannot_take_the_names_of_a_running_one(printer):
    second = subprocess.run([sys.executable, os.path.join(os.path.dirname(RUN_STACK), "simulate"), "--bus-address",
                             printer.stack.bus_address, "--sysroot", printer.stack.sysroot, "--no-drive",
                             "--name-timeout", "0.3"], capture_output=True, text=True, timeout=30)
    assert second.returncode != 0 and "cannot own the bus name nl.orvane.printer" in second.stderr
    assert printer.control.properties()["printer"]["state"] == "idle"
