#!/usr/bin/python3
"""Drawings written by another program (ezdxf), and the comparison of such a drawing
with the host's save of it.

  dxfcorpus.py make FOLDER [VERSION]  writes one drawing per DXF version (or the one named),
                                      prints their names
  dxfcorpus.py compare INPUT OUTPUT   exit code 0 when OUTPUT holds everything of INPUT

Each drawing of R2000 and later holds every entity and object type the host keeps
without modelling it, besides the modelled ones, texts outside ASCII, an XRECORD tree,
and records that ezdxf cannot make (a proxy entity, a table style, a scale, a type no
one knows yet) added to its text. The R12 drawings (with handles and without) hold what
R12 can: no subclasses, owners, block records or objects.

The comparison covers what the input file holds itself (ezdxf makes up the objects an R12
file lacks): ezdxf's audit of OUTPUT finds no error the input has not; the entities and
objects of INPUT (counted by type) and their handles are all in OUTPUT (an R12 drawing
gains the dictionaries and layouts of a new drawing); texts are unchanged; table records
of INPUT are all there, by handle or, in a file without handles, by name (the host may
add a layer an entity names but the table lacks).
"""
import collections
import sys

import ezdxf
from ezdxf.math import Vec2
from ezdxf.render import mleader

VERSIONS = ["R12", "R12-nohandles", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]
TABLE_TYPES = ("LAYER", "LTYPE", "STYLE", "DIMSTYLE", "APPID", "VPORT", "VIEW", "UCS", "BLOCK_RECORD", "TABLE")


def build_r12(handles):
    """What R12 can hold: no subclasses, owners, block records or objects; with or
    without handles ($HANDLING)."""
    doc = ezdxf.new("R12", setup=True)
    doc.header["$HANDLING"] = 1 if handles else 0
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0)).set_xdata("ACAD", [(1000, "extended data")])
    msp.add_point((1, 1))
    msp.add_circle((3, 3), 1, dxfattribs={"layer": "NOT_IN_TABLE_YET"})
    msp.add_arc((0, 0), 1, 0, 90)
    msp.add_solid([(0, 0), (1, 0), (1, 1)])
    msp.add_trace([(0, 0), (1, 0), (1, 1), (0, 1)])
    msp.add_3dface([(0, 0), (1, 0), (1, 1), (0, 1)])
    msp.add_text("héllo wörld")
    msp.add_shape("X", (2, 2))
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)])
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    msp.add_polyface().append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    msp.add_polymesh((2, 2))
    block = doc.blocks.new("B1")
    block.add_circle((0, 0), 1)
    block.add_attdef("TAG", (0, 0))
    msp.add_blockref("B1", (5, 5)).add_attrib("TAG", "valué", (5, 5))
    grid = msp.add_blockref("B1", (20, 0))
    grid.dxf.column_count, grid.dxf.row_count, grid.dxf.column_spacing, grid.dxf.row_spacing = 2, 3, 2, 2
    msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0), dimstyle="EZDXF").render()
    paper = doc.layout()
    paper.add_line((0, 0), (5, 5))
    paper.add_viewport(center=(5, 5), size=(4, 4), view_center_point=(0, 0), view_height=10)
    return doc


