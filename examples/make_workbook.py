#!/usr/bin/python3
"""Writes examples/gridmere-example.xlsx with xlsxwriter: a price list that shows what
Gridmere draws (fonts and character runs, every border kind, fills and patterns,
merged cells, wrapped and rotated text, number formats, a hidden row, a Japanese cell,
a picture).

Usage: /usr/bin/python3 examples/make_workbook.py [OUTPUT.xlsx]
"""
import datetime
import io
import math
import struct
import sys
import zlib

import xlsxwriter


def bolt_picture(width=96, height=64):
    """A PNG of a hexagon bolt head seen from above, drawn pixel by pixel."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            dx, dy = x - width / 2 + 0.5, y - height / 2 + 0.5
            r = math.hypot(dx, dy)
            angle = math.atan2(dy, dx) % (math.pi / 3) - math.pi / 6
            hexagon = r * math.cos(angle) < 26
            if r < 9:
                pixel = (250, 250, 250)
            elif hexagon:
                shade = int(90 + 60 * (dx - dy) / 52)
                pixel = (shade // 2, shade // 2 + 20, min(255, shade + 60))
            else:
                pixel = (226, 239, 218)
            row += bytes(pixel)
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows)))
            + chunk(b"IEND", b""))


def main(path):
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet("Prices")
    sheet.set_column("A:A", 16)
    sheet.set_column("B:B", 22)
    sheet.set_column("C:E", 12)
    sheet.set_row(0, 30)

    title = book.add_format({"bold": True, "font_size": 16, "font_name": "Arial", "align": "center",
                             "valign": "vcenter", "bg_color": "#1F4E78", "font_color": "#FFFFFF",
                             "border": 6, "border_color": "#1F4E78"})
    head = book.add_format({"bold": True, "bg_color": "#DDEBF7", "border": 2, "align": "center",
                            "valign": "vcenter", "text_wrap": True})
    cell = book.add_format({"border": 1})
    money = book.add_format({"border": 1, "num_format": "#,##0.00 [$EUR]"})
    percent = book.add_format({"border": 1, "num_format": "0.0%"})
    date = book.add_format({"border": 1, "num_format": "d mmm yyyy"})
    wrap = book.add_format({"border": 1, "text_wrap": True, "valign": "top"})
    rotated = book.add_format({"border": 5, "rotation": 90, "align": "center", "valign": "vcenter",
                               "italic": True, "font_color": "#C00000"})
    pattern = book.add_format({"border": 3, "pattern": 8, "fg_color": "#FFC000", "bg_color": "#FFFFFF"})
    dashed = book.add_format({"border": 8, "bg_color": "#E2EFDA", "num_format": "# ?/?"})
    dotted = book.add_format({"border": 4, "num_format": "0.00E+00"})
    diagonal = book.add_format({"border": 1, "diag_type": 3, "diag_border": 1, "diag_color": "#808080"})
    japanese = book.add_format({"border": 1, "font_name": "MS Gothic"})
    total = book.add_format({"bold": True, "top": 6, "bottom": 6, "num_format": "#,##0.00 [$EUR]"})
    total_label = book.add_format({"bold": True, "top": 6, "bottom": 6, "underline": 1})

    sheet.merge_range("A1:E1", "Gridmere price list", title)
    sheet.write_row("A2", ["Item", "Description", "Price", "Discount", "Since"], head)
    rows = [
        ("Bolt M8", "Zinc plated steel bolt, 40 mm", 0.35, 0.05, datetime.date(2024, 3, 1)),
        ("Nut M8", "Hexagon nut", 0.12, 0.0, datetime.date(2023, 11, 15)),
        ("Washer", "(hidden row) flat washer", 0.04, 0.1, datetime.date(2022, 6, 30)),
        ("Bracket", "Angle bracket, galvanised, for wall mounting", 4.8, 0.125, datetime.date(2025, 1, 7)),
    ]
    for r, (item, text, price, discount, since) in enumerate(rows, start=2):
        sheet.write_string(r, 0, item, cell)
        sheet.write_string(r, 1, text, wrap)
        sheet.write_number(r, 2, price, money)
        sheet.write_number(r, 3, discount, percent)
        sheet.write_datetime(r, 4, since, date)
    sheet.set_row(2, 30)
    sheet.set_row(4, None, None, {"hidden": True})
    sheet.set_row(5, 45)
    sheet.set_row(6, 24)
    sheet.set_row(7, 24)

    # Character runs: bold, italic, red and a superscript in one cell.
    bold = book.add_format({"bold": True})
    red = book.add_format({"font_color": "#C00000", "italic": True})
    sup = book.add_format({"font_script": 1})
    sheet.write_rich_string("A7", bold, "Note", ": ", red, "prices", " per 100 m", sup, "2", cell)
    sheet.merge_range("B7:C8", "Merged cells, patterned fill", pattern)
    sheet.merge_range("D7:D8", "Rotated", rotated)
    sheet.write_number("E7", 2.75, dashed)
    sheet.write_number("E8", 123456.789, dotted)
    sheet.write_string("A8", "日本語のセル", japanese)
    sheet.write_string("A9", "Diagonal", diagonal)
    sheet.write_string("B9", "Total", total_label)
    sheet.write_formula("C9", "=SUM(C3:C6)", total, 5.31)
    sheet.write_blank("D9", None, total)
    sheet.write_blank("E9", None, total)
    # A picture over the sheet, imported as a raster image in its place.
    sheet.set_row(9, 54)
    sheet.write_string("A10", "Picture", cell)
    sheet.insert_image("B10", "bolt.png", {"image_data": io.BytesIO(bolt_picture()), "x_offset": 4, "y_offset": 4,
                                           "object_position": 1})
    book.close()


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "examples/gridmere-example.xlsx")
