"""Prints an 8-bit RGBA (or RGB, opaque) PNG as X11's _NET_WM_ICON holds it (width, height, then
each pixel as one ARGB number, straight alpha), in xprop's 32c form: what the window's icon must be,
or a screenshot's pixels, read from the PNG by a decoder of its own. Usage: png_argb.py FILE.png"""
import struct
import sys
import zlib

data = open(sys.argv[1], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit(f"{sys.argv[1]}: not a PNG")
chunks, at = {}, 8
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    chunks.setdefault(kind, []).append(data[at + 8:at + 8 + length])
    at += 12 + length
width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"][0])
if depth != 8 or colour not in (2, 6) or interlace != 0:
    sys.exit(f"{sys.argv[1]}: not 8-bit RGB or RGBA without interlace")
channels = 4 if colour == 6 else 3
raw = zlib.decompress(b"".join(chunks[b"IDAT"]))
stride = channels * width
rows, previous = [], bytearray(stride)
for y in range(height):
    line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
    kind, row = line[0], bytearray(line[1:])
    for i in range(stride):
        left = row[i - channels] if i >= channels else 0
        up = previous[i]
        corner = previous[i - channels] if i >= channels else 0
        if kind == 1:
            row[i] = (row[i] + left) & 255
        elif kind == 2:
            row[i] = (row[i] + up) & 255
        elif kind == 3:
            row[i] = (row[i] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
            row[i] = (row[i] + nearest) & 255
    rows.append(row)
    previous = row
pixels = [
    ((row[i + 3] if channels == 4 else 255) << 24) | (row[i] << 16) | (row[i + 1] << 8) | row[i + 2]
    for row in rows
    for i in range(0, stride, channels)
]
print("_NET_WM_ICON = " + ", ".join(str(v) for v in [width, height] + pixels))
