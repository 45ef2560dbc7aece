// Plays the web build in a real headless Chromium the way a phone would: touches, a pinch, the tab
// going to the background, a reload, and storage that refuses to work. Prints one line per check.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';
import { createServer } from './serve.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const usage = `usage: node tools/web/browser_test.mjs [--site DIR] [--out DIR] [--chromium PATH]
       [--play-seconds N | --measure] [--phase all|flow|storage|content|install] [--timeout SECONDS]
       [--sim PATH]  (the desktop simulator that replays the page's recorded session)`;
const phone = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function options() {
  const { values } = parseArgs({
    options: {
      site: { type: 'string', default: path.join(repo, 'build/web/site') },
      out: { type: 'string', default: path.join(repo, 'build/web/browser-test') },
      chromium: { type: 'string', default: process.env.CHROMIUM },
      'play-seconds': { type: 'string' },
      measure: { type: 'boolean', default: false },
      phase: { type: 'string', default: 'all' },
      timeout: { type: 'string' },
      sim: { type: 'string', default: path.join(repo, 'build/default/app/sim/parcel-city-sim') },
      help: { type: 'boolean', short: 'h' },
    },
  });
  if (values.help) {
    console.log(usage);
    process.exit(0);
  }
  const seconds = (name, value) => {
    const n = Number(value);
    if (!(n > 0)) throw new Error(`--${name} wants a number of seconds above 0, not '${value}'`);
    return n;
  };
  const play = values['play-seconds'] ? seconds('play-seconds', values['play-seconds']) : values.measure ? 120 : 20;
  if (!['all', 'flow', 'storage', 'content', 'install'].includes(values.phase)) throw new Error(`--phase is all, flow, storage, content or install, not '${values.phase}'`);
  return {
    site: path.resolve(values.site),
    out: path.resolve(values.out),
    chromium: values.chromium,
    play,
    phases: values.phase === 'all' ? ['flow', 'storage', 'content', 'install'] : [values.phase],
    timeout: values.timeout ? seconds('timeout', values.timeout) : 160 + play,
    sim: path.resolve(values.sim),
  };
}

function findChromium(given) {
  if (given) {
    try {
      fs.accessSync(given, fs.constants.X_OK);
      return given;
    } catch {
      return null;
    }
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome-stable', 'google-chrome']) {
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  }
  return null;
}

function chromiumArgs(profile) {
  return [
    '--headless=new',
    // No GPU on these machines: WebGL runs on SwiftShader, and saying so keeps it from hinging on
    // the browser's automatic software fallback.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-extensions',
    '--autoplay-policy=user-gesture-required',
    `--user-data-dir=${profile}`,
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    'about:blank',
  ];
}

// Runs before any script of the page: notes whether #progress was on screen before the first frame.
function watchProgress() {
  const seen = { element: false, shown: false };
  window.__progressSeen = seen;
  const timer = setInterval(() => {
    const el = document.getElementById('progress');
    if (el) {
      seen.element = true;
      const box = el.getBoundingClientRect();
      if (box.width > 0 && box.height > 0 && getComputedStyle(el).visibility !== 'hidden') seen.shown = true;
    }
    if (window.parcelCity?.state?.()) clearInterval(timer);
  }, 10);
}

// The browser's storage refusing every write, as a full quota or a private window does.
function breakStorage() {
  window.__storageWrites = 0;
  Storage.prototype.setItem = function () {
    window.__storageWrites++;
    throw new DOMException('The test refuses to store anything', 'QuotaExceededError');
  };
}

class Stop extends Error {}

class Checks {
  passed = 0;
  failed = 0;
  current = 'starting';
  closed = false; // once the run is over, checks still in flight say nothing more

  // A failed blocking check ends its phase: what follows would only fail for the same reason.
  async run(name, body, { blocking = true } = {}) {
    if (this.closed) throw new Stop(name);
    this.current = name;
    try {
      const detail = await body();
      if (this.closed) throw new Stop(name);
      this.passed++;
      console.log(`ok   ${name}${detail ? ` (${detail})` : ''}`);
    } catch (err) {
      if (this.closed) throw new Stop(name);
      this.failed++;
      console.log(`FAIL ${name}: ${err.message}`);
      if (blocking) throw new Stop(name);
    }
  }

  skip(name, why) {
    if (!this.closed) console.log(`skip ${name}: ${why}`);
  }
}

// This Chromium starts every AudioContext running, where a phone's browser holds sound back until
// the player touches the page. The stand-in holds it the same way, so only the page's own unlock
// can start the sound.
function holdAudioUntilTouched() {
  const Real = window.AudioContext;
  if (!Real) return;
  window.AudioContext = window.webkitAudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      super.suspend();
    }
    resume() {
      return navigator.userActivation.hasBeenActive ? super.resume() : Promise.resolve();
    }
  };
}