def build(version):
    doc = ezdxf.new(version, setup=True)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    msp.add_point((1, 1))
    msp.add_spline([(0, 0), (1, 2), (3, 1), (5, 4)])
    msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0)).render()
    msp.add_leader([(0, 0), (2, 2), (4, 2)])
    block = doc.blocks.new("B1")
    block.add_circle((0, 0), 1)
    block.add_attdef("TAG", (0, 0))
    msp.add_blockref("B1", (5, 5)).add_attrib("TAG", "valué", (5, 5))
    grid = msp.add_blockref("B1", (20, 0))  # a multiple insert
    grid.dxf.column_count, grid.dxf.row_count, grid.dxf.column_spacing, grid.dxf.row_spacing = 2, 3, 2, 2
    if version >= "R2007":  # ezdxf writes multileaders from this version on
        leader = msp.add_multileader_block(style="Standard")
        leader.set_content(name="B1")
        leader.add_leader_line(mleader.ConnectionSide.left, [Vec2(-5, 5)])
        leader.build(insert=Vec2(10, 10))
        note = msp.add_multileader_mtext("Standard")
        note.set_content("leader text")
        note.add_leader_line(mleader.ConnectionSide.left, [Vec2(-2, 2)])
        note.build(insert=Vec2(0, 0))
    msp.add_3dface([(0, 0), (1, 0), (1, 1), (0, 1)])
    msp.add_solid([(0, 0), (1, 0), (1, 1)])
    msp.add_trace([(0, 0), (1, 0), (1, 1), (0, 1)])
    msp.add_ray((0, 0), (1, 1))
    msp.add_xline((0, 0), (1, 0))
    msp.new_entity("REGION", {})
    mesh = msp.add_mesh()
    with mesh.edit_data() as data:
        data.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0)]
        data.faces = [(0, 1, 2)]
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)])
    msp.add_polyline2d([(0, 0, 0.5, 0.25, 1), (4, 0, 0, 0, 0), (4, 4)], format="xyseb", close=True)
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    msp.add_polyface().append_faces([[(0, 0, 0), (1, 0, 0), (1, 1, 0)], [(1, 0, 0), (1, 1, 0), (2, 1, 1), (2, 0, 1)]])
    grid = msp.add_polymesh((2, 3), dxfattribs={"flags": 16 | 32})
    for m in range(2):
        for n in range(3):
            grid.set_mesh_vertex((m, n), (m, n, m * n))
    msp.add_lwpolyline([(0, 0), (1, 1), (2, 0)])
    msp.add_text("héllo wörld")
    msp.add_mtext("multi\\Pline")
    msp.add_ellipse((0, 0), (2, 0), 0.5)
    msp.add_arc((0, 0), 1, 0, 90)
    msp.add_circle((3, 3), 1, dxfattribs={"layer": "NOT_IN_TABLE_YET"})
    hatch = msp.add_hatch()
    hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)])
    doc.layout("Layout1").add_viewport(center=(5, 5), size=(4, 4), view_center_point=(0, 0), view_height=10)
    tree = doc.rootdict.add_new_dict("GM_TREE")
    tree.add_xrecord("REC").reset([(1, "a"), (40, 1.5), (70, 3)])
    tree.add_new_dict("SUB").add_xrecord("R2").reset([(1, "b")])
    settings = doc.objects.new_entity("PLOTSETTINGS", {"owner": tree.dxf.handle})
    tree["PLOT"] = settings
    return doc


def handle_of_first(text, record, section):
    start = text.index("\n" + section + "\n")
    at = text.index("\n" + record + "\n", start)
    lines = text[at:].split("\n")
    for i in range(1, len(lines) - 1):
        if lines[i].strip() == "5":
            return lines[i + 1].strip()
    raise ValueError("no handle")


def add_records(text):
    """Adds records ezdxf does not make, before the ENTITIES and OBJECTS sections end."""
    msp = None
    lines = text.split("\n")
    for i in range(len(lines) - 4):
        if lines[i].strip() == "BLOCK_RECORD" and lines[i - 1].strip() == "0":
            block = lines[i:i + 40]
            for k in range(len(block) - 1):
                if block[k].strip() == "2" and block[k + 1].strip().upper() == "*MODEL_SPACE":
                    msp = [block[j + 1].strip() for j in range(len(block) - 1) if block[j].strip() == "5"][0]
                    break
        if msp:
            break
    root = handle_of_first(text, "DICTIONARY", "OBJECTS")
    entity = ["0", "ACAD_PROXY_ENTITY", "5", "FFF0", "330", msp, "100", "AcDbEntity", "8", "0",
              "100", "AcDbProxyEntity", "90", "498", "91", "500", "95", "0", "70", "0", "92", "0", "93", "0"]
    objects = ["0", "TABLESTYLE", "5", "FFF1", "330", root, "100", "AcDbTableStyle", "3", "Standard", "70", "0",
               "0", "SCALE", "5", "FFF2", "330", root, "100", "AcDbScale", "70", "0", "300", "1:2",
               "140", "1.0", "141", "2.0", "290", "0",
               "0", "GM_FUTURE_OBJECT", "5", "FFF3", "102", "{GM_APP", "1", "app data", "102", "}",
               "330", root, "100", "AcDbFutureThing", "1", "not known yet", "40", "2.5"]
    cls = ["0", "CLASS", "1", "GM_FUTURE_OBJECT", "2", "AcDbFutureThing", "3", "Gridmere test", "90", "0",
           "280", "0", "281", "0"]

    def insert_before_end(text, section, records):
        start = text.index("\n" + section + "\n")
        end = text.index("\nENDSEC", start)
        end = text.rindex("\n", 0, end)  # the "  0" line before ENDSEC
        return text[:end + 1] + "\n".join(records) + "\n" + text[end + 1:]

    text = insert_before_end(text, "ENTITIES", entity)
    text = insert_before_end(text, "OBJECTS", objects)
    text = insert_before_end(text, "CLASSES", cls)
    # The next free handle lies above the added records.
    lines = text.split("\n")
    at = lines.index("$HANDSEED")
    lines[at + 2] = "10000"
    return "\n".join(lines)


