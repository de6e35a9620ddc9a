#!/usr/bin/python3
"""Workbooks for the end-to-end tests of the update roads, and what a drawing's tables show.

  update_workbooks.py make FOLDER
      writes north.xlsx and south.xlsx (sheet "Prices", A1:B3, by openpyxl) and
      notes.txt (no spreadsheet).
  update_workbooks.py links WORKBOOK LINKED
      writes LINKED: WORKBOOK with a link to another workbook, missing.xlsx beside it.
  update_workbooks.py bench FOLDER COUNT ROWS COLUMNS
      writes book1.xlsx ... bookCOUNT.xlsx, each a sheet "Prices" of ROWS x COLUMNS numbers.
  update_workbooks.py set WORKBOOK CELL TEXT
      writes the text into the cell of the sheet "Prices" and saves the workbook.
  update_workbooks.py tables DRAWING.dxf
      one line per block reference of model space, in drawing order:
      "x,y|layer|path|sheet|range|texts", the texts of its block joined by ";".
  update_workbooks.py damage DRAWING.dxf DAMAGED.dxf CASE
      writes DAMAGED: the drawing with the link data of the block of its first block
      reference damaged as CASE says (one of DAMAGES below), as another program might.
  update_workbooks.py blocks DRAWING.dxf
      the number of block definitions, the spaces' blocks not counted.
"""
import sys

import ezdxf

PATH_APP = "5CC18C47-C36A-48b9-AD90-A0C5DACF6AFE"
SHEET_APP = "C1B65E9C-DA4A-4adb-8FA1-67D5F4BDF787"
RANGE_APP = "FF6BFAB2-D84D-4337-A4D2-3C724DB81C88"


def make(folder):
    import openpyxl
    for name, item in (("north", "Bolt"), ("south", "Nut")):
        wb = openpyxl.Workbook()
        ws = wb.active
        ws.title = "Prices"
        ws.append(["Item", "Price"])
        ws.append([item, 1.5])
        ws.append(["Washer", 0.25])
        wb.save(f"{folder}/{name}.xlsx")
    with open(f"{folder}/notes.txt", "w") as f:
        f.write("not a workbook\n")


def set_cell(path, cell, text):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    wb["Prices"][cell] = text
    wb.save(path)


def bench(folder, count, rows, columns):
    import openpyxl
    for n in range(1, int(count) + 1):
        wb = openpyxl.Workbook()
        ws = wb.active
        ws.title = "Prices"
        for r in range(int(rows)):
            ws.append([n * 1000 + r * int(columns) + c for c in range(int(columns))])
        wb.save(f"{folder}/book{n}.xlsx")


def add_link(path, linked):
    import zipfile
    part = "xl/externalLinks/externalLink1.xml"
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(linked, "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename == "[Content_Types].xml":
                data = data.replace(b"</Types>", b'<Override PartName="/' + part.encode() + b'" ContentType="application/'
                                    b'vnd.openxmlformats-officedocument.spreadsheetml.externalLink+xml"/></Types>')
            target.writestr(item, data)
        target.writestr(part, '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                        '<externalLink xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                        '<externalBook r:id="rId1"><sheetNames><sheetName val="Prices"/></sheetNames></externalBook>'
                        '</externalLink>')
        target.writestr("xl/externalLinks/_rels/externalLink1.xml.rels",
                        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/'
                        'relationships/externalLinkPath" Target="missing.xlsx" TargetMode="External"/>'
                        '</Relationships>')


MARKER_APP = "71CA3A9A-8EB3-42f2-8D52-EF0595EE8FBE"
SETTINGS_APP = "6F74A88F-3F1E-415a-862D-8C35F2E45F81"


def settings_item(number, tags, value):
    """The settings with item NUMBER (2 is the version) replaced by the tag VALUE."""
    tags = list(tags)
    tags[number - 2] = value
    return tags


# How each case damages (app, tags): None removes the application's data.
DAMAGES = {
    "settings-missing": lambda app, tags: None if app == SETTINGS_APP else tags,
    "settings-empty": lambda app, tags: [] if app == SETTINGS_APP else tags,
    "integers-out-of-range": lambda app, tags: [(c, -32768 if c == 1070 else v) for c, v in tags]
    if app == SETTINGS_APP else tags,
    "import-objects-out-of-range": lambda app, tags: settings_item(20, tags, (1070, -32768))
    if app == SETTINGS_APP else tags,
    "scale-zero": lambda app, tags: settings_item(5, tags, (1040, 0.0)) if app == SETTINGS_APP else tags,
    "scale-negative": lambda app, tags: settings_item(9, tags, (1040, -1.0)) if app == SETTINGS_APP else tags,
    "scale-huge": lambda app, tags: settings_item(8, tags, (1040, 1e308)) if app == SETTINGS_APP else tags,
    "settings-item-type": lambda app, tags: settings_item(10, tags, (1000, "1")) if app == SETTINGS_APP else tags,
    "marker-missing": lambda app, tags: None if app == MARKER_APP else tags,
    "path-missing": lambda app, tags: None if app == PATH_APP else tags,
    "path-truncated": lambda app, tags: [] if app == PATH_APP else tags,
    "path-type": lambda app, tags: [(1070, 5)] if app == PATH_APP else tags,
    "path-empty": lambda app, tags: [(1000, "")] if app == PATH_APP else tags,
}


def damage(path, damaged, case):
    doc = ezdxf.readfile(path)
    insert = doc.modelspace().query("INSERT")[0]
    record = doc.blocks.get(insert.dxf.name).block_record
    for app in (MARKER_APP, PATH_APP, SETTINGS_APP):
        tags = [(code, value) for code, value in record.get_xdata(app)] if record.has_xdata(app) else []
        changed = DAMAGES[case](app, tags)
        if changed is tags:
            continue
        record.discard_xdata(app)
        if changed is not None:
            record.set_xdata(app, changed)
    doc.saveas(damaged)


def blocks(path):
    doc = ezdxf.readfile(path)
    print(sum(1 for block in doc.blocks if not block.name.upper().startswith(("*MODEL_SPACE", "*PAPER_SPACE"))))


def xdata_text(block, app):
    if not block.block_record.has_xdata(app):
        return ""
    return "".join(str(value) for code, value in block.block_record.get_xdata(app) if code == 1000)


def tables(path):
    doc = ezdxf.readfile(path)
    for insert in doc.modelspace().query("INSERT"):
        block = doc.blocks.get(insert.dxf.name)
        texts = [e.plain_text() for e in block if e.dxftype() == "MTEXT"]
        x, y = insert.dxf.insert.x, insert.dxf.insert.y
        print(f"{x:g},{y:g}|{insert.dxf.layer}|{xdata_text(block, PATH_APP)}|{xdata_text(block, SHEET_APP)}|"
              f"{xdata_text(block, RANGE_APP)}|{';'.join(texts)}")


if __name__ == "__main__":
    args = sys.argv[1:]
    if args[:1] == ["make"] and len(args) == 2:
        make(args[1])
    elif args[:1] == ["bench"] and len(args) == 5:
        bench(*args[1:])
    elif args[:1] == ["links"] and len(args) == 3:
        add_link(*args[1:])
    elif args[:1] == ["set"] and len(args) == 4:
        set_cell(*args[1:])
    elif args[:1] == ["tables"] and len(args) == 2:
        tables(args[1])
    elif args[:1] == ["damage"] and len(args) == 4 and args[3] in DAMAGES:
        damage(*args[1:])
    elif args[:1] == ["blocks"] and len(args) == 2:
        blocks(args[1])
    else:
        print(__doc__)
        sys.exit(2)