// One Chromium with a fresh profile and one phone-sized tab, its console collected.
async function openPhone(opts, cleanups, initScripts) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'parcel-city-chromium-'));
  let browser;
  cleanups.push(async () => {
    if (browser) {
      await Promise.race([browser.close().catch(() => {}), sleep(5000)]);
      browser.process()?.kill('SIGKILL');
    }
    fs.rmSync(profile, { recursive: true, force: true });
  });
  browser = await puppeteer.launch({
    executablePath: opts.chromium,
    pipe: true,
    ignoreDefaultArgs: true,
    args: chromiumArgs(profile),
    handleSIGINT: false,
    handleSIGTERM: false,
    handleSIGHUP: false,
    protocolTimeout: 60_000,
  });
  const [page] = await browser.pages();
  const messages = [];
  page.on('console', (m) => {
    const where = m.location()?.url;
    messages.push({ type: m.type(), text: where && !m.text().includes(where) ? `${m.text()} [${where}]` : m.text() });
  });
  page.on('pageerror', (err) => messages.push({ type: 'pageerror', text: err.message }));
  await page.setViewport(phone);
  const version = (await browser.version()).split('/')[1];
  await page.setUserAgent(`Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/${version} Mobile Safari/537.36`);
  const webgl = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl?.getExtension('WEBGL_debug_renderer_info');
    return gl ? `WebGL 2, ${gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)}` : 'no WebGL 2';
  });
  console.log(`--   Chromium ${version}, ${webgl}`);
  for (const script of initScripts) await page.evaluateOnNewDocument(script);
  const cdp = await page.createCDPSession();
  return { browser, page, messages, game: new Game(page, cdp) };
}

class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  // The page's contract in one round trip; undefined while a navigation swaps the document.
  async look(...names) {
    try {
      return await this.page.evaluate((names) => {
        const pc = window.parcelCity;
        if (!pc) return { error: null, state: null, at: {} };
        return { error: pc.error, state: pc.state(), firstFrameMs: pc.firstFrameMs, at: Object.fromEntries(names.map((n) => [n, pc.locate(n)])) };
      }, names);
    } catch (err) {
      if (/context was destroyed|Cannot find context|detached/i.test(err.message)) return undefined;
      throw err;
    }
  }

  // Polls until `done(look)` holds; the game's own error ends the wait at once.
  async until(what, done, seconds, ...names) {
    const end = Date.now() + seconds * 1000;
    let last;
    for (;;) {
      last = (await this.look(...names)) ?? last;
      if (last?.error) throw new Error(`the game stopped: ${last.error}`);
      if (last && done(last)) return last;
      if (Date.now() > end) throw new Error(`${what} did not happen within ${seconds} s (last state ${JSON.stringify(last?.state)})`);
      await sleep(100);
    }
  }

  state() {
    return this.page.evaluate(() => window.parcelCity.state());
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  }

  // A finger held for a few frames, so the game sees the press and the release in different frames.
  async tap(name) {
    const box = (await this.look(name))?.at[name];
    if (!box) throw new Error(`${name} is not on screen`);
    const centre = [box.x + box.w / 2, box.y + box.h / 2];
    await this.touch('touchStart', [centre]);
    await sleep(120);
    await this.touch('touchEnd', []);
    return centre;
  }

  // Waits until the object stands still on screen: buttons slide in, and a tap mid-slide can miss.
  async settled(name, seconds) {
    let before = null;
    await this.until(`${name} on screen`, (l) => {
      const box = l.at[name];
      const still = box && before && ['x', 'y', 'w', 'h'].every((k) => Math.abs(box[k] - before[k]) < 0.5);
      before = box;
      return still;
    }, seconds, name);
  }

  // Ticks the consent box and plays, as a first start does; answers once the world map shows.
  async consentAndPlay() {
    await this.tap('Consent');
    await sleep(300);
    await this.tap('PlayButton');
    return this.until('the world map', (l) => l.state.scene === 'Map' && l.state.window === 'GlobalMapWindow', 15);
  }

  // Waits for the first start's consent page, then goes through it.
  async firstStart(seconds) {
    await this.until('the consent page', (l) => l.at.Consent && l.at.PlayButton, seconds, 'Consent', 'PlayButton');
    await this.settled('Consent', 5);
    return this.consentAndPlay();
  }

  async pinchOut(centre, from, to, steps = 10) {
    const at = (d) => [[centre[0] - d / 2, centre[1]], [centre[0] + d / 2, centre[1]]];
    await this.touch('touchStart', at(from));
    for (let i = 1; i <= steps; i++) {
      await sleep(60);
      await this.touch('touchMove', at(from + ((to - from) * i) / steps));
    }
    await sleep(60);
    await this.touch('touchEnd', []);
  }
}

