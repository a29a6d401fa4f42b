"""The whole stack on one machine: a fake device tree in a folder, a private
bus, the simulated printer and the display, each in its own process group so
that stopping the stack leaves nothing running.

Used by `simulator/run-stack` (and so `make run`) and by the end-to-end tests.
"""

import ctypes
import json
import os
import signal
import subprocess
import sys
import threading
import time

from . import devices
from .client import Control, ControlError

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIMULATOR = os.path.join(REPOSITORY, "simulator", "simulate")
BUS_CONFIGURATION = os.path.join(REPOSITORY, "tools", "private-bus.conf")
HOST_FONTS = "/usr/share/fonts/X11/misc"
FRAME_SIZE = 8192
SOCKET_PATH_LIMIT = 100  # a unix socket path must fit in sockaddr_un
PR_SET_PDEATHSIG = 1

# Where the display looks, below its DISPLAY_SYSROOT.
DEVICE_RESOURCES = "usr/share/morvik/display/resources"
DEVICE_CATALOGUES = "usr/share/morvik/locale"
DEVICE_FONTS = "usr/share/fonts/X11/misc"
DEVICE_PROFILES = devices.HOTCART_PROFILES
DEVICE_BACKLIGHT = "sys/class/backlight/ssd1307fb0/brightness"
# Present on printers that take part in fleet management.
DEVICE_FLEET_MANAGEMENT = "usr/lib/python3/dist-packages/cluster"
REBOOT_POLL_SECONDS = 0.5
# The cartridge profiles that the Hotcart programming offers; the last one is
# damaged, and its name does not read as type and size either.
PROFILES = {
    "AA 0.4.JSON": json.dumps({"type": "AA", "nozzle_size": 0.4}),
    "AA 0.8.JSON": json.dumps({"type": "AA", "nozzle_size": 0.8}),
    "BB 0.8.json": json.dumps({"type": "BB", "nozzle_size": 0.8}),
    "CC 0.6 draft.JSON": '{"type": "CC", "nozzle_size": ',
}


def default_resources(build_dir):
    """The build tree's generated pictures, wherever the build puts them.
    The installed layout comes first: a CMake build also has a "resources"
    folder, which holds the build files of the pictures, not the pictures."""
    for candidate in ("share/morvik/display/resources", "resources"):
        path = os.path.join(build_dir, candidate)
        if os.path.isdir(path):
            return path
    return None


def default_catalogues(build_dir):
    for candidate in ("locale", "share/morvik/locale"):
        path = os.path.join(build_dir, candidate)
        if os.path.isdir(path):
            return path
    return None


def elf_word_size(program):
    """Bytes of a C long in a program, from its ELF class: 4 for the board's
    armhf build, 8 for an x86-64 one; None for a file that is not ELF."""
    with open(program, "rb") as file:
        header = file.read(5)
    if len(header) < 5 or header[:4] != b"\x7fELF":
        return None
    return {1: 4, 2: 8}.get(header[4])


