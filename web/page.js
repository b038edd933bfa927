// The page: each picked file goes into the program's in-memory file system
// with its own last-modified time, and the program runs on it as it runs on
// a command line. One instance of the module serves one run.
import createBindlist from './bindlist.mjs';

// Runs bindlist with args on files [{name, bytes, lastModified}] and gives
// its status and the bytes of its two streams.
async function runBindlist(args, files) {
  const out = [];
  const err = [];
  const module = await createBindlist({
    preRun: [(instance) => {
      // The streams hand over bytes one at a time, as signed numbers.
      instance.FS.init(() => null,
                       (byte) => { if (byte !== null) out.push(byte & 0xFF); },
                       (byte) => { if (byte !== null) err.push(byte & 0xFF); });
      // A folder of its own, where the run starts: a picked file named tmp,
      // dev, home or proc must not meet the file system's own folders.
      instance.FS.mkdir('/picked');
      instance.FS.chdir('/picked');
      for (const file of files) {
        if (file.bytes === null) {
          continue;  // unreadable: the program says that it cannot open it
        }
        try {
          instance.FS.writeFile(file.name, file.bytes);
          instance.FS.utime(file.name, file.lastModified, file.lastModified);  // milliseconds
        } catch {
          // a name the file system refuses: the program says it cannot open it
        }
      }
    }],
  });
  const status = module.callMain(args);
  return { status, out: Uint8Array.from(out), err: Uint8Array.from(err) };
}

// A name the program opens as it stands: the picked file's own, unless it
// begins with "-" (an option) or holds a "/" (a folder).
function safeName(name) {
  const plain = name.replace(/\//g, '_');
  return plain.startsWith('-') ? './' + plain : plain;
}

function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function baseName(name) {
  return name.replace(/\.[^.]*$/, '');
}

const utf8 = new TextDecoder('utf-8');
const status = document.getElementById('status');
const listings = document.getElementById('listings');
const wide = document.getElementById('wide');
let picked = [];
// Each pick or toggle starts a new showing; one that a newer one has
// replaced stops at its next step and shows nothing more.
let showing = 0;

// What the program's status means, in a line of English beside its own
// message, which is Japanese as the DOS program wrote it.
function meaning(code) {
  switch (code) {
    case 1: return 'Not an environment file: it has no key-definition line (/KEY=).';
    case 255: return 'The file could not be read.';
    default: return `The program ended with status ${code}.`;
  }
}

async function show() {
  const mine = ++showing;
  listings.replaceChildren();
  status.textContent = '';
  const template = document.getElementById('listing-template');
  const files = picked;
  let failed = 0;
  for (const [index, file] of files.entries()) {
    if (files.length > 1) {
      status.textContent = `Listing ${index + 1} of ${files.length} files…`;
    }
    const name = safeName(file.name);
    const options = ['-u', ...(wide.checked ? ['--wide-ambiguous'] : [])];
    const run = await runBindlist([...options, name], [{ ...file, name }]);
    if (mine !== showing) {
      return;
    }
    const section = template.content.firstElementChild.cloneNode(true);
    section.querySelector('.name').textContent = file.name;
    const text = section.querySelector('.text');
    if (run.status === 0) {
      text.textContent = utf8.decode(run.out);
    } else {
      failed += 1;
      section.classList.add('error');
      section.querySelector('.downloads').hidden = true;
      text.textContent = utf8.decode(run.err).replace(/^\n/, '');
      const explain = section.querySelector('.explain');
      explain.textContent = meaning(run.status);
      explain.hidden = false;
    }
    const fetchRun = async (args) => (await runBindlist([...args, name], [{ ...file, name }])).out;
    section.querySelector('.dos').addEventListener('click', async () => {
      download(await fetchRun([]), baseName(file.name) + '.LST', 'text/plain; charset=Shift_JIS');
    });
    section.querySelector('.tsv').addEventListener('click', async () => {
      download(await fetchRun(['-f', 'tsv']), baseName(file.name) + '.tsv', 'text/tab-separated-values');
    });
    section.querySelector('.json').addEventListener('click', async () => {
      download(await fetchRun(['-f', 'json']), baseName(file.name) + '.json', 'application/json');
    });
    section.querySelector('.mozc').addEventListener('click', async () => {
      download(await fetchRun(['-f', 'mozc']), baseName(file.name) + '.keymap.txt', 'text/tab-separated-values');
    });
    listings.append(section);
  }
  const listed = files.length - failed;
  status.textContent = `${listed} of ${files.length} file${files.length === 1 ? '' : 's'} listed.`;
}

// A file the browser cannot read (gone, or refused) has no bytes.
async function bytesOf(file) {
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch {
    return null;
  }
}

let picking = 0;

async function pick(fileList) {
  const mine = ++picking;
  status.textContent = 'Reading the files…';  // the last pick's count no longer holds
  const files = await Promise.all(Array.from(fileList, async (file) => ({
    name: file.name,
    bytes: await bytesOf(file),
    lastModified: file.lastModified,
  })));
  if (mine !== picking) {
    return;  // a newer pick came while these were read
  }
  document.getElementById('taken').textContent =
    `${files.length} file${files.length === 1 ? '' : 's'} taken`;
  picked = files;
  await show();
}

// The bundled sample, dated as if written on DOS on 7 March 1994, 09:02:10
// local time.
// In the page made as one file, the sample and the manual are inside it.
const embedded = typeof BINDLIST_EMBEDDED === 'undefined' ? null : BINDLIST_EMBEDDED;  // eslint-disable-line no-undef

document.getElementById('sample').addEventListener('click', async () => {
  const bytes = embedded
    ? Uint8Array.from(atob(embedded.sample), (c) => c.charCodeAt(0))
    : new Uint8Array(await (await fetch('SAMPLE.UCF')).arrayBuffer());
  const file = new File([bytes], 'SAMPLE.UCF', { lastModified: new Date(1994, 2, 7, 9, 2, 10).getTime() });
  pick([file]);
});

document.getElementById('files').addEventListener('change', (event) => pick(event.target.files));
wide.addEventListener('change', () => show());

const drop = document.getElementById('drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  pick(event.dataTransfer.files);
});

if (embedded) {
  const link = document.querySelector('a[href="bindlist.txt"]');
  link.href = URL.createObjectURL(new Blob([embedded.manual], { type: 'text/plain; charset=utf-8' }));
}
