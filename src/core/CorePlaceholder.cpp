namespace coinstack_core_placeholder {}
