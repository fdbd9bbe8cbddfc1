# The renderer both front ends draw through: the world (meshes, shaders, post-processing) and
# the interface (pictures, Dear ImGui draw lists drawn by our own GL code). It takes a GL context
# from whoever made it and calls GL alone: OpenGL 3.3 core on the desktop, WebGL2 (GL ES 3.0) in
# the browser. The includer provides IMGUI and STB as imported targets (PkgConfig::IMGUI or the
# web build's own) and the GL headers.
tidecatch_sources(renderer_sources renderer)
add_library(tidecatch_renderer STATIC ${renderer_sources})
target_include_directories(tidecatch_renderer PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(tidecatch_renderer PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(tidecatch_renderer PUBLIC glm::glm nlohmann_json::nlohmann_json
                      ${TIDECATCH_RENDERER_IMGUI} ${TIDECATCH_RENDERER_STB})
