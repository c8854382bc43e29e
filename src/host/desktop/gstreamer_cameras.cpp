/*
 * Lists the video sources once, in the constructor, and turns a listed name into a pipeline whose
 * frames arrive as RGBA. The caller owns the opened texture, while the backend keeps a weak
 * pointer so that update() can poll it for as long as it lives. A poll looks for a stream error
 * first and then passes a waiting sample to takeSample(), which swaps it for the one on show. That
 * sample stays mapped because pixels() may point straight into it. devices_ and gstDevices_ are
 * filled in step, so one index serves both.
 */
#include "host/desktop/gstreamer_cameras.h"

#include <gst/video/video.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

namespace host {
namespace {

// The test pattern as a camera would send it: live, and in a camera's YUY2 so conversion runs.
constexpr const char* kTestSource = "videotestsrc is-live=true ! capsfilter caps=video/x-raw,format=YUY2";

// Takes over a string that GLib allocated: copies it and frees the original. Null becomes an empty
// string, and g_free accepts null.
std::string takeText(gchar* text) {
    std::string copy = text ? text : "";
    g_free(text);
    return copy;
}

// A device faces the user unless a "...location" property says "back" (front and external
// cameras, and a desktop webcam that says nothing, face the user).
bool isFrontFacing(GstDevice* device) {
    GstStructure* properties = gst_device_get_properties(device);
    if (!properties) return true;
    bool back = false;
    for (int i = 0; i < gst_structure_n_fields(properties); ++i) {
        const gchar* fieldName = gst_structure_nth_field_name(properties, static_cast<guint>(i));
        const std::string_view field = fieldName;
        const gchar* value = gst_structure_get_string(properties, fieldName);
        // A field that does not hold a string gives a null value, so value is tested before it is
        // compared.
        if (field.ends_with("location") && value && std::string_view(value) == "back") back = true;
    }
    gst_structure_free(properties);
    return !back;
}

}  // namespace

// ---------------------------------------------------------------- texture

GStreamerCameraTexture::GStreamerCameraTexture(engine::Log& log, std::string deviceName, GstElement* pipeline,
                                               GstAppSink* sink)
    : log_(log), name_(std::move(deviceName)), pipeline_(pipeline), sink_(sink) {}

// The pipeline must be back in the NULL state before its last reference goes, so stop() comes
// first.
GStreamerCameraTexture::~GStreamerCameraTexture() {
    stop();
    releaseFrame();
    if (pipeline_) gst_object_unref(pipeline_);
}

// Does nothing without a pipeline or while already playing. A start that GStreamer completes later
// also counts as playing; if it then fails, the error arrives on the bus and poll() handles it.
void GStreamerCameraTexture::play() {
    if (!pipeline_ || playing_) return;
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        log_.error(fmt::format("camera \"{}\": the stream does not start", name_));
        // playing_ is still false here, but the pipeline may be halfway up; going back to NULL
        // lets a later play() try again.
        stop();
        return;
    }
    playing_ = true;
}

// Leaves sample_ and pixels_ alone, so the last picture can still be shown after the stream ends.
void GStreamerCameraTexture::stop() {
    playing_ = false;
    if (pipeline_) gst_element_set_state(pipeline_, GST_STATE_NULL);  // releases the device
}

void GStreamerCameraTexture::poll() {
    if (!playing_) return;
    GstBus* bus = gst_element_get_bus(pipeline_);
    // Returns at once when no error is waiting. Messages of other kinds ahead of an error are
    // discarded by the filter, so they do not pile up on the bus.
    if (GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        log_.error(fmt::format("camera \"{}\": {}", name_, error ? error->message : "stream error"));
        g_clear_error(&error);
        gst_message_unref(message);
        stop();
    }
    gst_object_unref(bus);
    // The stop() above clears playing_; testing it after the bus is released lets both paths drop
    // that reference.
    if (!playing_) return;
    // A timeout of 0 keeps the main thread from waiting: without a new frame the result is null
    // and the old picture stays.
    if (GstSample* sample = gst_app_sink_try_pull_sample(sink_, 0)) takeSample(sample);
}

