// Starts the app: checks what the browser has, turns the URL's parameters into the program's
// arguments, fetches the files they name into the wasm file system, then loads the program.
//   ?fixed=60&script=call.txt   a fixed-step replay (see apps/fakecall-web/web_options.h)
//   &override=scenes/menu.json@my-menu.json   an asset replaced by a file of this site
'use strict';

// The sounds the build made into sounds/NAME.mp3 from assets/sounds/NAME.wav, and the mixer's rate.
const kSounds = '@SOUNDS@'.split(',');
const kMixerRate = 48000;
// Where the page keeps the renderer it found on this browser (see pageRenderer).
const kRendererKey = 'fakecall.renderer';
// The program's C++ exceptions are WebAssembly's own: a browser that validates this module (one
// function holding an empty try block) has them.
const kTryModule = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
  0x0a, 7, 1, 5, 0, 0x06, 0x40, 0x0b, 0x0b]);

(async () => {
  const host = FakeCallHost;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    host.fail('This browser cannot run WebAssembly, which Fake Call needs.\nOpen the page in a current browser.');
    return;
  }
  if (!WebAssembly.validate(kTryModule)) {
    host.fail('This browser\'s WebAssembly has no exceptions, which Fake Call needs.\nOpen the page in a current browser.');
    return;
  }
  const compiled = compiledProgram();
  // The worker that keeps the files for offline use, once the app shows and is idle: its copies
  // of the files then come from the browser's cache instead of competing with the first load.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    host.frames.idle.then(() => navigator.serviceWorker.register('service-worker.js'))
      .catch((e) => console.warn('offline use:', e.message));
  }
  // The cameras are listed while the program loads; it starts once they are (preRun below).
  let camerasListed = Promise.resolve();
  if (!navigator.mediaDevices?.getUserMedia) {
    host.note(window.isSecureContext ? 'This browser gives no camera: the call will show no picture.'
      : 'The camera needs the page over HTTPS: the call will show no picture.');
  } else {
    camerasListed = host.listCameras().catch(() => {}).then(() => {
      if (!host.cameraList.front) host.note('No camera found: the call will show no picture.');
    });
  }
  // The back button closes the top overlay, as Escape does.
  history.pushState({ fakecall: true }, '');
  window.addEventListener('popstate', () => {
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, bubbles: true }));
    }
    history.pushState({ fakecall: true }, '');
  });

  let args, files;  // files: { url, file, what }, fetched before the program starts
  const params = new URLSearchParams(location.search);
  try {
    ({ args, files } = programArguments(params));
  } catch (e) {
    console.error(e.message);
    host.fail(e.message);
    return;
  }
  if (!params.has('renderer')) args.push('--renderer', pageRenderer());
  // What the menu does not need: the call screen's sounds (an asset replaced by a file of the
  // site replaces its sound too), the whole regular font (the menu is set in the first cut of it
  // that the data file has) and the bold font of the ads' screens. On a plain visit they
  // come once the menu shows, and a screen opened before they are in waits for them
  // (host.laterFiles); a run at a fixed frame time or from another first scene takes them before
  // it starts, so that its frames do not depend on the network.
  const replaced = new Set(files.map((f) => f.file));
  const sounds = kSounds.map((name) => ({ url: `sounds/${name}.mp3`, file: `/assets/sounds/${name}.wav`, what: 'sound' }))
    .filter((f) => !replaced.has(f.file));
  const later = [...sounds, ...['DejaVuSans', 'DejaVuSans-Bold'].map((name) => ({ url: `fonts/${name}.ttf`, file: `/fonts/${name}.ttf`, what: 'font' }))];
  const afterMenu = !params.has('fixed') && !params.has('scene');
  const fetchFile = async (f, onBytes = null) => {
    const response = await fetch(f.url, { credentials: 'same-origin' }).catch((e) => {
      throw new Error(`fakecall: cannot read the ${f.what} ${f.url} (${e.message})`);
    });
    if (!response.ok) throw new Error(`fakecall: cannot read the ${f.what} ${f.url} (HTTP ${response.status})`);
    f.data = new Uint8Array(await (onBytes ? counted(response, onBytes) : response).arrayBuffer());
    if (f.file.startsWith('/assets/sounds/')) f.data = await decodeSound(f.data, f.url);
  };
  const failed = (e) => {
    console.error(e.message);
    host.fail(e.message);
  };
  const writeFile = (f) => {
    try {
      Module.FS.mkdirTree(f.file.slice(0, f.file.lastIndexOf('/')));
      Module.FS.writeFile(f.file, f.data);
    } catch (e) {
      throw new Error(`fakecall: cannot write the ${f.what} ${f.url} as ${f.file}`);
    }
  };
  let laterDone = Promise.resolve();
  if (afterMenu) {
    for (const f of later) host.laterFiles.expect(f.file);
    host.frames.idle.then(() => Promise.all(later.map(async (f) => {
      await fetchFile(f, (loaded, total) => total > 0 && host.laterFiles.progress(f.file, loaded / total));
      writeFile(f);
      host.laterFiles.arrived(f.file);
    }))).catch(failed);
  } else {
    laterDone = Promise.all(later.map((f) => fetchFile(f)));
    laterDone.catch(failed);
  }
  try {
    await Promise.all(files.map((f) => fetchFile(f)));
  } catch (e) {
    failed(e);
    return;
  }
  if (!afterMenu) files.push(...later);

  const progress = downloadProgress();
  host.frames.first.then(() => document.getElementById('splash')?.remove());
  const canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // Nothing is drawn again after a lost context: the app stops, and lets go of the camera and sound.
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    window.Module?.pauseMainLoop?.();
    host.releaseDevices();
    host.fail('The page lost its drawing context; reload it.');
  });
  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The preloaded files' download, as "Downloading data... (LOADED/TOTAL)".
    setStatus(text) {
      const m = /\((\d+)\/(\d+)\)/.exec(text);
      if (m) progress.update('data', Number(m[1]), Number(m[2]));
    },
    // The program compiled by a worker while it downloads, its bytes counted on the way.
    instantiateWasm(imports, done) {
      compiled.onBytes = (loaded, total) => progress.update('wasm', loaded, total);
      compiled.module
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
        .catch((e) => {
          console.error(`fakecall: the program did not load: ${e.message}`);
          host.fail('Fake Call could not be loaded; check the connection and reload.');
        });
      return {};
    },
    preRun: [() => {
      Module.addRunDependency('later files');
      laterDone.then(() => Module.removeRunDependency('later files'), () => {});
      Module.addRunDependency('cameras');
      camerasListed.then(() => Module.removeRunDependency('cameras'));
    }, () => keepCallers(!afterMenu || params.has('call'))],
    // After the preloaded assets, before main: the fetched files, over the assets they replace.
    onRuntimeInitialized() {
      // A sound still to come is there as an empty file, so that the scene that names it is
      // read at the start; it is written whole once it has come, before any scene opens.
      const placeholders = afterMenu ? sounds.map((f) => ({ ...f, data: new Uint8Array(0) })) : [];
      for (const f of [...files, ...placeholders]) {
        try {
          writeFile(f);
        } catch (e) {
          failed(e);
          throw e;  // the program does not start
        }
      }
    },
  };
  const program = document.createElement('script');
  program.src = 'fakecall.js';
  program.onerror = () => host.fail('Fake Call could not be loaded; check the connection and reload.');
  document.body.appendChild(program);
})();

