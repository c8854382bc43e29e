// The browser's side of the web host (library.js over host.js). Main thread only; each
// call returns at once, and what the browser answers later is polled for once per frame.
#pragma once

#include <cstdint>

namespace host::browser {

// The values that cross from host.js, as it names them too (FakeCallHost.CameraDevice, ...).
enum CameraDevice : int { kFrontCamera = 1, kRearCamera = 2 };          // bits: facing "user", "environment"
enum CameraPoll : int { kNoFrame = 0, kFrame = 1 };                     // or minus the bytes a frame needs
enum CameraFailure : int { kWorking = 0, kFailed = 1, kNotFound = 2 };  // kNotFound: the browser found no camera
enum class PermissionAnswer : int { None = 0, Granted = 1, Denied = 2, Dismissed = 3 };
enum class FieldInput : int { Text = 0, PictureFile = 1, SoundFile = 2 };
enum class MicrophoneTake : int { Refused = -1, Failed = -2 };

}  // namespace host::browser

extern "C" {

// The cameras there are: CameraDevice bits.
int fakecall_camera_devices();
// A camera stream for frames of about width x height pixels; nothing starts until play.
int fakecall_camera_open(int front, int width, int height);
void fakecall_camera_play(int id);
// Stops the stream's tracks.
void fakecall_camera_close(int id);
// A CameraFailure: kWorking, else once, with the reason in text (size bytes, terminated),
// kNotFound where the browser found no camera for it and kFailed for any other failure or stop.
int fakecall_camera_failure(int id, char* text, int size);
// kFrame: a whole RGBA frame is in pixels (info: width, height, degrees clockwise, mirrored);
// kNoFrame: none yet; negative: minus the bytes pixels must hold for the next frame.
int fakecall_camera_poll(int id, std::uint8_t* pixels, int capacity, int* info);

// 1 once the page has been idle after the first frame (what the menu does not need waits for it).
int fakecall_page_idle();

// Asks for the camera: the browser's stored answer or its prompt.
void fakecall_permission_request();
// The answer once it has come (given once), else None.
host::browser::PermissionAnswer fakecall_permission_answer();
// 1 when asking again can bring the browser's prompt (its permission state is "prompt"), else 0.
int fakecall_permission_can_ask();
// Asks for the camera again, after an answer that was not a grant.
void fakecall_permission_ask_again();

// Opens the page's sound output at that rate (frames per second).
void fakecall_audio_start(int sampleRate);
// Interleaved stereo frames to play (copied at once).
void fakecall_audio_push(const float* samples, int frames);

void fakecall_share(const char* text);
void fakecall_open_address(const char* address);
// Vibrates in the pattern (count milliseconds: on, off, ...) over and over, until stopped.
void fakecall_vibrate(const int* pattern, int count);
void fakecall_stop_vibrating();
// The screen wake lock: taken (again whenever the page is shown) while on, released when off.
void fakecall_keep_screen_on(int on);
// The page over the whole screen, or back; the browser allows it only soon after a tap.
void fakecall_set_full_screen(int on);
// One engine log line; level 0 info, 1 warning, 2 error.
void fakecall_log(int level, const char* line);
// Shows the message in place of the app, and in the console.
void fakecall_fail(const char* message);
void fakecall_frame_presented();
// The software renderer's frame: width x height opaque RGBA pixels, rows packed, put on the canvas.
void fakecall_present_pixels(const void* pixels, int width, int height);
// Files the page fetches after the start (the call screen's sounds) and writes into the file
// system as they arrive: 1 while the file at that path is still on its way, else 0.
int fakecall_file_coming(const char* path);
// How many of them are still on their way; while any are, the page shows the wait's progress
// (until the last has come).
int fakecall_files_awaited();
// The page's own <input> over the focused text field (canvas pixels), holding its text with the
// caret where the tap that focused the field put it (UTF-16 code units), so that a phone's
// keyboard comes up; a picture or sound field gets a file chooser there instead. What is typed or
// chosen comes back through fakecall_set_field_text, with the <input>'s caret. shown 0: none is
// focused, it goes.
void fakecall_text_field(int shown, float x, float y, float width, float height, host::browser::FieldInput input,
                         const char* text, int caret);
// Opens the microphone (the browser may ask first); mono samples at that rate from then on.
void fakecall_microphone_open(int sampleRate);
// Closes it at once; samples not taken are dropped.
void fakecall_microphone_close();
// Copies up to capacity of the samples that came into samples; returns how many, or a negative
// host::browser::MicrophoneTake when the browser refused the microphone or could not open one.
int fakecall_microphone_take(float* samples, int capacity);
// The callers' files changed: written back to the browser's storage (in the background).
void fakecall_store_changed();

// The page's mirror of the scene's buttons: count of them from now on, then each one's
// rectangle (output pixels) and name.
void fakecall_accessible_buttons(int count);
void fakecall_accessible_button(int index, float x, float y, float width, float height, const char* name);
// The index of a mirrored button pressed, oldest first (each given once), else -1.
int fakecall_accessible_pressed();
// The live region's text, said politely by a screen reader.
void fakecall_announce(const char* text);
// 1 when the page may have changed its size, pixel ratio or safe area since the last call (1 at
// the first), else 0.
int fakecall_page_changed();
// What a phone's notch and home bar take from each edge: top, right, bottom, left in output pixels.
void fakecall_safe_area(float* insets);
// The run ended (fixed-step runs with an end): the exit status.
void fakecall_finished(int status);
}
