// Starts the app: checks what the browser has, turns the URL's parameters into the program's
// arguments, fetches the files they name into the wasm file system, then loads the program.
//   ?fixed=60&script=call.txt   a fixed-step replay (see apps/fakecall-web/web_options.h)
//   &override=scenes/menu.json@my-menu.json   an asset replaced by a file of this site
'use strict';

(async () => {
  const host = FakeCallHost;
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    host.fail('This browser cannot run WebAssembly, which Fake Call needs.\nOpen the page in a current browser.');
    return;
  }
  // The worker that keeps the files for offline use, once the app shows: its copies of the
  // files then come from the browser's cache instead of competing with the first load.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    host.frames.first.then(() => navigator.serviceWorker.register('service-worker.js'))
      .catch((e) => console.warn('offline use:', e.message));
  }
  if (!navigator.mediaDevices?.getUserMedia) {
    host.note(window.isSecureContext ? 'This browser gives no camera: the call will show no picture.'
      : 'The camera needs the page over HTTPS: the call will show no picture.');
  } else {
    await host.listCameras().catch(() => {});
    if (!host.cameraList.front) host.note('No camera found: the call will show no picture.');
  }
  // The back button closes the top overlay, as Escape does.
  history.pushState({ fakecall: true }, '');
  window.addEventListener('popstate', () => {
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, bubbles: true }));
    }
    history.pushState({ fakecall: true }, '');
  });

  const args = [];
  const files = [];  // { url, file }: fetched before the program starts
  for (const [name, value] of new URLSearchParams(location.search)) {
    if (name === 'script' || name === 'ads') {
      const file = `/input/${name}/${value.split('/').pop()}`;
      files.push({ url: value, file, what: name === 'script' ? 'script' : 'ad settings' });
      args.push(`--${name}`, file);
    } else if (name === 'override') {
      const at = value.indexOf('@');
      files.push({ url: value.slice(at + 1), file: `/assets/${value.slice(0, at)}`, what: 'file' });
    } else {
      args.push(`--${name}`, value);
    }
  }
  try {
    await Promise.all(files.map(async (f) => {
      const response = await fetch(f.url);
      if (!response.ok) throw new Error(`fakecall: cannot read the ${f.what} ${f.url} (HTTP ${response.status})`);
      f.data = new Uint8Array(await response.arrayBuffer());
    }));
  } catch (e) {
    console.error(e.message);
    host.fail(e.message);
    return;
  }

  const canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    host.fail('The page lost its drawing context; reload it.');
  });
  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // After the preloaded assets, before main: the fetched files, over the assets they replace.
    onRuntimeInitialized() {
      for (const f of files) {
        Module.FS.mkdirTree(f.file.slice(0, f.file.lastIndexOf('/')));
        Module.FS.writeFile(f.file, f.data);
      }
    },
  };
  const program = document.createElement('script');
  program.src = 'fakecall.js';
  program.onerror = () => host.fail('Fake Call could not be loaded; check the connection and reload.');
  document.body.appendChild(program);
})();
