import os
import subprocess

import pytest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def pytest_addoption(parser):
    parser.addoption("--arch", action="append", default=[],
                     help="build and check the package for this Debian architecture (repeatable;"
                          " default: this machine's)")
    parser.addoption("--built", action="store_true",
                     help="check the packages that scripts/build-package left in build/package/ instead of"
                          " building them again")


def pytest_generate_tests(metafunc):
    if "package" in metafunc.fixturenames:
        architectures = metafunc.config.getoption("--arch") or [native_architecture()]
        metafunc.parametrize("package", architectures, indirect=True, scope="session")


def native_architecture():
    return subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                          text=True).stdout.strip()
