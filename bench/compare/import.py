#!/usr/bin/python3
"""Importing the styled workbook (bench/compare/styled_workbook.py) into a drawing saved as
DXF, side by side, whole process against whole process: the workbook as a schedule is
styled, at one cell and at 10,000, 20,000 and 80,000 cells (20 columns), and the bordered
workbook (a border of its own on every cell edge, the looks changing from cell to cell, so
that about twice as many border lines are drawn and medium ones meet at corners and are
joined) at 1,000, 20,000, 80,000 and 320,000 cells, with the time per cell:

  Gridmere         the whole road as a user runs it: cadshell runs the create command, the
                   stand-in Excel opens the workbook, the add-in reads the selection cell by
                   cell (text as formatted, font, fill, borders, merges) and sends it, the
                   plug-in draws the table block (border lines and polylines, fills, one MTEXT
                   per cell), inserts it and the drawing is saved and flushed to the disk; the
                   process's start and the loading of its modules included;
  openpyxl + ezdxf a Debian Python process, its start and imports included: load_workbook and,
                   per cell, the text formatted by its number format, font, fill and four
                   borders; ezdxf draws, in one block inserted into the model space, a SOLID
                   per filled cell, one LINE per run of like border edges along a grid
                   line and one MTEXT per cell with its font, at the cells' places from the
                   column widths and row heights, and saves the drawing (not flushed). It does
                   not draw merged cells as one, nor character runs, rotation or wrapping.

Both sides run pinned to the same cores (GRIDMERE_CORES, default 0,1), in turns: one run of
each per round, GRIDMERE_RUNS rounds (default 5). Each figure is the median of its runs:
wall-clock time, CPU time (user + system) and peak resident memory of the whole process. The
multiples are the peer's times over Gridmere's. Usage: bench/compare/import.py [styled |
bordered] (both by default; GRIDMERE_BUILD names the build folder, default build/, built in
the Release configuration).
"""
import os
import shutil
import subprocess
import sys
import tempfile

import timing

COLUMNS = 20
# Rows of each workbook: one cell, 10,000, 20,000 and 80,000 cells; 1,000 to 320,000 cells.
SIZES = {'styled': (1, 500, 1000, 4000), 'bordered': (50, 1000, 4000, 16000)}
RUNS = int(os.environ.get('GRIDMERE_RUNS', '5'))

PEER = '''
import datetime
import sys

import ezdxf
import openpyxl
from openpyxl.utils import get_column_letter


def text_of(cell):
    # The text Excel shows for the number formats of the workbook.
    value, form = cell.value, cell.number_format
    if value is None:
        return ''
    if isinstance(value, (datetime.datetime, datetime.date)):
        return '%d/%d/%d' % (value.day, value.month, value.year) if form == 'd/m/yyyy' else value.isoformat()
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        if form == '#,##0.00':
            return '{:,.2f}'.format(value)
        if form == '0.0%':
            return '{:.1f}%'.format(value * 100)
        return '%.10g' % value
    return str(value)


def rgb(colour, default):
    return int(colour.rgb[-6:], 16) if colour is not None and isinstance(colour.rgb, str) else default


def work(path, out, rows, columns):
    rows, columns = int(rows), int(columns)
    book = openpyxl.load_workbook(path)
    sheet = book.active
    # Cell corners in points: Excel's column width in characters of 7 pixels plus 5, 0.75 points a pixel.
    xs = [0.0]
    for c in range(1, columns + 1):
        width = sheet.column_dimensions[get_column_letter(c)].width or 8.43
        xs.append(xs[-1] + (int(width * 7 + 0.5) + 5) * 0.75)
    ys = [0.0]
    for r in range(1, rows + 1):
        ys.append(ys[-1] - (sheet.row_dimensions[r].height or 15.0))
    doc = ezdxf.new('R2010')
    block = doc.blocks.new_anonymous_block()
    # Border edges by the row or column line they lie on: {(across, line): {position: look}}.
    edges = {}
    for r, row in enumerate(sheet.iter_rows(min_row=1, max_row=rows, max_col=columns)):
        for c, cell in enumerate(row):
            font, fill, border = cell.font, cell.fill, cell.border
            if fill.patternType == 'solid':
                block.add_solid([(xs[c], ys[r]), (xs[c + 1], ys[r]), (xs[c], ys[r + 1]), (xs[c + 1], ys[r + 1])],
                                dxfattribs={'true_color': rgb(fill.fgColor, 0xFFFFFF)})
            # A cell's own top and left edges win over its neighbours' bottom and right ones,
            # as in the table drawn.
            for side, key, at, own in ((border.top, (True, r), c, True), (border.bottom, (True, r + 1), c, False),
                                       (border.left, (False, c), r, True), (border.right, (False, c + 1), r, False)):
                if side.style is not None:
                    line = edges.setdefault(key, {})
                    if own or at not in line:
                        line[at] = (side.style, rgb(side.color, 0))
            text = text_of(cell)
            if not text:
                continue
            code = '\\\\f%s|b%d|i%d|c0|p34;' % (font.name or 'Calibri', bool(font.b), bool(font.i))
            block.add_mtext(code + text, dxfattribs={
                'insert': (xs[c] + 2.0, ys[r] - 2.0), 'char_height': (font.sz or 11) * 0.7, 'width': xs[c + 1] - xs[c] - 4.0,
                'attachment_point': 1, 'true_color': rgb(font.color, 0)})
    # One LINE per run of edges that look alike along a grid line, as the table is drawn.
    for (across, line), looks in edges.items():
        positions = sorted(looks)
        start = positions[0]
        for i, at in enumerate(positions):
            following = positions[i + 1] if i + 1 < len(positions) else None
            if following == at + 1 and looks[following] == looks[at]:
                continue
            style, colour = looks[at]
            a, b = ((xs[start], ys[line]), (xs[at + 1], ys[line])) if across else ((xs[line], ys[start]), (xs[line], ys[at + 1]))
            block.add_line(a, b, dxfattribs={'true_color': colour, 'lineweight': 50 if style in ('medium', 'thick') else 0})
            start = following
    doc.modelspace().add_blockref(block.name, (0, 0))
    doc.saveas(out)


work(*sys.argv[1:])
'''

