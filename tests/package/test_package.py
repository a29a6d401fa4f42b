"""The Debian package: built with scripts/build-package (dpkg-buildpackage and
lintian) for each architecture asked for, then taken apart with dpkg-deb and
installed into a scratch root with dpkg --root."""

import glob
import os
import re
import shutil
import struct
import subprocess

import pytest

from conftest import REPOSITORY

PACKAGE = "tavir-display"
UNIT = "lib/systemd/system/tavir-display.service"
SYSUSERS = "usr/lib/sysusers.d/tavir-display.conf"
UDEV_RULES = "lib/udev/rules.d/60-tavir-display.rules"
RESOURCES = "usr/share/morvik/display/resources"
# ELF class and machine of the program for each architecture.
ELF = {"amd64": (2, 62), "armhf": (1, 40), "arm64": (2, 183), "i386": (1, 3)}


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


class Package:
    def __init__(self, architecture, folder, scratch):
        self.architecture = architecture
        self.folder = folder
        debs = glob.glob(os.path.join(folder, f"{PACKAGE}_*_{architecture}.deb"))
        assert len(debs) == 1, f"one package expected in {folder}: {debs}"
        self.deb = debs[0]
        self.root = os.path.join(scratch, "contents")
        self.control = os.path.join(scratch, "control")
        run("dpkg-deb", "--extract", self.deb, self.root)
        run("dpkg-deb", "--control", self.deb, self.control)
        self.files = set()
        for line in run("dpkg-deb", "--contents", self.deb).splitlines():
            path = line.split(None, 5)[5].split(" -> ")[0]
            if not path.endswith("/"):
                self.files.add(path[2:] if path.startswith("./") else path)
        builds = glob.glob(os.path.join(folder, PACKAGE, "obj-*"))
        assert len(builds) == 1, f"one build folder expected: {builds}"
        self.build = builds[0]

    def field(self, name):
        return run("dpkg-deb", "--field", self.deb, name).strip()

    def text(self, path):
        with open(os.path.join(self.root, path)) as file:
            return file.read()


@pytest.fixture(scope="session")
def package(request, tmp_path_factory):
    architecture = request.param
    if not request.config.getoption("--built"):
        log = tmp_path_factory.mktemp("build") / "build-package.log"
        with open(log, "w") as output:
            built = subprocess.run([os.path.join(REPOSITORY, "scripts", "build-package"), "--arch", architecture],
                                   stdout=output, stderr=subprocess.STDOUT)
        if built.returncode != 0:
            pytest.fail(f"building the {architecture} package failed:\n" + "".join(open(log).readlines()[-60:]))
    return Package(architecture, os.path.join(REPOSITORY, "build", "package", architecture),
                   str(tmp_path_factory.mktemp(f"package-{architecture}")))


def unit_settings(text):
    """The unit's settings as (section, key) -> list of values, in file order."""
    settings = {}
    section = None
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith(("#", ";")):
            continue
        if line.startswith("["):
            section = line.strip("[]")
            continue
        key, value = line.split("=", 1)
        settings.setdefault((section, key), []).append(value)
    return settings


def words(settings, section, key):
    return [word for value in settings.get((section, key), []) for word in value.split()]


def test_the_program_is_built_for_the_architecture(package):
    assert package.field("Package") == PACKAGE
    assert package.field("Architecture") == package.architecture
    with open(os.path.join(package.root, "usr/bin/tavir-display"), "rb") as program:
        header = program.read(20)
    assert header[:4] == b"\x7fELF"
    assert (header[4], struct.unpack("<H", header[18:20])[0]) == ELF[package.architecture]
    assert os.access(os.path.join(package.root, "usr/bin/tavir-display"), os.X_OK)


def test_it_holds_everything_the_install_step_installs_and_the_program_reads(package, tmp_path):
    # Whatever cmake --install puts in place (the program, its pictures, and
    # the translation catalogues once they are built) must be in the package.
    staging = tmp_path / "staging"
    run("cmake", "--install", package.build, env=dict(os.environ, DESTDIR=str(staging)))
    installed = {os.path.relpath(os.path.join(folder, name), staging)
                 for folder, _, names in os.walk(staging) for name in names}
    assert "usr/bin/tavir-display" in installed
    assert installed <= package.files

    pictures = {re.sub(r"\.txt$", ".png", os.path.relpath(os.path.join(folder, name), f"{REPOSITORY}/resources"))
                for folder, _, names in os.walk(f"{REPOSITORY}/resources") for name in names
                if name.endswith(".txt") and name != "CMakeLists.txt"}
    assert pictures
    assert {f"{RESOURCES}/{picture}" for picture in pictures} <= package.files

    for path in (UNIT, SYSUSERS, UDEV_RULES, "usr/share/man/man1/tavir-display.1.gz",
                 "usr/share/doc/tavir-display/copyright", "usr/share/doc/tavir-display/changelog.gz"):
        assert path in package.files
    outside = [path for path in package.files
               if not path.startswith(("usr/bin/", "usr/share/", "usr/lib/sysusers.d/", "lib/systemd/system/",
                                       "lib/udev/rules.d/"))]
    assert outside == []


def test_it_depends_on_the_fonts_the_bus_and_its_libraries(package):
    depends = [alternative.strip() for alternative in package.field("Depends").split(",")]
    names = {re.sub(r"[ (].*", "", alternative) for alternative in depends}
    # The fonts are read from /usr/share/fonts/X11/misc.
    assert {"xfonts-base", "xfonts-wqy"} <= names
    assert "default-dbus-system-bus | dbus-system-bus" in depends
    # Found by dh_shlibdeps in the program itself.
    assert {"libc6", "libstdc++6", "libdbus-1-3", "libfreetype6", "libpng16-16"} <= names


