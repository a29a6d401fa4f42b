"""The smallest PNG writer the tools need: 8-bit pictures, no filtering."""

import struct
import zlib

GREY_ALPHA = 4
RGB = 2


def encode(width, height, colour_type, rows):
    """PNG bytes of a picture given as height rows of raw 8-bit samples."""
    raw = b"".join(b"\0" + bytes(row) for row in rows)  # each row: filter type none

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