// The program's arguments from the page's parameters, and the files they name. A parameter that
// names a file takes a path of this site only: a link cannot make the page show, replay or take
// settings from anywhere else. Throws an Error whose message names the parameter.
//   script=FILE, ads=FILE    fetched into /input/NAME/ and passed as --script, --ads
//   override=ASSET@FILE      FILE written over the asset ASSET (a path inside the assets)
//   call=NAME                passed as --call NAME from this site's own links only (another
//                            site's link must not make the phone ring)
//   any other NAME=VALUE     passed as --NAME VALUE (the program checks them)
function programArguments(params) {
  const args = [];
  const files = [];
  for (const [name, value] of params) {
    if (name === 'script' || name === 'ads') {
      const url = siteFile(name, value);
      const base = new URL(url).pathname.split('/').pop();
      if (!base) throw new Error(`fakecall: ${name}=${value} names a folder, not a file`);
      const file = `/input/${name}/${base}`;
      files.push({ url, file, what: name === 'script' ? 'script' : 'ad settings' });
      args.push(`--${name}`, file);
    } else if (name === 'override') {
      const at = value.indexOf('@');
      if (at < 0) throw new Error(`fakecall: override=${value} is not ASSET@FILE`);
      const asset = value.slice(0, at);
      const parts = asset.split('/');
      if (!asset || !/^[A-Za-z0-9._\/-]+$/.test(asset) || parts.some((p) => p === '' || p === '.' || p === '..')) {
        throw new Error(`fakecall: override=${value}: "${asset}" is not an asset's path (such as scenes/menu.json)`);
      }
      files.push({ url: siteFile('override', value.slice(at + 1)), file: `/assets/${asset}`, what: 'file' });
    } else if (name === 'call') {
      if (document.referrer && new URL(document.referrer).origin !== location.origin) {
        throw new Error(`fakecall: call= came in a link of another site (a call is taken from this site's own links only)`);
      }
      args.push('--call', value);
    } else {
      args.push(`--${name}`, value);
    }
  }
  return { args, files };
}

