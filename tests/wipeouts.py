#!/usr/bin/python3
"""Wipeouts as another program (ezdxf) sees them.

  wipeouts.py list FILE.dxf   one line per WIPEOUT of the drawing's blocks and spaces, in
                              file order: its boundary in world coordinates, closed, each
                              vertex "x,y" with four decimals
  wipeouts.py make FILE.dxf   writes a drawing with two wipeouts in model space as ezdxf
                              makes them: the triangle (0,0) (4,0) (2,3), and the rectangle
                              (10,0) to (16,2) given by two corners (boundary type 1)
"""
import sys

import ezdxf


def number(value):
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def list_wipeouts(path):
    doc = ezdxf.readfile(path)
    for block in doc.blocks:
        for entity in block:
            if entity.dxftype() == "WIPEOUT":
                print(" ".join("%s,%s" % (number(v.x), number(v.y)) for v in entity.boundary_path_wcs()))


def make(path):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    msp.add_wipeout([(0, 0), (4, 0), (2, 3)])
    rectangle = msp.add_wipeout([(10, 0), (16, 0), (16, 2), (10, 2)])
    rectangle.dxf.clipping_boundary_type = 1
    rectangle.set_boundary_path([(-0.5, -0.5), (0.5, 0.5)])
    doc.saveas(path)


if __name__ == "__main__":
    {"list": list_wipeouts, "make": make}[sys.argv[1]](sys.argv[2])
