"""Where the length fields of a save file are.

The reliability run patches every length a save holds (string length prefixes,
member counts, array lengths and ranks, null runs) to huge or negative values,
so it walks the record stream of a real save and notes the byte offset and
width of each such field. Only the records our saves are made of are known;
anything else stops the walk with an error, which the run reports.
"""

import struct

# Record types of the binary object stream.
HEADER, CLASS_WITH_ID, SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES, CLASS_WITH_MEMBERS_AND_TYPES = 0, 1, 4, 5
OBJECT_STRING, BINARY_ARRAY, MEMBER_PRIMITIVE_TYPED, MEMBER_REFERENCE = 6, 7, 8, 9
OBJECT_NULL, MESSAGE_END, LIBRARY, NULL_MULTIPLE_256, NULL_MULTIPLE = 10, 11, 12, 13, 14
ARRAY_SINGLE_PRIMITIVE, ARRAY_SINGLE_OBJECT, ARRAY_SINGLE_STRING = 15, 16, 17

# Member kinds and the widths of primitive values.
BT_PRIMITIVE, BT_STRING, BT_OBJECT, BT_SYSTEM_CLASS, BT_CLASS = 0, 1, 2, 3, 4
BT_OBJECT_ARRAY, BT_STRING_ARRAY, BT_PRIMITIVE_ARRAY = 5, 6, 7
PRIMITIVE_WIDTH = {1: 1, 2: 1, 3: 1, 6: 8, 7: 2, 8: 4, 9: 8, 10: 1, 11: 4, 12: 8, 13: 8, 14: 2, 15: 4, 16: 8}
PRIMITIVE_DECIMAL, PRIMITIVE_STRING = 5, 18


class Field:
    """One length field: its offset, its width in bytes and what kind it is."""

    def __init__(self, offset, width, kind):
        self.offset, self.width, self.kind = offset, width, kind

    def __repr__(self):
        return f"{self.kind}@{self.offset}/{self.width}"


class Walker:
    def __init__(self, data):
        self.data, self.pos, self.fields = data, 0, []
        self.classes = {}  # object id -> member kinds, for ClassWithId records

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError(f"stream ends inside a record at byte {self.pos}")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def i32(self, kind=None):
        if kind:
            self.fields.append(Field(self.pos, 4, kind))
        return struct.unpack("<i", self.take(4))[0]

    def string(self):
        start, length, shift = self.pos, 0, 0
        for _ in range(5):
            byte = self.u8()
            length |= (byte & 0x7F) << shift
            shift += 7
            if not byte & 0x80:
                break
        self.fields.append(Field(start, self.pos - start, "string-length"))
        self.take(length)

    def primitive(self, type_code):
        if type_code in (PRIMITIVE_DECIMAL, PRIMITIVE_STRING):
            self.string()
        elif type_code in PRIMITIVE_WIDTH:
            self.take(PRIMITIVE_WIDTH[type_code])
        else:
            raise ValueError(f"primitive type {type_code} at byte {self.pos}")

    def additional_info(self, kind):
        if kind in (BT_PRIMITIVE, BT_PRIMITIVE_ARRAY):
            return self.u8()
        if kind == BT_SYSTEM_CLASS:
            self.string()
        elif kind == BT_CLASS:
            self.string()
            self.i32()
        return None

    def class_info(self):
        object_id = self.i32()
        self.string()
        count = self.i32("member-count")
        for _ in range(count):
            self.string()
        return object_id, count

    def members_with_types(self, count, library):
        kinds = [self.u8() for _ in range(count)]
        infos = [self.additional_info(k) for k in kinds]
        if library:
            self.i32()
        return list(zip(kinds, infos))

    def values(self, members):
        for kind, info in members:
            if kind == BT_PRIMITIVE:
                self.primitive(info)
            else:
                self.record()

    def items(self, count, kind, info):
        left = count
        while left > 0:
            if kind == BT_PRIMITIVE:
                self.primitive(info)
                left -= 1
                continue
            left -= self.record(in_array=True)

    def record(self, in_array=False):
        """Reads one record; returns how many array items it stands for."""
        at = self.pos
        code = self.u8()
        if code == CLASS_WITH_MEMBERS_AND_TYPES or code == SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES:
            object_id, count = self.class_info()
            members = self.members_with_types(count, code == CLASS_WITH_MEMBERS_AND_TYPES)
            self.classes[object_id] = members
            self.values(members)
        elif code == CLASS_WITH_ID:
            self.i32()
            members = self.classes.get(self.i32())
            if members is None:
                raise ValueError(f"ClassWithId at byte {at} names an unknown class")
            self.values(members)
        elif code == OBJECT_STRING:
            self.i32()
            self.string()
        elif code == BINARY_ARRAY:
            self.i32()
            shape = self.u8()
            rank = self.i32("array-rank")
            lengths = [self.i32("array-length") for _ in range(rank)]
            if shape in (3, 4, 5):
                for _ in range(rank):
                    self.i32("array-lower-bound")
            kind = self.u8()
            info = self.additional_info(kind)
            total = 1
            for n in lengths:
                total *= n
            self.items(total, kind, info)
        elif code == ARRAY_SINGLE_PRIMITIVE:
            self.i32()
            length = self.i32("array-length")
            self.items(length, BT_PRIMITIVE, self.u8())
        elif code in (ARRAY_SINGLE_OBJECT, ARRAY_SINGLE_STRING):
            self.i32()
            self.items(self.i32("array-length"), BT_OBJECT, None)
        elif code == MEMBER_PRIMITIVE_TYPED:
            self.primitive(self.u8())
        elif code == MEMBER_REFERENCE:
            self.i32()
        elif code == OBJECT_NULL:
            pass
        elif code == NULL_MULTIPLE_256:
            self.fields.append(Field(self.pos, 1, "null-run"))
            return self.u8() if in_array else 1
        elif code == NULL_MULTIPLE:
            return self.i32("null-run") if in_array else 1
        elif code == LIBRARY:
            self.i32()
            self.string()
            return 0
        else:
            raise ValueError(f"record type {code} at byte {at}")
        return 1

    def stream(self):
        if self.u8() != HEADER:
            raise ValueError("no stream header")
        self.take(16)
        while True:
            if self.pos < len(self.data) and self.data[self.pos] == MESSAGE_END:
                if self.pos + 1 != len(self.data):
                    raise ValueError(f"bytes after the end of the stream at byte {self.pos + 1}")
                return self.fields
            self.record()


def length_fields(data):
    """The length fields of the stream `data`, in file order."""
    return Walker(bytes(data)).stream()


HUGE = 0x7FFFFFFF
HUGE_VARINT = bytes([0xFF, 0xFF, 0xFF, 0xFF, 0x07])


def huge_length_variants(data):
    """(label, bytes) for every length field set to 0x7fffffff, and int32 counts also to -1."""
    out = []
    for f in length_fields(data):
        head, tail = data[:f.offset], data[f.offset + f.width:]
        if f.kind == "string-length":
            out.append((f"{f.kind}@{f.offset}=0x7fffffff", head + HUGE_VARINT + tail))
        elif f.width == 1:
            out.append((f"{f.kind}@{f.offset}=0xff", head + b"\xff" + tail))
        else:
            for label, value in (("0x7fffffff", HUGE), ("-1", -1)):
                out.append((f"{f.kind}@{f.offset}={label}", head + struct.pack("<i", value) + tail))
    return out
