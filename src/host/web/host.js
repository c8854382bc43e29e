// The browser's devices for the app in wasm: cameras (getUserMedia), the camera permission,
// sound (an AudioWorklet fed with the mixer's output), the share sheet, the address opener, and
// vibration, the screen wake lock and full screen.
// The wasm side reaches these through library.js; nothing here calls into wasm, so the app
// polls once per frame and the browser's promises never run inside a frame.
'use strict';

const FakeCallHost = (() => {
  // The values that cross to the app, as browser.h names them too (CONTRIBUTING: mirrored names).
  const CameraDevice = Object.freeze({ front: 1, rear: 2 });  // bits of the devices listed
  const CameraPoll = Object.freeze({ none: 0, frame: 1 });    // or minus the bytes a frame needs
  const CameraFailure = Object.freeze({ working: 0, failed: 1, notFound: 2 });
  const PermissionAnswer = Object.freeze({ none: 0, granted: 1, denied: 2, dismissed: 3 });
  // A camera's own course, for the page and its tests.
  const CameraState = Object.freeze({ starting: 0, playing: 1, failed: 2 });

  // ------------------------------------------------------------------ page messages
  const note = (text) => {
    const el = document.getElementById('note');
    if (!el) return;
    el.textContent = text;
    el.hidden = false;
    clearTimeout(note.timer);
    note.timer = setTimeout(() => { el.hidden = true; }, 4000);
  };
  // A message in place of the app: nothing of it is shown.
  const fail = (text) => {
    document.getElementById('splash')?.remove();
    const el = document.getElementById('message');
    el.textContent = text;
    el.hidden = false;
    const canvas = document.getElementById('canvas');
    if (canvas) canvas.hidden = true;
  };

  // ------------------------------------------------------------------ cameras
  // Devices as the app lists them: a front camera when there is any camera, a rear one where
  // one faces the environment (known once the permission is granted) or where there are two.
  const cameraList = { front: false, rear: false };
  async function listCameras() {
    if (!navigator.mediaDevices?.enumerateDevices) return;
    const inputs = (await navigator.mediaDevices.enumerateDevices()).filter((d) => d.kind === 'videoinput');
    const facing = inputs.map((d) => d.getCapabilities?.().facingMode ?? []);
    cameraList.front = inputs.length > 0;
    cameraList.rear = facing.some((f) => f.includes('environment')) || inputs.length > 1;
  }

  const cameras = new Map();  // id -> camera
  let nextCamera = 1;
  let copyToRgba = typeof VideoFrame === 'function' && 'copyTo' in VideoFrame.prototype;

  function openCamera(front, width, height) {
    const id = nextCamera++;
    cameras.set(id, { front, width, height, state: CameraState.starting, message: '', stream: null, video: null,
      fresh: false, busy: false, ready: null, canvas: null, lastTime: -1, copied: 0, copyMs: 0 });
    return id;
  }

  async function playCamera(id) {
    const cam = cameras.get(id);
    if (!cam || cam.stream || cam.state === CameraState.failed) return;
    try {
      if (!navigator.mediaDevices?.getUserMedia) throw new Error('this browser gives no camera here (it needs HTTPS)');
      const stream = await navigator.mediaDevices.getUserMedia({ audio: false, video: {
        facingMode: cam.front ? 'user' : 'environment', width: { ideal: cam.width }, height: { ideal: cam.height } } });
      if (!cameras.has(id)) { stream.getTracks().forEach((t) => t.stop()); return; }  // closed meanwhile
      cam.stream = stream;
      const track = stream.getVideoTracks()[0];
      track.addEventListener('ended', () => { cam.state = CameraState.failed; cam.message = 'the camera stopped delivering'; });
      const video = document.createElement('video');
      video.muted = true;
      video.playsInline = true;
      video.srcObject = stream;
      cam.video = video;
      await video.play();
      const watch = () => video.requestVideoFrameCallback((now, meta) => {
        cam.fresh = true;
        cam.rotation = meta.rotation ?? 0;
        watch();
      });
      if (video.requestVideoFrameCallback) watch();
      cam.state = CameraState.playing;
    } catch (e) {
      cam.state = CameraState.failed;
      cam.message = e.message || String(e);
      cam.notFound = e.name === 'NotFoundError';  // no camera there, or none that faces that way
    }
  }

  // Why a camera failed or stopped, once, as { message, notFound }; null while it has not.
  function cameraFailure(id) {
    const cam = cameras.get(id);
    if (!cam || cam.state !== CameraState.failed || cam.reported) return null;
    cam.reported = true;
    return { message: cam.message, notFound: cam.notFound === true };
  }

  // For tests: each open camera's state (a CameraState), frames copied, size.
  function cameraStats() {
    return [...cameras.entries()].map(([id, c]) => ({ id, state: c.state, copied: c.copied, copyMs: c.copyMs, message: c.message,
      streaming: c.stream !== null, width: c.video?.videoWidth ?? 0, height: c.video?.videoHeight ?? 0,
      path: copyToRgba ? 'copyTo' : 'canvas' }));
  }

  // For tests: the video elements the open cameras play into.
  function cameraVideos() {
    return [...cameras.values()].map((c) => c.video).filter((v) => v);
  }

  // A hidden page lets go of its cameras, as a phone's own call screen does, and opens them again
  // once shown; the app meanwhile keeps the last picture. Each stream stopped here ends no camera.
  function pauseCameras() {
    for (const cam of cameras.values()) {
      if (!cam.stream) continue;
      cam.stream.getTracks().forEach((t) => t.stop());
      cam.stream = null;
      if (cam.video) cam.video.srcObject = null;
      cam.video = null;
      cam.ready = null;
      cam.state = CameraState.starting;
      cam.paused = true;
    }
  }
  function resumeCameras() {
    for (const [id, cam] of cameras) {
      if (!cam.paused) continue;
      cam.paused = false;
      playCamera(id);
    }
  }

  function closeCamera(id) {
    const cam = cameras.get(id);
    if (!cam) return;
    cameras.delete(id);
    cam.stream?.getTracks().forEach((t) => t.stop());
    if (cam.video) cam.video.srcObject = null;
  }

  // Whether the video shows a frame the app has not taken yet.
  function newFrame(cam) {
    const v = cam.video;
    if (!v || v.readyState < 2 || !v.videoWidth) return false;
    if (v.requestVideoFrameCallback) return cam.fresh;
    return v.currentTime !== cam.lastTime;
  }

  // One frame's turn of a camera, called by the app once per frame with its spare buffer in
  // wasm memory. Returns CameraPoll.frame when a whole frame is in the buffer (info: width,
  // height, degrees, mirrored), CameraPoll.none when none is, or minus the bytes the buffer needs. A copy started here finishes
  // between frames (VideoFrame.copyTo), or at once where only a canvas read-back is there.
  function pollCamera(id, heap, ptr, capacity, info) {
    const cam = cameras.get(id);
    if (!cam || cam.state !== CameraState.playing) return CameraPoll.none;
    if (cam.ready) {
      const r = cam.ready;
      cam.ready = null;
      if (r.buffer !== heap().buffer || r.ptr !== ptr) return CameraPoll.none;  // memory grew or the buffer moved: drop it
      info.set([r.width, r.height, r.degrees, 0]);
      return CameraPoll.frame;
    }
    if (cam.busy || !newFrame(cam)) return CameraPoll.none;
    return copyToRgba ? startCopy(cam, heap, ptr, capacity) : readBack(cam, heap, ptr, capacity, info);
  }

  const kRgba = { format: 'RGBA', colorSpace: 'srgb' };
  function taken(cam) {
    cam.fresh = false;
    cam.lastTime = cam.video.currentTime;
  }

  // VideoFrame.copyTo, converting to RGBA; done between frames. Where the browser cannot
  // convert (an older VideoFrame), the canvas read-back from then on.
  function startCopy(cam, heap, ptr, capacity) {
    let frame, bytes;
    try {
      frame = new VideoFrame(cam.video);
    } catch (e) {
      return CameraPoll.none;  // no frame to take yet
    }
    try {
      bytes = frame.allocationSize(kRgba);
    } catch (e) {
      frame.close();
      copyToRgba = false;
      return CameraPoll.none;
    }
    if (capacity < bytes) {
      frame.close();
      return -bytes;
    }
    taken(cam);
    const { width, height } = frame.visibleRect;
    const view = heap().subarray(ptr, ptr + bytes);
    const degrees = frame.rotation ?? cam.rotation ?? 0;
    cam.busy = true;
    const start = performance.now();
    frame.copyTo(view, kRgba)
      .then(() => {
        cam.ready = { buffer: view.buffer, ptr, width, height, degrees };
        cam.copied++;
        cam.copyMs += performance.now() - start;
      })
      .catch(() => {})  // a frame that could not be copied: the next one will be
      .finally(() => {
        frame.close();
        cam.busy = false;
      });
    return CameraPoll.none;
  }

  // The video drawn on a canvas and its pixels read back, at once.
  function readBack(cam, heap, ptr, capacity, info) {
    const v = cam.video;
    const width = v.videoWidth, height = v.videoHeight, bytes = width * height * 4;
    if (capacity < bytes) return -bytes;
    taken(cam);
    const start = performance.now();
    cam.canvas ??= document.createElement('canvas');
    if (cam.canvas.width !== width || cam.canvas.height !== height) {
      cam.canvas.width = width;
      cam.canvas.height = height;
      cam.context = cam.canvas.getContext('2d', { willReadFrequently: true });
    }
    cam.context.drawImage(v, 0, 0);
    heap().set(cam.context.getImageData(0, 0, width, height).data, ptr);
    cam.copied++;
    cam.copyMs += performance.now() - start;
    info.set([width, height, 0, 0]);
    return CameraPoll.frame;
  }


  // ------------------------------------------------------------------ the camera permission
  let permissionAnswer = PermissionAnswer.none;
  let permissionAsked = false;
  async function askCamera() {
    if (navigator.permissions?.query) {
      try {
        const status = await navigator.permissions.query({ name: 'camera' });
        if (status.state === 'granted') return PermissionAnswer.granted;
        if (status.state === 'denied') return PermissionAnswer.denied;
      } catch (e) { /* a browser without the camera's name: ask by getUserMedia */ }
    }
    if (!navigator.mediaDevices?.getUserMedia) return PermissionAnswer.denied;
    try {
      const stream = await navigator.mediaDevices.getUserMedia({ video: true, audio: false });
      stream.getTracks().forEach((t) => t.stop());
      return PermissionAnswer.granted;
    } catch (e) {
      if (e.name === 'NotAllowedError' && /dismiss/i.test(e.message)) return PermissionAnswer.dismissed;
      return PermissionAnswer.denied;
    }
  }
  function requestPermission() {
    if (permissionAsked) return;
    permissionAsked = true;
    askCamera().then(async (answer) => {
      if (answer === PermissionAnswer.granted) await listCameras().catch(() => {});  // facing modes are known now
      permissionAnswer = answer;
    });
  }
  // Whether asking again can bring the browser's prompt: its permission state is "prompt" (kept
  // up to date from navigator.permissions; unknown there: no).
  let permissionState = '';
  navigator.permissions?.query?.({ name: 'camera' }).then((status) => {
    permissionState = status.state;
    status.addEventListener('change', () => { permissionState = status.state; });
  }, () => {});
  function permissionPrompts() { return permissionState === 'prompt'; }
  function askPermissionAgain() {
    permissionAsked = false;
    requestPermission();
  }
  function takePermissionAnswer() {
    const answer = permissionAnswer;
    permissionAnswer = PermissionAnswer.none;
    return answer;
  }

  // ------------------------------------------------------------------ sound
  // The mixer's output, posted block by block to a worklet that plays it. Browsers start sound
  // only after a user gesture: until then the blocks are dropped (the mix goes on all the same).
  const audio = { context: null, sink: null, ready: false, stats: { posted: 0, dropped: 0, played: 0, level: 0,
    callbacks: 0, kind: '' }, levels: [] };  // levels: { at: page milliseconds, level } of the latest reports
  // The context is made once the page is idle after the first frame: making one takes tens of
  // milliseconds.
  function startAudio(sampleRate) {
    frames.idle.then(() => openAudio(sampleRate));
  }
  function openAudio(sampleRate) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    const context = new Context({ sampleRate, latencyHint: 'interactive' });
    audio.context = context;
    const unlock = () => { if (context.state !== 'running') context.resume(); };
    for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, unlock, true);
    const onStats = (s) => {
      Object.assign(audio.stats, s);
      audio.levels.push({ at: performance.now(), level: s.level });
      if (audio.levels.length > 240) audio.levels.shift();
    };
    if (context.audioWorklet) {
      context.audioWorklet.addModule('audio-worklet.js').then(() => {
        const node = new AudioWorkletNode(context, 'fakecall-output', { numberOfInputs: 0, outputChannelCount: [2] });
        node.port.onmessage = (e) => onStats(e.data);
        node.connect(context.destination);
        audio.sink = (block) => node.port.postMessage(block, [block.buffer]);
        audio.stats.kind = 'worklet';
        audio.ready = true;
      }).catch((e) => console.warn('audio: the worklet did not load:', e.message));
      return;
    }
    // Without worklets: the same queue on the main thread.
    const queue = new OutputQueue(sampleRate);
    const node = context.createScriptProcessor(1024, 0, 2);
    let sinceReport = 0;
    node.onaudioprocess = (e) => {
      queue.fill(e.outputBuffer.getChannelData(0), e.outputBuffer.getChannelData(1));
      sinceReport += e.outputBuffer.length;
      if (sinceReport >= sampleRate / 2) {
        sinceReport = 0;
        onStats(queue.stats());
      }
    };
    node.connect(context.destination);
    audio.sink = (block) => queue.push(block);
    audio.stats.kind = 'script-processor';
    audio.ready = true;
  }
  // frames interleaved stereo samples, copied out of wasm memory. After a second of nothing but
  // silence the context is suspended, so that an idle page keeps no sound device busy; the next
  // sound resumes it (its first milliseconds are lost while it does).
  let silentFrames = 0;
  let idle = false;
  function pushAudio(samples) {
    if (!audio.ready || (audio.context.state !== 'running' && !idle)) {
      audio.stats.dropped += samples.length / 2;
      return;
    }
    const silent = samples.every((v) => v === 0);
    silentFrames = silent ? silentFrames + samples.length / 2 : 0;
    if (idle) {
      if (silent) return;
      idle = false;
      audio.context.resume();
    } else if (silentFrames >= audio.context.sampleRate) {
      idle = true;
      audio.context.suspend();
      return;
    }
    audio.stats.posted += samples.length / 2;
    audio.sink(samples.slice());
  }

  // A hidden page plays nothing; shown again, it plays on.
  let pausedByHiding = false;
  function pauseSound() {
    if (audio.context?.state !== 'running') return;
    pausedByHiding = true;
    audio.context.suspend();
  }
  function resumeSound() {
    if (!pausedByHiding) return;
    pausedByHiding = false;
    if (!idle) audio.context.resume();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      pauseCameras();
      pauseSound();
    } else {
      resumeCameras();
      resumeSound();
    }
  });
  // For good, when the page can draw no more: every camera and the sound.
  function releaseDevices() {
    for (const id of [...cameras.keys()]) closeCamera(id);
    audio.ready = false;
    audio.context?.close();
  }

  // ------------------------------------------------------------------ share sheet and addresses
  function share(text) {
    if (navigator.share) {
      navigator.share({ text }).catch((e) => { if (e.name !== 'AbortError') console.warn('share:', e.message); });
      return;
    }
    if (navigator.clipboard?.writeText) {
      navigator.clipboard.writeText(text).then(() => note('Copied to the clipboard: ' + text),
        () => note('Could not share or copy the text'));
      return;
    }
    note('This browser can neither share nor copy the text');
  }
  function openAddress(address) { window.open(address, '_blank', 'noopener'); }

  // ------------------------------------------------------------------ vibration, wake lock, full screen
  // navigator.vibrate plays a pattern once: it is asked again every time the pattern is over.
  const vibration = { pattern: null, timer: 0 };
  function vibrate(pattern) {
    stopVibrating();
    if (!navigator.vibrate) return;
    vibration.pattern = pattern;
    const again = () => { navigator.vibrate(pattern); };
    again();
    vibration.timer = setInterval(again, Math.max(100, pattern.reduce((a, b) => a + b, 0)));
  }
  function stopVibrating() {
    if (vibration.pattern === null) return;
    clearInterval(vibration.timer);
    vibration.pattern = null;
    navigator.vibrate(0);
  }

  // The browser lets go of a wake lock when the page is hidden: it is taken again when shown.
  const wake = { wanted: false, sentinel: null, asking: false };
  async function takeWakeLock() {
    if (!wake.wanted || wake.sentinel || wake.asking || document.hidden || !navigator.wakeLock) return;
    wake.asking = true;
    try {
      const sentinel = await navigator.wakeLock.request('screen');
      sentinel.addEventListener('release', () => { if (wake.sentinel === sentinel) wake.sentinel = null; });
      wake.sentinel = sentinel;
      if (!wake.wanted) releaseWakeLock();
    } catch (e) {
      console.warn('wake lock:', e.message);
    }
    wake.asking = false;
  }
  function releaseWakeLock() {
    const sentinel = wake.sentinel;
    wake.sentinel = null;
    sentinel?.release();
  }
  function keepScreenOn(on) {
    wake.wanted = on;
    if (on) takeWakeLock();
    else releaseWakeLock();
  }
  document.addEventListener('visibilitychange', () => { if (!document.hidden) takeWakeLock(); });

  // Full screen needs a tap close before it (the browser's rule): the app asks in the frame of the tap.
  function setFullScreen(on) {
    const el = document.documentElement;
    if (on && !document.fullscreenElement && el.requestFullscreen)
      el.requestFullscreen({ navigationUI: 'hide' }).catch((e) => console.warn('full screen:', e.message));
    else if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }

  // ------------------------------------------------------------------ files after the start
  // Files boot.js fetches once the app shows (the call screen's sounds) or reads meanwhile (the
  // saved callers, /data), by their paths in the wasm file system, until each is written. A
  // screen that needs them waits for the last: while the app asks (awaited), the page shows the
  // wait with the download's progress (#wait).
  const laterFiles = (() => {
    const files = new Map();  // path -> share arrived, 0..1
    const bar = () => document.querySelector('#wait [role=progressbar]');
    const show = () => {
      const el = document.getElementById('wait');
      if (!el) return;
      el.hidden = files.size === 0 || [...files.values()].every((share) => share >= 1);
      const shares = [...files.values()];
      const percent = shares.length ? Math.round(100 * shares.reduce((a, b) => a + b, 0) / shares.length) : 100;
      bar().firstElementChild.style.width = `${percent}%`;
      bar().setAttribute('aria-valuenow', String(percent));
    };
    let waiting = false;
    return {
      expect(path) { files.set(path, 0); },
      progress(path, share) {
        files.set(path, Math.min(share, 0.99));
        if (waiting) show();
      },
      arrived(path) {
        files.set(path, 1);
        if (waiting) show();
      },
      coming: (path) => files.has(path) && files.get(path) < 1,
      awaited() {
        const count = [...files.values()].filter((share) => share < 1).length;
        if (count > 0 && !waiting) {
          waiting = true;
          show();
        }
        return count;
      },
    };
  })();
  // ------------------------------------------------------------------ text fields
  // The page's own <input> over the app's focused text field, so that a phone brings up its
  // keyboard; what is typed goes to the field whole, and the app's own key handling does not see
  // it a second time. A picture or sound field is a file chooser: the chosen file is decoded by
  // the browser (a picture as a PNG, a sound at the mixer's rate, by the page's decodeSound) and
  // written into the program's files, and the field gets that file's path.
  const FieldInput = { text: 0, pictureFile: 1, soundFile: 2 };
  let fieldInput = null, picked = 0;
  function showTextField(field, fs, setText) {
    fieldInput?.remove();
    fieldInput = null;
    if (!field) return;
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const scale = box.width / canvas.width;
    const input = document.createElement('input');
    input.id = 'text-field';
    Object.assign(input.style, {
      position: 'fixed', left: `${box.left + field.x * scale}px`, top: `${box.top + field.y * scale}px`,
      width: `${field.width * scale}px`, height: `${field.height * scale}px`, boxSizing: 'border-box',
      fontSize: '16px', border: 'none', background: '#f0f0f4', color: '#1c1c24', padding: '0 8px',
    });
    for (const type of ['keydown', 'keypress', 'keyup']) input.addEventListener(type, (e) => e.stopPropagation());
    if (field.input === FieldInput.text) {
      input.value = field.text;
      // The caret where the tap on the canvas put it; from then on the <input>'s own caret is the
      // one, handed back with every change.
      const handBack = () => setText(input.value, input.selectionStart ?? input.value.length);
      for (const type of ['input', 'keyup', 'pointerup']) input.addEventListener(type, handBack);
      input.addEventListener('keydown', (e) => { if (e.key === 'Enter') input.blur(); });
    } else {
      input.type = 'file';
      input.accept = field.input === FieldInput.pictureFile ? 'image/*' : 'audio/*';
      input.addEventListener('change', () => {
        const file = input.files[0];
        if (file) takeInFile(file, field.input, fs).then(setText, (e) => console.warn(e.message));
      });
    }
    document.body.appendChild(input);
    fieldInput = input;
    input.focus();
    if (field.input === FieldInput.text) input.setSelectionRange(field.caret, field.caret);
  }
  async function takeInFile(file, kind, fs) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    let data;
    if (kind === FieldInput.pictureFile) {
      const bitmap = await createImageBitmap(new Blob([bytes])).catch(() => {
        throw new Error(`fakecall: ${file.name} is no picture this browser can read`);
      });
      const canvas = document.createElement('canvas');
      canvas.width = bitmap.width, canvas.height = bitmap.height;
      canvas.getContext('2d').drawImage(bitmap, 0, 0);
      const png = await new Promise((done) => canvas.toBlob(done, 'image/png'));
      data = new Uint8Array(await png.arrayBuffer());
    } else {
      data = await decodeSound(bytes, file.name);  // boot.js's: the page's own kind of WAV file
    }
    const path = `/tmp/picked/${++picked}${kind === FieldInput.pictureFile ? '.png' : '.wav'}`;
    fs.mkdirTree('/tmp/picked');
    fs.writeFile(path, data);
    return path;
  }

  // ------------------------------------------------------------------ microphone
  // Open only while the app records: the microphone's track, mono samples at the mixer's rate
  // gathered by a script processor until the program takes them, each frame.
  const MicrophoneTake = Object.freeze({ refused: -1, failed: -2 });
  let microphone = null;
  function openMicrophone(sampleRate) {
    closeMicrophone();
    const mic = { queue: [], stream: null, context: null, failure: 0 };
    microphone = mic;
    navigator.mediaDevices.getUserMedia({ audio: { channelCount: 1 } }).then((stream) => {
      if (microphone !== mic) return stream.getTracks().forEach((t) => t.stop());  // closed meanwhile
      mic.stream = stream;
      mic.context = new AudioContext({ sampleRate });
      const processor = mic.context.createScriptProcessor(4096, 1, 1);
      processor.onaudioprocess = (e) => mic.queue.push(new Float32Array(e.inputBuffer.getChannelData(0)));
      mic.context.createMediaStreamSource(stream).connect(processor);
      processor.connect(mic.context.destination);  // it runs only when connected; its output is silence
      mic.context.resume();
    }, (e) => {
      console.warn(`fakecall: microphone: ${e.message}`);
      mic.failure = e.name === 'NotAllowedError' ? MicrophoneTake.refused : MicrophoneTake.failed;
    });
  }
  function closeMicrophone() {
    if (!microphone) return;
    microphone.stream?.getTracks().forEach((t) => t.stop());
    microphone.context?.close();
    microphone = null;
  }
  // Up to max of the samples that came, into target (a Float32Array); how many, or the
  // MicrophoneTake that says why there will be none.
  function takeMicrophone(target) {
    if (microphone?.failure) return microphone.failure;
    let count = 0;
    const queue = microphone ? microphone.queue : [];
    while (queue.length && count < target.length) {
      const chunk = queue[0], n = Math.min(chunk.length, target.length - count);
      target.set(chunk.subarray(0, n), count);
      count += n;
      if (n === chunk.length) queue.shift();
      else queue[0] = chunk.subarray(n);
    }
    return count;
  }

  // ------------------------------------------------------------------ frames
  // Frames presented, and the time of the first (for tests and benchmarks, which also read the
  // performance mark "fakecall-first-frame": set once the first frame is drawn, not before).
  let shown;
  const frames = { presented: 0, firstAt: null, first: new Promise((done) => { shown = done; }) };
  // The page's first idle moment after the first frame: what the menu does not need (the sound's
  // output, the files that come later, the offline cache, the check of the other scenes) waits
  // for it, so that a tap on the new menu is answered first.
  frames.idle = frames.first.then(() => new Promise((done) => {
    if (window.requestIdleCallback) requestIdleCallback(() => done(), { timeout: 1000 });
    else setTimeout(done, 100);
  }));
  frames.wasIdle = false;  // the same for the program, which polls
  frames.idle.then(() => { frames.wasIdle = true; });
  function presented() {
    if (frames.presented++ > 0) return;
    frames.firstAt = performance.mark('fakecall-first-frame').startTime;
    shown();
  }

  // The software renderer's frames: the window's pixels, made opaque by the program, put on the
  // canvas straight from wasm memory, one copy (SDL's own present copies them into an image first
  // and sets each pixel's alpha in a loop). The context keeps its alpha: in Chromium an opaque
  // one, {alpha: false}, costs the GPU process more.
  let screen = null;  // { context, image over the pixels }
  function presentPixels(memory, ptr, width, height) {
    const image = screen?.image;
    if (!image || image.data.buffer !== memory || image.data.byteOffset !== ptr || image.width !== width || image.height !== height) {
      const context = screen?.context ?? document.getElementById('canvas').getContext('2d');
      screen = { context, image: new ImageData(new Uint8ClampedArray(memory, ptr, width * height * 4), width, height) };
    }
    screen.context.putImageData(screen.image, 0, 0);
  }

  // ------------------------------------------------------------------ accessibility
  // Transparent buttons over the canvas's own, in screen order (so Tab follows the screen), each
  // labelled as the app names it; a press is kept for the app's next frame. Rectangles come in
  // canvas pixels, placed in CSS pixels.
  const twins = (() => {
    const layer = () => document.getElementById('twins');
    const pressed = [];
    function resize(count) {
      const el = layer();
      if (!el) return;
      while (el.children.length > count) el.lastElementChild.remove();
      while (el.children.length < count) {
        const button = document.createElement('button');
        const index = el.children.length;
        button.addEventListener('click', () => pressed.push(index));
        el.append(button);
      }
    }
    function place(index, x, y, width, height, name) {
      const button = layer()?.children[index];
      if (!button) return;
      const ratio = window.devicePixelRatio || 1;
      Object.assign(button.style, { left: `${x / ratio}px`, top: `${y / ratio}px`, width: `${width / ratio}px`,
        height: `${height / ratio}px` });
      button.textContent = name;
    }
    function takePressed() { return pressed.length ? pressed.shift() : -1; }
    return { resize, place, takePressed };
  })();
  function announce(text) {
    const el = document.getElementById('live');
    if (el) el.textContent = text;
  }
  // Whether the page may have changed its size, pixel ratio or safe area since the app last
  // asked: it measures the canvas only then (a measure reads the page's style and layout).
  let pageChanged = true;
  const pageChange = () => { pageChanged = true; };
  window.addEventListener('resize', pageChange);
  // The safe area's probe (below) is as large as its insets.
  const probe = document.getElementById('safe-area');
  if (probe && typeof ResizeObserver === 'function') new ResizeObserver(pageChange).observe(probe, { box: 'border-box' });
  const watchPixelRatio = () => matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`)
    .addEventListener('change', () => { pageChange(); watchPixelRatio(); }, { once: true });
  watchPixelRatio();
  function takePageChanged() {
    const changed = pageChanged;
    pageChanged = false;
    return changed;
  }
  // The safe area's insets in canvas pixels, read from a probe that CSS pads by env(safe-area-inset-*).
  function safeArea() {
    const probe = document.getElementById('safe-area');
    if (!probe) return [0, 0, 0, 0];
    const style = getComputedStyle(probe), ratio = window.devicePixelRatio || 1;
    return ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'].map((side) => (parseFloat(style[side]) || 0) * ratio);
  }

  return { CameraDevice, CameraPoll, CameraFailure, PermissionAnswer, MicrophoneTake, CameraState, note, fail, listCameras, cameraList, openCamera, playCamera, closeCamera, cameraFailure, pollCamera, cameraStats, cameraVideos,
    requestPermission, takePermissionAnswer, permissionPrompts, askPermissionAgain, startAudio, pushAudio, audio, share, openAddress, releaseDevices,
    vibrate, stopVibrating, keepScreenOn, setFullScreen,
    presented, presentPixels, frames, laterFiles, showTextField, openMicrophone, closeMicrophone, takeMicrophone, twins, announce, safeArea,
    takePageChanged,
    finished: null };
})();
