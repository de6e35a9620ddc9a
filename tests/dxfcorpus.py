#!/usr/bin/python3
"""Drawings written by another program (ezdxf), and the comparison of such a drawing
with the host's save of it.

  dxfcorpus.py make FOLDER [VERSION]  writes one drawing per DXF version (or the one named),
                                      prints their names
  dxfcorpus.py compare INPUT OUTPUT   exit code 0 when OUTPUT holds everything of INPUT

Each drawing holds every entity and object type the host keeps without modelling it,
besides the modelled ones, texts outside ASCII, an XRECORD tree, and records that
ezdxf cannot make (a proxy entity, a table style, a scale, a type no one knows yet)
added to its text.

The comparison: ezdxf's audit of OUTPUT finds no error; the entities and objects of
INPUT (counted by type) and their handles are all in OUTPUT; table records of INPUT
are all there by handle (the host may add a layer an entity names but the table lacks).
"""
import collections
import sys

import ezdxf

VERSIONS = ["R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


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
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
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
        build(version).saveas(name)
        with open(name, encoding="cp1252" if version < "R2007" else "utf-8") as f:
            text = f.read()
        text = add_records(text)
        with open(name, "w", encoding="cp1252" if version < "R2007" else "utf-8", newline="") as f:
            f.write(text)
        print(name)


def summary(doc):
    counts = collections.Counter()
    handles = set()
    tables = set()
    for entity in doc.entitydb.values():
        kind = entity.dxftype()
        if entity.dxf.handle is None:
            continue
        if kind in ("LAYER", "LTYPE", "STYLE", "DIMSTYLE", "APPID", "VPORT", "VIEW", "UCS", "BLOCK_RECORD",
                    "TABLE"):
            tables.add(entity.dxf.handle)
            continue
        counts[kind] += 1
        handles.add(entity.dxf.handle)
    return counts, handles, tables


def compare(input_path, output_path):
    source = ezdxf.readfile(input_path)
    saved = ezdxf.readfile(output_path)
    problems = []
    auditor = saved.audit()
    problems += ["audit: %s" % e.message for e in auditor.errors]
    counts_in, handles_in, tables_in = summary(source)
    counts_out, handles_out, tables_out = summary(saved)
    for kind in sorted(set(counts_in) | set(counts_out)):
        if counts_in[kind] != counts_out[kind]:
            problems.append("%s: %d in the input, %d in the output" % (kind, counts_in[kind], counts_out[kind]))
    if handles_in != handles_out:
        problems.append("handles lost: %s; handles added: %s" % (sorted(handles_in - handles_out)[:10],
                                                                  sorted(handles_out - handles_in)[:10]))
    texts_out = {e.dxf.handle: e.dxf.text for e in saved.entitydb.values() if e.dxf.hasattr("text")}
    for e in source.entitydb.values():
        if e.dxf.hasattr("text") and texts_out.get(e.dxf.handle) != e.dxf.text:
            problems.append("%s %s: text %r became %r" % (e.dxftype(), e.dxf.handle, e.dxf.text,
                                                          texts_out.get(e.dxf.handle)))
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