COUNT = '''
import ezdxf

def work(path):
    doc = ezdxf.readfile(path)
    kinds = {}
    for entity in (e for block in doc.blocks for e in block):
        kinds[entity.dxftype()] = kinds.get(entity.dxftype(), 0) + 1
    print(' '.join('%s=%d' % item for item in sorted(kinds.items())))
'''


def compare(folder, build, kind, rows, runs):
    """Makes the workbook of the kind with `rows` x COLUMNS cells and times both sides on it
    in turns: {side: (wall, cpu, peak)}, and the two drawings."""
    here = os.path.dirname(os.path.abspath(__file__))
    workbook = os.path.join(folder, '%s-%d.xlsx' % (kind, rows))
    columns = COLUMNS if rows > 1 else 1
    subprocess.run(['/usr/bin/python3', os.path.join(here, 'styled_workbook.py'), workbook, str(rows), str(columns)] +
                   (['bordered'] if kind == 'bordered' else []), check=True)
    drawing, peer_drawing = (os.path.join(folder, '%s-%s-%d.dxf' % (side, kind, rows)) for side in ('ours', 'peer'))
    script = os.path.join(folder, 'import-%s-%d.scr' % (kind, rows))
    with open(script, 'w') as out:
        out.write('VTP_GRIDMERE_CREATETABLE\n\'XL OPEN %s\n\'XL SELECT Schedule!A1:%s%d\n\'XL CLICK Gridmere_RangeImport\n'
                  '0,0\nSAVEAS\n"%s"\nQUIT\n' % (workbook, chr(ord('A') + columns - 1), rows, drawing))
    sides = {
        'Gridmere': [os.path.join(build, 'bin', 'cadshell'), '--load', os.path.join(build, 'lib', 'Gridmere_V24.so'),
                     '--script', script],
        'openpyxl + ezdxf': timing.python_process(PEER, [workbook, peer_drawing, str(rows), str(columns)]),
    }

    def remove_drawing(side):
        # A drawing left from the run before would make SAVEAS ask before replacing it.
        path = drawing if side == 'Gridmere' else peer_drawing
        if os.path.exists(path):
            os.remove(path)

    results = timing.interleaved(sides, runs, remove_drawing)
    for path in (drawing, peer_drawing):
        if not os.path.exists(path):
            sys.exit('the import of %d rows saved no drawing %s' % (rows, path))
    return results, drawing, peer_drawing


def main():
    build = timing.build_folder()
    folder = tempfile.mkdtemp(prefix='gridmere-compare-')
    try:
        # Our own platform folder: the add-in registered in its registry, as the README's set-up does.
        os.environ['GRIDMERE_PLATFORM_HOME'] = os.path.join(folder, 'platform')
        cadshell, plugin, addin = (os.path.join(build, *part) for part in
                                   (('bin', 'cadshell'), ('lib', 'Gridmere_V24.so'), ('lib', 'GridmereV19.so')))
        for path in (cadshell, plugin, addin):
            if not os.path.exists(path):
                sys.exit('%s is not built: build the Release configuration first (cmake --build build)' % path)
        subprocess.run([os.path.join(build, 'bin', 'regsvr'), addin], check=True, stdout=subprocess.DEVNULL)
        kinds = sys.argv[1:] or ['styled', 'bordered']
        if any(kind not in SIZES for kind in kinds):
            sys.exit(__doc__)
        print('Import into a saved drawing, whole processes on cores %s, median of %d runs each in turns; %s\n' % (
            timing.CORES, RUNS, timing.machine()))
        for kind in kinds:
            for rows in SIZES[kind]:
                results, drawing, peer_drawing = compare(folder, build, kind, rows, RUNS)
                ours = results['Gridmere']
                cells = rows * COLUMNS if rows > 1 else 1
                timing.memory_table('The %s workbook, %d cells (multiples of Gridmere\'s times; Gridmere %.1f us '
                                    'wall, %.1f us CPU per cell)' % (kind, cells, ours[0] * 1000 / cells,
                                                                    ours[1] * 1000 / cells),
                                    [(name, *figures) for name, figures in results.items()], ours)
                if rows == 1000:
                    for name, path in (('Gridmere', drawing), ('openpyxl + ezdxf', peer_drawing)):
                        drawn = subprocess.run(['/usr/bin/python3', '-c', COUNT + 'work(%r)' % path], check=True,
                                               capture_output=True, text=True).stdout.strip()
                        print('  %s drew, in its blocks: %s' % (name, drawn))
                    print()
        print('Load average after the runs: %.1f' % os.getloadavg()[0])
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
