#!/usr/bin/python3
"""Workbooks for the end-to-end import tests, and the check of an imported drawing.

  import_workbooks.py make FOLDER
      writes styled_xlsxwriter.xlsx and styled_openpyxl.xlsx (the same table by two
      independent writers: fonts, runs, borders, fills, merges, a hidden row, wrapped
      and rotated text, number formats) and the bad inputs.
  import_workbooks.py check DRAWING.dxf WORKBOOK.xlsx
      checks the one table block of the drawing against the workbook: its border lines
      meet at the cell corners that the column widths and row heights give, and its
      texts are the values as Excel shows them. Prints what differs; exit code 1 then.

The table is A1:E7 of the sheet "Table".
"""
import datetime
import re
import sys

import ezdxf

import script_command

# What Excel shows in each cell (None: empty); the hidden row 4 is not drawn.
SHOWN = {
    "A1": "Gridmere test", "A2": "Item", "B2": "Price", "C2": "Share", "D2": "Since", "E2": "Part",
    "A3": "Bolt", "B3": "1,234.50", "C3": "12.5%", "D3": "1 Mar 2024", "E3": "2 3/4",
    "A4": "hidden", "B4": "9.99", "C4": "1.0%", "D4": "2 Jan 2020", "E4": "1/2",
    "A5": "Wrapped text in a cell", "B5": "1.23E+05", "C5": "Up", "D5": "Bold and red", "E5": "42",
    "A6": "日本語", "B6": "Merged", "D6": "a{b}\\c",
}
HIDDEN_ROWS = {4}
COLUMN_WIDTHS = {"A": 14, "B": 12, "C": 9, "D": 14, "E": 8}
ROW_HEIGHTS = {1: 24, 5: 45}
MERGES = ["A1:E1", "B6:C7"]
COLUMNS = "ABCDE"
ROWS = range(1, 8)


def make_xlsxwriter(path):
    import xlsxwriter
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet("Table")
    for col, width in COLUMN_WIDTHS.items():
        ws.set_column(f"{col}:{col}", width)
    for row, height in ROW_HEIGHTS.items():
        ws.set_row(row - 1, height)
    ws.set_row(3, None, None, {"hidden": True})
    f = wb.add_format
    ws.merge_range("A1:E1", "Gridmere test", f({"bold": True, "font_size": 14, "align": "center", "border": 6,
                                                 "bg_color": "#1F4E78", "font_color": "#FFFFFF"}))
    head = f({"bold": True, "border": 2, "bg_color": "#DDEBF7"})
    for i, text in enumerate(["Item", "Price", "Share", "Since", "Part"]):
        ws.write_string(1, i, text, head)
    money = f({"num_format": "#,##0.00", "border": 1})
    share = f({"num_format": "0.0%", "border": 3})
    date = f({"num_format": "d mmm yyyy", "border": 4})
    frac = f({"num_format": "# ?/?", "border": 8, "pattern": 8, "fg_color": "#FFC000", "bg_color": "#FFFFFF"})
    ws.write_string("A3", "Bolt", f({"border": 1, "italic": True, "underline": 1}))
    ws.write_number("B3", 1234.5, money)
    ws.write_number("C3", 0.125, share)
    ws.write_datetime("D3", datetime.date(2024, 3, 1), date)
    ws.write_number("E3", 2.75, frac)
    ws.write_string("A4", "hidden")
    ws.write_number("B4", 9.99, money)
    ws.write_number("C4", 0.01, share)
    ws.write_datetime("D4", datetime.date(2020, 1, 2), date)
    ws.write_number("E4", 0.5, frac)
    ws.write_string("A5", "Wrapped text in a cell", f({"text_wrap": True, "border": 5, "valign": "top"}))
    ws.write_number("B5", 123456, f({"num_format": "0.00E+00", "border": 9}))
    ws.write_string("C5", "Up", f({"rotation": 90, "border": 10, "font_color": "#C00000"}))
    ws.write_rich_string("D5", f({"bold": True}), "Bold", " and ", f({"font_color": "#FF0000"}), "red",
                         f({"border": 11}))
    ws.write_number("E5", 42, f({"border": 12, "diag_type": 3, "diag_border": 1}))
    ws.write_string("A6", "日本語", f({"font_name": "MS Gothic", "border": 13}))
    ws.merge_range("B6:C7", "Merged", f({"align": "center", "valign": "vcenter", "border": 7, "bg_color": "#E2EFDA"}))
    ws.write_string("D6", "a{b}\\c", f({"border": 1, "font_strikeout": True}))
    wb.close()


