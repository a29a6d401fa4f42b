"""The simulator's side of the fake device tree below DISPLAY_SYSROOT: USB
drives that come and go (with their mount units and "/proc/mounts" lines) and
the knob, an input event FIFO fed with native `struct input_event` records."""

import errno
import gzip
import os
import shutil
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from knob import (EV_KEY, EV_REL, EV_SYN, KEY_ENTER, NATIVE_WORD_SIZE, REL_Y, SYN_REPORT, UNITS_PER_STEP,  # noqa: E402
                  record, record_layout)

SYSTEMD_PATH = "/org/freedesktop/systemd1"
SYSTEMD_INTERFACE = "org.freedesktop.systemd1.Manager"
MOUNTS = "proc/mounts"
KNOB = "dev/input/event0"
# The cartridge profiles that the Hotcart programming writes into cartridges.
HOTCART_PROFILES = "usr/share/morvik/morvik/machines/hotend_eeprom_data"
BASE_MOUNTS = ("/dev/root / ext4 rw,relatime 0 0\n"
               "proc /proc proc rw,nosuid,nodev,noexec,relatime 0 0\n"
               "tmpfs /tmp tmpfs rw,nosuid,nodev 0 0\n")



def unit_name(mount_point):
    """The mount unit's name: "/media/usb0" -> "media-usb0.mount"."""
    return mount_point.strip("/").replace("-", "\\x2d").replace("/", "-") + ".mount"


def unit_path(name):
    escaped = "".join(c if c.isalnum() else f"_{ord(c):02x}" for c in name)
    return f"{SYSTEMD_PATH}/unit/{escaped}"


def create_tree(sysroot):
    """What the display reads that the simulator owns: the mounts file and the
    knob FIFO (the launcher creates the rest)."""
    os.makedirs(os.path.join(sysroot, "proc"), exist_ok=True)
    mounts = os.path.join(sysroot, MOUNTS)
    if not os.path.exists(mounts):
        with open(mounts, "w") as file:
            file.write(BASE_MOUNTS)
    os.makedirs(os.path.join(sysroot, "dev/input"), exist_ok=True)
    knob = os.path.join(sysroot, KNOB)
    if not os.path.exists(knob):
        os.mkfifo(knob)


class Drives:
    def __init__(self, sysroot, server):
        self.sysroot = sysroot
        self.server = server

    def _host(self, device_path):
        return os.path.join(self.sysroot, device_path.lstrip("/"))

    def mounted(self):
        """Device paths of the mounted drives, from the mounts file."""
        try:
            with open(self._host("/" + MOUNTS)) as file:
                lines = file.read().splitlines()
        except OSError:
            return []
        return [line.split()[1] for line in lines if len(line.split()) > 2 and line.split()[1].startswith("/media/")]

    def insert(self, name="usb0", files=None):
        """Mounts a drive with sample print files, or with `files` generated
        print files when that is given; False if it is already in."""
        mount_point = f"/media/{name}"
        if mount_point in self.mounted():
            return False
        folder = self._host(mount_point)
        os.makedirs(folder, exist_ok=True)
        if files is not None:
            write_generated_files(folder, files)
        elif not os.listdir(folder):
            write_sample_files(folder)
        device = f"/dev/sd{chr(ord('a') + len(self.mounted()))}1"
        with open(self._host("/" + MOUNTS), "a") as file:
            file.write(f"{device} {mount_point} vfat rw,relatime,fmask=0022,dmask=0022 0 0\n")
        unit = unit_name(mount_point)
        self.server.emit(SYSTEMD_PATH, "UnitNew", "so", [unit, unit_path(unit)], interface=SYSTEMD_INTERFACE)
        return True

    def remove(self, name="usb0"):
        """Unmounts a drive; its files disappear with it. False if it was not in."""
        mount_point = f"/media/{name}"
        if mount_point not in self.mounted():
            return False
        mounts = self._host("/" + MOUNTS)
        with open(mounts) as file:
            lines = file.read().splitlines(keepends=True)
        with open(mounts, "w") as file:
            file.writelines(line for line in lines if len(line.split()) < 2 or line.split()[1] != mount_point)
        shutil.rmtree(self._host(mount_point), ignore_errors=True)
        unit = unit_name(mount_point)
        self.server.emit(SYSTEMD_PATH, "UnitRemoved", "so", [unit, unit_path(unit)], interface=SYSTEMD_INTERFACE)
        return True

    def host_path(self, device_path):
        """The file behind a device path on a mounted drive, or None."""
        if not any(device_path.startswith(mount + "/") for mount in self.mounted()):
            return None
        path = os.path.realpath(self._host(device_path))
        root = os.path.realpath(self._host("/media"))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            return None
        return path

    def host_path_of_url(self, url):
        """The file behind a "file://" address whose path is percent-encoded
        byte for byte (names need not be UTF-8), or None."""
        if not url.startswith("file://"):
            return None
        return self.host_path(os.fsdecode(urllib.parse.unquote_to_bytes(url[len("file://"):])))

    def device_path_exists(self, device_path):
        return any(device_path == mount or device_path.startswith(mount + "/") for mount in self.mounted()) \
            and os.path.exists(self._host(device_path))

    def write_file(self, device_path, content):
        with open(self._host(device_path), "w") as file:
            file.write(content)


