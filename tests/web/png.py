"""Reads PNG files into rows of (r, g, b) tuples: enough of the format for
the pictures the tests compare (8-bit or palette, not interlaced)."""
import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(data, height, stride, bpp):
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind = data[at]
        row = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                row[i] = (row[i] + _paeth(left, up, corner)) & 255
        rows.append(row)
        previous = row
    return rows


def decode(blob):
    """(width, height, rows) with rows[y][x] an (r, g, b) tuple."""
    if blob[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG file')
    at, chunks, palette, header = 8, [], None, None
    while at < len(blob):
        length, kind = struct.unpack('>I4s', blob[at:at + 8])
        body = blob[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            chunks.append(body)
    width, height, depth, color, _, _, interlace = header
    if interlace:
        raise ValueError('interlaced PNG files are not read here')
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    raw = _unfilter(zlib.decompress(b''.join(chunks)), height, stride, max(1, bits // 8))
    rows = []
    for row in raw:
        if color == 3 or (color == 0 and depth < 8):
            per_byte = 8 // depth
            values = [(row[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                      for x in range(width)]
            if color == 3:
                rows.append([palette[v] for v in values])
            else:
                scale = 255 // ((1 << depth) - 1)
                rows.append([(v * scale,) * 3 for v in values])
        elif depth == 8:
            rows.append([tuple(row[x * channels:x * channels + 3]) if channels >= 3
                         else (row[x * channels],) * 3 for x in range(width)])
        else:
            raise ValueError('16-bit PNG files are not read here')
    return width, height, rows


def read(path):
    with open(path, 'rb') as file:
        return decode(file.read())
