#!/usr/bin/python3
"""Prints the first row of the workbook embedded in the one table block of a drawing:
the cells of row 1 joined by "|".

Usage: embedded_workbook.py DRAWING.dxf
"""
import io
import sys

import ezdxf
import openpyxl

RECORD = "383D74FB-CE88-4f94-9F55-7D77EB9266F2"


def embedded_bytes(doc):
    insert = next(iter(doc.modelspace().query("INSERT")))
    block = doc.blocks[insert.dxf.name].block_record
    xdict = block.get_extension_dict()
    record = xdict[RECORD]
    return b"".join(bytes.fromhex(value) if isinstance(value, str) else bytes(value)
                    for code, value in record.tags if code == 310)


def main():
    doc = ezdxf.readfile(sys.argv[1])
    book = openpyxl.load_workbook(io.BytesIO(embedded_bytes(doc)))
    row = next(book.active.iter_rows(min_row=1, max_row=1, values_only=True))
    print("|".join("" if v is None else str(v) for v in row))


if __name__ == "__main__":
    main()
