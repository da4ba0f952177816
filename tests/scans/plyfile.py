"""PLY files read and written with struct alone, after Greg Turk's PLY
format: the tests' own view of the format, independent of the program's."""

import struct

TYPES = {"char": "b", "int8": "b", "uchar": "B", "uint8": "B", "short": "h", "int16": "h",
         "ushort": "H", "uint16": "H", "int": "i", "int32": "i", "uint": "I", "uint32": "I",
         "float": "f", "float32": "f", "double": "d", "float64": "d"}


class PlyFile:
    """A PLY file taken apart: header lines (with their line ends), the
    elements, and per element its records, each a list of
    (property name, raw bytes or text, value)."""

    def __init__(self, data):
        self.data = data
        end = data.index(b"end_header")
        end = data.index(b"\n", end) + 1
        self.header_lines = data[:end].splitlines(keepends=True)
        self.elements = []
        for raw in self.header_lines:
            w = raw.decode("latin-1").split()
            if w and w[0] == "format":
                self.format = w[1]
            elif w and w[0] == "element":
                self.elements.append((w[1], int(w[2]), []))
            elif w and w[0] == "property":
                self.elements[-1][2].append(w[1:])
        self.order = ">" if self.format == "binary_big_endian" else "<"
        self.records = {}
        at = end
        if self.format == "ascii":
            lines = data[end:].splitlines(keepends=True)
            for name, count, props in self.elements:
                self.records[name] = []
                for line in lines[:count]:
                    self.records[name].append((line, self.ascii_fields(line, props)))
                lines = lines[count:]
            self.rest = b"".join(lines)
        else:
            for name, count, props in self.elements:
                self.records[name] = []
                for _ in range(count):
                    fields, start = [], at
                    for p in props:
                        if p[0] == "list":
                            cf, itf = TYPES[p[1]], TYPES[p[2]]
                            n = struct.unpack_from(self.order + cf, data, at)[0]
                            size = struct.calcsize(cf) + n * struct.calcsize(itf)
                            fields.append((p[3], data[at:at + size], None))
                        else:
                            f = TYPES[p[0]]
                            size = struct.calcsize(f)
                            fields.append((p[1], data[at:at + size], struct.unpack_from(self.order + f, data, at)[0]))
                        at += size
                    self.records[name].append((data[start:at], fields))
            self.rest = data[at:]

    @staticmethod
    def ascii_fields(line, props):
        words = line.split()
        return [(p[-1], w, float(w) if p[0] != "list" else None) for p, w in zip(props, words)]

    def properties(self, element):
        for name, _, props in self.elements:
            if name == element:
                return props
        return None


def header(fmt, elements, comments=(), line_end=b"\n"):
    """A header: `elements` is a list of (name, count, [property words])."""
    lines = [b"ply", b"format " + fmt.encode() + b" 1.0"] + [b"comment " + c.encode() for c in comments]
    for name, count, props in elements:
        lines.append(f"element {name} {count}".encode())
        lines += [("property " + " ".join(p)).encode() for p in props]
    lines.append(b"end_header")
    return b"".join(line + line_end for line in lines)


def binary_records(order, props, rows):
    """The bytes of `rows` (values per property; a list's values as a list)."""
    out = bytearray()
    for row in rows:
        for p, v in zip(props, row):
            if p[0] == "list":
                out += struct.pack(order + TYPES[p[1]], len(v))
                out += struct.pack(order + TYPES[p[2]] * len(v), *v)
            else:
                out += struct.pack(order + TYPES[p[0]], v)
    return bytes(out)


def ascii_records(props, rows, line_end=b"\n"):
    out = bytearray()
    for row in rows:
        words = []
        for p, v in zip(props, row):
            if p[0] == "list":
                words += [str(len(v))] + [str(x) for x in v]
            elif p[0] in ("float", "float32", "double", "float64"):
                words.append(repr(float(v)))
            else:
                words.append(str(v))
        out += " ".join(words).encode() + line_end
    return bytes(out)
