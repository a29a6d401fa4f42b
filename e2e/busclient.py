"""A blocking D-Bus client for tests: method calls and collected signals on
the stack's private bus, through dbus-fast running in a background thread."""

import asyncio
import threading
import time

from dbus_fast import Message, MessageType
from dbus_fast.aio import MessageBus

from printersim.wire import plain


class BusError(Exception):
    def __init__(self, name, text):
        super().__init__(f"{name}: {text}")
        self.name = name
        self.text = text


class BusClient:
    def __init__(self, address):
        self.loop = asyncio.new_event_loop()
        self.thread = threading.Thread(target=self.loop.run_forever, daemon=True)
        self.thread.start()
        self.signals = []
        self._lock = threading.Lock()
        async def connect():
            return await MessageBus(bus_address=address).connect()

        self.bus = self._run(connect())
        self.bus.add_message_handler(self._collect)
        self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "AddMatch", "s", ["type='signal'"],
                  interface="org.freedesktop.DBus")

    def _run(self, coroutine, timeout=10.0):
        return asyncio.run_coroutine_threadsafe(coroutine, self.loop).result(timeout)

    def _collect(self, message):
        if message.message_type is MessageType.SIGNAL:
            with self._lock:
                self.signals.append((message.path, message.interface, message.member, message.signature,
                                     plain(message.body)))
        return None

    def reply(self, service, path, member, signature="", body=(), interface="nl.orvane"):
        """The whole reply message of a method call."""
        message = Message(destination=service, path=path, interface=interface, member=member,
                          signature=signature, body=list(body))
        answer = self._run(self.bus.call(message))
        if answer.message_type is MessageType.ERROR:
            raise BusError(answer.error_name, answer.body[0] if answer.body else "")
        return answer

    def call(self, service, path, member, signature="", body=(), interface="nl.orvane"):
        """The reply's arguments as plain values: one value, a list of several, or None."""
        values = plain(self.reply(service, path, member, signature, body, interface).body)
        if not values:
            return None
        return values[0] if len(values) == 1 else values

    def mark(self):
        with self._lock:
            return len(self.signals)

    def signals_since(self, mark, member=None, path=None):
        with self._lock:
            found = self.signals[mark:]
        return [signal for signal in found if (member is None or signal[2] == member)
                and (path is None or signal[0] == path)]

    def wait_for_signal(self, member, mark=0, path=None, where=lambda body: True, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for signal in self.signals_since(mark, member, path):
                if where(signal[4]):
                    return signal
            time.sleep(0.01)
        raise AssertionError(f"no signal {member} within {timeout} s; got "
                             f"{[s[2:] for s in self.signals_since(mark)][-20:]}")

    def close(self):
        try:
            self.bus.disconnect()
        finally:
            self.loop.call_soon_threadsafe(self.loop.stop)
            self.thread.join(timeout=5)
