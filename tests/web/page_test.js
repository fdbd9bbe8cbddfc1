// The page in headless Chromium at a phone's size with touch, against the built folder served
// by scripts/web_serve.py:
//   1. a tap starts a dive (the page's bot plays it out), the picture changes and is not one
//      flat colour, the dive ends and the saved money rises; a reload keeps the money; nothing
//      is written to the console as an error;
//   2. with the server gone, the page loads from its service worker and the money is there;
//   3. with no IndexedDB the page says the progress cannot be kept, and the game runs;
//   4. with the storage full the page says so, and the save made before is still there.
//
//   node page_test.js SITE_DIR SERVE_SCRIPT WORK_DIR
'use strict';
const child = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {decodePng, pixelsUnlikeFirst, shareDiffering} = require('./png');

const [site, serveScript, work] = process.argv.slice(2);
const chromium = process.env.TIDECATCH_CHROMIUM || '/usr/bin/chromium';
const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

function fail(message) {
  throw new Error(message);
}

// The server on the given port (0: any free one). A page's storage belongs to its origin, port
// included, so the server comes back on the same port.
function serve(port = 0) {
  return new Promise((resolve, reject) => {
    const server = child.spawn('/usr/bin/python3', [serveScript, site, String(port)], {stdio: ['ignore', 'pipe', 'inherit']});
    server.on('error', reject);
    server.stdout.once('data', (line) => {
      const url = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(line));
      url ? resolve({server, url: url[1]}) : reject(new Error('the server said: ' + line));
    });
  });
}

async function launch(profile) {
  // puppeteer's headless mode passes --headless itself.
  const args = ['--disable-gpu', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run',
                // WebGL2 on the CPU (SwiftShader), as there is no GPU here.
                '--enable-unsafe-swiftshader', '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromium, headless: true, args, protocolTimeout: 120000});
}

// A page at phone size that keeps every console error and uncaught exception.
async function open(browser, url, errors, before) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  if (before) await page.evaluateOnNewDocument(before);
  await page.goto(url, {waitUntil: 'load'});
  await started(page);
  return page;
}

async function started(page) {
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.tidecatchStorage,
                             {timeout: 60000});
  await page.evaluate(() => new Promise((r) => setTimeout(r, 1500)));  // the first frames
}

async function picture(page, name) {
  const png = await page.screenshot({type: 'png'});
  fs.writeFileSync(path.join(work, name + '.png'), png);
  return decodePng(png);
}

// The money in the save as the page holds it (the data folder, loaded from IndexedDB).
async function savedMoney(page) {
  return page.evaluate(() => {
    try {
      const text = FS.readFile('/data/prefs.json', {encoding: 'utf8'});
      const m = /money&(-?[0-9.]+)/.exec(text);
      return m ? Number(m[1]) : null;
    } catch (e) {
      return null;
    }
  });
}

async function flushed(page) {
  await page.waitForFunction(() => !Module.tidecatchStorage.flushing, {timeout: 30000});
}

async function notice(page) {
  return page.evaluate(() => {
    const el = document.getElementById('notice');
    return el && !el.hidden ? el.textContent : '';
  });
}

function notFlat(image, what) {
  if (pixelsUnlikeFirst(image) < image.width * image.height * 0.05) fail(what + ' is one flat colour');
}

function step(text) {
  if (process.env.TIDECATCH_PAGE_TEST_VERBOSE) console.log('page test: ' + text);
}

async function main() {
  fs.rmSync(work, {recursive: true, force: true});
  fs.mkdirSync(work, {recursive: true});
  const errors = [];
  let {server, url} = await serve();
  const browser = await launch(path.join(work, 'profile'));
  try {
    // 1. Play, keep the save.
    let page = await open(browser, url + '?bot=1', errors);
    const diveLines = [];
    page.on('console', (m) => { if (/^dive \d+ /.test(m.text())) diveLines.push(m.text()); });
    const ship = await picture(page, 'ship');
    notFlat(ship, 'the ship');
    const before = (await savedMoney(page)) ?? 0;
    const box = await (await page.$('#canvas')).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.evaluate(() => new Promise((r) => setTimeout(r, 4000)));
    const diving = await picture(page, 'diving');
    notFlat(diving, 'the dive');
    if (shareDiffering(ship, diving) < 0.05) fail('the picture did not change after the tap');
    const deadline = Date.now() + 120000;
    while (diveLines.length === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 250));
    if (diveLines.length === 0) fail('no dive ended within two minutes');
    await page.evaluate(() => new Promise((r) => setTimeout(r, 1500)));
    await flushed(page);
    const after = await savedMoney(page);
    if (!(after > before)) fail(`the saved money did not rise (${before} before the dive, ${after} after)`);
    const balance = Number(/balance ([0-9.]+)/.exec(diveLines[0])[1]);
    if (after !== balance) fail(`the save holds ${after}, the dive ended with a balance of ${balance}`);
    await picture(page, 'sold');
    await page.reload({waitUntil: 'load'});
    await started(page);
    const reloaded = await savedMoney(page);
    if (reloaded !== after) fail(`after a reload the money is ${reloaded}, not ${after}`);
    await page.close();
    if (errors.length) fail('console errors: ' + errors.join(' | '));

    // 2. Offline: the server is gone; the service worker serves the page.
    server.kill();
    await new Promise((r) => server.once('exit', r));
    page = await open(browser, url, errors);
    notFlat(await picture(page, 'offline'), 'the offline page');
    const offline = await savedMoney(page);
    if (offline !== after) fail(`offline the money is ${offline}, not ${after}`);
    await page.close();
    if (errors.length) fail('console errors offline: ' + errors.join(' | '));
    ({server, url} = await serve(new URL(url).port));

    // 3. No IndexedDB at all: a clear message, and the game runs.
    const context = await browser.createBrowserContext();
    page = await open(context, url, errors, () => {
      Object.defineProperty(window, 'indexedDB', {value: undefined});
    });
    const noStore = await notice(page);
    if (!/does not let the game keep its progress/.test(noStore)) fail('no message without IndexedDB: ' + noStore);
    notFlat(await picture(page, 'no-storage'), 'the page without storage');
    await context.close();

    // 4. Storage full: a clear message, the game runs, the earlier save is kept.
    page = await open(browser, url, errors, () => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await page.evaluate(() => Module._tidecatch_page_left());
    await flushed(page);
    const full = await notice(page);
    if (!/storage for this page is full/.test(full)) fail('no message when the storage is full: ' + full);
    notFlat(await picture(page, 'storage-full'), 'the page with full storage');
    await page.close();
    page = await open(browser, url, errors);
    const kept = await savedMoney(page);
    if (kept !== after) fail(`after the full storage the saved money is ${kept}, not ${after}`);
    await page.close();
    if (errors.length) fail('console errors: ' + errors.join(' | '));
    console.log(`page test passed: money ${before} -> ${after}, kept across reload, offline and full storage`);
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((e) => {
  console.error('page test: ' + e.message);
  process.exit(1);
});
