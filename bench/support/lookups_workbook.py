#!/usr/bin/python3
"""Writes a workbook of COUNT entries of one kind for the lookup benchmarks:
  names    the names Name1 ... NameCOUNT, each referring to its own cell of Sheet1;
  merges   the merged areas A1:B1 ... ACOUNT:BCOUNT, one per row;
  formats  the cells A1 ... ACOUNT, each with a format of its own (a fill colour of its own).

Usage: lookups_workbook.py OUTPUT.xlsx KIND COUNT
"""
import sys

import xlsxwriter


def main():
    output, kind, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    wb = xlsxwriter.Workbook(output)
    ws = wb.add_worksheet('Sheet1')
    if kind == 'names':
        for i in range(1, count + 1):
            wb.define_name('Name%d' % i, '=Sheet1!$A$%d' % i)
            ws.write_number(i - 1, 0, i)
    elif kind == 'merges':
        for i in range(count):
            ws.merge_range(i, 0, i, 1, 'Row %d' % (i + 1))
    elif kind == 'formats':
        for i in range(count):
            ws.write_number(i, 0, i, wb.add_format({'bg_color': '#%06X' % (i * 97 % 0xFFFFFF), 'pattern': 1}))
    else:
        sys.exit('unknown kind ' + kind)
    wb.close()


main()
