"""The simulator's side of the bus: one connection that owns every service
name, a table of objects and their methods, strict checking of what callers
send, a log of every call for tests, and signal emission.

The display is a plain libdbus client, so the simulator does not use
dbus-fast's exported interfaces: it answers method calls itself. That lets it
check the exact wire types, refuse what does not fit with a logged reason,
and keep answering whatever arrives.
"""

import asyncio
import collections
import itertools
import logging
import time

from dbus_fast import Message, MessageType, NameFlag, RequestNameReply
from dbus_fast.aio import MessageBus

from .wire import plain, to_wire

INTERFACE = "nl.orvane"
ERROR_INVALID_ARGS = "org.freedesktop.DBus.Error.InvalidArgs"
ERROR_UNKNOWN_METHOD = "org.freedesktop.DBus.Error.UnknownMethod"
ERROR_UNKNOWN_OBJECT = "org.freedesktop.DBus.Error.UnknownObject"
ERROR_FAILED = "org.freedesktop.DBus.Error.Failed"

log = logging.getLogger("printersim.bus")


class Refused(Exception):
    """Raised by a method handler that does not accept a call.

    With `reply` set the caller still gets that ordinary answer (false for a
    procedure start that is not possible, nothing for a command); without it
    the caller gets a D-Bus error. Either way the call log marks the call as
    refused with the reason.
    """

    NO_REPLY = object()

    def __init__(self, reason, reply=NO_REPLY):
        super().__init__(reason)
        self.reason = reason
        self.reply = reply


class Method:
    def __init__(self, member, in_signature, out_signature, handler):
        self.member = member
        self.in_signature = in_signature
        self.out_signature = out_signature
        self.handler = handler


class BusObject:
    """One object path of one service, with the methods it answers."""

    def __init__(self, service, path, interface=INTERFACE):
        self.service = service
        self.path = path
        self.interface = interface
        self.methods = {}

    def method(self, member, in_signature="", out_signature=""):
        def register(handler):
            self.methods[member] = Method(member, in_signature, out_signature, handler)
            return handler

        return register


class CallLog:
    """Every method call that reached the simulator, in order, with its fate."""

    def __init__(self, limit=20000):
        self._entries = collections.deque(maxlen=limit)
        self._sequence = itertools.count(1)

    def add(self, **entry):
        entry["seq"] = next(self._sequence)
        entry["time"] = time.time()
        self._entries.append(entry)
        return entry

    def entries(self, since=0, **match):
        result = []
        for entry in self._entries:
            if entry["seq"] <= since:
                continue
            if all(value is None or entry.get(key) == value for key, value in match.items()):
                result.append(entry)
        return result

    def last_sequence(self):
        return self._entries[-1]["seq"] if self._entries else 0

    def clear(self):
        self._entries.clear()


class BusServer:
    def __init__(self, address, names):
        self.address = address
        self.names = list(names)
        self.objects = {}
        self.calls = CallLog()
        self.bus = None

    def add(self, bus_object):
        self.objects[bus_object.path] = bus_object
        return bus_object

    async def start(self, name_timeout=5.0):
        self.bus = await MessageBus(bus_address=self.address).connect()
        self.bus.add_message_handler(self._handle)
        for name in self.names:
            await self._own(name, name_timeout)

    async def _own(self, name, timeout):
        """Takes a service name. A simulator that has just been killed may
        still hold it until the bus notices, so an owned name is asked for
        again for a few seconds before giving up."""
        deadline = asyncio.get_running_loop().time() + timeout
        while True:
            reply = await self.bus.request_name(name, NameFlag.DO_NOT_QUEUE)
            if reply in (RequestNameReply.PRIMARY_OWNER, RequestNameReply.ALREADY_OWNER):
                return
            if asyncio.get_running_loop().time() > deadline:
                raise RuntimeError(f"cannot own the bus name {name}: {reply.name}")
            await asyncio.sleep(0.05)

    def stop(self):
        if self.bus is not None:
            self.bus.disconnect()
            self.bus = None

    def emit(self, path, member, signature="", body=(), interface=INTERFACE):
        """Sends a signal; the body holds plain values, converted by signature."""
        if self.bus is None or not self.bus.connected:
            return
        wire_body = [to_wire(code, value) for code, value in zip(_split(signature), body)]
        self.bus.send(Message.new_signal(path, interface, member, signature, wire_body))

    def _handle(self, message):
        if message.message_type is not MessageType.METHOD_CALL:
            return None
        bus_object = self.objects.get(message.path)
        if bus_object is None:
            return None  # dbus-fast answers peers, introspection and unknown objects
        if message.interface not in (None, bus_object.interface):
            return None
        entry = {
            "service": message.destination,
            "path": message.path,
            "interface": message.interface,
            "member": message.member,
            "signature": message.signature,
            "arguments": plain(message.body),
            "sender": message.sender,
        }
        if message.destination not in (None, bus_object.service) and not message.destination.startswith(":"):
            return self._refuse(message, entry, ERROR_UNKNOWN_OBJECT,
                                f"{message.path} is not an object of {message.destination}")
        method = bus_object.methods.get(message.member)
        if method is None:
            return self._refuse(message, entry, ERROR_UNKNOWN_METHOD,
                                f"no method {message.member} on {message.path}")
        if message.signature != method.in_signature:
            return self._refuse(message, entry, ERROR_INVALID_ARGS,
                                f"{message.member} takes ({method.in_signature}), "
                                f"got ({message.signature})")
        try:
            result = method.handler(*message.body)
        except Refused as refusal:
            if refusal.reply is Refused.NO_REPLY:
                return self._refuse(message, entry, ERROR_FAILED, refusal.reason)
            self.calls.add(status="refused", reason=refusal.reason, result=plain(refusal.reply), **entry)
            log.info("refused %s: %s", message.member, refusal.reason)
            return self._reply(message, method, refusal.reply)
        except Exception as error:  # the simulator keeps answering whatever happens
            log.exception("%s failed", message.member)
            return self._refuse(message, entry, ERROR_FAILED, f"internal error: {error}")
        self.calls.add(status="ok", result=plain(result), **entry)
        return self._reply(message, method, result)

    def _refuse(self, message, entry, error_name, reason):
        self.calls.add(status="refused", reason=reason, error=error_name, **entry)
        log.info("refused %s: %s", message.member, reason)
        return Message.new_error(message, error_name, reason)

    @staticmethod
    def _reply(message, method, result):
        codes = _split(method.out_signature)
        if not codes:
            values = []
        elif len(codes) == 1:
            values = [result]
        else:
            values = list(result)
        body = [to_wire(code, value) for code, value in zip(codes, values)]
        return Message.new_method_return(message, method.out_signature, body)


def _split(signature):
    """The complete types of a signature: "sa{sv}(ii)" -> ["s", "a{sv}", "(ii)"]."""
    codes = []
    position = 0
    while position < len(signature):
        end = _complete_type_end(signature, position)
        codes.append(signature[position:end])
        position = end
    return codes


def _complete_type_end(signature, position):
    code = signature[position]
    if code == "a":
        return _complete_type_end(signature, position + 1)
    if code in "({":
        closing = ")" if code == "(" else "}"
        position += 1
        while signature[position] != closing:
            position = _complete_type_end(signature, position)
        return position + 1
    return position + 1