function changedPixels(a, b) {
  const [x, y] = [PNG.sync.read(Buffer.from(a)), PNG.sync.read(Buffer.from(b))];
  if (x.width !== y.width || x.height !== y.height) return x.width * x.height;
  let changed = 0;
  for (let i = 0; i < x.data.length; i += 4) {
    if (Math.abs(x.data[i] - y.data[i]) + Math.abs(x.data[i + 1] - y.data[i + 1]) + Math.abs(x.data[i + 2] - y.data[i + 2]) > 24) changed++;
  }
  return changed;
}

function printConsole(messages) {
  for (const m of messages.filter((m) => m.type !== 'log' && m.type !== 'info' && m.type !== 'debug')) {
    console.log(`--   console ${m.type}: ${m.text}`);
  }
}

const troubles = (messages) => messages.filter((m) => m.type === 'error' || m.type === 'pageerror');

async function flow(opts, url, checks, cleanups) {
  const { browser, page, messages, game } = await openPhone(opts, cleanups, [watchProgress, holdAudioUntilTouched]);
  // The developer's page: the city's event log is kept too, so the recorded session can be
  // checked against it.
  url += '?developer';
  const sound = () => page.evaluate(() => window.Module?.SDL2?.audioContext?.state ?? 'none');
  const figures = { playSeconds: opts.play };
  const shot = async (name) => {
    const png = await page.screenshot({ type: 'png' });
    fs.writeFileSync(path.join(opts.out, name), png);
    return png;
  };
  try {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await checks.run('first start: the first frame arrives without parcelCity.error', async () => {
      const l = await game.until('the first frame', (l) => l.state && typeof l.firstFrameMs === 'number', 60);
      figures.firstFrameMs = l.firstFrameMs;
      return `${Math.round(l.firstFrameMs)} ms after navigation start`;
    });
    const progress = await page.evaluate(() => window.__progressSeen);
    if (!progress.element) checks.skip('first start: #progress shows while downloading', 'the page has no #progress');
    else {
      await checks.run('first start: #progress shows while downloading', async () => {
        if (!progress.shown) throw new Error('#progress was never on screen before the first frame');
      }, { blocking: false });
    }
    await checks.run('first start: the consent page shows', async () => {
      const l = await game.until('the consent page', (l) => l.at.Consent && l.at.PlayButton, 40, 'Consent', 'PlayButton');
      await game.settled('Consent', 5);
      await shot('01-consent.png');
      const { state } = await game.look();
      if (state.scene !== 'Loading' || state.window !== null) throw new Error(`the consent page should be scene Loading with no window, state is ${JSON.stringify(state)}`);
      return `at ${l.state.time.toFixed(1)} s of game time`;
    });
    await checks.run('sound: held until the first touch', async () => {
      const before = await sound();
      if (before !== 'suspended') throw new Error(`the sound was ${before} before any touch`);
    }, { blocking: false });
    await checks.run('consent: PlayButton does nothing while the box is unticked', async () => {
      await game.tap('PlayButton');
      await sleep(1000);
      const l = await game.look('Consent');
      if (l.state.scene !== 'Loading' || l.state.window || !l.at.Consent) throw new Error(`left the consent page: ${JSON.stringify(l.state)}`);
    });
    await checks.run('sound: the first touch lets it play', async () => {
      const after = await sound();
      if (after !== 'running') throw new Error(`the sound is ${after} after the first touch`);
    }, { blocking: false });
    await checks.run('consent: the policy link opens the privacy policy shipped with the site', async () => {
      const opened = browser.waitForTarget((t) => t.url().endsWith('/Pages/privacy.html'), { timeout: 10_000 });
      await game.tap('PolicyLink');
      const policy = await (await opened).page();
      await policy.waitForFunction(() => document.readyState === 'complete', { timeout: 10_000 });
      const title = await policy.title();
      await policy.close();
      await page.bringToFront();
      if (!/Privacy Policy/.test(title)) throw new Error(`the page opened is titled "${title}"`);
      return title;
    }, { blocking: false });
    await checks.run('consent: ticking Consent, then PlayButton, opens the world map', async () => {
      await game.consentAndPlay();
      await game.settled('PlayButton', 10);
      await shot('02-worldmap.png');
    });
    let city;
    await checks.run('world map: PlayButton closes the window and shows the city', async () => {
      await game.tap('PlayButton');
      const l = await game.until('the city', (l) => l.state.scene === 'Map' && l.state.window === null, 10);
      if (typeof l.state.balance !== 'number' || typeof l.state.zoom !== 'number') throw new Error(`the city shows no balance or zoom: ${JSON.stringify(l.state)}`);
      await sleep(3000); // the clouds part over the city first
      city = await shot('03-city.png');
    });
    await checks.run('city: the picture moves on its own', async () => {
      await sleep(4000);
      const changed = changedPixels(city, await shot('04-city-later.png'));
      if (changed <= 200) throw new Error(`only ${changed} pixels differ between 03 and 04 after 4 s`);
      return `${changed} pixels changed in 4 s`;
    }, { blocking: false });
    await checks.run('city: spreading two fingers zooms in', async () => {
      const before = (await game.state()).zoom;
      await game.pinchOut([phone.width / 2, phone.height / 2], 80, 260);
      await sleep(500);
      const after = (await game.state()).zoom;
      await shot('05-pinched.png');
      if (!(after < before)) throw new Error(`camera size went from ${before} to ${after}; it should shrink`);
      return `camera size ${before.toFixed(2)} -> ${after.toFixed(2)}`;
    }, { blocking: false });
    await checks.run('city: back closes the top popup and never leaves the game', async () => {
      const documentId = () => page.evaluate(() => performance.timeOrigin);
      const before = await documentId();
      await page.keyboard.press('p'); // the question popup (a debug key of the city)
      await game.until('the question popup', (l) => l.at.IgnoreButton, 5, 'IgnoreButton');
      await shot('05b-popup.png');
      await page.goBack();
      await game.until('the popup closing', (l) => !l.at.IgnoreButton, 5, 'IgnoreButton');
      await page.goBack(); // no popup now: nothing happens
      await sleep(1000);
      const l = await game.look('IgnoreButton');
      if ((await documentId()) !== before) throw new Error('back left the game\'s page');
      if (l.state.scene !== 'Map' || l.state.window !== null) throw new Error(`back changed the game: ${JSON.stringify(l.state)}`);
    }, { blocking: false });
    await checks.run(`city: plays ${opts.play} s without error`, async () => {
      await page.evaluate(() => window.parcelCity.timings());
      const start = await game.state();
      const end = Date.now() + opts.play * 1000;
      while (Date.now() < end) {
        await sleep(Math.min(1000, end - Date.now()));
        const l = await game.look();
        if (l.error) throw new Error(`the game stopped: ${l.error}`);
      }
      const last = await game.state();
      const t = await page.evaluate(() => window.parcelCity.timings());
      Object.assign(figures, { frames: t.frames, fps: t.frames / opts.play, p50: t.p50, p95: t.p95, max: t.max, balanceFrom: start.balance, balanceTo: last.balance });
      if (!(t.frames > 0) || last.frame <= start.frame) throw new Error(`no frames ran: ${JSON.stringify(t)}`);
      console.log(`--   script ms per frame p50 ${t.p50.toFixed(2)} / p95 ${t.p95.toFixed(2)} / max ${t.max.toFixed(2)} over ${t.frames} frames (${figures.fps.toFixed(1)} a second), firstFrameMs ${Math.round(figures.firstFrameMs)}`);
      const money = (n) => (n === null ? 'null' : +n.toFixed(2));
      return `balance ${money(start.balance)} -> ${money(last.balance)}`;
    }, { blocking: false });

    await checks.run('city: the screen is kept awake where the browser has the means', async () => {
      const lock = await page.evaluate(() => ({ api: 'wakeLock' in navigator, awake: window.parcelCity.awake }));
      if (lock.api && !lock.awake) throw new Error('the browser has Screen Wake Lock, but the page holds none in the city');
      return lock.api ? 'held' : 'this browser has no Screen Wake Lock';
    }, { blocking: false });
    let hidden;
    await checks.run('hidden page: balance and time stand still', async () => {
      hidden = await hide(browser, page);
      const first = await game.state();
      hidden.at = first;
      await sleep(4000);
      const later = await game.state();
      if (!first.hidden) throw new Error('state().hidden is false while the page is hidden');
      if (await page.evaluate(() => window.parcelCity.awake)) throw new Error('the screen is still kept awake while hidden');
      if (later.time !== first.time || later.balance !== first.balance) {
        throw new Error(`time ${first.time} -> ${later.time}, balance ${first.balance} -> ${later.balance} in 4 s hidden`);
      }
      const quiet = await sound();
      if (quiet !== 'suspended') throw new Error(`the sound is ${quiet} while the page is hidden`);
      return `hidden by ${hidden.method}`;
    }, { blocking: false });
    if (hidden) {
      await checks.run('hidden page: the game goes on once shown, without catching up', async () => {
        const shownAt = Date.now();
        await hidden.show();
        const l = await game.until('game time moving again', (l) => l.state.time > hidden.at.time && !l.state.hidden, 5);
        const wall = (Date.now() - shownAt) / 1000;
        const back = await sound();
        if (back !== 'running') throw new Error(`the sound is ${back} after the page came back`);
        if (l.state.time - hidden.at.time > wall + 1) throw new Error(`game time jumped ${(l.state.time - hidden.at.time).toFixed(1)} s in ${wall.toFixed(1)} s`);
      }, { blocking: false });
    }
    await checks.run('bug report: the session recorded so far replays in the desktop simulator to the same event log', async () => {
      if (!fs.existsSync(opts.sim)) return `skipped: no simulator at ${opts.sim} (build the default preset)`;
      // One evaluation, so no frame runs between the recording and the log.
      const { recording, log, button } = await page.evaluate(() => {
        const bytes = window.parcelCity.recording();
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return { recording: btoa(text), log: window.parcelCity.eventLog(), button: document.getElementById('download-session')?.textContent };
      });
      if (button !== 'Download the last session') throw new Error(`the developer menu offers "${button}"`);
      const file = path.join(opts.out, 'web-session.pcsession');
      const webLog = path.join(opts.out, 'web-events.log');
      const replayLog = path.join(opts.out, 'web-session-replay.log');
      fs.writeFileSync(file, Buffer.from(recording, 'base64'));
      fs.writeFileSync(webLog, log);
      if (!log.includes(' TaskCompleted ')) throw new Error('the page kept no event log with a delivery in it');
      let report;
      try {
        report = JSON.parse(execFileSync(opts.sim, ['--replay', file, '--events', replayLog, '--json'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }));
      } catch (err) {
        throw new Error(`the simulator refused the recording (exit ${err.status}): ${err.stderr || err.message}`);
      }
      const replayed = fs.readFileSync(replayLog, 'utf8');
      if (replayed !== log) {
        const a = log.split('\n'), b = replayed.split('\n');
        const at = a.findIndex((line, i) => line !== b[i]);
        throw new Error(`the replay's event log differs at line ${at + 1}: page "${a[at]}", replay "${b[at]}"`);
      }
      if (!report.replay || report.replay.same !== true) throw new Error(`the replay says: ${report.replay && report.replay.verdict}`);
      return `${fs.statSync(file).size} bytes for ${report.frames} frames (${report.game_seconds ?? report.gameSeconds} s), ${report.replay.events} events alike`;
    }, { blocking: false });
    await checks.run('reload: the consent page is skipped', async () => {
      await page.reload({ waitUntil: 'domcontentloaded' });
      let started = false;
      const l = await game.until('the world map or the city after the reload', (l) => {
        if (!l.state) return false;
        if (!started && !l.state.firstStartDone) throw new Error('state().firstStartDone was false on the first frame');
        started = true;
        if (l.at.Consent) throw new Error(`the consent page showed again (at ${l.state.time.toFixed(1)} s of game time)`);
        return l.state.scene === 'Map' && (l.state.window === 'GlobalMapWindow' || l.state.window === null);
      }, 25, 'Consent');
      figures.firstFrameMsReload = l.firstFrameMs;
      return `first frame ${Math.round(l.firstFrameMs)} ms after navigation start`;
    });
    await checks.run('bug report: the session before the reload is still there to download', async () => {
      const kept = await page.evaluate(() => {
        const bytes = window.parcelCity.previousSession();
        const button = document.getElementById('download-previous');
        return { size: bytes ? bytes.length : 0, magic: bytes ? String.fromCharCode(...bytes.subarray(0, 6)) : '', shown: !!button && !button.hidden };
      });
      if (kept.magic !== 'PCSESS' || !kept.shown) throw new Error(`kept ${JSON.stringify(kept)}`);
      return `${kept.size} bytes`;
    }, { blocking: false });
  } catch (err) {
    if (!(err instanceof Stop)) throw err;
    console.log('--   the rest of this phase did not run');
  } finally {
    const rounded = (key, n) => (typeof n === 'number' ? +n.toFixed(2) : n);
    fs.writeFileSync(path.join(opts.out, 'timings.json'), JSON.stringify(figures, rounded, 2) + '\n');
    printConsole(messages);
  }
  await checks.run('console: no error and no page error', async () => {
    const bad = troubles(messages);
    if (bad.length) throw new Error(`${bad.length} error(s), listed above`);
    return `${messages.filter((m) => m.type === 'warn').length} warning(s)`;
  }, { blocking: false });
}

