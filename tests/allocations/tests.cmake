# The allocation counter names the functions of the first allocation it meets: they need exporting.
set_target_properties(test_allocations PROPERTIES ENABLE_EXPORTS ON)
# ImGui's own allocator hook is counted too.
target_link_libraries(test_allocations PRIVATE PkgConfig::IMGUI)
