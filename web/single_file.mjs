// Makes the page as one self-contained HTML file that works opened from
// disk (file://), offline: the style, the program and its WebAssembly, the
// page's script, the sample and both manuals' text all inside it, and the
// same tight Content-Security-Policy, the inline script and style allowed by
// their hashes. The WebAssembly is handed to the module as bytes, so that it
// never asks for a file.
//   node single_file.mjs OUT INDEX_HTML CSS PAGE_JS MODULE_JS WASM SAMPLE MANUAL MANUAL_JA
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const [out, indexHtml, css, pageJs, moduleJs, wasm, sample, manual, manualJa] = process.argv.slice(2);
const read = (path) => readFileSync(path, 'utf8');
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// The module without its export, the page without its import: one script.
const program = read(moduleJs).replace(/export default createBindlist;\s*$/, '');
const page = read(pageJs).replace(/^import createBindlist from '\.\/bindlist\.mjs';$/m, '');
if (program === read(moduleJs) || page === read(pageJs)) {
  throw new Error('the module or the page no longer reads as this script expects');
}
const embedded = `const BINDLIST_EMBEDDED = ${JSON.stringify({
  sample: readFileSync(sample).toString('base64'),
  manuals: { en: read(manual), ja: read(manualJa) },
})};
createBindlist = ((create, wasm) => (options) => create({ ...options, wasmBinary: wasm }))(
  createBindlist, Uint8Array.from(atob('${readFileSync(wasm).toString('base64')}'), (c) => c.charCodeAt(0)));
`;
const script = `\n${program}\n${embedded}${page}\n`;
const style = `\n${read(css)}\n`;

let html = read(indexHtml);
html = html.replace(/script-src 'self'/, `script-src ${hash(script)}`)
           .replace(/style-src 'self'/, `style-src ${hash(style)}`);
html = html.replace('<link rel="stylesheet" href="bindlist.css">', () => `<style>${style}</style>`);
html = html.replace('<script type="module" src="page.js"></script>', () => `<script type="module">${script}</script>`);
if (html.includes('src="page.js"') || html.includes('href="bindlist.css"')) {
  throw new Error('index.html no longer reads as this script expects');
}
writeFileSync(out, html);
