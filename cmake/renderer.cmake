# The renderer both front ends draw through: the world (meshes, shaders, post-processing) and
# the interface (pictures, Dear ImGui draw lists drawn by our own GL code). It takes a GL context
# from whoever made it and calls GL alone: OpenGL 3.3 core on the desktop, WebGL2 (GL ES 3.0) in
# the browser. The includer provides IMGUI and STB as imported targets (PkgConfig::IMGUI or the
# web build's own) and the GL headers.
#
# Picture files are decoded by a small library of their own (picture_file), which the content
# check uses too, so the check passes exactly what the window can show; the play command links
# it without any of the window's libraries.
add_library(tidecatch_picture_file STATIC ${CMAKE_SOURCE_DIR}/src/renderer/picture_file.cpp)
target_include_directories(tidecatch_picture_file PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tidecatch_picture_file PUBLIC ${TIDECATCH_RENDERER_STB})
tidecatch_sources(renderer_sources renderer)
list(FILTER renderer_sources EXCLUDE REGEX "/src/renderer/picture_file\\.cpp$")
add_library(tidecatch_renderer STATIC ${renderer_sources})
target_link_libraries(tidecatch_renderer PUBLIC tidecatch_picture_file)
target_include_directories(tidecatch_renderer PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(tidecatch_renderer PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(tidecatch_renderer PUBLIC glm::glm nlohmann_json::nlohmann_json
                      ${TIDECATCH_RENDERER_IMGUI} ${TIDECATCH_RENDERER_STB})
