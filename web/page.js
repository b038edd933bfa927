// The page: each picked file goes into the program's in-memory file system
// with its own last-modified time, and the program runs on it as it runs on
// a command line. One instance of the module serves one run.
//
// A disk image is not copied: the page runs the program in a worker (this
// same script, which knows it is one), where the image is mounted as it
// is and read a slice at a time (File.slice) where its sectors lie. The page
// made as one file has no worker of its own: there an image is read whole.
import createBindlist from './bindlist.mjs';

const inWorker = typeof document === 'undefined';

// The program's WebAssembly, compiled once for every run, each run an
// instance of its own; the page made as one file hands over its bytes
// itself.
let compiled = null;
function instantiateWasm(imports, receive) {
  compiled = compiled || WebAssembly.compileStreaming(fetch(new URL('bindlist.wasm', import.meta.url)));
  compiled.then((wasm) => WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm)));
  return {};
}

// Runs bindlist with args on files [{name, bytes, lastModified}] and
// images [{name, file}] and gives its status and the bytes of its streams.
async function runHere(args, files, images, locale) {
  const out = [];
  const err = [];
  const module = await createBindlist({
    ...(typeof BINDLIST_EMBEDDED === 'undefined' ? { instantiateWasm } : {}),  // eslint-disable-line no-undef
    preRun: [(instance) => {
      // The program speaks the page's language: its messages and the
      // picture's legend.
      instance.ENV.LANG = locale;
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
          // A file of a picked folder keeps its folders.
          if (file.name.includes('/')) {
            instance.FS.mkdirTree(`/picked/${file.name.replace(/\/[^/]*$/, '')}`);  // mkdirTree starts at /
          }
          instance.FS.writeFile(file.name, file.bytes);
          instance.FS.utime(file.name, file.lastModified, file.lastModified);  // milliseconds
        } catch {
          // a name the file system refuses: the program says it cannot open it
        }
      }
      // Each image mounted in a folder of its own, and linked by its name.
      for (const [index, image] of images.entries()) {
        const folder = `/image${index}`;
        instance.FS.mkdir(folder);
        instance.FS.mount(instance.FS.filesystems.WORKERFS, { files: [image.file] }, folder);
        if (image.name.includes('/')) {
          instance.FS.mkdirTree(`/picked/${image.name.replace(/\/[^/]*$/, '')}`);
        }
        instance.FS.symlink(`${folder}/${image.file.name}`, image.name);
      }
    }],
  });
  const status = module.callMain(args);
  return { status, out: Uint8Array.from(out), err: Uint8Array.from(err) };
}

if (inWorker) {
  self.onmessage = async ({ data }) => {
    self.postMessage(await runHere(data.args, data.files, data.images, data.locale));
  };
}