// The renderer of a page whose address names none, chosen as the desktop chooses: SDL's software
// renderer where the browser's WebGL would itself draw on the CPU (copying the camera into the
// window's pixels then costs far less), WebGL where a GPU draws it. The browser tells by refusing
// a context with a major performance caveat, or by naming its CPU rasteriser in
// WEBGL_debug_renderer_info (the names of Chromium's and Mesa's). Asking costs a WebGL context
// (tens of milliseconds on a slow phone), so the answer is kept for the next visit, which starts
// with it and asks again once the page is idle: a new GPU or driver counts from the visit after.
// Logged once, with the reason.
function pageRenderer() {
  let choice = kept(kRendererKey);
  if ((choice?.renderer === 'gl' || choice?.renderer === 'software') && typeof choice.why === 'string') {
    choice.why += ' (found on an earlier visit)';
    FakeCallHost.frames.idle.then(() => keep(kRendererKey, askedRenderer()));
  } else {
    choice = askedRenderer();
    keep(kRendererKey, choice);
  }
  console.info(`fakecall: renderer ${choice.renderer}: ${choice.why}`);
  return choice.renderer;
}

function askedRenderer() {
  const gl = document.createElement('canvas').getContext('webgl', { failIfMajorPerformanceCaveat: true });
  if (!gl) return { renderer: 'software', why: 'the browser\'s WebGL has a major performance caveat' };
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  const name = String(info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER));
  gl.getExtension('WEBGL_lose_context')?.loseContext();
  if (/SwiftShader|llvmpipe|softpipe/i.test(name)) return { renderer: 'software', why: `the browser's WebGL draws on the CPU (${name})` };
  return { renderer: 'gl', why: `the browser's WebGL draws on ${name}` };
}

// A value kept in the page's local storage, or null; storage may be off (private windows), which
// only means asking again.
function kept(key) {
  try {
    return JSON.parse(localStorage.getItem(key));
  } catch {
    return null;
  }
}
function keep(key, value) {
  try {
    localStorage.setItem(key, JSON.stringify(value));
  } catch {
    // not kept: the next visit asks again
  }
}

// A file of this site named by a parameter, as an address; other origins, data: and blob:
// addresses are refused.
function siteFile(name, value) {
  if (!value) throw new Error(`fakecall: ${name}= names no file`);
  let url;
  try {
    url = new URL(value, location.href);
  } catch (e) {
    throw new Error(`fakecall: ${name}=${value} is not an address`);
  }
  if (url.origin !== location.origin || url.protocol !== location.protocol) {
    throw new Error(`fakecall: ${name}=${value} is not a file of this site (only this site's files are taken)`);
  }
  return url.href;
}

// The splash's bar: the program's and the preloaded files' bytes, each file's share counted once
// its size is known (a compressed response's size is not: its bar then waits for its end). The
// page is touched only when the percentage changes.
function downloadProgress() {
  const bar = document.getElementById('progress');
  const files = { wasm: { loaded: 0, total: 0 }, data: { loaded: 0, total: 0 } };
  let shown = 0;
  const update = (name, loaded, total) => {
    Object.assign(files[name], { loaded, total });
    const shares = Object.values(files).map((f) => (f.total > 0 ? Math.min(f.loaded / f.total, 1) : 0));
    const percent = Math.round(100 * shares.reduce((a, b) => a + b, 0) / shares.length);
    if (!bar || percent === shown) return;
    shown = percent;
    bar.firstElementChild.style.width = `${percent}%`;
    bar.setAttribute('aria-valuenow', String(percent));
  };
  return { update };
}

