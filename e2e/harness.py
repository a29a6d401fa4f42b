"""The end-to-end test stack: its own folder, bus, simulator (own port) and,
when asked, the display; with a pleasant API for driving it and looking at
the screen and the calls that reached the services."""

import time

import framebuffer
from busclient import BusClient
from printersim.client import Control
from printersim.stack import Stack
from screen import find_text


def wait_until(condition, timeout=5.0, message="the condition", interval=0.02):
    """Polls the condition until it returns something true; fails at the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"{message} did not happen within {timeout} s")
        time.sleep(interval)


class E2EStack:
    def __init__(self, folder, display=None, time_scale=50.0, **options):
        self.stack = Stack(str(folder), display=display, time_scale=time_scale, **options)
        self.control = None
        self._bus = None

    def start(self, display=True):
        """Starts the stack; without display, the display waits for start_display."""
        self.stack.start(display=display)
        self.control = Control(self.stack.url)
        return self

    def start_display(self):
        self.stack.start_display()

    def stop(self):
        if self._bus is not None:
            self._bus.close()
            self._bus = None
        self.stack.stop()

    @property
    def bus(self):
        """A client on the stack's bus, for calling the services like the display does."""
        if self._bus is None:
            self._bus = BusClient(self.stack.bus_address)
        return self._bus

    # The knob.
    def turn(self, steps):
        self.control.turn(steps)

    def press(self):
        self.control.press()

    # The screen.
    def screen_frame(self):
        return framebuffer.read_frame(self.stack.framebuffer)

    def screen_text(self):
        """The frame as text art: '#' lit, '.' dark."""
        return framebuffer.to_text(self.screen_frame())

    def find_text(self, text, size=10, inverted=None, language=None):
        return find_text(self.screen_frame(), text, size, inverted, language)

    def wait_for_text(self, text, timeout=10.0, size=10, inverted=None, language=None):
        try:
            return wait_until(lambda: self.find_text(text, size, inverted, language), timeout,
                              f"the text {text!r} on screen")
        except AssertionError as problem:
            raise AssertionError(f"{problem}; the screen shows:\n{self.screen_text()}") from None

    def restart_display(self):
        """Stops the display as the system stops a service and starts it
        again, as the system does after the display ends for a new language."""
        process = self.stack.display_process
        process.terminate()
        process.wait(timeout=10)
        self.stack.start_display()

    # The services.
    def calls(self, member=None, path=None, status=None, since=0):
        return self.control.calls(member=member, path=path, status=status, since=since)

    def wait_for_call(self, member, where=lambda call: True, timeout=10.0, since=0):
        return wait_until(lambda: [call for call in self.calls(member=member, since=since) if where(call)],
                          timeout, f"a call of {member}")

    def raise_fault(self, level, code, text="", parameters=None):
        self.control.raise_fault(level, code, text, parameters)

    def clear_fault(self):
        self.control.clear_fault()

    def wait_until(self, condition, timeout=5.0, message="the condition"):
        return wait_until(condition, timeout, message)