// A worker for the page, where the page is served; none in the page made as
// one file, or where a browser refuses one.
const worker = (() => {
  if (inWorker || typeof BINDLIST_EMBEDDED !== 'undefined') {  // eslint-disable-line no-undef
    return null;
  }
  try {
    return new Worker(new URL(import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
})();
let queue = Promise.resolve();
// The locale the program runs in: the page's language.
let runLocale = 'en_US.UTF-8';

// The same, in the worker where there is one: one run at a time.
async function runBindlist(args, files, images = []) {
  if (!worker) {
    // Without a worker an image is read whole, into memory.
    const whole = await Promise.all(images.map(async (image) => ({
      name: image.name, bytes: await bytesOf(image.file), lastModified: image.file.lastModified,
    })));
    return runHere(args, [...files, ...whole], [], runLocale);
  }
  const run = queue.then(() => new Promise((resolve) => {
    worker.onmessage = ({ data }) => resolve(data);
    worker.postMessage({ args, files, images, locale: runLocale });
  }));
  queue = run;
  return run;
}

// A file the browser cannot read (gone, or refused) has no bytes.
async function bytesOf(file) {
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch {
    return null;
  }
}

// Everything below is the page's; the worker has no document.
if (!inWorker) {
  // The page's texts in English and Japanese (markup of the page's own
  // only), chosen by the browser's language or the switch in the header.
  const kTexts = {
    en: {
      switchTo: '日本語',
      switchLang: 'ja',
      title: 'bindlist: the key assignments of ATOK8 environment files',
      lead: 'Pick an environment file (<code>*.UCF</code>) or a disk image: its keys are listed here, and go nowhere else.',
      intro: 'Lists the key assignments stored in environment files (<code>*.UCF</code>) of ATOK8, a DOS-era '
        + 'Japanese input method: each of its 124 functions with its two keys, also from disk images: every '
        + 'environment file inside one is listed. An image is known by its content, whatever its name: the '
        + 'hard disks of PC-98 emulators (HDI, NHD, THD, SLH, Virtual98, and VHD, fixed or dynamic), their '
        + 'floppies (FDI, DIP, D88 with one disk or several, NFD r0 and r1, FDD, DIM, DCP and DCU), and raw '
        + 'images and dumps of real disks and floppies (with a PC/AT or PC-98 partition table, whatever its '
        + 'geometry, or a floppy formatted without a BPB). A floppy is read as DOS reads it, each sector by '
        + 'the cylinder, head, number and size in its ID, so that copy-protection sectors, decoy IDs and '
        + 'damaged tracks move nothing. A sector the dump marks unreadable (a CRC error, no address mark, no '
        + 'data) or does not hold fails only the file on it, which says why; a FAT sector the first copy lacks '
        + 'is read from the second, an image cut short is read up to the cut, and a damaged floppy of a D88 set '
        + 'or a damaged partition is listed as failing, by its number, the others keeping theirs. A '
        + 'disk image or an environment file in a ZIP, LZH, tar or gzip archive is read as it lies there '
        + '(GAMES.ZIP::GAME.D88::\\ATOK\\KEYS.UCF); a compressed MAME disk (CHD), a 7z or a RAR archive is to be '
        + 'unpacked first. The files are read in this page and go nowhere else.',
      pickLabel: 'Pick files',
      pickFiles: 'Choose files…',
      pickFolder: 'Choose a folder…',
      pickKeymap: 'Choose the keymap…',
      pick: 'Pick one or more <code>.UCF</code> files or disk images, or drop them here',
      sample: 'Try the sample',
      sampleIs: '(an environment file made for bindlist)',
      manual: 'the manual',
      manualFile: 'bindlist.txt',
      wide: 'Show ■ and the arrows two columns wide, as Japanese fonts draw them',
      mozcBase: 'Mozc replaces its whole keymap with the one it imports: without your own, Esc and Backspace '
        + 'while converting and F10 while typing stop working. So first export Mozc\'s keymap (Mozc\'s settings, '
        + '<i>Keymap style</i>, <i>Customize...</i>, <i>Edit</i>, <i>Export to file...</i>) and pick it here; '
        + 'the "Mozc keymap" download then keeps it:',
      mozcBaseLabel: 'Mozc\'s own keymap, to keep',
      mozcImport: 'To import the download: <i>Edit</i>, <i>Import from file...</i>, confirm the box, pick the '
        + 'file, <i>OK</i> in the editor, then <i>Apply</i> in the settings window (on Debian and Ubuntu the '
        + 'settings come with the package mozc-utils-gui).',
      dos: 'DOS listing (Shift-JIS, CR LF)',
      mozc: 'Mozc keymap',
      mozcTitle: 'The keys as a Mozc keymap, for Mozc\'s keymap editor to import',
      svgTitle: 'The picture of the keyboard below, as an SVG file',
      ucfTitle: 'The environment file itself, byte for byte, as taken out of its disk image or archive',
      layer: 'Layer',
      allLayers: 'all at once',
      plainLayer: 'plain',
      keyInfo: 'Point at a key, or reach it with Tab, to see its functions.',
      reading: 'Reading the files…',
      listing: (i, n) => `Listing ${i} of ${n} files…`,
      listed: (listed, total) => `${listed} of ${total} environment file${total === 1 ? '' : 's'} listed.`,
      taken: (n) => `${n} file${n === 1 ? '' : 's'} picked`,
      folder: 'Or pick a folder (or drop one above): every environment file and disk image under it, as <code>bindlist -r</code> reads it:',
      walking: (looked, total, images, found) => `${looked} of ${total} files looked at, ${images} disk image${images === 1 ? '' : 's'} opened, ${found} environment file${found === 1 ? '' : 's'} found…`,
      folderTaken: (n, left) => `${n} file${n === 1 ? '' : 's'} in the folder`
        + (left ? `; ${left} compressed file${left === 1 ? '' : 's'} or archive${left === 1 ? '' : 's'} left out: unpack ${left === 1 ? 'it' : 'them'} first` : ''),
      kept: (name) => `${name} is kept`,
      notKeymap: (name) => `${name} is not a keymap exported from Mozc: pick the keymap.txt that Mozc's keymap editor exports`,
      noKeyLine: 'Not an environment file: it has no key-definition line (/KEY=).',
      unreadable: 'The file could not be read: the message below says why.',
      holdNone: (n) => (n === 1 ? '1 disk image or archive holds no environment file.'
        : `${n} disk images and archives hold no environment file.`),
      status: (code) => `The program ended with status ${code}.`,
      overview: 'The files at a glance',
      overviewHint: 'Each file with its date and the first file that has the same keys; tick two to compare '
        + 'their keys function by function, as <code>bindlist -f diff</code> does.',
      compare: 'Compare',
      file: 'File',
      modified: 'Modified',
      sameAs: 'Same keys as',
      firstOfKeys: 'first with these keys',
      notListed: 'not listed: see its listing',
      holdsNoneRow: 'holds no environment file',
      compareLabel: (name) => `Compare ${name}`,
      compared: (a, b) => `${a} (A) and ${b} (B) compared`,
      listJoin: '; ',
      locale: 'en_US.UTF-8',
    },
    ja: {
      switchTo: 'English',
      switchLang: 'en',
      title: 'bindlist: ATOK8 の環境ファイルのキー割り当て',
      lead: '環境ファイル(<code>*.UCF</code>)かディスクイメージを選ぶと、キー割り当てをここに一覧にします。ファイルはどこにも送りません。',
      intro: 'DOS 時代の日本語入力 ATOK8 の環境ファイル(<code>*.UCF</code>)に保存されたキー割り当てを、'
        + '124 の機能ごとに 2 つのキーとともに一覧にします。ディスクイメージからも読め、中の環境ファイルを'
        + 'すべて一覧にします。イメージの種類は名前でなく内容で判別します。PC-98 エミュレータのハードディスク'
        + '(HDI、NHD、THD、SLH、Virtual98、VHD の固定と容量可変)とフロッピーディスク(FDI、DIP、'
        + 'D88(複数枚のものも)、NFD r0・r1、FDD、DIM、DCP・DCU)、実機のディスクやフロッピーのベタイメージ'
        + '(PC/AT や PC-98 の領域情報のあるもの、BPB のないフロッピー)を読めます。ハードディスクのジオメトリは'
        + 'ディスクの内容から求めます。フロッピーディスクは DOS と同じくセクタを ID のシリンダ、ヘッド、番号、'
        + '大きさで探して読むので、プロテクト用のセクタやおとりの ID、傷んだトラックがあっても、ほかのセクタの'
        + '位置はずれません。イメージに読めないと記録されたセクタ(CRC エラー、アドレスマークなし、データなし)や'
        + 'イメージにないセクタは、その上のファイルだけが理由を示してエラーになります。FAT の最初のコピーで'
        + '読めないセクタは 2 番目のコピーから読み、途中で切れたイメージは切れたところまで読みます。D88 の'
        + '壊れたディスクや壊れた領域は番号付きのエラーとして示し、ほかの番号は変わりません。ZIP、LZH、tar、'
        + 'gzip の書庫に入ったディスクイメージや環境ファイルは、展開せずにそのまま読みます'
        + '(GAMES.ZIP::GAME.D88::\\ATOK\\KEYS.UCF)。MAME の圧縮イメージ(CHD)、7z 書庫、RAR 書庫は先に'
        + '展開してください。ファイルはこのページの中で読むだけで、どこにも送りません。',
      pickLabel: 'ファイルを選ぶ',
      pickFiles: 'ファイルを選ぶ…',
      pickFolder: 'フォルダーを選ぶ…',
      pickKeymap: 'キーマップを選ぶ…',
      pick: '<code>.UCF</code> ファイルかディスクイメージを選ぶか、ここにドロップしてください',
      sample: 'サンプルを試す',
      sampleIs: '(bindlist のために作った環境ファイル)',
      manual: 'マニュアル',
      manualFile: 'bindlist-ja.txt',
      wide: '■ や矢印を全角幅として桁をそろえます',
      mozcBase: 'Mozc は取り込んだキーマップで自分のキーマップ全体を置き換えるため、そのままでは変換中の Esc や '
        + 'BackSpace、入力中の F10 が効かなくなります。先に Mozc のキーマップを書き出し(Mozc の設定の'
        + '［キー設定の選択］の［編集...］で、［編集］→［エクスポート...］)、ここで選んでください。'
        + '選んだキーマップは「Mozc のキーマップ」のダウンロードに引き継がれます:',
      mozcBaseLabel: '残す Mozc のキーマップ',
      mozcImport: 'ダウンロードしたものは、同じ編集画面の［編集］→［インポート...］で取り込みます。確認のダイアログの'
        + 'あとでファイルを選び、編集画面の［OK］、設定画面の［適用］を押してください(Debian と Ubuntu '
        + 'では、設定画面は mozc-utils-gui パッケージにあります)。',
      dos: 'DOS 版の一覧(Shift-JIS、CR LF)',
      mozc: 'Mozc のキーマップ',
      mozcTitle: 'キーを Mozc のキーマップにして、キーマップの編集画面で取り込めるようにします',
      svgTitle: '下のキーボードの図を SVG ファイルにします',
      ucfTitle: '環境ファイルそのものを、ディスクイメージや書庫から取り出したとおりのバイト列で保存します',
      layer: '修飾キー',
      allLayers: 'すべて',
      plainLayer: 'なし',
      keyInfo: 'キーにマウスを合わせるか Tab キーで選ぶと、割り当てた機能を表示します。',
      reading: 'ファイルを読んでいます…',
      listing: (i, n) => `${n} 個のファイルのうち ${i} 個目を一覧にしています…`,
      listed: (listed, total) => `環境ファイル ${total} 個のうち ${listed} 個を一覧にしました。`,
      taken: (n) => `${n} 個のファイルを選びました`,
      folder: 'フォルダーごと選ぶこともできます(上にドロップしても同じです)。その下のすべての環境ファイルとディスクイメージを、<code>bindlist -r</code> と同じく読みます:',
      walking: (looked, total, images, found) => `${total} 個のファイルのうち ${looked} 個を調べ、${images} 個のディスクイメージを開き、${found} 個の環境ファイルを見つけました…`,
      folderTaken: (n, left) => `フォルダー内の ${n} 個のファイル`
        + (left ? `(圧縮したファイルと書庫 ${left} 個は読みませんでした。先に展開してください)` : ''),
      kept: (name) => `${name} に組み込みます`,
      notKeymap: (name) => `${name} は Mozc から書き出したキーマップではありません。Mozc のキー設定の編集画面から書き出した keymap.txt を選んでください`,
      noKeyLine: '環境ファイルではありません。キー定義行(/KEY=)がありません。',
      unreadable: 'ファイルを読めませんでした。理由は下のメッセージをご覧ください。',
      holdNone: (n) => `環境ファイルのないディスクイメージや書庫が ${n} 個ありました。`,
      status: (code) => `プログラムはステータス ${code} で終わりました。`,
      overview: 'ファイルの一覧',
      overviewHint: 'ファイルごとに、日時と、同じ割り当ての最初のファイルを示します。2 つにチェックを入れると、'
        + '<code>bindlist -f diff</code> と同じく、キー割り当てを機能ごとに比べます。',
      compare: '比較',
      file: 'ファイル',
      modified: '更新日時',
      sameAs: '同じ割り当て',
      firstOfKeys: 'この割り当ての最初のファイル',
      notListed: '一覧にできません(そのファイルの欄をご覧ください)',
      holdsNoneRow: '環境ファイルがありません',
      compareLabel: (name) => `${name} を比べる`,
      compared: (a, b) => `${a}(A)と${b}(B)の比較`,
      listJoin: '、',
      locale: 'ja_JP.UTF-8',
    },
  };
  const kLanguageKey = 'bindlist-language';
  let language = (() => {
    try {
      const stored = localStorage.getItem(kLanguageKey);
      if (stored === 'en' || stored === 'ja') {
        return stored;
      }
    } catch {
      // no storage (a page opened from disk may have none)
    }
    return (navigator.languages && navigator.languages[0] || navigator.language || '').startsWith('ja') ? 'ja' : 'en';
  })();
  const t = (key) => kTexts[language][key];

  // Every marked text of the page and of the listings' template.
  function applyTexts() {
    document.documentElement.lang = language;
    document.title = t('title');
    const roots = [document, document.getElementById('listing-template').content];
    for (const root of roots) {
      for (const element of root.querySelectorAll('[data-text]')) {
        element.innerHTML = t(element.dataset.text);
      }
      for (const element of root.querySelectorAll('[data-title]')) {
        element.title = t(element.dataset.title);
      }
      for (const element of root.querySelectorAll('[data-label]')) {
        element.setAttribute('aria-label', t(element.dataset.label));
      }
    }
    const switcher = document.getElementById('language');
    switcher.textContent = t('switchTo');
    switcher.lang = t('switchLang');
    // The manual in the page's language: its file where the page is
    // served, the one the page made as one file carries.
    document.getElementById('manual').href = embedded ? embeddedManuals[language] : t('manualFile');
  }

  // A name the program opens as it stands: the picked file's own, unless it
  // begins with "-" (an option) or holds a "/" (a folder).
  function safeName(name, folders = false) {
    const plain = folders ? name : name.replace(/\//g, '_');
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
  const encoder = new TextEncoder();
  const status = document.getElementById('status');
  const listings = document.getElementById('listings');
  const wide = document.getElementById('wide');
  let picked = [];
  // Each pick or toggle starts a new showing; one that a newer one has
  // replaced stops at its next step and shows nothing more.
  let showing = 0;

  // The program's messages as the page shows them: its lines without the
  // program's name before each, which a terminal's reader needs.
  function shownMessage(bytes) {
    return utf8.decode(bytes).replace(/^\n/, '').replace(/^bindlist: /gm, '');
  }

  // What the program's status means, in a line beside its own message.
  function meaning(code) {
    switch (code) {
      case 1: return t('noKeyLine');
      case 255: return t('unreadable');
      default: return t('status')(code);
    }
  }

  // A picked file is a disk image where the program, handed it as an
  // environment file, will not read it as one (status 255: a modern call
  // refuses an image so named), whatever its name: the program knows an
  // image by its content, and the page asks it rather than keep a list of
  // names. The file is mounted for that, not read.
  async function isImage(file) {
    const name = safeName(file.name);
    const run = await runBindlist(['-f', 'tsv', name], [], [{ name, file }]);
    return run.status === 255;
  }

  // What a picked file lists: itself, or each entry of the image, shown by
  // the path the program gives it. The image is walked once, for that
  // list; an entry is then named by its path, which the program looks up
  // folder by folder without a walk, unless the path cannot name it alone
  // (a character no name can be typed with, or two entries that share the
  // path in any case): then by its place in the list (IMAGE::*N), which
  // walks the image again. An entry that cannot be listed is one still,
  // shown with its message and counted; an image that cannot be read lists
  // its message.
  async function entriesOf(file) {
    const name = safeName(file.name, file.inFolder);
    if (!file.image) {
      return [{ title: file.name, word: name, base: baseName(file.name), files: [{ ...file, name }], images: [] }];
    }
    const images = [{ name, file: file.file }];
    const run = await runBindlist(['-f', 'json', `${name}::`], [], images);
    let found = [];
    try {
      found = JSON.parse(utf8.decode(run.out));
    } catch {
      found = [];
    }
    // A disk or archive that holds no environment file is one entry, named
    // as the picked file is, whose message says so; it is counted apart.
    if (found.length === 0 || (found.length === 1 && found[0].reason === 'no-environment-file')) {
      return [{ title: file.name, word: `${name}::`, base: baseName(file.name), files: [], images, none: true }];
    }
    const shared = new Map();
    for (const entry of found) {
      const key = entry.path.toUpperCase();
      shared.set(key, (shared.get(key) || 0) + 1);
    }
    return found.map((entry, index) => {
      const place = `${name}::*${index + 1}`;
      const byPath = entry.status === undefined && !entry.path.includes('\uFFFD')
        && shared.get(entry.path.toUpperCase()) === 1;
      // The image as picked (its path in a picked folder), then its entry.
      const title = entry.path.startsWith(name) ? file.name + entry.path.slice(name.length) : entry.path;
      return {
        title, word: byPath ? entry.path : place, place,
        base: baseName(entry.path.replace(/^.*[\\:]/, '')), files: [], images,
      };
    });
  }

  // The program's picture of the keyboard under a listing, its layer switch
  // and the functions of the key pointed at or focused.
  let pictures = 0;
  function showPicture(section, bytes) {
    const picture = section.querySelector('.picture');
    const parsed = new DOMParser().parseFromString(utf8.decode(bytes), 'image/svg+xml');
    const svg = parsed.documentElement;
    if (svg.nodeName !== 'svg') {
      return;
    }
    // Each picture's ids its own, since a page shows several.
    pictures += 1;
    for (const element of svg.querySelectorAll('[id]')) {
      element.id = `picture${pictures}-${element.id}`;
    }
    const keyboard = section.querySelector('.keyboard');
    keyboard.replaceChildren(document.importNode(svg, true));
    const info = section.querySelector('.key-info');
    const tell = (event) => {
      const key = event.target.closest('.key.bound');
      if (key) {
        // The key's legend, then its functions, joined as the page's
        // language joins a list.
        const [legend, ...functions] = key.querySelector('title').textContent.split('\n');
        info.textContent = `${legend}: ${functions.join(t('listJoin'))}`;
      }
    };
    keyboard.addEventListener('focusin', tell);
    keyboard.addEventListener('mouseover', tell);
    const layer = section.querySelector('.layer');
    layer.addEventListener('change', () => showLayer(keyboard, layer.value));
    picture.hidden = false;
  }

  // Only the labels of one layer ('' for all), moved up into the lines
  // the others leave, as many as the key has lines for, each in its longer
  // form for that view (the "alone" text after it) where it has one and it
  // fits; a key with none of them is dimmed. The picture's labels are 13
  // pixels a line, the first 27 below the key's top.
  function showLayer(keyboard, layer) {
    for (const key of keyboard.querySelectorAll('.key')) {
      const rect = key.querySelector('rect');
      const top = Number(rect.getAttribute('y')) - 1 + 27;
      const lines = Math.floor((Number(rect.getAttribute('height')) + 2 - 27 - 4) / 13) + 1;
      let line = 0;
      for (const label of key.querySelectorAll('.binding')) {
        if (label.dataset.y === undefined) {
          label.dataset.y = label.getAttribute('y');  // where all at once puts it
        }
        const next = label.nextElementSibling;
        const alone = next && next.classList.contains('alone') ? next : null;
        const fits = (text) => line + Number(text.dataset.lines || 1) <= lines;
        let drawn = null;
        if (layer === '') {
          drawn = label.getAttribute('visibility') !== 'hidden' ? label : null;
        } else if (label.dataset.layer === layer) {
          drawn = alone && fits(alone) ? alone : fits(label) ? label : null;
        }
        for (const text of alone ? [label, alone] : [label]) {
          text.style.display = text === drawn ? 'inline' : 'none';
        }
        label.style.visibility = drawn === label && layer !== '' ? 'visible' : '';
        if (drawn) {
          drawn.setAttribute('y', layer === '' ? label.dataset.y : String(top + 13 * line));
          line += Number(drawn.dataset.lines || 1);
        }
      }
      for (const more of key.querySelectorAll('.more')) {
        more.style.display = layer === '' ? '' : 'none';
      }
      rect.style.opacity = key.classList.contains('bound') && line === 0 ? '0.35' : '';
    }
  }

  const nearWindow = new IntersectionObserver((seen) => {
    for (const { target, isIntersecting } of seen) {
      if (isIntersecting) {
        nearWindow.unobserve(target);
        target.drawPicture();
      }
    }
  }, { rootMargin: '100% 0px' });

  async function show() {
    const mine = ++showing;
    nearWindow.disconnect();
    listings.replaceChildren();
    status.textContent = '';
    const template = document.getElementById('listing-template');
    const files = picked;
    let failed = 0;
    let total = 0;
    let none = 0;  // disks and archives that hold no environment file
    const rows = [];
    showOverview([], mine);
    for (const [index, file] of files.entries()) {
      if (files.length > 1) {
        status.textContent = t('listing')(index + 1, files.length);
      }
      const entries = await entriesOf(file);
      for (const entry of entries) {
        if (entry.none) {
          none += 1;
        } else {
          total += 1;
        }
        const options = ['-u', ...(wide.checked ? ['--wide-ambiguous'] : [])];
        let run = await runBindlist([...options, entry.word], entry.files, entry.images);
        if (run.status !== 0 && entry.place && entry.word !== entry.place) {
          entry.word = entry.place;  // a path the program cannot look up after all
          run = await runBindlist([...options, entry.word], entry.files, entry.images);
        }
        if (mine !== showing) {
          return;
        }
        const section = template.content.firstElementChild.cloneNode(true);
        section.id = `listing-${total + none}`;
        rows.push({ entry, section, listed: run.status === 0 });
        section.querySelector('.name').textContent = entry.title;
        const text = section.querySelector('.text');
        if (run.status === 0) {
          text.textContent = utf8.decode(run.out);
        } else {
          failed += entry.none ? 0 : 1;
          section.classList.add('error');
          section.querySelector('.downloads').hidden = true;
          text.textContent = shownMessage(run.err);
          // A disk that holds none says so itself; any other failure is
          // explained above its message.
          if (!entry.none) {
            const explain = section.querySelector('.explain');
            explain.textContent = meaning(run.status);
            explain.hidden = false;
          }
        }
        // A run that fails is said in the status line, never saved as a file.
        const fetchRun = async (args, extra = []) => {
          const done = await runBindlist([...args, entry.word], [...entry.files, ...extra], entry.images);
          if (done.status !== 0) {
            status.textContent = `${entry.title}: ${shownMessage(done.err).trim()} ${meaning(done.status)}`;
            return null;
          }
          return done.out;
        };
        // args: the options, or a function that gives them and the files
        // they name at the click.
        const offer = (button, args, name, type) => {
          section.querySelector(button).addEventListener('click', async () => {
            const call = typeof args === 'function' ? args() : { args, files: [] };
            const bytes = await fetchRun(call.args, call.files);
            if (bytes) {
              download(bytes, name, type);
            }
          });
        };
        // The DOS bytes of a file in an image are a modern call's, since the
        // DOS call knows no images: the same bytes, as --sjis writes them.
        offer('.dos', entry.images.length > 0 ? ['--sjis'] : [], entry.base + '.LST', 'text/plain; charset=Shift_JIS');
        offer('.tsv', ['-f', 'tsv'], entry.base + '.tsv', 'text/tab-separated-values');
        offer('.json', ['-f', 'json'], entry.base + '.json', 'application/json');
        // The Mozc keymap put into the one picked to keep, as --mozc-base puts it.
        offer('.mozc', () => (mozcBase
          ? { args: ['-f', 'mozc', `--mozc-base=${kMozcBaseName}`], files: [mozcBase] }
          : { args: ['-f', 'mozc'], files: [] }), entry.base + '.keymap.txt', 'text/tab-separated-values');
        offer('.svg', ['-f', 'svg'], entry.base + '.svg', 'image/svg+xml');
        // The file itself, byte for byte, taken out of its image or archive.
        offer('.ucf', ['-f', 'ucf'], entry.base + '.UCF', 'application/octet-stream');
        if (run.status === 0) {
          // The picture is drawn when its listing comes near the window:
          // an image of hundreds of files is listed without drawing a
          // keyboard for each.
          section.drawPicture = async () => {
            // As wide as the page, where the keyboard side by side is wider:
            // the program then draws the cursor and editing keys under the
            // main block, its labels still 11 pixels; a window narrower than
            // its narrowest picture scrolls the whole keyboard sideways.
            const fitted = await runBindlist(['-f', 'svg', `--svg-width=${Math.floor(listings.clientWidth)}`, entry.word],
                                             entry.files, entry.images);
            const picture = fitted.status === 0 ? fitted.out : await fetchRun(['-f', 'svg']);
            if (picture && mine === showing) {  // else a newer showing came while it was drawn
              showPicture(section, picture);
            }
          };
          nearWindow.observe(section);
        }
        listings.append(section);
      }
    }
    const listed = total - failed;
    const counts = [...(total > 0 || none === 0 ? [t('listed')(listed, total)] : []), ...(none > 0 ? [t('holdNone')(none)] : [])];
    status.textContent = counts.join(' ');
    await showOverview(rows, mine);
  }

  // The files and images the given rows' entries need, each once.
  function needed(rows) {
    const files = new Map();
    const images = new Map();
    for (const { entry } of rows) {
      entry.files.forEach((file) => files.set(file.name, file));
      entry.images.forEach((image) => images.set(image.name, image));
    }
    return [[...files.values()], [...images.values()]];
  }

  // Over several entries, a table at the top as -f files gives it: each
  // file with its date and the first before it with the same keys, leading
  // to its listing; a file not listed says so. Two ticked are compared as
  // -f diff compares them.
  async function showOverview(rows, mine) {
    const overview = document.getElementById('overview');
    const compared = overview.querySelector('.diff');
    compared.hidden = true;
    overview.hidden = rows.length < 2;
    const body = overview.querySelector('tbody');
    body.replaceChildren();
    if (rows.length < 2) {
      return;
    }
    const listed = rows.filter((row) => row.listed);
    const filesArgs = ['-f', 'files'];
    const run = listed.length === 0 ? null
      : await runBindlist([...filesArgs, ...listed.map((row) => row.entry.word)], ...needed(listed));
    if (mine !== showing) {
      return;
    }
    // A line for each listed entry, in order: path, modified, size, keys, same_as.
    const lines = run && run.status === 0 ? utf8.decode(run.out).split('\n').slice(1, -1) : [];
    const byPath = new Map();
    listed.forEach((row, index) => {
      const [path, modified, , , same] = (lines[index] || '').split('\t');
      row.modified = (modified || '').replace('T', ' ');
      row.same = same ? byPath.get(same) : null;
      if (path !== undefined && !byPath.has(path)) {
        byPath.set(path, row);
      }
    });
    const ticked = [];
    const link = (row) => {
      const to = document.createElement('a');
      to.href = `#${row.section.id}`;
      to.textContent = row.entry.title;
      return to;
    };
    for (const row of rows) {
      const line = document.createElement('tr');
      const cells = Array.from({ length: 4 }, () => document.createElement('td'));
      const tick = document.createElement('input');
      tick.type = 'checkbox';
      tick.disabled = !row.listed;
      tick.setAttribute('aria-label', t('compareLabel')(row.entry.title));
      tick.addEventListener('change', async () => {
        if (tick.checked) {
          ticked.push(row);
          if (ticked.length > 2) {
            ticked.shift().tick.checked = false;
          }
        } else {
          ticked.splice(ticked.indexOf(row), 1);
        }
        compared.hidden = true;
        if (ticked.length === 2) {
          const [a, b] = ticked;
          const diffArgs = ['-f', 'diff'];
          const options = wide.checked ? ['--wide-ambiguous'] : [];  // its columns as the listings'
          const done = await runBindlist([...diffArgs, ...options, a.entry.word, b.entry.word], ...needed([a, b]));
          if (mine !== showing || ticked[0] !== a || ticked[1] !== b) {
            return;
          }
          compared.querySelector('h3').textContent = t('compared')(a.entry.title, b.entry.title);
          compared.querySelector('pre').textContent = utf8.decode(done.status === 0 ? done.out : done.err);
          compared.hidden = false;
        }
      });
      row.tick = tick;
      cells[0].append(tick);
      cells[1].append(link(row));
      if (row.listed) {
        cells[2].textContent = row.modified;
        if (row.same) {
          cells[3].append(link(row.same));
        } else {
          cells[3].textContent = t('firstOfKeys');
          cells[3].className = 'first';
        }
      } else {
        cells[3].textContent = t(row.entry.none ? 'holdsNoneRow' : 'notListed');
        line.className = 'error';
      }
      line.append(...cells);
      body.append(line);
    }
  }

  // The keymap exported from Mozc that the Mozc download keeps, under a name
  // no picked file has (the program's folder holds picked files only).
  const kMozcBaseName = '.mozc-base-keymap.txt';
  let mozcBase = null;
  // A keymap is checked when it is picked, as the program checks it, with a
  // key line of no keys: one that is none is refused in the page's words,
  // never taken to fail later in the program's.
  const kCheckName = '.mozc-base-check.ucf';
  document.getElementById('mozc-base').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    const taken = document.getElementById('base-taken');
    mozcBase = null;
    taken.textContent = '';
    if (!file) {
      return;
    }
    const base = { name: kMozcBaseName, bytes: await bytesOf(file), lastModified: file.lastModified };
    const check = { name: kCheckName, bytes: new TextEncoder().encode('/KEY=\r\n'), lastModified: file.lastModified };
    const run = base.bytes ? await runBindlist(['-f', 'mozc', `--mozc-base=${kMozcBaseName}`, kCheckName], [base, check]) : null;
    if (!run || run.status !== 0) {
      taken.textContent = t('notKeymap')(file.name);
      event.target.value = '';
      return;
    }
    mozcBase = base;
    taken.textContent = t('kept')(file.name);
  });

  let picking = 0;

  // fromPicker: the user picked or dropped the files, which the picker then
  // counts; the sample is no pick.
  async function pick(fileList, fromPicker = true) {
    const mine = ++picking;
    status.textContent = t('reading');  // the last pick's count no longer holds
    // An image is handed over as the browser's File, read later where
    // needed; an environment file is read now.
    const files = await Promise.all(Array.from(fileList, async (file) => (await isImage(file)
      ? { name: file.name, image: true, file }
      : { name: file.name, bytes: await bytesOf(file), lastModified: file.lastModified })));
    if (mine !== picking) {
      return;  // a newer pick came while these were read
    }
    document.getElementById('taken').textContent = fromPicker ? t('taken')(files.length) : '';
    document.getElementById('folder-taken').textContent = '';
    picked = files;
    await show();
  }

  // What a file in a picked folder is to the program, as -r tells: an
  // environment file by its name, else a disk image or an archive, or a
  // compressed file not read, by its content (the reason a modern call
  // gives for it), else nothing.
  async function kindOf(file) {
    if (/\.ucf$/i.test(file.name)) {
      return 'environment';
    }
    const name = safeName(file.name);
    const run = await runBindlist(['-f', 'json', name], [], [{ name, file }]);
    try {
      const [entry] = JSON.parse(utf8.decode(run.out));
      // An archive is read as an image is: its entries named ARCHIVE::...
      if (entry.reason === 'disk-image' || entry.reason === 'archive') {
        return 'image';
      }
      return entry.reason === 'compressed' ? 'compressed' : 'none';
    } catch {
      return 'none';
    }
  }

  // A folder: its files as -r walks them, in the order of their paths (each
  // name taken as the program takes it, in byte order), each listed as a
  // picked one is; a compressed image left out and counted, any other file
  // passed over. found: [{ file, path }], the path from the folder's top.
  async function pickFolder(found) {
    const mine = ++picking;
    const bytesOrder = (a, b) => {
      const x = encoder.encode(a.path);
      const y = encoder.encode(b.path);
      for (let i = 0; i < Math.min(x.length, y.length); i++) {
        if (x[i] !== y[i]) {
          return x[i] - y[i];
        }
      }
      return x.length - y.length;
    };
    const all = [...found].sort(bytesOrder);
    const files = [];
    let images = 0;
    let environment = 0;
    let left = 0;
    for (const [index, { file, path }] of all.entries()) {
      status.textContent = t('walking')(index, all.length, images, environment);
      const kind = await kindOf(file);
      if (mine !== picking) {
        return;
      }
      if (kind === 'environment') {
        environment += 1;
        files.push({ name: path, inFolder: true, bytes: await bytesOf(file), lastModified: file.lastModified });
      } else if (kind === 'image') {
        images += 1;
        files.push({ name: path, inFolder: true, image: true, file });
      } else if (kind === 'compressed') {
        left += 1;
      }
    }
    document.getElementById('folder-taken').textContent = t('folderTaken')(all.length, left);
    document.getElementById('taken').textContent = '';
    picked = files;
    await show();
  }

  // The files under what a drop holds, each with its path from the top,
  // the folders read a batch of entries at a time as the browser gives them.
  async function droppedFiles(items) {
    const found = [];
    const walk = async (entry, path) => {
      if (entry.isFile) {
        const file = await new Promise((resolve, reject) => entry.file(resolve, reject));
        found.push({ file, path: path + entry.name });
      } else if (entry.isDirectory) {
        const reader = entry.createReader();
        for (;;) {
          const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
          if (batch.length === 0) {
            break;
          }
          for (const child of batch) {
            await walk(child, `${path}${entry.name}/`);
          }
        }
      }
    };
    for (const entry of items) {
      await walk(entry, '');
    }
    return found;
  }

  // The bundled sample, dated as if written on DOS on 7 March 1994, 09:02:10
  // local time.
  // In the page made as one file, the sample and the manual are inside it.
  const embedded = typeof BINDLIST_EMBEDDED === 'undefined' ? null : BINDLIST_EMBEDDED;  // eslint-disable-line no-undef
  // The page as one file holds both manuals.
  const embeddedManuals = embedded ? Object.fromEntries(Object.entries(embedded.manuals).map(([lang, text]) =>
    [lang, URL.createObjectURL(new Blob([text], { type: 'text/plain; charset=utf-8' }))])) : null;

  document.getElementById('sample').addEventListener('click', async () => {
    const bytes = embedded
      ? Uint8Array.from(atob(embedded.sample), (c) => c.charCodeAt(0))
      : new Uint8Array(await (await fetch('SAMPLE.UCF')).arrayBuffer());
    const file = new File([bytes], 'SAMPLE.UCF', { lastModified: new Date(1994, 2, 7, 9, 2, 10).getTime() });
    pick([file], false);
  });

  document.getElementById('files').addEventListener('change', (event) => pick(event.target.files));
  document.getElementById('folder').addEventListener('change', (event) => pickFolder(
    Array.from(event.target.files, (file) => ({ file, path: file.webkitRelativePath || file.name }))));
  wide.addEventListener('change', () => show());

  const drop = document.getElementById('drop');
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', async (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    // A dropped folder is walked as a picked one; files are picked files.
    const entries = Array.from(event.dataTransfer.items || [], (item) => item.webkitGetAsEntry && item.webkitGetAsEntry())
      .filter(Boolean);
    if (entries.some((entry) => entry.isDirectory)) {
      pickFolder(await droppedFiles(entries));
    } else {
      pick(event.dataTransfer.files);
    }
  });

  runLocale = t('locale');
  applyTexts();
  document.getElementById('language').addEventListener('click', () => {
    language = t('switchLang');
    try {
      localStorage.setItem(kLanguageKey, language);
    } catch {
      // kept for this visit only
    }
    runLocale = t('locale');
    applyTexts();
    if (picked.length > 0) {
      show();
    }
  });
}
