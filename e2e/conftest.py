import os
import sys

import pytest

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
for folder in ("simulator", "tools", "e2e"):
    sys.path.insert(0, os.path.join(REPOSITORY, folder))

from harness import E2EStack  # noqa: E402


def pytest_addoption(parser):
    parser.addoption("--display", default=os.path.join(REPOSITORY, "build", "default", "tavir-display"),
                     help="the tavir-display program to test")
    parser.addoption("--time-scale", type=float, default=50.0, help="simulated seconds per real second")


def pytest_configure(config):
    config.addinivalue_line("markers", "needs_screens: needs the main menu and fault screens of the display")


@pytest.fixture
def display_program(request):
    path = os.path.abspath(request.config.getoption("--display"))
    if not os.access(path, os.X_OK):
        pytest.fail(f"no display program at {path}; pass --display")
    return path


@pytest.fixture
def printer(tmp_path, request):
    """The bus and the simulated printer, without the display."""
    stack = E2EStack(tmp_path, time_scale=request.config.getoption("--time-scale"), boot=False).start()
    yield stack
    stack.stop()


@pytest.fixture
def stack(tmp_path, request, display_program):
    """The whole stack: bus, simulated printer and the display."""
    stack = E2EStack(tmp_path, display=display_program, time_scale=request.config.getoption("--time-scale"),
                     boot=False).start()
    yield stack
    stack.stop()