# name, print time in seconds, millimetres of material per extruder (None: not
# given in the header), material types
SAMPLES = (
    ("calibration_cube.gcode", 1500, (1850.0, None), ("PLA", None)),
    ("Phone stand.gcode", 5400, (7420.0, None), ("PLA", None)),
    ("SPOOL_HOLDER.GCODE", 9000, (12400.0, None), ("ABS", None)),
    ("vase.gcode.gz", 7200, (9100.0, None), ("PLA", None)),
    ("Brackets/left_bracket.gcode", 2700, (2980.0, 410.0), ("PLA", "PVA")),
    ("Brackets/right_bracket.gcode", 2700, (2975.0, 405.0), ("PLA", "PVA")),
    ("Brackets/Large/wall_mount.gcode", 14400, (21000.0, 3800.0), ("PLA", "PVA")),
    ("Tests/no_header.gcode", None, (None, None), (None, None)),
    ("Tests/unknown_material_use.gcode", 600, (-1.0, None), ("PLA", None)),
    (".hidden_job.gcode", 600, (500.0, None), ("PLA", None)),
)


def sample_content(name, seconds, lengths, materials):
    lines = [";FLAVOR:Tavir", f";TAVIR.NAME:{os.path.basename(name).split('.')[0].replace('_', ' ')}"]
    if seconds is not None:
        lines.append(f";TAVIR.PRINT.TIME:{seconds}")
    for index, (length, material) in enumerate(zip(lengths, materials)):
        if length is not None:
            lines.append(f";TAVIR.EXTRUDER.{index}.LENGTH_MM:{length}")
        if material is not None:
            lines.append(f";TAVIR.EXTRUDER.{index}.MATERIAL:{material}")
    lines += [";END_OF_HEADER", "G28", "G1 Z0.3 F600", "G1 X10 Y10 E5 F1200", "M84", ""]
    return "\n".join(lines)


def write_sample_files(folder):
    """Print files in the drive folder (some in subfolders, one hidden, one
    compressed, one with an upper-case ending), a text file that is no print
    file and a firmware file; modification times one minute apart."""
    stamp = time.time() - 3600
    for name, seconds, lengths, materials in SAMPLES:
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        content = sample_content(name, seconds, lengths, materials).encode()
        with open(path, "wb") as file:
            file.write(gzip.compress(content) if name.endswith(".gz") else content)
        stamp += 60
        os.utime(path, (stamp, stamp))
    # A print file whose compressed data is damaged: its header cannot be read.
    damaged = os.path.join(folder, "Tests", "damaged.gcode.gz")
    with open(damaged, "wb") as file:
        file.write(gzip.compress(sample_content("damaged", 600, (100.0, None), ("PLA", None)).encode())[:40])
    with open(os.path.join(folder, "README.txt"), "w") as file:
        file.write("Print files for the simulated printer.\n")
    with open(os.path.join(folder, "firmware-2.4.0.swu"), "wb") as file:
        file.write(b"simulated firmware image\n")


def write_generated_files(folder, count):
    """count small print files named job_00001.gcode and so on, the last
    one the newest."""
    stamp = time.time() - count
    for number in range(1, count + 1):
        path = os.path.join(folder, f"job_{number:05d}.gcode")
        with open(path, "w") as file:
            file.write(sample_content(path, 60 * (number % 240 + 1), (100.0 * number, None), ("PLA", None)))
        os.utime(path, (stamp + number, stamp + number))


class Knob:
    """Writes knob events into the event FIFO that the display reads, laid
    out for a display program whose C long has word_size bytes."""

    def __init__(self, sysroot, word_size=NATIVE_WORD_SIZE):
        self.path = os.path.join(sysroot, KNOB)
        self.layout = record_layout(word_size)
        # What reached the display so far: detents turned (forward positive) and presses.
        self.detents = 0
        self.presses = 0

    def turn(self, steps):
        step = UNITS_PER_STEP if steps > 0 else -UNITS_PER_STEP
        records = []
        for _ in range(abs(steps)):
            records += [self._record(EV_REL, REL_Y, step), self._record(EV_SYN, SYN_REPORT, 0)]
        self._write(records)
        self.detents += steps

    def press(self):
        self._write([self._record(EV_KEY, KEY_ENTER, 1), self._record(EV_SYN, SYN_REPORT, 0),
                     self._record(EV_KEY, KEY_ENTER, 0), self._record(EV_SYN, SYN_REPORT, 0)])
        self.presses += 1

    def _record(self, kind, code, value):
        return record(kind, code, value, time.time(), self.layout)

    def _write(self, records):
        """Raises KnobNotRead when nothing has the FIFO open for reading."""
        try:
            descriptor = os.open(self.path, os.O_WRONLY | os.O_NONBLOCK)
        except OSError as error:
            if error.errno in (errno.ENXIO, errno.ENOENT):
                raise KnobNotRead("nothing reads the knob: the display is not running or does not read input") from error
            raise
        try:
            data = b"".join(records)
            chunk = self.layout.size * 2 * 64  # whole records, below the atomic pipe write size
            for start in range(0, len(data), chunk):
                os.write(descriptor, data[start:start + chunk])
        except BlockingIOError as error:
            raise KnobNotRead("the knob's FIFO is full: the display does not read it") from error
        finally:
            os.close(descriptor)


class KnobNotRead(Exception):
    pass