// Owns the sample from here on. Each early return gives it back and leaves the previous frame on
// show.
void GStreamerCameraTexture::takeSample(GstSample* sample) {
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (!buffer || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
        !gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        gst_sample_unref(sample);
        return;
    }
    const int width = GST_VIDEO_INFO_WIDTH(&info), height = GST_VIDEO_INFO_HEIGHT(&info);
    const std::size_t row = static_cast<std::size_t>(width) * 4, rows = static_cast<std::size_t>(height);
    const auto stride = static_cast<std::size_t>(GST_VIDEO_INFO_PLANE_STRIDE(&info, 0));
    // The last row may come without its padding. With a width of 3, a height of 2 and a stride of
    // 16, the check asks for 16 + 12 = 28 bytes, not 32.
    if (map.size < stride * (rows - 1) + row) {
        gst_buffer_unmap(buffer, &map);
        gst_sample_unref(sample);
        return;
    }

    if (GstClock* clock = gst_element_get_clock(pipeline_)) {
        // Clock time less base time is the pipeline's running time, which a live source's stamps
        // follow. With the clock at 105 s, a base of 100 s and a stamp of 4.95 s, the latency is
        // 0.05 s. A frame without a stamp keeps the previous value.
        const GstClockTime now = gst_clock_get_time(clock) - gst_element_get_base_time(pipeline_);
        if (GST_BUFFER_PTS_IS_VALID(buffer))
            latency_ = static_cast<double>(GST_CLOCK_DIFF(GST_BUFFER_PTS(buffer), now)) / GST_SECOND;
        gst_object_unref(clock);
    }

    // Must run before sample_ and map_ are overwritten, since it unmaps the old buffer with the
    // old map.
    releaseFrame();
    sample_ = sample;
    map_ = map;
    if (stride == row) {
        pixels_ = {map_.data, row * rows};  // the converted frame itself
    } else {
        // Closes the gaps between rows: with a row of 12 bytes and a stride of 16, the second row
        // moves from offset 16 to offset 12.
        padded_.resize(row * rows);
        for (std::size_t y = 0; y < rows; ++y) std::memcpy(padded_.data() + y * row, map_.data + y * stride, row);
        pixels_ = padded_;
        ++copied_;
    }
    width_ = width, height_ = height;
    ++frames_;
}

// The buffer belongs to the sample, so it is unmapped before the sample is released. Clearing
// pixels_ keeps the span from pointing at unmapped memory.
void GStreamerCameraTexture::releaseFrame() {
    if (!sample_) return;
    gst_buffer_unmap(gst_sample_get_buffer(sample_), &map_);
    gst_sample_unref(sample_);
    sample_ = nullptr;
    pixels_ = {};
}

// ---------------------------------------------------------------- cameras

GStreamerCameras::GStreamerCameras(engine::Log& log) : log_(log) {
    GError* error = nullptr;
    // Unlike gst_init, this reports a failure instead of ending the program. The early return
    // leaves even the test pattern out of the list.
    if (!gst_init_check(nullptr, nullptr, &error)) {
        log_.error(fmt::format("cameras: GStreamer does not start: {}", error ? error->message : "?"));
        g_clear_error(&error);
        return;
    }
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
    // A single probe: a camera plugged in afterwards does not appear in devices().
    GList* found = gst_device_monitor_get_devices(monitor);
    std::vector<std::pair<std::string, GstDevice*>> named;
    for (GList* item = found; item; item = item->next) {
        auto* device = GST_DEVICE(item->data);
        named.emplace_back(takeText(gst_device_get_display_name(device)), device);
    }
    g_list_free(found);  // the references move into named
    gst_object_unref(monitor);

    // Stable, so devices with equal names keep the order of the probe before they are numbered.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < named.size(); ++i) {
        const std::string& name = named[i].first;
        GstDevice* device = named[i].second;
        // Two cameras of one model share a name: the second becomes "Name (2)".
        const auto earlier = std::count_if(named.begin(), named.begin() + static_cast<std::ptrdiff_t>(i),
                                           [&](const auto& other) { return other.first == name; });
        // Counts the unnumbered names in front of this one, so three devices called "Cam" become
        // "Cam", "Cam (2)" and "Cam (3)".
        devices_.push_back({earlier ? fmt::format("{} ({})", name, earlier + 1) : name, isFrontFacing(device)});
        gstDevices_.push_back(device);
    }
    // Added after the sort so that it stays last; its null entry tells makeSource() to build the
    // pattern.
    devices_.push_back({kTestCameraDevice, true});
    gstDevices_.push_back(nullptr);
}

