"""Conversions between plain Python values and D-Bus values.

Properties and metadata hold plain values; they cross the bus as variants
whose type follows the Python type: bool "b", int "i", float "d", str "s",
a list of texts "as", any other list "av", a dictionary "a{sv}".
"""

from dbus_fast import Variant


def signature_of(value):
    if isinstance(value, bool):
        return "b"
    if isinstance(value, int):
        return "i"
    if isinstance(value, float):
        return "d"
    if isinstance(value, str):
        return "s"
    if isinstance(value, (list, tuple)):
        if all(isinstance(item, str) for item in value):
            return "as"
        return "av"
    if isinstance(value, dict):
        return "a{sv}"
    raise TypeError(f"no D-Bus type for {value!r}")


def to_wire(signature, value):
    """The value in the form that dbus-fast sends for the signature."""
    if signature == "v":
        return to_variant(value)
    if signature == "av":
        return [to_variant(item) for item in value]
    if signature == "a{sv}":
        return {str(key): to_variant(item) for key, item in value.items()}
    return value


def to_variant(value):
    if isinstance(value, Variant):
        return value
    signature = signature_of(value)
    return Variant(signature, to_wire(signature, value))


def plain(value):
    """A received value with every variant unwrapped, ready for JSON."""
    if isinstance(value, Variant):
        return plain(value.value)
    if isinstance(value, dict):
        return {str(key): plain(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [plain(item) for item in value]
    if isinstance(value, bytes):
        return list(value)
    return value
