"""An RGB screen picture: read from a PPM, cropped, compared and written as PNG."""

import re
import struct
import zlib


class Picture:
    """Width x height pixels of three bytes each, row after row."""

    def __init__(self, width, height, data):
        self.width = width
        self.height = height
        self.data = data

    @classmethod
    def from_ppm(cls, blob):
        header = re.match(rb"P6\s+(?:#[^\n]*\n\s*)*(\d+)\s+(\d+)\s+(\d+)\s", blob)
        if header is None:
            raise ValueError("not a binary PPM picture")
        width, height, maximum = (int(group) for group in header.groups())
        if maximum != 255:
            raise ValueError(f"PPM with maximum {maximum} is not 8-bit")
        start = header.end()
        return cls(width, height, bytes(blob[start:start + width * height * 3]))

    def row(self, y):
        offset = y * self.width * 3
        return self.data[offset:offset + self.width * 3]

    def crop(self, x, y, width, height):
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + width), min(self.height, y + height)
        rows = [self.data[(row * self.width + x0) * 3:(row * self.width + x1) * 3] for row in range(y0, y1)]
        return Picture(x1 - x0, y1 - y0, b"".join(rows))

    def scaled(self, factor):
        """Each pixel repeated factor times in both directions."""
        rows = []
        for y in range(self.height):
            row = self.row(y)
            wide = b"".join(row[i:i + 3] * factor for i in range(0, len(row), 3))
            rows.extend([wide] * factor)
        return Picture(self.width * factor, self.height * factor, b"".join(rows))

    def same_as(self, other):
        return (self.width, self.height, self.data) == (other.width, other.height, other.data)

    def differing_pixels(self, other):
        """How many pixels differ from a picture of the same size."""
        if (self.width, self.height) != (other.width, other.height):
            return self.width * self.height
        mine, theirs = self.data, other.data
        return sum(1 for i in range(0, len(mine), 3) if mine[i:i + 3] != theirs[i:i + 3])

    def mask(self, colour, tolerance):
        """Rows of booleans: True where the pixel lies within tolerance of colour in every channel."""
        red, green, blue = colour
        rows = []
        for y in range(self.height):
            row = self.row(y)
            rows.append([abs(row[i] - red) <= tolerance and abs(row[i + 1] - green) <= tolerance
                         and abs(row[i + 2] - blue) <= tolerance for i in range(0, len(row), 3)])
        return rows

    def save_png(self, path):
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        stride = self.width * 3
        raw = b"".join(b"\x00" + self.data[y * stride:(y + 1) * stride] for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                       + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
