#!/usr/bin/python3
"""Compiles a module's interface description (.idl) into the header of its interfaces
and its type library, as the interface compiler of the platform does:

    midl.py --header OUT_i.h --tlb OUT.tlb FILE.idl

The description may hold interfaces derived from IDispatch (methods returning HRESULT,
with [id(n)] and [helpstring("...")], parameters [in], [out], [out, retval], [lcid])
and one library with coclasses. Parameter types: BSTR, long, short, VARIANT_BOOL,
double, VARIANT, IUnknown*, IDispatch* and interfaces derived from IDispatch (by
pointer), each optionally one pointer level deeper for out parameters.

The type library is the platform's own binary form (read by LoadTypeLib), little
endian: "GMTL", version 1, then the library and its types; every text is a count of
UTF-16 units and the units.
"""
import re
import struct
import sys

VT = {'short': 2, 'long': 3, 'double': 5, 'BSTR': 8, 'IDispatch': 9, 'VARIANT_BOOL': 11, 'VARIANT': 12, 'IUnknown': 13,
      'HRESULT': 25}
CPP = {'short': 'SHORT', 'long': 'LONG', 'double': 'DOUBLE', 'BSTR': 'BSTR', 'VARIANT_BOOL': 'VARIANT_BOOL',
       'VARIANT': 'VARIANT'}
PARAMFLAG = {'in': 1, 'out': 2, 'lcid': 4, 'retval': 8}


class IdlError(Exception):
    pass


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    return re.sub(r'//[^\n]*', ' ', text)


def parse_attributes(text):
    """'uuid(X), helpstring("a, b"), dual' -> list of (name, argument or None)."""
    attributes = []
    for match in re.finditer(r'\s*([A-Za-z_]+)\s*(?:\(\s*("(?:[^"\\]|\\.)*"|[^)]*)\s*\))?\s*(?:,|$)', text):
        name, argument = match.group(1), match.group(2)
        if argument is not None and argument.startswith('"'):
            argument = argument[1:-1]
        attributes.append((name, argument))
    return attributes


def attribute(attributes, name, default=None):
    for key, value in attributes:
        if key == name:
            return value if value is not None else True
    return default


def parse_guid(text, where):
    if not text or not re.fullmatch(r'[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}', text.strip()):
        raise IdlError('%s: a uuid(...) is expected' % where)
    return text.strip().upper()


def guid_bytes(text):
    parts = text.split('-')
    data4 = bytes.fromhex(parts[3] + parts[4])
    return struct.pack('<IHH', int(parts[0], 16), int(parts[1], 16), int(parts[2], 16)) + data4


def parse_type(text, interfaces, where):
    """'IPictureDisp**' -> (VARTYPE of the value, pointer depth beyond the value, C++ type)."""
    match = re.fullmatch(r'\s*([A-Za-z_][A-Za-z_0-9]*)\s*(\**)\s*', text)
    if not match:
        raise IdlError('%s: unknown type %r' % (where, text))
    name, stars = match.group(1), len(match.group(2))
    if name in ('IDispatch', 'IUnknown') or name in interfaces or name == 'IPictureDisp':
        if stars < 1:
            raise IdlError('%s: an interface is passed by pointer' % where)
        vt = VT['IUnknown'] if name == 'IUnknown' else VT['IDispatch']
        return vt, stars - 1, name + '*' * stars
    if name not in VT or name == 'HRESULT':
        raise IdlError('%s: unknown type %r' % (where, name))
    return VT[name], stars, CPP[name] + '*' * stars


def split_top(text, separator):
    parts, depth, current, quoted = [], 0, '', False
    for ch in text:
        if ch == '"':
            quoted = not quoted
        if not quoted:
            if ch in '[(':
                depth += 1
            elif ch in '])':
                depth -= 1
            elif ch == separator and depth == 0:
                parts.append(current)
                current = ''
                continue
        current += ch
    if current.strip():
        parts.append(current)
    return parts


