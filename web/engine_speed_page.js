// The page's cast in the browser beside the same code native: every batch line of the chart
// benchmarks through orvan_cast (the object with its layers and the picture in letters) in
// headless Chromium, against the native loop of orvan-engine-speed over the same lines. The
// goal: the page at least half as fast. Timings are printed, not judged.
// Usage: node engine_speed_page.js <orvan-engine-speed> <build/web> [seconds]
// (puppeteer-core on NODE_PATH, as the page's tests install it).
'use strict';

const { execFileSync } = require('node:child_process');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

async function main() {
  const [native, webDir, seconds = '2'] = process.argv.slice(2);
  const lines = execFileSync(native, ['--lines']).toString().split('\n').filter((l) => l !== '');
  const nativeRate = JSON.parse(execFileSync(native, [seconds]).toString()).pageCast;
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--allow-file-access-from-files'] });
  try {
    const page = await browser.newPage();
    await page.goto('file://' + path.resolve(webDir, 'index.html'));
    await page.waitForFunction(() => typeof OrvanModule === 'function');
    const pageRate = await page.evaluate(async (batchLines, secs) => {
      const m = await OrvanModule();
      const cast = m.cwrap('orvan_cast', 'number', ['number', 'string']);
      // The picture is drawn when the page asks for it, as page.js does after each cast.
      const svg = m.cwrap('orvan_svg', 'number', []);
      // Each line on the engine's heap, as page.js hands it over.
      const texts = batchLines.map((line) => {
        const size = m.lengthBytesUTF8(line) + 1;
        const at = m._malloc(size);
        m.stringToUTF8(line, at, size);
        return at;
      });
      let casts = 0;
      const start = performance.now();
      let elapsed = 0;
      while (elapsed < secs * 1000) {
        for (const at of texts) {
          cast(at, '2026');
          svg();
        }
        casts += texts.length;
        elapsed = performance.now() - start;
      }
      return casts / (elapsed / 1000);
    }, lines, Number(seconds));
    const version = await browser.version();
    console.log(`page cast with layers and picture: native ${nativeRate.toFixed(0)} lines/s, ` +
      `page ${pageRate.toFixed(0)} lines/s (${version}), ratio ${(pageRate / nativeRate).toFixed(2)}`);
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