def make_openpyxl(path):
    import openpyxl
    from openpyxl.styles import Alignment, Border, Font, PatternFill, Side

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Table"
    # openpyxl stores the width as given; xlsxwriter adds Excel's padding. Give the
    # stored widths that make the same columns.
    for col, width in COLUMN_WIDTHS.items():
        ws.column_dimensions[col].width = width + 0.7109375
    for row, height in ROW_HEIGHTS.items():
        ws.row_dimensions[row].height = height
    ws.row_dimensions[4].hidden = True

    def side(style):
        return Side(style=style, color="FF000000")

    def box(style):
        return Border(left=side(style), right=side(style), top=side(style), bottom=side(style))

    ws.merge_cells("A1:E1")
    ws["A1"] = "Gridmere test"
    ws["A1"].font = Font(bold=True, size=14, color="FFFFFFFF")
    ws["A1"].alignment = Alignment(horizontal="center")
    ws["A1"].fill = PatternFill("solid", fgColor="FF1F4E78")
    for col in COLUMNS:
        ws[f"{col}1"].border = box("double")
    for col, text in zip(COLUMNS, ["Item", "Price", "Share", "Since", "Part"]):
        ws[f"{col}2"] = text
        ws[f"{col}2"].font = Font(bold=True)
        ws[f"{col}2"].border = box("medium")
        ws[f"{col}2"].fill = PatternFill("solid", fgColor="FFDDEBF7")
    for row, values in ((3, ("Bolt", 1234.5, 0.125, datetime.datetime(2024, 3, 1), 2.75)),
                        (4, ("hidden", 9.99, 0.01, datetime.datetime(2020, 1, 2), 0.5))):
        for col, value in zip(COLUMNS, values):
            ws[f"{col}{row}"] = value
        ws[f"B{row}"].number_format = "#,##0.00"
        ws[f"C{row}"].number_format = "0.0%"
        ws[f"D{row}"].number_format = "d mmm yyyy"
        ws[f"E{row}"].number_format = "# ?/?"
        ws[f"B{row}"].border = box("thin")
        ws[f"C{row}"].border = box("dashed")
        ws[f"D{row}"].border = box("dotted")
        ws[f"E{row}"].border = box("mediumDashed")
        ws[f"E{row}"].fill = PatternFill("darkVertical", fgColor="FFFFC000", bgColor="FFFFFFFF")
    ws["A3"].font = Font(italic=True, underline="single")
    ws["A3"].border = box("thin")
    ws["A5"] = "Wrapped text in a cell"
    ws["A5"].alignment = Alignment(wrap_text=True, vertical="top")
    ws["A5"].border = box("thick")
    ws["B5"] = 123456
    ws["B5"].number_format = "0.00E+00"
    ws["B5"].border = box("dashDot")
    ws["C5"] = "Up"
    ws["C5"].alignment = Alignment(text_rotation=90)
    ws["C5"].font = Font(color="FFC00000")
    ws["C5"].border = box("mediumDashDot")
    # Debian's openpyxl writes no character runs: the runs come from xlsxwriter's workbook.
    ws["D5"] = "Bold and red"
    ws["D5"].font = Font(bold=True, color="FFFF0000")
    ws["D5"].border = box("dashDotDot")
    ws["E5"] = 42
    ws["E5"].border = Border(left=side("mediumDashDotDot"), right=side("mediumDashDotDot"), top=side("mediumDashDotDot"),
                             bottom=side("mediumDashDotDot"), diagonal=side("thin"), diagonalUp=True, diagonalDown=True)
    ws["A6"] = "日本語"
    ws["A6"].font = Font(name="MS Gothic")
    ws["A6"].border = box("slantDashDot")
    ws.merge_cells("B6:C7")
    ws["B6"] = "Merged"
    ws["B6"].alignment = Alignment(horizontal="center", vertical="center")
    ws["B6"].fill = PatternFill("solid", fgColor="FFE2EFDA")
    for cell in ("B6", "C6", "B7", "C7"):
        ws[cell].border = box("hair")
    ws["D6"] = "a{b}\\c"
    ws["D6"].font = Font(strike=True)
    ws["D6"].border = box("thin")
    wb.save(path)