def test_the_service_starts_it_after_the_bus_unprivileged_and_again_however_it_ends(package):
    settings = unit_settings(package.text(UNIT))
    assert settings[("Service", "ExecStart")] == ["/usr/bin/tavir-display"]
    assert "dbus.service" in words(settings, "Unit", "After")
    assert "dev-fb0.device" in words(settings, "Unit", "After")
    assert settings[("Service", "Environment")] == ["FRAME_BUFFER_DEVICE=/dev/fb0"]
    # Status 0 (a new language) and 69 (the bus went away) restart it, with
    # no limit on starts that would stop it for good; 255 (no framebuffer)
    # does not, so it cannot spin.
    assert settings[("Service", "Restart")] == ["always"]
    assert settings[("Unit", "StartLimitIntervalSec")] == ["0"]
    assert words(settings, "Service", "RestartPreventExitStatus") == ["255"]
    assert float(settings[("Service", "RestartSec")][0]) >= 1
    assert settings[("Service", "StandardOutput")] == ["journal"]
    assert settings[("Install", "WantedBy")] == ["multi-user.target"]


def test_the_service_user_may_open_only_what_the_display_needs(package):
    settings = unit_settings(package.text(UNIT))
    user = settings[("Service", "User")][0]
    assert user != "root"
    assert re.search(rf"^u {user} ", package.text(SYSUSERS), re.MULTILINE)
    # The groups of /dev/fb* and /dev/input/*: every Debian system has the
    # first, and the package makes the second if udev has not yet.
    groups = words(settings, "Service", "SupplementaryGroups")
    assert sorted(groups) == ["input", "video"]
    with open("/usr/share/base-passwd/group.master") as file:
        existing = {line.split(":")[0] for line in file}
    existing |= set(re.findall(r"^g (\S+)", package.text(SYSUSERS), re.MULTILINE))
    assert set(groups) <= existing
    assert settings[("Service", "DevicePolicy")] == ["closed"]
    assert sorted(settings[("Service", "DeviceAllow")]) == ["char-fb rw", "char-input rw"]
    for key, value in {"ProtectSystem": "strict", "ProtectHome": "yes", "PrivateTmp": "yes",
                       "NoNewPrivileges": "yes", "PrivateNetwork": "yes", "CapabilityBoundingSet": ""}.items():
        assert settings[("Service", key)] == [value], key
    assert words(settings, "Service", "ReadOnlyPaths") == ["/media"]
    assert words(settings, "Service", "ReadWritePaths") == ["-/sys/class/backlight/ssd1307fb0/brightness"]
    assert words(settings, "Service", "RestrictAddressFamilies") == ["AF_UNIX"]


def test_the_service_unit_verifies(package, tmp_path):
    # The package's files over the units of this machine's systemd, which the
    # unit's dependencies name.
    root = tmp_path / "root"
    shutil.copytree(package.root, root, symlinks=True)
    shutil.copytree("/usr/lib/systemd/system", root / "usr/lib/systemd/system", symlinks=True,
                    dirs_exist_ok=True)
    verified = subprocess.run(["systemd-analyze", "verify", f"--root={root}", "--man=no", str(root / UNIT)],
                              capture_output=True, text=True)
    assert verified.returncode == 0, verified.stdout + verified.stderr
    assert verified.stdout + verified.stderr == "", "every setting is understood"


def test_udev_makes_the_framebuffer_a_device_unit_and_lets_the_video_group_set_the_backlight(package):
    rules = [line for line in package.text(UDEV_RULES).splitlines() if line and not line.startswith("#")]
    framebuffer = next(rule for rule in rules if 'KERNEL=="fb0"' in rule)
    assert 'TAG+="systemd"' in framebuffer
    assert 'ENV{SYSTEMD_WANTS}+="tavir-display.service"' in framebuffer
    backlight = next(rule for rule in rules if 'SUBSYSTEM=="backlight"' in rule)
    assert 'KERNEL=="ssd1307fb0"' in backlight
    assert "chgrp video /sys%p/brightness" in backlight and "chmod g+w /sys%p/brightness" in backlight


def test_installing_creates_the_user_then_enables_and_starts_the_service(package):
    with open(os.path.join(package.control, "postinst")) as file:
        postinst = file.read()
    creates = postinst.index("systemd-sysusers")
    enables = postinst.index("deb-systemd-helper enable 'tavir-display.service'")
    starts = postinst.index("deb-systemd-invoke $_dh_action 'tavir-display.service'")
    assert creates < enables < starts


def test_it_installs_into_a_scratch_root(package, tmp_path):
    root = tmp_path / "root"
    (root / "var/lib/dpkg/info").mkdir(parents=True)
    (root / "var/lib/dpkg/updates").mkdir()
    (root / "var/lib/dpkg/status").touch()
    # Unpacking runs no maintainer script; the scratch root has no shell to run one.
    run("dpkg", f"--root={root}", "--force-not-root", "--force-depends", "--force-architecture", "--unpack",
        package.deb)
    listed = {path.lstrip("/") for path in run("dpkg", f"--root={root}", "--listfiles", PACKAGE).splitlines()}
    assert package.files <= listed
    assert os.access(root / "usr/bin/tavir-display", os.X_OK)
    assert sorted(os.listdir(root / RESOURCES)) == sorted(os.listdir(os.path.join(package.root, RESOURCES)))


def test_lintian_reports_no_error_or_warning(package):
    with open(os.path.join(package.folder, "lintian.txt")) as file:
        report = file.read()
    assert not re.search(r"^[EW]: ", report, re.MULTILINE), report
