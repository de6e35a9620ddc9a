#!/usr/bin/python3
"""Workbooks for the range import and cell reader tests (xlsxwriter).

Usage: range_import_workbooks.py FOLDER
"""
import sys

import xlsxwriter


def cells(path):
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet("Cells")
    ws.write_string("A1", "a{b}")
    ws.write_number("B1", 12.5)
    ws.write_number("C1", 1234.5, wb.add_format({"num_format": "$#,##0.00"}))
    ws.write_string("D1", "12.5")
    ws.write_string("E1", "up", wb.add_format({"rotation": 90}))
    ws.write_rich_string("A2", wb.add_format({"bold": True, "font_name": "Arial"}), "A",
                         wb.add_format({"font_name": "Arial"}), "B")
    ws.write_rich_string("B2", "x", wb.add_format({"font_script": 2}), "\\", "y")
    ws.write_number("C2", 7)
    # NULs inside and at the start of a text (written as _x0000_).
    ws.write_string("D2", "a\x00b")
    ws.write_string("E2", "\x00x")
    ws.set_row(2, None, None, {"hidden": True})
    ws.write_string("A3", "hidden")
    # A long text with braces: escaped, it outgrows the record's field.
    ws.write_rich_string("A4", wb.add_format({"bold": True}), "{" * 3000, "x" * 2000)
    ws.merge_range("B4:C5", "merged")
    # Two areas.
    for cell in ("A6", "B6", "A7", "B7", "D9", "E9", "D10", "E10"):
        ws.write_string(cell, cell)
    wb.close()


def used_range(path):
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet("Used")
    ws.write_blank("B2", None, wb.add_format({"bold": True}))
    ws.write_number("F300", 1)
    ws.write_blank("F400", None, wb.add_format({"bold": True}))
    wb.close()


def gridlines(path):
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet("Grid")
    ws.hide_gridlines(0)
    ws.write_string("A1", "x")
    ws.write_string("B1", "y", wb.add_format({"left": 5, "left_color": "#FF0000"}))  # thick red
    wb.close()


def many_runs(path):
    """A cell of 32,767 one-character runs (Excel's most), bold and plain by turns."""
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet("Runs")
    bold, plain = wb.add_format({"bold": True}), wb.add_format({"bold": False})
    fragments = []
    for i in range(32767):
        fragments += [bold if i % 2 == 0 else plain, "ab"[i % 2]]
    ws.write_rich_string("A1", *fragments)
    wb.close()


def main():
    folder = sys.argv[1]
    cells(f"{folder}/cells.xlsx")
    used_range(f"{folder}/used_range.xlsx")
    gridlines(f"{folder}/gridlines.xlsx")
    many_runs(f"{folder}/runs.xlsx")


if __name__ == "__main__":
    main()