GStreamerCameras::~GStreamerCameras() {
    for (GstDevice* device : gstDevices_)
        if (device) gst_object_unref(device);
}

GstElement* GStreamerCameras::makeSource(std::string_view name) {
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        if (devices_[i].name != name) continue;
        // TRUE exposes the bin's unlinked pad, so makePipeline() can link the bin like a single
        // element.
        if (!gstDevices_[i]) return gst_parse_bin_from_description(kTestSource, TRUE, nullptr);
        return gst_device_create_element(gstDevices_[i], nullptr);
    }
    return nullptr;
}

// Returns a texture even for an unknown name or a failed pipeline; it then has no pipeline and
// play() does nothing.
std::shared_ptr<engine::CameraTexture> GStreamerCameras::open(std::string_view name, int width, int height) {
    GstElement* pipeline = nullptr;
    GstAppSink* sink = nullptr;
    if (std::none_of(devices_.begin(), devices_.end(), [&](const auto& d) { return d.name == name; })) {
        log_.error(fmt::format("camera \"{}\": no such device", name));
    } else {
        pipeline = makePipeline(makeSource(name), std::max(1, width), std::max(1, height), &sink);
        if (!pipeline) log_.error(fmt::format("camera \"{}\": its pipeline cannot be made", name));
    }
    auto texture = std::make_shared<GStreamerCameraTexture>(log_, std::string(name), pipeline, sink);
    // Drops the entries of textures already destroyed, so reopening cameras does not make the list
    // grow without end.
    std::erase_if(textures_, [](const auto& t) { return t.expired(); });
    textures_.push_back(texture);
    return texture;
}

GstElement* GStreamerCameras::makePipeline(GstElement* source, int width, int height, GstAppSink** sinkOut) {
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!source || !convert || !sink) {
        // New elements carry a floating reference; sinking it makes it an owned one, which the
        // unref then drops.
        for (GstElement* e : {source, convert, sink})
            if (e) gst_object_unref(gst_object_ref_sink(e));
        return nullptr;
    }
    GstElement* pipeline = gst_pipeline_new(nullptr);
    // The bin takes over the three elements, so from here releasing the pipeline releases them
    // too. The sink handed out is borrowed and lives as long as the pipeline.
    gst_bin_add_many(GST_BIN(pipeline), source, convert, sink, nullptr);
    // The requested size first; a camera that cannot give it sends what it has.
    GstCaps* caps = gst_caps_from_string(
        fmt::format("video/x-raw,format=RGBA,width={},height={}; video/x-raw,format=RGBA", width, height).c_str());
    // Without sync a frame is handed on when it arrives, not held until its display time. One
    // buffer with drop means that a slow caller finds the newest frame, not a queue of old ones.
    g_object_set(sink, "caps", caps, "sync", FALSE, "max-buffers", 1u, "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    if (!gst_element_link_many(source, convert, sink, nullptr)) {
        gst_object_unref(pipeline);
        return nullptr;
    }
    *sinkOut = GST_APP_SINK(sink);
    return pipeline;
}

void GStreamerCameras::update(double) {
    for (const auto& weak : textures_)
        if (auto texture = weak.lock()) texture->poll();
}

}  // namespace host
