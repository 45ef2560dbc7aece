// Static server for the web build: what a phone on the desk, or the browser test, loads the game from.
// Loopback only unless asked; serves regular files under one folder and nothing else.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pipeline } from 'node:stream';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
export const defaultRoot = path.resolve(here, '../../build/web/site');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.txt': 'text/plain; charset=utf-8',
};
// The big downloads of the game; images and sounds are compressed already.
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.data', '.svg', '.txt']);

function acceptsGzip(header = '') {
  return header.split(',').some((part) => {
    const [coding, ...params] = part.trim().toLowerCase().split(';');
    if (coding !== 'gzip' && coding !== '*') return false;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

function inside(root, file) {
  return file === root || file.startsWith(root + path.sep);
}

// The real path of a regular file under root that the URL path names, or null. Anything odd in the
// path is refused outright rather than normalised, so no spelling of ".." can climb out.
function resolve(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (!decoded.startsWith('/') || /[\\\0]/.test(decoded)) return null;
  if (decoded.split('/').some((segment) => segment === '..' || segment === '.')) return null;
  for (const [candidate, folder] of [[decoded, false], [path.posix.join(decoded, 'index.html'), true]]) {
    let real, stat;
    try {
      real = fs.realpathSync(path.join(root, candidate));
      stat = fs.statSync(real);
    } catch {
      continue;
    }
    if (!inside(root, real)) return null;
    if (stat.isFile()) return { file: real, stat, folder };
    if (!stat.isDirectory()) return null;
  }
  return null;
}

function gzipSibling(root, file) {
  try {
    const real = fs.realpathSync(file + '.gz');
    const stat = fs.statSync(real);
    return inside(root, real) && stat.isFile() ? { file: real, stat } : null;
  } catch {
    return null;
  }
}

function fail(res, status, extra = {}) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'X-Content-Type-Options': 'nosniff', ...extra });
  res.end(`${status} ${http.STATUS_CODES[status]}\n`);
}

export function createServer({ root = defaultRoot } = {}) {
  const realRoot = fs.realpathSync(root);
  return http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') return fail(res, 405, { Allow: 'GET, HEAD' });
    const q = req.url.indexOf('?');
    const urlPath = q < 0 ? req.url : req.url.slice(0, q);
    const found = resolve(realRoot, urlPath);
    if (!found) return fail(res, 404);
    // A folder's page loads its neighbours relative to the folder, so its URL must end in a slash.
    // The relative Location keeps the redirect on this host whatever the path looks like.
    if (found.folder && !urlPath.endsWith('/')) {
      return fail(res, 301, { Location: urlPath.slice(urlPath.lastIndexOf('/') + 1) + '/' + (q < 0 ? '' : req.url.slice(q)) });
    }

    const ext = path.extname(found.file).toLowerCase();
    const gzip = acceptsGzip(req.headers['accept-encoding']);
    const pre = gzip ? gzipSibling(realRoot, found.file) : null;
    const onTheFly = gzip && !pre && compressible.has(ext);
    const sent = pre ?? found;
    const etag = `"${sent.stat.size.toString(16)}-${Math.floor(sent.stat.mtimeMs).toString(16)}${onTheFly ? '-gz' : ''}"`;
    const headers = {
      'Content-Type': types[ext] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
      'X-Content-Type-Options': 'nosniff',
    };
    if (compressible.has(ext) || pre) headers.Vary = 'Accept-Encoding';
    if (pre || onTheFly) headers['Content-Encoding'] = 'gzip';
    if (!onTheFly) headers['Content-Length'] = sent.stat.size;

    const tags = req.headers['if-none-match'];
    if (tags && tags.split(',').some((t) => t.trim().replace(/^W\//, '') === etag)) {
      delete headers['Content-Length'];
      res.writeHead(304, headers);
      return res.end();
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') return res.end();
    const body = fs.createReadStream(sent.file);
    const done = (err) => err && res.destroy();
    if (onTheFly) pipeline(body, zlib.createGzip(), res, done);
    else pipeline(body, res, done);
  });
}

function lanAddresses() {
  return Object.values(os.networkInterfaces())
    .flat()
    .filter((a) => a.family === 'IPv4' && !a.internal)
    .map((a) => a.address);
}

function main() {
  const usage = 'usage: node tools/web/serve.mjs [--root DIR] [--host ADDR] [--port N]';
  const die = (message) => {
    console.error(`serve: ${message}\n${usage}`);
    process.exit(2);
  };
  let values;
  try {
    ({ values } = parseArgs({
      options: {
        root: { type: 'string', default: defaultRoot },
        host: { type: 'string', default: '127.0.0.1' },
        port: { type: 'string', default: '8080' },
        help: { type: 'boolean', short: 'h' },
      },
    }));
  } catch (err) {
    die(err.message);
  }
  if (values.help) {
    console.log(usage);
    return;
  }
  const port = Number(values.port);
  if (!/^\d+$/.test(values.port) || port > 65535) die(`--port wants a number from 0 to 65535, not '${values.port}'`);
  const root = path.resolve(values.root);
  if (!fs.statSync(root, { throwIfNoEntry: false })?.isDirectory()) die(`no folder to serve at ${root} (build the web site first, or pass --root DIR)`);

  const server = createServer({ root });
  server.on('error', (err) => {
    if (err.code === 'EADDRINUSE') die(`port ${port} on ${values.host} is in use: stop what holds it or pick another with --port N`);
    die(`cannot listen on ${values.host}:${port}: ${err.message}`);
  });
  server.listen(port, values.host, () => {
    const { port: bound } = server.address();
    const host = values.host.includes(':') ? `[${values.host}]` : values.host;
    const open = values.host === '0.0.0.0' || values.host === '::';
    const lan = open ? lanAddresses().map((a) => `http://${a}:${bound}/`) : [];
    const hint = lan.length ? ` (from a phone on this network: ${lan.join(' or ')})` : '';
    console.log(`Serving ${root} at http://${host}:${bound}/${hint}`);
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(fs.realpathSync(process.argv[1])).href) main();
