#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

    fuzz/make_corpus.py DATA_FOLDER [SEED_CLIPS_PROGRAM]

DATA_FOLDER is a content pack made by the generator (build/data); a few of
its files are taken as they are. The rest are made here by hand: every form
of Windows bitmap the decoder reads, WAV files of several formats, and the
edge cases (empty files, headers claiming huge sizes, truncated rows, bad RLE,
lines of 100,000 bytes, NUL bytes, CR/LF/byte-26 mixtures). The optional
program (the fuzz build's fuzz_seed_clips) writes the clip seeds.
"""

import os
import shutil
import struct
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def take(target, source, name=None):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(source, os.path.join(folder, name or os.path.basename(source)))


def cp1251(text):
    return text.encode("cp1251")


# ---- Windows bitmaps -------------------------------------------------------

def bmp(width, height, bits, pixels, compression=0, palette=b"", masks=b"", colors_used=0, info_size=40,
        image_size=None):
    """A file header, an info header of `info_size` bytes, masks, palette, pixels."""
    if info_size == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression,
                           len(pixels) if image_size is None else image_size, 2835, 2835, colors_used, 0)
        if info_size > 40:
            info = struct.pack("<I", info_size) + info[4:] + masks.ljust(info_size - 40, b"\0")
            masks = b""
    offset = 14 + len(info) + len(masks) + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return header + info + masks + palette + pixels


def rows(width, height, bits, value):
    stride = ((width * bits + 31) // 32) * 4
    out = b""
    for y in range(height):
        row = bytes((value(x, y) for x in range((width * bits + 7) // 8)))
        out += row.ljust(stride, b"\0")
    return out


def palette(count, entry=4):
    return b"".join(bytes(((i * 37) & 255, (i * 91) & 255, (i * 53) & 255, 0)[:entry]) for i in range(count))


def bitmaps():
    w, h = 5, 3
    put("bmp", "bits1.bmp", bmp(w, h, 1, rows(w, h, 1, lambda x, y: 0xA5 ^ y), palette=palette(2)))
    put("bmp", "bits4.bmp", bmp(w, h, 4, rows(w, h, 4, lambda x, y: x * 17 + y), palette=palette(16)))
    put("bmp", "bits4_few_colors.bmp", bmp(w, h, 4, rows(w, h, 4, lambda x, y: 0x12), palette=palette(3),
                                           colors_used=3))
    put("bmp", "bits8.bmp", bmp(w, h, 8, rows(w, h, 8, lambda x, y: x + 40 * y), palette=palette(256)))
    put("bmp", "bits16_555.bmp", bmp(w, h, 16, rows(w, h, 16, lambda x, y: (x * 29 + y) & 255)))
    put("bmp", "bits16_565_fields.bmp",
        bmp(w, h, 16, rows(w, h, 16, lambda x, y: (x * 13 + y * 7) & 255), compression=3,
            masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)))
    put("bmp", "bits24.bmp", bmp(w, h, 24, rows(w, h, 24, lambda x, y: (x * 11 + y * 3) & 255)))
    put("bmp", "bits24_top_down.bmp", bmp(w, -h, 24, rows(w, h, 24, lambda x, y: (x * 5 + y) & 255)))
    put("bmp", "bits32.bmp", bmp(w, h, 32, rows(w, h, 32, lambda x, y: (x * 7 + y) & 255)))
    put("bmp", "bits32_fields_v4.bmp",
        bmp(w, h, 32, rows(w, h, 32, lambda x, y: (x + y) & 255), compression=3, info_size=108,
            masks=struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)))
    put("bmp", "core_header_8.bmp", bmp(w, h, 8, rows(w, h, 8, lambda x, y: x), palette=palette(256, 3),
                                        info_size=12))
    # RLE8: a run, a literal run (odd, padded), a delta, end of line, end of bitmap.
    rle8 = bytes([3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 1, 2, 9, 0, 0, 5, 4, 0, 1])
    put("bmp", "rle8.bmp", bmp(w, h, 8, rle8, compression=1, palette=palette(256)))
    rle4 = bytes([4, 0x12, 0, 3, 0x34, 0x50, 0, 0, 5, 0x67, 0, 2, 1, 0, 0, 1])
    put("bmp", "rle4.bmp", bmp(w, h, 4, rle4, compression=2, palette=palette(16)))

    # Edge cases.
    put("bmp", "empty.bmp", b"")
    put("bmp", "magic_only.bmp", b"BM")
    put("bmp", "zero_width.bmp", bmp(0, 3, 24, b""))
    put("bmp", "huge_24_tiny_data.bmp", bmp(16384, 16384, 24, b"\x55" * 64, image_size=0))
    put("bmp", "huge_rle8.bmp", bmp(16384, 16384, 8, bytes([255, 1] * 400 + [0, 1]), compression=1,
                                    palette=palette(256)))
    put("bmp", "absurd_rle8_runs.bmp", bmp(4, 4, 8, bytes([255, 1, 0, 2, 255, 255] * 50 + [0, 1]),
                                           compression=1, palette=palette(256)))
    put("bmp", "rle8_no_end.bmp", bmp(w, h, 8, bytes([2, 1, 0, 0]), compression=1, palette=palette(256)))
    put("bmp", "rle4_literal_past_data.bmp", bmp(w, h, 4, bytes([0, 200, 0x12]), compression=2,
                                                 palette=palette(16)))
    put("bmp", "truncated_rows.bmp", bmp(64, 64, 24, rows(64, 64, 24, lambda x, y: x)[: 64 * 3 * 10]))
    put("bmp", "negative_height_rle.bmp", bmp(w, -h, 8, rle8, compression=1, palette=palette(256)))
    put("bmp", "min_height.bmp", bmp(w, -2 ** 31, 24, b"\0" * 16))
    put("bmp", "pixels_offset_past_end.bmp", bmp(w, h, 8, b"", palette=palette(256))[:-1] + b"\xff")
    put("bmp", "bits2.bmp", bmp(w, h, 2, rows(w, h, 2, lambda x, y: x)))
    put("bmp", "zero_masks.bmp", bmp(w, h, 32, rows(w, h, 32, lambda x, y: x), compression=3,
                                     masks=struct.pack("<III", 0, 0, 0)))


# ---- WAV -------------------------------------------------------------------

def wav(fmt_tag, channels, rate, bits, data, block_align=None, extra=b"", data_size=None):
    block = block_align or channels * bits // 8
    fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * block, block, bits) + extra
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(data) if data_size is None else data_size) + data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def waves():
    tone = bytes((i * 9) & 255 for i in range(400))
    put("wave", "pcm8_mono.wav", wav(1, 1, 8000, 8, tone))
    put("wave", "pcm16_stereo.wav", wav(1, 2, 22050, 16, tone))
    put("wave", "float32_mono.wav", wav(3, 1, 11025, 32, struct.pack("<4f", 0.0, 0.5, -0.5, 1.0)))
    put("wave", "ima_adpcm.wav", wav(0x11, 1, 8000, 4, tone[:256], block_align=256,
                                     extra=struct.pack("<HH", 2, 505)))
    put("wave", "ms_adpcm.wav", wav(2, 1, 8000, 4, tone[:256], block_align=256,
                                    extra=struct.pack("<HH", 32, 500) + b"\0" * 28))
    put("wave", "empty.wav", b"")
    put("wave", "riff_only.wav", b"RIFF\x04\0\0\0WAVE")
    put("wave", "data_claims_4g.wav", wav(1, 1, 8000, 16, tone[:10], data_size=0xFFFFFFF0))
    put("wave", "truncated_data.wav", wav(1, 2, 44100, 16, tone)[:60])
    put("wave", "zero_channels.wav", wav(1, 0, 8000, 16, tone[:16], block_align=2))
    put("wave", "huge_rate.wav", wav(1, 1, 0xFFFFFFFF // 2, 16, tone[:16]))
    # Found by fuzzing: a rate of 1 Hz (hundreds of megabytes once converted),
    # no sound at all, half a sample.
    put("wave", "rate_1hz.wav", wav(1, 1, 1, 16, tone * 20))
    put("wave", "empty_data.wav", wav(1, 1, 8000, 16, b""))
    put("wave", "half_a_sample.wav", wav(1, 1, 8000, 16, b"\x7f"))


# ---- Text files ------------------------------------------------------------

LONG_LINE = b"\xe0\xe1\xe2 " * 25000  # 100,000 bytes


def text_cases():
    return {
        "empty.txt": b"",
        "cr_only.txt": b"\r\r\r",
        "crlf_lines.txt": b"one\r\ntwo\r\n\r\nfour",
        "lf_inside.txt": b"a\nb\r\nc\n\r",
        "cr_cr_lf.txt": b"x\r\r\ny\r",
        "eof_byte_middle.txt": b"before\r\n\x1aafter\r\n",
        "eof_byte_first.txt": b"\x1a",
        "nul_bytes.txt": b"\0\0line\0with\0nuls\r\n\0",
        "line_100000.txt": LONG_LINE + b"\r\n" + LONG_LINE[:10],
        "many_lines.txt": b"\r\n".join(cp1251("строка %d" % i) for i in range(400)),
    }


def texts(data):
    for name, content in text_cases().items():
        put("text_file", name, content)
    take("text_file", os.path.join(data, "text", "s1b0.txt"))
    take("text_file", os.path.join(data, "text", "atlas0.inf"))


def pages(data):
    # The first byte picks the page.
    for name, content in text_cases().items():
        put("page_layout", name, b"\0" + content)
    with_links = [n for n in sorted(os.listdir(os.path.join(data, "text")))
                  if n.endswith(".txt") and b"_V_" in open(os.path.join(data, "text", n), "rb").read()]
    for page, name in enumerate(with_links[:2]):
        put("page_layout", name, bytes([page]) + open(os.path.join(data, "text", name), "rb").read())
    put("page_layout", "incomplete_links.txt", b"\0" + b"\r\n".join([
        b"_", b"__", b"_B", b"_B_", b"_B_x", b"_B_x_", b"_B_x_y", b"_B_x_y_ tail", b"a_b", b"_V__cap_",
        b"_b_ris1.bmp_" + cp1251("рис. 1") + b"_ " + cp1251("и далее"), b"_Q_other_kind_ x",
    ]))
    put("page_layout", "links_101.txt", b"\0" + b" ".join(b"_B_p%d.bmp_c%d_" % (i, i) for i in range(101)))
    put("page_layout", "line_100000_links.txt", b"\0" + (b"_B_a_b_" * 14286)[:100000])
    put("page_layout", "line_100000_underscores.txt", b"\0" + b"_" * 100000)
    put("page_layout", "page_past_end.txt", b"\xff" + b"\r\n".join(b"line %d" % i for i in range(30)))
    put("page_layout", "nul_in_link.txt", b"\0_B_a\0b_c\0d_")


def index(data):
    # The first line is what is typed; the rest is the index file.
    lines = open(os.path.join(data, "text", "Search.hl"), "rb").read()
    put("index", "generated.hl", cp1251("Мас") + b"\r\n" + lines)
    put("index", "latin_fold.hl", b"abc\r\nABCdef s1b0.txt 0\r\nabx s2b1.txt 3\r\n")
    put("index", "malformed.hl", b"s\r\n" + b"\r\n".join([
        b"", b" s", b"no split here", b"kw s15b0.txt", b"kw s15b0.txt ", b"kw s15b0.txt x12",
        b"kw s15b0.txt 2147483647", b"kw s15b0.txt 99999999999", b"kw s0b1.txt 1", b"kw s16b0.txt 1",
        b"kw sb.txt 1", b"kw s1b.txt 1", b"kw s1b1 1", b"kw s-1b1.txt 1", b"kw sX1b2.txt -5",
        b"a s s s s", b"\0 s\0 \0",
    ]))
    put("index", "empty.hl", b"")
    put("index", "line_100000.hl", b"a\r\n" + LONG_LINE + b" s1b0.txt 0")
    put("index", "entries_600.hl", b"k\r\n" + b"\r\n".join(b"k%d s1b0.txt %d" % (i, i) for i in range(600)))


def atlas(data):
    take("atlas", os.path.join(data, "text", "atlas0.inf"))
    take("atlas", os.path.join(data, "text", "atlas47.inf"))
    put("atlas", "empty.inf", b"")
    put("atlas", "seven_lines.inf", b"\r\n".join(b"line %d" % i for i in range(7)))
    put("atlas", "line_100000.inf", LONG_LINE)
    put("atlas", "nul_and_eof.inf", b"a\0b\r\n\0\r\n\x1azzz")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    data = sys.argv[1]
    bitmaps()
    take("bmp", os.path.join(data, "graph", "back.bmp"), "generated_back.bmp")
    waves()
    take("wave", os.path.join(data, "sound", "click.wav"), "generated_click.wav")
    texts(data)
    pages(data)
    index(data)
    atlas(data)
    if len(sys.argv) == 3:
        folder = os.path.join(ROOT, "clip")
        os.makedirs(folder, exist_ok=True)
        subprocess.run([sys.argv[2], folder], check=True)
        clip = open(os.path.join(folder, "mpeg4_sound_32x24.avi"), "rb").read()
        put("clip", "truncated.avi", clip[: len(clip) // 2])
        put("clip", "header_then_garbage.avi", clip[:600] + bytes((i * 31) & 255 for i in range(4000)))
        put("clip", "empty.avi", b"")
        # The video stream's picture header claims 16384 x 16384.
        at = clip.index(b"strf") + 8
        put("clip", "huge_frames.avi", clip[:at + 4] + struct.pack("<ii", 16384, 16384) + clip[at + 12:])


if __name__ == "__main__":
    main()
