#!/usr/bin/python3
"""A drawing whose blocks insert themselves, written by ezdxf: block A inserts B and B
inserts A; block SELF inserts itself (at half its size). Model space inserts A and SELF
and holds a line of its own.

Usage: cyclic_blocks.py PATH
"""
import sys

import ezdxf


def main():
    doc = ezdxf.new("R2010")
    a = doc.blocks.new("A")
    a.add_line((0, 0), (10, 0))
    a.add_blockref("B", (0, 5))
    b = doc.blocks.new("B")
    b.add_line((0, 0), (0, 10))
    b.add_blockref("A", (20, 0))
    self_block = doc.blocks.new("SELF")
    self_block.add_circle((0, 0), 5)
    self_block.add_blockref("SELF", (10, 0), dxfattribs={"xscale": 0.5, "yscale": 0.5})
    msp = doc.modelspace()
    msp.add_blockref("A", (0, 0))
    msp.add_blockref("SELF", (50, 0))
    msp.add_line((0, -10), (60, -10))
    doc.saveas(sys.argv[1])


if __name__ == "__main__":
    main()
