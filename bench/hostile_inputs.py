#!/usr/bin/python3
"""Hostile inputs for bench_hostile: workbooks and drawings that stay within what the
readers accept (or just beyond), each as large as the issue that found them.

Usage: hostile_inputs.py FOLDER NAME SIZE [FILE]   (FILE, in FOLDER, defaults to NAME)
The workbooks start from a one-sheet workbook written by XlsxWriter whose parts are then
replaced; the drawings start from a drawing written by ezdxf.
"""
import os
import sys
import zipfile

import ezdxf
import xlsxwriter

MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def base(path):
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet('Data')
    ws.write_string('A1', 'base')
    wb.close()
    with zipfile.ZipFile(path) as z:
        return {name: z.read(name) for name in z.namelist()}


def write(path, parts, streamed=None):
    """parts: name -> bytes; streamed: name -> a function writing the part to a file."""
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED, allowZip64=True) as z:
        for name, data in parts.items():
            if streamed and name in streamed:
                continue
            z.writestr(name, data)
        for name, fill in (streamed or {}).items():
            with z.open(name, 'w', force_zip64=True) as f:
                fill(f)


def sheet(rows):
    return (HEAD + '<worksheet xmlns="' + MAIN + '"><sheetData>' + rows + '</sheetData></worksheet>').encode()


def shared_string(path, megabytes, cells):
    """One shared string of `megabytes` MB used by `cells` cells of row 1."""
    parts = base(path)
    refs = ''.join('<c r="{}1" t="s"><v>0</v></c>'.format(xlsxwriter.utility.xl_col_to_name(c)) for c in range(cells))
    parts['xl/worksheets/sheet1.xml'] = sheet('<row r="1">' + refs + '</row>')

    def fill(f):
        f.write((HEAD + '<sst xmlns="' + MAIN + '" count="1" uniqueCount="1"><si><t>').encode())
        block = b'abcdefgh' * (1 << 17)  # 1 MB
        for _ in range(megabytes):
            f.write(block)
        f.write(b'</t></si></sst>')
    write(path, parts, {'xl/sharedStrings.xml': fill})


def million_rows(path, rows):
    parts = base(path)

    def fill(f):
        f.write((HEAD + '<worksheet xmlns="' + MAIN + '"><sheetData>').encode())
        for r in range(1, rows + 1):
            f.write('<row r="{0}"><c r="A{0}"><v>{0}</v></c></row>'.format(r).encode())
        f.write(b'</sheetData></worksheet>')
    write(path, parts, {'xl/worksheets/sheet1.xml': fill})


def all_columns(path, columns):
    parts = base(path)
    cells = ''.join('<c r="{}1"><v>{}</v></c>'.format(xlsxwriter.utility.xl_col_to_name(c), c) for c in range(columns))
    parts['xl/worksheets/sheet1.xml'] = sheet('<row r="1">' + cells + '</row>')
    write(path, parts)


def many_styles(path, count):
    """`count` cell formats, each with a font of its own, one cell using each."""
    parts = base(path)
    fonts = ''.join('<font><sz val="{}"/><name val="Calibri"/></font>'.format(8 + i % 20) for i in range(count))
    xfs = ''.join('<xf numFmtId="0" fontId="{}" fillId="0" borderId="0" applyFont="1"/>'.format(i) for i in range(count))
    parts['xl/styles.xml'] = (HEAD + '<styleSheet xmlns="' + MAIN + '"><fonts count="{0}">{1}</fonts>'
                              '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
                              '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf numFmtId="0" '
                              'fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="{0}">{2}</cellXfs>'
                              '</styleSheet>').format(count, fonts, xfs).encode()
    rows = ''.join('<row r="{0}"><c r="A{0}" s="{1}"><v>{0}</v></c></row>'.format(i + 1, i) for i in range(count))
    parts['xl/worksheets/sheet1.xml'] = sheet(rows)
    write(path, parts)