// Hides the game's tab for real when the browser lets it; the page-side override is the fallback.
async function hide(browser, page) {
  const cover = await browser.newPage();
  await cover.bringToFront();
  const state = () => page.evaluate(() => document.visibilityState);
  for (const end = Date.now() + 2000; Date.now() < end && (await state()) !== 'hidden'; ) await sleep(100);
  const showTab = async () => {
    await page.bringToFront();
    await cover.close();
  };
  if ((await state()) === 'hidden') return { method: 'a second tab brought to the front', show: showTab };
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  return {
    method: 'an override of document.visibilityState',
    show: async () => {
      await showTab();
      await page.evaluate(() => {
        delete document.visibilityState;
        delete document.hidden;
        document.dispatchEvent(new Event('visibilitychange'));
      });
    },
  };
}

async function storageFault(opts, url, checks, cleanups) {
  const { page, messages, game } = await openPhone(opts, cleanups, [breakStorage]);
  try {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await checks.run('storage fault: consent still opens the world map while nothing can be stored', async () => {
      await game.firstStart(60);
      if (!(await page.evaluate(() => window.__storageWrites))) throw new Error('the game never tried to store its first-start mark');
    });
    await checks.run('storage fault: the next start shows the consent page again', async () => {
      await page.reload({ waitUntil: 'domcontentloaded' });
      await game.until('the consent page', (l) => l.at.Consent, 60, 'Consent');
    });
  } catch (err) {
    if (!(err instanceof Stop)) throw err;
  } finally {
    printConsole(messages);
  }
  await checks.run('storage fault: a warning tells of storage, and nothing is an error', async () => {
    const bad = troubles(messages);
    if (bad.length) throw new Error(`${bad.length} error(s), listed above`);
    const told = messages.filter((m) => m.type === 'warn' && /saved data/i.test(m.text));
    if (!told.length) throw new Error('no console warning mentions storage');
    return `${told.length} warning(s)`;
  }, { blocking: false });
}