// The response's body through a counter, as a new response: onBytes(loaded, total) for each
// piece, total 0 where the size is not known (a compressed response's), and (1, 1) at its end.
function counted(response, onBytes) {
  const encoded = response.headers.get('Content-Encoding');
  const total = encoded ? 0 : Number(response.headers.get('Content-Length')) || 0;
  if (!response.body?.pipeThrough || typeof TransformStream !== 'function') return response;
  let loaded = 0;
  const body = response.body.pipeThrough(new TransformStream({
    transform(piece, controller) {
      loaded += piece.byteLength;
      onBytes(loaded, total);
      controller.enqueue(piece);
    },
    flush() {
      onBytes(1, 1);
    },
  }));
  return new Response(body);
}

// A sound file decoded by the browser at the mixer's rate, as a WAV file of 32-bit float samples.
function decodeSound(bytes, url) {
  const Context = window.OfflineAudioContext || window.webkitOfflineAudioContext;
  const context = new Context(1, 1, kMixerRate);
  return new Promise((done, fail) => context.decodeAudioData(bytes.buffer, done,
    () => fail(new Error(`fakecall: cannot decode the sound ${url}`))))
    .then((decoded) => floatWav(decoded));
}

function floatWav(buffer) {
  const channels = buffer.numberOfChannels, frames = buffer.length;
  const wav = new DataView(new ArrayBuffer(44 + 4 * channels * frames));
  const text = (at, s) => [...s].forEach((c, i) => wav.setUint8(at + i, c.charCodeAt(0)));
  text(0, 'RIFF');
  wav.setUint32(4, 36 + 4 * channels * frames, true);
  text(8, 'WAVEfmt ');
  wav.setUint32(16, 16, true);
  wav.setUint16(20, 3, true);  // IEEE float
  wav.setUint16(22, channels, true);
  wav.setUint32(24, buffer.sampleRate, true);
  wav.setUint32(28, 4 * channels * buffer.sampleRate, true);
  wav.setUint16(32, 4 * channels, true);
  wav.setUint16(34, 32, true);
  text(36, 'data');
  wav.setUint32(40, 4 * channels * frames, true);
  const samples = new Float32Array(wav.buffer, 44);
  for (let c = 0; c < channels; ++c) {
    const channel = buffer.getChannelData(c);
    for (let f = 0; f < frames; ++f) samples[f * channels + c] = channel[f];
  }
  return new Uint8Array(wav.buffer);
}

// The program compiled by a worker (compile-program.js), started at once: its download and
// compilation then take none of the page's own thread, which starts the page meanwhile (a phone's
// repeat visit: 640 -> 545 ms). { module: a promise of the WebAssembly.Module, onBytes(loaded,
// total): set to follow its download }.
function compiledProgram() {
  const program = { onBytes: () => {} };
  program.module = new Promise((done, fail) => {
    const worker = new Worker('compile-program.js');
    worker.onmessage = ({ data }) => {
      if (data.module) done(data.module);
      else if (data.error) fail(new Error(data.error));
      else program.onBytes(data.loaded, data.total);
      if (data.module || data.error) {
        program.onBytes(1, 1);
        worker.terminate();
      }
    };
    worker.onerror = (e) => {
      e.preventDefault();
      fail(new Error(e.message || 'the compiling worker did not start'));
    };
  });
  return program;
}

// The user's callers in the browser's own storage (IndexedDB, under /data), written back after
// each change (fakecall_store_changed). The menu shows none of them: on a plain visit the program
// starts while they are read, and a screen opened before they are in waits for them as for the
// files that come later (host.laterFiles). beforeStart (a call asked for by a caller's name, or a
// run at a fixed frame time or from another first scene): read before the program starts. Where
// the browser refuses its storage they last for this visit only, and the page says so.
function keepCallers(beforeStart) {
  const FS = Module.FS;
  const refused = (e) => {
    console.warn(`fakecall: the callers cannot be kept in this browser: ${e?.message ?? e}`);
    FakeCallHost.note('This browser keeps no data for the page: callers made now last until it is closed.');
  };
  FS.mkdir('/data');
  try {
    FS.mount(FS.filesystems.IDBFS, {}, '/data');
  } catch (e) {
    refused(e);
    return;
  }
  if (beforeStart) Module.addRunDependency('callers');
  else FakeCallHost.laterFiles.expect('/data');
  FS.syncfs(true, (e) => {
    if (e) refused(e);
    if (beforeStart) Module.removeRunDependency('callers');
    else FakeCallHost.laterFiles.arrived('/data');
  });
  navigator.storage?.persist?.().then((kept) => {
    if (!kept) console.info('fakecall: the browser may clear the saved callers when it runs short of room');
  }, () => {});
}
