"""Reader of the training files that nettune writes (see tools/nettune.h).

File: a 16-byte header (magic b"KVNTREC1", uint32 record size 1160, uint32
0), then records of 1160 bytes, little-endian:
  int16 played, int16 next, int16 after, int16 0   point indices y*19+x
  24 planes x 6 uint64 words                        bit i of a plane = point i
The records are already shuffled, so reading runs of them in file order is
as good as random sampling.
"""

import os

import numpy as np

MAGIC = b"KVNTREC1"
HEADER_BYTES = 16
RECORD_BYTES = 1160
PLANES = 24
POINTS = 361


def open_records(path):
    """Memory-maps a training file as an (n, 1160) uint8 array."""
    with open(path, "rb") as f:
        header = f.read(HEADER_BYTES)
    if len(header) != HEADER_BYTES or header[:8] != MAGIC:
        raise ValueError(f"{path}: not a training record file")
    size = int.from_bytes(header[8:12], "little")
    if size != RECORD_BYTES:
        raise ValueError(f"{path}: record size {size}, expected {RECORD_BYTES}")
    count = (os.path.getsize(path) - HEADER_BYTES) // RECORD_BYTES
    if count == 0:
        return np.zeros((0, RECORD_BYTES), dtype=np.uint8)
    return np.memmap(path, dtype=np.uint8, mode="r", offset=HEADER_BYTES,
                     shape=(count, RECORD_BYTES))


def decode(raw):
    """(n, 1160) uint8 -> planes (n, 24, 361) uint8 0/1 and moves (n, 3) int64."""
    raw = np.ascontiguousarray(raw)
    n = raw.shape[0]
    moves = raw[:, :8].copy().view("<i2").reshape(n, 4)[:, :3].astype(np.int64)
    bits = raw[:, 8:].reshape(n, PLANES, 48)
    planes = np.unpackbits(bits, axis=2, bitorder="little")[:, :, :POINTS]
    return planes, moves


def write_records(path, planes, moves):
    """Writes records in the same format (tests and fixtures)."""
    n = planes.shape[0]
    out = np.zeros((n, RECORD_BYTES), dtype=np.uint8)
    head = np.zeros((n, 4), dtype="<i2")
    head[:, :3] = moves
    out[:, :8] = head.view(np.uint8).reshape(n, 8)
    padded = np.zeros((n, PLANES, 384), dtype=np.uint8)
    padded[:, :, :POINTS] = planes
    out[:, 8:] = np.packbits(padded, axis=2, bitorder="little").reshape(n, PLANES * 48)
    with open(path, "wb") as f:
        f.write(MAGIC + RECORD_BYTES.to_bytes(4, "little") + bytes(4))
        f.write(out.tobytes())
