#!/usr/bin/python3
"""Checks a DXF file the way the tests need it checked.

1. ezdxf reads it and its audit finds no error.
2. On the raw groups: handles are unique; owners (330), reactors and other object
   references resolve to handles of the file; every extended-data application is in the
   APPID table; 1002 braces balance; MText braces balance; binary chunks (310, 1004) hold
   at most 127 bytes in an even number of hex digits; 1000 strings hold at most 255 bytes.

Usage: /usr/bin/python3 dxfcheck.py FILE.dxf ...   Exit code 0 when clean, 1 otherwise.
"""
import sys


def read_groups(path):
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    groups = []
    for i in range(0, len(lines) - 1, 2):
        code = int(lines[i].strip())
        value = lines[i + 1]
        if value.endswith(b"\r"):
            value = value[:-1]
        groups.append((code, value, i + 1))
    if len(lines) % 2:
        raise ValueError("line %d: group code without a value" % len(lines))
    return groups


def records(groups):
    """Splits the groups into records, each beginning with its 0 group."""
    current = None
    for g in groups:
        if g[0] == 0:
            if current:
                yield current
            current = [g]
        elif current is not None:
            current.append(g)
    if current:
        yield current


def mtext_braces_balanced(text):
    depth = 0
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            i += 2
            continue
        if c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
            if depth < 0:
                return False
        i += 1
    return depth == 0


def check_raw(path):
    errors = []
    groups = read_groups(path)
    recs = list(records(groups))
    handles = {}
    section = None
    appids = set()
    objects = []
    for rec in recs:
        kind = rec[0][1].decode("utf-8").strip()
        if kind == "SECTION":
            section = rec[1][1].decode("utf-8").strip() if len(rec) > 1 else None
            continue
        if kind in ("ENDSEC", "EOF", "CLASS", "ENDTAB") or section == "HEADER":
            continue
        handle = None
        for code, value, line in rec[1:]:
            if code in (5, 105):
                handle = value.decode("ascii").strip().upper()
                break
            if code == 100:
                break
        if handle is None:
            errors.append("line %d: %s without a handle" % (rec[0][2], kind))
            continue
        if handle in handles:
            errors.append("line %d: handle %s also used at line %d" % (rec[0][2], handle, handles[handle]))
        handles[handle] = rec[0][2]
        if kind == "APPID":
            for code, value, line in rec[1:]:
                if code == 2:
                    appids.add(value.decode("utf-8").upper())
        objects.append((kind, rec))

    for kind, rec in objects:
        in_xdata = False
        app = None
        depth = 0
        mtext = []
        for code, value, line in rec[1:]:
            if code == 1001:
                if in_xdata and depth != 0:
                    errors.append("line %d: unbalanced 1002 braces in the data of %s" % (line, app))
                in_xdata = True
                depth = 0
                app = value.decode("utf-8")
                if app.upper() not in appids:
                    errors.append("line %d: application %s is not in the APPID table" % (line, app))
                continue
            if in_xdata:
                if code == 1002:
                    text = value.decode("utf-8")
                    depth += 1 if text == "{" else -1 if text == "}" else 0
                    if text not in ("{", "}"):
                        errors.append("line %d: 1002 control string %r" % (line, text))
                    if depth < 0:
                        errors.append("line %d: 1002 \"}\" closes no list" % line)
                        depth = 0
                elif code == 1000 and len(value) > 255:
                    errors.append("line %d: 1000 string of %d bytes" % (line, len(value)))
                elif code == 1004:
                    check_chunk(errors, line, code, value)
                continue
            if 330 <= code <= 369:
                target = value.decode("ascii").strip().upper()
                if target not in ("0", "") and target not in handles:
                    errors.append("line %d: group %d refers to handle %s, which the file lacks" % (line, code, target))
            elif 310 <= code <= 319:
                check_chunk(errors, line, code, value)
            if kind == "MTEXT" and code in (1, 3):
                mtext.append(value.decode("utf-8"))
        if in_xdata and depth != 0:
            errors.append("line %d: unbalanced 1002 braces in the data of %s" % (rec[0][2], app))
        if kind == "MTEXT" and not mtext_braces_balanced("".join(mtext)):
            errors.append("line %d: MTEXT with unbalanced braces" % rec[0][2])
    return errors


def check_chunk(errors, line, code, value):
    if len(value) % 2:
        errors.append("line %d: binary group %d with an odd number of hex digits" % (line, code))
    if len(value) > 254:
        errors.append("line %d: binary group %d of %d bytes (at most 127)" % (line, code, len(value) // 2))


def check_ezdxf(path):
    import ezdxf
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    return ["ezdxf audit: %s" % e.message for e in auditor.errors] + \
           ["ezdxf audit fixed: %s" % f.message for f in auditor.fixes]


def main(paths):
    failed = False
    for path in paths:
        errors = []
        for check in (check_raw, check_ezdxf):
            try:
                errors += check(path)
            except Exception as e:  # a file the check cannot even read
                errors.append("%s: %s" % (type(e).__name__, e))
        for e in errors:
            print("%s: %s" % (path, e))
        failed = failed or bool(errors)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
