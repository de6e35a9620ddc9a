#!/usr/bin/python3
"""A workbook with a border on every cell edge, and the digest of its imported drawing.

  bordered_workbook.py make WORKBOOK.xlsx
      writes the sheet "Grid", A1:L24: every cell has its own four borders in one of
      eight looks that change from cell to cell (thin, medium, thick, double, dashed,
      dotted, white, medium red), so that edges do not run on and width borders meet
      at corners in steps; a merged title, a hidden column and a hidden row, texts,
      fills and wrapped text.
  bordered_workbook.py digest DRAWING.dxf
      prints, for the table block of the drawing, the number of its entities by type,
      the digest of the set of its entities and the digest of their draw order. An
      entity is described by its type, layer, colour, linetype, lineweight, linetype
      scale and geometry (vertices with their widths, closed; a line's ends; a solid's
      corners; a text's contents, place, height and width).
"""
import collections
import hashlib
import sys

import ezdxf

ROWS, COLUMNS = 24, 12
# xlsxwriter's border style and colour of each look.
LOOKS = ((1, '#000000'), (2, '#404040'), (5, '#000000'), (6, '#000000'), (3, '#808080'), (4, '#808080'),
         (1, '#FFFFFF'), (2, '#C00000'))


def make(path):
    import xlsxwriter
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet('Grid')
    made = {}

    def look(r, c, **extra):
        key = ((r * 3 + c) % len(LOOKS), tuple(sorted(extra.items())))
        if key not in made:
            style, colour = LOOKS[key[0]]
            made[key] = wb.add_format(dict(extra, border=style, border_color=colour))
        return made[key]

    ws.set_column(0, 0, 14)
    ws.set_column(4, 4, None, None, {'hidden': True})
    ws.set_row(9, None, None, {'hidden': True})
    ws.set_row(5, 36)
    ws.merge_range(0, 0, 0, 5, 'Bordered', look(0, 0, bold=True, align='center', bg_color='#DDEBF7', pattern=1))
    for r in range(ROWS):
        for c in range(COLUMNS):
            if r == 0 and c <= 5:
                continue
            extra = {'bg_color': '#F2F2F2', 'pattern': 1} if (r + c) % 4 == 0 else {}
            if r == 5 and c == 1:
                ws.write_string(r, c, 'a long text that wraps in its cell', look(r, c, text_wrap=True, **extra))
            elif (r * 5 + c) % 3 == 0:
                ws.write_blank(r, c, None, look(r, c, **extra))
            else:
                ws.write_number(r, c, r * 10 + c, look(r, c, **extra))
    wb.close()


def describe(entity):
    d = entity.dxf
    kind = entity.dxftype()
    number = lambda v: '%.6f' % v
    parts = [kind, d.get('layer', ''), str(d.get('color', 256)), str(d.get('true_color', '')), d.get('linetype', ''),
             str(d.get('lineweight', '')), '%.6g' % d.get('ltscale', 1.0)]
    if kind == 'LWPOLYLINE':
        parts += ['w' + number(d.get('const_width', 0)), 'closed' if entity.closed else 'open']
        parts += [','.join(number(v) for v in vertex) for vertex in entity.get_points('xyseb')]
    elif kind == 'LINE':
        parts += [number(d.start.x), number(d.start.y), number(d.end.x), number(d.end.y)]
    elif kind == 'SOLID':
        parts += [number(getattr(d, 'vtx%d' % i).x) + ',' + number(getattr(d, 'vtx%d' % i).y) for i in range(4)]
    elif kind == 'MTEXT':
        parts += [entity.text, number(d.insert.x), number(d.insert.y), number(d.char_height), number(d.get('width', 0))]
    return '|'.join(parts)


def digest(path):
    doc = ezdxf.readfile(path)
    blocks = [block for block in doc.blocks if block.name.startswith('*A') and len(block) > 0]
    if len(blocks) != 1:
        sys.exit('expected one table block, found %d' % len(blocks))
    order = [describe(entity) for entity in blocks[0].entities_in_redraw_order()]
    kinds = collections.Counter(text.split('|')[0] for text in order)
    print(' '.join('%s=%d' % item for item in sorted(kinds.items())))
    print('set ' + hashlib.sha256('\n'.join(sorted(order)).encode()).hexdigest())
    print('order ' + hashlib.sha256('\n'.join(order).encode()).hexdigest())


def main():
    if len(sys.argv) == 3 and sys.argv[1] == 'make':
        make(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == 'digest':
        digest(sys.argv[2])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