// The shipped content with one value put out of range, at the same length so the pack's table of
// offsets still holds: the page must show the loader's problem line, and the game go on.
function brokenPack(site) {
  const js = fs.readFileSync(path.join(site, 'parcel-city.js'), 'utf8');
  const entry = /"filename":"\/content\/Configs\/SFX\.json","start":(\d+),"end":(\d+)/.exec(js);
  if (!entry) throw new Error('parcel-city.js does not list /content/Configs/SFX.json');
  const data = fs.readFileSync(path.join(site, 'parcel-city.data'));
  const [start, end] = [Number(entry[1]), Number(entry[2])];
  const volume = /"volume": *([0-9.]+)/.exec(data.subarray(start, end).toString('latin1'));
  if (!volume) throw new Error('SFX.json has no volume to break');
  data.write('9'.repeat(volume[1].length), start + volume.index + volume[0].length - volume[1].length, 'latin1');
  return data;
}

async function brokenContent(opts, url, checks, cleanups) {
  const { page, messages, game } = await openPhone(opts, cleanups, []);
  const data = brokenPack(opts.site);
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (new URL(r.url()).pathname.endsWith('/parcel-city.data')) r.respond({ status: 200, contentType: 'application/octet-stream', body: data });
    else r.continue();
  });
  try {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await checks.run('broken content: the page shows the problem and the game goes on', async () => {
      await game.until('the first frame', (l) => l.state, 60);
      const shown = await page.waitForFunction(() => {
        const box = document.getElementById('problems');
        return box && getComputedStyle(box).display !== 'none' && box.textContent;
      }, { timeout: 10_000 }).then((h) => h.jsonValue());
      await sleep(500);
      fs.writeFileSync(path.join(opts.out, '06-content-problem.png'), await page.screenshot({ type: 'png' }));
      if (!/Configs\/SFX\.json: .*volume: must be a number from 0 to 1/.test(shown)) throw new Error(`the page shows: ${shown}`);
      const l = await game.until('the consent page', (l) => l.at.Consent, 40, 'Consent');
      return `"${shown.trim().split('\n').pop()}", consent page at ${l.state.time.toFixed(1)} s`;
    });
  } catch (err) {
    if (!(err instanceof Stop)) throw err;
  } finally {
    printConsole(messages);
  }
  await checks.run('broken content: its problem is the only console error', async () => {
    const bad = troubles(messages).filter((m) => !/Configs\/SFX\.json: /.test(m.text));
    if (bad.length) throw new Error(`${bad.length} other error(s), listed above`);
  }, { blocking: false });
}

