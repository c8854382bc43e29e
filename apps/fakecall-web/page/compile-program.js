// Compiles the program (fakecall.wasm) off the page's thread while it downloads, and posts the
// page { loaded, total } as its bytes come (total 0 where the size is not known: a compressed
// response's), then { module }, or { error } with the reason. The page instantiates the module:
// its functions are compiled there at their first call, as they would be had it compiled it.
'use strict';
(async () => {
  const response = await fetch('fakecall.wasm', { credentials: 'same-origin' });
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  const total = response.headers.get('Content-Encoding') ? 0 : Number(response.headers.get('Content-Length')) || 0;
  let loaded = 0;
  const body = response.body.pipeThrough(new TransformStream({
    transform(piece, controller) {
      loaded += piece.byteLength;
      postMessage({ loaded, total });
      controller.enqueue(piece);
    },
  }));
  const counted = new Response(body, { headers: { 'Content-Type': 'application/wasm' } });
  const module = typeof WebAssembly.compileStreaming === 'function' ? await WebAssembly.compileStreaming(counted)
    : await WebAssembly.compile(await counted.arrayBuffer());
  postMessage({ module });
})().catch((e) => postMessage({ error: e.message }));
