#!/usr/bin/python3
"""Tables (ACAD_TABLE) as another program (ezdxf) sees them.

  acadtables.py list FILE.dxf   per ACAD_TABLE of model space, in file order: a line
                                "TABLE rows x cols block NAME heights H,... widths W,...",
                                then one line per cell, row by row, "row,col: text" for a
                                text cell and "row,col: block" for a block cell
  acadtables.py make FILE.dxf   writes a drawing as another program would: an ACAD_TABLE of
                                2 x 3 cells over its anonymous block "*T1" (lines and texts),
                                with a table style and table flags 4294967295. Cell 0,0
                                holds "Title" in the older form (its text after the cell's
                                groups); 0,1 "####" in a value section (301 CELL_VALUE ...
                                304 ACVALUE_END); 0,2 "#DIV/0!" only as the shown text of its
                                value (302); 1,0 is a block cell showing block ICON; 1,1 a
                                text of 600 characters in pieces (2, 2, 1); 1,2 an empty
                                text. The table's overrides follow the cells.

ezdxf keeps an ACAD_TABLE as its tags; this reads them as the DXF reference describes them:
the table's groups, one 141 per row, one 142 per column, then the cells, each beginning
with its type (171), its text in group 1 with the pieces before it (2 or 3), or, without
a group 1, the shown text of its value (302 with the pieces 303 before it).
"""
import io
import sys

import ezdxf

LONG_TEXT = "".join("%03d;" % i for i in range(150))  # 600 characters


def number(value):
    text = ("%.4f" % value).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def cells_of(tags):
    """The table's rows, columns, heights, widths and its cells (lists of tags)."""
    rows = cols = None
    heights, widths, cells = [], [], []
    for tag in tags:
        code, value = tag.code, tag.value
        if cells:
            if code == 171:
                cells.append([tag])
            else:
                cells[-1].append(tag)
        elif code == 171:
            cells.append([tag])
        elif code == 141:
            heights.append(float(value))
        elif code == 142:
            widths.append(float(value))
        elif code == 91 and rows is None:
            rows = int(value)
        elif code == 92 and cols is None:
            cols = int(value)
    return rows, cols, heights, widths, cells


def cell_text(cell, last=1):
    pieces = []
    for tag in cell[1:]:
        if tag.code in ((2, 3) if last == 1 else (303,)):
            pieces.append(tag.value)
        elif tag.code == last:
            return "".join(pieces) + tag.value
        else:
            pieces = []
    return cell_text(cell, 302) if last == 1 else ""


def list_tables(path):
    doc = ezdxf.readfile(path)
    for entity in doc.modelspace():
        if entity.dxftype() != "ACAD_TABLE":
            continue
        block = entity.xtags.get_subclass("AcDbBlockReference").get_first_value(2)
        if block not in doc.blocks:
            raise SystemExit("the table's block %s is not in the drawing" % block)
        rows, cols, heights, widths, cells = cells_of(entity.xtags.get_subclass("AcDbTable"))
        print("TABLE %d x %d block %s heights %s widths %s" % (rows, cols, block, ",".join(map(number, heights)),
                                                             ",".join(map(number, widths))))
        for index, cell in enumerate(cells):
            kind = int(cell[0].value)
            print("%d,%d: %s" % (index // cols, index % cols, cell_text(cell) if kind == 1 else "block"))


def make(path):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    icon = doc.blocks.new("ICON")
    icon.add_circle((0, 0), 1)
    shown = doc.blocks.new_anonymous_block(type_char="T")
    for y in (0, -10, -20):
        shown.add_line((0, y), (60, y))
    for y in (0, -10, -20):
        shown.add_line((60, y), (90, y))
    for x in (0, 30, 60, 90):
        shown.add_line((x, 0), (x, -20))
    shown.add_mtext("Title", dxfattribs={"insert": (1, -1), "char_height": 2.5})
    shown.add_mtext("####", dxfattribs={"insert": (31, -1), "char_height": 2.5})
    shown.add_mtext("#DIV/0!", dxfattribs={"insert": (61, -1), "char_height": 2.5})
    shown.add_blockref("ICON", (15, -15))
    stream = io.StringIO()
    doc.write(stream)
    text = stream.getvalue()

    msp_record = doc.block_records.get("*Model_Space").dxf.handle
    shown_record = doc.block_records.get(shown.name).dxf.handle
    icon_record = doc.block_records.get("ICON").dxf.handle
    root = doc.rootdict.dxf.handle
    heading = ["172", "0", "173", "0", "174", "0", "175", "1", "176", "1", "91", "0", "178", "0", "145", "0.0"]
    table = ["0", "ACAD_TABLE", "5", "FFF0", "330", msp_record, "100", "AcDbEntity", "8", "0",
             "100", "AcDbBlockReference", "2", shown.name, "10", "10.0", "20", "50.0", "30", "0.0",
             "100", "AcDbTable", "280", "0", "342", "FFF1", "343", shown_record, "11", "1.0", "21", "0.0", "31", "0.0",
             "90", "4294967295", "91", "2", "92", "3", "93", "0", "94", "0", "95", "0", "96", "0",
             "141", "10.0", "141", "10.0", "142", "30.0", "142", "30.0", "142", "30.0"]
    table += ["171", "1"] + heading + ["1", "Title", "7", "Standard"]
    table += ["171", "1"] + heading + ["92", "0", "301", "CELL_VALUE", "93", "6", "90", "4", "1", "####",
                                       "94", "0", "300", "", "302", "####", "304", "ACVALUE_END"]
    table += ["171", "1"] + heading + ["92", "0", "301", "CELL_VALUE", "93", "6", "90", "4", "94", "0",
                                       "300", "", "302", "#DIV/0!", "304", "ACVALUE_END"]
    table += ["171", "2"] + heading + ["340", icon_record, "144", "1.0", "179", "0"]
    pieces = [LONG_TEXT[i:i + 250] for i in range(0, len(LONG_TEXT), 250)]
    table += ["171", "1"] + heading + sum((["2", p] for p in pieces[:-1]), []) + ["1", pieces[-1]]
    table += ["171", "1"] + heading + ["1", ""]
    table += ["70", "0", "40", "0.06", "41", "0.06", "280", "0", "281", "0"]
    objects = ["0", "TABLESTYLE", "5", "FFF1", "330", root, "100", "AcDbTableStyle", "280", "0", "3", "Standard",
               "70", "0", "71", "0", "40", "0.06", "41", "0.06", "280", "0", "281", "0"]
    cls = ["0", "CLASS", "1", "ACAD_TABLE", "2", "AcDbTable", "3", "ObjectDBX Classes", "90", "1025",
           "91", "1", "280", "0", "281", "1"]

    def insert_before_end(text, section, records):
        start = text.index("\n" + section + "\n")
        end = text.index("\nENDSEC", start)
        end = text.rindex("\n", 0, end)  # the "  0" line before ENDSEC
        return text[:end + 1] + "\n".join(records) + "\n" + text[end + 1:]

    text = insert_before_end(text, "ENTITIES", table)
    text = insert_before_end(text, "OBJECTS", objects)
    text = insert_before_end(text, "CLASSES", cls)
    lines = text.split("\n")
    at = lines.index("$HANDSEED")
    lines[at + 2] = "10000"
    with open(path, "w", encoding="utf-8", newline="\r\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    {"list": list_tables, "make": make}[sys.argv[1]](sys.argv[2])
