# The SDL2 drawing and input code that the desktop and the web host both compile: one list, so a
# file added here reaches both.
set(FAKECALL_DRAWING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ad_overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_permission.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/letterbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/overlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scale_linear.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_cache.cpp
)