def long_formula(path, length):
    parts = base(path)
    formula = '+'.join(['1'] * (length // 2))
    parts['xl/worksheets/sheet1.xml'] = sheet('<row r="1"><c r="A1"><f>' + formula + '</f><v>1</v></c></row>')
    write(path, parts)


def many_runs(path, runs):
    """A1 holds `runs` one-character runs, bold and plain by turns."""
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet('Data')
    bold, plain = wb.add_format({'bold': True}), wb.add_format({'bold': False})
    fragments = []
    for i in range(runs):
        fragments += [bold if i % 2 == 0 else plain, 'ab'[i % 2]]
    ws.write_rich_string('A1', *fragments)
    wb.close()


def drawing_value(path, megabytes):
    """A drawing whose layer name is `megabytes` MB long (the file is sparse: zeros)."""
    doc = ezdxf.new('R2010')
    doc.modelspace().add_line((0, 0), (1, 1))
    doc.saveas(path)
    with open(path, 'rb') as f:
        text = f.read()
    at = text.index(b'\nAcDbLine') if b'\nAcDbLine' in text else len(text) // 2
    with open(path, 'wb') as f:
        f.write(text[:at] + b'\n  8\nx')
    with open(path, 'r+b') as f:
        f.truncate(f.seek(0, 2) + megabytes * (1 << 20))


def tiny_entities(path, count):
    """`count` lines in model space: ezdxf's drawing of one line, the line repeated with
    fresh handles."""
    doc = ezdxf.new('R2010')
    doc.modelspace().add_line((0, 0), (1, 0))
    doc.saveas(path)
    with open(path) as f:
        lines = f.read().split('\n')
    start = next(i for i in range(0, len(lines), 2) if lines[i].strip() == '0' and lines[i + 1] == 'LINE')
    end = start + 2
    while lines[end].strip() != '0':
        end += 2
    record = lines[start:end]
    handle = next(i for i in range(0, len(record), 2) if record[i].strip() == '5') + 1
    x = next(i for i in range(0, len(record), 2) if record[i].strip() == '10') + 1
    seed = next(i for i in range(len(lines)) if lines[i] == '$HANDSEED') + 2
    lines[seed] = 'FFFFFFFF'
    with open(path, 'w') as f:
        f.write('\n'.join(lines[:end]) + '\n')
        for n in range(count):
            record[handle] = '{:X}'.format(0x1000000 + n)
            record[x] = str(n)
            f.write('\n'.join(record) + '\n')
        f.write('\n'.join(lines[end:]))


def nested_blocks(path, depth):
    """Blocks `depth` deep: each holds an insert of the next; model space inserts the first."""
    doc = ezdxf.new('R2010')
    for level in range(depth - 1, -1, -1):
        block = doc.blocks.new('B{}'.format(level))
        block.add_line((0, 0), (1, 0))
        if level + 1 < depth:
            block.add_blockref('B{}'.format(level + 1), (0, 1))
    doc.modelspace().add_blockref('B0', (0, 0))
    doc.saveas(path)


MAKERS = {
    'string_bomb.xlsx': lambda p, n: shared_string(p, n, 1),
    'shared_by_many.xlsx': lambda p, n: shared_string(p, n, 45),
    'million_rows.xlsx': million_rows,
    'all_columns.xlsx': all_columns,
    'many_styles.xlsx': many_styles,
    'long_formula.xlsx': long_formula,
    'many_runs.xlsx': many_runs,
    'long_value.dxf': drawing_value,
    'tiny_entities.dxf': tiny_entities,
    'nested_blocks.dxf': nested_blocks,
}


def main():
    folder, name, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    file = sys.argv[4] if len(sys.argv) > 4 else name
    os.makedirs(folder, exist_ok=True)
    MAKERS[name](os.path.join(folder, file), size)


if __name__ == '__main__':
    main()
