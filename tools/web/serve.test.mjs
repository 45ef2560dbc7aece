import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import zlib from 'node:zlib';
import { createServer } from './serve.mjs';

// root/ is served; secret.txt beside it must never come out, however the path is spelt.
const base = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-test-'));
const root = path.join(base, 'root');
const write = (rel, content) => {
  fs.mkdirSync(path.dirname(path.join(base, rel)), { recursive: true });
  fs.writeFileSync(path.join(base, rel), content);
};
write('secret.txt', 'secret');
write('root/index.html', '<p>game</p>');
write('root/game.wasm', Buffer.from([0, 0x61, 0x73, 0x6d]));
write('root/game.js', 'plain();');
write('root/game.js.gz', zlib.gzipSync('zipped();'));
write('root/empty/.keep', '');
write('root/docs/index.html', '<p>docs</p>');
write('root/docs/page.html', '<p>page</p>');
fs.symlinkSync(path.join(base, 'secret.txt'), path.join(root, 'leak.txt'));
fs.symlinkSync(base, path.join(root, 'up'));
fs.symlinkSync(path.join(root, 'game.wasm'), path.join(root, 'alias.wasm'));

let server, port;
before(async () => {
  server = createServer({ root });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  port = server.address().port;
});
after(() => {
  server.closeAllConnections();
  server.close();
  fs.rmSync(base, { recursive: true, force: true });
});

// Raw paths on purpose: fetch() would resolve the dot segments before they reach the server.
function request(rawPath, { method = 'GET', headers = {} } = {}) {
  return new Promise((done, fail) => {
    const req = http.request({ host: '127.0.0.1', port, path: rawPath, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

describe('paths that leave the root', () => {
  const attempts = [
    '/../secret.txt',
    '/../../etc/passwd',
    '/%2e%2e/secret.txt',
    '/%2e%2e/%2e%2e/etc/passwd',
    '/..%2fsecret.txt',
    '/..%2f..%2fetc/passwd',
    '/%252e%252e/secret.txt',
    '/%252e%252e/',
    '/docs/../../secret.txt',
    '/\\..\\secret.txt',
    '/..\\secret.txt',
    '/index.html%00.png',
    '/%c0%ae%c0%ae/secret.txt',
    '/%',
    '/leak.txt',
    '/up/secret.txt',
  ];
  for (const attempt of attempts) {
    test(attempt, async () => {
      const res = await request(attempt);
      assert.equal(res.status, 404);
      assert.doesNotMatch(res.body.toString(), /secret/);
    });
  }
});

describe('folders', () => {
  test('a folder without index.html is never listed', async () => {
    assert.equal((await request('/empty/')).status, 404);
  });

  test('a folder gives its index.html', async () => {
    assert.equal((await request('/')).body.toString(), '<p>game</p>');
    const docs = await request('/docs/?v=1');
    assert.equal(docs.body.toString(), '<p>docs</p>');
    assert.match(docs.headers['content-type'], /^text\/html/);
  });

  test('a folder without its slash is sent to the slashed URL', async () => {
    const res = await request('/docs?v=1');
    assert.equal(res.status, 301);
    assert.equal(res.headers.location, 'docs/?v=1');
  });
});

test('a symlink that stays inside the root is served', async () => {
  const res = await request('/alias.wasm');
  assert.equal(res.status, 200);
  assert.equal(res.headers['content-type'], 'application/wasm');
});

test('content types and headers', async () => {
  const wasm = await request('/game.wasm');
  assert.equal(wasm.headers['content-type'], 'application/wasm');
  assert.equal(wasm.headers['x-content-type-options'], 'nosniff');
  assert.equal(wasm.headers['cache-control'], 'no-cache');
  assert.equal(wasm.headers['content-length'], '4');
  assert.match((await request('/game.js')).headers['content-type'], /^text\/javascript/);
});

describe('compression', () => {
  test('a precompressed file is sent to a client that takes gzip', async () => {
    const res = await request('/game.js', { headers: { 'Accept-Encoding': 'br, gzip' } });
    assert.equal(res.headers['content-encoding'], 'gzip');
    assert.equal(res.headers.vary, 'Accept-Encoding');
    assert.match(res.headers['content-type'], /^text\/javascript/);
    assert.equal(zlib.gunzipSync(res.body).toString(), 'zipped();');
  });

  test('a file without a .gz is compressed on the way', async () => {
    const res = await request('/game.wasm', { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(res.headers['content-encoding'], 'gzip');
    assert.deepEqual([...zlib.gunzipSync(res.body)], [0, 0x61, 0x73, 0x6d]);
  });

  test('a client that refuses gzip gets the plain file', async () => {
    for (const accept of [undefined, 'identity', 'gzip;q=0']) {
      const res = await request('/game.js', { headers: accept ? { 'Accept-Encoding': accept } : {} });
      assert.equal(res.headers['content-encoding'], undefined, accept);
      assert.equal(res.body.toString(), 'plain();');
    }
  });
});

test('HEAD gives the headers of GET without the body', async () => {
  const res = await request('/game.js', { method: 'HEAD' });
  assert.equal(res.status, 200);
  assert.equal(res.headers['content-length'], '8');
  assert.equal(res.body.length, 0);
});

test('other methods are refused', async () => {
  for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS']) {
    const res = await request('/index.html', { method });
    assert.equal(res.status, 405, method);
    assert.equal(res.headers.allow, 'GET, HEAD');
  }
});

test('a cached copy revalidates with its ETag', async () => {
  const first = await request('/game.js');
  const again = await request('/game.js', { headers: { 'If-None-Match': first.headers.etag } });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  // The zipped copy is a different body: its tag must not revalidate the plain one.
  const zipped = await request('/game.js', { headers: { 'Accept-Encoding': 'gzip' } });
  assert.notEqual(zipped.headers.etag, first.headers.etag);
  const stale = await request('/game.js', { headers: { 'If-None-Match': zipped.headers.etag } });
  assert.equal(stale.status, 200);
});

test('a changed file gets a new ETag', async () => {
  const first = await request('/docs/page.html');
  const file = path.join(root, 'docs/page.html');
  fs.writeFileSync(file, '<p>longer page</p>');
  const res = await request('/docs/page.html', { headers: { 'If-None-Match': first.headers.etag } });
  assert.equal(res.status, 200);
  assert.equal(res.body.toString(), '<p>longer page</p>');
});
