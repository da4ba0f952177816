"""LAS files read and written with struct alone, after the ASPRS LAS 1.0 to 1.4
documents: the tests' own view of the format, independent of the program's."""

import struct

# Field offsets of the public header block.
GLOBAL_ENCODING, VERSION, HEADER_SIZE, POINT_OFFSET, VLR_COUNT = 6, 24, 94, 96, 100
POINT_FORMAT, RECORD_LENGTH, LEGACY_POINTS, SCALE, OFFSET, BOUNDS = 104, 105, 107, 131, 155, 179
WAVEFORM_START, EVLR_START, EVLR_COUNT, POINTS = 227, 235, 243, 247
HEADER_SIZES = {0: 227, 1: 227, 2: 227, 3: 235, 4: 375}
RECORD_LENGTHS = [20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67]
# Where X(t) of the wave packet lies per point format.
WAVE_DIRECTION = {4: 28 + 17, 5: 34 + 17, 9: 30 + 17, 10: 38 + 17}
CRS_RECORDS = {34735, 34736, 34737, 2111, 2112}


class Record:
    """A VLR or EVLR: its header bytes and its payload."""

    def __init__(self, header, payload):
        self.header, self.payload = header, payload

    @property
    def user(self):
        return self.header[2:18].split(b"\0")[0]

    @property
    def record(self):
        return struct.unpack_from("<H", self.header, 18)[0]

    def is_crs(self):
        return self.user == b"LASF_Projection" and self.record in CRS_RECORDS

    def bytes(self):
        return self.header + self.payload


class LasFile:
    """A LAS file taken apart: header, VLRs, padding, point records, the
    bytes between the points and the EVLRs, the EVLRs and what follows."""

    def __init__(self, data):
        self.data = data
        self.minor = data[VERSION + 1]
        self.header_size = struct.unpack_from("<H", data, HEADER_SIZE)[0]
        self.header = data[: self.header_size]
        self.point_offset, self.vlr_count = struct.unpack_from("<II", data, POINT_OFFSET)
        self.point_format = data[POINT_FORMAT]
        self.record_length = struct.unpack_from("<H", data, RECORD_LENGTH)[0]
        self.points = struct.unpack_from("<I", data, LEGACY_POINTS)[0]
        self.scale = struct.unpack_from("<3d", data, SCALE)
        self.offset = struct.unpack_from("<3d", data, OFFSET)
        b = struct.unpack_from("<6d", data, BOUNDS)
        self.greatest, self.least = (b[0], b[2], b[4]), (b[1], b[3], b[5])
        self.waveform_start = struct.unpack_from("<Q", data, WAVEFORM_START)[0] if self.minor >= 3 else 0
        self.evlr_start = self.evlr_count = 0
        if self.minor == 4:
            self.evlr_start, self.evlr_count = struct.unpack_from("<QI", data, EVLR_START)
            self.points = struct.unpack_from("<Q", data, POINTS)[0] or self.points
        self.vlrs = []
        at = self.header_size
        for _ in range(self.vlr_count):
            length = struct.unpack_from("<H", data, at + 20)[0]
            self.vlrs.append(Record(data[at : at + 54], data[at + 54 : at + 54 + length]))
            at += 54 + length
        self.padding = data[at : self.point_offset]
        end = self.point_offset + self.points * self.record_length
        self.records = [data[self.point_offset + i * self.record_length :][: self.record_length]
                        for i in range(self.points)]
        self.evlrs = []
        if self.evlr_count:
            self.between = data[end : self.evlr_start]
            at = self.evlr_start
            for _ in range(self.evlr_count):
                length = struct.unpack_from("<Q", data, at + 20)[0]
                self.evlrs.append(Record(data[at : at + 60], data[at + 60 : at + 60 + length]))
                at += 60 + length
            self.after = data[at:]
        else:
            self.between, self.after = data[end:], b""

    def xyz(self, record):
        """The stored integers of a record."""
        return struct.unpack_from("<3i", record, 0)

    def coordinates(self, record):
        return tuple(n * s + o for n, s, o in zip(self.xyz(record), self.scale, self.offset))


