#!/usr/bin/python3
"""Workbooks with conditional formats for the end-to-end import, and the check of the drawing.

  conditional_workbooks.py make FOLDER
      writes cf_xlsxwriter.xlsx and cf_openpyxl.xlsx: the same table A1:E2 of the sheet
      "Table" with the same five rules, one workbook from each writer.
  conditional_workbooks.py check DRAWING.dxf
      checks that the drawing shows the rules that hold and only those. Prints what
      differs; exit code 1 then.

The table: A1 "Item", B1 5, C1 12, D1 5, E1 "Bolt" / A2 "Nut", B2 15 (its own text
green), C2 3, D2 50, E2 "Nut".
Rules: B1:B2 value greater than 10 fills red (fill only: B2's text stays green);
C1:C2 =$C1>$B1 makes the text blue and bold and the fill yellow (C1 only);
A1:A2 =LEN(A1)=4 draws thick magenta edges (A1 only);
D1:D2 =LOG10(D1)>1 fills cyan (D2 only: a function's name is no cell);
E1:E2 text containing "ut" (SEARCH) fills green (E2 only).
"""
import sys

import ezdxf
from ezdxf import colors

import script_command

RED, YELLOW, BLUE, GREEN, MAGENTA = (255, 0, 0), (255, 255, 0), (0, 0, 255), (0, 255, 0), (255, 0, 255)
CYAN = (0, 255, 255)


def make_xlsxwriter(path):
    import xlsxwriter
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet("Table")
    ws.write_string("A1", "Item")
    ws.write_number("B1", 5)
    ws.write_number("C1", 12)
    ws.write_string("A2", "Nut")
    ws.write_number("B2", 15, wb.add_format({"font_color": "#00FF00"}))
    ws.write_number("C2", 3)
    ws.conditional_format("B1:B2", {"type": "cell", "criteria": ">", "value": 10,
                                    "format": wb.add_format({"bg_color": "#FF0000"})})
    ws.conditional_format("C1:C2", {"type": "formula", "criteria": "=$C1>$B1",
                                    "format": wb.add_format({"font_color": "#0000FF", "bold": True,
                                                             "bg_color": "#FFFF00"})})
    ws.conditional_format("A1:A2", {"type": "formula", "criteria": "=LEN(A1)=4",
                                    "format": wb.add_format({"border": 5, "border_color": "#FF00FF"})})
    ws.write_number("D1", 5)
    ws.write_number("D2", 50)
    ws.write_string("E1", "Bolt")
    ws.write_string("E2", "Nut")
    ws.conditional_format("D1:D2", {"type": "formula", "criteria": "=LOG10(D1)>1",
                                    "format": wb.add_format({"bg_color": "#00FFFF"})})
    ws.conditional_format("E1:E2", {"type": "text", "criteria": "containing", "value": "ut",
                                    "format": wb.add_format({"bg_color": "#00FF00"})})
    wb.close()


def make_openpyxl(path):
    import openpyxl
    from openpyxl.formatting.rule import CellIsRule, FormulaRule, Rule
    from openpyxl.styles.differential import DifferentialStyle
    from openpyxl.styles import Border, Font, PatternFill, Side
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Table"
    ws["A1"], ws["B1"], ws["C1"] = "Item", 5, 12
    ws["A2"], ws["B2"], ws["C2"] = "Nut", 15, 3
    ws["B2"].font = Font(color="FF00FF00")
    ws.conditional_formatting.add("B1:B2", CellIsRule(operator="greaterThan", formula=["10"],
                                  fill=PatternFill(start_color="FFFF0000", end_color="FFFF0000", fill_type="solid")))
    ws.conditional_formatting.add("C1:C2", FormulaRule(formula=["$C1>$B1"], font=Font(color="FF0000FF", bold=True),
                                  fill=PatternFill(start_color="FFFFFF00", end_color="FFFFFF00", fill_type="solid")))
    thick = Side(style="thick", color="FFFF00FF")
    ws.conditional_formatting.add("A1:A2", FormulaRule(formula=["LEN(A1)=4"],
                                  border=Border(left=thick, right=thick, top=thick, bottom=thick)))
    ws["D1"], ws["D2"], ws["E1"], ws["E2"] = 5, 50, "Bolt", "Nut"
    ws.conditional_formatting.add("D1:D2", FormulaRule(formula=["LOG10(D1)>1"],
                                  fill=PatternFill(start_color="FF00FFFF", end_color="FF00FFFF", fill_type="solid")))
    ws.conditional_formatting.add("E1:E2", Rule(type="containsText", operator="containsText", text="ut",
                                  formula=['NOT(ISERROR(SEARCH("ut",E1)))'],
                                  dxf=DifferentialStyle(fill=PatternFill(start_color="FF00FF00", end_color="FF00FF00",
                                                                         fill_type="solid"))))
    wb.save(path)


