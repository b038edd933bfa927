// The page in a real browser: headless Chromium, driven by playwright-core,
// picks the sample and a file without a key-definition line, and what it
// shows and lets the user download is compared with the native program's
// bytes for the same file and time. The page is served on 127.0.0.1 by a
// server this test starts and stops.
// Then the page made as one file is opened from disk and does the same.
//   node browser_test.mjs WEB_FOLDER NATIVE_BINDLIST SAMPLE [SINGLE_FILE_PAGE]
// Exits 77 (skipped) when Chromium or playwright-core is missing, unless
// BINDLIST_REQUIRE_BROWSER is set, as CI sets it.
import { spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';

const [webFolder, nativeProgram, sample, singleFile] = process.argv.slice(2).map((arg) => resolve(arg));
const chromium = process.env.BINDLIST_CHROMIUM || '/usr/bin/chromium';
const required = Boolean(process.env.BINDLIST_REQUIRE_BROWSER);

function skip(reason) {
  console.log(`skipped: ${reason}`);
  process.exit(required ? 1 : 77);
}

let playwright;
try {
  playwright = await import('playwright-core');
} catch {
  skip('playwright-core is not installed (npm install in tests/browser)');
}
if (!existsSync(chromium)) {
  skip(`no browser at ${chromium}`);
}

let failures = 0;
function check(holds, what) {
  if (!holds) {
    failures += 1;
    console.log(`FAIL: ${what}`);
  }
}

// The files, in a folder of their own, with a known last write.
const work = mkdtempSync(join(tmpdir(), 'bindlist-browser-'));
const written = 763030931;  // 1994-03-07 09:02:11 UTC
copyFileSync(sample, join(work, 'SAMPLE.UCF'));
copyFileSync(join(dirname(sample), 'SAMPLE.HDI'), join(work, 'SAMPLE.HDI'));
writeFileSync(join(work, 'PLAIN.UCF'), '/DIC=A:\\X.DIC\r\n');
// A compressed MAME hard disk, which is to be converted first.
writeFileSync(join(work, 'DISK.CHD'), Buffer.concat([Buffer.from('MComprHD'), Buffer.alloc(1024)]));
writeFileSync(join(work, 'keymap.txt'), 'status\tkey\tcommand\nPrecomposition\tF10\tToggleAlphanumericMode\n');
// A folder of disks as -r reads it: an environment file, an image under a
// name that says nothing, another file, and a compressed image.
for (const folder of ['disks/a', 'disks/b', 'disks/c']) {
  mkdirSync(join(work, folder), { recursive: true });
}
copyFileSync(sample, join(work, 'disks/a/keys.ucf'));
copyFileSync(join(dirname(sample), 'SAMPLE.HDI'), join(work, 'disks/b/disk.bin'));
writeFileSync(join(work, 'disks/c/notes.txt'), 'not an environment file\r\n');
writeFileSync(join(work, 'disks/c/old.chd'), Buffer.concat([Buffer.from('MComprHD'), Buffer.alloc(1024)]));
// The sample image's volume (its disk is one volume, after the 4,096-byte
// header) as a raw dump of a PC-98 hard disk of 8 heads of 32 sectors (a
// cylinder of 128 KiB: the IPL and the table in the first, the volume from
// the second) and as an NFD r0 floppy of tracks of 8 sectors of 1,024 bytes.
{
  const volume = readFileSync(join(dirname(sample), 'SAMPLE.HDI')).subarray(4096);
  const cylinder = 8 * 32 * 512;
  const dump = Buffer.alloc(2 * cylinder);
  dump[510] = 0x55;
  dump[511] = 0xAA;
  dump[512] = 0xA0;  // the table's first entry: bootable, MS-DOS, cylinders 1 to 1
  dump[513] = 0xA1;
  dump.writeUInt16LE(1, 512 + 10);
  dump.writeUInt16LE(1, 512 + 14);
  volume.copy(dump, cylinder);
  writeFileSync(join(work, 'DUMP.BIN'), dump);
  const map = 0x120;
  const header = map + 163 * 26 * 16 + 16;
  const nfd = Buffer.alloc(header + volume.length);
  nfd.write('T98FDDIMAGE.R0', 0, 'latin1');
  nfd.writeUInt32LE(header, 0x110);
  nfd[0x115] = 2;
  for (let entry = 0; entry < 163 * 26; entry += 1) {
    const at = map + 16 * entry;
    const track = Math.floor(entry / 26);
    const sector = entry % 26;
    if (sector < 8 && (track * 8 + sector) * 1024 < volume.length) {
      nfd[at] = track >> 1;
      nfd[at + 1] = track & 1;
      nfd[at + 2] = sector + 1;
      nfd[at + 3] = 3;  // 1,024 bytes
    } else {
      nfd[at] = 0xFF;
    }
  }
  volume.copy(nfd, header);
  writeFileSync(join(work, 'FLOPPY.DAT'), nfd);
  // The same floppy as a D88, zipped by zip; the sample disk gzipped.
  const tracks = Math.ceil(volume.length / (8 * 1024));
  const d88 = Buffer.alloc(0x2B0 + tracks * 8 * (16 + 1024));
  d88[0x1B] = 0x20;  // 2HD
  d88.writeUInt32LE(d88.length, 0x1C);
  for (let track = 0; track < tracks; track += 1) {
    const start = 0x2B0 + track * 8 * (16 + 1024);
    d88.writeUInt32LE(start, 0x20 + 4 * track);
    for (let sector = 0; sector < 8; sector += 1) {
      const at = start + sector * (16 + 1024);
      d88[at] = track >> 1;
      d88[at + 1] = track & 1;
      d88[at + 2] = sector + 1;
      d88[at + 3] = 3;
      d88.writeUInt16LE(8, at + 4);
      d88.writeUInt16LE(1024, at + 14);
      volume.copy(d88, at + 16, (track * 8 + sector) * 1024, (track * 8 + sector + 1) * 1024);
    }
  }
  mkdirSync(join(work, 'zipped'));
  writeFileSync(join(work, 'zipped/GAME.D88'), d88);
  const zipped = spawnSync('zip', ['-q', '-9', '../GAMES.ZIP', 'GAME.D88'], { cwd: join(work, 'zipped') });
  check(zipped.status === 0, `zip makes the ZIP (${zipped.stderr})`);
  // And the sample zipped in the folder a pick walks, found by its content.
  const inFolder = spawnSync('zip', ['-q', '-j', join(work, 'disks/c/keys.zip'), sample]);
  check(inFolder.status === 0, `zip makes the folder's ZIP (${inFolder.stderr})`);
  writeFileSync(join(work, 'SAMPLE.HDI.gz'), gzipSync(readFileSync(join(dirname(sample), 'SAMPLE.HDI'))));
}
for (const name of ['SAMPLE.UCF', 'PLAIN.UCF']) {
  utimesSync(join(work, name), written, written);
}
// A floppy that mkfs.fat and mcopy made, of three environment files, the
// second without a key-definition line (Debian: dosfstools, mtools).
{
  const three = join(work, 'THREE.IMG');
  const made = [spawnSync('mkfs.fat', ['-C', three, '1440'])];
  for (const [from, to] of [['SAMPLE.UCF', 'A.UCF'], ['PLAIN.UCF', 'B.UCF'], ['SAMPLE.UCF', 'C.UCF']]) {
    made.push(spawnSync('mcopy', ['-i', three, join(work, from), `::${to}`],
                        { env: { ...process.env, MTOOLS_SKIP_CHECK: '1' } }));
  }
  if (made.some((run) => run.status !== 0)) {
    console.error('mkfs.fat and mcopy are needed to make the image of three files');
    process.exit(1);
  }
}
// A floppy that holds no environment file, and the same gzipped.
{
  const empty = join(work, 'GAME.FDI.IMG');
  const made = spawnSync('mkfs.fat', ['-C', empty, '1440']);
  check(made.status === 0, 'mkfs.fat makes the empty floppy');
  writeFileSync(join(work, 'GAME.IMG.gz'), gzipSync(readFileSync(empty)));
}
const zone = { ...process.env, TZ: 'UTC0' };
function native(args) {
  const run = spawnSync(nativeProgram, args, { cwd: work, env: zone });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// A static server for the web folder alone, on the loopback address.
const types = { '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript',
                '.mjs': 'text/javascript', '.wasm': 'application/wasm',
                '.txt': 'text/plain' };  // no character set, as many servers send text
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

const browser = await playwright.chromium.launch({
  executablePath: chromium,
  args: ['--no-sandbox'],  // CI runs as root
  env: zone,
});
try {
  const page = await browser.newPage({ acceptDownloads: true, timezoneId: 'UTC', viewport: { width: 1280, height: 900 } });
  const foreign = [];
  const consoleErrors = [];
  page.on('request', (request) => {
    if (!request.url().startsWith(origin + '/') && !request.url().startsWith('blob:' + origin)) {
      foreign.push(request.url());
    }
  });
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(String(error)));
  await page.goto(origin + '/');
  // The page works from the keyboard: the first Tab reaches the file picker.
  await page.keyboard.press('Tab');
  check(await page.evaluate(() => document.activeElement && document.activeElement.id === 'files'),
        'the first Tab reaches the file picker');

  // The sample: the listing shown is the UTF-8 listing, with ■ and the
  // arrows two columns wide, as the page shows them by default.
  await page.setInputFiles('#files', join(work, 'SAMPLE.UCF'));
  await page.waitForSelector('.listing pre.text');
  const shown = await page.textContent('.listing pre.text');
  const expected = native(['-u', '--wide-ambiguous', 'SAMPLE.UCF']);
  check(expected.status === 0, 'the native program lists the sample');
  check(shown === expected.out.toString('utf8'), 'the page shows the UTF-8 listing');
  check(shown.includes('〔SAMPLE.UCF  94-03-07 09:02:10〕'), 'the listing shows the file\'s own time');

  const downloads = [['.dos', []], ['.tsv', ['-f', 'tsv']], ['.json', ['-f', 'json']], ['.mozc', ['-f', 'mozc']],
                     ['.svg', ['-f', 'svg']]];
  for (const [button, args] of downloads) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(`.listing ${button}`)]);
    const bytes = readFileSync(await download.path());
    check(Buffer.compare(bytes, native([...args, 'SAMPLE.UCF']).out) === 0,
          `the ${button.slice(1)} download is the native program's bytes`);
  }

  // The picture under the listing: the layer switch shows one layer's
  // labels only, and a key's focus says its functions.
  await page.waitForSelector('.listing .keyboard svg');
  // The picture, measured as Chromium draws it: every text inside its
  // key, every label of 11 pixels at least on the screen, and no two
  // neighbouring keys with one shortened text.
  const measurePicture = (on = page) => on.evaluate(() => {
    const problems = [];
    const svg = document.querySelector('.listing .keyboard svg');
    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    const keys = [...document.querySelectorAll('.listing .keyboard .key')];
    for (const key of keys) {
      const cap = key.querySelector('rect').getBBox();
      for (const text of key.querySelectorAll('text')) {
        if (text.getAttribute('visibility') === 'hidden' || getComputedStyle(text).display === 'none') {
          continue;
        }
        const box = text.getBBox();
        if (box.x < cap.x || box.y < cap.y || box.x + box.width > cap.x + cap.width + 0.5 ||
            box.y + box.height > cap.y + cap.height + 0.5) {
          problems.push(`${key.id}: "${text.textContent}" crosses its key`);
        }
        // Its lines break as Japanese text breaks, and never inside a
        // Latin word.
        const lines = [...text.querySelectorAll('tspan')].map((span) => span.textContent);
        for (let i = 1; i < lines.length; i++) {
          if (/^[)）」』】、。ーｰﾞﾟぁぃぅぇぉっゃゅょァィゥェォッャュョｧｨｩｪｫｯｬｭｮ…]/u.test(lines[i]) ||
              /[(（「『【]$/u.test(lines[i - 1]) || (/[A-Za-z0-9]$/.test(lines[i - 1]) && /^[A-Za-z0-9]/.test(lines[i]))) {
            problems.push(`${key.id}: "${lines[i - 1]}" / "${lines[i]}" breaks where Japanese text does not`);
          }
        }
        if (!text.classList.contains('legend') && Number(text.getAttribute('font-size')) * scale < 10.99) {
          problems.push(`${key.id}: "${text.textContent}" is smaller than 11 pixels on the screen`);
        }
      }
    }
    const shortened = (key) => [...key.querySelectorAll('.binding, .alone')]
      .filter((label) => getComputedStyle(label).display !== 'none' && getComputedStyle(label).visibility !== 'hidden' &&
              label.textContent.includes('\u2026'))
      .map((label) => [label.textContent, label.dataset.function]);
    for (const a of keys) {
      for (const b of keys) {
        const ra = a.querySelector('rect').getBBox();
        const rb = b.querySelector('rect').getBBox();
        const near = Math.max(ra.x, rb.x) - Math.min(ra.x + ra.width, rb.x + rb.width) <= 50 &&
          Math.max(ra.y, rb.y) - Math.min(ra.y + ra.height, rb.y + rb.height) <= 50;
        if (a === b || !near) {
          continue;
        }
        for (const [text, fn] of shortened(a)) {
          if (shortened(b).some(([other, ofn]) => other === text && ofn !== fn)) {
            problems.push(`${a.id} and ${b.id} both show "${text}"`);
          }
        }
      }
    }
    return { problems, labels: document.querySelectorAll('.listing .keyboard .binding').length, scale };
  });
  const picture = await measurePicture();
  check(picture.labels > 0 && picture.problems.length === 0 && picture.scale === 1,
        `the picture reads at its own size (scale ${picture.scale}; ${picture.problems.slice(0, 3).join('; ')})`);
  // Every key in the window, which scrolls nothing sideways.
  const keysOutOfView = (on) => on.evaluate(() => {
    const box = document.querySelector('.listing .keyboard');
    const out = [...box.querySelectorAll('.key rect')].filter((rect) => {
      const seen = rect.getBoundingClientRect();
      return seen.left < 0 || seen.right > document.documentElement.clientWidth;
    }).map((rect) => rect.parentNode.id);
    return box.scrollWidth > box.clientWidth || document.documentElement.scrollWidth > window.innerWidth
      ? ['(it scrolls sideways)', ...out] : out;
  });
  const englishOut = await keysOutOfView(page);
  check(englishOut.length === 0, `at 1,280 by 900 every key is in the window (${englishOut.slice(0, 3).join('; ')})`);
  const shownLabels = () => page.evaluate(() => [...document.querySelectorAll('.listing .binding, .listing .alone')]
    .filter((label) => getComputedStyle(label).display !== 'none' && getComputedStyle(label).visibility !== 'hidden')
    .map((label) => `${label.dataset.key}/${label.dataset.layer}${label.classList.contains('alone') ? '/alone' : ''}`));
  // Each layer on its own: its labels only, each inside its key, those
  // that all layers at once shorten in their longer form where it fits.
  let alonesShown = 0;
  for (const layer of ['plain', 'shift', 'ctrl', 'grph', 'shift-ctrl', 'grph-ctrl', 'shift-grph-ctrl']) {
    await page.selectOption('.listing .layer', layer);
    const inLayer = await shownLabels();
    const measured = await measurePicture();
    check(inLayer.every((label) => label.split('/')[1] === layer) && measured.problems.length === 0,
          `the ${layer} layer shows its labels inside their keys (${measured.problems.slice(0, 3).join('; ')})`);
    alonesShown += inLayer.filter((label) => label.endsWith('/alone')).length;
  }
  check(alonesShown > 0, 'a single layer shows labels in the longer form its room allows');
  await page.selectOption('.listing .layer', '');
  const allLabels = await shownLabels();
  check(allLabels.includes('XFER/plain') && allLabels.includes('H/ctrl'), 'all layers at once show XFER and CTRL+H');
  await page.selectOption('.listing .layer', 'ctrl');
  const ctrlLabels = await shownLabels();
  check(ctrlLabels.length > 0 && ctrlLabels.every((label) => label.split('/')[1] === 'ctrl') &&
        ctrlLabels.includes('H/ctrl'),
        `the CTRL layer shows CTRL labels only (${ctrlLabels.slice(0, 5).join(', ')})`);
  await page.selectOption('.listing .layer', '');
  check((await shownLabels()).length === allLabels.length, 'all at once again shows every label it showed');
  await page.focus('.listing .key[id$="key-XFER"]');
  check((await page.textContent('.listing .key-info')).includes('1 変換(次候補)１'),
        'a key\'s focus shows its functions');

  // A disk image: each environment file in it is listed as the native
  // program lists it, with the same downloads (the page reads the image in
  // its worker, where it is mounted, not copied).
  const inImage = 'SAMPLE.HDI::\\ATOK\\SAMPLE.UCF';
  const imageShown = () => [...document.querySelectorAll('.listing .name')]
    .some((name) => name.textContent.startsWith('SAMPLE.HDI::'));
  await page.setInputFiles('#files', join(work, 'SAMPLE.HDI'));
  await page.waitForFunction(imageShown);
  const nativeImage = native(['-u', '--wide-ambiguous', inImage]);
  check(nativeImage.status === 0, 'the native program lists the file in the image');
  check(await page.textContent('.listing .name') === inImage, 'the image\'s file is titled by its path in the image');
  check(await page.textContent('.listing pre.text') === nativeImage.out.toString('utf8'),
        'the page lists the file in the image as the native program does');
  const [imageDownload] = await Promise.all([page.waitForEvent('download'), page.click('.listing .mozc')]);
  check(Buffer.compare(readFileSync(await imageDownload.path()), native(['-f', 'mozc', inImage]).out) === 0,
        'the Mozc keymap of the file in the image is the native program\'s bytes');
  // The file itself, taken out of the image, is -f ucf's bytes.
  const [ucfDownload] = await Promise.all([page.waitForEvent('download'), page.click('.listing .ucf')]);
  const nativeUcf = native(['-f', 'ucf', inImage]);
  check(nativeUcf.status === 0 && nativeUcf.out.length > 0, 'the native program takes the file out');
  check(Buffer.compare(readFileSync(await ucfDownload.path()), nativeUcf.out) === 0,
        'the .UCF download of the file in the image is -f ucf\'s bytes');
  // Its DOS listing is what --sjis writes, since the DOS call knows no images.
  const [imageListing] = await Promise.all([page.waitForEvent('download'), page.click('.listing .dos')]);
  const nativeListing = native(['--sjis', inImage]);
  check(nativeListing.status === 0 && nativeListing.out.length > 0, 'the native program writes the DOS bytes');
  check(Buffer.compare(readFileSync(await imageListing.path()), nativeListing.out) === 0,
        'the DOS listing of the file in the image is the native program\'s --sjis bytes');

  // Archives: a ZIP of a D88 and a gzip of an HDI, each environment file
  // in them listed as the native program lists it, by the same name.
  for (const [picked, inArchive] of [['GAMES.ZIP', 'GAMES.ZIP::GAME.D88::\\ATOK\\SAMPLE.UCF'],
                                     ['SAMPLE.HDI.gz', 'SAMPLE.HDI.gz::\\ATOK\\SAMPLE.UCF']]) {
    await page.setInputFiles('#files', join(work, picked));
    await page.waitForFunction((prefix) => [...document.querySelectorAll('.listing .name')]
      .some((name) => name.textContent.startsWith(prefix)), `${picked}::`);
    const nativeArchive = native(['-u', '--wide-ambiguous', inArchive]);
    check(nativeArchive.status === 0, `the native program lists ${inArchive}`);
    check(await page.textContent('.listing .name') === inArchive, `the file in ${picked} is titled ${inArchive}`);
    check(await page.textContent('.listing pre.text') === nativeArchive.out.toString('utf8'),
          `the page lists the file in ${picked} as the native program does`);
  }

  // A folder picked lists what -r lists, entry by entry, and counts the
  // compressed image it leaves out.
  await page.setInputFiles('#folder', join(work, 'disks'));
  await page.waitForFunction(() => /of 3 environment files listed/.test(document.getElementById('status').textContent));
  const folderNames = await page.evaluate(() => [...document.querySelectorAll('.listing .name')].map((n) => n.textContent));
  check(JSON.stringify(folderNames) === JSON.stringify(['disks/a/keys.ucf', 'disks/b/disk.bin::\\ATOK\\SAMPLE.UCF',
                                                        'disks/c/keys.zip::SAMPLE.UCF']),
        `a picked folder lists its environment files as -r walks them (${folderNames.join(', ')})`);
  const walked = native(['-r', '-u', '--wide-ambiguous', 'disks']);
  const folderTexts = await page.evaluate(() => [...document.querySelectorAll('.listing pre.text')].map((p) => p.textContent));
  check(walked.status === 0 && folderTexts.join('\n') === walked.out.toString('utf8'),
        'a picked folder lists what bindlist -r lists');
  check((await page.textContent('#folder-taken')).includes('1 compressed file or archive left out') &&
        await page.textContent('#taken') === '',
        `the compressed image is counted beside the folder's button (${await page.textContent('#folder-taken')})`);

  // An image of three environment files, one without a key-definition
  // line: each is an entry of its own, the one that fails shown with its
  // message, and counted.
  await page.setInputFiles('#files', join(work, 'THREE.IMG'));
  const counted = await page.waitForFunction(() => document.getElementById('status').textContent === '2 of 3 environment files listed.',
                                             null, { timeout: 20000 }).then(() => true, () => false);
  check(counted, `each entry is counted (${await page.textContent('#status')})`);
  check(await page.evaluate(() => document.querySelectorAll('.listing').length) === 3 &&
        (await page.textContent('.listing.error .name')) === 'THREE.IMG::\\B.UCF',
        'the entry without a key line is shown as failed');
  // The overview at the top: each entry a row leading to its listing, the
  // one that failed said, the copy with the first that has its keys.
  await page.waitForSelector('#overview tbody tr:nth-child(3)');
  const overview = await page.evaluate(() => [...document.querySelectorAll('#overview tbody tr')].map((row) => ({
    cells: [...row.querySelectorAll('td')].map((cell) => cell.textContent),
    to: row.querySelector('td:nth-child(2) a').getAttribute('href'),
    failed: row.classList.contains('error'),
  })));
  check(!await page.isHidden('#overview') && overview.length === 3 &&
        overview.map((row) => row.cells[1]).join() === 'THREE.IMG::\\A.UCF,THREE.IMG::\\B.UCF,THREE.IMG::\\C.UCF' &&
        overview[1].failed && !overview[0].failed && overview[2].cells[3] === 'THREE.IMG::\\A.UCF',
        `the overview names each entry, the failure and the copy (${JSON.stringify(overview)})`);
  check(await page.evaluate((to) => document.querySelector(to).querySelector('.name').textContent, overview[2].to) ===
        'THREE.IMG::\\C.UCF', 'an overview row leads to its listing');
  const nativeFiles = native(['-f', 'files', 'THREE.IMG::A.UCF']).out.toString('utf8').split('\n')[1].split('\t');
  check(overview[0].cells[2] === nativeFiles[1].replace('T', ' '), `the overview's date is -f files' (${overview[0].cells[2]})`);
  // Two ticked are compared as -f diff compares them.
  await page.check('#overview tbody tr:nth-child(1) input');
  await page.check('#overview tbody tr:nth-child(3) input');
  await page.waitForSelector('#overview .diff:not([hidden])');
  const nativeDiff = native(['-f', 'diff', '--wide-ambiguous', 'THREE.IMG::\\A.UCF', 'THREE.IMG::\\C.UCF']);
  check(nativeDiff.status === 0 && await page.textContent('#overview .diff pre') === nativeDiff.out.toString('utf8'),
        `two ticked rows are compared as -f diff compares them (${await page.textContent('#overview .diff pre')})`);

  // A raw dump of a PC-98 hard disk and an NFD floppy, named as no image
  // is: the page hands them over whatever their names, and each is listed
  // as the native program lists it.
  for (const [name, title] of [['DUMP.BIN', 'DUMP.BIN::\\ATOK\\SAMPLE.UCF'], ['FLOPPY.DAT', 'FLOPPY.DAT::\\ATOK\\SAMPLE.UCF']]) {
    await page.setInputFiles('#files', join(work, name));
    await page.waitForFunction((expected) => [...document.querySelectorAll('.listing .name')]
      .some((shown) => shown.textContent === expected), title);
    const nativeRun = native(['-u', '--wide-ambiguous', title]);
    check(nativeRun.status === 0, `the native program lists ${title}`);
    check(await page.textContent('.listing pre.text') === nativeRun.out.toString('utf8'),
          `the page lists ${title} as the native program does`);
  }

  // A file without a key-definition line shows the program's message.
  await page.setInputFiles('#files', join(work, 'PLAIN.UCF'));
  await page.waitForSelector('.listing.error pre.text');
  const message = await page.textContent('.listing.error pre.text');
  const nativeMessage = native(['-u', 'PLAIN.UCF']);
  check(nativeMessage.status === 1, 'the native program finds no key-definition line');
  check(message === nativeMessage.err.toString('utf8').replace(/^bindlist: /gm, ''),
        `the page shows the message, without the program's name (${message})`);
  check(await page.isHidden('.listing.error .downloads'), 'a file that failed offers no downloads');
  check(await page.textContent('.listing.error .explain') ===
        'Not an environment file: it has no key-definition line (/KEY=).',
        'an English line says what the status means');
  check(await page.textContent('#taken') === '1 file picked', 'the picker says how many files it took');

  // A compressed disk picked is said with its way out, as the native
  // program says it, not as a file without a key-definition line.
  await page.setInputFiles('#files', join(work, 'DISK.CHD'));
  await page.waitForFunction(() => [...document.querySelectorAll('.listing.error pre.text')]
    .some((shown) => shown.textContent.includes('chdman extracthd')));
  const chdMessage = await page.textContent('.listing.error pre.text');
  const nativeChd = native(['-u', 'DISK.CHD']);
  check(nativeChd.status === 255 && nativeChd.err.toString('utf8').includes('chdman extracthd'),
        'the native program says how to convert a CHD');
  check(chdMessage.includes("convert it with 'chdman extracthd' first"), 'the page shows the way out of a CHD');

  // For a first visit: the sample at a click, with its own date; the
  // manual's text beside it.
  await page.click('#sample');
  await page.waitForFunction(() => document.getElementById('status').textContent === '1 of 1 environment file listed.');
  check((await page.textContent('.listing pre.text')).includes('〔SAMPLE.UCF  94-03-07 09:02:10〕'),
        'the sample is listed with its own date');
  const manual = await page.evaluate(async () => {
    const link = document.querySelector('a[href="bindlist.txt"]');
    const response = link ? await fetch(link.href) : null;
    return response && response.ok ? await response.text() : '';
  });
  check(manual.includes('EXIT STATUS'), 'the page links to the manual\'s text');
  check(await page.textContent('#taken') === '', 'the sample is no pick: the picker counts nothing');
  // The manual is shown as UTF-8 though the server names no character set.
  const manualPage = await browser.newPage();
  await manualPage.goto(`${origin}/bindlist.txt`);
  const shownManual = await manualPage.textContent('body');
  check(shownManual.includes('\u2010') && !shownManual.includes('\u00e2\u20ac'), 'the manual is shown as UTF-8');
  await manualPage.close();
  // A base that is no keymap is refused when it is picked, in the page's
  // words: no name of the program's, option or status.
  await page.setInputFiles('#mozc-base', join(work, 'SAMPLE.UCF'));
  await page.waitForFunction(() => document.getElementById('base-taken').textContent !== '');
  const refusedBase = await page.textContent('#base-taken');
  check(refusedBase.includes('is not a keymap exported from Mozc') && !refusedBase.includes('.mozc-base') &&
        !refusedBase.includes('--help') && !/status|\b64\b/.test(refusedBase),
        `a base that is no keymap is refused in the page's words (${refusedBase})`);
  // A keymap exported from Mozc, picked to keep: the Mozc download is what
  // --mozc-base writes.
  await page.setInputFiles('#mozc-base', join(work, 'keymap.txt'));
  await page.waitForFunction(() => document.getElementById('base-taken').textContent.endsWith('is kept'));
  const [baseDownload] = await Promise.all([page.waitForEvent('download'), page.click('.listing .mozc')]);
  const nativeMerged = native(['-f', 'mozc', '--mozc-base=keymap.txt', 'SAMPLE.UCF']);
  check(nativeMerged.status === 0 && nativeMerged.out.includes('Precomposition\tF10'), 'the native program keeps the base');
  check(Buffer.compare(readFileSync(await baseDownload.path()), nativeMerged.out) === 0,
        'the Mozc download with a base picked is the bytes of --mozc-base');
  // A drop: the files dropped are listed, and the picker says how many.
  await page.evaluate((text) => {
    const dropped = new DataTransfer();
    dropped.items.add(new File([text], 'ONE.UCF'));
    dropped.items.add(new File([text], 'TWO.UCF'));
    document.getElementById('drop').dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true }));
  }, readFileSync(sample, 'latin1'));
  await page.waitForFunction(() => document.getElementById('status').textContent === '2 of 2 environment files listed.');
  check(await page.textContent('#taken') === '2 files picked', 'after a drop the picker says how many it took');

  // A picked file named as one of the in-memory file system's own folders
  // is listed like any other, and so is every file picked after it.
  copyFileSync(sample, join(work, 'tmp'));
  utimesSync(join(work, 'tmp'), written, written);
  await page.setInputFiles('#files', [join(work, 'tmp'), join(work, 'SAMPLE.UCF')]);
  const settled = (text) => page.waitForFunction((expected) => document.getElementById('status').textContent === expected,
                                                 text, { timeout: 20000 }).then(() => true, () => false);
  check(await settled('2 of 2 environment files listed.'),
        `a file named tmp is listed, and the one after it (${await page.textContent('#status')})`);
  // A pick that comes while another is still being shown replaces it: only
  // the newer one's listings are shown, and the status line is its own.
  const many = [];
  for (let i = 0; i < 30; ++i) {
    const name = join(work, `MANY${i}.UCF`);
    copyFileSync(sample, name);
    many.push(name);
  }
  await page.setInputFiles('#files', many);
  await page.waitForTimeout(100);
  await page.setInputFiles('#files', join(work, 'PLAIN.UCF'));
  check(await settled('0 of 1 environment file listed.'), `the status line is the newer pick's (${await page.textContent('#status')})`);
  await page.waitForTimeout(500);
  check(await page.locator('.listing').count() === 1, 'a newer pick leaves only its own listing');
  check(await page.textContent('#status') === '0 of 1 environment file listed.',
        `the status line stays the newer pick's (${await page.textContent('#status')})`);
  // Toggling the width during a showing does not list a file twice.
  await page.setInputFiles('#files', many.slice(0, 10));
  await page.click('#wide');
  await page.click('#wide');
  check(await settled('10 of 10 environment files listed.'), `ten files listed after the toggles (${await page.textContent('#status')})`);
  await page.waitForTimeout(500);
  check(await page.locator('.listing').count() === 10, 'a toggle during a showing lists each file once');
  await page.setInputFiles('#files', join(work, 'SAMPLE.UCF'));
  await page.waitForSelector('.listing pre.text');
  if (process.env.BINDLIST_SCREENSHOT) {
    await page.screenshot({ path: process.env.BINDLIST_SCREENSHOT, fullPage: false });
  }
  check(foreign.length === 0, `no request leaves the page's origin (${foreign.join(', ')})`);
  check(consoleErrors.length === 0, `no console error (${consoleErrors.join('; ')})`);

  // Under a Japanese browser the page speaks Japanese, the program's
  // messages too, and the switch turns it to English.
  {
    const japanese = await browser.newPage({ locale: 'ja-JP', timezoneId: 'UTC', viewport: { width: 1280, height: 900 } });
    await japanese.goto(`${origin}/index.html`);
    await japanese.waitForFunction(() => document.getElementById('language').textContent === 'English');
    check((await japanese.textContent('p[data-text="intro"]')).includes('ATOK8 の環境ファイル'),
          'a Japanese browser gets the Japanese page');
    check(await japanese.title() === 'bindlist: ATOK8 の環境ファイルのキー割り当て', 'the title is Japanese too');
    check((await japanese.textContent('header p[data-text="lead"]')).startsWith('環境ファイル'),
          'the first screen leads with picking a file');
    // At 1,280 by 900 the picture keeps its own size, its labels 11 pixels,
    // and every key is in the window without scrolling sideways, in every
    // layer's view: the cursor and editing keys under the main block.
    if (process.env.BINDLIST_SCREENSHOT) {
      await japanese.screenshot({ path: process.env.BINDLIST_SCREENSHOT.replace(/(\.png)?$/, '-ja-first.png') });
    }
    await japanese.setInputFiles('#files', join(work, 'SAMPLE.UCF'));
    await japanese.waitForSelector('.listing .keyboard svg');
    const japanesePicture = await measurePicture(japanese);
    check(japanesePicture.scale === 1 && japanesePicture.problems.length === 0,
          `under ja-JP at 1,280 pixels the picture is at its own size (scale ${japanesePicture.scale}; ` +
          `${japanesePicture.problems.slice(0, 3).join('; ')})`);
    for (const layer of ['', 'plain', 'shift', 'ctrl', 'grph', 'shift-ctrl', 'grph-ctrl', 'shift-grph-ctrl']) {
      await japanese.selectOption('.listing .layer', layer);
      const out = await keysOutOfView(japanese);
      const measured = await measurePicture(japanese);
      check(out.length === 0 && measured.problems.length === 0 && measured.scale === 1,
            `under ja-JP at 1,280 by 900, the view of layer '${layer}' has every key in the window, its labels ` +
            `11 pixels or more (${[...out, ...measured.problems].slice(0, 3).join('; ')})`);
    }
    check(await japanese.evaluate(() => document.querySelector('.listing .keyboard .key').ownerSVGElement
      .querySelector('[id$="key-DOWN"] rect').getBoundingClientRect().top >
      document.querySelector('.listing .keyboard [id$="key-SPACE"] rect').getBoundingClientRect().bottom),
          'the cursor keys are under the main block');
    if (process.env.BINDLIST_SCREENSHOT) {
      await japanese.locator('.listing .picture').scrollIntoViewIfNeeded();
      await japanese.screenshot({ path: process.env.BINDLIST_SCREENSHOT.replace(/(\.png)?$/, '-ja-picture.png') });
    }
    // A disk and a gzip that hold no environment file say so, as the
    // program does, and are counted apart from the environment files.
    await japanese.setInputFiles('#files', [join(work, 'GAME.FDI.IMG'), join(work, 'GAME.IMG.gz'), join(work, 'SAMPLE.UCF')]);
    const noneCounted = await japanese.waitForFunction(() => document.getElementById('status').textContent ===
      '環境ファイル 1 個のうち 1 個を一覧にしました。 環境ファイルのないディスクイメージや書庫が 2 個ありました。',
    null, { timeout: 20000 }).then(() => true, () => false);
    check(noneCounted, `the disks that hold none are counted apart (${await japanese.textContent('#status')})`);
    const noneShown = await japanese.evaluate(() => [...document.querySelectorAll('.listing.error')].map((section) => ({
      text: section.querySelector('pre.text').textContent, explained: !section.querySelector('.explain').hidden })));
    check(noneShown.length === 2 && noneShown[0].text === 'GAME.FDI.IMG には環境ファイル(*.UCF)がありません。\n' &&
          noneShown[1].text === 'GAME.IMG.gz には環境ファイル(*.UCF)がありません。\n' &&
          noneShown.every((one) => !one.explained),
          `a disk that holds none says so in the program's words (${JSON.stringify(noneShown)})`);
    // The overview and a comparison, in Japanese.
    await japanese.setInputFiles('#files', [join(work, 'SAMPLE.UCF'), join(work, 'SAMPLE.HDI')]);
    await japanese.waitForSelector('#overview tbody tr:nth-child(2)');
    check(await japanese.textContent('#overview h2') === 'ファイルの一覧' &&
          await japanese.textContent('#overview tbody tr:nth-child(2) td:nth-child(4)') === 'SAMPLE.UCF',
          `under ja-JP the overview groups the image's copy with the file (${await japanese.textContent('#overview tbody')})`);
    await japanese.check('#overview tbody tr:nth-child(1) input');
    await japanese.check('#overview tbody tr:nth-child(2) input');
    await japanese.waitForSelector('#overview .diff:not([hidden])');
    const japaneseDiff = spawnSync(nativeProgram, ['-f', 'diff', '--wide-ambiguous', 'SAMPLE.UCF', 'SAMPLE.HDI::\\ATOK\\SAMPLE.UCF'],
                                   { cwd: work, env: { ...zone, LC_ALL: '', LC_MESSAGES: '', LANG: 'ja_JP.UTF-8' } });
    check(japaneseDiff.status === 0 && japaneseDiff.stdout.toString('utf8').includes('割り当てが違う機能はありません。') &&
          await japanese.textContent('#overview .diff pre') === japaneseDiff.stdout.toString('utf8'),
          `under ja-JP the comparison is -f diff's (${await japanese.textContent('#overview .diff pre')})`);
    await japanese.setInputFiles('#files', join(work, 'PLAIN.UCF'));
    await japanese.waitForSelector('.listing.error pre.text');
    const nativeJapanese = spawnSync(nativeProgram, ['-u', 'PLAIN.UCF'],
                                     { cwd: work, env: { ...zone, LC_ALL: '', LC_MESSAGES: '', LANG: 'ja_JP.UTF-8' } });
    check(await japanese.textContent('.listing.error pre.text') === nativeJapanese.stderr.toString('utf8').replace(/^bindlist: /gm, ''),
          'the page shows the program\'s Japanese message');
    check(await japanese.textContent('#taken') === '1 個のファイルを選びました', 'the picker counts in Japanese');
    // The pickers are the page's own buttons, in its language, each with
    // its count; the browser's inputs, in the browser's, are out of sight.
    const pickers = await japanese.evaluate(() => ({
      labels: [...document.querySelectorAll('.pick-button')].map((label) => label.textContent),
      inputs: [...document.querySelectorAll('input[type="file"]')].map((input) => input.getBoundingClientRect().width),
    }));
    check(JSON.stringify(pickers.labels) === JSON.stringify(['ファイルを選ぶ…', 'フォルダーを選ぶ…', 'キーマップを選ぶ…']) &&
          pickers.inputs.every((width) => width <= 1),
          `the pickers are the page's own, in Japanese (${JSON.stringify(pickers)})`);
    check(await japanese.getAttribute('#manual', 'href') === 'bindlist-ja.txt', 'the Japanese manual is linked');
    await japanese.click('#language');
    await japanese.waitForFunction(() => document.documentElement.lang === 'en');
    check((await japanese.textContent('p[data-text="intro"]')).startsWith('Lists the key assignments'),
          'the switch turns the page to English');
    check(await japanese.title() === 'bindlist: the key assignments of ATOK8 environment files', 'and its title');
    await japanese.waitForFunction(() => (document.querySelector('.listing.error pre.text') || {}).textContent
      ?.includes('no key-definition line'));
    check(true, 'the listings are shown again in English');
    await japanese.close();
  }
  const english = await browser.newPage({ locale: 'en-US', timezoneId: 'UTC' });
  await english.goto(`${origin}/index.html`);
  await english.waitForFunction(() => document.getElementById('language').textContent === '日本語');
  check((await english.textContent('p[data-text="intro"]')).startsWith('Lists the key assignments'),
        'an English browser gets the English page');
  await english.close();

  // The page as one file, opened from disk: it lists a picked file and the
  // sample, under its Content-Security-Policy, with no request at all.
  check(Boolean(singleFile) && existsSync(singleFile), 'the page as one file was built');
  if (singleFile && existsSync(singleFile)) {
    const offline = await browser.newPage({ acceptDownloads: true, timezoneId: 'UTC' });
    const offlineErrors = [];
    const requests = [];
    offline.on('console', (m) => { if (m.type() === 'error') offlineErrors.push(m.text()); });
    offline.on('pageerror', (error) => offlineErrors.push(String(error)));
    offline.on('request', (request) => {
      if (!request.url().startsWith('file://') && !request.url().startsWith('blob:') &&
          !request.url().startsWith('data:')) {
        requests.push(request.url());
      }
    });
    await offline.goto('file://' + singleFile);
    await offline.setInputFiles('#files', join(work, 'SAMPLE.UCF'));
    await offline.waitForSelector('.listing pre.text');
    check(await offline.textContent('.listing pre.text') === expected.out.toString('utf8'),
          'the page as one file, opened from disk, shows the UTF-8 listing');
    const [download] = await Promise.all([offline.waitForEvent('download'), offline.click('.listing .dos')]);
    check(Buffer.compare(readFileSync(await download.path()), native(['SAMPLE.UCF']).out) === 0,
          'its DOS download is the native program\'s bytes');
    // Without a worker of its own, it reads an image whole, and lists it alike.
    await offline.setInputFiles('#files', join(work, 'SAMPLE.HDI'));
    await offline.waitForFunction(imageShown);
    check(await offline.textContent('.listing pre.text') === nativeImage.out.toString('utf8'),
          'the page as one file lists the file in an image');
    await offline.click('#sample');
    await offline.waitForFunction(() => document.getElementById('status').textContent === '1 of 1 environment file listed.');
    check((await offline.textContent('.listing pre.text')).includes('〔SAMPLE.UCF  94-03-07 09:02:10〕'),
          'its sample is inside it');
    // Both manuals are inside it, the link in the page's language, as the
    // page's reader follows it.
    const manualIn = async (locale, switched) => {
      const reader = await browser.newPage({ locale, timezoneId: 'UTC' });
      await reader.goto('file://' + singleFile);
      await reader.waitForFunction(() => document.getElementById('language').textContent !== '');
      if (switched) {
        await reader.click('#language');
      }
      await Promise.all([reader.waitForNavigation(), reader.click('#manual')]);
      const text = await reader.textContent('body');
      await reader.close();
      return text;
    };
    check((await manualIn('en-US', false)).includes('EXIT STATUS'), 'the page as one file links its English manual');
    check((await manualIn('ja-JP', false)).includes('終了ステータス'),
          'the page as one file links the Japanese manual in a Japanese browser');
    check((await manualIn('ja-JP', true)).includes('EXIT STATUS'), 'and the English one after the switch');
    check(requests.length === 0, `the page as one file asks for nothing (${requests.join(', ')})`);
    check(offlineErrors.length === 0, `the page as one file logs no error (${offlineErrors.join('; ')})`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}

if (failures > 0) {
  console.log(`${failures} browser checks failed`);
  process.exit(1);
}
console.log('browser: every check passed');