// Serves a site on one port that stays the same while the site behind it changes, as a web host's
// does when a new build is put in place of the old one.
async function serveOnePort(root, port = 0) {
  const server = createServer({ root });
  await new Promise((done, fail) => server.once('error', fail).listen(port, '127.0.0.1', done));
  return {
    port: server.address().port,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  };
}

// Another build: the same site with its script changed, finished by the build's own last step,
// so it gets an id, a worker and a file list of its own.
function anotherBuild(site, marker) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'parcel-city-site-'));
  fs.cpSync(site, copy, { recursive: true });
  for (const file of fs.readdirSync(copy)) if (file.endsWith('.gz')) fs.rmSync(path.join(copy, file));
  fs.appendFileSync(path.join(copy, 'parcel-city.js'), `\n// ${marker}\n`);
  execFileSync('cmake', [`-DSITE=${copy}`, '-DGZIP=gzip', `-DWORKER=${path.join(repo, 'app/Web/site/sw.js')}`,
    '-P', path.join(repo, 'cmake/WebFinish.cmake')], { stdio: 'inherit' });
  return copy;
}

const buildId = (site) => JSON.parse(fs.readFileSync(path.join(site, 'build.json'), 'utf8')).id;

function pngSize(bytes) {
  const png = PNG.sync.read(Buffer.from(bytes));
  return `${png.width}x${png.height}`;
}

