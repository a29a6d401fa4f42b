#!/usr/bin/python3
"""A test double for the printer's services on a private bus.

Started by MockService.cpp as
    mock_service.py BUS_NAME [BUS_NAME ...]
with DBUS_SYSTEM_BUS_ADDRESS naming the bus. It owns the bus names, serves
python-dbusmock objects on them and records every method call that reaches it
exactly as it went over the wire.

Commands arrive on standard input, one per line: a Python statement run with
the helpers below in scope. The answer on standard output is the lines that
the statement printed through `say`, then "ok", or "error TEXT" when it
raised. "ready" is printed once the names are owned.

Values are shown in the GVariant text notation: 'text', 5 (int32),
uint32 5, int16 5, uint16 5, byte 0x05, int64 5, uint64 5, 2.5, true,
objectpath '/a', signature 'as', <variant>, [list], {'key': value},
(structure,); an empty array carries its type: @as [], @a{sv} {}.
"""

import os
import sys

import dbus
import dbus.lowlevel
import dbus.mainloop.glib
import dbus.service
import dbusmock
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)

bus = dbus.bus.BusConnection(os.environ['DBUS_SYSTEM_BUS_ADDRESS'])


def claim(name):
    """Takes a bus name, from another owner too."""
    names.append(dbus.service.BusName(name, bus, allow_replacement=True, replace_existing=True,
                                      do_not_queue=True))


names = []
for bus_name in sys.argv[1:]:
    claim(bus_name)
objects = {}
calls = []
output = []
loop = GLib.MainLoop()


def quote(text):
    return "'" + str(text).replace('\\', '\\\\').replace("'", "\\'").replace('\n', '\\n') + "'"


def render_plain(value):
    if isinstance(value, dbus.Boolean):
        return 'true' if value else 'false'
    if isinstance(value, dbus.Byte):
        return f'byte 0x{int(value):02x}'
    for kind, name in ((dbus.Int16, 'int16'), (dbus.UInt16, 'uint16'), (dbus.UInt32, 'uint32'),
                       (dbus.Int64, 'int64'), (dbus.UInt64, 'uint64')):
        if isinstance(value, kind):
            return f'{name} {int(value)}'
    if isinstance(value, dbus.Int32):
        return str(int(value))
    if isinstance(value, dbus.Double):
        return repr(float(value))
    if isinstance(value, dbus.ObjectPath):
        return 'objectpath ' + quote(value)
    if isinstance(value, dbus.Signature):
        return 'signature ' + quote(value)
    if isinstance(value, str):
        return quote(value)
    if isinstance(value, dbus.Dictionary):
        if not value:
            return f'@a{{{value.signature}}} {{}}'
        return '{' + ', '.join(f'{render(k)}: {render(v)}' for k, v in value.items()) + '}'
    if isinstance(value, dbus.Array):
        if not value:
            return f'@a{value.signature} []'
        return '[' + ', '.join(render(v) for v in value) + ']'
    if isinstance(value, dbus.Struct):
        fields = [render(v) for v in value]
        return '(' + ', '.join(fields) + (',)' if len(fields) == 1 else ')')
    return repr(value)


def render(value):
    text = render_plain(value)
    for _ in range(getattr(value, 'variant_level', 0)):
        text = '<' + text + '>'
    return text


def record(_connection, message):
    if message.get_type() == dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL:
        interface = message.get_interface() or ''
        if not interface.startswith('org.freedesktop.DBus'):
            arguments = ', '.join(render(a) for a in message.get_args_list())
            calls.append(f'{message.get_path()} {interface} {message.get_member()}({arguments})')
    return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED


bus.add_message_filter(record)


def say(line):
    output.append(str(line))


def obj(path, interface):
    """The mock object at path, created with interface as its main one."""
    if path not in objects:
        objects[path] = dbusmock.DBusMockObject(names[0], path, interface, {}, os.devnull)
    return objects[path]


def method(path, interface, name, in_signature, out_signature, code=''):
    obj(path, interface).AddMethod(interface, name, in_signature, out_signature, code)


def properties(path, interface, values):
    """Serves getProperties, setProperty and propertyChanged the way the
    printer's objects do: a set value is stored, announced and accepted."""
    target = obj(path, interface)
    target.served_properties = dbus.Dictionary(values, signature='sv')
    target.AddMethod(interface, 'getProperties', '', 'a{sv}', 'ret = self.served_properties')
    target.AddMethod(interface, 'setProperty', 'sv', 'b',
                     'self.served_properties[args[0]] = args[1]\n'
                     f'self.EmitSignal({quote(interface)}, "propertyChanged", "sv", [args[0], args[1]])\n'
                     'ret = True')


def emit(path, interface, name, signature, arguments):
    obj(path, interface).EmitSignal(interface, name, signature, arguments)


def show_calls(path=''):
    for line in calls:
        if not path or line.split(' ', 1)[0] == path:
            say(line)


def clear_calls():
    calls.clear()


helpers = {
    'dbus': dbus, 'say': say, 'obj': obj, 'method': method, 'properties': properties, 'emit': emit,
    'show_calls': show_calls, 'clear_calls': clear_calls, 'objects': objects, 'claim': claim,
}
pending = b''


def on_input(fd, _condition):
    global pending
    data = os.read(fd, 65536)
    if not data:
        loop.quit()
        return False
    pending += data
    while b'\n' in pending:
        line, pending = pending.split(b'\n', 1)
        output.clear()
        try:
            exec(line.decode('utf-8'), dict(helpers))  # pylint: disable=exec-used
            answer = output + ['ok']
        except Exception as error:  # pylint: disable=broad-except
            answer = ['error ' + repr(error).replace('\n', ' ')]
        bus.flush()
        sys.stdout.write(''.join(f'{line}\n' for line in answer))
        sys.stdout.flush()
    return True


GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, on_input)
sys.stdout.write('ready\n')
sys.stdout.flush()
loop.run()
