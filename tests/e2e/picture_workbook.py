#!/usr/bin/python3
"""A workbook with one large picture under Excel's default name, which an import writes
anew into the pictures folder every time.

  picture_workbook.py FOLDER
      writes pictured.xlsx: the sheet "Pictured" with a text in A1 and, over B2, a PNG of
      1200 x 900 pixels of noise (about 3 MB, as large compressed as raw).
"""
import os
import struct
import sys
import zlib

import xlsxwriter


def png(path, width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    noise = os.urandom(width * 3)
    rows = b"".join(b"\0" + noise[y % 97:] + noise[:y % 97] for y in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 0)) + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1]
    picture = os.path.join(folder, "noise.png")
    png(picture, 1200, 900)
    wb = xlsxwriter.Workbook(os.path.join(folder, "pictured.xlsx"))
    ws = wb.add_worksheet("Pictured")
    ws.write_string("A1", "Pictured")
    ws.insert_image("B2", picture, {"x_scale": 0.1, "y_scale": 0.1})
    wb.close()


if __name__ == "__main__":
    main()