async function install(opts, _url, checks, cleanups) {
  const { page, messages, game } = await openPhone(opts, cleanups, []);
  const marker = 'the second build';
  const second = anotherBuild(opts.site, marker);
  const third = anotherBuild(opts.site, 'the third build');
  let server = await serveOnePort(opts.site);
  const port = server.port;
  const url = `http://127.0.0.1:${port}/`;
  cleanups.push(async () => {
    await server?.close();
    for (const site of [second, third]) fs.rmSync(site, { recursive: true, force: true });
  });
  const pageBuild = () => page.evaluate(async () => ({
    id: window.parcelCity.buildId,
    script: (await (await fetch('parcel-city.js')).text()).slice(-40),
    caches: await caches.keys(),
    controlled: !!navigator.serviceWorker.controller,
  }));
  try {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await checks.run('install: the manifest names the game and its icons, which have their sizes', async () => {
      const found = await page.evaluate(async () => {
        const link = document.querySelector('link[rel=manifest]');
        const manifest = await (await fetch(link.href)).json();
        const touch = document.querySelector('link[rel=apple-touch-icon]').href;
        return { base: link.href, manifest, touch };
      });
      const m = found.manifest;
      if (m.name !== 'Parcel City' || m.display !== 'fullscreen' || m.orientation !== 'portrait' || !m.short_name || !m.start_url)
        throw new Error(`the manifest says ${JSON.stringify(m)}`);
      const icons = [...m.icons.map((i) => ({ url: new URL(i.src, found.base).href, sizes: i.sizes, purpose: i.purpose })),
        { url: found.touch, sizes: '180x180', purpose: 'apple-touch-icon' }];
      for (const icon of icons) {
        const response = await fetch(icon.url);
        if (!response.ok) throw new Error(`${icon.url}: ${response.status}`);
        const size = pngSize(await response.arrayBuffer());
        if (size !== icon.sizes) throw new Error(`${icon.url} is ${size}, the manifest says ${icon.sizes}`);
      }
      if (!m.icons.some((i) => i.purpose === 'maskable')) throw new Error('no maskable icon');
      return icons.map((i) => `${i.purpose} ${i.sizes}`).join(', ');
    });
    let first;
    await checks.run('install: the service worker registers and controls the page after a reload', async () => {
      await game.until('the first frame', (l) => l.state, 60);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload({ waitUntil: 'domcontentloaded' });
      await game.until('the first frame after the reload', (l) => l.state, 60);
      first = await pageBuild();
      if (!first.controlled) throw new Error('no service worker controls the page');
      return `build ${first.id}, caches ${first.caches.join(', ')}`;
    });
    await checks.run('install: the first start is saved (consent ticked, world map shown)', async () => {
      await game.firstStart(40);
    });
    await checks.run('offline: with the server gone, a reload starts the game and reaches the city', async () => {
      await server.close();
      server = null;
      await page.reload({ waitUntil: 'domcontentloaded' });
      const l = await game.until('the world map, offline', (l) => l.state?.scene === 'Map' && l.state.window === 'GlobalMapWindow', 40);
      if (!l.state.firstStartDone) throw new Error('the saved mark is gone: the consent page would show again');
      await game.settled('PlayButton', 10);
      await game.tap('PlayButton');
      await game.until('the city, offline', (l) => l.state.scene === 'Map' && l.state.window === null, 10);
      await sleep(2500);
      fs.writeFileSync(path.join(opts.out, '07-offline-city.png'), await page.screenshot({ type: 'png' }));
    });
    await checks.run('update: with a new build on the server, the next start runs it, and only it', async () => {
      server = await serveOnePort(second, port);
      await page.reload({ waitUntil: 'domcontentloaded' });
      await game.until('the first frame', (l) => l.state, 60);
      const now = await pageBuild();
      const id = buildId(second);
      if (now.id !== id || !now.script.includes(marker) || now.caches.join() !== `parcel-city-${id}`)
        throw new Error(`page ${now.id}, caches ${now.caches.join(', ')}, script ${JSON.stringify(now.script)}`);
      return `build ${first.id} -> ${now.id}`;
    });
    await checks.run('update: one that arrives during play waits for the tap on the note', async () => {
      await server.close();
      server = await serveOnePort(third, port);
      const before = await pageBuild();
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await page.waitForFunction(() => getComputedStyle(document.getElementById('update')).display !== 'none', { timeout: 30_000 });
      const still = await pageBuild();
      if (still.id !== before.id) throw new Error(`the build changed under the player: ${before.id} -> ${still.id}`);
      const note = await page.$('#update');
      const box = await note.boundingBox();
      await Promise.all([page.waitForNavigation({ waitUntil: 'domcontentloaded' }), game.touch('touchStart', [[box.x + box.width / 2, box.y + box.height / 2]]).then(() => game.touch('touchEnd', []))]);
      await game.until('the first frame of the newest build', (l) => l.state, 60);
      const now = await pageBuild();
      if (now.id !== buildId(third)) throw new Error(`after the tap the page runs ${now.id}`);
      return `build ${before.id} -> ${now.id} after the tap`;
    });
  } catch (err) {
    if (!(err instanceof Stop)) throw err;
  } finally {
    printConsole(messages);
  }
  await checks.run('install: no error in the console', async () => {
    const bad = troubles(messages).filter((m) => !/ERR_CONNECTION_REFUSED/.test(m.text));
    if (bad.length) throw new Error(`${bad.length} error(s), listed above`);
  }, { blocking: false });
}

