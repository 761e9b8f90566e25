// Placeholder translation unit so the render library exists before the window lands.
namespace coinstack_render_placeholder {}