def make(folder):
    make_xlsxwriter(f"{folder}/styled_xlsxwriter.xlsx")
    make_openpyxl(f"{folder}/styled_openpyxl.xlsx")
    with open(f"{folder}/not_a_workbook.xlsx", "w") as f:
        f.write("name,price\nbolt,1.5\n")
    with open(f"{folder}/styled_xlsxwriter.xlsx", "rb") as f:
        data = f.read()
    with open(f"{folder}/damaged.xlsx", "wb") as f:
        f.write(data[: len(data) // 2])


def pixels_of_width(stored):
    # Excel's column width in pixels for Calibri 11 (maximum digit width 7).
    return int(((256 * stored + int(128 / 7)) / 256) * 7)


def geometry(path):
    """Cell boundaries in points from the workbook: x of each column edge, y of each row edge."""
    import openpyxl
    ws = openpyxl.load_workbook(path)["Table"]
    xs, x = [0.0], 0.0
    for col in COLUMNS:
        dim = ws.column_dimensions[col]
        x += pixels_of_width(dim.width) * 0.75 if dim.width else 48.0
        xs.append(x)
    ys, y = [0.0], 0.0
    for row in ROWS:
        dim = ws.row_dimensions[row]
        if not dim.hidden:
            y += dim.height if dim.height else 15.0
        ys.append(y)
    return xs, ys


def plain_text(mtext):
    """The characters of an MText's contents without its format codes."""
    text = mtext.replace("\\P", "\n")
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n in "\\{}":
                out.append(n)
                i += 2
                continue
            if n in "LlOoKk":
                i += 2
                continue
            end = text.find(";", i)
            i = end + 1 if end >= 0 else len(text)
            continue
        if c in "{}":
            i += 1
            continue
        out.append(c)
        i += 1
    return re.sub(r"\s+", " ", "".join(out)).strip()


def check(drawing, workbook):
    problems = []
    doc = ezdxf.readfile(drawing)
    inserts = list(doc.modelspace().query("INSERT"))
    if len(inserts) != 1:
        return [f"{len(inserts)} block references, not 1"]
    block = doc.blocks[inserts[0].dxf.name]
    texts = [plain_text(e.text) for e in block.query("MTEXT")]
    for cell, shown in SHOWN.items():
        row = int(cell[1:])
        if row in HIDDEN_ROWS:
            if shown in texts:
                problems.append(f"{cell} of a hidden row is drawn: {shown!r}")
        elif shown not in texts:
            problems.append(f"{cell}: {shown!r} is not among the texts {texts}")
    # Border ends: every column and row edge of the workbook (scaled alike) is a border end.
    xs_pt, ys_pt = geometry(workbook)
    ends = []
    for e in block.query("LINE"):
        ends += [(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)]
    for e in block.query("LWPOLYLINE"):
        ends += [(p[0], p[1]) for p in e.get_points()]
    if not ends:
        return problems + ["no border lines"]
    xs = sorted({round(p[0], 4) for p in ends})
    ys = sorted({round(p[1], 4) for p in ends})
    scale = (xs[-1] - xs[0]) / xs_pt[-1]
    if scale <= 0:
        return problems + ["the table has no width"]
    left, top = xs[0], ys[-1]
    for x in xs_pt:
        want = left + x * scale
        if not any(abs(want - v) < 0.02 for v in xs):
            problems.append(f"no border end at the column edge x={want:.3f} (from {x} pt); ends at {xs}")
    for y in ys_pt:
        want = top - y * scale
        if not any(abs(want - v) < 0.02 for v in ys):
            problems.append(f"no border end at the row edge y={want:.3f} (from {y} pt); ends at {ys}")
    return problems


if __name__ == "__main__":
    sys.exit(script_command.run(__doc__, check, make))
