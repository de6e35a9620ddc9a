#!/usr/bin/python3
"""Writes the styled workbook the benchmarks read: ROWS x COLUMNS cells as a schedule looks
when Excel saved it: strings in the shared string table (many repeated, some with rich-text
runs), merged section titles, banded fills, grid, header and total borders, number formats.
With "bordered", every cell of the body has its own border on each edge, in one of five
looks (thin grey, medium, dashed, thin red, dotted) that changes from cell to cell, so that
no two neighbouring edges continue each other and every edge is a border line of its own.

Usage: styled_workbook.py OUTPUT.xlsx ROWS COLUMNS [bordered]
"""
import sys

import xlsxwriter


# The looks of the bordered body's edges: xlsxwriter's border style and colour.
LOOKS = ((1, '#808080'), (2, '#404040'), (3, '#808080'), (1, '#C00000'), (4, '#808080'))


class Formats:
    """The workbook's formats by name; in a bordered workbook a body cell's format also
    carries the look of its borders, chosen by the cell's place."""

    def __init__(self, wb, bordered):
        grid = {'border': 1, 'border_color': '#808080'}
        band = dict(grid, bg_color='#F2F2F2', pattern=1)
        self.wb, self.bordered, self.made = wb, bordered, {}
        self.specs = {
            'text': dict(grid, font_name='Arial', font_size=10),
            'text band': dict(band, font_name='Arial', font_size=10),
            'number': dict(grid, num_format='#,##0.00'),
            'number band': dict(band, num_format='#,##0.00'),
            'percent': dict(grid, num_format='0.0%', italic=True),
            'percent band': dict(band, num_format='0.0%', italic=True),
            'date': dict(grid, num_format='d/m/yyyy', align='center'),
            'date band': dict(band, num_format='d/m/yyyy', align='center'),
            'negative': dict(grid, num_format='#,##0.00', font_color='#C00000'),
            'title': {'bold': True, 'font_size': 12, 'bg_color': '#DDEBF7', 'pattern': 1, 'top': 2, 'bottom': 2,
                      'left': 2, 'right': 2, 'align': 'center', 'valign': 'vcenter'},
            'header': {'bold': True, 'bg_color': '#BDD7EE', 'pattern': 1, 'bottom': 5, 'left': 1, 'right': 1,
                       'top': 1, 'text_wrap': True},
            'total': {'bold': True, 'num_format': '#,##0.00', 'top': 1, 'bottom': 6, 'left': 3, 'right': 3,
                      'bg_color': '#FFF2CC', 'pattern': 1},
        }

    def __call__(self, name, r=0, c=0):
        look = (r + c) % len(LOOKS) if self.bordered and name in self.specs and 'border' in self.specs[name] else None
        key = (name, look)
        if key not in self.made:
            spec = self.specs[name]
            if look is not None:
                style, colour = LOOKS[look]
                spec = dict(spec, border=style, border_color=colour)
            self.made[key] = self.wb.add_format(spec)
        return self.made[key]


def write(path, rows, columns, bordered=False):
    # Not constant_memory: strings go to the shared string table, as Excel writes them.
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet('Schedule')
    formats = Formats(wb, bordered)
    bold = wb.add_format({'bold': True, 'font_color': '#0070C0'})
    categories = ['Concrete', 'Steel', 'Timber', 'Glazing', 'Finishes', 'Services', 'External', 'Preliminaries']
    # Only the columns the sheet has: a range ending before it starts would overlap the others.
    for first, last, width in ((0, 0, 14), (1, 1, 18), (2, columns - 1, 11)):
        if first < columns:
            ws.set_column(first, min(last, columns - 1), width)
    for r in range(rows):
        kind = r % 25
        if kind == 0:
            # A section title merged over the first six columns, the rest of the row a header.
            title = 'Section %d' % (r // 25 + 1)
            if columns > 1:
                ws.merge_range(r, 0, r, min(5, columns - 1), title, formats('title'))
            else:
                ws.write_string(r, 0, title, formats('title'))
            ws.set_row(r, 24)
            for c in range(6, columns):
                ws.write_string(r, c, 'Quantity %d' % (c - 5), formats('header'))
            continue
        if kind == 24:
            ws.write_string(r, 0, 'Total', formats('total'))
            if columns > 2:
                ws.merge_range(r, 1, r, 2, 'Section total', formats('total'))
            for c in range(3, columns):
                ws.write_number(r, c, 1000.0 + r * c, formats('total'))
            continue
        suffix = ' band' if r % 2 else ''
        for c in range(columns):
            if c == 0:
                ws.write_string(r, c, 'Item %05d' % (r + 1), formats('text' + suffix, r, c))
            elif c == 1:
                category = categories[(r * 7 + c) % len(categories)]
                if r % 50 == 7:
                    ws.write_rich_string(r, c, bold, category, ' (revised)', formats('text' + suffix, r, c))
                else:
                    ws.write_string(r, c, category, formats('text' + suffix, r, c))
            elif c % 5 == 2:
                ws.write_number(r, c, 45000 + (r * 3 + c) % 900, formats('date' + suffix, r, c))
            elif c % 5 == 3:
                ws.write_number(r, c, ((r + c) % 100) / 100.0, formats('percent' + suffix, r, c))
            elif c % 7 == 4 and r % 9 == 0:
                ws.write_number(r, c, -(r * 1.25 + c), formats('negative', r, c))
            elif c % 6 == 5:
                ws.write_string(r, c, ['open', 'ordered', 'delivered', 'installed'][(r + c) % 4],
                                formats('text' + suffix, r, c))
            else:
                ws.write_number(r, c, r * 1.5 + c, formats('number' + suffix, r, c))
    wb.close()


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[4:] not in ([], ['bordered']):
        sys.exit(__doc__)
    write(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:] == ['bordered'])


if __name__ == '__main__':
    main()
