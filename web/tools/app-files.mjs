// SPDX-License-Identifier: GPL-3.0-or-later
// Makes what lets a browser install the site and open it offline, from the built site folder:
// the program's icon at the sizes the manifest names (each icon pixel a square of pixels, as the
// classic look wants, centred on a transparent square) and the service worker, which lists the
// site's files and carries a digest of them, so that a new build replaces what a browser keeps.
//   node app-files.mjs <site folder> <icon.png>
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync, inflateSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

export const ICON_SIZES = [192, 512];

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A non-interlaced PNG of 8 bits a sample (grey, RGB, palette, with or without alpha) as
// { width, height, rgba }. Anything else is refused with a message.
export function decodePng(file) {
  if (file.length < 8 || !file.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG file');
  let header = null;
  let palette = null;
  let alphas = null;
  const data = [];
  for (let at = 8; at + 12 <= file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    if (at + 12 + length > file.length) throw new Error(`PNG chunk ${type} runs past the end of the file`);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    } else if (type === 'PLTE') palette = body;
    else if (type === 'tRNS') alphas = body;
    else if (type === 'IDAT') data.push(body);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  if (!header) throw new Error('PNG without a header');
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[header.colour];
  if (header.depth !== 8 || !channels || header.interlace !== 0) {
    throw new Error(`unsupported PNG (depth ${header.depth}, colour type ${header.colour}, interlace ${header.interlace})`);
  }
  if (header.colour === 3 && !palette) throw new Error('palette PNG without a palette');
  const { width, height } = header;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  if (raw.length < height * (stride + 1)) throw new Error('PNG image data too short');
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : null;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[x - channels] : 0;
      const b = up ? up[x] : 0;
      const c = up && x >= channels ? up[x - channels] : 0;
      let v;
      switch (filter) {
        case 0: v = 0; break;
        case 1: v = a; break;
        case 2: v = b; break;
        case 3: v = (a + b) >> 1; break;
        case 4: {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`PNG row ${y} has an unknown filter ${filter}`);
      }
      out[x] = (line[x] + v) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    const s = rows.subarray(i * channels, (i + 1) * channels);
    let px;
    switch (header.colour) {
      case 0: px = [s[0], s[0], s[0], 255]; break;
      case 2: px = [s[0], s[1], s[2], 255]; break;
      case 3: {
        if (s[0] * 3 + 3 > palette.length) throw new Error(`palette index ${s[0]} out of range`);
        px = [palette[s[0] * 3], palette[s[0] * 3 + 1], palette[s[0] * 3 + 2], alphas && s[0] < alphas.length ? alphas[s[0]] : 255];
        break;
      }
      case 4: px = [s[0], s[0], s[0], s[1]]; break;
      default: px = [s[0], s[1], s[2], s[3]]; break;
    }
    rgba.set(px, i * 4);
  }
  return { width, height, rgba };
}

export function encodePng({ width, height, rgba }) {
  const raw = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; ++y) rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
    return Buffer.concat([head, body, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([SIGNATURE, chunk('IHDR', ihdr), chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// The icon on a transparent square of `size`, enlarged by the largest whole factor that fits.
export function squareIcon(icon, size) {
  const k = Math.max(1, Math.floor(size / Math.max(icon.width, icon.height)));
  if (icon.width * k > size || icon.height * k > size) throw new Error(`the icon is larger than ${size} x ${size}`);
  const left = Math.floor((size - icon.width * k) / 2), top = Math.floor((size - icon.height * k) / 2);
  const rgba = Buffer.alloc(size * size * 4);
  for (let y = 0; y < icon.height * k; ++y) {
    for (let x = 0; x < icon.width * k; ++x) {
      const from = (Math.floor(y / k) * icon.width + Math.floor(x / k)) * 4;
      icon.rgba.copy(rgba, ((top + y) * size + left + x) * 4, from, from + 4);
    }
  }
  return { width: size, height: size, rgba };
}

const writeAtomically = (path, content) => {
  writeFileSync(path + '.tmp', content);
  renameSync(path + '.tmp', path);
};

// The service worker: the site's files by name (the page's address, ./, among them) and their
// digest as the name of the cache that keeps them.
export function serviceWorker(site) {
  const files = readdirSync(site).filter((f) => f !== 'sw.js' && !f.endsWith('.tmp')).sort();
  const digest = createHash('sha256');
  for (const f of files) digest.update(f).update(readFileSync(join(site, f)));
  const template = readFileSync(join(fileURLToPath(new URL('.', import.meta.url)), '..', 'page', 'sw.js'), 'utf8');
  const marker = "const FILES = ['./'];";
  if (!template.includes(marker)) throw new Error(`page/sw.js has no ${marker}`);
  return template
    .replace(marker, () => `const FILES = ${JSON.stringify(['./', ...files])};`)
    .replace("const VERSION = 'source';", () => `const VERSION = '${digest.digest('hex').slice(0, 16)}';`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, iconFile] = process.argv.slice(2);
  if (!site || !iconFile) {
    console.error('usage: node app-files.mjs <site folder> <icon.png>');
    process.exit(2);
  }
  try {
    const icon = decodePng(readFileSync(iconFile));
    for (const size of ICON_SIZES) writeAtomically(join(site, `icon-${size}.png`), encodePng(squareIcon(icon, size)));
    writeAtomically(join(site, 'sw.js'), serviceWorker(site));
  } catch (e) {
    console.error(`app-files.mjs: ${iconFile}: ${e.message}`);
    process.exit(1);
  }
}
