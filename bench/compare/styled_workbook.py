#!/usr/bin/python3
"""Writes the styled workbook the benchmarks read: ROWS x COLUMNS cells as a schedule looks
when Excel saved it: strings in the shared string table (many repeated, some with rich-text
runs), merged section titles, banded fills, grid, header and total borders, number formats.

Usage: styled_workbook.py OUTPUT.xlsx ROWS COLUMNS
"""
import sys

import xlsxwriter


def write(path, rows, columns):
    # Not constant_memory: strings go to the shared string table, as Excel writes them.
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet('Schedule')
    grid = {'border': 1, 'border_color': '#808080'}
    band = dict(grid, bg_color='#F2F2F2', pattern=1)
    formats = {
        'text': wb.add_format(dict(grid, font_name='Arial', font_size=10)),
        'text band': wb.add_format(dict(band, font_name='Arial', font_size=10)),
        'number': wb.add_format(dict(grid, num_format='#,##0.00')),
        'number band': wb.add_format(dict(band, num_format='#,##0.00')),
        'percent': wb.add_format(dict(grid, num_format='0.0%', italic=True)),
        'percent band': wb.add_format(dict(band, num_format='0.0%', italic=True)),
        'date': wb.add_format(dict(grid, num_format='d/m/yyyy', align='center')),
        'date band': wb.add_format(dict(band, num_format='d/m/yyyy', align='center')),
        'negative': wb.add_format(dict(grid, num_format='#,##0.00', font_color='#C00000')),
        'title': wb.add_format({'bold': True, 'font_size': 12, 'bg_color': '#DDEBF7', 'pattern': 1, 'top': 2,
                                'bottom': 2, 'left': 2, 'right': 2, 'align': 'center', 'valign': 'vcenter'}),
        'header': wb.add_format({'bold': True, 'bg_color': '#BDD7EE', 'pattern': 1, 'bottom': 5, 'left': 1,
                                 'right': 1, 'top': 1, 'text_wrap': True}),
        'total': wb.add_format({'bold': True, 'num_format': '#,##0.00', 'top': 1, 'bottom': 6, 'left': 3,
                                'right': 3, 'bg_color': '#FFF2CC', 'pattern': 1}),
    }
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
                ws.merge_range(r, 0, r, min(5, columns - 1), title, formats['title'])
            else:
                ws.write_string(r, 0, title, formats['title'])
            ws.set_row(r, 24)
            for c in range(6, columns):
                ws.write_string(r, c, 'Quantity %d' % (c - 5), formats['header'])
            continue
        if kind == 24:
            ws.write_string(r, 0, 'Total', formats['total'])
            if columns > 2:
                ws.merge_range(r, 1, r, 2, 'Section total', formats['total'])
            for c in range(3, columns):
                ws.write_number(r, c, 1000.0 + r * c, formats['total'])
            continue
        suffix = ' band' if r % 2 else ''
        for c in range(columns):
            if c == 0:
                ws.write_string(r, c, 'Item %05d' % (r + 1), formats['text' + suffix])
            elif c == 1:
                category = categories[(r * 7 + c) % len(categories)]
                if r % 50 == 7:
                    ws.write_rich_string(r, c, bold, category, ' (revised)', formats['text' + suffix])
                else:
                    ws.write_string(r, c, category, formats['text' + suffix])
            elif c % 5 == 2:
                ws.write_number(r, c, 45000 + (r * 3 + c) % 900, formats['date' + suffix])
            elif c % 5 == 3:
                ws.write_number(r, c, ((r + c) % 100) / 100.0, formats['percent' + suffix])
            elif c % 7 == 4 and r % 9 == 0:
                ws.write_number(r, c, -(r * 1.25 + c), formats['negative'])
            elif c % 6 == 5:
                ws.write_string(r, c, ['open', 'ordered', 'delivered', 'installed'][(r + c) % 4], formats['text' + suffix])
            else:
                ws.write_number(r, c, r * 1.5 + c, formats['number' + suffix])
    wb.close()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    write(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))


if __name__ == '__main__':
    main()
