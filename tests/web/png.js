// Reads the RGB(A) pixels of an 8-bit PNG (what Chromium's screenshots are), enough for the
// page tests to tell pictures apart.
'use strict';
const zlib = require('zlib');

function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8) throw new Error('only 8-bit PNGs are read');
      channels = {2: 3, 6: 4}[body[9]];
      if (!channels) throw new Error('only RGB and RGBA PNGs are read');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = (line[x] + p) & 255;
    }
  }
  return {width, height, channels, pixels};
}

// How many of the picture's pixels have a colour other than its first pixel's.
function pixelsUnlikeFirst(image) {
  const {channels, pixels} = image;
  let unlike = 0;
  for (let i = 0; i < pixels.length; i += channels) {
    if (pixels[i] !== pixels[0] || pixels[i + 1] !== pixels[1] || pixels[i + 2] !== pixels[2]) ++unlike;
  }
  return unlike;
}

// The share of pixels that differ by more than a little between two pictures of one size.
function shareDiffering(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let differing = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n; ++i) {
    const ia = i * a.channels, ib = i * b.channels;
    const d = Math.abs(a.pixels[ia] - b.pixels[ib]) + Math.abs(a.pixels[ia + 1] - b.pixels[ib + 1]) +
              Math.abs(a.pixels[ia + 2] - b.pixels[ib + 2]);
    if (d > 24) ++differing;
  }
  return differing / n;
}

module.exports = {decodePng, pixelsUnlikeFirst, shareDiffering};