def vlr(user, record, payload, description=b"test record"):
    return struct.pack("<H16sHH32s", 0, user, record, len(payload), description) + payload


def evlr(user, record, payload, description=b"test record"):
    return struct.pack("<H16sHQ32s", 0, user, record, len(payload), description) + payload


def write_las(minor, point_format, points, scale=(0.001, 0.001, 0.001), offset=(1000.0, 2000.0, 100.0),
              extra=3, vlrs=(), padding=b"", between=b"", evlrs=(), waves=None, seed=1):
    """A LAS file of version 1.minor and `point_format` holding `points`
    (x, y, z in metres), each record `extra` bytes longer than its format's,
    its other bytes drawn from `seed`; with `waves` the wave packet's
    direction per point. The waveform data start points at the first EVLR
    of user "LASF_Spec" and record 65535 when there is one."""
    length = RECORD_LENGTHS[point_format] + extra
    header_size = HEADER_SIZES[minor]
    vlr_bytes = b"".join(vlrs)
    point_offset = header_size + len(vlr_bytes) + len(padding)
    state = seed
    records = []
    for i, p in enumerate(points):
        ints = [round((c - o) / s) for c, o, s in zip(p, offset, scale)]
        body = bytearray()
        for _ in range(length - 12):
            state = (state * 1103515245 + 12345) % 2**31
            body.append(state >> 16 & 0xFF)
        rec = bytearray(struct.pack("<3i", *ints) + bytes(body))
        if point_format in WAVE_DIRECTION:
            struct.pack_into("<3f", rec, WAVE_DIRECTION[point_format], *(waves[i] if waves else (0.1, -0.2, 0.97)))
        records.append(bytes(rec))
    coords = [[n * s + o for n, s, o in zip(struct.unpack_from("<3i", r), scale, offset)] for r in records]
    least = [min(c[k] for c in coords) for k in range(3)] if coords else [0, 0, 0]
    greatest = [max(c[k] for c in coords) for k in range(3)] if coords else [0, 0, 0]
    end = point_offset + len(records) * length
    evlr_start = end + len(between) if evlrs else 0
    waveform_start = 0
    at = evlr_start
    for e in evlrs:
        if e[2:18].split(b"\0")[0] == b"LASF_Spec" and struct.unpack_from("<H", e, 18)[0] == 65535:
            waveform_start = waveform_start or at
        at += len(e)

    h = bytearray(header_size)
    h[0:4] = b"LASF"
    struct.pack_into("<H", h, 4, 7)  # file source id
    struct.pack_into("<H", h, GLOBAL_ENCODING, 2 if waveform_start else 0)
    h[8:24] = bytes(range(16))  # project id
    h[VERSION], h[VERSION + 1] = 1, minor
    h[26:58] = b"orthavion tests".ljust(32, b"\0")
    h[58:90] = b"lasfile.py".ljust(32, b"\0")
    struct.pack_into("<HH", h, 90, 100, 2026)
    struct.pack_into("<HIIBHI", h, HEADER_SIZE, header_size, point_offset, len(vlrs), point_format, length,
                     len(records) if point_format < 6 else 0)
    struct.pack_into("<5I", h, 111, len(records), 0, 0, 0, 0)
    struct.pack_into("<3d", h, SCALE, *scale)
    struct.pack_into("<3d", h, OFFSET, *offset)
    struct.pack_into("<6d", h, BOUNDS, greatest[0], least[0], greatest[1], least[1], greatest[2], least[2])
    if minor >= 3:
        struct.pack_into("<Q", h, WAVEFORM_START, waveform_start)
    if minor == 4:
        struct.pack_into("<QIQ", h, EVLR_START, evlr_start, len(evlrs), len(records))
    return bytes(h) + vlr_bytes + padding + b"".join(records) + between + b"".join(evlrs)
