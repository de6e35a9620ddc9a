#!/usr/bin/python3
"""Workbooks for the end-to-end tests of annotation links and the multiple import.

  link_workbooks.py make FOLDER
      writes notes.xlsx (sheet "Notes": texts for annotations, Japanese and a character
      beyond the basic plane among them) and ranges.xlsx (sheets "Prices" and "Stock"
      with small tables, the hidden sheet "Secret" and the very hidden sheet "Vault").
  link_workbooks.py set WORKBOOK SHEET CELL TEXT
      changes one cell of a workbook, as a user saving it in Excel would.
  link_workbooks.py rename WORKBOOK SHEET NEWNAME
      renames a worksheet.
  link_workbooks.py texts DRAWING.dxf
      prints each TEXT entity of model space as its string as stored, "|", and its
      link date, one per line, sorted.
"""
import sys

import openpyxl

NOTES = {"A1": "plain text", "B2": "\u65e5\u672c\u8a9e \u00d8 12", "B3": "Plan \U0001F4C5"}


def make(folder):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Notes"
    for cell, text in NOTES.items():
        ws[cell] = text
    wb.save(f"{folder}/notes.xlsx")

    wb = openpyxl.Workbook()
    prices = wb.active
    prices.title = "Prices"
    for row in [("Item", "Price"), ("Bolt", 1.5), ("Nut", 0.25)]:
        prices.append(row)
    stock = wb.create_sheet("Stock")
    for row in [("Item", "Count", "Place"), ("Bolt", 120, "A3")]:
        stock.append(row)
    secret = wb.create_sheet("Secret")
    secret["A1"] = "not offered"
    secret.sheet_state = "hidden"
    vault = wb.create_sheet("Vault")
    vault["A1"] = "not offered either"
    vault.sheet_state = "veryHidden"
    wb.save(f"{folder}/ranges.xlsx")


def set_cell(path, sheet, cell, text):
    wb = openpyxl.load_workbook(path)
    wb[sheet][cell] = text
    wb.save(path)


def rename(path, sheet, name):
    wb = openpyxl.load_workbook(path)
    wb[sheet].title = name
    wb.save(path)


def texts(drawing):
    import ezdxf
    doc = ezdxf.readfile(drawing)
    lines = []
    for text in doc.modelspace().query("TEXT"):
        date = ""
        if text.has_xdata(DATE_APP):
            date = "".join(value for code, value in text.get_xdata(DATE_APP) if code == 1000)
        lines.append(f"{text.dxf.text}|{date}")
    for line in sorted(lines):
        print(line)


DATE_APP = "C582D23E-3780-437c-BF70-4D33B9FABB24"

if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2])
    elif sys.argv[1] == "set":
        set_cell(*sys.argv[2:6])
    elif sys.argv[1] == "rename":
        rename(*sys.argv[2:5])
    elif sys.argv[1] == "texts":
        texts(sys.argv[2])
    else:
        sys.exit(f"unknown command {sys.argv[1]}")
