#!/usr/bin/python3
"""Opening the 1,000 x 20 styled workbook (bench/compare/styled_workbook.py) and reading every
cell's text, font, fill and borders, side by side:

  Gridmere      the stand-in Excel through the interfaces the add-in uses (Text, Font,
                Interior, the four Borders of each cell): bench_excel_dispatch's
                BM_OpenAndRead/styled, in process;
  orcus-xlsx    liborcus's converter loading the workbook into its document model (cells,
                shared strings, styles, merges) with no output, and converting it to CSV;
                a whole process, so its start is counted (shown apart on a one-cell workbook);
  openpyxl      load_workbook and, per cell, the value, font, fill and four borders it
                stores (openpyxl neither formats numbers nor resolves neighbours' borders).

Times are the best of several runs, wall-clock and CPU (user + system); the multiples are of
Gridmere's times. Usage: bench/compare/workbook.py (GRIDMERE_BUILD names the build folder,
default build/, built in the Release configuration).
"""
import os
import shutil
import subprocess
import sys
import tempfile

import timing

ROWS, COLUMNS = 1000, 20

OPENPYXL = '''
import openpyxl

def work(path, rows, columns):
    book = openpyxl.load_workbook(path)
    sheet = book.active
    seen = 0
    for row in sheet.iter_rows(min_row=1, max_row=int(rows), max_col=int(columns)):
        for cell in row:
            value, font, fill, border = cell.value, cell.font, cell.fill, cell.border
            seen += len(str(value)) + (font.name is not None) + bool(font.b) + bool(font.i) + (font.u is not None)
            seen += bool(font.strike) + (font.color is not None) + int(font.sz or 0) + (font.vertAlign is not None)
            seen += (fill.patternType is not None) + (fill.fgColor is not None) + (fill.bgColor is not None)
            for side in (border.top, border.bottom, border.left, border.right):
                seen += (side.style is not None) + (side.color is not None)
    return seen
'''


def orcus():
    """The path of orcus-xlsx, installing Debian's liborcus-bin when it is missing and we may."""
    found = shutil.which('orcus-xlsx')
    if found or os.geteuid() != 0:
        return found
    env = dict(os.environ, DEBIAN_FRONTEND='noninteractive')
    subprocess.run(['apt-get', 'install', '-y', '--no-install-recommends', 'liborcus-bin'], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return shutil.which('orcus-xlsx')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = tempfile.mkdtemp(prefix='gridmere-compare-')
    try:
        path = os.path.join(folder, 'styled.xlsx')
        one = os.path.join(folder, 'one.xlsx')
        subprocess.run(['/usr/bin/python3', os.path.join(here, 'styled_workbook.py'), path, str(ROWS), str(COLUMNS)], check=True)
        subprocess.run(['/usr/bin/python3', os.path.join(here, 'styled_workbook.py'), one, '1', '1'], check=True)
        ours = timing.benchmark('bench_excel_dispatch', 'BM_OpenAndRead/styled')['BM_OpenAndRead/styled']
        rows = [('Gridmere: open, read every cell through the interfaces', ours[0], ours[1])]
        program = orcus()
        if program:
            # orcus-xlsx 0.17 exits with 1 after a run that worked; a failed load says why on stderr.
            def run(*args):
                return timing.command([program, *args], success=(0, 1))
            csv = os.path.join(folder, 'csv')
            rows.append(('orcus-xlsx -f none (load only)', *run('-f', 'none', path)))
            rows.append(('orcus-xlsx -f csv (load and convert)', *run('-f', 'csv', '-o', csv, path)))
            if not os.path.exists(os.path.join(csv, 'Schedule.csv')):
                sys.exit('orcus-xlsx wrote no CSV')
            rows.append(('orcus-xlsx -f none, one-cell workbook (its start)', *run('-f', 'none', one)))
        else:
            print('orcus-xlsx is missing (Debian package liborcus-bin); left out\n')
        rows.append(('openpyxl: load, read every cell', *timing.python(OPENPYXL, [path, str(ROWS), str(COLUMNS)])))
        print('Workbook: %d x %d styled cells, %d bytes; %s\n' % (ROWS, COLUMNS, os.path.getsize(path), timing.machine()))
        timing.table('Open and read every cell (multiples of Gridmere\'s time)', rows, ours)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
