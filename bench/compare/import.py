#!/usr/bin/python3
"""Importing the 1,000 x 20 styled workbook (bench/compare/styled_workbook.py) into a drawing
saved as DXF, side by side:

  Gridmere         the whole road as a user runs it: cadshell runs the create command, the
                   stand-in Excel opens the workbook, the add-in reads the selection cell by
                   cell (text, font, fill, borders, merges) and sends it, the plug-in draws the
                   table block (border lines and polylines, fills, one MTEXT per cell) and the
                   drawing is saved and flushed to the disk; the whole cadshell process, its
                   start and the loading of its modules included;
  openpyxl + ezdxf load_workbook and, per cell, the text, font, fill and four borders; ezdxf
                   draws one LINE per bordered cell edge (an edge two cells share once) and one
                   MTEXT per cell with its font, at the cells' places from the column widths and
                   row heights, and saves the drawing (not flushed); fills are read but not
                   drawn, so the peer does less than the road. The interpreter's start is not
                   counted.

Times are the best of several runs, wall-clock and CPU (user + system); the multiples are of
Gridmere's times. Usage: bench/compare/import.py (GRIDMERE_BUILD names the build folder,
default build/, built in the Release configuration).
"""
import os
import shutil
import subprocess
import sys
import tempfile

import timing

ROWS, COLUMNS = 1000, 20

PEER = '''
import openpyxl
import ezdxf
from openpyxl.utils import get_column_letter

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
    space = doc.modelspace()
    # Border edges by the row or column line they lie on: {(across, line): {position: look}}.
    edges = {}
    for r, row in enumerate(sheet.iter_rows(min_row=1, max_row=rows, max_col=columns)):
        for c, cell in enumerate(row):
            font, fill, border = cell.font, cell.fill, cell.border
            shaded = fill.patternType is not None and fill.fgColor is not None
            for side, key, at in ((border.top, (True, r), c), (border.bottom, (True, r + 1), c),
                                  (border.left, (False, c), r), (border.right, (False, c + 1), r)):
                if side.style is not None:
                    colour = side.color.rgb if side.color is not None and isinstance(side.color.rgb, str) else 'FF000000'
                    edges.setdefault(key, {}).setdefault(at, (side.style, colour))
            if cell.value is None:
                continue
            code = '\\\\f%s|b%d|i%d|c0|p34;' % (font.name or 'Calibri', bool(font.b), bool(font.i))
            colour = font.color.rgb if font.color is not None and isinstance(font.color.rgb, str) else 'FF000000'
            space.add_mtext(code + str(cell.value), dxfattribs={
                'insert': (xs[c] + 2.0, ys[r] - 2.0), 'char_height': (font.sz or 11) * 0.7, 'width': xs[c + 1] - xs[c] - 4.0,
                'attachment_point': 1, 'true_color': int(colour[-6:], 16), 'layer': 'Shaded' if shaded else '0'})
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
            space.add_line(a, b, dxfattribs={'true_color': int(colour[-6:], 16),
                                            'lineweight': 50 if style in ('medium', 'thick') else 0})
            start = following
    doc.saveas(out)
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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = timing.build_folder()
    folder = tempfile.mkdtemp(prefix='gridmere-compare-')
    try:
        workbook = os.path.join(folder, 'styled.xlsx')
        subprocess.run(['/usr/bin/python3', os.path.join(here, 'styled_workbook.py'), workbook, str(ROWS), str(COLUMNS)],
                       check=True)
        # Our own platform folder: the add-in registered in its registry, as the README's set-up does.
        os.environ['GRIDMERE_PLATFORM_HOME'] = os.path.join(folder, 'platform')
        cadshell, plugin, addin = (os.path.join(build, *part) for part in
                                   (('bin', 'cadshell'), ('lib', 'Gridmere_V24.so'), ('lib', 'GridmereV19.so')))
        for path in (cadshell, plugin, addin):
            if not os.path.exists(path):
                sys.exit('%s is not built: build the Release configuration first (cmake --build build)' % path)
        subprocess.run([os.path.join(build, 'bin', 'regsvr'), addin], check=True, stdout=subprocess.DEVNULL)
        drawing = os.path.join(folder, 'ours.dxf')
        script = os.path.join(folder, 'import.scr')
        with open(script, 'w') as out:
            out.write('VTP_GRIDMERE_CREATETABLE\n\'XL OPEN %s\n\'XL SELECT Schedule!A1:%s%d\n\'XL CLICK Gridmere_RangeImport\n'
                      '0,0\nSAVEAS\n"%s"\nQUIT\n' % (workbook, chr(ord('A') + COLUMNS - 1), ROWS, drawing))
        runs = []
        for _ in range(5):
            # A drawing left from the run before would make SAVEAS ask before replacing it.
            if os.path.exists(drawing):
                os.remove(drawing)
            runs.append(timing.command([cadshell, '--load', plugin, '--script', script], runs=1))
            if not os.path.exists(drawing):
                sys.exit('the import saved no drawing')
        ours = (min(wall for wall, _ in runs), min(cpu for _, cpu in runs))
        peer_drawing = os.path.join(folder, 'peer.dxf')
        peer = timing.python(PEER, [workbook, peer_drawing, str(ROWS), str(COLUMNS)])
        counted = {}
        for name, path in (('Gridmere', drawing), ('openpyxl + ezdxf', peer_drawing)):
            counted[name] = subprocess.run(['/usr/bin/python3', '-c', COUNT + 'work(%r)' % path], check=True,
                                           capture_output=True, text=True).stdout.strip()
        print('Workbook: %d x %d styled cells, %d bytes; %s' % (ROWS, COLUMNS, os.path.getsize(workbook), timing.machine()))
        for name, kinds in counted.items():
            print('  %s drew, in its blocks: %s' % (name, kinds))
        print()
        timing.table('Import into a saved drawing (multiples of Gridmere\'s time)', [
            ('Gridmere: cadshell, the whole road, flushed to the disk', *ours),
            ('openpyxl + ezdxf: read, draw lines and texts, save', *peer),
        ], ours)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
