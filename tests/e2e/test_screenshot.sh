#!/usr/bin/env bash
# The window build really draws: 240 frames (the logo, then the game scene)
# rendered under a virtual display, saved as a PNG of the phone-sized frame.
source "$(dirname "$0")/lib.sh"
if [ -z "${ORBISK_HAS_WINDOW:-}" ]; then
  echo "screenshot: skipped, this build has no window"
  exit 0
fi
command -v xvfb-run >/dev/null || fail "xvfb-run is missing: install xvfb (scripts/install-deps.sh)"
# Mesa's GL driver keeps some allocations until exit and is unloaded before the
# leak check, so its frames cannot even be named; our own code's leaks are
# caught by the headless and unit tests of the same sanitizer build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# check_png FILE WIDTH HEIGHT MIN_COLOURS: size as given, and not one flat colour.
check_png() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
path, want_w, want_h, min_colours = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
data = open(path, 'rb').read()
if data[:8] != b'\x89PNG\r\n\x1a\n':
    sys.exit(f'{path}: not a PNG')
pos, idat, w = 8, b'', 0
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        w, h, depth, colour_type = struct.unpack('>IIBB', body[:10])
        if (w, h) != (want_w, want_h):
            sys.exit(f'{path}: {w}x{h}, expected {want_w}x{want_h}')
        if depth != 8 or colour_type != 6:
            sys.exit(f'{path}: expected 8-bit RGBA, got depth {depth} type {colour_type}')
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
stride = w * 4 + 1
prev = bytearray(w * 4)
colours = set()
for y in range(h):
    kind, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
    for i in range(len(line)):
        a = line[i - 4] if i >= 4 else 0
        b = prev[i]
        c = prev[i - 4] if i >= 4 else 0
        if kind == 1:
            line[i] = (line[i] + a) & 255
        elif kind == 2:
            line[i] = (line[i] + b) & 255
        elif kind == 3:
            line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    prev = line
    if y % 5 == 0:
        for x in range(0, w * 4, 20):
            colours.add(bytes(line[x:x + 3]))
if len(colours) < min_colours:
    sys.exit(f'{path}: only {len(colours)} distinct colours: looks flat')
print(f'{path}: {w}x{h}, {len(colours)} distinct colours')
PY
}

"$ORBISK" --screenshot "$WORK/logo.png" --frames 60 --data-dir "$WORK/data" > "$WORK/logo.txt" ||
  fail "the logo screenshot failed: $(cat "$WORK/logo.txt")"
check_png "$WORK/logo.png" 540 1170 4 || fail "logo frame"

"$ORBISK" --screenshot "$WORK/out.png" --frames 240 --data-dir "$WORK/data" --dump-state "$WORK/state.json" \
  > "$WORK/out.txt" || fail "the game screenshot failed: $(cat "$WORK/out.txt")"
check_png "$WORK/out.png" 540 1170 4 || fail "game frame"
expect_json "$WORK/state.json" "d['frames']" 240
expect_json "$WORK/state.json" "d['scene']['name']" '"Game"'
grep -q "540x1170" "$WORK/out.txt" || fail "no summary line: $(cat "$WORK/out.txt")"

# Keep the pictures for whoever looks at the test run.
if [ -n "${ORBISK_ARTIFACTS:-}" ]; then
  mkdir -p "$ORBISK_ARTIFACTS"
  cp "$WORK/logo.png" "$ORBISK_ARTIFACTS/logo.png"
  cp "$WORK/out.png" "$ORBISK_ARTIFACTS/game.png"
fi

# A screenshot needs the window: asking for it headless is a usage error.
if "$ORBISK" --headless --screenshot "$WORK/x.png" 2> "$WORK/err.txt"; then fail "--headless --screenshot succeeded"; fi
[ "$(wc -l < "$WORK/err.txt")" -eq 1 ] || fail "--headless --screenshot: not one line"
echo "screenshot: ok"