def parse(text, path):
    text = strip_comments(text)
    interfaces, library = [], None
    pos = 0
    block = re.compile(r'\[([^\]]*)\]\s*(interface|library)\s+([A-Za-z_][A-Za-z_0-9]*)\s*(?::\s*([A-Za-z_][A-Za-z_0-9]*))?\s*\{')
    names = set(re.findall(r'interface\s+([A-Za-z_][A-Za-z_0-9]*)\s*:', text))
    while True:
        match = block.search(text, pos)
        if not match:
            break
        attributes, kind, name, base = parse_attributes(match.group(1)), match.group(2), match.group(3), match.group(4)
        depth, end = 1, match.end()
        while depth:
            if end >= len(text):
                raise IdlError('%s: %s %s is not closed' % (path, kind, name))
            depth += {'{': 1, '}': -1}.get(text[end], 0)
            end += 1
        body = text[match.end():end - 1]
        pos = end
        where = '%s: %s %s' % (path, kind, name)
        if kind == 'interface':
            if base != 'IDispatch':
                raise IdlError('%s: only interfaces derived from IDispatch are described' % where)
            methods = []
            for declaration in split_top(body, ';'):
                declaration = declaration.strip()
                if not declaration:
                    continue
                m = re.fullmatch(r'\[([^\]]*)\]\s*HRESULT\s+([A-Za-z_][A-Za-z_0-9]*)\s*\((.*)\)', declaration, flags=re.S)
                if not m:
                    raise IdlError('%s: cannot read %r' % (where, declaration))
                method_attributes = parse_attributes(m.group(1))
                dispid = attribute(method_attributes, 'id')
                if dispid is None:
                    raise IdlError('%s: method %s has no id' % (where, m.group(2)))
                params = []
                for parameter in split_top(m.group(3), ','):
                    parameter = parameter.strip()
                    if not parameter or parameter == 'void':
                        continue
                    p = re.fullmatch(r'(?:\[([^\]]*)\])?\s*(.*?)\s*([A-Za-z_][A-Za-z_0-9]*)', parameter, flags=re.S)
                    if not p:
                        raise IdlError('%s: cannot read parameter %r' % (where, parameter))
                    flags = 0
                    for key, _ in parse_attributes(p.group(1) or 'in'):
                        flags |= PARAMFLAG.get(key, 0)
                    vt, depth_, cpp = parse_type(p.group(2), names, '%s.%s' % (where, m.group(2)))
                    if flags & PARAMFLAG['out'] and depth_ < 1:
                        raise IdlError('%s.%s: an out parameter is a pointer' % (where, m.group(2)))
                    params.append(dict(name=p.group(3), flags=flags, vt=vt, depth=depth_, cpp=cpp))
                methods.append(dict(name=m.group(2), dispid=int(dispid, 0), help=attribute(method_attributes, 'helpstring', ''),
                                    params=params))
            interfaces.append(dict(name=name, guid=parse_guid(attribute(attributes, 'uuid'), where),
                                   help=attribute(attributes, 'helpstring', ''), dual=bool(attribute(attributes, 'dual')),
                                   methods=methods))
        else:
            version = attribute(attributes, 'version', '1.0').split('.')
            coclasses = []
            for m in re.finditer(r'\[([^\]]*)\]\s*coclass\s+([A-Za-z_][A-Za-z_0-9]*)\s*\{(.*?)\}', body, flags=re.S):
                implements = []
                for i in re.finditer(r'(?:\[([^\]]*)\])?\s*interface\s+([A-Za-z_][A-Za-z_0-9]*)\s*;', m.group(3)):
                    if i.group(2) not in names:
                        raise IdlError('%s: coclass %s names an unknown interface %s' % (where, m.group(2), i.group(2)))
                    implements.append(dict(name=i.group(2), default=bool(attribute(parse_attributes(i.group(1) or ''), 'default'))))
                coclass_attributes = parse_attributes(m.group(1))
                coclasses.append(dict(name=m.group(2), guid=parse_guid(attribute(coclass_attributes, 'uuid'), where),
                                      help=attribute(coclass_attributes, 'helpstring', ''), implements=implements))
            library = dict(name=name, guid=parse_guid(attribute(attributes, 'uuid'), where),
                           major=int(version[0]), minor=int(version[1]) if len(version) > 1 else 0,
                           lcid=int(attribute(attributes, 'lcid', '0'), 0), help=attribute(attributes, 'helpstring', ''),
                           coclasses=coclasses)
    if library is None:
        raise IdlError('%s: no library' % path)
    return interfaces, library