def _die_with_parent():
    """Runs in the child before exec: the kernel stops it if the launcher dies."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class StackError(Exception):
    pass


class Stack:
    def __init__(self, folder, display=None, resources=None, catalogues=None, port=0, time_scale=1.0,
                 boot=True, drive=True, developer_mode=False, update_completed=False, write_motion_firmware=False,
                 follow_reboots=False, on_display_exit=None, on_display_restart=None, emulator=(), fresh=None):
        self.folder = os.path.abspath(folder)
        self.display = display
        # The command that runs a display built for another machine (qemu-arm for the board's build).
        self.emulator = list(emulator)
        self.resources = resources
        self.catalogues = catalogues
        self.port = port
        self.time_scale = time_scale
        self.boot = boot
        self.drive = drive
        self.developer_mode = developer_mode
        self.update_completed = update_completed
        self.write_motion_firmware = write_motion_firmware
        # A printer out of the box running this first-run setup ("welcome" or "factory").
        self.fresh = fresh
        # Restart the display whenever the simulated printer starts again, as
        # the machine's own restart does.
        self.follow_reboots = follow_reboots
        self.on_display_exit = on_display_exit
        self.on_display_restart = on_display_restart
        self.sysroot = os.path.join(self.folder, "root")
        self.framebuffer = os.path.join(self.folder, "fb0")
        self.logs = os.path.join(self.folder, "logs")
        self.ready_file = os.path.join(self.folder, "simulator.json")
        self.bus_address = None
        self.url = None
        self.bus = None
        self.simulator = None
        self.display_process = None
        self.display_starts = 0
        self.display_exit = None
        self._stopping = threading.Event()
        self._lock = threading.Lock()
        self._watcher = None
        self._reboot_follower = None
        self._restart_requested = False

    # Building.
    def create_tree(self):
        """The device tree that the display reads below DISPLAY_SYSROOT."""
        os.makedirs(self.logs, exist_ok=True)
        for folder in ("dev/input", "proc", "media", os.path.dirname(DEVICE_BACKLIGHT), DEVICE_PROFILES,
                       "usr/share/morvik/display", "usr/share/fonts/X11", DEVICE_FLEET_MANAGEMENT):
            os.makedirs(os.path.join(self.sysroot, folder), exist_ok=True)
        knob = os.path.join(self.sysroot, "dev/input/event0")
        if not os.path.exists(knob):
            os.mkfifo(knob)
        with open(os.path.join(self.sysroot, DEVICE_BACKLIGHT), "w") as file:
            file.write("0")
        with open(self.framebuffer, "wb") as file:
            file.write(bytes(FRAME_SIZE))
        self._link(HOST_FONTS, DEVICE_FONTS)
        self._link(self.resources, DEVICE_RESOURCES)
        self._link(self.catalogues, DEVICE_CATALOGUES)
        for name, contents in PROFILES.items():
            with open(os.path.join(self.sysroot, DEVICE_PROFILES, name), "w") as file:
                file.write(contents)

    def _link(self, target, device_path):
        if not target or not os.path.isdir(target):
            return
        link = os.path.join(self.sysroot, device_path)
        os.makedirs(os.path.dirname(link), exist_ok=True)
        if os.path.islink(link):
            os.unlink(link)
        os.symlink(os.path.abspath(target), link)

    # Starting.
    def start(self, timeout=20.0, display=True):
        """Starts the bus, the simulator and, unless display is false, the display."""
        self.create_tree()
        self.start_bus(timeout)
        self.start_simulator(timeout)
        if self.display and display:
            self.start_display()
            if self.follow_reboots and self._reboot_follower is None:
                self._reboot_follower = threading.Thread(target=self._follow_reboots, name="reboot-follower",
                                                         daemon=True)
                self._reboot_follower.start()
        return self

    def _spawn(self, command, log_name, environment=None, **options):
        log = open(os.path.join(self.logs, log_name), "ab")
        try:
            return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=options.pop("stdout", log),
                                    stderr=log, env=environment, start_new_session=True,
                                    preexec_fn=_die_with_parent, **options)
        finally:
            log.close()

    def start_bus(self, timeout=20.0):
        socket = os.path.join(self.folder, "bus.sock")
        address = f"unix:path={socket}" if len(socket) < SOCKET_PATH_LIMIT else "unix:tmpdir=/tmp"
        self.bus = self._spawn(["dbus-daemon", f"--config-file={BUS_CONFIGURATION}", f"--address={address}",
                                "--nofork", "--print-address=1"], "bus.log", stdout=subprocess.PIPE)
        line = _read_line(self.bus.stdout, timeout)
        if not line:
            raise StackError(f"the bus did not start; see {self.logs}/bus.log")
        self.bus_address = line.strip()

    def start_simulator(self, timeout=20.0):
        if os.path.exists(self.ready_file):
            os.unlink(self.ready_file)
        command = [sys.executable, SIMULATOR, "--bus-address", self.bus_address, "--sysroot", self.sysroot,
                   "--framebuffer", self.framebuffer, "--port", str(self.port), "--time-scale",
                   str(self.time_scale), "--ready-file", self.ready_file, "--verbose"]
        if not self.boot:
            command.append("--no-boot")
        if not self.drive:
            command.append("--no-drive")
        if self.developer_mode:
            command.append("--developer-mode")
        if self.update_completed:
            command.append("--update-completed")
        if self.write_motion_firmware:
            command.append("--write-motion-firmware")
        if self.fresh:
            command += ["--fresh", self.fresh]
        word_size = elf_word_size(self.display) if self.display else None
        if word_size:
            command += ["--knob-word-size", str(word_size)]
        self.simulator = self._spawn(command, "simulator.log")
        deadline = time.monotonic() + timeout
        while not os.path.exists(self.ready_file):
            if self.simulator.poll() is not None:
                raise StackError(f"the simulator stopped with status {self.simulator.returncode}; "
                                 f"see {self.logs}/simulator.log")
            if time.monotonic() > deadline:
                raise StackError(f"the simulator did not answer within {timeout} s")
            time.sleep(0.02)
        with open(self.ready_file) as file:
            self.url = json.load(file)["url"]
        # Later starts (after a kill) reuse the port, so the address stays valid.
        self.port = int(self.url.rsplit(":", 1)[1])

    def start_display(self):
        with self._lock:
            environment = dict(os.environ, DISPLAY_SYSROOT=self.sysroot, FRAME_BUFFER_DEVICE=self.framebuffer,
                               DBUS_SYSTEM_BUS_ADDRESS=self.bus_address)
            self.display_process = self._spawn(self.emulator + [self.display], "display.log", environment)
            self.display_starts += 1
        if self._watcher is None:
            self._watcher = threading.Thread(target=self._watch_display, name="display-watcher", daemon=True)
            self._watcher.start()

    def _watch_display(self):
        """Starts the display again when it exits with status 0 (the user
        chose another language), as the printer's system does."""
        while not self._stopping.is_set():
            process = self.display_process
            status = process.wait()
            if self._stopping.is_set():
                return
            if self._restart_requested:
                self._restart_requested = False
                self.start_display()
                continue
            if status == 0:
                if self.on_display_restart:
                    self.on_display_restart()
                self.start_display()
                continue
            self.display_exit = status
            if self.on_display_exit:
                self.on_display_exit(status)
            return

    def restart_display(self):
        """Stops the display and starts it again, as a restart of the machine does."""
        with self._lock:
            if self.display_process is None or self.display_process.poll() is not None:
                return
            self._restart_requested = True
        _stop_group(self.display_process, signal.SIGTERM)

    def _follow_reboots(self):
        """Restarts the display each time the simulated printer starts again."""
        control = Control(self.url, timeout=2.0)
        seen = None
        while not self._stopping.wait(REBOOT_POLL_SECONDS):
            try:
                boots = control.state()["system"]["boots"]
            except (ControlError, OSError, KeyError, ValueError):
                continue
            if seen is not None and boots > seen:
                self.restart_display()
            seen = boots

    # Stopping.
    def kill_simulator(self):
        """Stops the simulator at once, as a crash would."""
        _stop_group(self.simulator, signal.SIGKILL)

    def restart_simulator(self, timeout=20.0):
        self.kill_simulator()
        self.start_simulator(timeout)

    def stop(self):
        self._stopping.set()
        for process in (self.display_process, self.simulator, self.bus):
            _stop_group(process, signal.SIGTERM)
        for thread in (self._watcher, self._reboot_follower):
            if thread is not None and thread is not threading.current_thread():
                thread.join(timeout=5)
        if self.bus is not None and self.bus.stdout:
            self.bus.stdout.close()
        socket = os.path.join(self.folder, "bus.sock")
        if os.path.exists(socket):
            os.unlink(socket)

    def processes(self):
        """Process ids of everything the stack started that may still run."""
        return [process.pid for process in (self.bus, self.simulator, self.display_process) if process]

    def description(self):
        return {"folder": self.folder, "sysroot": self.sysroot, "framebuffer": self.framebuffer,
                "bus_address": self.bus_address, "url": self.url, "logs": self.logs,
                "pids": {"bus": self.bus and self.bus.pid, "simulator": self.simulator and self.simulator.pid,
                         "display": self.display_process and self.display_process.pid}}


def _stop_group(process, first_signal, grace=3.0):
    """Stops a process and everything in its process group."""
    if process is None:
        return
    for number in (first_signal, signal.SIGKILL):
        try:
            os.killpg(process.pid, number)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=grace)
            break
        except subprocess.TimeoutExpired:
            continue
    try:
        os.killpg(process.pid, signal.SIGKILL)  # anything the process left in its group
    except ProcessLookupError:
        pass


def _read_line(stream, timeout):
    """One line from a pipe, or the empty text when none comes in time."""
    result = []
    reader = threading.Thread(target=lambda: result.append(stream.readline()), daemon=True)
    reader.start()
    reader.join(timeout)
    return result[0].decode() if result else ""