async function main() {
  let opts;
  try {
    opts = options();
  } catch (err) {
    console.error(`browser_test: ${err.message}\n${usage}`);
    process.exit(2);
  }
  const chromium = findChromium(opts.chromium);
  if (!chromium) {
    console.error(`browser_test: ${opts.chromium ? `${opts.chromium} is not a program` : 'no Chromium found'}: apt-get install -y --no-install-recommends chromium, or pass --chromium PATH`);
    process.exit(2);
  }
  opts.chromium = chromium;
  if (!fs.existsSync(path.join(opts.site, 'index.html'))) {
    console.error(`browser_test: no index.html in ${opts.site}: build the web site first, or pass --site DIR`);
    process.exit(2);
  }
  fs.mkdirSync(opts.out, { recursive: true });

  const checks = new Checks();
  const cleanups = [];
  const finish = async (code) => {
    if (checks.closed) return;
    checks.closed = true;
    for (const cleanup of cleanups.reverse()) await cleanup().catch(() => {});
    console.log(`browser: ${checks.passed} passed, ${checks.failed} failed`);
    process.exit(code);
  };
  setTimeout(() => {
    checks.failed++;
    console.log(`FAIL the whole run took over ${opts.timeout} s; it hung in: ${checks.current}`);
    finish(1);
  }, opts.timeout * 1000);
  for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => finish(130));

  try {
    const server = createServer({ root: opts.site });
    await new Promise((done, fail) => server.once('error', fail).listen(0, '127.0.0.1', done));
    cleanups.push(async () => {
      server.closeAllConnections();
      server.close();
    });
    const url = `http://127.0.0.1:${server.address().port}/`;
    console.log(`--   serving ${opts.site} at ${url}, screenshots in ${opts.out}`);
    for (const phase of opts.phases) {
      await { flow, storage: storageFault, content: brokenContent, install }[phase](opts, url, checks, cleanups);
      await cleanups.pop()(); // this phase's browser
    }
  } catch (err) {
    if (!checks.closed) {
      checks.failed++;
      console.log(`FAIL ${checks.current}: the test itself broke: ${err.stack}`);
    }
  }
  await finish(checks.failed ? 1 : 0);
}

main();