def make(folder, versions):
    for version in versions:
        name = "%s/ezdxf-%s.dxf" % (folder, version)
        if version.startswith("R12"):
            build_r12(version == "R12").saveas(name)
            print(name)
            continue
        build(version).saveas(name)
        with open(name, encoding="cp1252" if version < "R2007" else "utf-8") as f:
            text = f.read()
        text = add_records(text)
        with open(name, "w", encoding="cp1252" if version < "R2007" else "utf-8", newline="") as f:
            f.write(text)
        print(name)


def raw_handles(path):
    """The handles a file itself holds (ezdxf makes up objects an R12 file lacks)."""
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").splitlines()
    handles, section, record, dimstyle, seen_marker = set(), None, None, False, False
    for i in range(0, len(lines) - 1, 2):
        code, value = int(lines[i]), lines[i + 1].strip()
        if code == 0:
            record, dimstyle, seen_marker = value, value == "DIMSTYLE", False
        elif code == 2 and record == "SECTION":
            section, record = value, None
        elif code == 100:
            seen_marker = True
        elif section not in ("HEADER", "CLASSES") and not seen_marker and record is not None and (
                code == 105 or (code == 5 and not dimstyle)):
            handles.add(value.upper())
            record = None  # the first handle group only
    return handles


def drawing_entities(doc):
    """Every entity of every block and space, with block markers, attributes, vertices
    and sequence ends."""
    for block in doc.blocks:
        yield block.block
        yield block.endblk
        for e in block:
            yield e
            kind = e.dxftype()
            for sub in e.attribs if kind == "INSERT" else e.vertices if kind == "POLYLINE" else []:
                yield sub
            if getattr(e, "seqend", None) is not None:
                yield e.seqend


def summary(doc, raw):
    """Counts by type, handles, table records and texts of what the file holds: the
    objects of its handles, or where it has none, its entities and table records."""
    if raw:
        objs = [e for h, e in doc.entitydb.items() if h in raw]
    else:
        objs = list(drawing_entities(doc)) + [r for t in (doc.layers, doc.linetypes, doc.styles, doc.dimstyles,
                                                           doc.appids, doc.viewports, doc.views, doc.ucs)
                                              for r in t]
    counts, handles, tables, texts = collections.Counter(), set(), set(), collections.Counter()
    for e in objs:
        kind = e.dxftype()
        if kind in TABLE_TYPES:
            tables.add(e.dxf.handle if raw else (kind, e.dxf.name.upper()))
            continue
        counts[kind] += 1
        handles.add(e.dxf.handle)
        if e.dxf.hasattr("text"):
            texts[(e.dxf.handle if raw else kind, e.dxf.text)] += 1
    return counts, handles, tables, texts


def compare(input_path, output_path):
    source = ezdxf.readfile(input_path)
    saved = ezdxf.readfile(output_path)
    legacy = source.dxfversion == "AC1009"
    raw_in = raw_handles(input_path)
    problems = []
    # Faults the input has already (another program's invalid names) are not the host's.
    known = {e.message for e in source.audit().errors}
    problems += ["audit: %s" % e.message for e in saved.audit().errors if e.message not in known]
    counts_in, handles_in, tables_in, texts_in = summary(source, raw_in)
    counts_out, handles_out, tables_out, texts_out = summary(saved, raw_handles(output_path) if raw_in else set())
    for kind in sorted(set(counts_in) | set(counts_out)):
        # An R12 drawing gains the dictionaries and layouts of a new drawing.
        if legacy and kind in ("DICTIONARY", "LAYOUT") and not counts_in[kind]:
            continue
        if counts_in[kind] != counts_out[kind]:
            problems.append("%s: %d in the input, %d in the output" % (kind, counts_in[kind], counts_out[kind]))
    if raw_in and not (handles_in <= handles_out if legacy else handles_in == handles_out):
        problems.append("handles lost: %s; handles added: %s" % (sorted(handles_in - handles_out)[:10],
                                                                  sorted(handles_out - handles_in)[:10]))
    for key, count in texts_in.items():
        if texts_out[key] != count:
            problems.append("text %r: %d in the input, %d in the output" % (key, count, texts_out[key]))
    if not tables_in <= tables_out:
        problems.append("table records lost: %s" % sorted(tables_in - tables_out)[:10])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) in (3, 4) and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3:] or VERSIONS)
    elif len(sys.argv) == 4 and sys.argv[1] == "compare":
        sys.exit(compare(sys.argv[2], sys.argv[3]))
    else:
        print(__doc__)
        sys.exit(2)
