// The page's budgets in headless Chromium (SwiftShader, no GPU), at a phone's size: the first
// frame of a cold load (fresh profile, nothing cached), the game's own CPU per frame (engine
// step and draw submission, measured inside the wasm) while the bot dives, and the frame
// interval (which adds the browser's rasterising on the CPU). Prints one line per figure.
//
//   node bench/web/page_budgets.js SITE_DIR SERVE_SCRIPT WORK_DIR
'use strict';
const child = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));

const [site, serveScript, work] = process.argv.slice(2);
const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

function serve() {
  return new Promise((resolve, reject) => {
    const server = child.spawn('/usr/bin/python3', [serveScript, site, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
    server.on('error', reject);
    server.stdout.once('data', (line) => resolve({server, url: /(http:\S+)/.exec(String(line))[1]}));
  });
}

async function coldRun(url, profile, measureFrames) {
  fs.rmSync(profile, {recursive: true, force: true});
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run', '--enable-unsafe-swiftshader', '--user-data-dir=' + profile];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    await page.goto(url + (measureFrames ? '?bot' : ''), {waitUntil: 'load'});
    await page.waitForFunction(() => window.Module && Module.tidecatchFirstFrame, {timeout: 60000});
    const first = await page.evaluate(() => Module.tidecatchFirstFrame);
    if (!measureFrames) return {first};
    const box = await (await page.$('#canvas')).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.evaluate(() => new Promise((r) => setTimeout(r, 2000)));
    await page.evaluate(() => Module._tidecatch_game_ms_per_frame());  // drop the start-up frames
    const interval = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const tick = (t) => {
        times.push(t);
        if (times.length < 241) requestAnimationFrame(tick);
        else resolve((times[times.length - 1] - times[0]) / (times.length - 1));
      };
      requestAnimationFrame(tick);
    }));
    const game = await page.evaluate(() => Module._tidecatch_game_ms_per_frame());
    return {first, game, interval};
  } finally {
    await browser.close();
  }
}

async function main() {
  fs.mkdirSync(work, {recursive: true});
  const {server, url} = await serve();
  try {
    const firsts = [];
    for (let i = 0; i < 3; ++i) firsts.push((await coldRun(url, path.join(work, 'profile'), false)).first);
    const run = await coldRun(url, path.join(work, 'profile'), true);
    firsts.sort((a, b) => a - b);
    console.log(`first frame, cold: ${firsts.map((t) => (t / 1000).toFixed(2)).join(' s, ')} s (median ${(firsts[1] / 1000).toFixed(2)} s)`);
    console.log(`game CPU per frame (step + draw submission): ${run.game.toFixed(2)} ms`);
    console.log(`frame interval with SwiftShader rasterising: ${run.interval.toFixed(1)} ms`);
  } finally {
    server.kill();
  }
}

main().catch((e) => {
  console.error('page budgets: ' + e.message);
  process.exit(1);
});
