// The page's speed in headless Chromium, beside the native program's for
// the same files: the sample's HDI image, the same volume in each floppy
// container (D88, NFD r1, FDD, DIM), and a large image of 240,000 folder
// entries holding 480 environment files, from the pick to its first
// listing and to its last. Goals: every floppy within 1.5 times the HDI's
// time; the large image's first listing within 2 s, all 480 within 30 s.
//   node bench/page.mjs WEB_FOLDER NATIVE_BINDLIST IMAGE_MAKER [RUNS]
// Needs mkfs.fat and mcopy (dosfstools, mtools), and playwright-core where
// the browser test keeps it (npm install in tests/browser).
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const [webFolder, nativeProgram, imageMaker] = process.argv.slice(2, 5).map((arg) => resolve(arg));
const runs = Number(process.argv[5] || 3);
const chromium = process.env.BINDLIST_CHROMIUM || '/usr/bin/chromium';
const playwright = createRequire(join(here, '..', 'tests', 'browser', 'package.json'))('playwright-core');
const sample = join(here, '..', 'examples', 'SAMPLE.UCF');

const work = mkdtempSync(join(tmpdir(), 'bindlist-page-bench-'));
function made(command, args) {
  const run = spawnSync(command, args, { env: { ...process.env, MTOOLS_SKIP_CHECK: '1' } });
  if (run.status !== 0) {
    console.error(`${command} ${args.join(' ')} failed: ${run.stderr}`);
    process.exit(1);
  }
}
// A 2HD floppy of 1,024-byte sectors, as the tests make it, with the
// sample in a folder.
const volume = join(work, 'fd12.vol');
made('mkfs.fat', ['-C', '-S', '1024', '-s', '1', '-f', '2', '-r', '192', '-M', '0xFE', volume, '1232']);
made('mmd', ['-i', volume, '::ATOK']);
made('mcopy', ['-i', volume, sample, '::ATOK/KEYS.UCF']);
const images = [['SAMPLE.HDI', join(here, '..', 'examples', 'SAMPLE.HDI')]];
for (const container of ['hdi', 'd88', 'nfd1', 'fdd', 'dim']) {
  const out = join(work, `FLOPPY.${container.toUpperCase()}`);
  made(imageMaker, [container, 'none', volume, out]);
  images.push([`2HD floppy as ${container.toUpperCase()}`, out]);
}
const large = join(work, 'LARGE.IMG');
made(imageMaker, ['spread', '480', '500', sample, large]);

// The native program: the median of runs, in seconds.
function nativeTime(args) {
  const times = [];
  for (let run = 0; run < Math.max(runs, 5); run += 1) {
    const start = process.hrtime.bigint();
    spawnSync(nativeProgram, args, { cwd: work });
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
  }
  return times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
}

const types = { '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
                '.mjs': 'text/javascript', '.wasm': 'application/wasm', '.txt': 'text/plain' };
const root = normalize(webFolder + sep);
const server = createServer((request, response) => {
  const path = normalize(join(root, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
  const file = path.endsWith(sep) ? join(path, 'index.html') : path;
  if (!file.startsWith(root) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
  response.end(readFileSync(file));
});
await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await playwright.chromium.launch({ executablePath: chromium, args: ['--no-sandbox'] });

// The seconds from picking the file to its first listing and to the
// status line's count of all of them.
async function pageTimes(page, file, count) {
  await page.goto(origin + '/');
  await page.waitForFunction(() => document.getElementById('files') !== null);
  const start = Date.now();
  await page.setInputFiles('#files', file);
  await page.waitForSelector('.listing pre.text', { timeout: 600000 });
  const first = (Date.now() - start) / 1000;
  await page.waitForFunction((all) => document.getElementById('status').textContent.startsWith(`${all} of ${all} environment file`),
                             count, { timeout: 1800000, polling: 100 });
  return { first, all: (Date.now() - start) / 1000 };
}

let over = false;
try {
  const page = await browser.newPage();
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const rows = [];
  for (const [what, file] of images) {
    const times = [];
    for (let run = 0; run < runs; run += 1) {
      times.push((await pageTimes(page, file, 1)).all);
    }
    rows.push([what, median(times), nativeTime(['-u', `${file}::`])]);
  }
  const verdict = (ok) => {
    over ||= !ok;
    return ok ? 'ok' : 'OVER';
  };
  for (const [what, page_, native] of rows) {
    const ratio = page_ / rows[0][1];
    console.log(`${what.padEnd(28)} page ${page_.toFixed(2)} s (${ratio.toFixed(2)} of the HDI's, target 1.5)`
                + `, native ${(native * 1000).toFixed(1)} ms ${verdict(ratio <= 1.5)}`);
  }
  const largeTimes = await pageTimes(page, large, 480);
  console.log(`240,000 entries, 480 files:  page first ${largeTimes.first.toFixed(2)} s (target 2), all 480 `
              + `${largeTimes.all.toFixed(1)} s (target 30), native ${(nativeTime(['-u', `${large}::`]) * 1000).toFixed(0)} ms `
              + verdict(largeTimes.first <= 2 && largeTimes.all <= 30));
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
process.exit(over ? 1 : 0);
