#!/usr/bin/python3
"""The check of a drawing imported from the drawings fixture (tests/fixtures/xlsx/make_fixtures.py).

  drawing_objects.py check DRAWING.dxf
      checks that the one table block holds the sheet's drawing objects where the
      workbook has them, measured in points from the area's top-left corner (A1): the
      rectangle with "Hi", the flowchart circle with "C", the group as one metafile
      block, the elbow connector, the flat freeform as a line, the turned rounded
      rectangle, the arc, one picture for the two stacked ones, the chart as a picture,
      the form controls' captions; the hidden shape is not drawn. Prints what differs;
      exit code 1 then.

Columns are 48 points wide and rows 15 points high; y runs downwards in the workbook and
upwards in the drawing.
"""
import os
import sys

import ezdxf

import script_command

TOLERANCE = 0.6  # points


def near(a, b):
    return abs(a - b) <= TOLERANCE


def check(drawing):
    problems = []
    doc = ezdxf.readfile(drawing)
    inserts = list(doc.modelspace().query("INSERT"))
    if len(inserts) != 1:
        return [f"{len(inserts)} block references, not 1"]
    block = doc.blocks[inserts[0].dxf.name]
    closed = [e for e in block.query("LWPOLYLINE") if e.closed]

    # The rectangle B2:D3 (48..144 x 15..45) sets the scale: drawing units per point.
    rectangles = [e for e in closed if len(e) == 4]
    scale = None
    for e in rectangles:
        xs = [p[0] for p in e.get_points()]
        ys = [p[1] for p in e.get_points()]
        s = (max(xs) - min(xs)) / 96
        if s > 0 and abs(min(xs) / s - 48) < TOLERANCE and abs(max(ys) / s + 15) < TOLERANCE and \
                abs(min(ys) / s + 45) < TOLERANCE:
            scale = s
    if scale is None:
        return ["no rectangle at B2:D3 (48, 15, 96 x 30 points)"]

    def pt(v):
        """A drawing point in workbook points: x right, y down."""
        return v[0] / scale, -v[1] / scale

    texts = {}
    for e in block.query("MTEXT"):
        texts[e.plain_text().strip()] = pt(e.dxf.insert)
    for caption, where in (("Hi", (96, 30)), ("C", (216, 37.5))):
        at = texts.get(caption)
        if not at or not (near(at[0], where[0]) and near(at[1], where[1])):
            problems.append(f"text {caption!r} at {at}, not at {where}")
    for caption in ("Press", "Tick", "Cherry", "Pick", "Group", "Note"):
        if caption not in texts:
            problems.append(f"form control caption {caption!r} missing among {sorted(texts)}")

    ellipses = [(pt(e.dxf.center), e) for e in block.query("ELLIPSE")]
    if not any(near(c[0], 216) and near(c[1], 37.5) for c, _ in ellipses):
        problems.append(f"no circle centred at (216, 37.5); ellipses at {[c for c, _ in ellipses]}")
    # The arc lies in its rectangle E16:G18 (192..288 x 225..255).
    arcs = [e for _, e in ellipses if abs(e.dxf.end_param - e.dxf.start_param) < 6.28]
    inside = []
    for e in arcs:
        points = [pt(v) for v in e.vertices([e.dxf.start_param, e.dxf.end_param])]
        inside.append(all(192 - TOLERANCE <= x <= 288 + TOLERANCE and 225 - TOLERANCE <= y <= 255 + TOLERANCE
                          for x, y in points))
    if inside != [True]:
        problems.append(f"not one arc in E16:G18: {inside}")

    metafiles = [pt(e.dxf.insert) for e in block.query("INSERT")]
    if not any(near(x, 48) and near(y, 75) for x, y in metafiles):
        problems.append(f"the group is no metafile block at (48, 75): inserts at {metafiles}")

    open_lines = []
    for e in block.query("LWPOLYLINE"):
        if not e.closed:
            open_lines.append([pt(p) for p in e.get_points()])
    for e in block.query("LINE"):
        open_lines.append([pt(e.dxf.start), pt(e.dxf.end)])
    if not any(len(points) == 2 and sorted(near(x, 48) or near(x, 144) for x, _ in points) == [True, True] and
               all(near(y, 180) for _, y in points) for points in open_lines):
        problems.append("the flat freeform is no line from (48, 180) to (144, 180)")
    if not any(len(points) == 4 and all(48 - TOLERANCE <= x <= 144 + TOLERANCE and (near(y, 135) or near(y, 165))
                                        for x, y in points) for points in open_lines):
        problems.append("the elbow connector is no path of four points between rows 135 and 165")

    turned = [e for e in closed if len(e) == 8]
    centres = [(sum(pt(p)[0] for p in e.get_points()) / 8, sum(pt(p)[1] for p in e.get_points()) / 8) for e in turned]
    if not any(near(x, 240) and near(y, 150) for x, y in centres):
        problems.append(f"no rounded rectangle centred at (240, 150): {centres}")
    hidden = [e for e in rectangles if any(near(pt(p)[0], 192) and near(pt(p)[1], 195) for p in e.get_points())]
    if hidden:
        problems.append("the hidden shape is drawn")

    images = []
    for e in block.query("IMAGE"):
        width = e.dxf.u_pixel[0] * e.dxf.image_size[0] / scale
        height = e.dxf.v_pixel[1] * e.dxf.image_size[1] / scale
        x, bottom = pt(e.dxf.insert)
        images.append((round(x, 1), round(bottom - height, 1), round(width, 1), round(height, 1)))
        if not os.path.exists(e.image_def.dxf.filename):
            problems.append(f"the image file {e.image_def.dxf.filename!r} is not there")
    # One picture for the two stacked at H2 (20 x 10 pixels), the chart at H10.
    if sorted(images) != [(336.0, 15.0, 15.0, 7.5), (336.0, 135.0, 300.0, 150.0)]:
        problems.append(f"images (left, top, width, height) {sorted(images)}")
    return problems


if __name__ == "__main__":
    sys.exit(script_command.run(__doc__, check))