def rgb_of(entity, layer_colors):
    if entity.dxf.hasattr("true_color"):
        return colors.int2rgb(entity.dxf.true_color)
    aci = entity.dxf.get("color", 256)
    if aci == 256:
        aci = layer_colors.get(entity.dxf.layer, 7)
    return tuple(colors.aci2rgb(aci))


def check(drawing):
    doc = ezdxf.readfile(drawing)
    layer_colors = {layer.dxf.name: layer.dxf.color for layer in doc.layers}
    blocks = [b for b in doc.blocks if b.name.startswith("*") and not b.name.lower().startswith(("*model", "*paper"))]
    if len(blocks) != 1:
        return [f"{len(blocks)} table blocks instead of one"]
    block = blocks[0]
    problems = []
    fills = [rgb_of(e, layer_colors) for e in block if e.dxftype() in ("SOLID", "HATCH")]
    for colour, name, expected in ((RED, "red", 1), (YELLOW, "yellow", 1), (CYAN, "cyan", 1), (GREEN, "green", 1)):
        if fills.count(colour) != expected:
            problems.append(f"{fills.count(colour)} {name} fills instead of {expected} (fills: {fills})")
    texts = {}
    for e in block:
        if e.dxftype() == "MTEXT":
            texts[e.plain_text().strip()] = (rgb_of(e, layer_colors), e.text)
    for shown, colour, why in (("15", GREEN, "a fill-only rule leaves the cell's own text colour"),
                               ("12", BLUE, "the formula rule's font"), ("3", None, "a false rule leaves the text")):
        if shown not in texts:
            problems.append(f"no text {shown!r} (texts: {sorted(texts)})")
            continue
        got, raw = texts[shown]
        if colour is not None and got != colour and not inline_colour(raw, colour):
            problems.append(f"text {shown!r} is {got} ({raw!r}), not {colour}: {why}")
        if colour is None and got == BLUE:
            problems.append(f"text {shown!r} is blue, but its rule does not hold")
    if "\\f" in texts.get("12", ((), ""))[1] and "|b1" not in texts["12"][1]:
        problems.append(f"text '12' is not bold: {texts['12'][1]!r}")
    edges = 0
    for e in block:
        if rgb_of(e, layer_colors) != MAGENTA:
            continue
        if e.dxftype() == "LINE":
            edges += 1
        elif e.dxftype() == "LWPOLYLINE":
            edges += len(e) - 1 + (1 if e.closed else 0)
    if edges != 4:
        problems.append(f"{edges} magenta edges instead of the four of A1")
    return problems


def inline_colour(raw, colour):
    """An MText colour code (\\C<aci>; or \\c<true colour>;) that gives the colour."""
    import re
    for code, value in re.findall(r"\\([Cc])(\d+);", raw):
        rgb = tuple(colors.aci2rgb(int(value))) if code == "C" else colors.int2rgb(int(value))
        if rgb == colour:
            return True
    return False


def make(folder):
    make_xlsxwriter(folder + "/cf_xlsxwriter.xlsx")
    make_openpyxl(folder + "/cf_openpyxl.xlsx")


if __name__ == "__main__":
    sys.exit(script_command.run(__doc__, check, make))
