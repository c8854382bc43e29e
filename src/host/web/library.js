// The wasm side's way to the browser's devices (linked with --js-library): thin calls into
// FakeCallHost (host.js), with strings and buffers taken from and put into wasm memory.
mergeInto(LibraryManager.library, {
  fakecall_camera_devices: function () {
    const list = FakeCallHost.cameraList, device = FakeCallHost.CameraDevice;
    return (list.front ? device.front : 0) | (list.rear ? device.rear : 0);
  },
  fakecall_camera_open: function (front, width, height) { return FakeCallHost.openCamera(!!front, width, height); },
  fakecall_camera_play: function (id) { FakeCallHost.playCamera(id); },
  fakecall_camera_close: function (id) { FakeCallHost.closeCamera(id); },
  fakecall_camera_failure: function (id, text, size) {
    const failure = FakeCallHost.cameraFailure(id);
    if (failure === null) return FakeCallHost.CameraFailure.working;
    stringToUTF8(failure.message, text, size);
    return failure.notFound ? FakeCallHost.CameraFailure.notFound : FakeCallHost.CameraFailure.failed;
  },
  fakecall_camera_poll: function (id, pixels, capacity, info) {
    return FakeCallHost.pollCamera(id, function () { return HEAPU8; }, pixels, capacity,
      HEAP32.subarray(info >> 2, (info >> 2) + 4));
  },
  fakecall_permission_request: function () { FakeCallHost.requestPermission(); },
  fakecall_permission_answer: function () { return FakeCallHost.takePermissionAnswer(); },
  fakecall_permission_can_ask: function () { return FakeCallHost.permissionPrompts() ? 1 : 0; },
  fakecall_permission_ask_again: function () { FakeCallHost.askPermissionAgain(); },
  fakecall_audio_start: function (sampleRate) { FakeCallHost.startAudio(sampleRate); },
  fakecall_audio_push: function (samples, frames) {
    FakeCallHost.pushAudio(HEAPF32.subarray(samples >> 2, (samples >> 2) + 2 * frames));
  },
  fakecall_share: function (text) { FakeCallHost.share(UTF8ToString(text)); },
  fakecall_open_address: function (address) { FakeCallHost.openAddress(UTF8ToString(address)); },
  fakecall_vibrate: function (pattern, count) {
    FakeCallHost.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
  },
  fakecall_stop_vibrating: function () { FakeCallHost.stopVibrating(); },
  fakecall_keep_screen_on: function (on) { FakeCallHost.keepScreenOn(!!on); },
  fakecall_set_full_screen: function (on) { FakeCallHost.setFullScreen(!!on); },
  fakecall_log: function (level, line) {
    const text = UTF8ToString(line);
    if (level === 0) console.info(text);
    else if (level === 1) console.warn(text);
    else console.error(text);
  },
  fakecall_fail: function (text) {
    const message = UTF8ToString(text);
    console.error(message);
    FakeCallHost.fail(message);
  },
  fakecall_frame_presented: function () { FakeCallHost.presented(); },
  fakecall_present_pixels: function (pixels, width, height) {
    FakeCallHost.presentPixels(HEAPU8.buffer, pixels, width, height);
  },
  fakecall_page_idle: function () { return FakeCallHost.frames.wasIdle ? 1 : 0; },
  fakecall_file_coming: function (path) { return FakeCallHost.laterFiles.coming(UTF8ToString(path)) ? 1 : 0; },
  fakecall_files_awaited: function () { return FakeCallHost.laterFiles.awaited(); },
  fakecall_text_field: function (shown, x, y, width, height, input, text, caret) {
    FakeCallHost.showTextField(shown ? { x, y, width, height, input, text: UTF8ToString(text), caret } : null, FS,
      function (value, at) { Module.ccall('fakecall_set_field_text', null, ['string', 'number'], [value, at]); });
  },
  fakecall_microphone_open: function (sampleRate) { FakeCallHost.openMicrophone(sampleRate); },
  fakecall_microphone_close: function () { FakeCallHost.closeMicrophone(); },
  fakecall_microphone_take: function (samples, capacity) {
    return FakeCallHost.takeMicrophone(HEAPF32.subarray(samples >> 2, (samples >> 2) + capacity));
  },
  fakecall_store_changed: function () {
    FS.syncfs(false, function (e) {
      if (!e) return;
      console.error('fakecall: the callers could not be written to the browser\'s storage: ' + (e.message || e));
      FakeCallHost.note('The browser would not keep the callers (is its storage full?): they last until the page is closed.');
    });
  },
  fakecall_accessible_buttons: function (count) { FakeCallHost.twins.resize(count); },
  fakecall_accessible_button: function (index, x, y, width, height, name) {
    FakeCallHost.twins.place(index, x, y, width, height, UTF8ToString(name));
  },
  fakecall_accessible_pressed: function () { return FakeCallHost.twins.takePressed(); },
  fakecall_announce: function (text) { FakeCallHost.announce(UTF8ToString(text)); },
  fakecall_page_changed: function () { return FakeCallHost.takePageChanged() ? 1 : 0; },
  fakecall_safe_area: function (insets) { HEAPF32.set(FakeCallHost.safeArea(), insets >> 2); },
  fakecall_finished: function (status) { FakeCallHost.finished = status; },
});