def text_bytes(text):
    units = text.encode('utf-16-le')
    return struct.pack('<I', len(units) // 2) + units


def write_tlb(interfaces, library):
    out = bytearray(b'GMTL' + struct.pack('<I', 1))
    out += guid_bytes(library['guid']) + struct.pack('<HHI', library['major'], library['minor'], library['lcid'])
    out += text_bytes(library['name']) + text_bytes(library['help'])
    index = {i['name']: n for n, i in enumerate(interfaces)}
    out += struct.pack('<I', len(interfaces) + len(library['coclasses']))
    for i in interfaces:
        out += struct.pack('<B', 1) + guid_bytes(i['guid']) + text_bytes(i['name']) + text_bytes(i['help'])
        out += struct.pack('<BI', 1 if i['dual'] else 0, len(i['methods']))
        for m in i['methods']:
            out += struct.pack('<i', m['dispid']) + text_bytes(m['name']) + text_bytes(m['help'])
            out += struct.pack('<I', len(m['params']))
            for p in m['params']:
                out += text_bytes(p['name']) + struct.pack('<HHB', p['flags'], p['vt'], p['depth'])
    for c in library['coclasses']:
        out += struct.pack('<B', 2) + guid_bytes(c['guid']) + text_bytes(c['name']) + text_bytes(c['help'])
        out += struct.pack('<I', len(c['implements']))
        for i in c['implements']:
            out += struct.pack('<IB', index[i['name']], 1 if i['default'] else 0)
    return bytes(out)


def write_header(interfaces, library, source):
    lines = ['// Written by platform/tools/midl/midl.py from %s: do not edit.' % source, '#pragma once',
             '#include <comdef.h>', '#include <ocidl.h>', '']
    for i in interfaces:
        lines.append('struct %s;' % i['name'])
        lines.append('DECLARE_UUIDOF(%s, "%s");' % (i['name'], i['guid']))
    lines.append('')
    lines.append('inline constexpr GUID LIBID_%s = gm::detail::GuidFromText("%s");' % (library['name'], library['guid']))
    for c in library['coclasses']:
        lines.append('inline constexpr CLSID CLSID_%s = gm::detail::GuidFromText("%s");' % (c['name'], c['guid']))
    for i in interfaces:
        lines.append('inline constexpr IID IID_%s = gm::detail::GuidFromText("%s");' % (i['name'], i['guid']))
    for i in interfaces:
        lines += ['', 'struct %s : public IDispatch {' % i['name']]
        for m in i['methods']:
            params = ', '.join('%s %s' % (p['cpp'], p['name']) for p in m['params'])
            lines.append('  STDMETHOD(%s)(%s) PURE;' % (m['name'], params))
        lines.append('};')
    return '\n'.join(lines) + '\n'


def main(argv):
    args = {'--header': None, '--tlb': None}
    sources = []
    i = 1
    while i < len(argv):
        if argv[i] in args and i + 1 < len(argv):
            args[argv[i]] = argv[i + 1]
            i += 2
        else:
            sources.append(argv[i])
            i += 1
    if len(sources) != 1 or not args['--header'] or not args['--tlb']:
        sys.stderr.write('usage: midl.py --header OUT_i.h --tlb OUT.tlb FILE.idl\n')
        return 2
    try:
        with open(sources[0], encoding='utf-8') as f:
            interfaces, library = parse(f.read(), sources[0])
    except (IdlError, OSError) as error:
        sys.stderr.write('midl: %s\n' % error)
        return 1
    for path, data in ((args['--header'], write_header(interfaces, library, sources[0].split('/')[-1]).encode()),
                       (args['--tlb'], write_tlb(interfaces, library))):
        with open(path + '.tmp', 'wb') as f:
            f.write(data)
        import os
        os.replace(path + '.tmp', path)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
