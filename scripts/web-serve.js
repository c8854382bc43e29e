#!/usr/bin/env node
// A small static server for the web build's folder, on 127.0.0.1 only, with the types a browser
// needs (application/wasm for the program, so that it compiles while it downloads).
//   node scripts/web-serve.js [FOLDER] [--port N] [--mount /PREFIX=FOLDER]...
// Prints the address. Tests use startServer() from this file.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.wav': 'audio/wav',
  '.mp3': 'audio/mpeg',
};

// mounts: { '/': folder, '/fixtures': folder, ... }; the longest matching prefix serves.
function resolve(mounts, urlPath) {
  const prefixes = Object.keys(mounts).sort((a, b) => b.length - a.length);
  for (const prefix of prefixes) {
    if (urlPath !== prefix && !urlPath.startsWith(prefix.endsWith('/') ? prefix : prefix + '/')) continue;
    const root = path.resolve(mounts[prefix]);
    const file = path.resolve(root, '.' + urlPath.slice(prefix.length).replace(/^\/?/, '/'));
    if (file !== root && !file.startsWith(root + path.sep)) return null;  // no way out of the folder
    return file;
  }
  return null;
}

// Resolves to { url, close() } once listening; port 0 picks a free one. onSend(file, status):
// told of every file answered, with 200 (sent) or 304 (not modified). hold(urlPath): a promise
// the answer waits for (a test's slow network), or nothing. gzip: files sent compressed to a
// browser that takes them so, as most hosts do. maxAge: seconds the browser may keep a file
// without asking again (as a plain static host lets it), instead of revalidating every use.
// Every answer forbids framing the page on another site (frame-ancestors 'none'), as hosts should.
function startServer({ mounts, port = 0, onSend = () => {}, hold = () => null, gzip = false, maxAge = null }) {
  const compressed = new Map();  // file -> { tag, body }
  const server = http.createServer(async (req, res) => {
    await hold(new URL(req.url, 'http://127.0.0.1').pathname);
    let urlPath;
    try {
      urlPath = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    let file = resolve(mounts, urlPath);
    if (file && fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!file || !fs.existsSync(file)) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { 'Content-Type': 'text/plain' }).end('method not allowed');
      return;
    }
    // Revalidated on every use (no-cache, unless maxAge) against a tag of the file's size and
    // time, as static hosts do: the service worker's copies of files just fetched cost nothing.
    const stat = fs.statSync(file);
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = { ETag: tag, 'Cache-Control': maxAge === null ? 'no-cache' : `max-age=${maxAge}`,
      'Content-Security-Policy': "frame-ancestors 'none'" };
    if (req.headers['if-none-match'] === tag) {
      res.writeHead(304, headers).end();
      onSend(file, 304);
      return;
    }
    let body = fs.readFileSync(file);
    if (gzip && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (compressed.get(file)?.tag !== tag) compressed.set(file, { tag, body: zlib.gzipSync(body, { level: 9 }) });
      body = compressed.get(file).body;
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    res.writeHead(200, { ...headers, 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length });
    res.end(req.method === 'HEAD' ? undefined : body);
    onSend(file, 200);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      done({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((c) => server.close(c)) });
    });
  });
}

module.exports = { startServer };

if (require.main === module) {
  const args = process.argv.slice(2);
  const mounts = {};
  let port = null;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--port') port = Number(args[++i]);
    else if (args[i] === '--mount') {
      const [prefix, folder] = args[++i].split('=');
      mounts[prefix] = folder;
    } else mounts['/'] = args[i];
  }
  mounts['/'] ??= path.join(__dirname, '..', 'build', 'web', 'site');
  if (port !== null && !(Number.isInteger(port) && port >= 0 && port <= 65535)) {
    console.error(`web-serve: --port takes a port number (0 to 65535), not "${args[args.indexOf('--port') + 1]}"`);
    process.exit(2);
  }
  // Without --port: 8080, or the next free one after it when another program has it.
  const tries = port === null ? Array.from({ length: 20 }, (_, i) => 8080 + i) : [port];
  (async () => {
    for (const tryPort of tries) {
      try {
        const { url } = await startServer({ mounts, port: tryPort });
        if (tryPort !== tries[0]) console.log(`web-serve: port ${tries[0]} is taken; using ${tryPort}`);
        console.log(`Fake Call is served at ${url} (Ctrl-C stops)`);
        return;
      } catch (e) {
        if (e.code === 'EADDRINUSE' && tryPort !== tries[tries.length - 1]) continue;
        const taken = e.code === 'EADDRINUSE' ? ` (port ${tryPort} is taken; --port N chooses another)` : '';
        console.error(`web-serve: ${e.message}${taken}`);
        process.exit(1);
      }
    }
  })();
}
