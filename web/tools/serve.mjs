// SPDX-License-Identifier: GPL-3.0-or-later
// A small static server for the site folder on the loopback address: the page's tests and the
// benchmark load the page through it, and `scripts/web.sh serve` shows it to a person. Files
// go out gzip-compressed when the browser accepts it, as a web server would send them.
//   node serve.mjs <folder> [port]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createHash } from 'node:crypto';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
};

// Serves `roots` (URL prefix -> folder) on 127.0.0.1; resolves to { server, url, sent } where
// sent() tells the bytes sent since the last call.
export function serve(roots, port = 0) {
  const table = typeof roots === 'string' ? { '/': roots } : roots;
  let sent = 0;
  const cache = new Map();
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
      const prefix = Object.keys(table).filter((p) => path.startsWith(p)).sort((a, b) => b.length - a.length)[0];
      if (prefix === undefined) throw Object.assign(new Error('not found'), { code: 'ENOENT' });
      let rel = path.slice(prefix.length);
      if (rel === '' || rel.endsWith('/')) rel += 'index.html';
      const root = resolve(table[prefix]);
      const file = normalize(join(root, rel));
      if (file !== root && !file.startsWith(root.endsWith(sep) ? root : root + sep)) {
        res.writeHead(403).end();
        return;
      }
      let entry = cache.get(file);
      if (!entry) {
        const body = await readFile(file);
        entry = { body, gzip: gzipSync(body, { level: 9 }), etag: '"' + createHash('sha256').update(body).digest('base64url').slice(0, 16) + '"' };
        cache.set(file, entry);
      }
      // The browser keeps what it was sent and asks again each time (a new build is seen at
      // once); what it kept stays valid while the file does, and with it the module's compiled
      // code the browser stores beside it.
      if (req.headers['if-none-match'] === entry.etag) {
        res.writeHead(304, { ETag: entry.etag, 'Cache-Control': 'no-cache' }).end();
        return;
      }
      const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      const body = gzip ? entry.gzip : entry.body;
      res.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-cache',
        ETag: entry.etag,
        ...(gzip ? { 'Content-Encoding': 'gzip' } : {}),
      });
      sent += body.length;
      res.end(body);
    } catch (e) {
      const missing = e.code === 'ENOENT' || e.code === 'EISDIR';
      res.writeHead(missing ? 404 : 500, { 'Content-Type': 'text/plain; charset=utf-8' }).end(missing ? 'Not found' : 'Error');
    }
  });
  return new Promise((done) => {
    server.listen(port, '127.0.0.1', () => {
      done({
        server,
        url: `http://127.0.0.1:${server.address().port}/`,
        sent() { const n = sent; sent = 0; return n; },
        close() { return new Promise((r) => server.close(r)); },
      });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs <folder> [port]');
    process.exit(2);
  }
  const { url } = await serve(resolve(folder), Number(port || 8080));
  console.log(`The page: ${url} (Ctrl+C stops the server)`);
}
